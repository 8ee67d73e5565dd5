// Python handlers of Qt signals: the registry, delivery with argument counts, removal,
// the deletion paths of receivers and coroutine handlers.
#include "TarnwickPrivate.h"

#include "TarnwickInstanceWrapper.h"
#include "TarnwickSignalReceiver.h"
#include "TestFixtureObject.h"
#include "TestFixtureShell.h"
#include "TestFixtures.h"

#include <QPointer>
#include <QThread>
#include <QtTest>

// Connects Python handlers to signals of C++ fixture objects, emits, and reads back what the
// handlers recorded. A single module holds the handlers; most of them append their arguments to
// its calls list, which eval() turns into Qt values for comparison. The cases share that module,
// calls and _stdErr, so init() flushes posted events and empties both records before a case
// starts. Several cases also inspect the runtime's private receiver table, which tells a removed
// handler from one that merely stayed silent. Cases that switch thread support, the task callback
// or the ensure-future hook reset it themselves, since init() does not.
class TestSignals : public QObject
{
  Q_OBJECT

  Tarnwick* rt() { return Tarnwick::self(); }
  TarnwickPrivate* priv() { return rt()->p(); }
  TarnwickObjectPtr _module;
  QStringList _stdErr;

  // The bare pointer is used as borrowed: callers here do not release it, so the module must still
  // hold the name while the pointer is in use.
  PyObject* object(const char* name) { return rt()->lookupObject(_module, name); }
  TarnwickObjectPtr pyObject(const char* name) { return rt()->lookupObject(_module, name); }
  // Takes a single expression; statements go through _module.evalScript() directly. Tuples and
  // lists both arrive as QVariantList, so cases that care about the difference compare repr(calls)
  // as text.
  QVariant eval(const QString& expression) { return _module.evalScript(expression, Py_eval_input); }
  // Scans the whole table and compares sender addresses without dereferencing them, so it still
  // works after the sender has been deleted. Handlers on different signals of one sender add up:
  // two signals with one handler each give 2.
  int receiversOf(QObject* sender)
  {
    int count = 0;
    for (auto it = priv()->_signalReceivers.cbegin(); it != priv()->_signalReceivers.cend(); ++it) {
      count += it.key().first == sender;
    }
    return count;
  }
  // Returns the first match in the table's iteration order, or null if there is none. With several
  // handlers on one sender, the caller must not rely on which receiver it gets.
  QObject* receiverOf(QObject* sender)
  {
    for (auto it = priv()->_signalReceivers.cbegin(); it != priv()->_signalReceivers.cend(); ++it) {
      if (it.key().first == sender) {
        return it.value();
      }
    }
    return nullptr;
  }

private Q_SLOTS:
  void initTestCase()
  {
    Tarnwick::init(Tarnwick::CaptureOutput);
    registerTestFixtures();
    // Output is collected in pieces; cases join them before searching, so a message split over
    // several emissions is still found.
    connect(rt(), &Tarnwick::pythonStdErr, this, [this](const QString& s) { _stdErr << s; });
    // Holder.all has no named self, so it cuts the instance off with args[1:]. BadEq restores
    // __hash__ because a class that defines __eq__ alone becomes unhashable in Python.
    _module = rt()->createModuleFromScript("signal_handlers",
                                           "calls = []\n"
                                           "def none(): calls.append(())\n"
                                           "def one(a, b=7): calls.append((a,))\n"
                                           "def star(*args): calls.append(args)\n"
                                           "def two(a, b): calls.append((a, b))\n"
                                           "class Holder:\n"
                                           "    def method(self, a): calls.append(('method', a))\n"
                                           "    def all(*args): calls.append(('all',) + args[1:])\n"
                                           "    def __call__(self, *args): calls.append(('object',) + args)\n"
                                           "holder = Holder()\n"
                                           "bound = holder.method\n"
                                           "boundAll = holder.all\n"
                                           "lam = lambda *a: calls.append(('lambda',) + a)\n"
                                           "def boom(a): raise RuntimeError('boom %d' % a)\n"
                                           "class BadEq:\n"
                                           "    def __eq__(self, other): raise ValueError('no equality')\n"
                                           "    __hash__ = object.__hash__\n"
                                           "    def __call__(self, *args): calls.append(('bad',) + args)\n"
                                           "bad = BadEq()\n"
                                           "class ns:\n"
                                           "    handler = staticmethod(lambda *a: calls.append(('named',) + a))\n"
                                           "received = []\n"
                                           "def keep(o): received.append(o)\n");
    QVERIFY(_module);
  }

  void init()
  {
    // Receivers of senders destroyed by earlier cases go away with their queued notices.
    QCoreApplication::sendPostedEvents();
    // Deferred deletions are requested by type because a general flush leaves those posted at the
    // current event loop level waiting. Running this second also catches deletions requested while
    // the first flush delivered its events.
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    _stdErr.clear();
    _module.evalScript("calls.clear()");
  }

  void unknownSignalCreatesNothing()
  {
    TestFixtureObject sender;
    // The leading 2 is the code that Qt's SIGNAL() macro puts before a signature. The fixture has
    // no timeout() signal, so both calls must fail and leave no row in the table.
    QVERIFY(!rt()->addSignalHandler(&sender, "2timeout()", object("none")));
    QVERIFY(!rt()->removeSignalHandler(&sender, "2timeout()", nullptr));
    QCOMPARE(receiversOf(&sender), 0);
  }

  void signalTextIsFoundThroughItsNormalisedForm()
  {
    TestFixtureVirtualObject sender;
    // Connects with spaces and a const reference but removes with the compact spelling below, so
    // both must lead to the same signal for the removal to succeed.
    QVERIFY(rt()->addSignalHandler(&sender, "2twoValues( int , const QString & )", object("star")));
    emit sender.twoValues(1, "x");
    QCOMPARE(eval("calls").toList(), QVariantList({QVariantList({1, "x"})}));
    QVERIFY(rt()->removeSignalHandler(&sender, "2twoValues(int,QString)", nullptr));
  }

  // A callable receives as many signal arguments as it takes positionally.
  void argumentCounts_data()
  {
    QTest::addColumn<QByteArray>("callable");
    QTest::addColumn<QString>("expected");
    QTest::newRow("no parameters") << QByteArray("none") << "[()]";
    // The handler records a alone, so this row shows that the call succeeds with a as 1 and says
    // nothing about the value of b.
    QTest::newRow("one plus defaulted") << QByteArray("one") << "[(1,)]";
    QTest::newRow("star args") << QByteArray("star") << "[(1, 'x')]";
    QTest::newRow("exact") << QByteArray("two") << "[(1, 'x')]";
    // method(self, a) has two parameters, but the binding already fills self. One signal argument
    // remains, so 'x' is dropped.
    QTest::newRow("bound method") << QByteArray("bound") << "[('method', 1)]";
    QTest::newRow("bound star args") << QByteArray("boundAll") << "[('all', 1, 'x')]";
    QTest::newRow("lambda") << QByteArray("lam") << "[('lambda', 1, 'x')]";
    QTest::newRow("callable object") << QByteArray("holder") << "[('object', 1, 'x')]";
  }

  void argumentCounts()
  {
    QFETCH(QByteArray, callable);
    QFETCH(QString, expected);
    TestFixtureVirtualObject sender;
    QVERIFY(rt()->addSignalHandler(&sender, "2twoValues(int,QString)", object(callable.constData())));
    emit sender.twoValues(1, "x");
    // The text form keeps (1,) distinct from [1] and () distinct from no call at all, which a
    // QVariantList would blur.
    QCOMPARE(eval("repr(calls)").toString(), expected);
  }

  void builtinCallableReceivesEverything()
  {
    TestFixtureVirtualObject sender;
    TarnwickObjectPtr append;
    // PyObject_GetAttrString returns a new reference, hence setNewRef. list.append is implemented
    // in C and has no Python code object whose parameters could be counted; it stores the bare
    // value, so the expected entry is 5 and not a tuple.
    append.setNewRef(PyObject_GetAttrString(pyObject("calls"), "append"));
    QVERIFY(rt()->addSignalHandler(&sender, "2valueChanged(int)", append));
    emit sender.valueChanged(5);
    QCOMPARE(eval("calls").toList(), QVariantList({5}));
  }

  void twoHandlersOfTheSameCallableAreRemovedTogether()
  {
    TestFixtureVirtualObject sender;
    QVERIFY(rt()->addSignalHandler(&sender, "2valueChanged(int)", object("star")));
    QVERIFY(rt()->addSignalHandler(&sender, "2valueChanged(int)", object("star")));
    QVERIFY(rt()->addSignalHandler(&sender, "2valueChanged(int)", object("none")));
    emit sender.valueChanged(1);
    QCOMPARE(eval("len(calls)").toInt(), 3);
    // A callable that was not connected removes nothing and yields false. Removing star then takes
    // both of its handlers, so of three rows one is left, the one for none.
    QVERIFY(!rt()->removeSignalHandler(&sender, "2valueChanged(int)", object("two")));
    QVERIFY(rt()->removeSignalHandler(&sender, "2valueChanged(int)", object("star")));
    QCOMPARE(receiversOf(&sender), 1);
    _module.evalScript("calls.clear()");
    emit sender.valueChanged(2);
    QCOMPARE(eval("repr(calls)").toString(), QString("[()]"));
    // A null callable matches whatever is still connected. Repeating the call returns false
    // because nothing is left to remove.
    QVERIFY(rt()->removeSignalHandler(&sender, "2valueChanged(int)", nullptr));
    QVERIFY(!rt()->removeSignalHandler(&sender, "2valueChanged(int)", nullptr));
    QCOMPARE(receiversOf(&sender), 0);
  }

  // A callable whose equality test raises is a different callable, and the error is dropped.
  void raisingEqualityIsNotTheSameCallable()
  {
    TestFixtureVirtualObject sender;
    QVERIFY(rt()->addSignalHandler(&sender, "2valueChanged(int)", object("bad")));
    // Comparing a function with a BadEq instance ends up in BadEq.__eq__ whichever side comes
    // first, because the function's own comparison declines and Python tries the other operand.
    QVERIFY(!rt()->removeSignalHandler(&sender, "2valueChanged(int)", object("none")));
    // An exception left pending here would surface in some later, unrelated Python call.
    QVERIFY(!PyErr_Occurred());
    QCOMPARE(receiversOf(&sender), 1);
    // The callable itself is still found by identity.
    QVERIFY(rt()->removeSignalHandler(&sender, "2valueChanged(int)", object("bad")));
    QVERIFY(!PyErr_Occurred());
  }

  void handlersByDottedName()
  {
    TestFixtureVirtualObject sender;
    QVERIFY(!rt()->addSignalHandler(&sender, "2valueChanged(int)", _module, "ns.missing"));
    QVERIFY(!PyErr_Occurred());
    // The staticmethod makes ns.handler yield the same plain function at every lookup, so the
    // removal by name below finds the callable connected here.
    QVERIFY(rt()->addSignalHandler(&sender, "2valueChanged(int)", _module, "ns.handler"));
    emit sender.valueChanged(3);
    QCOMPARE(eval("repr(calls)").toString(), QString("[('named', 3)]"));
    // A name that does not resolve removes nothing, although a null callable would remove all.
    QVERIFY(!rt()->removeSignalHandler(&sender, "2valueChanged(int)", _module, "ns.missing"));
    QCOMPARE(receiversOf(&sender), 1);
    QVERIFY(rt()->removeSignalHandler(&sender, "2valueChanged(int)", _module, "ns.handler"));
    QCOMPARE(receiversOf(&sender), 0);
  }

  void raisingHandlerIsReportedAndStaysConnected()
  {
    TestFixtureVirtualObject sender;
    QVERIFY(rt()->addSignalHandler(&sender, "2valueChanged(int)", object("boom")));
    emit sender.valueChanged(1);
    QVERIFY(_stdErr.join("").contains("RuntimeError: boom 1"));
    QVERIFY(_stdErr.join("").contains("Traceback"));
    QVERIFY(!PyErr_Occurred());
    _stdErr.clear();
    // The second emission proves that the connection survived the exception; the number in the
    // message tells the two reports apart.
    emit sender.valueChanged(2);
    QVERIFY(_stdErr.join("").contains("RuntimeError: boom 2"));
    rt()->clearError();
  }

  void pythonObjectArgumentIsTheEmittedObject()
  {
    TestFixtureVirtualObject sender;
    QVERIFY(rt()->addSignalHandler(&sender, "2pythonObject(PyObject*)", object("keep")));
    PyObject* value = PyList_New(0);
    // Taken before the emission as the baseline. The received list and the local pointer each add
    // a reference, so both are dropped before the counts are compared; any remaining difference
    // would come from the delivery itself.
    const Py_ssize_t before = Py_REFCNT(value);
    emit sender.pythonObject(value);
    QCOMPARE(eval("len(received)").toInt(), 1);
    TarnwickObjectPtr received;
    received.setNewRef(PySequence_GetItem(pyObject("received"), 0));
    QCOMPARE(received.object(), value);
    received = nullptr;
    _module.evalScript("received.clear()");
    QCOMPARE(Py_REFCNT(value), before);
    Py_DECREF(value);
  }

  // The receiver deletes itself once the queued destroyed notice has run.
  void destroyedSenderRemovesItsReceivers()
  {
    auto* sender = new TestFixtureVirtualObject();
    QVERIFY(rt()->addSignalHandler(sender, "2valueChanged(int)", object("none")));
    QVERIFY(rt()->addSignalHandler(sender, "2textChanged(QString)", object("none")));
    QPointer<QObject> receiver = receiverOf(sender);
    QCOMPARE(receiversOf(sender), 2);
    delete sender;
    // The receiver outlives the sender at this point because the notice is still queued; the flush
    // below delivers it and the receiver goes.
    QVERIFY(receiver);
    QCoreApplication::sendPostedEvents();
    QVERIFY(!receiver);
    QCOMPARE(receiversOf(sender), 0);
    QCOMPARE(eval("len(calls)").toInt(), 0);
  }

  // Removal marks the receiver at once; its deferred deletion and a delivery queued before
  // the removal reach nothing.
  void queuedDeliveryAfterRemovalIsIgnored()
  {
    TestFixtureVirtualObject sender;
    QVERIFY(rt()->addSignalHandler(&sender, "2valueChanged(int)", object("star")));
    QPointer<QObject> receiver = receiverOf(&sender);
    // The emitting thread differs from the receiver's, so Qt queues the delivery instead of
    // calling the handler. Waiting for the thread ensures that the event is posted before the
    // handler is removed, and keeps the captured sender alive during the emission.
    QThread* thread = QThread::create([&sender] { emit sender.valueChanged(9); });
    thread->start();
    QVERIFY(thread->wait(5000));
    delete thread;
    QVERIFY(rt()->removeSignalHandler(&sender, "2valueChanged(int)", object("star")));
    // Removal has returned but the object still exists, so the queued delivery really reaches a
    // live receiver in the next flush. The deferred deletion is flushed after it.
    QVERIFY(receiver);
    QCoreApplication::sendPostedEvents();
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    QCOMPARE(eval("len(calls)").toInt(), 0);
    QVERIFY(!receiver);
  }

  void queuedDeliveryArrivesInTheReceiversThread()
  {
    TestFixtureVirtualObject sender;
    QVERIFY(rt()->addSignalHandler(&sender, "2valueChanged(int)", object("star")));
    QThread* thread = QThread::create([&sender] { emit sender.valueChanged(4); });
    thread->start();
    QVERIFY(thread->wait(5000));
    delete thread;
    // Nothing has run yet: the worker merely posted the call. The flush in this thread is what
    // invokes the handler.
    QCOMPARE(eval("len(calls)").toInt(), 0);
    QCoreApplication::sendPostedEvents();
    QCOMPARE(eval("repr(calls)").toString(), QString("[(4,)]"));
  }

  // A bound method of a wrapped QObject: the receiver is that object's child.
  void receiverOfBoundMethodDiesWithItsOwner()
  {
    TestFixtureVirtualObject sender;
    auto* owner = new TestFixtureVirtualObject();
    TarnwickObjectPtr wrapper;
    wrapper.setNewRef(priv()->wrapQObject(owner));
    QVERIFY(wrapper);
    // A Python function bound to the wrapper.
    TarnwickObjectPtr method;
    // Binds the module-level function star to the wrapper, so the method's self is the Python
    // object for owner. That is how the runtime can find a QObject for the receiver to belong to.
    method.setNewRef(PyMethod_New(object("star"), wrapper));
    QVERIFY(method);
    QVERIFY(rt()->addSignalHandler(&sender, "2valueChanged(int)", method));
    QObject* receiver = receiverOf(&sender);
    QCOMPARE(receiver->parent(), owner);
    delete owner;
    // No event flush is needed here, unlike with a destroyed sender: the receiver dies as a child
    // inside the delete and its row goes with it. The emission that follows must then reach
    // nothing.
    QCOMPARE(receiversOf(&sender), 0);
    emit sender.valueChanged(1);
  }

  // The receiver of a bound method lives in the thread of the method's QObject, and
  // deliveries run there under the interpreter lock.
  void receiverOfBoundMethodLivesInItsOwnersThread()
  {
    Tarnwick::setEnableThreadSupport(true);
    QThread worker;
    worker.start();
    TestFixtureVirtualObject sender;
    auto* owner = new TestFixtureVirtualObject();
    TarnwickObjectPtr wrapper;
    wrapper.setNewRef(priv()->wrapQObject(owner));
    // The move comes before the handler is added, so the receiver is created for an owner that
    // already lives in the worker. Qt requires a child to share its parent's thread.
    owner->moveToThread(&worker);
    _module.evalScript("import threading\n"
                       "threads = []\n"
                       "def where(*args): threads.append(threading.get_ident())\n");
    TarnwickObjectPtr method;
    method.setNewRef(PyMethod_New(object("where"), wrapper));
    QVERIFY(rt()->addSignalHandler(&sender, "2valueChanged(int)", method));
    QObject* receiver = receiverOf(&sender);
    QCOMPARE(receiver->thread(), &worker);
    emit sender.valueChanged(1);
    {
      // Let the worker take the interpreter lock for the queued delivery.
      TarnwickThreadStateSaver unlocked;
      // The wait gives the worker time to run the delivery queued by the emission above, which it
      // could not do while this thread held the interpreter lock.
      QTest::qWait(100);
      // Goes through the owner's event loop rather than a direct delete, because a QObject must
      // not be deleted from another thread while its own may be handling its events.
      QMetaObject::invokeMethod(owner, "deleteLater");
      worker.quit();
      worker.wait();
    }
    Tarnwick::setEnableThreadSupport(false);
    // Read after worker.wait(), so the other thread can no longer append. One entry with a foreign
    // thread id shows that the handler ran once, and in the worker.
    QCOMPARE(eval("len(threads)").toInt(), 1);
    QVERIFY(eval("threads[0] != threading.get_ident()").toBool());
    QCOMPARE(receiversOf(&sender), 0);
  }

  // An object Python owns whose handler refers back to it is collected, with thread support
  // off and on: its wrapper, its C++ object and its connection. So is one living in another
  // thread, whose own handlers the collector sees (not its descendants': that thread may be
  // changing them).
  void handlerCyclesAreCollected_data()
  {
    QTest::addColumn<bool>("threadSupport");
    QTest::newRow("thread support off") << false;
    QTest::newRow("thread support on") << true;
  }

  void handlerCyclesAreCollected()
  {
    QFETCH(bool, threadSupport);
    Tarnwick::setEnableThreadSupport(threadSupport);
    // Both table sizes are compared with their values before the script, so rows left by anything
    // else do not disturb the check.
    const qsizetype receivers = priv()->_signalReceivers.size();
    const std::size_t owners = priv()->_firstReceiverOfOwner.size();
    // The default argument o=o makes the handler hold its own sender: the object keeps the
    // connection, the connection the lambda, and the lambda the object. Reference counting alone
    // cannot free such a ring, so the weak references go dead only if the collector can see
    // through the connection.
    _module.evalScript("import gc, weakref\n"
                       "from Tarnwick.TestFixtures import TestFixtureVirtualObject\n"
                       "def cycle():\n"
                       "    o = TestFixtureVirtualObject()\n"
                       "    o.valueChanged.connect(lambda v, o=o: calls.append(v))\n"
                       "    return o\n"
                       "refs = [weakref.ref(cycle()) for _ in range(1000)]\n"
                       "gc.collect()\n");
    QCOMPARE(eval("sum(r() is not None for r in refs)").toInt(), 0);
    QCOMPARE(priv()->_signalReceivers.size(), receivers);
    QCOMPARE(priv()->_firstReceiverOfOwner.size(), owners);

    // This thread is not started; it just gives the object a different thread affinity.
    QThread elsewhere;
    // The global name keeps the object alive until its C++ part has been moved. Deleting the name
    // later leaves the cycle as its sole support.
    _module.evalScript("far = cycle()\n"
                       "far_ref = weakref.ref(far)\n");
    QPointer<QObject> far = TarnwickInstanceWrapper_Cast(object("far"))->liveObject();
    far->moveToThread(&elsewhere);
    _module.evalScript("del far\n"
                       "gc.collect()\n");
    QVERIFY(eval("far_ref() is None").toBool());
    QVERIFY(!far);
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    QCOMPARE(eval("len(calls)").toInt(), 0);
    Tarnwick::setEnableThreadSupport(false);
  }

  void coroutineHandlerRunsAsTask()
  {
    TestFixtureVirtualObject sender;
    _module.evalScript("import asyncio\n"
                       "done = []\n"
                       "async def handler(v):\n"
                       "    calls.append(('coroutine', v))\n"
                       "    return v * 2\n"
                       "def on_done(task): done.append(task.result())\n");
    priv()->setTaskDoneCallback(pyObject("on_done"));
    QVERIFY(rt()->addSignalHandler(&sender, "2valueChanged(int)", object("handler")));
    // The loop runs in Python; the emission happens inside it.
    _module.addObject("sender", &sender);
    // Each sleep(0) gives the loop one pass. The first lets the task run the handler's body; the
    // second runs the done callback, which asyncio schedules when the task finishes. With 21
    // emitted, the task's result is 42.
    _module.evalScript("async def main():\n"
                       "    sender.valueChanged(21)\n"
                       "    await asyncio.sleep(0)\n"
                       "    await asyncio.sleep(0)\n"
                       "asyncio.run(main())\n");
    QCOMPARE(eval("repr(calls)").toString(), QString("[('coroutine', 21)]"));
    QCOMPARE(eval("done").toList(), QVariantList({42}));
    priv()->setTaskDoneCallback(TarnwickObjectPtr());
  }

  // A coroutine that cannot be scheduled is reported at delivery, not left pending.
  void failedSchedulingIsReported()
  {
    TestFixtureVirtualObject sender;
    // The coroutine is closed before raising so that Python does not add a warning about a
    // coroutine that was never awaited.
    _module.evalScript("def refuse(coroutine):\n"
                       "    coroutine.close()\n"
                       "    raise RuntimeError('no loop here')\n"
                       "async def later(v): pass\n");
    const TarnwickObjectPtr ensureFuture = priv()->_asyncioEnsureFuture;
    priv()->_asyncioEnsureFuture = pyObject("refuse");
    QVERIFY(rt()->addSignalHandler(&sender, "2valueChanged(int)", object("later")));
    emit sender.valueChanged(1);
    // Restored before the checks, because a failing QVERIFY returns from the function at once and
    // would leave the replacement in place for later cases.
    priv()->_asyncioEnsureFuture = ensureFuture;
    QVERIFY(!PyErr_Occurred());
    QVERIFY(_stdErr.join("").contains("RuntimeError: no loop here"));
    rt()->clearError();
  }

  void noneClearsTheTaskDoneCallback()
  {
    priv()->setTaskDoneCallback(pyObject("none"));
    QVERIFY(priv()->_taskDoneCallback);
    // A pointer to None is not an empty pointer and tests as true, so storing it unchanged would
    // look like a callback that is set.
    priv()->setTaskDoneCallback(TarnwickObjectPtr(Py_None));
    QVERIFY(!priv()->_taskDoneCallback);
  }

  void nonCoroutineResultsPassThrough()
  {
    // Declared ahead of the calls so that anything they print is captured. A false result means
    // that the value was not a coroutine, and such ordinary values must not cause any output.
    CaptureStdErr err;
    QVERIFY(!priv()->checkAndRunCoroutine(TarnwickObjectPtr(Py_None)));
    TarnwickObjectPtr number;
    number.setNewRef(PyLong_FromLong(3));
    QVERIFY(!priv()->checkAndRunCoroutine(number));
    QCOMPARE(QString::fromStdString(err.text()), QString());
  }
};

// Supplies main() with the application object that the posted-event flushes need. The moc output
// is included below because the Q_OBJECT class is defined in this source file.
QTEST_MAIN(TestSignals)
#include "test_signals.moc"
