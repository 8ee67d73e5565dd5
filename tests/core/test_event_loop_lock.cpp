// With thread support on, the application thread hands the interpreter lock over while an event
// loop run from C++ waits, as a host's own app.exec() does, and has it back for every event.
#include "Tarnwick.h"

#include <QEventLoop>
#include <QThread>
#include <QTimer>
#include <QtTest>

#include <atomic>

class TestEventLoopLock : public QObject
{
  Q_OBJECT

  TarnwickObjectPtr module;

private Q_SLOTS:
  void initTestCase()
  {
    module = Tarnwick::self()->createModuleFromScript("threads_while_idle", "import threading, time\n");
    QVERIFY(module);
  }

  void pythonRunsOnOtherThreadsWhileTheLoopWaits_data()
  {
    QTest::addColumn<bool>("pythonThread");
    QTest::addColumn<bool>("hostReleasesLock");
    // A C++ thread that takes a lock scope stands for what Qt's threads do (a pool job's run).
    QTest::newRow("C++ thread, loop holding the lock") << false << false;
    QTest::newRow("Python thread, loop holding the lock") << true << false;
    QTest::newRow("C++ thread, host released the lock") << false << true;
    QTest::newRow("Python thread, host released the lock") << true << true;
  }
  void pythonRunsOnOtherThreadsWhileTheLoopWaits()
  {
    QFETCH(bool, pythonThread);
    QFETCH(bool, hostReleasesLock);
    PyObject* dict = PyModule_GetDict(module);
    PyDict_SetItemString(dict, "ran", Py_False);

    QThread* worker = nullptr;
    if (pythonThread) {
      // The thread waits first, so that this one has the lock when its loop starts.
      module.evalScript("def work():\n"
                        "    time.sleep(0.05)\n"
                        "    globals().update(ran=True)\n"
                        "worker = threading.Thread(target=work)\n"
                        "worker.start()\n");
      QVERIFY(!Tarnwick::self()->hadError());
    } else {
      worker = QThread::create([this] {
        TarnwickGILScope gil;
        module.evalScript("ran = True\n");
      });
      worker->start();
    }

    // Ticks check the flag without running Python code, which would hand the lock over by
    // itself, and check that C++ code of events (a timer's, a queued call's) holds the lock.
    QEventLoop loop;
    bool ran = false;
    int eventsWithoutLock = 0;
    QTimer tick;
    connect(&tick, &QTimer::timeout, &loop, [&] {
      eventsWithoutLock += !hostReleasesLock && !PyGILState_Check();
      TarnwickGILScope gil;   // for the host that released the lock; nests otherwise
      QMetaObject::invokeMethod(
        &loop, [&] { eventsWithoutLock += !hostReleasesLock && !PyGILState_Check(); }, Qt::QueuedConnection);
      ran = PyDict_GetItemString(dict, "ran") == Py_True;
      if (ran) {
        loop.quit();
      }
    });
    tick.start(2);
    QTimer::singleShot(10000, &loop, &QEventLoop::quit);
    if (hostReleasesLock) {
      TarnwickThreadStateSaver released;
      loop.exec();
    } else {
      loop.exec();
    }

    {
      // A worker still waiting for the lock (the fault this checks) gets it now and ends.
      TarnwickThreadStateSaver released;
      if (worker) {
        worker->wait();
      }
    }
    delete worker;
    if (pythonThread) {
      module.evalScript("worker.join()\n");
    }
    QVERIFY2(ran, "the other thread did not run Python while the loop waited");
    QCOMPARE(eventsWithoutLock, 0);
    QVERIFY(PyGILState_Check());
  }
};

// The runtime and thread support start before the application is made (the example host
// shows the other order): the hand-over comes with the application.
int main(int argc, char** argv)
{
  Tarnwick::init(Tarnwick::CaptureOutput);
  Tarnwick::setEnableThreadSupport(true);
  QCoreApplication application(argc, argv);
  TestEventLoopLock test;
  return QTest::qExec(&test, argc, argv);
}
#include "test_event_loop_lock.moc"
