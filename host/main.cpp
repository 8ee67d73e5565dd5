// tarnwick-run SCRIPT [ARGS...], tarnwick-run --help
// Runs a Python script inside a Qt application with the runtime and every binding loaded.
// Python's output goes to this process's stdout and stderr. The exit status is decided by
// how the script ended, as a plain interpreter's is: the code of the SystemExit that left it
// (0 for None, 1 for a text, which is printed), else death by SIGINT (status 130 in a shell)
// when it ended in KeyboardInterrupt, 1 when it ended in another uncaught exception, and 0 when
// it ran to its end. A SystemExit or KeyboardInterrupt raised in a slot or handler Qt called, or
// Ctrl-C while a loop waits, ends the script there, as it ends a plain program, and the script
// may catch it (ScriptExit.h, SignalWakeup.h). Another exception raised there is reported where
// it happened and does not change the status, as an exception in a Python thread's function does
// not change a plain interpreter's. At the end Python finishes as a plain interpreter does,
// before the application goes; a SystemExit raised then (a job's) gives the status when the
// script ran to its end.
#include "ScriptExit.h"
#include "SignalWakeup.h"
#include "Tarnwick.h"
#include "TarnwickFullset.h"

#include <QApplication>
#include <QFileInfo>

#include <csignal>
#include <cstdio>
#include <cstring>

namespace {

// The status a script ends the process with.
struct ScriptEnd
{
  int exitCode = 0;
  bool interrupted = false;  // ended in KeyboardInterrupt
};

// Runs the script's code in the main module, as evalFile does, and tells how the script
// itself ended, which evalFile's error flag does not: it also reports errors of the slots the
// script made Qt call. Its own error is reported (a SystemExit goes to the runtime's handler).
ScriptEnd runOwnCode(Tarnwick* runtime, TarnwickObjectPtr& main, const QString& script, ScriptExit& scriptExit,
                     SignalWakeup& wakeup)
{
  ScriptEnd end;
  TarnwickObjectPtr code = runtime->parseFile(script);  // a compile error is reported
  TarnwickObjectPtr result;
  if (code) {
    PyObject* globals = PyModule_GetDict(main);
    result.setNewRef(PyEval_EvalCode(code, globals, globals));
  }
  scriptExit.scriptReturned();
  wakeup.stop();
  if (!code) {
    end.exitCode = 1;
  } else if (!result) {
    end.interrupted = PyErr_ExceptionMatches(PyExc_KeyboardInterrupt);
    if (runtime->handleError(true)) {  // false for a SystemExit, whose code the handler has
      end.exitCode = 1;
    }
  }
  return end;
}

// What --help prints: how to call the runner and what its exit status says.
void printUsage(std::FILE* to, const char* program)
{
  std::fprintf(to,
               "usage: %s SCRIPT [ARGS...]\n"
               "Runs the Python script SCRIPT as __main__ in a Qt application (offscreen when no display\n"
               "is set) with every binding loaded; sys.argv is SCRIPT followed by ARGS.\n"
               "\n"
               "Exit status, as a plain interpreter gives it:\n"
               "  0      the script ran to its end, or ended in SystemExit(0) or SystemExit(None)\n"
               "  N      the script ended in SystemExit(N) (also one raised in a slot and not caught)\n"
               "  1      an uncaught exception, a compile error, or SystemExit with a text (printed)\n"
               "  2      no script given, or SCRIPT cannot be opened\n"
               "  SIGINT an uncaught KeyboardInterrupt (Ctrl-C): 130 in a shell\n"
               "An exception in a slot Qt called is reported and does not change the status.\n",
               program);
}

ScriptEnd runScript(int argc, char** argv)
{
  if (argc < 2) {
    printUsage(stderr, argv[0]);
    return {2};
  }
  if (std::strcmp(argv[1], "--help") == 0 || std::strcmp(argv[1], "-h") == 0) {
    printUsage(stdout, argv[0]);
    return {0};
  }
  if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM") && qEnvironmentVariableIsEmpty("DISPLAY")
      && qEnvironmentVariableIsEmpty("WAYLAND_DISPLAY")) {
    qputenv("QT_QPA_PLATFORM", "offscreen");
  }
  // Qt's web engine shares its OpenGL contexts with the application's, which is asked for before
  // the application exists. A script meets the engine when it uses it, and also when it loads a
  // form: the form loader loads every widget plugin, the engine's among them, and the engine
  // warns on standard error when it finds the contexts unshared.
  QCoreApplication::setAttribute(Qt::AA_ShareOpenGLContexts);
  QApplication app(argc, argv);
  const QString script = QString::fromLocal8Bit(argv[1]);
  if (!QFileInfo(script).isFile()) {
    std::fprintf(stderr, "%s: cannot open %s\n", argv[0], argv[1]);
    return {2};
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
  ScriptExit scriptExit(runtime);
  SignalWakeup wakeup;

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

  ScriptEnd end = runOwnCode(runtime, main, script, scriptExit, wakeup);
  // Python ends as at the end of a plain program (its jobs, threads and atexit handlers run,
  // what it wrote is flushed and closed) while the application still exists.
  Tarnwick::cleanup();
  if (scriptExit.requested() && !end.interrupted && end.exitCode == 0) {
    // The script's own SystemExit, or one a job raised at the end of a script that ran to its
    // end (the first).
    end = {scriptExit.exitCode()};
  }
  std::fflush(stdout);
  std::fflush(stderr);
  return end;
}

}  // namespace

int main(int argc, char** argv)
{
  const ScriptEnd end = runScript(argc, argv);
  if (end.interrupted) {
    // As a plain interpreter ends after an uncaught KeyboardInterrupt: killed by SIGINT, so
    // that a shell or supervisor that started it sees the interrupt (a shell's status 130) and
    // stops too. 128 + SIGINT is the status when the signal cannot be raised.
    std::signal(SIGINT, SIG_DFL);
    std::raise(SIGINT);
    return 128 + SIGINT;
  }
  return end.exitCode;
}
