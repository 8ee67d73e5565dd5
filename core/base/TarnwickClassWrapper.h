#pragma once
// The metatype of every wrapped class: each wrapped class's Python type is an object of
// TarnwickClassWrapper_Type, and so is every Python subclass of such a class.
#include "TarnwickExport.h"

#include <QByteArray>
#include <QString>

class TarnwickClassInfo;
class TarnwickDynamicClassInfo;

//! The record of a wrapped class's Python type: a heap type plus its class info.
struct TarnwickClassWrapper
{
  PyHeapTypeObject _base;
  //! The wrapped class; for a Python subclass the nearest base made by the registry.
  TarnwickClassInfo* wrappedClass;
  //! Null for a class made by the registry; the record of a Python subclass otherwise.
  TarnwickDynamicClassInfo* subclassInfo;

  TarnwickClassInfo* classInfo() const { return wrappedClass; }
};

extern TARNWICK_EXPORT PyTypeObject TarnwickClassWrapper_Type;

//! Allocates a class object and hands over the class info stored for its creation.
PyObject* TarnwickClassWrapper_alloc(PyTypeObject* metatype, Py_ssize_t items);
//! Recognises a Python subclass of a wrapped class and gives it its base's class info.
int TarnwickClassWrapper_init(TarnwickClassWrapper* self, PyObject* args, PyObject* kwargs);
//! Class attributes: enums, nested classes, unbound methods and signals, property placeholders.
PyObject* TarnwickClassWrapper_getattro(PyObject* type, PyObject* name);
int TarnwickClassWrapper_setattro(PyObject* type, PyObject* name, PyObject* value);
//! An empty object of the property's class (for introspection), or None.
PyObject* TarnwickClassWrapper_propertyPlaceholder(TarnwickClassWrapper* type, const QString& name);

//! Installs the operator slots of a class's protocol flags into its new type (TarnwickProtocolSlots.cpp).
void TarnwickClassWrapper_installProtocolSlots(PyHeapTypeObject* type, int protocolFlags);
//! The common body of the two-operand, in-place and subscript operator slots.
PyObject* TarnwickClassWrapper_callOperator(PyObject* self, PyObject* other, const QByteArray& memberName,
                                           const QByteArray& fallbackName);

//! True for wrapped classes and Python subclasses of them.
inline bool TarnwickClassWrapper_Check(PyObject* object)
{
  return PyObject_TypeCheck(object, &TarnwickClassWrapper_Type);
}
