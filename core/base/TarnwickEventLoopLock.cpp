// The application thread hands the interpreter lock over while it waits for events.
//
// A host starts the runtime on its GUI thread, which then holds the lock, and runs app.exec()
// from C++: nothing in Python gives the lock up there, so a Python thread (a job of Qt's thread
// pool, a threading.Thread) would wait for it as long as the application runs, and the
// application's end, which waits for the pool, for ever. Python code that runs an event loop
// (exec() called from a script) releases the lock through its slot call already.
//
// The event dispatcher says when its thread is about to block waiting for events
// (aboutToBlock); the lock is given up there. It is taken back before anything of the wake-up
// can enter Python: on the dispatcher's awake signal, or before the first event the wake-up
// delivers on this thread (an application event filter sees every event of the application
// thread ahead of its receiver), whichever comes first. Host code and the runtime run on that
// thread only from events, so they find the lock held as before.
#include "TarnwickEventLoopLock.h"

#include "TarnwickThreadContext.h"

#include <QAbstractEventDispatcher>
#include <QCoreApplication>
#include <QPointer>
#include <QThread>
#include <QThreadPool>

namespace TarnwickEventLoopLock {

namespace {

class Handover : public QObject
{
public:
  explicit Handover(QCoreApplication* application)
    : QObject(application)
  {
    application->installEventFilter(this);
    if (QAbstractEventDispatcher* dispatcher = QAbstractEventDispatcher::instance(application->thread())) {
      connect(dispatcher, &QAbstractEventDispatcher::aboutToBlock, this, [this] { handOver(); }, Qt::DirectConnection);
      connect(dispatcher, &QAbstractEventDispatcher::awake, this, [this] { takeBack(); }, Qt::DirectConnection);
    }
  }
  ~Handover() override { takeBack(); }

  bool eventFilter(QObject*, QEvent*) override
  {
    takeBack();
    return false;
  }

private:
  void handOver()
  {
    // Only a lock this thread holds: one released by the host or by a slot call stays theirs.
    // The thread that ends the interpreter keeps it: no other thread may enter Python then.
    if (!_handedOver && TarnwickGILScope::isGILScopeEnabled() &&
        TarnwickThreadContext::python() == TarnwickPythonState::Runs) {
      _handedOver.emplace();
    }
  }
  void takeBack()
  {
    // The saved thread state is this thread's; no other thread may restore it.
    if (_handedOver && QThread::currentThread() == thread()) {
      _handedOver.reset();
    }
  }

  std::optional<TarnwickThreadStateSaver> _handedOver;
};

QPointer<Handover> s_handover;

void installOnApplication()
{
  QCoreApplication* application = QCoreApplication::instance();
  if (!application || s_handover || QThread::currentThread() != application->thread()) {
    return;
  }
  s_handover = new Handover(application);
  // The application's end waits for the global pool's jobs, which may need the lock.
  qAddPostRoutine(waitForGlobalThreadPool);
}

}  // namespace

void install()
{
  static bool registered = false;
  if (!registered) {
    registered = true;
    // Runs now when the application exists, and in the constructor of every one made later.
    qAddPreRoutine(installOnApplication);
  }
}

bool ownsThreadPool(const QObject* object)
{
  // Most objects deleted have no children, and the search of a tree costs more than the rest.
  return qobject_cast<const QThreadPool*>(object) || (!object->children().isEmpty() && object->findChild<QThreadPool*>());
}

void waitForGlobalThreadPool()
{
  // Gone once Qt's global objects are destroyed.
  QThreadPool* pool = QThreadPool::globalInstance();
  if (!pool) {
    return;
  }
  LockFreeWait wait;
  pool->waitForDone();
}

LockFreeWait::LockFreeWait()
{
  // As the interpreter ends on this thread, the threads waited for no longer enter Python.
  if (TarnwickGILScope::isGILScopeEnabled() && TarnwickThreadContext::python() == TarnwickPythonState::Runs) {
    _saver.emplace();
  }
}

}  // namespace TarnwickEventLoopLock
