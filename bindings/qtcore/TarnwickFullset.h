#pragma once
#include <QtGlobal>

#if defined(TARNWICK_BUILDING_FULLSET)
#  define TARNWICK_FULLSET_EXPORT Q_DECL_EXPORT
#else
#  define TARNWICK_FULLSET_EXPORT Q_DECL_IMPORT
#endif

// Python's object type, declared the way Python declares it, so hosts need no Python headers.
typedef struct _object PyObject;

//! Registers the bindings of every Qt module but QtWebEngine: the classes of Tarnwick.QtCore,
//! Tarnwick.QtGui (widgets included), Tarnwick.QtNetwork and the others. Call it once, after
//! Tarnwick::init and before the first script; without it a script finds only the built-in
//! value types. Lock: held, as for Tarnwick's calls (Tarnwick.h). Failure: called before
//! Tarnwick::init (or after Tarnwick::cleanup), it registers nothing and says so in a Qt warning.
namespace Tarnwick_Fullset {
TARNWICK_FULLSET_EXPORT void init();
}

// One init per Qt module (Tarnwick_init_QtCore ... Tarnwick_init_QtWebEngineWidgets), declared
// from the module descriptions. Tarnwick_Fullset::init calls all but the QtWebEngine one,
// which a host calls itself when it wants those classes (after setting
// Qt::AA_ShareOpenGLContexts, before making its application). Each needs the lock held and
// reports as init does; Tarnwick_init_QtWebEngineWidgets, whose bindings are a library of their
// own, writes one line on standard error when that library is not beside this one.
#include "TarnwickFullsetInits.h"
