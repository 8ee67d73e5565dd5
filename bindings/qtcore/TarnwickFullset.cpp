#include "TarnwickFullset.h"
#include "TarnwickBindingSupport.h"
#include "TarnwickFullsetOrder.h"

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
