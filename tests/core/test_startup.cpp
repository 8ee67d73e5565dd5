// Start-up without captured output, with site skipped and asyncio disabled; then shutdown.
#include "Tarnwick.h"
#include "TarnwickPrivate.h"

#include <QTemporaryDir>
#include <QtTest>

#include <atomic>
#include <thread>
#include <utility>

namespace {

// Counts the host threads that have entered Python at least once. The last test waits for 3 before
// it shuts the runtime down.
std::atomic<int> s_threadsInPython{0};

// A thread of the host that enters Python and, at the script's end, is still there: it runs
// Python for ever, keeps entering it, or keeps calling C++ with the lock given up.
void startHostThread(int kind)
{
  // Detached because none of the three loops ends, so a join would never return.
  std::thread([kind] {
    TarnwickGILScope gil;
    // Raised only after the scope above has taken the lock, so a counted thread has really been
    // inside Python.
    s_threadsInPython++;
    for (;;) {
      if (kind == 0) {
        // Stays in a single call for ever. The name time comes from the import that the last
        // test's script makes in __main__, so that script must run first.
        PyRun_SimpleString("while True: time.sleep(0.01)\n");
      } else if (kind == 1) {
        // Gives up the lock of the outer scope, so that the inner scope takes and drops it on each
        // pass and shutdown can meet this thread on its way in.
        gil.release();
        TarnwickGILScope again;
        PyRun_SimpleString("pass\n");
      } else {
        TarnwickThreadStateSaver released;
        QThread::msleep(1);
      }
    }
  }).detach();
}

}  // namespace

// Qt Test runs the slots in the order of declaration, and this class depends on it: initTestCase
// starts the only runtime of the process, the tests in between inspect it, and the last one ends
// it for good.
class TestStartup : public QObject
{
  Q_OBJECT

private:
  Tarnwick* runtime() { return Tarnwick::self(); }
  QVariant eval(const QString& expression)
  {
    TarnwickObjectPtr main = runtime()->getMainModule();
    return main.evalScript(expression, Py_eval_input);
  }

private Q_SLOTS:
  void initTestCase()
  {
    QVERIFY(!Tarnwick::self());
    qputenv("TARNWICK_DISABLE_ASYNCIO", "");
    Tarnwick::init(Tarnwick::SkipSiteImport, QByteArray());
    QVERIFY(Tarnwick::self());
  }

  void secondInitChangesNothing()
  {
    Tarnwick* first = Tarnwick::self();
    // Asks for capture and another module name, and neither takes effect: the pointer stays the
    // same, no module Other appears and the redirect stays off.
    Tarnwick::init(Tarnwick::CaptureOutput, "Other");
    QCOMPARE(Tarnwick::self(), first);
    QCOMPARE(eval("'Other' in __import__('sys').modules").toBool(), false);
    QCOMPARE(runtime()->redirectStdOutCallbackEnabled(), false);
  }

  void runtimeModuleIsImportableAndBuiltin()
  {
    QCOMPARE(eval("__import__('Tarnwick').__name__").toString(), QString("Tarnwick"));
    // The runtime adds its module name at the end of the list, hence the index -1.
    QCOMPARE(eval("__import__('sys').builtin_module_names[-1]").toString(), QString("Tarnwick"));
    QCOMPARE(eval("__import__('Tarnwick').BoolResult.__name__").toString(), QString("BoolResult"));
    QCOMPARE(runtime()->p()->_runtimeModuleName, QByteArray("Tarnwick"));
  }

  // This host registers no bindings: a script that imports a Qt class is told what the host
  // must call.
  void missingBindingsSayWhatTheHostCalls()
  {
    TarnwickObjectPtr main = runtime()->getMainModule();
    main.evalScript("def told(statement):\n"
                    "    try:\n"
                    "        exec(statement, {})\n"
                    "    except ImportError as error:\n"
                    "        return type(error).__name__ + ': ' + str(error)\n"
                    "    return 'imported'\n");
    // told executes each statement in a fresh dictionary, so one import cannot help the next, and
    // returns the error as text instead of raising it.
    auto told = [&main](const QString& statement) { return main.call("told", {statement}).toString(); };
    QCOMPARE(told("from Tarnwick.QtCore import QTimer"),
             QString("ImportError: Tarnwick.QtCore has no class 'QTimer': the host has not registered the Qt "
                     "bindings, so Tarnwick.QtCore holds only the built-in value types. The host calls "
                     "Tarnwick_Fullset::init() after Tarnwick::init()."));
    QCOMPARE(told("from Tarnwick.QtNetwork import QTcpSocket"),
             QString("ModuleNotFoundError: No module named 'Tarnwick.QtNetwork': the host has registered no classes "
                     "of QtNetwork (a host registers the Qt modules with Tarnwick_Fullset::init() and the web "
                     "engine with Tarnwick_init_QtWebEngineWidgets(), each after Tarnwick::init())"));
    // QTime is one of the built-in value types, so it can be imported without any bindings.
    QCOMPARE(told("from Tarnwick.QtCore import QTime"), QString("imported"));
    // hasattr turns only an AttributeError into False. A module that answered a missing name with
    // an ImportError would let it escape here and set the error state checked below.
    QCOMPARE(eval("hasattr(__import__('Tarnwick.QtCore').QtCore, 'no_such_function')").toBool(), false);
    QVERIFY(!runtime()->hadError());
  }

  void mainModuleIsTheInterpretersMain()
  {
    TarnwickObjectPtr main = runtime()->getMainModule();
    QVERIFY(main);
    QCOMPARE(QString(PyModule_GetName(main)), QString("__main__"));
    QVERIFY(main != runtime()->p()->_runtimeModule);
  }

  void streamsWithoutCapture()
  {
    // Without capture the streams stay Python's own, yet the redirect objects exist under separate
    // names in sys.
    QCOMPARE(eval("__import__('sys').stdout is __import__('sys').tarnwick_original_stdout").toBool(), true);
    QCOMPARE(eval("__import__('sys').stderr is __import__('sys').tarnwick_original_stderr").toBool(), true);
    QCOMPARE(eval("type(__import__('sys').tarnwick_stdout).__name__").toString(), QString("TarnwickStdOutRedirect"));
    QCOMPARE(eval("type(__import__('sys').tarnwick_stderr).__name__").toString(), QString("TarnwickStdOutRedirect"));
    runtime()->setRedirectStdOutCallbackEnabled(true);
    QVERIFY(runtime()->redirectStdOutCallbackEnabled());
    runtime()->setRedirectStdOutCallbackEnabled(false);
    QVERIFY(!runtime()->redirectStdOutCallbackEnabled());
  }

  void siteSkippedAndAsyncioDisabled()
  {
    QCOMPARE(eval("__import__('sys').flags.no_site").toInt(), 1);
    QCOMPARE(eval("'site' in __import__('sys').modules").toBool(), false);
    QCOMPARE(eval("'asyncio' in __import__('sys').modules").toBool(), false);
    QVERIFY(runtime()->p()->_asyncioEnsureFuture.isNull());
    // The file loaders must be present even though neither site nor asyncio was imported.
    QVERIFY(!runtime()->p()->_sourceFileLoader.isNull());
    QVERIFY(!runtime()->p()->_sourcelessFileLoader.isNull());
  }

  void programNameAndNoPendingError()
  {
#pragma GCC diagnostic push
#pragma GCC diagnostic ignored "-Wdeprecated-declarations"
    // Newer Python headers mark this function as deprecated, so the warning is silenced around
    // this line alone.
    QCOMPARE(QString::fromWCharArray(Py_GetProgramName()), QString("Tarnwick"));
#pragma GCC diagnostic pop
    QVERIFY(!PyErr_Occurred());
  }

  void sharedLibrarySuffixes()
  {
    const QStringList suffixes = runtime()->p()->sharedLibrarySuffixes();
    QVERIFY(suffixes.contains(".so"));
    // The suffix of extension modules built against Python's stable ABI.
    QVERIFY(suffixes.contains(".abi3.so"));
  }

  // Must stay last: the runtime is not restarted in this process, and the interpreter it
  // started ends with it.
  void cleanupEndsPythonAsAPlainProgramDoes()
  {
    QTemporaryDir folder;
    QVERIFY(folder.isValid());
    TarnwickObjectPtr main = runtime()->getMainModule();
    main.addVariable("folder", folder.path());
    // Each file stands for one step of a normal Python exit: unclosed.txt needs its buffer
    // flushed, atexit.txt needs the exit handlers to run, and thread.txt needs the non-daemon
    // thread to be joined, although it sleeps for 0.3 seconds first.
    main.evalScript("import atexit, os, threading, time\n"
                    "unclosed = open(os.path.join(folder, 'unclosed.txt'), 'w')\n"
                    "unclosed.write('kept')\n"
                    "atexit.register(lambda: open(os.path.join(folder, 'atexit.txt'), 'w').write('ran'))\n"
                    "def late():\n"
                    "    time.sleep(0.3)\n"
                    "    open(os.path.join(folder, 'thread.txt'), 'w').write('joined')\n"
                    "threading.Thread(target=late).start()\n");
    QVERIFY(!runtime()->hadError());
    // The end waits a moment for threads still inside Python, then stops them where they stand,
    // and ends as without them.
    Tarnwick::setEnableThreadSupport(true);
    // Allocated on the heap so that it outlives cleanup and can be deleted by another thread at
    // the end.
    auto* keptPastCleanup = new TarnwickSafeObjectPtr(main.object());
    for (int kind : {0, 1, 2}) {
      startHostThread(kind);
    }
    {
      // The waiting thread has to give up the lock, or the host threads could not enter and the
      // count would never reach 3. The block ends before cleanup so that the lock is held again by
      // then.
      TarnwickThreadStateSaver released;
      QTRY_COMPARE(s_threadsInPython.load(), 3);
    }
    Tarnwick::cleanup();
    QVERIFY(!Tarnwick::self());
    QVERIFY(!Py_IsInitialized());
    for (const auto& [name, text] : {std::pair{"unclosed.txt", "kept"}, {"atexit.txt", "ran"}, {"thread.txt", "joined"}}) {
      QFile file(folder.filePath(name));
      QVERIFY2(file.open(QIODevice::ReadOnly), name);
      QCOMPARE(file.readAll(), QByteArray(text));
    }
    // A second cleanup finds nothing to do, and a later init starts no new runtime, so self()
    // stays null.
    Tarnwick::cleanup();
    QVERIFY(!Tarnwick::self());
    Tarnwick::init(Tarnwick::CaptureOutput);
    QVERIFY(!Tarnwick::self());
    // A handle kept past cleanup evaluates nothing and reads nothing.
    QVERIFY(!main.evalScript("leftover = 1").isValid());
    main.addVariable("leftover", 2);
    QVERIFY(!main.getVariable("leftover").isValid());
    QVERIFY(!main.call("len", {QVariantList{1}}).isValid());
    // A handle the host lets go of on another thread after cleanup lets its object go
    // untouched: a scope there takes no lock and returns.
    std::atomic<int> letGo{0};
    // letGo stays 0 until the thread is through, then becomes 1 if the scope took the lock or 2 if
    // it did not. The wait for 2 is limited to 5 seconds, so a scope that blocks fails the test
    // instead of hanging it.
    std::thread([keptPastCleanup, &letGo] {
      delete keptPastCleanup;
      TarnwickGILScope gil;
      letGo = gil.tookLock() ? 1 : 2;
    }).detach();
    QTRY_COMPARE_WITH_TIMEOUT(letGo.load(), 2, 5000);
  }
};

QTEST_GUILESS_MAIN(TestStartup)
#include "test_startup.moc"
