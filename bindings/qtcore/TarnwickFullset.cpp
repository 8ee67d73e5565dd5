#include "TarnwickFullset.h"

namespace Tarnwick_Fullset {

void init()
{
  // The module inits are added here as the generated modules arrive.
}

}
