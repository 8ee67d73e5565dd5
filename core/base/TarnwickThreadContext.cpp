// The context of each thread (TarnwickThreadContext.h).
#include "TarnwickThreadContext.h"

#include <cstdint>
#include <utility>

#if defined(__linux__)
#include <pthread.h>
#endif

__thread TarnwickThreadContext TarnwickThreadContext::_here;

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
  ~KeptOwner() { delete std::exchange(TarnwickThreadContext::here()._kept, nullptr); }
};

bool TarnwickThreadContext::roomRunsOut(std::ptrdiff_t stackReserve, int depthReserve)
{
  // The frame's own address: a sanitizer may keep locals elsewhere.
  const char* position = static_cast<const char*>(__builtin_frame_address(0));
  const char* low = stackLow();
  const PyThreadState* state = PyThreadState_GET();
  return (low && position > low && position - low < stackReserve) ||
         state->py_recursion_remaining < depthReserve || state->c_recursion_remaining < depthReserve;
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
