#include "TarnwickFullset.h"

namespace Tarnwick_Fullset {

void init()
{
  // The order matters: later modules name classes of earlier ones (QtNetwork before QtGui).
  Tarnwick_init_QtCore(nullptr);
  Tarnwick_init_QtNetwork(nullptr);
  Tarnwick_init_QtGui(nullptr);
  Tarnwick_init_QtXml(nullptr);
  Tarnwick_init_QtSvg(nullptr);
  Tarnwick_init_QtSql(nullptr);
  Tarnwick_init_QtMultimedia(nullptr);
  Tarnwick_init_QtQml(nullptr);
  Tarnwick_init_QtQuick(nullptr);
  Tarnwick_init_QtUiTools(nullptr);
}

}
