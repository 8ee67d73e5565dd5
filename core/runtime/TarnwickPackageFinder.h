#pragma once
// The runtime module as a package whose submodules are the registered packages, and the
// messages for the packages a script asks for that are not there.
#include "TarnwickPythonInclude.h"

namespace TarnwickPackageFinder {

//! Makes the runtime module a package (an empty __path__: its packages are in sys.modules),
//! answers a missing attribute of it, and puts a finder at the end of sys.meta_path that
//! raises ModuleNotFoundError for the packages of the runtime module nothing else found: for a module
//! name of other Qt bindings it names the package here that holds its classes, for another
//! "Qt..." name it tells which init the host must call. Once per process.
void install(PyObject* runtimeModule);

}  // namespace TarnwickPackageFinder
