// tarnwick-pytest FILE: runs the unittest cases of one Python file inside the embedded
// runtime, with every binding and the test fixtures registered and the shared Python helpers
// importable. Exit status 0 when all pass.
#include "Tarnwick.h"
#include "TarnwickFullset.h"
#include "TestFixtures.h"

#include <QApplication>
#include <QFileInfo>

#include <cstdio>

int main(int argc, char** argv)
{
  if (argc != 2) {
    std::fprintf(stderr, "usage: %s FILE\n", argv[0]);
    return 2;
  }
  if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM")) {
    qputenv("QT_QPA_PLATFORM", "offscreen");
  }
  QApplication app(argc, argv);
  Tarnwick::init(Tarnwick::CaptureOutput);
  // Tests run Python code on Qt's worker threads (thread pools, QThread).
  Tarnwick::setEnableThreadSupport(true);
  Tarnwick* runtime = Tarnwick::self();
  QObject::connect(runtime, &Tarnwick::pythonStdOut, [](const QString& text) {
    std::fputs(text.toUtf8().constData(), stdout);
  });
  QObject::connect(runtime, &Tarnwick::pythonStdErr, [](const QString& text) {
    std::fputs(text.toUtf8().constData(), stderr);
  });
  Tarnwick_Fullset::init();
  registerTestFixtures();

  const QFileInfo file(QString::fromLocal8Bit(argv[1]));
  runtime->addSysPath(QStringLiteral(TARNWICK_TEST_PYTHON_FIXTURES));
  runtime->addSysPath(file.absolutePath());
  TarnwickObjectPtr main = runtime->getMainModule();
  main.addVariable("_test_module_name", file.completeBaseName());
  runtime->evalScript(main,
                      "import sys, unittest\n"
                      "_suite = unittest.defaultTestLoader.loadTestsFromName(_test_module_name)\n"
                      "_result = unittest.TextTestRunner(stream=sys.stderr, verbosity=2).run(_suite)\n"
                      "_ok = _result.wasSuccessful() and _result.testsRun > 0\n");
  const bool ok = !runtime->hadError() && main.getVariable("_ok").toBool();
  std::fflush(stdout);
  std::fflush(stderr);
  return ok ? 0 : 1;
}
