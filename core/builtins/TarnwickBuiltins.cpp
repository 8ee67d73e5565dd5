// Stand-ins of the built-in registrations for builds that do not compile the generated
// wrappers (TARNWICK_GENERATED_BINDINGS off): each generated init replaces its stand-in.
#include "TarnwickBuiltins.h"

#include "TarnwickBindingSupport.h"
#include "TarnwickQtNamespaceWrapper.h"

#ifndef TARNWICK_HAVE_QtCoreBuiltin_BINDINGS
void Tarnwick_init_QtCoreBuiltin(PyObject* module)
{
  // The class "Qt": start-up later attaches the Qt helper functions to it.
  TarnwickBindingSupport::registerCPPClass("Qt", "", "QtCore", TarnwickCreateObject<TarnwickQtNamespaceWrapper>,
                                           nullptr, module, 0);
}
#endif

#ifndef TARNWICK_HAVE_QtGuiBuiltin_BINDINGS
void Tarnwick_init_QtGuiBuiltin(PyObject*)
{
}
#endif
