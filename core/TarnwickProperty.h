/*
 * Makes the type object named Tarnwick.QtCore.Property available to other sources.
 */
#pragma once
#include "TarnwickExport.h"

extern TARNWICK_EXPORT PyTypeObject TarnwickProperty_Type;
