#pragma once
// The Python type of wrapped objects, TarnwickInstanceWrapper_Type, from which every wrapped
// class's Python type derives: creation, text forms, comparison, methods, ownership and the
// release of the C++ object, attribute reads and writes. Its record is in
// TarnwickWrapperRecords.h.
#include "TarnwickWrapperRecords.h"

#include <QString>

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
//! Records that keeper's object uses the argument's object without noticing its deletion (an
//! unwatched kept argument): delete() of the argument is refused while keeper keeps it. With
//! answeredBy, the method of keeper's class that answered the argument (an unwatched result: a
//! part of the object's own), while keeper's object, asked again, answers it. With keptBy, the
//! setter that kept or gave it: where the object's class answers it by the matching getter (a
//! view's setSelectionModel and selectionModel, setHeader and header), while that getter answers
//! it, else while keeper keeps it.
void TarnwickInstanceWrapper_useUnwatched(TarnwickInstanceWrapper* keeper, PyObject* argument,
                                          TarnwickSlotInfo* answeredBy = nullptr, TarnwickSlotInfo* keptBy = nullptr);
//! Why Python may not delete the object, now (delete()) or later (deleteLater()), else empty: an
//! object uses it without noticing its deletion (it keeps it as an unwatched argument, or the
//! object that gave it or an ancestor answers it as its part through a wrapper method whose
//! result is unwatched). self: the object's wrapper, null when it has none.
QByteArray TarnwickInstanceWrapper_unnoticedUseRefusal(const TarnwickInstanceWrapper* self, QObject* object);
//! Why Python may not give the object newParent (null: none, which hands it to Python), else
//! empty: the application owns it, an object uses it without noticing its deletion
//! (unnoticedUseRefusal) and is not newParent, or its parent notices only the deletion of it as
//! its child part (a widget's layout: a result written TarnwickChildPart<T*>). The same parent
//! is no change.
QByteArray TarnwickInstanceWrapper_reparentRefusal(const TarnwickInstanceWrapper* self, QObject* object,
                                                   const QObject* newParent);
//! True for the application object the host made, the objects only the application makes
//! and deletes (clipboard, input method, session manager, style hints, screens) and its style:
//! Python reaches them but may not delete them, nor give them another parent.
TARNWICK_EXPORT bool TarnwickInstanceWrapper_applicationOwns(const QObject* object);
//! The "delete" method: None, or null with RuntimeError for what the application owns, while
//! an object uses the object without noticing its deletion (unnoticedUseRefusal) and while a
//! painter paints on it.
TARNWICK_EXPORT PyObject* TarnwickInstanceWrapper_delete(TarnwickInstanceWrapper* self);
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

//! True between start-up and cleanup, while the runtime's wrapping part exists.
bool tarnwickRuntimeIsUp();
