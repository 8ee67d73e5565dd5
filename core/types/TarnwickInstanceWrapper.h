#pragma once
// The Python type of wrapped objects, TarnwickInstanceWrapper_Type, from which every wrapped
// class's Python type derives: creation, text forms, comparison, methods, ownership and the
// release of the C++ object, attribute reads and writes. Its record is in
// TarnwickWrapperRecords.h.
#include "TarnwickWrapperRecords.h"

#include <QString>

class QMetaProperty;
class QObject;
class TarnwickSlotInfo;

TARNWICK_EXPORT PyObject* TarnwickInstanceWrapper_new(PyTypeObject* type, PyObject* args, PyObject* kwargs);
TARNWICK_EXPORT int TarnwickInstanceWrapper_init(TarnwickInstanceWrapper* self, PyObject* args, PyObject* kwargs);
TARNWICK_EXPORT void TarnwickInstanceWrapper_dealloc(TarnwickInstanceWrapper* self);
//! The dealloc of the registry's classes: their objects' release without the interpreter's
//! generic dealloc of heap types, and for a Python subclass's object the part that generic
//! dealloc leaves to its base.
void TarnwickInstanceWrapper_registryClassDealloc(PyObject* object);
//! The finalizer of Python subclasses: keeps the wrapper of a QObject that has a parent, and
//! runs the class's __del__ otherwise.
void TarnwickInstanceWrapper_finalize(PyObject* self);
//! Releases or destroys the C++ object by the ownership rules; force destroys it anyway.
TARNWICK_EXPORT void TarnwickInstanceWrapper_deleteObject(TarnwickInstanceWrapper* self, bool force = false);
//! Why Python may not give the object newParent (null: none, which hands it to Python), else
//! empty: the application owns it, or an object uses it as a part (TarnwickPartUses). The same
//! parent is no change.
QByteArray TarnwickInstanceWrapper_reparentRefusal(const TarnwickInstanceWrapper* self, QObject* object,
                                                   const QObject* newParent);
//! The "delete" method: None, or null with RuntimeError for what the application owns, while
//! an object uses the object as a part that it cannot let go of (TarnwickPartUses) and while a
//! painter paints on it.
TARNWICK_EXPORT PyObject* TarnwickInstanceWrapper_delete(TarnwickInstanceWrapper* self);
//! The error text of a use of the wrapper, which holds no object: destroyedText, or for an
//! object of a Python subclass whose __init__ never called its base class's, the text that
//! says so (its object was never made, not destroyed).
TARNWICK_EXPORT QString TarnwickInstanceWrapper_noObjectText(TarnwickInstanceWrapper* self,
                                                             const QString& destroyedText);
//! The class-specific text of the object ("py_toString" or the value's text), or empty.
TARNWICK_EXPORT QString TarnwickInstanceWrapper_objectText(TarnwickInstanceWrapper* self);
PyObject* TarnwickInstanceWrapper_repr(PyObject* self);
PyObject* TarnwickInstanceWrapper_str(PyObject* self);
Py_hash_t TarnwickInstanceWrapper_hash(PyObject* self);
int TarnwickInstanceWrapper_bool(PyObject* self);
PyObject* TarnwickInstanceWrapper_richcompare(PyObject* self, PyObject* other, int op);
TARNWICK_EXPORT PyObject* TarnwickInstanceWrapper_getattro(PyObject* self, PyObject* name);
//! The value a C++ member of the object's class gives the object (a bound method or signal,
//! an enum, a property's value); null without an exception when the name is no such member.
PyObject* TarnwickInstanceWrapper_memberValue(PyObject* self, PyObject* name, const char* utf8Name);
TARNWICK_EXPORT int TarnwickInstanceWrapper_setattro(PyObject* self, PyObject* name, PyObject* value);
//! Writes the Qt property as an assignment of its attribute does where the bindings bind its
//! setter (TarnwickPropertyAccessors): the setter's call, which converts, keeps alive and records
//! as a part what it is given. 1 written; 0 where no setter is bound or it takes the value in no
//! form, for the caller to write through the meta object; -1 with the setter's exception.
TARNWICK_EXPORT int TarnwickInstanceWrapper_writePropertyBySetter(TarnwickInstanceWrapper* self,
                                                                  const QMetaProperty& property, PyObject* value);
//! Reads the Qt property as a read of its attribute does, through its bound getter, which records
//! the part it answers: a new reference, or null with the getter's exception; null without one
//! where no getter is bound, for the caller to read through the meta object.
TARNWICK_EXPORT PyObject* TarnwickInstanceWrapper_readPropertyByGetter(TarnwickInstanceWrapper* self,
                                                                       const QMetaProperty& property);
//! Raises the AttributeError of a name asked of object (a wrapped object or class). It carries
//! the object, and the name when one is given, from which Python's display offers the object's
//! nearest name ("Did you mean: 'row'?"); a message that says what to write instead is raised
//! without the name, so that no near name is offered beside it.
void TarnwickInstanceWrapper_raiseAttributeError(PyObject* object, PyObject* name, const QByteArray& message);

//! True between start-up and cleanup, while the runtime's wrapping part exists.
bool tarnwickRuntimeIsUp();
