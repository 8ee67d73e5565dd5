#pragma once
// Ownership markers of generated wrapper slots. Each holds exactly one pointer, or one list
// of pointers whose elements change hands, so the argument storage of a slot taking one holds
// that pointer or list; the runtime recognises them only by the name written in the slot's
// signature.

//! The wrapped object passed as this argument is taken over by C++.
template <class T>
class TarnwickPassOwnershipToCPP
{
public:
  TarnwickPassOwnershipToCPP() : _t() {}
  TarnwickPassOwnershipToCPP(const T& t) : _t(t) {}
  operator T() const { return _t; }
  T _t;
};

//! The object passed or returned is taken over by Python.
template <class T>
class TarnwickPassOwnershipToPython
{
public:
  TarnwickPassOwnershipToPython() : _t() {}
  TarnwickPassOwnershipToPython(const T& t) : _t(t) {}
  operator T() const { return _t; }
  T _t;
};

//! The object passed as this argument becomes the owner of the object the method is
//! called on; a null argument gives the callee back to Python.
template <class T>
class TarnwickNewOwnerOfThis
{
public:
  TarnwickNewOwnerOfThis() : _t() {}
  TarnwickNewOwnerOfThis(const T& t) : _t(t) {}
  operator T() const { return _t; }
  T _t;
};

// Markers that only the signature text carries: C++ sees the type they wrap, so they nest
// inside the holders above and cost nothing in the call.

//! A pointer that Qt dereferences: None, 0 and a deleted object do not convert.
template <class T>
using TarnwickNotNull = T;

//! The object goes on pointing to this argument: its Python object lives as long as the
//! object called (or made) keeps it. Around a result: the result points into the object
//! called, whose Python object lives as long as the result's.
template <class T>
using TarnwickKeepAlive = T;

//! A setter's argument that the object goes on pointing to until it is given another: its
//! Python object lives as long as the object keeps it or until the same setter is called
//! again with the same other arguments (the same column of a view's column delegates).
template <class T>
using TarnwickKeepWhileSet = T;

//! Around a kept argument the object never notices the deletion of, or a setter's argument whose
//! getter's result is so marked (setHeader): the object takes the argument as a part. Around the
//! result of a method taking only the object: a part the object uses so (a view's own selection
//! model). The runtime notes who was given or answered what, and decides by its table of the
//! kinds of parts what a deletion, another parent or a second user does (TarnwickPartUses.h).
template <class T>
using TarnwickUnwatched = T;

//! The object stops pointing to this argument (a removal undoing an addition that kept it):
//! the object called lets go of its Python object.
template <class T>
using TarnwickReleaseKept = T;

//! The result is an address into the object called (a member, an element it holds): its
//! wrapper keeps the object's Python object alive, and is refused once that lets go of it.
template <class T>
using TarnwickPartOfThis = T;

//! Converts only what the strict pass takes, in both passes: a file name that must not be a
//! bytes object's text, where another overload takes bytes.
template <class T>
using TarnwickStrict = T;

//! The result is a value that needs the object called (a DOM node its document, which Qt frees
//! with its last handle): its wrapper keeps alive the Python object that the object called
//! needs in its turn, or else the object called, and is refused once that lets go of its C++
//! object.
template <class T>
using TarnwickNeedsThis = T;

//! The object made or called needs this argument as a TarnwickNeedsThis result needs the
//! object it came from (a copy of a DOM node).
template <class T>
using TarnwickNeededByThis = T;

//! The paint device a painter (the object made or called) begins on: begun on a widget, the
//! painter is ended once the Python call it began in returns (TarnwickPainting.h).
template <class T>
using TarnwickPaintsOn = T;

//! With this argument the call waits for another thread that may run Python (a component made
//! from a file waits for the QML loader thread, which asks the engine's URL interceptors): it
//! gives the interpreter lock up, where it would keep it to change a list of children.
template <class T>
using TarnwickWaitsForThreads = T;
