// Compiled into each module library with TARNWICK_MODULE_INIT naming the module's init.
#include "TarnwickModuleLibrary.h"

extern "C" void Tarnwick_moduleLibraryInit(PyObject* module)
{
  TARNWICK_MODULE_INIT(module);
}
