// Introspection: member lists by kind, call signatures of Python and wrapped callables,
// objects found by dotted type name, return types of wrapped methods, the help request
// signal and the profiling hook around slot calls and property accesses.
#include "Tarnwick.h"
#include "TarnwickPrivate.h"
#include "TarnwickSignal.h"
#include "TestFixtureObject.h"
#include "TestFixtures.h"

#include <QSignalSpy>
#include <QtTest>

namespace {

const char* const kFixtures = R"(
import os
from Tarnwick.TestFixtures import TestFixturePoint
def f(a, b=1, *args, k, **kw): pass
def g(self, z): pass
def h(*rest): pass
class C:
    def __init__(self, x): pass
    def m(self, y='s'): pass
class WithDoc:
    "Some doc"
class WithSignatureDoc(int):
    "WithSignatureDoc(value) and more"
class NoDoc:
    __slots__ = ()
value = 3
__tmp_hidden = 1
point = TestFixturePoint(1, 2)
P = TestFixturePoint
)";

struct ProfilingRecord
{
  Tarnwick::ProfilingCallbackState state;
  QByteArray className;
  QByteArray description;
  bool hasArguments;
};
QList<ProfilingRecord> g_profiling;

void recordProfiling(Tarnwick::ProfilingCallbackState state, const char* className, const char* description,
                     PyObject* arguments)
{
  g_profiling << ProfilingRecord{state, className, description, arguments != nullptr};
}

}  // namespace

class TestIntrospection : public QObject
{
  Q_OBJECT

private:
  TarnwickObjectPtr _module;
  TestFixtureObject _fixtureObject;

  Tarnwick* runtime() { return Tarnwick::self(); }

  TarnwickObjectPtr lookup(const QString& name) { return runtime()->lookupObject(_module, name); }

  QVariant eval(const QString& expression)
  {
    return runtime()->evalScript(_module, expression, Py_eval_input);
  }

private Q_SLOTS:
  void initTestCase()
  {
    Tarnwick::init(Tarnwick::CaptureOutput);
    registerTestFixtures();
    _module = runtime()->createModuleFromScript("introspected", kFixtures);
    QVERIFY(_module);
    QVERIFY(!runtime()->hadError());
    runtime()->addObject(_module, "fixtureObject", &_fixtureObject);
  }

  void cleanup() { QVERIFY(!PyErr_Occurred()); }

  void signaturesOfPythonCallables_data()
  {
    QTest::addColumn<QString>("name");
    QTest::addColumn<QString>("signature");
    QTest::newRow("defaults, *args and **kwargs; keyword-only left out") << "f" << "f(a, b=1, *args, **kw)";
    QTest::newRow("plain function keeps self") << "g" << "g(self, z)";
    QTest::newRow("only *args") << "h" << "h(*rest)";
    QTest::newRow("class shows its name") << "C" << "C(x)";
    QTest::newRow("function read from a class keeps self") << "C.__init__" << "__init__(self, x)";
    QTest::newRow("class with doc") << "WithDoc" << "WithDoc(...)\n\nSome doc";
    QTest::newRow("doc already a signature") << "WithSignatureDoc" << "WithSignatureDoc(value) and more";
    QTest::newRow("class without doc") << "NoDoc" << "NoDoc(...)";
    QTest::newRow("built-in function") << "os.getcwd" << "";
    QTest::newRow("data") << "value" << "";
  }
  void signaturesOfPythonCallables()
  {
    QFETCH(QString, name);
    QFETCH(QString, signature);
    TarnwickObjectPtr object = lookup(name);
    QVERIFY(object);
    QCOMPARE(runtime()->p()->getSignature(object), signature);
    QCOMPARE(runtime()->p()->getSignature(nullptr), QString());
  }

  void boundMethodSignature()
  {
    PyObject* bound = PyRun_String("C(1).m", Py_eval_input, PyModule_GetDict(_module), PyModule_GetDict(_module));
    QVERIFY(bound);
    QCOMPARE(runtime()->p()->getSignature(bound), QString("m(y='s')"));
    Py_DECREF(bound);
  }

  void callSignatures_data()
  {
    QTest::addColumn<QString>("name");
    QTest::addColumn<QStringList>("signatures");
    QTest::newRow("Python function") << "f" << QStringList{"f(a, b=1, *args, **kw)"};
    // Not in the module: found in its builtins dictionary, described by its doc line.
    QTest::newRow("built-in through __builtins__") << "max"
                                                   << QStringList{"max(iterable, *[, default=obj, key=func]) -> value"};
    QTest::newRow("unknown name") << "nothing_here" << QStringList();
  }
  void callSignatures()
  {
    QFETCH(QString, name);
    QFETCH(QStringList, signatures);
    QCOMPARE(runtime()->introspection(_module, name, Tarnwick::CallSignatures), signatures);
  }

  void wrappedCallSignatures()
  {
    // A wrapped class lists its constructors, a wrapped method one entry per overload.
    const QStringList constructors = runtime()->introspection(_module, "P", Tarnwick::CallSignatures);
    QCOMPARE(constructors.size(), 3);
    QVERIFY2(constructors.contains("TestFixturePoint(int x, int y)"), qPrintable(constructors.join(" | ")));
    const QStringList method = runtime()->introspection(_module, "point.manhattanLength", Tarnwick::CallSignatures);
    QCOMPARE(method.size(), 1);
    QVERIFY2(method.first().contains("manhattanLength("), qPrintable(method.first()));
  }

  void signalCallSignatures()
  {
    TarnwickObjectPtr signal = lookup("fixtureObject.valueChanged");
    QVERIFY(signal);
    QCOMPARE(Py_TYPE(signal.object()), &TarnwickSignalFunction_Type);
    const QStringList signatures = runtime()->introspectObject(signal, Tarnwick::CallSignatures);
    QCOMPARE(signatures.size(), 1);
    QVERIFY2(signatures.first().startsWith("valueChanged(int"), qPrintable(signatures.first()));
  }

  void membersByKind_data()
  {
    QTest::addColumn<int>("kind");
    QTest::addColumn<QStringList>("listed");
    QTest::addColumn<QStringList>("notListed");
    QTest::newRow("types") << int(Tarnwick::TypeObjects) << QStringList{"C", "P", "WithDoc"}
                           << QStringList{"f", "os", "value", "point"};
    QTest::newRow("callables") << int(Tarnwick::Callables) << QStringList{"f", "g"}
                               << QStringList{"C", "P", "value", "os"};
    // A wrapped class's type is the class wrapper type, so it also counts as data.
    QTest::newRow("data") << int(Tarnwick::DataAttributes) << QStringList{"value", "point", "P"}
                          << QStringList{"C", "f", "os"};
    QTest::newRow("modules") << int(Tarnwick::Modules) << QStringList{"os"} << QStringList{"C", "value"};
    QTest::newRow("all") << int(Tarnwick::AllMembers) << QStringList{"C", "f", "os", "value", "__name__"}
                         << QStringList{"__tmp_hidden"};
  }
  void membersByKind()
  {
    QFETCH(int, kind);
    QFETCH(QStringList, listed);
    QFETCH(QStringList, notListed);
    const QStringList members = runtime()->introspection(_module, QString(), Tarnwick::ObjectType(kind));
    for (const QString& name : listed) {
      QVERIFY2(members.contains(name), qPrintable(name));
    }
    for (const QString& name : notListed) {
      QVERIFY2(!members.contains(name), qPrintable(name));
    }
    QVERIFY(!members.contains("__tmp_hidden"));
  }

  void dictionaryMembersKeepTheirOrder()
  {
    PyObject* dict = PyDict_New();
    PyDict_SetItemString(dict, "zeta", Py_None);
    PyDict_SetItemString(dict, "alpha", Py_None);
    PyDict_SetItemString(dict, "__tmp_x", Py_None);
    QCOMPARE(runtime()->introspectObject(dict, Tarnwick::AllMembers), (QStringList{"zeta", "alpha"}));
    Py_DECREF(dict);
  }

  void wrappedObjectMembers()
  {
    const QStringList methods = runtime()->introspection(_module, "point", Tarnwick::Callables);
    QVERIFY2(methods.contains("manhattanLength"), qPrintable(methods.join(",")));
  }

  void runtimeModuleListsItsPackages()
  {
    const QStringList modules =
      runtime()->introspectObject(runtime()->p()->_runtimeModule, Tarnwick::Modules);
    QVERIFY2(modules.contains("QtCore") && modules.contains("TestFixtures"), qPrintable(modules.join(",")));
  }

  void unknownKindIsReportedPerName()
  {
    const int names = eval("len([n for n in dir() if not n.startswith('__tmp')])").toInt();
    QVERIFY(names > 5);
    CaptureStdErr capture;
    QCOMPARE(runtime()->introspection(_module, QString(), Tarnwick::ObjectType(6)), QStringList());
    const QString text = QString::fromStdString(capture.text());
    QCOMPARE(text.count("Tarnwick: introspection: unknown case, in Tarnwick:1283\n"), names);
  }

  void objectsByTypeName()
  {
    PyObject* intType = runtime()->getObjectByType("int");
    QCOMPARE(intType, reinterpret_cast<PyObject*>(&PyLong_Type));
    Py_XDECREF(intType);
    PyObject* point = runtime()->getObjectByType("Tarnwick.TestFixtures.TestFixturePoint");
    QCOMPARE(point, lookup("P").object());
    Py_XDECREF(point);
    QCOMPARE(runtime()->getObjectByType("no.such.Thing"), static_cast<PyObject*>(nullptr));
    QCOMPARE(runtime()->getObjectByType("os.no_such_function"), static_cast<PyObject*>(nullptr));
    QVERIFY(!PyErr_Occurred());
  }

  void typesByName()
  {
    // One level below a module-level class.
    const QStringList origin =
      runtime()->introspectType("Tarnwick.TestFixtures.TestFixturePoint.origin", Tarnwick::CallSignatures);
    QCOMPARE(origin.size(), 1);
    const QStringList members = runtime()->introspectType("Tarnwick.TestFixtures.TestFixturePoint", Tarnwick::AllMembers);
    QVERIFY(members.contains("manhattanLength"));
    QCOMPARE(runtime()->introspectType("no.such.Thing", Tarnwick::AllMembers), QStringList());
  }

  void returnTypesOfWrappedMethods()
  {
    // A wrapped class as result carries its module; plain types stay as they are.
    QCOMPARE(runtime()->getReturnTypeOfWrappedMethod(_module, "P.origin"),
             QString("Tarnwick.TestFixtures.TestFixturePoint"));
    QCOMPARE(runtime()->getReturnTypeOfWrappedMethod(_module, "point.manhattanLength"), QString("int"));
    QCOMPARE(runtime()->getReturnTypeOfWrappedMethod("Tarnwick.TestFixtures.TestFixturePoint", "manhattanLength"),
             QString("int"));
    // A class member gives the dotted name asked for; anything else nothing.
    QCOMPARE(runtime()->getReturnTypeOfWrappedMethod(_module, "os.sep"), QString());
    QCOMPARE(runtime()->getReturnTypeOfWrappedMethod(_module, "introspected.C"), QString());
    QCOMPARE(runtime()->getReturnTypeOfWrappedMethod(_module, "Tarnwick.TestFixtures.TestFixturePoint"),
             QString("Tarnwick.TestFixtures.TestFixturePoint"));
    QCOMPARE(runtime()->getReturnTypeOfWrappedMethod("no.Such", "thing"), QString());
    PyErr_Clear();
  }

  void helpGoesToTheHostWhenAsked()
  {
    const QVariant text = eval("point.help()");
    QVERIFY2(text.toString().contains("TestFixturePoint"), qPrintable(text.toString()));

    QSignalSpy spy(runtime(), &Tarnwick::pythonHelpRequest);
    runtime()->p()->_initFlags |= Tarnwick::HelpBySignal;
    const QVariant none = eval("point.help()");
    runtime()->p()->_initFlags &= ~Tarnwick::HelpBySignal;
    QVERIFY(!none.isValid());
    QCOMPARE(spy.count(), 1);
    QCOMPARE(spy.at(0).at(0).toByteArray(), QByteArray("TestFixturePoint"));
  }

  void profilingHookSurroundsCallsAndPropertyAccess()
  {
    runtime()->setProfilingCallback(recordProfiling);
    g_profiling.clear();
    QCOMPARE(eval("point.manhattanLength()").toInt(), 3);
    eval("fixtureObject.value");
    runtime()->setProfilingCallback(nullptr);
    eval("point.manhattanLength()");

    QVERIFY(g_profiling.size() >= 4);
    const ProfilingRecord& call = g_profiling.at(0);
    QCOMPARE(call.state, Tarnwick::CallBegins);
    QCOMPARE(call.className, QByteArray("TestFixturePointWrapper"));
    QVERIFY2(call.description.startsWith("manhattanLength("), call.description.constData());
    QVERIFY(call.hasArguments);
    QCOMPARE(g_profiling.at(1).state, Tarnwick::CallEnds);
    QVERIFY(g_profiling.at(1).className.isEmpty());

    const ProfilingRecord& read = g_profiling.at(g_profiling.size() - 2);
    QCOMPARE(read.state, Tarnwick::CallBegins);
    QCOMPARE(read.className, QByteArray("TestFixtureObject"));
    QCOMPARE(read.description, QByteArray("getProperty('value')"));
    QVERIFY(!read.hasArguments);
    QCOMPARE(g_profiling.last().state, Tarnwick::CallEnds);
  }
};

QTEST_MAIN(TestIntrospection)
#include "test_introspection.moc"
