// Shutdown with live signal handlers and live shells of Python subclasses: cleanup removes
// every receiver, and nothing a shell reaches afterwards touches the runtime's freed state.
#include "TarnwickPrivate.h"

#include "TarnwickInstanceWrapper.h"
#include "TarnwickSignalReceiver.h"
#include "TestFixtureShell.h"
#include "TestFixtures.h"

#include <QPointer>
#include <QtTest>

class TestSignalsCleanup : public QObject
{
  Q_OBJECT

private Q_SLOTS:
  void cleanupRemovesReceiversAndDetachesShells()
  {
    // The host starts the interpreter, which then outlives the runtime for the checks below.
    Py_Initialize();
    Tarnwick::init(Tarnwick::CaptureOutput | Tarnwick::HostOwnsInterpreter);
    registerTestFixtures();
    Tarnwick* rt = Tarnwick::self();
    TarnwickObjectPtr module = rt->createModuleFromScript(
      "shells",
      "from Tarnwick.QtCore import Signal, Slot\n"
      "from Tarnwick.TestFixtures import TestFixtureVirtualObject\n"
      "calls = []\n"
      "class Sub(TestFixtureVirtualObject):\n"
      "    sig = Signal(int)\n"
      "    def compute(self, a, b): return a * b\n"
      "    @Slot(int)\n"
      "    def take(self, a): calls.append(a)\n"
      "sub = Sub()\n");
    QVERIFY(module);
    TarnwickObjectPtr sub = rt->lookupObject(module, "sub");
    auto* shell = static_cast<TestFixtureVirtualObject*>(
      reinterpret_cast<TarnwickInstanceWrapper*>(sub.object())->guardedObject.data());
    QVERIFY(shell);
    QCOMPARE(shell->callCompute(2, 3), 6);
    QCOMPARE(QByteArray(shell->metaObject()->className()), QByteArray("Sub"));

    TestFixtureVirtualObject sender;
    QVERIFY(rt->addSignalHandler(&sender, "2valueChanged(int)", rt->lookupObject(module, "calls.append")));
    QPointer<QObject> receiver = rt->p()->_signalReceivers.values().constFirst();
    QVERIFY(receiver);

    Tarnwick::cleanup();
    QVERIFY(!Tarnwick::self());
    QVERIFY(!receiver);
    emit sender.valueChanged(1);

    // The shell behaves like its C++ class now.
    QCOMPARE(shell->callCompute(2, 3), 5);
    QCOMPARE(shell->metaObject(), &TestFixtureVirtualObject::staticMetaObject);
    QVERIFY(!QMetaObject::invokeMethod(shell, "take", Q_ARG(qint64, 1)));
    delete shell;
    // The runtime is gone: read the module with plain Python calls.
    PyObject* calls = PyObject_GetAttrString(module, "calls");
    QVERIFY(calls);
    QCOMPARE(PyList_Size(calls), Py_ssize_t(0));
    Py_DECREF(calls);
  }
};

QTEST_MAIN(TestSignalsCleanup)
#include "test_signals_cleanup.moc"
