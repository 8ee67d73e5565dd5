// Signal objects of wrapped objects and classes, and what the Signal, Property and Slot
// declarations record.
#include "TarnwickPrivate.h"

#include "TarnwickClassInfo.h"
#include "TarnwickInstanceWrapper.h"
#include "TarnwickProperty.h"
#include "TarnwickSignal.h"
#include "TarnwickSlotInfo.h"
#include "TestFixtureShell.h"
#include "TestFixtures.h"

#include <QtTest>

// Tests signal objects and the Signal, Property and Slot declarations mostly from the Python side.
// initTestCase builds one script module and binds signal objects into it; the tests then evaluate
// expressions there and compare the results as values or repr texts. The module lives for the
// whole run, so a connection or variable left by one test is still there for the next. Only the
// calls list is cleared in between, and a test that connects a handler also has to see it removed.
class TestSignalObjects : public QObject
{
  Q_OBJECT

  Tarnwick* rt() { return Tarnwick::self(); }
  TarnwickObjectPtr _module;

  QVariant eval(const QString& expression) { return _module.evalScript(expression, Py_eval_input); }
  // Assigns the value to _result first and then looks that name up, so the caller gets the Python
  // object itself instead of its conversion to a QVariant. Each call overwrites _result.
  TarnwickObjectPtr evalObject(const QString& expression)
  {
    _module.evalScript("_result = " + expression + "\n");
    return rt()->lookupObject(_module, "_result");
  }
  // Puts a signal object of the chain of name, bound to self, into the module.
  void bindSignal(const char* variable, const char* name, PyObject* self)
  {
    TarnwickClassInfo* info = rt()->p()->getClassInfo(QByteArray("TestFixtureVirtualObject"));
    TarnwickObjectPtr signal;
    signal.setNewRef(TarnwickSignalFunction_New(info->member(name).slot, self, nullptr));
    // PyModule_AddObjectRef takes a reference of its own, so the handle may drop the one it got
    // from setNewRef when the method returns.
    PyModule_AddObjectRef(_module, variable, signal);
  }

private Q_SLOTS:
  void initTestCase()
  {
    Tarnwick::init(Tarnwick::CaptureOutput);
    // Must come before the script below, which imports the fixture classes.
    registerTestFixtures();
    _module = rt()->createModuleFromScript("signal_objects",
                                           "from Tarnwick.QtCore import Property, Signal, Slot\n"
                                           "from Tarnwick.TestFixtures import TestFixtureVirtualObject, "
                                           "TestFixturePoint\n"
                                           "obj = TestFixtureVirtualObject()\n"
                                           "other = TestFixtureVirtualObject()\n"
                                           "calls = []\n"
                                           "def handler(*args): calls.append(args)\n");
    QVERIFY(_module);
    TarnwickObjectPtr obj = rt()->lookupObject(_module, "obj");
    TarnwickObjectPtr other = rt()->lookupObject(_module, "other");
    TarnwickObjectPtr cls = rt()->lookupObject(_module, "TestFixtureVirtualObject");
    bindSignal("valueChanged", "valueChanged", obj);
    // A second signal object for the same signal and the same wrapper, needed to compare equality
    // and hash.
    bindSignal("valueChanged2", "valueChanged", obj);
    bindSignal("otherValueChanged", "valueChanged", other);
    bindSignal("textChanged", "textChanged", obj);
    bindSignal("destroyed", "destroyed", obj);
    // Passing the class as self instead of an instance gives the unbound form, which has its own
    // repr and refuses to connect.
    bindSignal("unbound", "valueChanged", cls);
  }

  // Qt Test calls this before each test function and each data row, so call counts start from zero
  // every time.
  void init() { _module.evalScript("calls.clear()"); }

  void textForms()
  {
    QCOMPARE(eval("valueChanged.__name__").toString(), QString("valueChanged(int)"));
    QCOMPARE(eval("repr(unbound)").toString(),
             QString("<unbound qt signal valueChanged of TestFixtureVirtualObject type>"));
    // The address in the text is the id of the Python wrapper, so the expected text has to be
    // formatted in Python.
    QVERIFY(eval("repr(valueChanged) == '<qt signal valueChanged of TestFixtureVirtualObject instance at 0x%x>' "
                 "% id(obj)")
              .toBool());
    QVERIFY(eval("valueChanged.__self__ is obj").toBool());
    QVERIFY(eval("valueChanged.__module__ is None").toBool());
    QVERIFY(eval("type(valueChanged).__name__ == 'Signal'").toBool());
    QCOMPARE(eval("repr(valueChanged.parameterTypes())").toString(), QString("(('int',),)"));
    QCOMPARE(eval("repr(valueChanged.typeName())").toString(), QString("('',)"));
  }

  void equalityAndHash()
  {
    // Equal objects must have equal hashes, or they could not serve as keys of a Python dict.
    QVERIFY(eval("valueChanged == valueChanged2 and hash(valueChanged) == hash(valueChanged2)").toBool());
    QVERIFY(eval("valueChanged != textChanged").toBool());
    QVERIFY(eval("valueChanged != otherValueChanged").toBool());
    // Signals of two objects are ordered by the ids of their wrappers. Comparing two truth values
    // keeps the test independent of which object got the lower address.
    QVERIFY(eval("(valueChanged < otherValueChanged) == (id(obj) < id(other))").toBool());
    QVERIFY(eval("valueChanged != 1").toBool());
  }

  void connectEmitDisconnect()
  {
    QVERIFY(eval("valueChanged.connect(handler)").toBool());
    // Calling the signal object emits just as emit does, which gives the entries (3,) and (4,).
    _module.evalScript("valueChanged.emit(3)\nvalueChanged(4)\n");
    QCOMPARE(eval("repr(calls)").toString(), QString("[(3,), (4,)]"));
    QVERIFY(eval("valueChanged.disconnect(handler)").toBool());
    // With the handler gone, a further disconnect returns false and raises nothing.
    QVERIFY(!eval("valueChanged.disconnect(handler)").toBool());
    _module.evalScript("valueChanged.emit(5)\n");
    QCOMPARE(eval("len(calls)").toInt(), 2);
  }

  void disconnectWithoutArgumentDropsCppConnections()
  {
    // Reaches the C++ object through the guarded pointer in its Python wrapper. The static cast
    // relies on the script having created obj from this very class.
    auto* obj = static_cast<TestFixtureVirtualObject*>(
      reinterpret_cast<TarnwickInstanceWrapper*>(rt()->lookupObject(_module, "obj").object())->guardedObject.data());
    int cppCalls = 0;
    // The lambda refers to a local variable, so this connection must be gone before the method
    // returns; the disconnect() below removes it.
    QObject::connect(obj, &TestFixtureVirtualObject::valueChanged, this, [&cppCalls] { cppCalls++; });
    QVERIFY(eval("valueChanged.connect(handler)").toBool());
    QVERIFY(eval("valueChanged.disconnect()").toBool());
    emit obj->valueChanged(1);
    QCOMPARE(cppCalls, 0);
    QCOMPARE(eval("len(calls)").toInt(), 0);
    QVERIFY(!eval("valueChanged.disconnect()").toBool());
  }

  // Defining __eq__ alone would make Sneaky unhashable in Python, hence its explicit __hash__.
  void disconnectSurvivesAnEqualityTestThatDisconnects()
  {
    // Finding the handler to remove compares callables; this one's comparison removes every
    // handler of the signal meanwhile.
    _module.evalScript("class Sneaky:\n"
                       "    def __call__(self, *args): calls.append('sneaky')\n"
                       "    def __eq__(self, other):\n"
                       "        valueChanged.disconnect()\n"
                       "        return False\n"
                       "    __hash__ = object.__hash__\n"
                       "sneaky = Sneaky()\n");
    QVERIFY(eval("valueChanged.connect(handler)").toBool());
    QVERIFY(eval("valueChanged.connect(sneaky)").toBool());
    // The return value is left open here. What counts is that no Python error stays pending and
    // that neither handler is called afterwards.
    eval("valueChanged.disconnect(handler)");
    QVERIFY(!PyErr_Occurred());
    _module.evalScript("valueChanged.emit(6)\n");
    QCOMPARE(eval("len(calls)").toInt(), 0);
    QVERIFY(!eval("valueChanged.disconnect(handler)").toBool());
  }

  // QObject declares destroyed with a default argument, so the meta-object lists two signatures,
  // destroyed(QObject*) and destroyed(). One disconnect must leave no connection behind, which the
  // second one shows by returning false.
  void connectToDestroyed()
  {
    QVERIFY(eval("destroyed.connect(handler)").toBool());
    QVERIFY(eval("destroyed.disconnect(handler)").toBool());
    QVERIFY(!eval("destroyed.disconnect(handler)").toBool());
  }

  void wrongArgumentCounts_data()
  {
    QTest::addColumn<QString>("call");
    QTest::addColumn<QString>("message");
    QTest::newRow("connect none") << "valueChanged.connect()"
                                  << "ValueError: Called connect with wrong number of arguments";
    QTest::newRow("connect two") << "valueChanged.connect(handler, handler)"
                                 << "ValueError: Called connect with wrong number of arguments";
    QTest::newRow("disconnect two") << "valueChanged.disconnect(handler, handler)"
                                    << "ValueError: Called disconnect with wrong number of arguments";
    // The argument count is fine in these two rows; the missing instance is what raises the
    // TypeError.
    QTest::newRow("unbound connect") << "unbound.connect(handler)" << "TypeError: Cannot connect the unbound signal";
    QTest::newRow("unbound disconnect") << "unbound.disconnect()" << "TypeError: Cannot disconnect the unbound signal";
  }

  void wrongArgumentCounts()
  {
    QFETCH(QString, call);
    QFETCH(QString, message);
    // Turns the exception into the text "type: message". If nothing is raised, error is None, its
    // text does not start with the message and the row fails.
    _module.evalScript("try:\n    " + call + "\n    error = None\nexcept Exception as e:\n"
                       "    error = type(e).__name__ + ': ' + str(e)\n");
    QVERIFY2(eval("error").toString().startsWith(message), qPrintable(eval("error").toString()));
  }

  void deadObjectCannotConnect()
  {
    _module.evalScript("victim = TestFixtureVirtualObject()\n");
    // Bound while the victim still lives. delete() then destroys the C++ object, while the wrapper
    // and the signal object stay reachable from the module.
    bindSignal("victimSignal", "valueChanged", rt()->lookupObject(_module, "victim"));
    _module.evalScript("victim.delete()\n"
                       "try:\n    victimSignal.connect(handler)\n    error = None\n"
                       "except ValueError as e:\n    error = str(e)\n");
    QCOMPARE(eval("error").toString(),
             QString("Trying to connect 'valueChanged' on a destroyed TestFixtureVirtualObject object"));
  }

  // What the three declarations record, by C++ type name.
  void declaredTypeNames_data()
  {
    QTest::addColumn<QString>("declaration");
    QTest::addColumn<QStringList>("expected");
    // Loose types form one signature together, with int recorded as qint64 and str as QString.
    QTest::newRow("signal int, str") << "Signal(int, str)" << QStringList{"qint64,QString"};
    QTest::newRow("signal overloads") << "Signal([int], [str])" << QStringList{"qint64", "QString"};
    // Each list is an overload of its own, and the loose types form one more that is placed last:
    // [int, str] gives "qint64,QString" first, then float gives "double".
    QTest::newRow("signal plain after lists") << "Signal(float, [int, str])"
                                              << QStringList{"qint64,QString", "double"};
    QTest::newRow("signal none") << "Signal()" << QStringList{""};
    QTest::newRow("signal empty list") << "Signal([])" << QStringList{""};
    // Types given as text keep their C++ name, so 'int' stays int and does not become qint64,
    // while the const reference is reduced to its value type.
    QTest::newRow("signal texts") << "Signal('int', 'const QString&')" << QStringList{"int,QString"};
    // A Python type such as list is recorded as an object handle, a QObject class as a pointer and
    // a value class by its plain name.
    QTest::newRow("signal object, wrapped") << "Signal(list, bool, TestFixtureVirtualObject, TestFixturePoint)"
                                            << QStringList{"TarnwickSafeObjectPtr,bool,TestFixtureVirtualObject*,"
                                                           "TestFixturePoint"};
    QTest::newRow("property int") << "Property(int)" << QStringList{"qint64"};
    QTest::newRow("property QObject class") << "Property(TestFixtureVirtualObject)"
                                            << QStringList{"TestFixtureVirtualObject*"};
    QTest::newRow("property value class") << "Property(TestFixturePoint)" << QStringList{"TestFixturePoint"};
    QTest::newRow("property template text") << "Property('QList< int >')" << QStringList{"QList<int>"};
  }

  void declaredTypeNames()
  {
    QFETCH(QString, declaration);
    QFETCH(QStringList, expected);
    TarnwickObjectPtr object = evalObject(declaration);
    QVERIFY(object);
    QStringList actual;
    // The lookup gives null for an object that is not a signal, and the property lookup is tried
    // next. If both fail, actual stays empty and the comparison fails.
    if (TarnwickDeclaredSignal* signal = TarnwickSignalFunction_declaration(object)) {
      for (const QByteArray& signature : signal->signatures) {
        actual << QString::fromUtf8(signature);
      }
    } else if (TarnwickPropertyData* data = TarnwickProperty_data(object)) {
      actual << QString::fromUtf8(data->cppType);
    }
    QCOMPARE(actual, expected);
  }

  void declarationWarnings()
  {
    CaptureStdErr err;
    TarnwickObjectPtr property = evalObject("Property(int, fdel=lambda self: None)");
    // The deleter is stored even though the declaration warns about it.
    QVERIFY(TarnwickProperty_data(property)->fdel);
    _module.evalScript("@Slot(int, name='other')\ndef named(a): pass\n");
    // The recorded signature uses the function's own name, not the one from the ignored keyword.
    QCOMPARE(eval("named._qtSlots").toStringList(), QStringList{"void named(qint64)"});
    QCOMPARE(QString::fromStdString(err.text()),
             QString("Property: fdel is not yet supported!\n"
                     "Slot name keyword is currently not supported! Ignoring name: other\n"));
  }
};

QTEST_MAIN(TestSignalObjects)
#include "test_signals_objects.moc"
