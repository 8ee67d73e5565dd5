#pragma once
// BoolResult: a small mutable object a script passes for a bool* parameter; the C++
// callee writes its bool straight into it.
#include "TarnwickExport.h"

struct TarnwickBoolResultObject
{
  PyObject_HEAD
  bool value;
};

extern TARNWICK_EXPORT PyTypeObject TarnwickBoolResult_Type;
