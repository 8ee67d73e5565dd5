/*
 * Makes the one type object named BoolResult available to the other sources.
 */
#pragma once
#include "TarnwickExport.h"

extern TARNWICK_EXPORT PyTypeObject TarnwickBoolResult_Type;
