#pragma once
// The objects a wrapper's plain object points into without owning them: a QObject its class
// names (a model index into its model), or another wrapper's object (a text line into its
// layout), watched so that the object is refused once they are gone; and the check that an
// object Python made has fields naming a class it is. The wrapping keeps the watched map.
#include "TarnwickWrapperRecords.h"

class TarnwickSlotInfo;

//! Starts watching the QObject the plain object points into, when its class names one.
TARNWICK_EXPORT void TarnwickInstanceWrapper_watchObject(TarnwickInstanceWrapper* self);
//! Makes the plain object, an address into owner's object that Python does not own, depend
//! on owner: the wrapper keeps owner alive, and is refused once owner no longer holds its
//! object (a lent event after its handler, delete(), a QObject that died).
//! answeredBy, the slot of owner's class that answered self, is asked again at every use while
//! owner points into a QObject's data (a block's layout goes with the block Qt removes). A shell
//! (which learns of its end itself) depends on nothing, and a part Python takes over later (an
//! item a layout gives back) no longer depends on owner.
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
//! A copy made from another wrapper of the same class (args, the constructor's arguments) that
//! goes with that wrapper's object goes with it too: it points where the value does.
TARNWICK_EXPORT void TarnwickInstanceWrapper_followCopiedSource(TarnwickInstanceWrapper* self, PyObject* args);
//! Stops watching: the wrapper lets go of its object.
TARNWICK_EXPORT void TarnwickInstanceWrapper_stopWatching(TarnwickInstanceWrapper* self);
