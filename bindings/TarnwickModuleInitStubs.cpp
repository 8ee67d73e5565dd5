// Inits of the modules whose bindings are not compiled into this build: they register
// nothing. A module's generated init replaces its stub (TARNWICK_HAVE_<Module>_BINDINGS).
#include "TarnwickFullset.h"

#ifndef TARNWICK_HAVE_QtCore_BINDINGS
void Tarnwick_init_QtCore(PyObject*) {}
#endif
#ifndef TARNWICK_HAVE_QtNetwork_BINDINGS
void Tarnwick_init_QtNetwork(PyObject*) {}
#endif
#ifndef TARNWICK_HAVE_QtGui_BINDINGS
void Tarnwick_init_QtGui(PyObject*) {}
#endif
#ifndef TARNWICK_HAVE_QtXml_BINDINGS
void Tarnwick_init_QtXml(PyObject*) {}
#endif
#ifndef TARNWICK_HAVE_QtSvg_BINDINGS
void Tarnwick_init_QtSvg(PyObject*) {}
#endif
#ifndef TARNWICK_HAVE_QtSql_BINDINGS
void Tarnwick_init_QtSql(PyObject*) {}
#endif
#ifndef TARNWICK_HAVE_QtMultimedia_BINDINGS
void Tarnwick_init_QtMultimedia(PyObject*) {}
#endif
#ifndef TARNWICK_HAVE_QtQml_BINDINGS
void Tarnwick_init_QtQml(PyObject*) {}
#endif
#ifndef TARNWICK_HAVE_QtQuick_BINDINGS
void Tarnwick_init_QtQuick(PyObject*) {}
#endif
#ifndef TARNWICK_HAVE_QtUiTools_BINDINGS
void Tarnwick_init_QtUiTools(PyObject*) {}
#endif
#ifndef TARNWICK_HAVE_QtWebEngineWidgets_BINDINGS
void Tarnwick_init_QtWebEngineWidgets(PyObject*) {}
#endif
