// tarnwick-run SCRIPT [ARGS...]
// Runs a Python script inside a Qt application with the runtime and every binding loaded.
// Python's output goes to this process's stdout and stderr; the exit status is the
// script's SystemExit code (0 for None), 1 after an uncaught exception, else 0. At the end
// Python finishes as a plain interpreter does, before the application goes.
#include "Tarnwick.h"
#include "TarnwickFullset.h"

#include <QApplication>
#include <QFileInfo>

#include <cstdio>

int main(int argc, char** argv)
{
  if (argc < 2) {
    std::fprintf(stderr, "usage: %s SCRIPT [ARGS...]\n", argv[0]);
    return 2;
  }
  if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM") && qEnvironmentVariableIsEmpty("DISPLAY")
      && qEnvironmentVariableIsEmpty("WAYLAND_DISPLAY")) {
    qputenv("QT_QPA_PLATFORM", "offscreen");
  }
  QApplication app(argc, argv);
  const QString script = QString::fromLocal8Bit(argv[1]);
  if (!QFileInfo(script).isFile()) {
    std::fprintf(stderr, "%s: cannot open %s\n", argv[0], argv[1]);
    return 2;
  }

  Tarnwick::init(Tarnwick::CaptureOutput);
  // Scripts may run Python code on Qt's worker threads (thread pools, QThread).
  Tarnwick::setEnableThreadSupport(true);
  Tarnwick* runtime = Tarnwick::self();
  // Written through at once: stdio holds a pipe's or a file's output in a block buffer, which a
  // process that dies (a crash, a kill, a fatal Qt message) never writes, and a user debugging
  // such an end needs what the script printed last. Standard error is not buffered.
  QObject::connect(runtime, &Tarnwick::pythonStdOut, [](const QString& text) {
    const QByteArray utf8 = text.toUtf8();
    std::fwrite(utf8.constData(), 1, size_t(utf8.size()), stdout);
    std::fflush(stdout);
  });
  QObject::connect(runtime, &Tarnwick::pythonStdErr, [](const QString& text) {
    const QByteArray utf8 = text.toUtf8();
    std::fwrite(utf8.constData(), 1, size_t(utf8.size()), stderr);
  });
  int exitCode = 0;
  bool exited = false;
  runtime->setSystemExitExceptionHandlerEnabled(true);
  QObject::connect(runtime, &Tarnwick::systemExitExceptionRaised, [&](int code) {
    exitCode = code;
    exited = true;
  });

  Tarnwick_Fullset::init();

  QVariantList arguments;
  for (int i = 1; i < argc; i++) {
    arguments << QString::fromLocal8Bit(argv[i]);
  }
  TarnwickObjectPtr main = runtime->getMainModule();
  TarnwickObjectPtr sys = runtime->importModule("sys");
  runtime->addVariable(sys, "argv", QVariant(arguments));
  runtime->evalScript(sys, "argv = list(argv)\n");
  main.addVariable("__file__", QFileInfo(script).absoluteFilePath());
  runtime->addSysPath(QFileInfo(script).absolutePath());

  runtime->evalFile(main, script);
  if (!exited && runtime->hadError()) {
    exitCode = 1;
  }
  // Python ends as at the end of a plain program (its jobs, threads and atexit handlers run,
  // what it wrote is flushed and closed) while the application still exists.
  Tarnwick::cleanup();
  std::fflush(stdout);
  std::fflush(stderr);
  return exitCode;
}
