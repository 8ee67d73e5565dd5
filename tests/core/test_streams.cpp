// Error reporting, SystemExit handling and the redirected standard streams.
#include "Tarnwick.h"
#include "TestFixtures.h"

#include <QtTest>

namespace {
// The context is the address of a QString that the callback reads on each call, so that string
// must outlive the redirection and not just the call that installs it.
QString readLineHook(void* context)
{
  return *static_cast<QString*>(context);
}
}  // namespace

// Tests run Python code in the main module and compare what the runtime's signals delivered. The
// connections made in initTestCase() last for the whole run and append to the three lists, while
// init() empties the lists before each test function and each data row, so a comparison sees one
// script's output.
class TestStreams : public QObject
{
  Q_OBJECT

  Tarnwick* rt() { return Tarnwick::self(); }
  TarnwickObjectPtr _main;
  QStringList _out;
  QStringList _err;
  QList<int> _exitCodes;

  void run(const char* script) { _main.evalScript(QString::fromUtf8(script), Py_file_input); }

private Q_SLOTS:
  void initTestCase()
  {
    Tarnwick::init(Tarnwick::CaptureOutput);
    _main = rt()->getMainModule();
    connect(rt(), &Tarnwick::pythonStdOut, this, [this](const QString& s) { _out << s; });
    connect(rt(), &Tarnwick::pythonStdErr, this, [this](const QString& s) { _err << s; });
    connect(rt(), &Tarnwick::systemExitExceptionRaised, this, [this](int code) { _exitCodes << code; });
  }

  void init()
  {
    _out.clear();
    _err.clear();
    _exitCodes.clear();
    // systemExitCodes() switches the handler on and does not switch it off again; resetting it
    // here keeps that from reaching the next test.
    rt()->setSystemExitExceptionHandlerEnabled(false);
  }

  void onePieceOfOutputPerWrite()
  {
    run("print('first', 'second')");
    // print() writes its arguments, the separator and the line end separately, so two arguments
    // give four pieces.
    QCOMPARE(_out, QStringList() << "first" << " " << "second" << "\n");
    QVERIFY(_err.isEmpty());
  }

  void writeForms_data()
  {
    QTest::addColumn<QString>("script");
    QTest::addColumn<QStringList>("expected");
    QTest::newRow("no argument") << "sys.stdout.write()" << QStringList{""};
    QTest::newRow("softspace") << "sys.stdout.softspace = 1\nsys.stdout.write('x')" << QStringList{"", "x"};
    // The doubled backslash leaves the escape to Python, which makes the NUL itself. The expected
    // text is put together with QChar(0) because a C string literal would end at the NUL.
    QTest::newRow("embedded NUL") << "sys.stdout.write('a\\0b')" << QStringList{QString("a") + QChar(0) + "b"};
    QTest::newRow("non-ASCII") << "sys.stdout.write('\\u00e9\\u4e2d')" << QStringList{QString::fromUtf8("\xc3\xa9\xe4\xb8\xad")};
    QTest::newRow("extra arguments ignored") << "sys.stdout.write('kept', 'dropped')" << QStringList{"kept"};
  }

  void writeForms()
  {
    QFETCH(QString, script);
    QFETCH(QStringList, expected);
    _main.evalScript("import sys\n" + script, Py_file_input);
    QVERIFY(!rt()->hadError());
    QCOMPARE(_out, expected);
    // Whatever a row did to softspace, it must read 0 after the write; the row that sets it to 1
    // depends on this check.
    QCOMPARE(_main.evalScript("sys.stdout.softspace", Py_eval_input).toInt(), 0);
  }

  void writeOfBytesRaisesTypeError()
  {
    // The script catches the exception itself, so the runtime has nothing to report; the variable
    // shows that the except branch ran.
    run("import sys\ntry:\n    sys.stdout.write(b'x')\nexcept TypeError:\n    caught = True\n");
    QVERIFY(_out.isEmpty());
    QCOMPARE(_main.getVariable("caught").toBool(), true);
  }

  void streamObjectsAreNotTerminals()
  {
    QCOMPARE(_main.evalScript("__import__('sys').stdout.isatty()", Py_eval_input).toBool(), false);
    QVERIFY(_main.evalScript("__import__('sys').stdout.flush() is None", Py_eval_input).toBool());
  }

  void systemExitCodes_data()
  {
    QTest::addColumn<QString>("script");
    QTest::addColumn<int>("code");
    QTest::addColumn<QString>("stderrText");
    QTest::newRow("int") << "raise SystemExit(3)" << 3 << "";
    QTest::newRow("None") << "raise SystemExit(None)" << 0 << "";
    QTest::newRow("no code") << "raise SystemExit" << 0 << "";
    // Python's rule for an exit code that is neither an integer nor None: the value is printed to
    // stderr and the status is 1.
    QTest::newRow("str") << "raise SystemExit('bye')" << 1 << "bye\n";
    QTest::newRow("sys.exit") << "import sys; sys.exit(7)" << 7 << "";
  }

  void systemExitCodes()
  {
    QFETCH(QString, script);
    QFETCH(int, code);
    QFETCH(QString, stderrText);
    rt()->setSystemExitExceptionHandlerEnabled(true);
    _main.evalScript(script, Py_file_input);
    // Comparing the whole list also proves that the signal came exactly once.
    QCOMPARE(_exitCodes, QList<int>() << code);
    QVERIFY(!rt()->hadError());
    QCOMPARE(_err.join(""), stderrText);
    QVERIFY(!PyErr_Occurred());
  }

  void errorsWithAndWithoutTraceback()
  {
    // An exception set from C has no Python frame behind it, so there is no traceback to print.
    PyErr_SetString(PyExc_ValueError, "plain");
    QVERIFY(rt()->handleError(false));
    QVERIFY(rt()->hadError());
    const QString withoutTrace = _err.join("");
    QVERIFY(withoutTrace.contains("ValueError: plain"));
    QVERIFY(!withoutTrace.contains("Traceback"));

    // An exception raised by Python code carries its own traceback, which is not shown either.
    _err.clear();
    PyObject* globals = PyModule_GetDict(_main.object());
    // PyRun_String leaves the exception pending for handleError() below. evalScript() would not do
    // here, since it reports the error itself, as the run() further down shows.
    QVERIFY(!PyRun_String("def raising():\n    raise KeyError('from code')\nraising()\n", Py_file_input, globals,
                          globals));
    QVERIFY(rt()->handleError(false));
    // The quotes belong to the message: KeyError shows the repr of its key.
    QCOMPARE(_err.join(""), QString("KeyError: 'from code'\n"));
    QVERIFY(!PyErr_Occurred());

    _err.clear();
    run("def inner():\n    raise KeyError('deep')\ninner()\n");
    const QString withTrace = _err.join("");
    QVERIFY(withTrace.contains("Traceback"));
    QVERIFY(withTrace.contains("inner"));
    QVERIFY(_err.size() > 1);  // the error display writes in several pieces

    // With no exception pending, handleError() returns false, and hadError() is false afterwards.
    QVERIFY(!rt()->handleError(true));
    QVERIFY(!rt()->hadError());
  }

  void standardInputFromTheHost()
  {
    // Static because the callback stays installed with this address after the function returns.
    static QString line = "typed line";
    PyObject* before = PySys_GetObject("stdin");
    {
      CaptureStdErr capture;
      // A null callback is refused with a message on the process's stderr, and sys.stdin stays the
      // object it was.
      rt()->setRedirectStdInCallback(nullptr, nullptr);
      QCOMPARE(QString::fromStdString(capture.text()),
               QString("Tarnwick::setRedirectStdInCallback - callback parameter is NULL !\n"));
    }
    QCOMPARE(PySys_GetObject("stdin"), before);

    rt()->setRedirectStdInCallback(readLineHook, &line);
    QCOMPARE(_main.evalScript("__import__('sys').stdin.readline()", Py_eval_input).toString(), line);
    QCOMPARE(_main.evalScript("__import__('sys').stdin.isatty()", Py_eval_input).toBool(), false);
    QCOMPARE(PySys_GetObject("tarnwick_original_stdin"), before);

    // Installing the callback again must not save the redirecting object as the original, or the
    // real stdin could no longer be restored.
    rt()->setRedirectStdInCallback(readLineHook, &line);
    QCOMPARE(PySys_GetObject("tarnwick_original_stdin"), before);
    QCOMPARE(PySys_GetObject("stdin"), PySys_GetObject("tarnwick_stdin"));

    // Disabling and enabling swaps sys.stdin between the two saved objects; the callback need not
    // be set again.
    rt()->setRedirectStdInCallbackEnabled(false);
    QCOMPARE(PySys_GetObject("stdin"), before);
    rt()->setRedirectStdInCallbackEnabled(true);
    QCOMPARE(PySys_GetObject("stdin"), PySys_GetObject("tarnwick_stdin"));
  }

  void redirectOffSendsNoSignals()
  {
    rt()->setRedirectStdOutCallbackEnabled(false);
    run("import sys\nsys.stdout.write('')\n");
    rt()->setRedirectStdOutCallbackEnabled(true);
    QVERIFY(_out.isEmpty());
    // print() also sends the line end as a piece of its own, so the first entry is the one
    // compared.
    run("print('back')");
    QCOMPARE(_out.first(), QString("back"));
  }
};

QTEST_GUILESS_MAIN(TestStreams)
#include "test_streams.moc"
