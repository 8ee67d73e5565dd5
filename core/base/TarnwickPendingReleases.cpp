// References a destruction let go of, waiting for the deletions underway to return.
#include "TarnwickPendingReleases.h"

#include "TarnwickObjectPtr.h"
#include "TarnwickThreadContext.h"

#include <QCoreApplication>
#include <QMutex>
#include <QThread>

#include <atomic>
#include <vector>

std::atomic<bool> TarnwickPendingReleases::waiting{false};

namespace {

// Whether a release is posted to the application and not yet delivered.
std::atomic<bool> s_posted{false};
// What waits, collected on any thread, in the order it came.
QBasicMutex s_mutex;
std::vector<PyObject*>& waitingObjects()
{
  static std::vector<PyObject*> objects;
  return objects;
}

//! This thread lets go: what the deletions a release makes collect is taken by the loop already
//! running, not by a release nested in it.
struct ReleasingFrame : TarnwickFrame<ReleasingFrame, TarnwickFrameKind::ReleasingReferences>
{
};

// Lets go of what waits, on the application's thread only: its own deletions have returned
// here, and what another thread's deletion collected may go while that thread is still inside
// it, since an object of a running thread that Python lets go of is deleted in that thread, by
// its event loop (a parent shares its children's thread). fromEventLoop: the event loop, where
// no deletion is underway on the thread even while Python runs in a call Qt made (the nested
// loop of a dialog a handler opened), or the runtime's cleanup asks.
void letGo(bool fromEventLoop)
{
  const TarnwickThreadContext& context = TarnwickThreadContext::here();
  if (context.innermost(TarnwickFrameKind::ReleasingReferences) ||
      (context.innermost(TarnwickFrameKind::CalledByQt) && !fromEventLoop)) {
    return;
  }
  if (QCoreApplication* application = QCoreApplication::instance();
      application && QThread::currentThread() != application->thread()) {
    return;
  }
  TarnwickGILScope gil;
  // This thread may let go of references while the interpreter runs, or is ending on this
  // thread, which deletes what Python owned, and the thread holds its lock.
  const TarnwickPythonState python = TarnwickThreadContext::python();
  if (python != TarnwickPythonState::Runs && python != TarnwickPythonState::EndingHere) {
    return;
  }
  const ReleasingFrame releasing;
  PyObject* raised = PyErr_GetRaisedException();
  for (;;) {
    std::vector<PyObject*> batch;
    {
      QMutexLocker locker(&s_mutex);
      batch.swap(waitingObjects());
      TarnwickPendingReleases::waiting = false;
    }
    if (batch.empty()) {
      break;
    }
    for (PyObject* object : batch) {
      Py_DECREF(object);
    }
  }
  PyErr_SetRaisedException(raised);
}

// Has the application thread let go at its next event, for deletions no release() follows
// (Qt's event loop delivering a deferred deletion, a host's own delete).
void postRelease()
{
  QCoreApplication* application = QCoreApplication::instance();
  if (application && !s_posted.exchange(true)) {
    QMetaObject::invokeMethod(
      application,
      [] {
        s_posted = false;
        letGo(true);
      },
      Qt::QueuedConnection);
  }
}

}  // namespace

void TarnwickPendingReleases::add(PyObject* object)
{
  if (!object) {
    return;
  }
  // Once the interpreter has ended (or on a thread that cannot enter it while it ends) the
  // object cannot be let go of: it is forgotten, as a handle forgets its object then.
  if (TarnwickThreadContext::python() == TarnwickPythonState::NoInterpreter) {
    return;
  }
  {
    QMutexLocker locker(&s_mutex);
    waitingObjects().push_back(object);
    TarnwickPendingReleases::waiting = true;
  }
  postRelease();
}

void TarnwickPendingReleases::releaseWaiting()
{
  letGo(false);
}

void TarnwickPendingReleases::releaseBeforeInterpreterEnds()
{
  if (waiting.load()) {
    letGo(true);
  }
}
