// The context of each thread (TarnwickThreadContext.h).
#include "TarnwickThreadContext.h"

#include "TarnwickObjectPtr.h"

#include <QMutex>
#include <QThread>
#include <QVarLengthArray>
#include <QtCore/private/qthread_p.h>

#include <atomic>
#include <chrono>
#include <condition_variable>
#include <cstdint>
#include <mutex>
#include <utility>

#if defined(__linux__)
#include <pthread.h>
#endif

__thread TarnwickThreadContext TarnwickThreadContext::_here;

namespace {

//! The contexts whose calls working on objects other threads read, under the mutex.
QBasicMutex s_registeredMutex;
QVarLengthArray<TarnwickThreadContext*, 16>& registered()
{
  static QVarLengthArray<TarnwickThreadContext*, 16> contexts;
  return contexts;
}

//! How many contexts are registered, read without the mutex: most processes run calls on one
//! thread alone, which finds no other.
std::atomic<int> s_registeredCount{0};

std::mutex s_endedMutex;
std::condition_variable s_ended;

}  // namespace

char* TarnwickThreadContext::readStackLow()
{
#if defined(__linux__)
  pthread_attr_t attributes;
  void* low = nullptr;
  size_t size = 0;
  if (pthread_getattr_np(pthread_self(), &attributes) == 0) {
    if (pthread_attr_getstack(&attributes, &low, &size) != 0) {
      low = nullptr;
    }
    pthread_attr_destroy(&attributes);
  }
  return low ? static_cast<char*>(low) : reinterpret_cast<char*>(1);
#else
  return reinterpret_cast<char*>(1);
#endif
}

std::atomic<bool> TarnwickThreadContext::_interpreterRuns{false};

TarnwickPythonState TarnwickThreadContext::askInterpreter(bool holdsLock)
{
  // Once the interpreter's finalization has begun it is no longer initialized, and only the
  // finalizing thread holds the lock: the others stop on their way in.
  if (holdsLock) {
    if (Py_IsInitialized()) {
      return TarnwickPythonState::Runs;
    }
    return _Py_IsFinalizing() ? TarnwickPythonState::EndingHere : TarnwickPythonState::NoInterpreter;
  }
  return Py_IsInitialized() ? TarnwickPythonState::LockNotHeld : TarnwickPythonState::NoInterpreter;
}

const TarnwickThreadFrame* TarnwickThreadContext::innermostAbout(TarnwickFrameKind kind, const void* what) const
{
  const TarnwickThreadFrame* frame = innermost(kind);
  while (frame && frame->about() != what) {
    frame = frame->outerOfKind();
  }
  return frame;
}

bool TarnwickThreadContext::pythonKnowsThread(Qt::HANDLE nativeThread)
{
  for (PyThreadState* state = PyInterpreterState_ThreadHead(PyInterpreterState_Main()); state;
       state = PyThreadState_Next(state)) {
    if (state->thread_id == reinterpret_cast<std::uintptr_t>(nativeThread)) {
      return true;
    }
  }
  return false;
}

//! Frees what a thread kept with the thread's own objects. What is kept again after them (a shell
//! destroyed at the process's end, after the thread's objects) is left to the process's end.
struct TarnwickThreadContext::KeptOwner
{
  ~KeptOwner()
  {
    TarnwickThreadContext& context = TarnwickThreadContext::here();
    if (context._eventLoops) {
      QMutexLocker locker(&s_registeredMutex);
      registered().removeOne(&context);
      s_registeredCount.store(int(registered().size()), std::memory_order_relaxed);
      context._eventLoops = nullptr;
    }
    delete std::exchange(context._kept, nullptr);
  }
};

// Left out of the sanitizer's type checks: the thread's private data, whose event loops it finds,
// is of a class Qt exports no type information for.
__attribute__((no_sanitize("vptr"))) void TarnwickThreadContext::registerCalls()
{
  kept();   // its owner leaves the register with the thread
  _thread = QThread::currentThreadId();
  _eventLoops = &static_cast<QThreadPrivate*>(QObjectPrivate::get(QThread::currentThread()))->data->eventLoops;
  QMutexLocker locker(&s_registeredMutex);
  registered().append(this);
  s_registeredCount.store(int(registered().size()), std::memory_order_relaxed);
}

bool TarnwickThreadContext::forEachRegistered(bool (*visit)(TarnwickThreadContext* context, void* data), void* data)
{
  TarnwickThreadContext* self = &here();
  if (s_registeredCount.load(std::memory_order_relaxed) <= (self->_eventLoops ? 1 : 0)) {
    return false;   // no other thread registered
  }
  QMutexLocker locker(&s_registeredMutex);
  for (TarnwickThreadContext* context : registered()) {
    if (context != self && visit(context, data)) {
      return true;
    }
  }
  return false;
}

std::atomic<int> TarnwickThreadContext::_waitingForACall{0};

void TarnwickThreadContext::wakeWaitingForACall()
{
  std::lock_guard<std::mutex> lock(s_endedMutex);
  s_ended.notify_all();
}

void TarnwickThreadContext::waitForACallToEnd()
{
  // A call ends with the lock held, which this thread holds until it waits: locked before the lock
  // is given up, the end of a call cannot come between the caller's look and the wait.
  std::unique_lock<std::mutex> lock(s_endedMutex);
  _waitingForACall.fetch_add(1, std::memory_order_acq_rel);
  {
    // The calls need the interpreter lock to end.
    const TarnwickThreadStateSaver released;
    s_ended.wait_for(lock, std::chrono::milliseconds(100));
    _waitingForACall.fetch_sub(1, std::memory_order_acq_rel);
    lock.unlock();
  }
}

TarnwickThreadContext::Kept& TarnwickThreadContext::kept()
{
  if (!_kept) {
    _kept = new Kept;
    static thread_local KeptOwner owner;
    Q_UNUSED(owner);
  }
  return *_kept;
}
