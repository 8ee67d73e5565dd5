#pragma once
#include <QtGlobal>

#if defined(TARNWICK_BUILDING_FULLSET)
#  define TARNWICK_FULLSET_EXPORT Q_DECL_EXPORT
#else
#  define TARNWICK_FULLSET_EXPORT Q_DECL_IMPORT
#endif

// Python's object type, declared the way Python declares it, so hosts need no Python headers.
typedef struct _object PyObject;

//! Registers the bindings of every Qt module but QtWebEngine. Call it after Tarnwick::init.
namespace Tarnwick_Fullset {
TARNWICK_FULLSET_EXPORT void init();
}

// One init per Qt module. Each registers the module's classes with the runtime; a null
// module puts every class into its package module. Tarnwick_Fullset::init calls all but
// the QtWebEngine one, which a host calls itself when it wants those classes.
TARNWICK_FULLSET_EXPORT void Tarnwick_init_QtCore(PyObject* module);
TARNWICK_FULLSET_EXPORT void Tarnwick_init_QtNetwork(PyObject* module);
TARNWICK_FULLSET_EXPORT void Tarnwick_init_QtGui(PyObject* module);
TARNWICK_FULLSET_EXPORT void Tarnwick_init_QtXml(PyObject* module);
TARNWICK_FULLSET_EXPORT void Tarnwick_init_QtSvg(PyObject* module);
TARNWICK_FULLSET_EXPORT void Tarnwick_init_QtSql(PyObject* module);
TARNWICK_FULLSET_EXPORT void Tarnwick_init_QtMultimedia(PyObject* module);
TARNWICK_FULLSET_EXPORT void Tarnwick_init_QtQml(PyObject* module);
TARNWICK_FULLSET_EXPORT void Tarnwick_init_QtQuick(PyObject* module);
TARNWICK_FULLSET_EXPORT void Tarnwick_init_QtUiTools(PyObject* module);
TARNWICK_FULLSET_EXPORT void Tarnwick_init_QtWebEngineWidgets(PyObject* module);
