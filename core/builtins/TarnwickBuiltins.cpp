// The built-in value types join the runtime's start-up when the library is loaded: "QtCore"
// first, then "QtGui". Builds that do not compile the generated wrappers
// (TARNWICK_GENERATED_BINDINGS off) get stand-ins, which each generated init replaces.
#include "TarnwickBuiltins.h"

#include "TarnwickBindingSupport.h"
#include "TarnwickQtNamespaceWrapper.h"

namespace {

[[maybe_unused]] const bool s_builtinsJoinStartup = TarnwickBindingSupport::addStartupRegistration(Tarnwick_init_QtCoreBuiltin)
  && TarnwickBindingSupport::addStartupRegistration(Tarnwick_init_QtGuiBuiltin);

}  // namespace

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
