// The example host: a window with a Python console and a pane for Python's errors. It starts
// the runtime with thread support and the Qt bindings, hands its own object to Python as the
// variable "thermostat", runs the start-up script found next to the program, reads back what
// the script collected, and runs the application's event loop from C++. While that loop waits
// for events, Python runs on other threads: the script's job on Qt's thread pool.
//
//   tarnwick-host-example [--release-lock] [--self-test]
//
// --release-lock: the other way to write a host: it gives the interpreter lock up around
//   app.exec() itself and takes a TarnwickGILScope for its own calls into Python meanwhile.
// --self-test: checks that the job ran and that the console answers, then quits with the
//   result (SelfTest.h; the project's tests run it so, headless).
#include "Tarnwick.h"
#include "TarnwickFullset.h"
#include "TarnwickScriptingConsole.h"
#include "SelfTest.h"
#include "Thermostat.h"

#include <QApplication>
#include <QPlainTextEdit>
#include <QVBoxLayout>

#include <cstdio>

int main(int argc, char** argv)
{
  // Asked for before the application exists: Qt's web engine shares its OpenGL contexts with
  // the application's. A script meets the engine also when it loads a form (QUiLoader loads
  // every widget plugin, the engine's among them, which warns on standard error without this).
  QCoreApplication::setAttribute(Qt::AA_ShareOpenGLContexts);
  QApplication app(argc, argv);
  const QStringList arguments = app.arguments();

  // CaptureOutput (the default) sends Python's output to the pythonStdOut and pythonStdErr
  // signals. Thread support lets Python run on Qt's threads (pools, QThread, Python threads).
  Tarnwick::init(Tarnwick::CaptureOutput);
  Tarnwick::setEnableThreadSupport(true);
  Tarnwick_Fullset::init();
  Tarnwick* runtime = Tarnwick::self();
  TarnwickObjectPtr main = runtime->getMainModule();

  // The console shows Python's output and writes it to this process's streams as well;
  // errors also go to a pane of their own.
  QWidget window;
  auto* console = new TarnwickScriptingConsole(&window, main);
  auto* errors = new QPlainTextEdit(&window);
  errors->setReadOnly(true);
  QObject::connect(runtime, &Tarnwick::pythonStdErr, errors, [errors](const QString& text) {
    errors->moveCursor(QTextCursor::End);
    errors->insertPlainText(text);
  });
  auto* layout = new QVBoxLayout(&window);
  layout->addWidget(console, 3);
  layout->addWidget(errors, 1);
  window.show();

  Thermostat thermostat;
  main.addObject("thermostat", &thermostat);
  main.evalFile(app.applicationDirPath() + "/startup.py");
  if (runtime->hadError()) {
    return 1;
  }
  const QVariantList changes = main.getVariable("changes").toList();
  std::printf("the host reads back %lld changes; the target is now %d\n", static_cast<long long>(changes.size()),
              thermostat.target());
  std::fflush(stdout);

  if (arguments.contains("--self-test")) {
    ExampleSelfTest::run(main, console);
  }
  int status;
  if (arguments.contains("--release-lock")) {
    TarnwickThreadStateSaver released;
    status = app.exec();
  } else {
    status = app.exec();
  }
  Tarnwick::cleanup();
  return changes == QVariantList{21, 22} ? status : 1;
}
