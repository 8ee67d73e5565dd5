#pragma once
// Callback types that class registration passes around, and the two templates the
// generated bindings instantiate for them. The runtime calls them with the interpreter lock
// held; they report nothing (a null result where there is one).
#include "TarnwickExport.h"

class QObject;
struct TarnwickInstanceWrapper;

//! Makes a class's wrapper object (its decorator provider): a QObject whose public
//! slots become the class's Python methods. Called at most once per class.
typedef QObject* TarnwickWrapperMaker();

//! Attaches a Python wrapper to an object of the class's shell subclass (null detaches).
typedef void TarnwickShellBinder(void* shellObject, TarnwickInstanceWrapper* wrapper);

class TarnwickClassInfo;

//! Given an object of the registered class, returns the pointer of its most derived
//! known class and stores that class's record; null when it cannot tell. A handler finds its
//! records once (TarnwickBindingSupport::classInfo), when it is registered: a call compares
//! no names.
typedef void* TarnwickDownCastHook(const void* object, TarnwickClassInfo** classInfo);

//! The wrapper maker of a wrapper class T.
template <class T>
QObject* TarnwickCreateObject()
{
  return new T();
}

//! The shell binder of a shell class T, which holds its wrapper in _instanceWrapper.
template <class T>
void TarnwickSetInstanceWrapperOnShell(void* object, TarnwickInstanceWrapper* wrapper)
{
  static_cast<T*>(object)->_instanceWrapper = wrapper;
}
