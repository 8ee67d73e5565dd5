#pragma once
// What a thread is doing, in one place: a stack of frames, each pushed for as long as the thread
// does one thing the runtime must know of (Qt has called into Python, a signal is delivered,
// Python emits one, a container is converted, references are let go of, ...), and the few things
// a thread keeps from one of them to the next (the emissions it guards, the deletions it holds,
// the destructions it began). Every part of the runtime that asks what this thread is doing asks
// its context; no other file of the core declares per-thread state. And the one answer to whether
// Python may run on this thread now, which every part asks as well.
//
// Inside the core only. A frame lives on the stack of the code that pushes it, so frames nest as
// calls do and pushing one allocates nothing; a thread reads and writes only its own context, so
// nothing of it is locked.
#include "TarnwickExport.h"
#include "TarnwickPythonInclude.h"

#include <QList>
#include <QPointer>
#include <QVarLengthArray>

#include <atomic>
#include <cstddef>

class QObject;
class TarnwickCallWithoutLock;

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

//! A QObject argument of an emission: its position in Qt's argument array (1 and up) and the guard
//! the emission set on it while the object was known alive.
struct TarnwickGuardedObject
{
  int position;
  QPointer<QObject> object;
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
  //! Each guarded object's address as the array held it at the emission.
  QVarLengthArray<QObject*, 2> addresses;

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

  //! The innermost frame of this thread, and the innermost frame of a kind; null when none.
  TarnwickThreadFrame* innermost() const { return _innermost; }
  TarnwickThreadFrame* innermost(TarnwickFrameKind kind) const { return _innermostOfKind[int(kind)]; }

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
  //! python() for a caller that holds the lock: Runs, or EndingHere once the interpreter ends.
  static TarnwickPythonState pythonHoldingLock()
  {
    return _interpreterRuns.load(std::memory_order_relaxed) ? TarnwickPythonState::Runs : python();
  }
  //! How many event loops run on this thread now (QThread::loopLevel()).
  static int loopLevel();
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
  //! than this one works on now (marked by its frame, TarnwickCallOnObjectsFrame, or given the lock
  //! up on, TarnwickCallWithoutLock), until visit answers true; whether one did. With the
  //! interpreter lock held: the calls of every thread begin and end only with it held.
  template <class Visit>
  static bool anyCallElsewhere(Visit visit);
  //! Whether a call from Python running on this thread works on object now, as anyCallElsewhere()
  //! finds those of other threads.
  bool callWorksOn(const void* object) const;

  //! Waits, the interpreter lock given up, until a call from Python working on objects ends on
  //! some thread, or a moment has passed; the caller asks again. With the lock held.
  static void waitForACallToEnd();

private:
  friend class TarnwickThreadFrame;
  friend struct TarnwickCallOnObjectsFrame;
  friend class TarnwickCallWithoutLock;
  struct KeptOwner;

  //! python() before the interpreter runs and from its end on: the interpreter's own flags.
  static TarnwickPythonState askInterpreter(bool holdsLock);
  static std::atomic<bool> _interpreterRuns;

  //! Enters this thread's context among those whose calls other threads read.
  void registerCalls();
  static void forEachRegistered(bool (*visit)(TarnwickThreadContext* context, void* data), void* data);
  //! A call working on objects ended on this thread: a thread waiting for one is woken.
  static void callEnded()
  {
    if (_waitingForACall.load(std::memory_order_acquire) > 0) {
      wakeWaitingForACall();
    }
  }
  static void wakeWaitingForACall();
  //! Threads waiting for a call to end: the end of each wakes them.
  static std::atomic<int> _waitingForACall;

  bool _callsRegistered = false;
  Qt::HANDLE _thread = nullptr;

  TarnwickThreadFrame* _innermost = nullptr;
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
  //! The frame this one is nested in, and the nearest frame of the same kind around it.
  TarnwickThreadFrame* outer() const { return _outer; }
  TarnwickThreadFrame* outerOfKind() const { return _outerOfKind; }
  //! How many frames it is nested in: of two frames of a thread, the deeper one is the inner.
  unsigned depth() const { return _depth; }

  TarnwickThreadFrame(const TarnwickThreadFrame&) = delete;
  TarnwickThreadFrame& operator=(const TarnwickThreadFrame&) = delete;

protected:
  explicit TarnwickThreadFrame(TarnwickFrameKind kind)
    : _kind(kind)
  {
    TarnwickThreadContext& context = TarnwickThreadContext::here();
    _outer = context._innermost;
    _outerOfKind = context._innermostOfKind[int(kind)];
    _depth = _outer ? _outer->_depth + 1 : 0;
    context._innermost = this;
    context._innermostOfKind[int(kind)] = this;
  }
  ~TarnwickThreadFrame()
  {
    TarnwickThreadContext& context = TarnwickThreadContext::here();
    context._innermost = _outer;
    context._innermostOfKind[int(_kind)] = _outerOfKind;
  }

private:
  TarnwickFrameKind _kind;
  unsigned _depth;
  TarnwickThreadFrame* _outer;
  TarnwickThreadFrame* _outerOfKind;
};

//! A frame of one kind, with what its pusher adds (Frame derives from it).
template <class Frame, TarnwickFrameKind Kind>
class TarnwickFrame : public TarnwickThreadFrame
{
public:
  static constexpr TarnwickFrameKind frameKind = Kind;

  //! The innermost frame of this kind on this thread, else null.
  static Frame* innermost() { return static_cast<Frame*>(TarnwickThreadContext::here().innermost(Kind)); }
  //! The nearest frame of this kind around this one, else null.
  Frame* outerFrame() const { return static_cast<Frame*>(outerOfKind()); }

protected:
  TarnwickFrame() : TarnwickThreadFrame(Kind) {}
};

//! How Qt goes on with an object once the Python code it called returns.
enum class TarnwickQtGoesOn : unsigned char
{
  //! Qt reads nothing of the object after (a meta call of a Python subclass).
  Nothing,
  //! Qt runs a function of the object, which reads it again once Python returns without asking
  //! whether it still lives: the event dispatch around an override, a signal's emitter.
  ReadingIt,
  //! Qt emits a signal of the object and goes on only while the object lives: Python emitted it,
  //! or its emitter tests a guard after each handler.
  WhileItLives
};

//! A signal delivered to a Python handler or slot (TarnwickSignalReceiver): what the frame of its
//! call says of it beside its sender.
struct TarnwickSignalDelivery
{
  //! The receiver Qt calls (null once it is deleted, in the middle of its delivery perhaps), and the
  //! object whose method it calls, which may ask who sent the signal; null when it lives alone.
  const QObject* receiver;
  const QObject* owner;
  //! The sender's destroyed() delivered in its destruction: the sender, and its ancestors deleting
  //! it as their child, are whole in memory until the handler returns.
  bool inSendersDestruction;
  //! Qt's argument array of the delivery, and the guards the emission took of its QObject
  //! arguments (null when it took none).
  void** arguments;
  const TarnwickGuardedObjects* guards;
};

namespace TarnwickPainting {
class CallScope;
}

//! Qt has called into Python on this thread: pushed by the one entry from C++ into Python
//! (TarnwickPythonEntry) for as long as the Python code runs, and for a signal's delivery by its
//! receiver, around the entry. While any is pushed, Qt may be inside a destruction below.
struct TarnwickCalledByQtFrame : TarnwickFrame<TarnwickCalledByQtFrame, TarnwickFrameKind::CalledByQt>
{
  TarnwickCalledByQtFrame(QObject* object, TarnwickQtGoesOn goesOn, TarnwickSignalDelivery* delivery = nullptr)
    : object(object), goesOn(goesOn), delivery(delivery)
  {
  }

  //! The object Qt runs a function of (an override's, a signal's sender, whose emitter goes on
  //! once the handler returns), else null: Python deleting it, or an object it belongs to, must wait
  //! until Qt's function has returned.
  QObject* const object;
  const TarnwickQtGoesOn goesOn;
  //! The signal delivered, else null.
  TarnwickSignalDelivery* const delivery;
  //! The painters the Python code begins, ended as it returns, where the entry ends them: else null.
  TarnwickPainting::CallScope* painting = nullptr;

  //! The innermost frame of a signal's delivery on this thread, and the next one around this frame.
  static TarnwickCalledByQtFrame* innermostDelivery() { return nextDelivery(innermost()); }
  TarnwickCalledByQtFrame* outerDelivery() const { return nextDelivery(outerFrame()); }

private:
  static TarnwickCalledByQtFrame* nextDelivery(TarnwickCalledByQtFrame* frame)
  {
    while (frame && !frame->delivery) {
      frame = frame->outerFrame();
    }
    return frame;
  }
};

//! A call from Python into Qt works on objects on this thread: the QObject called where the call
//! gives the interpreter lock up, and the plain objects that use parts they let go of, the object
//! called or among its arguments (a stream given to a renderer). It may give the lock up, or run
//! Python code that does: a deletion of one of them on another thread waits for its end, and their
//! parts' deletions wait for it to let go of them. (A plain object called with the lock given up is
//! noted by the hand-off alone: TarnwickCallWithoutLock.) Made and ended with the lock held.
struct TarnwickCallOnObjectsFrame : TarnwickFrame<TarnwickCallOnObjectsFrame, TarnwickFrameKind::CallOnObjects>
{
  TarnwickCallOnObjectsFrame() : loopLevel(TarnwickThreadContext::loopLevel())
  {
    TarnwickThreadContext& context = TarnwickThreadContext::here();
    if (!context._callsRegistered) {
      context.registerCalls();
    }
  }
  ~TarnwickCallOnObjectsFrame() { TarnwickThreadContext::callEnded(); }

  //! Whether the call works on object.
  bool worksOn(const void* object) const { return objects.contains(object); }
  //! Whether the call runs an event loop now that it entered (a loop's exec(), a dialog's): a
  //! blocking function, which goes on with the objects it works on once the Python code it runs
  //! returns.
  bool blocks() const { return TarnwickThreadContext::loopLevel() > loopLevel; }

  //! How many event loops ran on this thread as the call began.
  const int loopLevel;

  QVarLengthArray<const void*, 2> objects;
};

//! A call from Python into Qt made on a plain object with the interpreter lock given up: noted in the
//! thread's context right where the lock's hand-off saves the thread's state (made just before the
//! thread state's saver, gone just after it has taken the lock back), linked to the one it nests
//! in, so that a deletion of the object on another thread waits for the call's end. Other threads
//! read the notes holding the lock, as the note is made and let go of holding it.
class TarnwickCallWithoutLock
{
public:
  //! object: the object called, as its wrapper holds it.
  explicit TarnwickCallWithoutLock(const void* object)
    : _context(TarnwickThreadContext::here()), _object(object), _outer(_context._withoutLock)
  {
    _context._withoutLock = this;
    if (!_context._callsRegistered) {
      _context.registerCalls();
    }
  }
  ~TarnwickCallWithoutLock()
  {
    _context._withoutLock = _outer;
    TarnwickThreadContext::callEnded();
  }
  TarnwickCallWithoutLock(const TarnwickCallWithoutLock&) = delete;
  TarnwickCallWithoutLock& operator=(const TarnwickCallWithoutLock&) = delete;

private:
  friend class TarnwickThreadContext;
  TarnwickThreadContext& _context;
  const void* const _object;
  const TarnwickCallWithoutLock* const _outer;
};

template <class Visit>
bool TarnwickThreadContext::anyCallElsewhere(Visit visit)
{
  struct Data
  {
    Visit* visit;
    bool found;
  } data{&visit, false};
  forEachRegistered(
    [](TarnwickThreadContext* context, void* raw) {
      Data* data = static_cast<Data*>(raw);
      for (const TarnwickCallOnObjectsFrame* call =
             static_cast<const TarnwickCallOnObjectsFrame*>(context->innermost(TarnwickFrameKind::CallOnObjects));
           call; call = call->outerFrame()) {
        for (const void* object : call->objects) {
          if ((*data->visit)(object, context->_thread)) {
            data->found = true;
            return true;
          }
        }
      }
      for (const TarnwickCallWithoutLock* call = context->_withoutLock; call; call = call->_outer) {
        if ((*data->visit)(call->_object, context->_thread)) {
          data->found = true;
          return true;
        }
      }
      return false;
    },
    &data);
  return data.found;
}
