#include "TarnwickErrorReporter.h"

bool TarnwickErrorReporter::report(bool printStack)
{
  if (_handler) {
    return _handler(printStack);
  }
  if (!PyErr_Occurred()) {
    return false;
  }
  PyErr_Print();
  return true;
}
