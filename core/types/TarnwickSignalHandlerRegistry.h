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

protected:
  ~TarnwickSignalHandlerRegistry() = default;
  static void setCurrent(TarnwickSignalHandlerRegistry* registry) { _current = registry; }

private:
  inline static TarnwickSignalHandlerRegistry* _current = nullptr;
};
