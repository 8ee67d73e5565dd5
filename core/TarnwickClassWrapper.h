#pragma once
#include "TarnwickExport.h"

extern TARNWICK_EXPORT PyTypeObject TarnwickClassWrapper_Type;
