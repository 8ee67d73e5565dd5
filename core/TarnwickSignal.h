/*
 * Makes the type object named QtCore.Signal available to other sources.
 */
#pragma once
#include "TarnwickExport.h"

extern TARNWICK_EXPORT PyTypeObject TarnwickSignalFunction_Type;
