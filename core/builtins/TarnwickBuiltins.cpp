#include "TarnwickBuiltins.h"

#include "TarnwickPrivate.h"
#include "TarnwickQtNamespaceWrapper.h"

void Tarnwick_init_QtCoreBuiltin(PyObject* module)
{
  // The class "Qt": start-up later attaches the Qt helper functions to it.
  Tarnwick::self()->p()->registerCPPClass("Qt", "", "QtCore", TarnwickCreateObject<TarnwickQtNamespaceWrapper>,
                                          nullptr, module, 0);
}

void Tarnwick_init_QtGuiBuiltin(PyObject*)
{
}
