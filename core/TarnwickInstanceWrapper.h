/*
 * Declares the type object that the wrapped classes derive from.
 */
#pragma once
#include "TarnwickExport.h"

extern TARNWICK_EXPORT PyTypeObject TarnwickInstanceWrapper_Type;
