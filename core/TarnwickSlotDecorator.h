/*
 * Makes the type object named Tarnwick.QtCore.Slot available to other sources.
 */
#pragma once
#include "TarnwickExport.h"

extern TARNWICK_EXPORT PyTypeObject TarnwickSlotDecorator_Type;
