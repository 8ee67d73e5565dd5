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
//! The finalizer of Python subclasses: keeps the wrapper of a QObject that has a parent, and
//! runs the class's __del__ otherwise.
void TarnwickInstanceWrapper_finalize(PyObject* self);
//! Releases or destroys the C++ object by the ownership rules; force destroys it anyway.
TARNWICK_EXPORT void TarnwickInstanceWrapper_deleteObject(TarnwickInstanceWrapper* self, bool force = false);
//! Starts watching the QObject the plain object points into, when its class names one.
TARNWICK_EXPORT void TarnwickInstanceWrapper_watchObject(TarnwickInstanceWrapper* self);
//! Makes the plain object, an address into owner's object that Python does not own, depend
//! on owner: the wrapper keeps owner alive, and is refused once owner no longer holds its
//! object (a lent event after its handler, delete(), a QObject that died).
//! answeredBy, the slot of owner's class that answered self, is asked again at every use while
//! owner points into a QObject's data (a block's layout goes with the block Qt removes).
TARNWICK_EXPORT void TarnwickInstanceWrapper_dependOn(TarnwickInstanceWrapper* self, TarnwickInstanceWrapper* owner,
                                                      TarnwickSlotInfo* answeredBy = nullptr);
//! Makes self, which refers to owner's object (a text line to its layout; a copy Python may
//! own), keep owner alive and be refused once owner no longer holds its object or is refused.
TARNWICK_EXPORT void TarnwickInstanceWrapper_followOwner(TarnwickInstanceWrapper* self, TarnwickInstanceWrapper* owner);
//! Makes the value self (a copy Python may own) need source, or the object source needs in
//! its turn: a handle onto data that Qt frees with another handle (a DOM node, whose document
//! goes with its last handle). The wrapper keeps that object alive, and is refused once it no
//! longer holds its C++ object.
TARNWICK_EXPORT void TarnwickInstanceWrapper_needSource(TarnwickInstanceWrapper* self,
                                                        TarnwickInstanceWrapper* source);
//! True when the plain object points into a QObject that died after the wrapper was made, or
//! into the object of a wrapper it depends on that let go of it: every use of the object
//! would read freed memory.
TARNWICK_EXPORT bool TarnwickInstanceWrapper_watchedObjectGone(const TarnwickInstanceWrapper* self);
//! Raises the RuntimeError for such a wrapper and returns null.
TARNWICK_EXPORT PyObject* TarnwickInstanceWrapper_raiseWatchedObjectGone(const TarnwickInstanceWrapper* self);
//! True, with RuntimeError set, when Python made the object (castByFields) and its fields make
//! Qt take it for a class it is not: Qt would read it as that larger object.
TARNWICK_EXPORT bool TarnwickInstanceWrapper_fieldsNameAnotherClass(const TarnwickInstanceWrapper* self);
//! Records that keeper's object uses the argument's object without noticing its deletion (an
//! unwatched kept argument): delete() of the argument is refused while keeper keeps it; of a
//! part (a result the object deletes itself), while keeper's object lives.
void TarnwickInstanceWrapper_useUnwatched(TarnwickInstanceWrapper* keeper, PyObject* argument, bool part = false);
//! True for the application object the host made and the objects only the application makes
//! and deletes (clipboard, input method, session manager, style hints, screens): Python
//! reaches them but may not delete them, nor give them to an owner that would.
TARNWICK_EXPORT bool TarnwickInstanceWrapper_applicationOwns(const QObject* object);
//! The "delete" method: None, or null with RuntimeError for what the application owns and
//! while an object uses the object without noticing its deletion.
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
