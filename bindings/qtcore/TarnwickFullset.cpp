#include "TarnwickFullset.h"
#include "TarnwickFullsetOrder.h"

namespace Tarnwick_Fullset {

void init()
{
  // The order matters: later modules name classes of earlier ones (QtNetwork before QtGui).
  for (auto moduleInit : moduleInitOrder) {
    moduleInit(nullptr);
  }
}

}
