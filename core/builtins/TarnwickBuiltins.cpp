#include "TarnwickBuiltins.h"

void Tarnwick_init_QtCoreBuiltin(PyObject*)
{
}

void Tarnwick_init_QtGuiBuiltin(PyObject*)
{
}
