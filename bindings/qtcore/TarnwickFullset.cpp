#include "TarnwickFullset.h"
#include "TarnwickBindingSupport.h"
#include "TarnwickFullsetOrder.h"

namespace {

// Declared while the library is loaded, before a host calls any init: a script's import of a
// module the host has not registered names the init, one no module binds says so.
[[maybe_unused]] const bool s_packagesDeclared = [] {
  for (const char* const* package = Tarnwick_Fullset::modulePackages; *package; package++) {
    TarnwickBindingSupport::addBindingPackage(*package);
  }
  return true;
}();

}  // namespace

namespace Tarnwick_Fullset {

void init()
{
  // Registering needs the runtime: before Tarnwick::init (or after Tarnwick::cleanup) the
  // host learns the order instead of losing the process.
  if (!TarnwickBindingSupport::runtimeIsUp()) {
    qWarning("Tarnwick_Fullset::init() called before Tarnwick::init(); call Tarnwick::init() first. "
             "No Qt class is registered.");
    return;
  }
  // The order matters: later modules name classes of earlier ones (QtNetwork before QtGui).
  for (auto moduleInit : moduleInitOrder) {
    moduleInit(nullptr);
  }
}

}
