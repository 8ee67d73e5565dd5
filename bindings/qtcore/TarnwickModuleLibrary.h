#pragma once
// Modules compiled into a library of their own, beside the binding library: their init loads
// that library the first time it is called, so that a host that never calls it maps none of
// the Qt libraries the module binds.
#include "TarnwickFullset.h"

namespace Tarnwick_Fullset {

//! Loads the library fileName from the binding library's folder (once) and runs its module
//! init with module. A library that cannot be loaded registers nothing and is reported on
//! standard error.
void initFromLibrary(const char* fileName, PyObject* module);

}  // namespace Tarnwick_Fullset

//! The one entry of such a library, looked up by this name: its module's init.
extern "C" TARNWICK_FULLSET_EXPORT void Tarnwick_moduleLibraryInit(PyObject* module);
