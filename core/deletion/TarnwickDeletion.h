#pragma once
// The deletions of wrapped objects: one decision that every route to a deletion asks
// (TarnwickDeletionRoutes.def), with the same checks in the same order, and what a deletion waits
// for until it is decided again. The route only chooses how a refusal shows: raised by the call
// that asked, reported as deleteLater()'s RuntimeError when the deletion comes due, or the object
// left to C++.
//
// The decision reads the object's life record (TarnwickObjectLife.h), the calls Qt makes into
// Python on this thread (the frames of its context), the calls from Python running on the object
// on other threads, and the policy of the parts (TarnwickPartUses.h): who uses the object without
// noticing its deletion, and what letting go of it does. A deletion put off (held while Qt runs a
// function of the object, waiting for its users' destructions or deletions, for calls on its plain
// users to end, for its users in another thread to let go there) is asked anew, and posted again to
// the object's thread as a deferred deletion Qt delivers, whose due time decides it again.
#include "TarnwickExport.h"
#include "TarnwickObjectLife.h"
#include "TarnwickPartUses.h"
#include "TarnwickThreadContext.h"
#include "TarnwickWrapperRecords.h"

#include <QByteArray>
#include <QVarLengthArray>

#include <atomic>

class QObject;

//! How Qt goes on with an object once the Python code it called returns: the mark of a frame of
//! kind CalledByQt, whose object a deletion of it, or of an object it belongs to, waits for.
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

namespace TarnwickDeletion {

//! What a deletion asked now comes to.
enum class Verdict
{
  //! It may go now: the caller deletes it (goNow() for a QObject).
  Goes,
  //! Its destruction is under way already (a handler of a signal its destructors emit asked): it
  //! goes through as the deletion of an object gone, and nothing is deleted twice.
  AlreadyGoing,
  //! Letting go deleted it already (a setter deletes the part it replaces when it owns it).
  AlreadyGone,
  //! It goes later, by itself: a deferred deletion decided anew when it comes due.
  PutOff,
  //! A user keeps it, the application owns it, or (at its last reference) Python does not: refused,
  //! as the route shows it.
  Refused,
  //! A user inside its destructor deletes it there: Python lets go of it, and leaves it to them.
  LeftToUser,
  //! The interpreter's end stopped what its destruction would wait for (a pool's jobs): it stays,
  //! the process ends without it, and Python lets go of it.
  Stays
};

namespace detail {
//! decide() but for the answers it gives at once.
TARNWICK_EXPORT Verdict decide(TarnwickDeletionRoute route, QObject* object, void* plainObject, const char* name,
                               const TarnwickInstanceWrapper* wrapper);

struct Queued;
//! The first of the deletions put off (TarnwickDeletion.cpp), null while none waits: the queue's
//! own head, read without its mutex where a call ends, which most often finds none.
TARNWICK_EXPORT extern std::atomic<Queued*> firstPutOff;
//! How many calls from Python, on any thread, change QObject trees now (CallOnObjects): written
//! and read with the interpreter lock held, so that a deletion asks no thread while none does.
TARNWICK_EXPORT extern std::atomic<int> treesChanging;
//! waitForTreeChangesElsewhere() but for the answer it gives at once.
TARNWICK_EXPORT bool waitForTreeChanges(QObject* object, TarnwickInstanceWrapper* wrapper, bool untold);
}  // namespace detail

//! Whether the application owns the object (the application itself, its style, its screens, its
//! clipboard, ...): the application, or the host, deletes it; Python never does, nor gives it
//! another parent.
TARNWICK_EXPORT bool applicationOwns(const QObject* object);

//! Decides whether Python may delete the object now (a QObject, or the plain object of a wrapper),
//! and what that comes to, by the route; a refusal shows as the route's refusal column says
//! (delete()'s raised, the Python error set). name: how a refusal names it (the wrapper's class);
//! wrapper: the wrapper that asks (for the last reference, the one that goes). With the interpreter
//! lock held, on the object's thread for a QObject that lives in a running one.
//! Inline: the last reference of every wrapper asks, and most are answered at once.
inline Verdict decide(TarnwickDeletionRoute route, QObject* object, void* plainObject, const char* name,
                      const TarnwickInstanceWrapper* wrapper)
{
  if (route == TarnwickDeletionRoute::LastReference) {
    // Python deletes only what it owns, and of a QObject only one without a parent, which deletes
    // it with itself: the rest is C++'s. A plain object never given to a user goes with its
    // wrapper, as most do: nothing else reads it.
    if (!wrapper->ownedByRuntime || (object && object->parent())) {
      return Verdict::Refused;
    }
    if (plainObject && (!TarnwickPartUses::anyPartGiven() || !TarnwickPartUses::isRecorded(plainObject))) {
      return Verdict::Goes;
    }
  }
  return detail::decide(route, object, plainObject, name, wrapper);
}
//! Deletes the QObject decided Goes: once the calls from Python on it on other threads have ended,
//! its destruction begun in its record (with the lock given up where its destructor waits for
//! threads that may need it: a pool's). wrapper: the one letting go of it, out of the wrapper map by
//! now, whose uses on other threads meanwhile are refused as those of an object deleted.
TARNWICK_EXPORT void goNow(QObject* object, TarnwickInstanceWrapper* wrapper);

//! A script asks Qt for a deferred deletion of the object (deleteLater() from Python on any
//! thread, a DeferredDelete event it posts or sends, close() of a widget with WA_DeleteOnClose):
//! it is decided when it comes due on the object's thread (a part may be given to a user
//! meanwhile). Any thread; no lock needed. deleteLater() of what the application owns throws its
//! refusal (TarnwickRefusal) at once: it would be refused whenever it came due.
TARNWICK_EXPORT void deferred(QObject* object, TarnwickDeletionRoute route);

//! A script names a member of receiver to Qt, for Qt to invoke by its name (the slot of a connect
//! by signatures, the member of a single-shot timer), given normalized without its code: where it
//! names deleteLater(), the deferred deletions Qt posts of receiver are the script's, decided as
//! deleteLater() is (TarnwickBindingSupport::memberNamed() reads the name).
TARNWICK_EXPORT void memberNamed(QObject* receiver, const QByteArray& name);

//! Installs the event hook that decides deferred deletions as they come due, on every thread, and
//! holds those a call Qt makes on the object's behalf reads after. Once per process.
TARNWICK_EXPORT void install();

//! A call Qt made into Python on this thread has returned: the deletions it held, of objects no
//! call involves any more, are posted again, as deleteLater() would at the end of the call.
TARNWICK_EXPORT void callFromQtReturned();

//! Whether a call Qt makes on this thread runs a function of object or of one of its descendants,
//! which deleting object would delete too (an override of it, a handler of a signal it emits).
TARNWICK_EXPORT bool involves(const QObject* object);

//! An object Python made is being destroyed by whatever route (its shell's destructor, before Qt's
//! own, which began its destruction in its record): the users that live on let go of it, once the
//! calls from Python on them on other threads have ended. shell: the object as its shell is,
//! object: its QObject (null for a plain one). With the interpreter lock held.
TARNWICK_EXPORT void shellDestroyed(void* shell, QObject* object);

//! The destruction of the object's tree is about to begin, on a thread where other threads run
//! meanwhile: the calls from Python on other threads that change the tree (give one in it a child,
//! or take one) end first, its own destruction begun meanwhile so that new ones are refused, before
//! anything reads the tree. Whether there were any. With the interpreter lock held.
//! Inline: every deletion asks, and most find no call changing trees.
inline bool waitForTreeChangesElsewhere(QObject* object, TarnwickInstanceWrapper* wrapper, bool untold)
{
  return detail::treesChanging.load(std::memory_order_relaxed) && detail::waitForTreeChanges(object, wrapper, untold);
}

//! Waits, the lock given up meanwhile (they need it to end), until the calls from Python on the
//! object or a descendant that other threads run have returned: its destruction frees them all
//! (Qt's own too, where a shell's destructor tells it). Once the interpreter's end has closed,
//! they never return. With the interpreter lock held.
TARNWICK_EXPORT void waitForCallsElsewhere(QObject* object);

//! Marks, for its lifetime, a call from Python that works on plain objects that use parts they let
//! go of (the object called, objects among its arguments), or changes QObject trees, in a frame
//! pushed at the first (the object of a call that gives the lock up is noted by the hand-off,
//! TarnwickCallWithoutLock).
//! Meanwhile a deletion of one of them on another thread waits for the call's end, and a part's
//! deletion waits for its plain users in the call to let go of it then; a deletion held for a
//! QObject's blocking function the call ran is decided then. Made and ended with the interpreter
//! lock held, around the call's result (which may be a child of the object: a menu's action).
class TARNWICK_EXPORT CallOnObjects
{
public:
  ~CallOnObjects()
  {
    if (detail::firstPutOff.load(std::memory_order_acquire)) {
      callEnds();
    }
    if (_frame) {
      if (!_frame->trees.isEmpty()) {
        detail::treesChanging.fetch_sub(1, std::memory_order_relaxed);
      }
      TarnwickThreadContext::callEnded();
    }
  }

  //! The call works on the plain object (as its wrapper holds it) from now on.
  void add(const void* object)
  {
    Frame& frame = _frame ? *_frame : _frame.emplace();
    frame.objects.insert(frame.objects.size() - 1, object);
    frame.setAbout(frame.objects.constData());
  }
  //! The call changes the tree of the QObject, if any (gives it a child, or takes one from it):
  //! meanwhile a deletion on another thread of a tree that holds it waits for the call's end before
  //! it reads that tree, which the call may be changing, and what the call moves may have left.
  void changesTreeOf(const QObject* object)
  {
    if (object) {
      Frame& frame = _frame ? *_frame : _frame.emplace();
      if (frame.trees.isEmpty()) {
        detail::treesChanging.fetch_add(1, std::memory_order_relaxed);
      }
      frame.trees.append(object);
    }
  }
  //! The QObjects whose trees the call of the frame, another thread's perhaps, changes.
  static const QVarLengthArray<const QObject*, 2>& treesChangedIn(const TarnwickThreadFrame* frame)
  {
    return static_cast<const Frame*>(frame)->trees;
  }

private:
  //! The deletions held for the call are decided, and the users that deletions wait for and the
  //! call worked on let go, now it ends.
  void callEnds();

  //! The frame is about the objects, a list that ends in null.
  struct Frame : TarnwickFrame<Frame, TarnwickFrameKind::CallOnObjects>
  {
    Frame()
    {
      setAbout(objects.constData());
      TarnwickThreadContext::here().callsReadElsewhere();
    }
    using TarnwickThreadFrame::setAbout;
    QVarLengthArray<const void*, 3> objects{nullptr};
    QVarLengthArray<const QObject*, 2> trees;
  };
  TarnwickFrameIfNeeded<Frame> _frame;
};

}  // namespace TarnwickDeletion
