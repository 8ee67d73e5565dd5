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
// deletions. This is the policy: what a deletion decides of it, and what a deletion put off
// waits for until then, are the deletion's (TarnwickDeletion.h). It runs with the interpreter lock
// held, on the thread the objects live in. A user living in another thread lets go on its own
// thread, never on the part's. A plain user (a stream), of no thread, lets go on the part's, but
// never while a call on it runs (TarnwickDeletion::CallOnObjects).
#include "TarnwickThreadContext.h"
#include "TarnwickWrapperRecords.h"

#include <QByteArray>
#include <QList>

#include <functional>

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

  // ---------------------------------------------------------------- what a deletion asks

  //! Whether nothing can use the object unnoticed: it has no ancestor that could answer it, and
  //! nothing gave it or answered it, nor a child it takes along. Most deletions are of such
  //! objects, whatever the parts recorded elsewhere.
  static bool standsAlone(QObject* object);

  //! What keeps a part from going now: a user that cannot let go of it answers it, or one of a
  //! part below it that its deletion takes along.
  struct Keepers
  {
    //! Whether any user keeps it.
    bool kept = false;
    //! The refusal that names the first keeper a refusal can name (one that only puts the
    //! deletion off has none).
    QByteArray refusal;
    //! The keepers' states: one lives on; one waits for its own deferred deletion (and may read
    //! the part until it goes). The others are inside their destructors.
    bool living = false;
    bool waiting = false;
    //! One lives on that cannot let go of it (a message box of its check box).
    bool livingCannotLetGo = false;
    //! The keepers waiting for their deferred deletions.
    QList<QObject*> waitingUsers;
  };
  //! The keepers of the part (a plain object, or partObject), named name in the refusal.
  static Keepers keepersOf(const char* name, const void* part, QObject* partObject);
  //! Whether a call from Python works on the plain object now, on any thread (see CallsNoHindrance).
  static bool inCall(const void* plainObject);
  //! A user living in another thread that has to let go of the object, or of a part below it that
  //! its deletion takes along, before it goes; else null.
  static QObject* userElsewhere(QObject* object);
  //! The plain users in a call now that use the object, or a part below it that its deletion
  //! takes along; or the plain part.
  static QList<const void*> usersInCalls(QObject* object);
  static QList<const void*> usersInCalls(const void* plainPart);

  // ---------------------------------------------------------------- letting go

  //! The users of the object, and of the parts below it, that live on let go of them (but those
  //! living in another thread); false when that deleted the object.
  static bool letGoOf(QObject* object);
  //! What the thread of a user living elsewhere runs there to let go of the object and the parts
  //! below it, found now on the object's own thread: only their records are read there.
  static std::function<void()> lettingGoHere(QObject* object);
  //! A call on the plain user has ended: the other users let go of the part (the object and the
  //! parts below it, or a plain part a destruction on waitingThread waits for, whose calls there
  //! are below it), and the uses of it the user no longer answers are forgotten.
  static void callOnUserEnded(const void* user, const void* part, QObject* partObject, Qt::HANDLE waitingThread);
  //! C++ destroys the object a part record may have (its shell's destructor, before its C++
  //! class's): the users that live on let go of it whole, but a parent deleting it as its child.
  static void destroyedByCpp(void* shell, QObject* object);
  //! Whether the part has a record of users (one being let go of has none meanwhile).
  static bool isRecorded(const void* part);
  //! Forgets the part's record.
  static void forgetPart(const void* part);
  //! How many times a use was recorded: what was decided from the records holds while it is
  //! unchanged.
  static quint64 recordings();

  // ---------------------------------------------------------------- refusals

  //! Why the object may not have newParent (null: none), else empty. The same parent is no change.
  static QByteArray reparentRefusal(const TarnwickInstanceWrapper* self, QObject* object, const QObject* newParent);
  //! Whether the object, given no parent, stays C++'s: a live user answers it and keeps it so.
  static bool keptAliveWithoutParent(QObject* object);
  //! Why the setter may not give user the part (a ValueError; converted: what its wrapper was
  //! converted to for the call), else empty: another thread is deleting the part (see
  //! DeletedWithoutLock); or Qt keeps such a part for one user, and another live one answers it.
  static QByteArray givingRefusal(TarnwickInstanceWrapper* user, TarnwickSlotInfo* setter, PyObject* part,
                                  const void* converted);

  //! Whether the class's objects are plain (not QObject) users of a part they let go of (a
  //! stream's device): calls on them are marked (TarnwickDeletion::CallOnObjects).
  static bool usesPartsItLetsGo(TarnwickClassInfo* info);

  //! Python code handles an object's destroyed() on this thread, in its destruction, for the
  //! frame's lifetime (pushed by the signal's receiver around the delivery): the object, or an
  //! ancestor deleting it as its child, is being destroyed, and a user among them still uses what
  //! it cannot let go of, which its destruction may read or delete yet. What a decision asked
  //! before is asked again after.
  struct HandlingDestruction : TarnwickFrame<HandlingDestruction, TarnwickFrameKind::HandlingDestruction>
  {
    explicit HandlingDestruction(const QObject* object);
  };

  //! Marks, for its lifetime, that Python decides one deletion (TarnwickDeletion::decide()): each
  //! user's getter is asked once, until a user lets go, whose setter runs code that may change
  //! what the others answer.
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

};
