// Object handles, interpreter-lock scopes and Python called from a second thread.
#include "Tarnwick.h"

#include <QThread>
#include <QtTest>

// Follows the reference counts of Python lists while handles are built, copied, moved, assigned
// and stored in QVariants, then uses handles to reach the runtime and to run Python on a second
// thread. Counts are compared with a base taken before the first handle exists, so each step shows
// exactly which references were gained or dropped. The order matters at the end: the idle-scope
// test needs thread support to be off, and the last test switches it on and off again.
class TestHandles : public QObject
{
  Q_OBJECT

  // A fresh, mortal object whose reference count the tests can follow.
  static PyObject* newList() { return PyList_New(0); }

private Q_SLOTS:
  void initTestCase() { Tarnwick::init(Tarnwick::CaptureOutput); }

  void referenceRules()
  {
    PyObject* list = newList();
    const Py_ssize_t base = Py_REFCNT(list);
    {
      TarnwickObjectPtr a(list);
      QCOMPARE(Py_REFCNT(list), base + 1);
      TarnwickObjectPtr b(a);
      QCOMPARE(Py_REFCNT(list), base + 2);
      // A move hands over b's reference, so the count stays at base + 2 and b ends up null.
      TarnwickObjectPtr c(std::move(b));
      QVERIFY(b.isNull());
      QCOMPARE(Py_REFCNT(list), base + 2);
      c.setObject(list);  // unchanged object: no work
      QCOMPARE(Py_REFCNT(list), base + 2);
      c = TarnwickObjectPtr();
      QCOMPARE(Py_REFCNT(list), base + 1);
      QVERIFY(a == list && !(a < a));
    }
    QCOMPARE(Py_REFCNT(list), base);

    TarnwickObjectPtr adopted;
    adopted.setNewRef(list);  // takes over the reference we own
    QCOMPARE(Py_REFCNT(list), base);
    // Adds a reference for the test itself. Without it, setNewRef(nullptr) would drop the last one
    // and free the list before its count is read.
    Py_INCREF(list);
    adopted.setNewRef(nullptr);
    QCOMPARE(Py_REFCNT(list), base);
    Py_DECREF(list);
  }

  void safeHandleMovesIntoPlainHandle()
  {
    PyObject* list = newList();
    const Py_ssize_t base = Py_REFCNT(list);
    TarnwickSafeObjectPtr safe(list);
    QCOMPARE(Py_REFCNT(list), base + 1);
    TarnwickObjectPtr plain(std::move(safe));
    QVERIFY(safe.isNull());
    QCOMPARE(Py_REFCNT(list), base + 1);
    TarnwickSafeObjectPtr again(list);
    // Before this line plain and again own one reference each; afterwards only plain does, hence
    // base + 1.
    plain = std::move(again);  // takes over again's reference, drops its own
    QCOMPARE(Py_REFCNT(list), base + 1);
    plain = TarnwickObjectPtr();
    QCOMPARE(Py_REFCNT(list), base);
    Py_DECREF(list);
  }

  void variants()
  {
    PyObject* list = newList();
    const Py_ssize_t base = Py_REFCNT(list);
    TarnwickObjectPtr handle(list);

    TarnwickObjectPtr target(list);
    // The return value does not say that an object was found: 5 gives true and a null handle, an
    // invalid variant gives false. The old object is dropped in both cases.
    QVERIFY(target.fromVariant(QVariant(5)));
    QVERIFY(target.isNull());
    QVERIFY(!target.fromVariant(QVariant()));
    QVERIFY(target.isNull());

    QVariant v = handle.toVariant();
    QCOMPARE(v.metaType().name(), "TarnwickSafeObjectPtr");
    QCOMPARE(Py_REFCNT(list), base + 2);
    QVERIFY(target.fromVariant(v));
    QCOMPARE(target.object(), list);
    QCOMPARE(Py_REFCNT(list), base + 3);
    // A variant holding the plain handle type is accepted too. The count stays at base + 3 because
    // the target already referred to this list and the temporaries are gone.
    QVERIFY(target.fromVariant(QVariant::fromValue(TarnwickObjectPtr(list))));
    QCOMPARE(Py_REFCNT(list), base + 3);

    const QVariant nullVariant = TarnwickObjectPtr().toVariant();
    QVERIFY(nullVariant.isValid());
    QCOMPARE(nullVariant.metaType().name(), "TarnwickSafeObjectPtr");
    QVERIFY(nullVariant.value<TarnwickSafeObjectPtr>().isNull());

    // Copies made by QVariant use the handle's own reference counting.
    QVariant copy = v;
    v = QVariant();
    copy = QVariant();
    target = TarnwickObjectPtr();
    // The variants and target have let go, so handle's reference is the one left above the base.
    QCOMPARE(Py_REFCNT(list), base + 1);
    handle = TarnwickObjectPtr();
    Py_DECREF(list);
  }

  void forwardingToTheRuntime()
  {
    TarnwickObjectPtr module = Tarnwick::self()->createModuleFromScript("forwarded", "def twice(x):\n    return 2 * x\n");
    module.addVariable("seven", 7);
    QCOMPARE(module.evalScript("seven + 1", Py_eval_input).toInt(), 8);
    QCOMPARE(module.call("twice", QVariantList() << 21).toInt(), 42);
    TarnwickObjectPtr twice = Tarnwick::self()->lookupCallable(module, "twice");
    QCOMPARE(twice.call(QVariantList() << 4).toInt(), 8);
    module.removeVariable("seven");
    QVERIFY(!module.getVariable("seven").isValid());
  }

  void scopeIsIdleWhileThreadSupportIsOff()
  {
    QVERIFY(!TarnwickGILScope::isGILScopeEnabled());
    TarnwickGILScope scope;
    QVERIFY(PyGILState_Check());
    scope.release();
  }

  void pythonFromASecondThread()
  {
    Tarnwick::setEnableThreadSupport(true);
    TarnwickObjectPtr module = Tarnwick::self()->createModuleFromScript("threaded", "total = 0\n");
    QVariant fromThread;
    QThread* worker = QThread::create([&]() {
      // The worker must own the interpreter lock before it touches the module.
      TarnwickGILScope gil;
      for (int i = 1; i <= 100; i++) {
        module.evalScript(QString("total += %1").arg(i), Py_file_input);
      }
      fromThread = module.getVariable("total");
      // A safe handle made and dropped on this thread.
      TarnwickSafeObjectPtr safe(module.object());
    });
    {
      // This thread holds the lock. If it kept it during wait(), the worker would block in its
      // scope and neither thread could go on.
      TarnwickThreadStateSaver released;  // let the worker take the lock
      worker->start();
      worker->wait();
    }
    delete worker;
    // The sum of 1 to 100 is 100 * 101 / 2 = 5050. Reading it here needs no further locking, since
    // wait() has returned.
    QCOMPARE(fromThread.toInt(), 5050);
    Tarnwick::setEnableThreadSupport(false);
    QVERIFY(!TarnwickGILScope::isGILScopeEnabled());
  }
};

QTEST_GUILESS_MAIN(TestHandles)
#include "test_handles.moc"
