#pragma once
// Registration of the built-in value types of the packages "QtCore" and "QtGui".
#include "TarnwickExport.h"

TARNWICK_EXPORT void Tarnwick_init_QtCoreBuiltin(PyObject* module);
TARNWICK_EXPORT void Tarnwick_init_QtGuiBuiltin(PyObject* module);
