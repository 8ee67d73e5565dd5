#pragma once
// What a thread is doing, in one place: a stack of frames, each pushed for as long as the thread
// does one thing the runtime must know of (Qt has called into Python, a signal is delivered,
// Python emits one, a container is converted, references are let go of, ...), and what it keeps
// from one of them to the next (the emissions it guards). Every part of the runtime that asks
// what this thread is doing asks its context; no other file of the core declares per-thread
// state. And the one answer to whether Python may run on this thread now, which every part asks.
//
// Inside the core only. A frame lives on the stack of the code that pushes it, so frames nest as
// calls do and pushing one allocates nothing; a thread reads and writes only its own context, so
// nothing of it is locked. A frame's type is declared by the layer that pushes it; a layer below
// asks the stack for frames of a kind and reads what each is about.
#include "TarnwickExport.h"
#include "TarnwickPythonInclude.h"

#include <QList>
#include <QPointer>
#include <QThread>
#include <QVarLengthArray>

#include <atomic>
#include <cstddef>
#include <new>
#include <utility>

class QEventLoop;
class QObject;
class TarnwickCallWithoutLock;
namespace TarnwickPainting {
class CallScope;
}

//! The kinds of frames (TarnwickThreadFrameKinds.def).
enum class TarnwickFrameKind : unsigned char
{
#define TARNWICK_FRAME_KIND(name) name,
#include "TarnwickThreadFrameKinds.def"
#undef TARNWICK_FRAME_KIND
};

constexpr int TarnwickFrameKindCount = 0
#define TARNWICK_FRAME_KIND(name) +1
#include "TarnwickThreadFrameKinds.def"
#undef TARNWICK_FRAME_KIND
  ;

//! Whether Python may run on this thread now.
enum class TarnwickPythonState
{
  //! The interpreter runs and this thread holds its lock.
  Runs,
  //! The interpreter runs, and this thread does not hold its lock: thread support is off and this
  //! is not the interpreter's thread, or the caller took no lock scope.
  LockNotHeld,
  //! The interpreter's end: it is being finalized on this thread, which holds the lock. What
  //! Python owned is being deleted; references may be let go of, no Python code of the script's
  //! is called.
  EndingHere,
  //! No interpreter: not started, finalized, or being finalized on another thread.
  NoInterpreter
};

//! A QObject argument of an emission: its position in Qt's argument array (1 and up), the guard
//! the emission set on it while the object was known alive, and its address as the array held it
//! then (which the guard no longer tells once the object is gone).
struct TarnwickGuardedObject
{
  int position;
  QPointer<QObject> object;
  QObject* address;
};
using TarnwickGuardedObjects = QVarLengthArray<TarnwickGuardedObject, 2>;

//! An emission whose QObject arguments this thread guards: the one record of its guards, which
//! every delivery of it reads (TarnwickEmissionGuards).
struct TarnwickGuardedEmission
{
  const QObject* sender;   // compared, never read
  int signalIndex;
  void** arguments;
  TarnwickGuardedObjects objects;

  bool is(const QObject* otherSender, int otherSignalIndex, void** otherArguments) const
  {
    return arguments == otherArguments && sender == otherSender && signalIndex == otherSignalIndex;
  }
};

class TarnwickThreadFrame;

//! The context of the calling thread (exported for the core's inline code: a slot's invocation).
class TARNWICK_EXPORT TarnwickThreadContext
{
public:
  //! The calling thread's context.
  static TarnwickThreadContext& here() { return _here; }

  //! The innermost frame of a kind on this thread; null when none.
  TarnwickThreadFrame* innermost(TarnwickFrameKind kind) const { return _innermostOfKind[int(kind)]; }
  //! The innermost frame of a kind about what (TarnwickThreadFrame::about()), else null.
  const TarnwickThreadFrame* innermostAbout(TarnwickFrameKind kind, const void* what) const;
  //! The innermost call from Python on this thread that gave the interpreter lock up, else null.
  const TarnwickCallWithoutLock* innermostWithoutLock() const { return _withoutLock; }

  //! Whether Python may run on this thread now: the one test every part of the runtime asks,
  //! after taking a lock scope where it would take the lock. Needs no lock.
  static TarnwickPythonState python()
  {
    PyThreadState* held;
    return python(&held);
  }
  //! The same, and this thread's thread state where it holds the lock (else null), which the
  //! caller may keep for as long as it holds the lock.
  static TarnwickPythonState python(PyThreadState** held)
  {
    // A thread has a current thread state exactly while it holds the interpreter lock. While the
    // runtime knows the interpreter runs, that is the whole answer; before and after, the
    // interpreter's own flags tell.
    *held = _PyThreadState_UncheckedGet();
    if (_interpreterRuns.load(std::memory_order_relaxed)) {
      return *held ? TarnwickPythonState::Runs : TarnwickPythonState::LockNotHeld;
    }
    return askInterpreter(*held != nullptr);
  }
  //! python() is Runs, or EndingHere: the thread that ends the interpreter holds its lock, and
  //! what it deletes then tells Python so as at any other time. What may be done only while the
  //! script runs (giving the lock up, building a class) asks python() itself.
  static bool pythonRuns()
  {
    const TarnwickPythonState state = python();
    return state == TarnwickPythonState::Runs || state == TarnwickPythonState::EndingHere;
  }
  //! Whether this thread holds the interpreter lock: python() is Runs or EndingHere.
  static bool holdsLock() { return _PyThreadState_UncheckedGet() != nullptr; }
  //! Whether Python has a thread state for the native thread: it is inside Python, in a call
  //! Python made with the lock given up, or in a lock scope of the runtime. The caller holds the
  //! lock, which keeps the interpreter's list of thread states as it is but for states added at
  //! its head.
  static bool pythonKnowsThread(Qt::HANDLE nativeThread);
  //! Whether Python has a thread state bound to this thread, read without the lock: the
  //! interpreter's own thread, a thread Python started, or one inside a lock scope of the runtime
  //! (the lock held, or given up for a call). A thread Qt runs for its own work has none between
  //! the scopes it takes; a thread holding the lock may wait for it (a network manager's
  //! destructor for its transfer thread), and it must not wait for the lock meanwhile.
  static bool pythonKnowsThisThread() { return PyGILState_GetThisThreadState() != nullptr; }

  //! The runtime has started the interpreter (or found the host's running), and until its end
  //! begins (cleanup) python() need not ask the interpreter whether it is initialized: between the
  //! two nothing finalizes it. Once per process each, on the interpreter's thread.
  static void interpreterRuns(bool runs) { _interpreterRuns.store(runs, std::memory_order_relaxed); }

  //! The outermost lock scopes that took the interpreter lock for this thread and are open.
  int lockScopes = 0;
  //! The innermost Python call from C++ whose painters end with it (TarnwickPainting), else null.
  TarnwickPainting::CallScope* paintingScope = nullptr;

  //! Whether a call from C++ into Python made now would nest too deeply for its errors to be
  //! reported: less than stackReserve bytes are left of this thread's stack, or less than
  //! depthReserve of Python's recursion allowances in its thread state (python()'s). The thread
  //! holds the lock.
  bool roomRunsOut(const PyThreadState* state, std::ptrdiff_t stackReserve, int depthReserve)
  {
    // The frame's own address: a sanitizer may keep locals elsewhere.
    const char* position = static_cast<const char*>(__builtin_frame_address(0));
    const char* low = stackLow();
    return (low && position > low && position - low < stackReserve) || state->py_recursion_remaining < depthReserve ||
           state->c_recursion_remaining < depthReserve;
  }

  //! Whether address lies on this thread's stack below the caller's frame, in a frame that has
  //! returned (an emission's argument array whose emission is over).
  bool inReturnedFrame(const void* address)
  {
    const char* position = static_cast<const char*>(__builtin_frame_address(0));
    const char* low = stackLow();
    return low && address >= low && address < position;
  }

  //! What a thread keeps between frames, made at its first use and freed with the thread.
  struct Kept
  {
    //! The emissions this thread guards, innermost last: nothing tells when an emission ends, so
    //! each stays until an emission of the same array takes its place (TarnwickEmissionGuards).
    QVarLengthArray<TarnwickGuardedEmission, 4> guardedEmissions;
  };
  //! What this thread keeps, made now if need be.
  Kept& kept();
  //! What this thread keeps, else null: made by no one yet, or freed with the thread.
  Kept* keptIfAny() const { return _kept; }

  //! Calls visit(object, thread) on each object that a call from Python running on another thread
  //! than this one works on now (marked by a frame of kind CallOnObjects, or given the lock up on,
  //! TarnwickCallWithoutLock), until visit answers true; whether one did. With the interpreter
  //! lock held: the calls of every thread begin and end only with it held.
  template <class Visit>
  static bool anyCallElsewhere(Visit visit);
  //! Calls visit(frame) on each frame of the kind on the threads other than this one whose contexts
  //! are read elsewhere (callsReadElsewhere(), which a thread pushing such a frame asks for), until
  //! visit answers true; whether one did. With the interpreter lock held, for a kind whose frames are
  //! pushed and popped with it held (TarnwickEnteringMethod, CallOnObjects).
  template <class Visit>
  static bool anyFrameElsewhere(TarnwickFrameKind kind, Visit visit);
  //! Whether a call from Python running on this thread works on object now, as anyCallElsewhere()
  //! finds those of other threads.
  bool callWorksOn(const void* object) const
  {
    return anyCall([&](const void* called) { return called == object; });
  }

  //! Waits, the interpreter lock given up, until a call from Python working on objects ends on
  //! some thread, or a moment has passed; the caller asks again. With the lock held.
  static void waitForACallToEnd();
  //! A call working on objects begins on this thread: its context is among those whose calls
  //! other threads read from now on.
  void callsReadElsewhere()
  {
    if (!_eventLoops) {
      registerCalls();
    }
  }
  //! A call working on objects ended on this thread: a thread waiting for one is woken.
  static void callEnded()
  {
    if (_waitingForACall.load(std::memory_order_acquire) > 0) {
      wakeWaitingForACall();
    }
  }

private:
  friend class TarnwickThreadFrame;
  friend class TarnwickCallWithoutLock;
  struct KeptOwner;

  //! Whether visit(object) answers true for an object that a call of this thread works on now.
  template <class Visit>
  bool anyCall(Visit visit) const;

  //! python() before the interpreter runs and from its end on: the interpreter's own flags.
  static TarnwickPythonState askInterpreter(bool holdsLock);
  static std::atomic<bool> _interpreterRuns;

  //! Enters this thread's context among those whose calls other threads read, and finds its
  //! event loops.
  void registerCalls();
  //! How many event loops run on this thread now (QThread::loopLevel()), as a call working on
  //! objects begins on it.
  int loopLevelAsCallBegins()
  {
    callsReadElsewhere();
    return int(_eventLoops->size());
  }
  //! Calls visit(context, data) on each registered context but this thread's until it answers true;
  //! whether it did.
  static bool forEachRegistered(bool (*visit)(TarnwickThreadContext* context, void* data), void* data);
  static void wakeWaitingForACall();
  //! Threads waiting for a call to end: the end of each wakes them.
  static std::atomic<int> _waitingForACall;

  Qt::HANDLE _thread = nullptr;
  //! The stack of the event loops Qt runs on this thread (its thread data's, whose size
  //! QThread::loopLevel() answers), found as the context is registered, and null until then. It
  //! lives as long as the thread calls into Qt: Qt frees a thread's data with the thread.
  const QList<QEventLoop*>* _eventLoops = nullptr;

  //! How many frames the thread has pushed now.
  unsigned _frames = 0;
  TarnwickThreadFrame* _innermostOfKind[TarnwickFrameKindCount] = {};
  //! The lowest address of the thread's stack, read at the first check; (char*)1 where the
  //! platform does not tell.
  char* _stackLow = nullptr;
  Kept* _kept = nullptr;

  //! The lowest address of the thread's stack, null where the platform does not tell.
  const char* stackLow()
  {
    if (!_stackLow) {
      _stackLow = readStackLow();
    }
    return _stackLow == reinterpret_cast<char*>(1) ? nullptr : _stackLow;
  }
  static char* readStackLow();

  //! The innermost call from Python on this thread that gave the interpreter lock up on an
  //! object, else null; it links to the one it nests in.
  const TarnwickCallWithoutLock* _withoutLock = nullptr;

  // Constant-initialized and trivially destroyed, so that a thread reaches it directly, with no
  // call to check for a dynamic initialization; what needs freeing is behind _kept. Initial-exec:
  // the library is loaded with the program (or early enough for the static block's spare room),
  // so every use is one load off the thread pointer, not a call to find the library's block.
  static __thread TarnwickThreadContext _here __attribute__((tls_model("initial-exec")));
};

//! A frame of this thread's context: pushed by its constructor, popped by its destructor, so it
//! lives on the stack of the code that does what it says.
class TarnwickThreadFrame
{
public:
  TarnwickFrameKind kind() const { return _kind; }
  //! What the frame is about, for a layer below its pusher's to read through the stack: a pointer
  //! and a small mark, whose meaning its kind's row gives (TarnwickThreadFrameKinds.def).
  const void* about() const { return _about; }
  unsigned char mark() const { return _mark; }
  //! The nearest frame of the same kind around this one.
  TarnwickThreadFrame* outerOfKind() const { return _outerOfKind; }
  //! How many frames it is nested in: of two frames of a thread, the deeper one is the inner.
  unsigned depth() const { return _depth; }

  TarnwickThreadFrame(const TarnwickThreadFrame&) = delete;
  TarnwickThreadFrame& operator=(const TarnwickThreadFrame&) = delete;

protected:
  TarnwickThreadFrame(TarnwickFrameKind kind, const void* about, unsigned char mark)
    : _kind(kind), _mark(mark), _about(about)
  {
    TarnwickThreadContext& context = TarnwickThreadContext::here();
    _depth = context._frames++;
    _outerOfKind = context._innermostOfKind[int(kind)];
    context._innermostOfKind[int(kind)] = this;
  }
  ~TarnwickThreadFrame()
  {
    TarnwickThreadContext& context = TarnwickThreadContext::here();
    --context._frames;
    context._innermostOfKind[int(_kind)] = _outerOfKind;
  }
  void setAbout(const void* about) { _about = about; }

private:
  TarnwickFrameKind _kind;
  unsigned char _mark;
  unsigned _depth;
  const void* _about;
  TarnwickThreadFrame* _outerOfKind;
};

//! A frame of one kind, with what its pusher adds (Frame derives from it).
template <class Frame, TarnwickFrameKind Kind>
class TarnwickFrame : public TarnwickThreadFrame
{
public:
  //! The innermost frame of this kind on this thread, else null.
  static Frame* innermost() { return static_cast<Frame*>(TarnwickThreadContext::here().innermost(Kind)); }
  //! The nearest frame of this kind around this one, else null.
  Frame* outerFrame() const { return static_cast<Frame*>(outerOfKind()); }

protected:
  explicit TarnwickFrame(const void* about = nullptr, unsigned char mark = 0) : TarnwickThreadFrame(Kind, about, mark) {}
};

//! A frame, or an object that pushes one, made where the code needs it and ended with the scope
//! that holds it: std::optional without the writes to all of its room that std::optional's
//! constructor makes (a call holds several, made for few calls).
template <class T>
class TarnwickFrameIfNeeded
{
public:
  TarnwickFrameIfNeeded() {}
  ~TarnwickFrameIfNeeded()
  {
    if (_made) {
      _value.~T();
    }
  }

  T& emplace()
  {
    // Marked made once built: a constructor that throws leaves nothing to destroy.
    T* made = new (&_value) T;
    _made = true;
    return *made;
  }
  template <class Argument, class... Arguments>
  T& emplace(Argument&& argument, Arguments&&... arguments)
  {
    T* made = new (&_value) T(std::forward<Argument>(argument), std::forward<Arguments>(arguments)...);
    _made = true;
    return *made;
  }
  explicit operator bool() const { return _made; }
  T* operator->() { return &_value; }
  T& operator*() { return _value; }

private:
  bool _made = false;
  union
  {
    T _value;
  };
};

//! A call from Python into Qt made with the interpreter lock given up: noted in the thread's context
//! right where the lock's hand-off saves the thread's state (made just before the thread state's
//! saver, gone just after it has taken the lock back), linked to the one it nests in, so that a
//! deletion of the object called on another thread waits for the call's end, and one on this
//! thread for the event loop the call may run to return. Other threads read the notes holding the
//! lock, as the note is made and let go of holding it.
class TarnwickCallWithoutLock
{
public:
  //! object: the object called, as its wrapper holds it.
  explicit TarnwickCallWithoutLock(const void* object)
    : _object(object), _outer(TarnwickThreadContext::here()._withoutLock),
      _loopLevel(TarnwickThreadContext::here().loopLevelAsCallBegins())
  {
    TarnwickThreadContext::here()._withoutLock = this;
  }
  ~TarnwickCallWithoutLock()
  {
    TarnwickThreadContext::here()._withoutLock = _outer;
    TarnwickThreadContext::callEnded();
  }
  TarnwickCallWithoutLock(const TarnwickCallWithoutLock&) = delete;
  TarnwickCallWithoutLock& operator=(const TarnwickCallWithoutLock&) = delete;

  const void* object() const { return _object; }
  //! The call this one nests in, else null.
  const TarnwickCallWithoutLock* outer() const { return _outer; }
  //! Whether the call runs an event loop now that it entered: a QObject's blocking function (a
  //! loop's exec(), a dialog's) goes on with it after the loop. Asked on the call's own thread.
  bool blocks() const { return TarnwickThreadContext::here()._eventLoops->size() > _loopLevel; }

private:
  const void* const _object;
  const TarnwickCallWithoutLock* const _outer;
  //! How many event loops ran on the thread as the call began.
  const int _loopLevel;
};

template <class Visit>
bool TarnwickThreadContext::anyCall(Visit visit) const
{
  for (const TarnwickThreadFrame* call = innermost(TarnwickFrameKind::CallOnObjects); call; call = call->outerOfKind()) {
    for (const void* const* object = static_cast<const void* const*>(call->about()); *object; ++object) {
      if (visit(*object)) {
        return true;
      }
    }
  }
  for (const TarnwickCallWithoutLock* call = _withoutLock; call; call = call->outer()) {
    if (visit(call->object())) {
      return true;
    }
  }
  return false;
}

template <class Visit>
bool TarnwickThreadContext::anyFrameElsewhere(TarnwickFrameKind kind, Visit visit)
{
  struct Asked
  {
    TarnwickFrameKind kind;
    Visit* visit;
  } asked{kind, &visit};
  return forEachRegistered(
    [](TarnwickThreadContext* context, void* data) {
      const Asked& asked = *static_cast<const Asked*>(data);
      for (const TarnwickThreadFrame* frame = context->innermost(asked.kind); frame; frame = frame->outerOfKind()) {
        if ((*asked.visit)(frame)) {
          return true;
        }
      }
      return false;
    },
    &asked);
}

template <class Visit>
bool TarnwickThreadContext::anyCallElsewhere(Visit visit)
{
  return forEachRegistered(
    [](TarnwickThreadContext* context, void* visit) {
      return context->anyCall([&](const void* object) { return (*static_cast<Visit*>(visit))(object, context->_thread); });
    },
    &visit);
}
