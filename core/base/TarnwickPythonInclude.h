#pragma once
// Python.h must be seen before any Qt header: Qt defines "slots" as a macro, which
// clashes with a member of CPython's type records.
#pragma push_macro("slots")
#undef slots
#define PY_SSIZE_T_CLEAN
#include <Python.h>
#pragma pop_macro("slots")
