#pragma once
#include <QtGlobal>

#if defined(TARNWICK_BUILDING_FULLSET)
#  define TARNWICK_FULLSET_EXPORT Q_DECL_EXPORT
#else
#  define TARNWICK_FULLSET_EXPORT Q_DECL_IMPORT
#endif

//! Registers the bindings of every Qt module but QtWebEngine. Call it after Tarnwick::init.
namespace Tarnwick_Fullset {
TARNWICK_FULLSET_EXPORT void init();
}
