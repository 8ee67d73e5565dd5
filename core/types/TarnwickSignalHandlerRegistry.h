#pragma once
// What the bound signal type needs of the signals layer above it: connecting Python callables
// to a Qt signal and removing them. The signals layer provides it for as long as the runtime
// is up, so the type never reaches up to it.
#include "TarnwickExport.h"

class QObject;

class TARNWICK_EXPORT TarnwickSignalHandlerRegistry
{
public:
  //! The runtime's registry while the runtime is up, else null.
  static TarnwickSignalHandlerRegistry* current() { return _current; }

  //! Connects the signal (text with its code character) to the callable; false when the
  //! sender has no such signal.
  virtual bool addSignalHandler(QObject* sender, const char* signal, PyObject* callable) = 0;
  //! Removes the handlers equal to callable, or every handler of the signal for null.
  virtual bool removeSignalHandler(QObject* sender, const char* signal, PyObject* callable) = 0;

  // The handlers an object owns, for the collector: those that end with the object (of its
  // signals, and of the bound methods of it) and, when it lives in the calling thread, those
  // its descendants own. The wrapper that owns the object holds their callables through it;
  // the interpreter lock is held.
  //! Visits the callables of the handlers object owns.
  virtual int visitOwnedHandlers(QObject* object, visitproc visit, void* arg) = 0;
  //! Disconnects the handlers object owns and lets go of their callables.
  virtual void removeOwnedHandlers(QObject* object) = 0;

protected:
  ~TarnwickSignalHandlerRegistry() = default;
  static void setCurrent(TarnwickSignalHandlerRegistry* registry) { _current = registry; }

private:
  inline static TarnwickSignalHandlerRegistry* _current = nullptr;
};
