// Evaluation, modules, variables and calls of the singleton.
#include "Tarnwick.h"
#include "TestFixtures.h"

#include <QTemporaryDir>
#include <QtTest>

#include <functional>
#include <utility>
#include <vector>

// Runs Python text, files and code objects through the runtime singleton and reads the outcome
// back as QVariants or object handles. One interpreter and one _main handle serve the whole run,
// so a name defined by one test is still there for the next. Errors are watched on two channels:
// the hadError() flag, and the text that pythonStdErr delivers into _stdErr. initTestCase() has to
// come first, because it starts the runtime and fills _main.
class TestEvaluation : public QObject
{
  Q_OBJECT

  Tarnwick* rt() { return Tarnwick::self(); }
  // Stays empty until initTestCase() has started the runtime. It then refers to the main module
  // for the rest of the run.
  TarnwickObjectPtr _main;
  // Shared by the tests, so each script needs a file name of its own, and names such as
  // missing.py, nope.py or absent.py must never be written here.
  QTemporaryDir _dir;
  // Holds the pieces as the signal delivers them. The tests join them before searching, so a
  // message split over several signals is still found.
  QStringList _stdErr;

  QString writeFile(const QString& name, const QByteArray& content)
  {
    const QString path = _dir.filePath(name);
    writeTestFile(path, content);
    return path;
  }

private Q_SLOTS:
  void initTestCase()
  {
    Tarnwick::init(Tarnwick::CaptureOutput);
    _main = rt()->getMainModule();
    // Sender and receiver live on the same thread, so the lambda runs directly and the text is in
    // _stdErr by the time an evaluation returns.
    connect(rt(), &Tarnwick::pythonStdErr, this, [this](const QString& s) { _stdErr << s; });
  }

  // Qt Test calls this before each test function and each data row. It empties the text but not
  // the error flag, which stays as the last evaluation left it.
  void init() { _stdErr.clear(); }

  // Must run first: unique module names count from 0 in a process.
  void uniqueModulesAreNumberedFromZero()
  {
    TarnwickObjectPtr first = rt()->createUniqueModule();
    TarnwickObjectPtr second = rt()->createUniqueModule();
    QCOMPARE(QString(PyModule_GetName(first)), QString("Tarnwick_module0"));
    QCOMPARE(QString(PyModule_GetName(second)), QString("Tarnwick_module1"));
  }

  // The text 1+2 gives 3 as an expression, but as file input it is a statement whose value is
  // dropped, so an invalid QVariant is expected. The int() casts are needed because the column is
  // declared as int and QFETCH insists on that exact type.
  void evalScriptStartSymbols_data()
  {
    QTest::addColumn<QString>("script");
    QTest::addColumn<int>("start");
    QTest::addColumn<QVariant>("expected");
    QTest::newRow("eval input") << "1+2" << int(Py_eval_input) << QVariant(3);
    QTest::newRow("file input") << "1+2" << int(Py_file_input) << QVariant();
    QTest::newRow("single input") << "x_single = 5" << int(Py_single_input) << QVariant();
    QTest::newRow("str") << "'a' * 3" << int(Py_eval_input) << QVariant(QString("aaa"));
  }

  void evalScriptStartSymbols()
  {
    QFETCH(QString, script);
    QFETCH(int, start);
    QFETCH(QVariant, expected);
    const QVariant result = _main.evalScript(script, start);
    QCOMPARE(result.isValid(), expected.isValid());
    if (expected.isValid()) {
      // Comparing text keeps the check independent of the integer type inside the variant: 3
      // matches as "3" whether it is an int or a qlonglong.
      QCOMPARE(result.toString(), expected.toString());
    }
    QVERIFY(!rt()->hadError());
  }

  // A list that contains itself cannot be turned into a finite QVariantList. Both ways to a value,
  // the result of evalScript() and getVariable(), must give an invalid QVariant and leave no
  // exception pending.
  void unconvertibleResultIsReported()
  {
    _main.evalScript("loop = []\nloop.append(loop)\n", Py_file_input);
    QVERIFY(!_main.evalScript("loop", Py_eval_input).isValid());
    QVERIFY(rt()->hadError());
    QVERIFY(_stdErr.join("").contains("RecursionError"));
    QVERIFY(!PyErr_Occurred());
    // A Python exception left pending could surface in a later, unrelated call. This plain
    // evaluation shows that the interpreter still works normally.
    QCOMPARE(_main.evalScript("1+1", Py_eval_input).toInt(), 2);
    QVERIFY(!_main.getVariable("loop").isValid());
    QVERIFY(!PyErr_Occurred());
  }

  // The limit is what 64 bits can hold, signed or unsigned: 2**63 still arrives as a number, while
  // 2**64 and 2**70 arrive wrapped in a TarnwickSafeObjectPtr.
  void intsBeyond64BitsReachTheHostAsTheObject()
  {
    _main.evalScript("huge = 2**64\nmixed = [1, 2**70]\nbig = 2**63\ndef make_huge(): return 2**64\n",
                     Py_file_input);
    const TarnwickObjectPtr huge = rt()->lookupObject(_main, "huge");
    // The same value is fetched by evaluation, by variable lookup and as the result of a call,
    // since each has to convert it.
    for (const QVariant& value : {_main.evalScript("huge", Py_eval_input), _main.getVariable("huge"),
                                  _main.call("make_huge")}) {
      QCOMPARE(value.userType(), qMetaTypeId<TarnwickSafeObjectPtr>());
      // The comparison is by value, because make_huge() may return another int object. The
      // function returns 1 for equal, 0 for different and -1 for an error, so testing for 1
      // rejects both other outcomes.
      QCOMPARE(PyObject_RichCompareBool(value.value<TarnwickSafeObjectPtr>().object(), huge, Py_EQ), 1);
    }
    const QVariantList mixed = _main.getVariable("mixed").toList();
    // Conversion is decided per element: the 1 becomes an ordinary number although its neighbour
    // does not fit.
    QCOMPARE(mixed.value(0), QVariant(1));
    QCOMPARE(mixed.value(1).userType(), qMetaTypeId<TarnwickSafeObjectPtr>());
    // 2**63 is 9223372036854775808, one more than the largest qlonglong, so the expected value has
    // to be unsigned.
    QCOMPARE(_main.evalScript("big", Py_eval_input), QVariant(qulonglong(1) << 63));
    QVERIFY(!rt()->hadError());
    QVERIFY(_stdErr.isEmpty());
    QVERIFY(!PyErr_Occurred());
  }

  void evalScriptWithExplicitNamespaces()
  {
    TarnwickObjectPtr globals;
    globals.setNewRef(PyDict_New());
    TarnwickObjectPtr locals;
    locals.setNewRef(PyDict_New());
    PyDict_SetItemString(globals, "g", PyLong_FromLong(40));
    // The name g is found in globals, while the assignment goes to locals: 40 + 2 stores 42 as l
    // there and leaves globals without it.
    rt()->evalScript("l = g + 2", globals, locals, Py_file_input);
    QCOMPARE(PyLong_AsLong(PyDict_GetItemString(locals, "l")), 42L);
    QVERIFY(!PyDict_GetItemString(globals, "l"));
    // With neither dictionary given there is no namespace to run in, so even the expression 1
    // gives an invalid result.
    QVERIFY(!rt()->evalScript("1", nullptr, nullptr, Py_eval_input).isValid());
  }

  void evalScriptOnOtherObjectRunsNothing()
  {
    TarnwickObjectPtr number;
    number.setNewRef(PyLong_FromLong(7));
    // The script would raise if it ran, so a clear flag and empty output show that an int is not
    // accepted as a place to run code.
    QVERIFY(!rt()->evalScript(number, "raise ValueError()", Py_file_input).isValid());
    QVERIFY(!rt()->hadError());
    QVERIFY(_stdErr.isEmpty());
  }

  void syntaxErrorIsReportedAndClearedByNextSuccess()
  {
    _main.evalScript("def broken(:", Py_file_input);
    QVERIFY(rt()->hadError());
    QVERIFY(_stdErr.join("").contains("SyntaxError"));
    _main.evalScript("1", Py_eval_input);
    QVERIFY(!rt()->hadError());
  }

  void evalFileRunsAndReportsMissingFiles()
  {
    const QString path = writeFile("run_me.py", "ran_from_file = 6 * 7\n");
    rt()->evalFile(_main, path);
    QVERIFY(!rt()->hadError());
    QCOMPARE(_main.getVariable("ran_from_file").toInt(), 42);

    // A missing file is told through sys.stderr, as other errors are.
    rt()->evalFile(_main, _dir.filePath("missing.py"));
    QVERIFY(rt()->hadError());
    QVERIFY(!PyErr_Occurred());
    const QString told = _stdErr.join("");
    QVERIFY2(told.contains("FileNotFoundError: the script file '" + _dir.filePath("missing.py") + "' does not exist"),
             qPrintable(told));
    // Emptied between the steps so that the next search cannot match text from the previous
    // failure.
    _stdErr.clear();

    // A folder exists but cannot be read as a script.
    rt()->evalFile(_main, _dir.path());
    QVERIFY(rt()->hadError());
    QVERIFY2(_stdErr.join("").contains("could not be read"), qPrintable(_stdErr.join("")));
    _stdErr.clear();

    const QString broken = writeFile("broken.py", "def (:\n");
    rt()->evalFile(_main, broken);
    QVERIFY(rt()->hadError());
    QVERIFY(_stdErr.join("").contains("SyntaxError"));
  }

  // Python reads source up to its end, not up to a NUL byte: a source holding one is refused
  // whole, by every entry point, and nothing of it runs.
  void sourceWithANulByteRunsNothing()
  {
    // The length is spelled out because a plain C string would end at the zero byte after 14
    // characters. The 30 bytes are 14 + 1 + 1 for the first line and 13 + 1 for the second.
    const QByteArray source("before_nul = 1\0\nafter_nul = 2\n", 30);
    const QString text = QString::fromUtf8(source);
    const QString file = writeFile("with_nul.py", source);
    TarnwickObjectPtr globals;
    globals.setNewRef(PyDict_New());
    // Each entry pairs a label for failure messages with one way into the runtime. The expression
    // entry begins with a valid 1, so reading only up to the NUL would succeed and be noticed. A
    // QVERIFY inside a lambda returns from the lambda only.
    const std::vector<std::pair<const char*, std::function<void()>>> entries = {
      {"evalScript in a module", [&] { rt()->evalScript(_main, text, Py_file_input); }},
      {"evalScript with globals", [&] { rt()->evalScript(text, globals, nullptr, Py_file_input); }},
      {"evalScript of an expression", [&] { rt()->evalScript(_main, QString::fromUtf8("1\0 + after_nul", 14), Py_eval_input); }},
      {"evalFile", [&] { rt()->evalFile(_main, file); }},
      {"createModuleFromScript", [&] { QVERIFY(rt()->createModuleFromScript("nul_mod", text).isNull()); }},
      {"createModuleFromFile", [&] { QVERIFY(rt()->createModuleFromFile("nul_file_mod", file).isNull()); }},
    };
    for (const auto& [name, run] : entries) {
      _stdErr.clear();
      run();
      QVERIFY2(rt()->hadError(), name);
      QVERIFY2(_stdErr.join("").contains("SyntaxError: source code cannot contain null bytes"),
               qPrintable(QString(name) + ": " + _stdErr.join("")));
      // Looks in both namespaces the entries use: a trace of the first line in either means that
      // part of the source ran.
      QVERIFY2(!_main.getVariable("before_nul").isValid() && !PyDict_GetItemString(globals, "before_nul"), name);
    }
    // The error points at the byte.
    _stdErr.clear();
    // The NUL is the last of the 12 bytes and follows b = 2, so the reported position has to be
    // the second line.
    rt()->evalScript(_main, QString::fromUtf8("a = 1\nb = 2\0", 12), Py_file_input);
    QVERIFY2(_stdErr.join("").contains("line 2"), qPrintable(_stdErr.join("")));
  }

  void parseFileDoesNotRun()
  {
    const QString path = writeFile("parsed.py", "parsed_ran = True\n");
    TarnwickObjectPtr code = rt()->parseFile(path);
    QVERIFY(code && PyCode_Check(code.object()));
    // The variable would exist if parsing had also executed the file.
    QVERIFY(!_main.getVariable("parsed_ran").isValid());
    QVERIFY(rt()->parseFile(_dir.filePath("nope.py")).isNull());
    QVERIFY(rt()->hadError());
  }

  void parseFileWithPythonLoaders()
  {
    const QString path = writeFile("loaded.py", "value = 1\n");
    TarnwickObjectPtr code = rt()->parseFileWithPythonLoaders(path);
    QVERIFY(code && PyCode_Check(code.object()));
    // Clears the flag first, so that the check below shows this loader leaves it alone for a
    // missing file, whereas parseFile() sets it.
    rt()->clearError();
    QVERIFY(rt()->parseFileWithPythonLoaders(_dir.filePath("absent.py")).isNull());
    QVERIFY(!rt()->hadError());
  }

  void evalCodeInModuleAndInObject()
  {
    TarnwickObjectPtr code;
    code.setNewRef(Py_CompileString("code_result = 11", "<test>", Py_file_input));
    rt()->evalCode(_main, code);
    QCOMPARE(_main.getVariable("code_result").toInt(), 11);

    // Any other object runs with its __dict__ as locals and its module's dict as globals.
    _main.evalScript("class Holder: pass\nholder = Holder()\n", Py_file_input);
    TarnwickObjectPtr holder = rt()->lookupObject(_main, "holder");
    TarnwickObjectPtr setAttr;
    setAttr.setNewRef(Py_CompileString("inner = code_result + 1", "<test>", Py_file_input));
    // Reads code_result (11) from the module's globals and stores 11 + 1 on the instance, so the
    // code above must have run first.
    rt()->evalCode(holder, setAttr);
    QVERIFY(!rt()->hadError());
    QCOMPARE(_main.getVariable("holder.inner").toInt(), 12);

    // A null code object is accepted quietly: nothing runs and the error flag stays clear.
    rt()->evalCode(_main, nullptr);
    QVERIFY(!rt()->hadError());
  }

  void modulesFromScriptAndFile()
  {
    // An empty source still makes a module, and it is registered in sys.modules like others.
    TarnwickObjectPtr empty = rt()->createModuleFromScript("empty_mod", QString());
    QVERIFY(empty);
    QCOMPARE(_main.evalScript("'empty_mod' in __import__('sys').modules", Py_eval_input).toBool(), true);

    TarnwickObjectPtr scripted = rt()->createModuleFromScript("scripted_mod", "answer = 42\n");
    QCOMPARE(scripted.getVariable("answer").toInt(), 42);

    QVERIFY(rt()->createModuleFromScript("bad_mod", "def (:").isNull());
    QVERIFY(rt()->hadError());

    const QString path = writeFile("file_mod.py", "name_seen = __name__\n");
    TarnwickObjectPtr fromFile = rt()->createModuleFromFile("file_mod", path);
    // The module's __name__ is already the requested name while its code runs.
    QCOMPARE(fromFile.getVariable("name_seen").toString(), QString("file_mod"));
    QVERIFY(rt()->createModuleFromFile("missing_mod", _dir.filePath("x.py")).isNull());
    QVERIFY(rt()->hadError());
  }

  void dottedLookup()
  {
    _main.evalScript("class Outer: pass\nouter = Outer()\nouter.table = {'key': 'found'}\n", Py_file_input);
    // The path mixes two kinds of step: table is an attribute of outer, and key is an entry of
    // that dictionary.
    QCOMPARE(_main.getVariable("outer.table.key").toString(), QString("found"));
    QVERIFY(!_main.getVariable("outer..table").isValid());
    QVERIFY(!_main.getVariable("").isValid());
    QVERIFY(!_main.getVariable("outer.nothing").isValid());
    QVERIFY(!PyErr_Occurred());
    QVERIFY(rt()->lookupObject(nullptr, "x").isNull());
    QVERIFY(rt()->lookupCallable(_main, "outer.table").isNull());
    QVERIFY(!rt()->lookupCallable(_main, "Outer").isNull());
  }

  void variablesAddReadRemove()
  {
    rt()->addVariable(_main, "added", QVariant(5));
    QCOMPARE(_main.getVariable("added").toInt(), 5);
    TarnwickObjectPtr dict;
    dict.setNewRef(PyDict_New());
    rt()->addVariable(dict, "inDict", QVariant(QString("v")));
    QCOMPARE(rt()->getVariable(dict, "inDict").toString(), QString("v"));
    rt()->removeVariable(dict, "inDict");
    QVERIFY(!rt()->getVariable(dict, "inDict").isValid());
    rt()->removeVariable(_main, "added");
    QVERIFY(!_main.getVariable("added").isValid());
    // An invalid QVariant is stored as None; it does not remove the name.
    rt()->addVariable(_main, "nothing", QVariant());
    QCOMPARE(_main.evalScript("nothing is None", Py_eval_input).toBool(), true);
  }

  void nativeVariableHoldsTheObject()
  {
    _main.evalScript("native = 12345678901", Py_file_input);
    const QVariant native = rt()->getNativeVariable(_main, "native");
    QCOMPARE(native.metaType().name(), "TarnwickSafeObjectPtr");
    // The temporary handle ends with this statement, but held stays valid because the variant
    // still owns a reference. The number needs more than 32 bits, so a narrowing conversion would
    // show.
    PyObject* held = native.value<TarnwickSafeObjectPtr>().object();
    QCOMPARE(PyLong_AsLongLong(held), 12345678901LL);
    QCOMPARE(rt()->getVariable(_main, "native").toLongLong(), 12345678901LL);
    QVERIFY(!rt()->getNativeVariable(_main, "absent").isValid());
  }

  void callsByNameAndByCallable()
  {
    _main.evalScript("def f(*args, **kwargs):\n    return [list(args), list(kwargs.keys())]\n", Py_file_input);
    QVariantMap kwargs;
    kwargs["zeta"] = 1;
    kwargs["alpha"] = 2;
    const QVariantList result = _main.call("f", QVariantList() << 1 << QString("two"), kwargs).toList();
    QCOMPARE(result.size(), 2);
    QCOMPARE(result.at(0).toList(), QVariantList() << 1 << QString("two"));
    // QVariantMap is ordered by key, so alpha reaches Python before zeta although it was inserted
    // second.
    QCOMPARE(result.at(1).toStringList(), QStringList() << "alpha" << "zeta");

    _main.evalScript("raise ValueError('flag')", Py_file_input);
    QVERIFY(rt()->hadError());
    QVERIFY(!_main.call("does_not_exist").isValid());
    QVERIFY(rt()->hadError());  // untouched by a call that found nothing

    // This definition succeeds and thereby clears the flag, so the error seen after the call can
    // come only from the KeyError.
    _main.evalScript("def fails():\n    raise KeyError('k')\n", Py_file_input);
    QVERIFY(!_main.call("fails").isValid());
    QVERIFY(rt()->hadError());
    QVERIFY(_stdErr.join("").contains("KeyError"));
  }

  void callsWithQtValues()
  {
    _main.evalScript("def describe(*args):\n    return ' '.join(type(a).__name__ for a in args)\n", Py_file_input);
    // The string list has to arrive as one tuple argument, not spread out, and true as bool rather
    // than int.
    const QVariant r = _main.call("describe", QVariantList() << QString("s") << 1 << 2.5 << true
                                                             << QStringList{"a"});
    QCOMPARE(r.toString(), QString("str int float bool tuple"));
  }
};

// Qt Test runs the slots in the order of their declaration, which the numbering of unique modules
// depends on.
QTEST_GUILESS_MAIN(TestEvaluation)
#include "test_evaluation.moc"
