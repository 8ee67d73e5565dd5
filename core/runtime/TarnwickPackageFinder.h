#pragma once
// The runtime module as a package whose submodules are the registered packages, and the
// messages for the packages a script asks for that are not there.
#include "TarnwickPythonInclude.h"

class QByteArray;

namespace TarnwickPackageFinder {

//! Makes the runtime module a package (an empty __path__: its packages are in sys.modules),
//! answers a missing attribute of it, and puts a finder at the end of sys.meta_path that
//! raises ModuleNotFoundError for the packages of the runtime module nothing else found: for a module
//! name of other Qt bindings it names the package here that holds its classes, for another
//! "Qt..." name it tells which init the host must call or that no library binds it, and for a
//! name a package lacks that another package holds ("from Tarnwick.QtCore import
//! QAbstractTableModel") it names that package. Once per process.
void install(PyObject* runtimeModule);

//! Notes a package that a binding library binds (TarnwickBindingSupport::addBindingPackage):
//! the finder tells a package the host has not registered from one that no library binds.
//! Any thread, any time.
void addBindingPackage(const QByteArray& package);

}  // namespace TarnwickPackageFinder
