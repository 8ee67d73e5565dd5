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

// One init per Qt module (Tarnwick_init_QtCore ... Tarnwick_init_QtWebEngineWidgets), declared
// from the module descriptions. Tarnwick_Fullset::init calls all but the QtWebEngine one,
// which a host calls itself when it wants those classes.
#include "TarnwickFullsetInits.h"
