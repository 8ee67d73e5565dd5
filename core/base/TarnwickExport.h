#pragma once
#include "TarnwickPythonInclude.h"
#include <QtGlobal>

#if defined(TARNWICK_BUILDING_CORE)
#  define TARNWICK_EXPORT Q_DECL_EXPORT
#else
#  define TARNWICK_EXPORT Q_DECL_IMPORT
#endif
