// A host written the plain way: its own application, the runtime with thread support, a script
// run from C++, then the application's event loop from C++ until the script's timer quits it,
// and cleanup while the script's threads may still run Python. Python's output goes to this
// process's streams (stdout through stdio's buffer).
//
//   tarnwick-natural-host SCRIPT
//
// Exits with the event loop's status, or 1 when the script raised.
#include "Tarnwick.h"
#include "TarnwickFullset.h"

#include <QApplication>

#include <cstdio>

int main(int argc, char** argv)
{
  QApplication app(argc, argv);
  if (argc != 2) {
    std::fprintf(stderr, "usage: %s SCRIPT\n", argv[0]);
    return 2;
  }
  Tarnwick::init(Tarnwick::CaptureOutput);
  Tarnwick::setEnableThreadSupport(true);
  Tarnwick_Fullset::init();
  Tarnwick* runtime = Tarnwick::self();
  QObject::connect(runtime, &Tarnwick::pythonStdOut, [](const QString& text) {
    std::fputs(text.toUtf8().constData(), stdout);
  });
  QObject::connect(runtime, &Tarnwick::pythonStdErr, [](const QString& text) {
    std::fputs(text.toUtf8().constData(), stderr);
  });
  TarnwickObjectPtr main = runtime->getMainModule();
  main.evalFile(QString::fromLocal8Bit(argv[1]));
  if (runtime->hadError()) {
    return 1;
  }
  const int status = app.exec();
  Tarnwick::cleanup();
  return status;
}
