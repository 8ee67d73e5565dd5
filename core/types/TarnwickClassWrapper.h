#pragma once
// The metatype of every wrapped class: each wrapped class's Python type is an object of
// TarnwickClassWrapper_Type, and so is every Python subclass of such a class.
#include "TarnwickWrapperRecords.h"

#include <QByteArray>
#include <QString>

class TarnwickClassInfo;

//! Allocates a class object and hands over the class info stored for its creation.
PyObject* TarnwickClassWrapper_alloc(PyTypeObject* metatype, Py_ssize_t items);
//! Recognises a Python subclass of a wrapped class and gives it its base's class info.
int TarnwickClassWrapper_init(TarnwickClassWrapper* self, PyObject* args, PyObject* kwargs);
//! Class attributes: enums, nested classes, unbound methods and signals, property placeholders.
PyObject* TarnwickClassWrapper_getattro(PyObject* type, PyObject* name);
//! The class attribute a C++ member of the class gives (an unbound method, a signal, an enum,
//! a property placeholder), bound to type; null without an exception when the name is no such
//! member.
PyObject* TarnwickClassWrapper_memberAttribute(PyObject* type, TarnwickClassInfo* info, PyObject* name,
                                               const char* utf8Name);
//! Raises the AttributeError of a name the class does not have; null.
PyObject* TarnwickClassWrapper_raiseMissingAttribute(PyObject* type, TarnwickClassInfo* info, const char* utf8Name);
int TarnwickClassWrapper_setattro(PyObject* type, PyObject* name, PyObject* value);
//! An empty object of the property's class (for introspection), or None.
PyObject* TarnwickClassWrapper_propertyPlaceholder(TarnwickClassWrapper* type, const QString& name);

//! Installs the operator slots of a class's protocol flags into its new type.
void TarnwickClassWrapper_installProtocolSlots(PyHeapTypeObject* type, int protocolFlags);
//! Whether the class's values are byte sequences (their built-in row gives their bytes).
bool TarnwickClassWrapper_holdsByteSequences(TarnwickClassInfo* info);
//! Installs the buffer protocol, len(), comparison by content, hash and str() of byte
//! sequences into a new type (TarnwickByteSequenceSlots.cpp).
void TarnwickClassWrapper_installByteSequenceSlots(PyHeapTypeObject* type);
