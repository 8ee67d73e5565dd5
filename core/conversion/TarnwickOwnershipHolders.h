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
//! object called (or made) keeps it.
template <class T>
using TarnwickKeepAlive = T;

//! The result is an address into the object called (a member, an element it holds): its
//! wrapper keeps the object's Python object alive, and is refused once that lets go of it.
template <class T>
using TarnwickPartOfThis = T;
//! Converts only what the strict pass takes, in both passes: a file name that must not be a
//! bytes object's text, where another overload takes bytes.
template <class T>
using TarnwickStrict = T;
