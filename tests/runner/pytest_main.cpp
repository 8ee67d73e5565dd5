// tarnwick-pytest [--web-engine] FILE: runs the unittest cases of one Python file inside the
// embedded runtime, with every binding and the test fixtures registered and the shared Python
// helpers importable. Exit status 0 when all pass.
//
// The runner shares OpenGL contexts, as the web engine asks of its host before the application
// object exists: a test that loads a form meets the engine too (the form loader loads every
// widget plugin, the engine's among them), which warns on standard error without them.
//
// --web-engine: the runner is also the host the web engine needs. Chromium's sandbox refuses to
// start for root (the tests' user), so it is off; the engine writes its profile data, caches and
// runtime files under the home and XDG folders, which point into a temporary folder removed at
// the end. After the other bindings the runner registers the web engine's, which
// Tarnwick_Fullset::init leaves to the host.
#include "Tarnwick.h"
#include "TarnwickFullset.h"
#include "TestFixtures.h"

#include <QApplication>
#include <QFileInfo>
#include <QTemporaryDir>

#include <cstdio>
#include <cstring>
#include <memory>
#include <vector>

int main(int argc, char** argv)
{
  const bool webEngine = argc == 3 && std::strcmp(argv[1], "--web-engine") == 0;
  if (argc != 2 && !webEngine) {
    std::fprintf(stderr, "usage: %s [--web-engine] FILE\n", argv[0]);
    return 2;
  }
  const char* testFile = argv[argc - 1];
  if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM")) {
    qputenv("QT_QPA_PLATFORM", "offscreen");
  }
  std::vector<char*> arguments{argv[0]};
  std::unique_ptr<QTemporaryDir> webEngineHome;
  // Qt hands Chromium the application arguments that follow this marker.
  char chromiumArguments[] = "--webEngineArgs";
  char noSandbox[] = "--no-sandbox";
  if (webEngine) {
    webEngineHome = std::make_unique<QTemporaryDir>();
    if (!webEngineHome->isValid()) {
      std::fprintf(stderr, "%s: no temporary folder for the web engine\n", argv[0]);
      return 2;
    }
    const QByteArray home = QFile::encodeName(webEngineHome->path());
    for (const char* name : {"HOME", "XDG_CONFIG_HOME", "XDG_DATA_HOME", "XDG_CACHE_HOME", "XDG_STATE_HOME",
                             "XDG_RUNTIME_DIR"}) {
      qputenv(name, home);
    }
    arguments.push_back(chromiumArguments);
    arguments.push_back(noSandbox);
  }
  QCoreApplication::setAttribute(Qt::AA_ShareOpenGLContexts);
  int applicationArgc = int(arguments.size());
  arguments.push_back(nullptr);
  QApplication app(applicationArgc, arguments.data());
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
  if (webEngine) {
    Tarnwick_init_QtWebEngineWidgets(nullptr);
  }
  registerTestFixtures();

  const QFileInfo file(QString::fromLocal8Bit(testFile));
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
