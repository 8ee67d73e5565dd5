#pragma once
// The parts objects use without noticing their deletion (a stream's device, an editor's
// document, a view's header): who uses a part now, and what a deletion, another parent or a
// second user does while a live user answers it. One table holds the rule for each kind of part
// (TarnwickPartKinds.def); this is the one place that reads it.
//
// A user is found by asking its getter now, never by what was once given: the objects a part
// was given to (by a setter or a constructor) or answered by (a getter whose result the
// descriptions mark unwatched) are remembered by the part's address, and a part Qt made is also
// asked about of its ancestors. A user inside its destructor (no longer of its getter's class)
// is not asked: it lets go of nothing and reads no part it could let go of, but what it cannot
// let go of the rest of its destruction may read or delete yet, so that part's deletion waits
// until the destruction is over; a part deleted later goes after its users' own deferred
// deletions. The rest runs with the interpreter lock held, on the thread the objects live in; the
// deferred deletions' bookkeeping (deletionDeferred, deletionDue) takes what it needs itself. A
// user living in another thread lets go on its own thread, never on the part's. A plain user (a
// stream), of no thread, lets go on the part's, but never while a call on it runs (CallOnUsers).
#include "TarnwickWrapperRecords.h"

#include <QByteArray>
#include <QVarLengthArray>

class QObject;
class TarnwickClassInfo;
class TarnwickSlotInfo;

class TARNWICK_EXPORT TarnwickPartUses
{
public:
  // ---------------------------------------------------------------- what gave a part

  //! A setter or constructor of user's class gave user the part (a wrapper, else nothing is
  //! noted) as its argument `position` of args (its other numbers pick what is set: a column).
  static void given(TarnwickInstanceWrapper* user, PyObject* part, TarnwickSlotInfo* setter, PyObject* args,
                    int position);
  //! A getter of user's class answered the part (result), a part of user's own.
  static void answered(TarnwickInstanceWrapper* user, PyObject* part, TarnwickSlotInfo* getter);
  //! The wrapper of a user goes: what it alone stood for (a plain object, a constructor's object
  //! not yet made) is no user any more; a QObject it wrapped is remembered by itself.
  static void wrapperGoes(const TarnwickInstanceWrapper* wrapper);

  // ---------------------------------------------------------------- decisions

  //! Why Python may not delete the object (or plain object) now, else empty: a live user that
  //! will not let go answers it. self: its wrapper, or null.
  static QByteArray deletionRefusal(const TarnwickInstanceWrapper* self, QObject* object, void* plainObject);
  //! Whether Python deleting the plain object (deletionRefusal() refused nothing) would delete it
  //! under a user inside its destructor that keeps it (a tree its header item): Qt deletes such
  //! a part with the user, so Python lets go of it and leaves it to them. A plain object has no
  //! deletion that could wait until the destruction is over, as a QObject's does.
  static bool deletedByKeeperInDestructor(const TarnwickInstanceWrapper* self, void* plainObject);
  //! Why the object may not have newParent (null: none), else empty. The same parent is no change.
  static QByteArray reparentRefusal(const TarnwickInstanceWrapper* self, QObject* object, const QObject* newParent);
  //! Whether the object, given no parent, stays C++'s: a live user answers it and keeps it so.
  static bool keptAliveWithoutParent(QObject* object);
  //! Why the setter may not give user the part (a ValueError; converted: what its wrapper was
  //! converted to for the call), else empty: another thread is deleting the part (see
  //! DeletedWithoutLock); or Qt keeps such a part for one user, and another live one answers it.
  static QByteArray givingRefusal(TarnwickInstanceWrapper* user, TarnwickSlotInfo* setter, PyObject* part,
                                  const void* converted);

  // ---------------------------------------------------------------- calls on plain users

  //! Whether the class's objects are plain (not QObject) users of a part they let go of (a
  //! stream's device): calls on them are marked with CallOnUsers.
  static bool usesPartsItLetsGo(TarnwickClassInfo* info);

  //! Marks, for its lifetime, a call that works on plain users of parts they let go of (the
  //! stream called, a stream given as an argument). The call may give the interpreter lock up,
  //! or run Python code that does; meanwhile the user is not asked about its parts, nor made to
  //! let go of one on another thread, and delete() of the user is refused. A deletion of a part it
  //! may use waits for the call's end, which lets the user go of it and posts the deletion again,
  //! decided anew on the part's thread. A destruction that cannot wait (Qt deleting a device
  //! Python made) waits on its thread, the lock given up, until the call's end has let go of it.
  //! Made and ended with the lock held; a call of another class makes none.
  class CallOnUsers
  {
  public:
    CallOnUsers() = default;
    ~CallOnUsers();
    CallOnUsers(const CallOnUsers&) = delete;
    CallOnUsers& operator=(const CallOnUsers&) = delete;
    //! The call works on the plain object (as its wrapper holds it) from now on.
    void add(const void* user);

  private:
    QVarLengthArray<const void*, 2> _users;
  };

  // ---------------------------------------------------------------- a part goes

  //! What Python deleting the object now (delete(), or the last reference to a wrapper that owns
  //! it) comes to, decided once.
  enum class DeletionNow
  {
    //! Its users, and those of the parts below it that it takes along, let go: delete it.
    Goes,
    //! Letting go deleted it already (a setter deletes the part it replaces when it owns it).
    AlreadyGone,
    //! Only users inside their own destructors keep it (a completer deleting its popup there, an
    //! engine reading its root context): it goes when that is over (deleteLater(), done). Or users
    //! waiting for their own deferred deletions: it goes right after theirs.
    PutOff,
    //! A living user that cannot let go reads it, or a part below it: it stays.
    Kept
  };
  static DeletionNow deletionNow(QObject* object);
  //! A script put the object's deletion off, on any thread (deleteLater(), a DeferredDelete event
  //! it made, a close() of a widget with WA_DeleteOnClose, delete() of an object of another
  //! thread): it is decided when it comes due (a part may be given to a user meanwhile), and its
  //! users let go then. Qt's own deferred deletions are not decided. Needs no interpreter lock.
  static void deletionDeferred(QObject* object);
  //! A deferred deletion reaches the object, on its own thread before Qt deletes it: true when it
  //! is refused now (reported as the RuntimeError of deleteLater()), letting go deleted it, or it
  //! waits for users in another thread to let go there, so that the event goes unused.
  static bool deletionDue(QObject* object);
  //! An object Python made is being destroyed by whatever route (its shell's destructor, before
  //! Qt's own): the users that live on let go, but the one deleting it as its parent.
  static void shellGoing(void* shell);

  //! Python code is about to handle an object's destroyed() on this thread, in a delivery that
  //! says so (TarnwickDeliveringSignalFrame): the object, or an ancestor deleting it as its child,
  //! is being destroyed, and a user among them still uses what it cannot let go of, which its
  //! destruction may read or delete yet. What a decision asked before is asked again after.
  static void destructionHandled();

  //! Marks, for its lifetime, that Python deletes the object with the interpreter lock given up
  //! (a pool's destructor waits for its jobs, which may need it): its users let go as the
  //! deletion was decided and as its shell went, and another thread may give it to none
  //! meanwhile, which would read it freed. Made and ended with the lock held.
  class DeletedWithoutLock
  {
  public:
    explicit DeletedWithoutLock(const QObject* object);
    ~DeletedWithoutLock();
    DeletedWithoutLock(const DeletedWithoutLock&) = delete;
    DeletedWithoutLock& operator=(const DeletedWithoutLock&) = delete;

  private:
    const QObject* _object;
  };

  //! Marks, for its lifetime, that Python decides one deletion (deletionRefusal(), then
  //! deletionNow()): each user's getter is asked once, until a user lets go, whose setter runs
  //! code that may change what the others answer.
  class DecidingDeletion
  {
  public:
    DecidingDeletion();
    ~DecidingDeletion();
    DecidingDeletion(const DecidingDeletion&) = delete;
    DecidingDeletion& operator=(const DecidingDeletion&) = delete;

  private:
    //! It keeps the answers its deletion's users give, as no decision around it does.
    bool _opened = false;
  };

  //! Whether any part was ever recorded as given or answered (read without the lock: what is
  //! destroyed before the first one needs no look).
  static bool anyPartGiven();

  //! Python made the object (it is one of the generated shell classes), whichever wrapper stands
  //! for it now.
  static bool madeByPython(const QObject* object);
};
