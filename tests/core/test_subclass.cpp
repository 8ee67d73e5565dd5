// Qt reaching Python subclasses: invoking their slots, emitting and connecting their
// signals, reading and writing their properties, and the shell's services.
#include "TarnwickPrivate.h"

#include "TarnwickInstanceWrapper.h"
#include "TestFixtureShell.h"
#include "TestFixtures.h"

#include <QMetaProperty>
#include <QTemporaryFile>
#include <QtTest>

#include <chrono>
#include <cstdio>
#include <future>
#include <thread>
#include <unistd.h>

class TestSubclass : public QObject
{
  Q_OBJECT

  Tarnwick* rt() { return Tarnwick::self(); }
  TarnwickObjectPtr _module;
  QStringList _stdErr;

  QVariant eval(const QString& expression) { return _module.evalScript(expression, Py_eval_input); }
  // The C++ object of a wrapper held by a module variable.
  QObject* cppObject(const char* name)
  {
    TarnwickObjectPtr object = rt()->lookupObject(_module, name);
    if (!object || !TarnwickInstanceWrapper_Check(object)) {
      return nullptr;
    }
    return reinterpret_cast<TarnwickInstanceWrapper*>(object.object())->guardedObject.data();
  }

private Q_SLOTS:
  void initTestCase()
  {
    Tarnwick::init(Tarnwick::CaptureOutput);
    registerTestFixtures();
    connect(rt(), &Tarnwick::pythonStdErr, this, [this](const QString& s) { _stdErr << s; });
    _module = rt()->createModuleFromScript(
      "subclasses",
      "import weakref\n"
      "from Tarnwick.QtCore import Property, Signal, Slot\n"
      "from Tarnwick.TestFixtures import TestFixtureVirtualObject\n"
      "class Declared(TestFixtureVirtualObject):\n"
      "    sig0 = Signal()\n"
      "    sig1 = Signal(int)\n"
      "    sig2 = Signal((int,), (str,))\n"
      "    def __init__(self):\n"
      "        super().__init__()\n"
      "        self._value = 5\n"
      "        self.calls = []\n"
      "    def getValue(self): return self._value\n"
      "    def setValue(self, v): self._value = v\n"
      "    def resetValue(self): self._value = -1\n"
      "    def failing(self): raise RuntimeError('getter failed')\n"
      "    value = Property(int, getValue, setValue, freset=resetValue, notify=sig1)\n"
      "    readOnly = Property(str, lambda self: 'fixed')\n"
      "    broken = Property(int, failing)\n"
      "    @Slot(int, result=int)\n"
      "    def twice(self, a): return 2 * a\n"
      "    @Slot(int)\n"
      "    def take(self, a): self.calls.append(('take', a))\n"
      "    @Slot(int, str)\n"
      "    def firstOnly(self, a): self.calls.append(('firstOnly', a))\n"
      "class NotifyFromBase(Declared):\n"
      "    pinged = Property(int, lambda self: 1, notify=Declared.sig0)\n"
      "    other = Property(int, lambda self: 1, notify=Declared.sig1)\n"
      "class Factory(TestFixtureVirtualObject):\n"
      "    def makeObject(self):\n"
      "        made = Declared()\n"
      "        global madeRef\n"
      "        madeRef = weakref.ref(made)\n"
      "        return made\n"
      "madeRef = None\n"
      "class WrongResult(TestFixtureVirtualObject):\n"
      "    def compute(self, a, b): return 'not a number'\n"
      "class Raising(TestFixtureVirtualObject):\n"
      "    def compute(self, a, b): raise RuntimeError('compute failed')\n"
      "    def event(self, e): raise RuntimeError('event failed')\n"
      "wrong = WrongResult()\n"
      "raising = Raising()\n"
      "a = Declared()\n"
      "b = Declared()\n"
      "factory = Factory()\n");
    QVERIFY(_module);
    QVERIFY(cppObject("a"));
  }

  void init() { _stdErr.clear(); }

  void invokeMethodCallsPythonSlot()
  {
    QObject* a = cppObject("a");
    qint64 result = 0;
    QVERIFY(QMetaObject::invokeMethod(a, "twice", Q_RETURN_ARG(qint64, result), Q_ARG(qint64, 21)));
    QCOMPARE(result, qint64(42));
    QVERIFY(QMetaObject::invokeMethod(a, "firstOnly", Q_ARG(qint64, 3), Q_ARG(QString, "dropped")));
    QCOMPARE(eval("repr(a.calls)").toString(), QString("[('firstOnly', 3)]"));
    _module.evalScript("a.calls.clear()");
  }

  // A signal declared in Python, emitted by Qt, reaches a Python slot through a string-based
  // connection made in C++, and a Python callable connected by the registry.
  void pythonSignalToPythonSlot()
  {
    QObject* a = cppObject("a");
    QObject* b = cppObject("b");
    QVERIFY(QObject::connect(a, SIGNAL(sig1(qint64)), b, SLOT(take(qint64))));
    _module.evalScript("received = []\n");
    QVERIFY(rt()->addSignalHandler(a, "2sig2(QString)", rt()->lookupObject(_module, "received.append")));
    QVERIFY(QMetaObject::invokeMethod(a, "sig1", Q_ARG(qint64, 8)));
    QVERIFY(QMetaObject::invokeMethod(a, "sig2", Q_ARG(QString, "text")));
    QCOMPARE(eval("repr(b.calls)").toString(), QString("[('take', 8)]"));
    QCOMPARE(eval("received").toList(), QVariantList({"text"}));
    QVERIFY(QObject::disconnect(a, SIGNAL(sig1(qint64)), b, SLOT(take(qint64))));
    QVERIFY(rt()->removeSignalHandler(a, "2sig2(QString)", nullptr));
    _module.evalScript("b.calls.clear()");
  }

  void propertiesThroughQt()
  {
    QObject* a = cppObject("a");
    const QMetaObject* meta = a->metaObject();
    const QMetaProperty value = meta->property(meta->indexOfProperty("value"));
    QVERIFY(value.isValid());
    QCOMPARE(value.metaType(), QMetaType::fromType<qint64>());
    QVERIFY(value.isWritable());
    QVERIFY(value.isResettable());
    QCOMPARE(value.notifySignalIndex(), meta->indexOfSignal("sig1(qint64)"));
    QCOMPARE(a->property("value").toLongLong(), qint64(5));
    QVERIFY(a->setProperty("value", qint64(11)));
    QCOMPARE(eval("a._value").toInt(), 11);
    QVERIFY(value.reset(a));
    QCOMPARE(eval("a._value").toInt(), -1);

    const QMetaProperty readOnly = meta->property(meta->indexOfProperty("readOnly"));
    QVERIFY(readOnly.isValid());
    QVERIFY(!readOnly.isWritable());
    QCOMPARE(a->property("readOnly").toString(), QString("fixed"));
  }

  void failingGetterIsReported()
  {
    QObject* a = cppObject("a");
    // Qt has no failure answer for a read: the caller gets the type's default value.
    QCOMPARE(a->property("broken").toLongLong(), qint64(0));
    QVERIFY(_stdErr.join("").contains("RuntimeError: getter failed"));
    QVERIFY(!PyErr_Occurred());
    rt()->clearError();
  }

  void notifySignalOfABaseClass()
  {
    CaptureStdErr err;
    _module.evalScript("n = NotifyFromBase()\n");
    QObject* n = cppObject("n");
    const QMetaObject* meta = n->metaObject();
    QCOMPARE(QByteArray(meta->className()), QByteArray("NotifyFromBase"));
    // Qt finds a base class's signal that sends nothing, as for a class moc made: its
    // emission notifies.
    const QMetaProperty pinged = meta->property(meta->indexOfProperty("pinged"));
    QVERIFY(pinged.hasNotifySignal());
    QCOMPARE(pinged.notifySignalIndex(), meta->indexOfSignal("sig0()"));
    QSignalSpy notified(n, pinged.notifySignal());
    _module.evalScript("n.sig0.emit()\n");
    QCOMPARE(notified.count(), 1);
    // One that sends a value Qt does not take (moc refuses it): the property has none, and says why.
    const QMetaProperty other = meta->property(meta->indexOfProperty("other"));
    QVERIFY(other.isValid());
    QVERIFY(!other.hasNotifySignal());
    QCOMPARE(QString::fromStdString(err.text()),
             QString("the notify signal sig1(qint64) of property other is a base class's that sends arguments, and "
                     "Qt takes a base class's notify signal only when it sends none: declare it without arguments, "
                     "or in the property's class\n"));
  }

  // A shell whose Python object is gone still forwards meta calls; they must not reach Python.
  void metaCallWithoutWrapperStaysInCpp()
  {
    QObject* a = cppObject("a");
    const QMetaObject* meta = a->metaObject();
    TarnwickPrivate* priv = rt()->p();
    // Both are the Python class's own: beyond the C++ class's methods and properties.
    const int twice = meta->indexOfSlot("twice(qint64)");
    QVERIFY(twice >= TestFixtureVirtualObject::staticMetaObject.methodCount());
    qint64 result = 0;
    qint64 argument = 1;
    void* args[] = {&result, &argument};
    QCOMPARE(priv->handleMetaCall(a, nullptr, QMetaObject::InvokeMetaMethod, twice, args),
             twice - meta->methodCount());
    QCOMPARE(result, qint64(0));
    const int value = meta->indexOfProperty("value");
    QVERIFY(value >= TestFixtureVirtualObject::staticMetaObject.propertyCount());
    qint64 read = 0;
    void* readArgs[] = {&read};
    QCOMPARE(priv->handleMetaCall(a, nullptr, QMetaObject::ReadProperty, value, readArgs),
             value - meta->methodCount());
    QCOMPARE(read, qint64(0));
  }

  // The C++ caller gets the default value and the error is reported at once.
  void unconvertibleOverrideResult()
  {
    auto* wrong = static_cast<TestFixtureVirtualObject*>(cppObject("wrong"));
    QCOMPARE(wrong->callCompute(3, 4), 0);
    QVERIFY(_stdErr.join("").contains(
      "AttributeError: Return value 'not a number' can not be converted to expected C++ type 'int' as return "
      "value of virtual method compute"));
    QVERIFY(rt()->hadError());
    QVERIFY(!PyErr_Occurred());
    rt()->clearError();
  }

  void raisingOverrideGivesDefaultValueAndSkipsCpp()
  {
    auto* raising = static_cast<TestFixtureVirtualObject*>(cppObject("raising"));
    QCOMPARE(raising->callCompute(3, 4), 0);
    QVERIFY(!raising->sendEvent(QEvent::User));
    QCOMPARE(raising->cppEventCount, 0);
    QVERIFY(_stdErr.join("").contains("RuntimeError: compute failed"));
    QVERIFY(_stdErr.join("").contains("RuntimeError: event failed"));
    QVERIFY(!PyErr_Occurred());
    rt()->clearError();
  }

  // Without thread support only the interpreter's thread may enter Python: a virtual that Qt
  // calls elsewhere writes one line naming the method and runs the C++ implementation.
  void overrideOnAnotherThreadWithoutThreadSupportRunsCpp()
  {
    auto* raising = static_cast<TestFixtureVirtualObject*>(cppObject("raising"));
    QTemporaryFile captured;
    QVERIFY(captured.open());
    std::fflush(stderr);
    const int savedStdErr = dup(2);
    dup2(captured.handle(), 2);
    int result = -1;
    std::thread worker([&] { result = raising->callCompute(3, 4); });
    worker.join();
    std::fflush(stderr);
    dup2(savedStdErr, 2);
    close(savedStdErr);
    QCOMPARE(result, 7);
    QFile written(captured.fileName());
    QVERIFY(written.open(QIODevice::ReadOnly));
    const QList<QByteArray> lines = written.readAll().trimmed().split('\n');
    QCOMPARE(lines.size(), 1);
    QVERIFY2(lines.first().contains("compute"), lines.first().constData());
    QVERIFY(lines.first().contains("thread support is off"));
    QVERIFY(_stdErr.isEmpty());
    QVERIFY(!rt()->hadError());
  }

  // Qt may ask for a Python class's meta object on a thread without the interpreter lock while
  // holding a lock of its own (a destructor disconnecting a sender), which the thread holding
  // the interpreter lock may be waiting for: once built, it is answered without the lock. Here
  // the lock stays held meanwhile.
  void builtMetaObjectIsAnsweredWithoutTheLock()
  {
    Tarnwick::setEnableThreadSupport(true);
    QObject* a = cppObject("a");
    const QMetaObject* built = a->metaObject();
    QCOMPARE(built->className(), "Declared");
    std::promise<const QMetaObject*> asked;
    std::future<const QMetaObject*> answer = asked.get_future();
    std::thread elsewhere([&] { asked.set_value(a->metaObject()); });
    const bool answeredMeanwhile = answer.wait_for(std::chrono::seconds(10)) == std::future_status::ready;
    {
      const TarnwickThreadStateSaver unlocked;
      elsewhere.join();
    }
    Tarnwick::setEnableThreadSupport(false);
    QVERIFY(answeredMeanwhile);
    QCOMPARE(answer.get(), built);
  }

  // An object a Python override creates and returns belongs to C++ from then on; its shell
  // keeps the Python object alive until C++ deletes it.
  void overrideResultPassesToCpp()
  {
    auto* factory = static_cast<TestFixtureVirtualObject*>(cppObject("factory"));
    QPointer<QObject> made = factory->callMakeObject();
    QVERIFY(made);
    _module.evalScript("import gc\ngc.collect()\n");
    QVERIFY(made);
    QVERIFY(eval("madeRef() is not None").toBool());
    QCOMPARE(eval("madeRef().callCompute(2, 3)").toInt(), 5);
    delete made.data();
    _module.evalScript("gc.collect()\n");
    QVERIFY(eval("madeRef() is None").toBool());
  }
};

QTEST_MAIN(TestSubclass)
#include "test_subclass.moc"
