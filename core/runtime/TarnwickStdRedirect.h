#pragma once
// The Python objects that stand in for sys.stdout, sys.stderr and sys.stdin.
#include "Tarnwick.h"

typedef void TarnwickOutputChangedCB(const QString& str);

struct TarnwickStdOutRedirect
{
  PyObject_HEAD
  TarnwickOutputChangedCB* _cb;
  int softspace;
  bool closed;
};

struct TarnwickStdInRedirect
{
  PyObject_HEAD
  TarnwickStdInReadHook* _cb;
  void* _callData;
  bool _isatty;
};

extern TARNWICK_EXPORT PyTypeObject TarnwickStdOutRedirectType;
extern TARNWICK_EXPORT PyTypeObject TarnwickStdInRedirectType;
