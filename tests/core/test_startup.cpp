// Start-up without captured output, with site skipped and asyncio disabled; then shutdown.
#include "Tarnwick.h"
#include "TarnwickPrivate.h"

#include <QTemporaryDir>
#include <QtTest>

#include <utility>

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
    Tarnwick::init(Tarnwick::CaptureOutput, "Other");
    QCOMPARE(Tarnwick::self(), first);
    QCOMPARE(eval("'Other' in __import__('sys').modules").toBool(), false);
    QCOMPARE(runtime()->redirectStdOutCallbackEnabled(), false);
  }

  void runtimeModuleIsImportableAndBuiltin()
  {
    QCOMPARE(eval("__import__('Tarnwick').__name__").toString(), QString("Tarnwick"));
    QCOMPARE(eval("__import__('sys').builtin_module_names[-1]").toString(), QString("Tarnwick"));
    QCOMPARE(eval("__import__('Tarnwick').BoolResult.__name__").toString(), QString("BoolResult"));
    QCOMPARE(runtime()->p()->_runtimeModuleName, QByteArray("Tarnwick"));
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
    QVERIFY(!runtime()->p()->_sourceFileLoader.isNull());
    QVERIFY(!runtime()->p()->_sourcelessFileLoader.isNull());
  }

  void programNameAndNoPendingError()
  {
#pragma GCC diagnostic push
#pragma GCC diagnostic ignored "-Wdeprecated-declarations"
    QCOMPARE(QString::fromWCharArray(Py_GetProgramName()), QString("Tarnwick"));
#pragma GCC diagnostic pop
    QVERIFY(!PyErr_Occurred());
  }

  void sharedLibrarySuffixes()
  {
    const QStringList suffixes = runtime()->p()->sharedLibrarySuffixes();
    QVERIFY(suffixes.contains(".so"));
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
    main.evalScript("import atexit, os, threading, time\n"
                    "unclosed = open(os.path.join(folder, 'unclosed.txt'), 'w')\n"
                    "unclosed.write('kept')\n"
                    "atexit.register(lambda: open(os.path.join(folder, 'atexit.txt'), 'w').write('ran'))\n"
                    "def late():\n"
                    "    time.sleep(0.3)\n"
                    "    open(os.path.join(folder, 'thread.txt'), 'w').write('joined')\n"
                    "threading.Thread(target=late).start()\n");
    QVERIFY(!runtime()->hadError());
    Tarnwick::cleanup();
    QVERIFY(!Tarnwick::self());
    QVERIFY(!Py_IsInitialized());
    for (const auto& [name, text] : {std::pair{"unclosed.txt", "kept"}, {"atexit.txt", "ran"}, {"thread.txt", "joined"}}) {
      QFile file(folder.filePath(name));
      QVERIFY2(file.open(QIODevice::ReadOnly), name);
      QCOMPARE(file.readAll(), QByteArray(text));
    }
    Tarnwick::cleanup();
    QVERIFY(!Tarnwick::self());
    Tarnwick::init(Tarnwick::CaptureOutput);
    QVERIFY(!Tarnwick::self());
    // A handle kept past cleanup evaluates nothing and reads nothing.
    QVERIFY(!main.evalScript("leftover = 1").isValid());
    main.addVariable("leftover", 2);
    QVERIFY(!main.getVariable("leftover").isValid());
    QVERIFY(!main.call("len", {QVariantList{1}}).isValid());
  }
};

QTEST_GUILESS_MAIN(TestStartup)
#include "test_startup.moc"
