/*
 * Makes the type object named builtin_qt_slot available to other sources.
 */
#pragma once
#include "TarnwickExport.h"

extern TARNWICK_EXPORT PyTypeObject TarnwickSlotFunction_Type;
