// The one decision of every route to a deletion, and what a deletion waits for (TarnwickDeletion.h).
#include "TarnwickDeletion.h"

#include "TarnwickEnteringMethod.h"
#include "TarnwickErrorReporter.h"
#include "TarnwickEventLoopLock.h"
#include "TarnwickInterpreterEnd.h"
#include "TarnwickObjectPtr.h"
#include "TarnwickPainting.h"
#include "TarnwickPartUses.h"
#include "TarnwickQtDeletionState.h"
#include "TarnwickRefusal.h"

#include <QClipboard>
#include <QCoreApplication>
#include <QDeadlineTimer>
#include <QDrag>
#include <QEvent>
#include <QEventLoop>
#include <QInputMethod>
#include <QList>
#include <QMutex>
#include <QPointer>
#include <QScreen>
#include <QSessionManager>
#include <QStyle>
#include <QStyleHints>
#include <QThread>
#include <QWidget>
#include <QtCore/private/qeventloop_p.h>
#include <QtCore/private/qthread_p.h>

#include <algorithm>
#include <atomic>
#include <memory>
#include <optional>
#include <utility>

namespace {

using Asked = TarnwickObjectLife::Asked;
using TarnwickDeletion::Verdict;

// ---------------------------------------------------------------- the routes

enum class RefusalShows
{
  Raised,
  Reported,
  LeftToCpp
};

RefusalShows refusalOn(TarnwickDeletionRoute route)
{
  switch (route) {
#define TARNWICK_DELETION_ROUTE(name, refusal)                                                                         \
  case TarnwickDeletionRoute::name:                                                                                    \
    return RefusalShows::refusal;
#include "TarnwickDeletionRoutes.def"
#undef TARNWICK_DELETION_ROUTE
  }
  return RefusalShows::Raised;
}

//! Shows a deletion refused as the route's refusal column says: raised by the call that asked, or
//! reported as deleteLater()'s RuntimeError where nothing can raise (as it came due), or not at all
//! where the object is left to C++.
void showRefusal(TarnwickDeletionRoute route, bool due, const QByteArray& refusal)
{
  switch (refusalOn(route)) {
  case RefusalShows::Raised:
    if (!due) {
      PyErr_SetString(PyExc_RuntimeError, refusal.constData());
      return;
    }
    [[fallthrough]];
  case RefusalShows::Reported:
    PyErr_SetString(PyExc_RuntimeError, ("deleteLater(): " + refusal).constData());
    TarnwickErrorReporter::report(false);
    return;
  case RefusalShows::LeftToCpp:
    return;
  }
}

//! The runtime deletes the object on this thread, with the interpreter lock held: by delete, or by
//! the deferred deletion event it sends it (event). Its destruction is under way here meanwhile:
//! the object's life record asks the stack whether this thread deletes it (the frame is about it).
struct DeletingObject : TarnwickFrame<DeletingObject, TarnwickFrameKind::DeletingObject>
{
  DeletingObject(const QObject* object, const QEvent* event) : TarnwickFrame(object), event(event) {}
  const QEvent* const event;
};

// ---------------------------------------------------------------- calls Qt makes on an object's behalf

//! An object and its descendants, which its deletion deletes with it. Its descendants are listed at
//! the first question the object itself does not answer: most questions are answered before. Only
//! the tree is walked, never an object asked about, which may be gone.
class Tree
{
public:
  explicit Tree(QObject* root) : _root(root) {}

  bool holds(const void* object)
  {
    if (object == _root) {
      return true;
    }
    const QList<QObject*>& children = below();
    return std::find(children.cbegin(), children.cend(), object) != children.cend();
  }
  //! The object, then each descendant.
  template <class Visit>
  void forEach(Visit visit)
  {
    visit(_root);
    for (QObject* child : below()) {
      visit(child);
    }
  }

private:
  const QList<QObject*>& below()
  {
    if (!_below) {
      _below = _root->findChildren<QObject*>();
    }
    return *_below;
  }

  QObject* const _root;
  std::optional<QList<QObject*>> _below;
};

// The object a frame of a call Qt makes on an object's behalf runs a function of, where how Qt goes
// on with it counts; else null.
template <typename Counts>
const QObject* runningObject(const TarnwickThreadFrame* frame, Counts counts)
{
  const auto goesOn = TarnwickQtGoesOn(frame->mark());
  return goesOn != TarnwickQtGoesOn::Nothing && counts(goesOn) ? static_cast<const QObject*>(frame->about()) : nullptr;
}

// Whether a call on this thread whose way of going on counts runs a function of object or of one
// of its descendants (a running object Qt may have deleted meanwhile is only compared).
template <typename Counts>
bool involvedIn(const QObject* object, Counts counts)
{
  const TarnwickThreadFrame* innermost = TarnwickThreadContext::here().innermost(TarnwickFrameKind::CalledByQt);
  if (!object || !innermost) {
    return false;
  }
  Tree tree(const_cast<QObject*>(object));
  for (const TarnwickThreadFrame* frame = innermost; frame; frame = frame->outerOfKind()) {
    const QObject* running = runningObject(frame, counts);
    if (running && tree.holds(running)) {
      return true;
    }
  }
  return false;
}

bool readsAfter(TarnwickQtGoesOn goesOn)
{
  return goesOn == TarnwickQtGoesOn::ReadingIt;
}

}  // namespace

// ---------------------------------------------------------------- the deletions put off

namespace TarnwickDeletion::detail {

//! What a deletion put off waits for before it is decided again.
enum class Waiting : unsigned char
{
  //! The Qt function running on the object's behalf, which reads it again once Python returns.
  CallOnItsBehalf,
  //! A call from Python on it, or on one it owns, below on its thread (a loop's exec(), a
  //! dialog's): it goes as that call returns.
  CallOnIt,
  //! Its users' own deferred deletions: it goes right after theirs.
  UsersDeletions,
  //! The calls running on its plain users (a stream on its device): it goes at their end.
  CallsOnUsers
};

//! A deletion put off until what it waits for is over: the one queue of them, of every reason.
struct PutOff
{
  Waiting waiting;
  //! The object whose deletion waits; for a destruction that waits for calls, its address alone.
  QPointer<QObject> object;
  const void* address;
  //! CallOnItsBehalf: the thread whose call holds it. CallsOnUsers: a destruction that waits on
  //! this thread, which the calls' end lets go for, and its count of calls still to end.
  Qt::HANDLE thread = nullptr;
  std::shared_ptr<int> callsLeft;
  //! UsersDeletions: the user it goes right after. CallsOnUsers: the plain user whose calls it
  //! waits for.
  const void* user = nullptr;
  //! How it was asked, to be asked again so.
  Asked asked;
};

//! An entry of the queue: the deletion put off, and the one put off after it (a link of the head's
//! type, so that one walk serves both; read under the mutex alone).
struct Queued : PutOff
{
  std::atomic<Queued*> next{nullptr};
};

//! Linked under the queue's mutex, in the order put off; stored with release, so that a thread
//! which finds an entry there finds it whole once it takes the mutex.
std::atomic<Queued*> firstPutOff{nullptr};
std::atomic<int> treesChanging{0};

}  // namespace TarnwickDeletion::detail

namespace {

using namespace TarnwickDeletion::detail;

QMutex s_queueMutex;

//! The link from the one given on that holds the first entry the predicate picks, or else the
//! queue's end (which holds null). Under the mutex.
template <class Picks>
std::atomic<Queued*>* linkTo(Picks picks, std::atomic<Queued*>* link = &firstPutOff)
{
  for (Queued* entry; (entry = link->load(std::memory_order_relaxed)) && !picks(*entry); link = &entry->next) {
  }
  return link;
}

//! Puts the deletion off; once: unless one of the object waits for the same already.
void putOff(PutOff entry, bool once = true)
{
  QMutexLocker locker(&s_queueMutex);
  std::atomic<Queued*>* link = linkTo([&](const PutOff& other) {
    return once && other.waiting == entry.waiting && other.object == entry.object && other.thread == entry.thread &&
           other.user == entry.user && !other.callsLeft;
  });
  if (!link->load(std::memory_order_relaxed)) {
    link->store(new Queued{std::move(entry)}, std::memory_order_release);
  }
}

//! Takes the entries the predicate picks off the queue, in its order.
template <class Picks>
QList<PutOff> takeFromQueue(Picks picks)
{
  QList<PutOff> taken;
  QMutexLocker locker(&s_queueMutex);
  for (std::atomic<Queued*>* link = linkTo(picks); Queued* entry = link->load(std::memory_order_relaxed);
       link = linkTo(picks, link)) {
    link->store(entry->next.load(std::memory_order_relaxed), std::memory_order_release);
    taken.append(std::move(*entry));
    delete entry;
  }
  return taken;
}

template <class Picks>
bool anyInQueue(Picks picks)
{
  QMutexLocker locker(&s_queueMutex);
  return linkTo(picks)->load(std::memory_order_relaxed) != nullptr;
}

//! Stands for a deletion the runtime posts again to the object's thread: Qt delivers its deferred
//! deletion when a deferred deletion of the object would be delivered, in the event loop that
//! posted it, and the hook decides the object's instead. Its own is what Qt deletes then. The
//! object's own deferred deletion, which the runtime used up, cannot be posted again: Qt takes one
//! it holds marked as pending already, and would drop it.
class DeletionTicket : public QObject
{
public:
  explicit DeletionTicket(QObject* object) : _object(object) {}
  QObject* object() const { return _object.data(); }

  //! The ticket's deferred deletion, of a class of its own: the hook tells a ticket by its event, as
  //! the receiver may be of a class Qt built without type information (the web engine's), which
  //! cannot be cast.
  struct Due : QDeferredDeleteEvent
  {
  };

private:
  QPointer<QObject> _object;
};

//! The object's deletion is asked anew and posted again to its thread, to be decided when due.
void postAgain(QObject* object, const Asked& asked)
{
  TarnwickObjectLife::deletionRequested(object, asked);
  auto* ticket = new DeletionTicket(object);
  if (QThread* home = object->thread(); home != ticket->thread()) {
    ticket->moveToThread(home);
  }
  QCoreApplication::postEvent(ticket, new DeletionTicket::Due());
}

//! The object's users in another thread let go there: the user's thread lets them go (and those
//! of the parts below it) at its next event, even one not yet started, then the object's deletion
//! is posted again, to be decided anew when due. Nothing blocks: either thread may be waiting for
//! the other. A user deleted before then lets go by going.
void askUsersAway(QObject* object, QObject* user, const Asked& asked)
{
  Asked again = asked;
  again.waitedForUsers = false;
  again.usersAskedAway = true;
  TarnwickObjectLife::deletionRequested(object, Asked{asked.route, false, true});
  auto goneFirst = std::make_shared<QMetaObject::Connection>();
  const QPointer<QObject> part = object;
  const auto deleteAgain = [part, again]() {
    if (part) {
      postAgain(part.data(), again);
    }
  };
  *goneFirst = QObject::connect(user, &QObject::destroyed, deleteAgain);
  QMetaObject::invokeMethod(
    user,
    [letGo = TarnwickPartUses::lettingGoHere(object), goneFirst, deleteAgain]() {
      QObject::disconnect(*goneFirst);
      TarnwickGILScope lock;
      if (!TarnwickThreadContext::pythonRuns()) {
        return;   // the interpreter has ended: Qt's own end deletes it
      }
      letGo();
      deleteAgain();
    },
    Qt::QueuedConnection);
}

//! The part goes right after the deferred deletions of the users that wait for theirs (their
//! destructors may still read it), decided again then. A user deleted by another route leaves it
//! a deferred deletion of its own.
void putAfterUsers(QObject* part, const QList<QObject*>& users, const Asked& asked)
{
  TarnwickObjectLife::deletionRequested(part, Asked{asked.route, false, asked.usersAskedAway});
  for (QObject* user : users) {
    const bool watched = anyInQueue([&](const PutOff& entry) {
      return entry.waiting == Waiting::UsersDeletions && entry.user == user;
    });
    if (!watched) {
      QObject::connect(user, &QObject::destroyed, [user]() {
        TarnwickGILScope lock;
        // Gone unseen, or its deletion delivered: nothing waits. Else it is decided once the
        // user's destruction is over.
        for (const PutOff& entry : takeFromQueue([&](const PutOff& waiting) {
               return waiting.waiting == Waiting::UsersDeletions && waiting.user == user;
             })) {
          if (QObject* object = entry.object.data(); object && TarnwickObjectLife::deletionAsked(object)) {
            Asked again = entry.asked;
            again.waitedForUsers = true;
            postAgain(object, again);
          }
        }
      });
    }
    putOff(PutOff{Waiting::UsersDeletions, part, part, nullptr, nullptr, user, asked});
  }
}

//! The object's deletion waits for the calls on the plain users to end: the last end lets go of it
//! and posts it again (see callOnObjectsEnded()).
void deleteAfterCalls(QObject* object, const QList<const void*>& users, const Asked& asked)
{
  TarnwickObjectLife::deletionRequested(object, Asked{asked.route, false, asked.usersAskedAway});
  for (const void* user : users) {
    putOff(PutOff{Waiting::CallsOnUsers, object, object, nullptr, nullptr, user, asked});
  }
}

//! Whether a call from Python on another thread than this one (and than except) works on the
//! object. With the interpreter lock held.
bool inCallElsewhere(const void* object, Qt::HANDLE except = nullptr)
{
  return TarnwickThreadContext::anyCallElsewhere([&](const void* called, Qt::HANDLE thread) {
    return thread != except && called == object;
  });
}

//! The part's destruction, which cannot be put off, waits until the calls on its plain users on
//! other threads have let go of it at their end, the lock given up meanwhile (those calls need it
//! to end). Users in a call below on this thread are no hindrance.
void waitForCallsOnUsers(const void* part)
{
  for (;;) {
    const QList<const void*> users = TarnwickPartUses::usersInCalls(part);
    QList<const void*> elsewhere;
    for (const void* user : users) {
      if (inCallElsewhere(user)) {
        elsewhere.append(user);
      }
    }
    if (elsewhere.isEmpty()) {
      return;
    }
    const auto callsLeft = std::make_shared<int>(int(elsewhere.size()));
    for (const void* user : elsewhere) {
      putOff(PutOff{Waiting::CallsOnUsers, nullptr, part, QThread::currentThreadId(), callsLeft, user, Asked()}, false);
    }
    while (*callsLeft > 0 && !TarnwickInterpreterEnd::hasClosed()) {
      TarnwickThreadContext::waitForACallToEnd();
    }
    if (*callsLeft > 0) {
      // The interpreter ends, and the calls with it: nothing lets go any more.
      takeFromQueue([&](const PutOff& entry) { return entry.callsLeft == callsLeft; });
      return;
    }
  }
}

//! Whether a call from Python on another thread changes the object's tree: an object it gives a
//! child or takes one from lies in it. Read up from each of those, never down the tree, which the
//! call may be changing. With the lock held.
bool treeChangedElsewhere(const QObject* object)
{
  if (!TarnwickGILScope::isGILScopeEnabled()) {
    return false;
  }
  return TarnwickThreadContext::anyFrameElsewhere(TarnwickFrameKind::CallOnObjects, [&](const TarnwickThreadFrame* frame) {
    for (const QObject* changed : TarnwickDeletion::CallOnObjects::treesChangedIn(frame)) {
      for (const QObject* above = changed; above; above = above->parent()) {
        if (above == object) {
          return true;
        }
      }
    }
    return false;
  });
}

//! Whether a call from Python on the object or its descendants runs on another thread now, with
//! the interpreter lock given up (each is noted where it gave the lock up). With the lock held.
bool callsOnItElsewhere(QObject* object)
{
  if (!TarnwickGILScope::isGILScopeEnabled()) {
    return false;   // no other thread runs a call from Python now
  }
  Tree tree(object);
  return TarnwickThreadContext::anyCallElsewhere([&](const void* called, Qt::HANDLE) { return tree.holds(called); });
}

//! The objects among object and its descendants whose blocking functions a call from Python on
//! this thread runs, from the call given outwards (null: the innermost): they go on with them once
//! the Python code their event loop runs returns (a loop's exec(), a dialog's).
QList<QObject*> inCallsHere(QObject* object, const TarnwickCallWithoutLock* from)
{
  if (!from) {
    return {};   // most deletions come from no call that gave the lock up
  }
  QList<QObject*> running;
  Tree tree(object);
  for (const TarnwickCallWithoutLock* call = from; call; call = call->outer()) {
    if (call->blocks()) {
      tree.forEach([&](QObject* member) {
        if (call->object() == member && !running.contains(member)) {
          running.append(member);
        }
      });
    }
  }
  return running;
}

//! Asks the loop to return, as its destruction would, unless it was asked already: the code it was
//! given is what its exec() returns. Left out of the sanitizer's type checks: the loop's private
//! data is of a class Qt exports no type information for.
__attribute__((no_sanitize("vptr"))) void askToReturn(QEventLoop* loop)
{
  if (!static_cast<QEventLoopPrivate*>(QObjectPrivate::get(loop))->exit.loadAcquire()) {
    loop->exit();
  }
}

//! Asks the thread's event loop to return, unless it was asked already (see askToReturn()).
__attribute__((no_sanitize("vptr"))) void askToReturn(QThread* thread)
{
  const QThreadPrivate* d = static_cast<const QThreadPrivate*>(QObjectPrivate::get(thread));
  QMutexLocker locker(&d->mutex);
  const bool asked = d->exited;
  locker.unlock();
  if (!asked) {
    thread->quit();
  }
}

//! The object's deletion is held until the calls from Python on this thread that work on it, or on
//! ones it owns, have returned (see callEnds()). Their functions are asked to return, as the
//! object's destruction would: a loop exits, a widget hides (a dialog's or a menu's exec()
//! returns), a drag is cancelled.
void holdForCallsHere(QObject* object, const QList<QObject*>& running, const Asked& asked)
{
  TarnwickObjectLife::deletionRequested(object, Asked{asked.route, false, asked.usersAskedAway});
  putOff(PutOff{Waiting::CallOnIt, object, object, QThread::currentThreadId(), nullptr, nullptr, asked});
  for (QObject* call : running) {
    if (auto* loop = qobject_cast<QEventLoop*>(call)) {
      askToReturn(loop);
    } else if (call->isWidgetType()) {
      static_cast<QWidget*>(call)->hide();
    } else if (qobject_cast<QDrag*>(call)) {
      QDrag::cancel();
    }
  }
}

//! Whether the application owns the object, of the class given (TarnwickDeletion::applicationOwns()).
bool applicationOwnsOfClass(const QObject* object, const QMetaObject* type)
{
  if (!object) {
    return false;
  }
  if (object == QCoreApplication::instance()) {
    return true;
  }
  // Qt gives these classes no public constructor: every object of them is the application's.
  static const QMetaObject* const applicationsClasses[] = {&QClipboard::staticMetaObject, &QInputMethod::staticMetaObject,
                                                           &QScreen::staticMetaObject, &QSessionManager::staticMetaObject,
                                                           &QStyleHints::staticMetaObject};
  for (const QMetaObject* applications : applicationsClasses) {
    if (type->inherits(applications)) {
      return true;
    }
  }
  // The application's style, which it takes as its child and reads through a raw pointer; it
  // deletes one it replaces.
  return object->parent() == QCoreApplication::instance() && type->inherits(&QStyle::staticMetaObject);
}

// ---------------------------------------------------------------- the decision

//! Why Python may not delete an object the application owns (or the application itself): the
//! application, or the host, deletes it again.
QByteArray applicationsRefusal(const QObject* object)
{
  return QByteArray("the ") + object->metaObject()->className() +
         (object == QCoreApplication::instance() ? " is the host's application, which the host deletes"
                                                 : " belongs to the application, which deletes it itself") +
         "; Python may not delete it";
}

//! Decides the deletion asked of the object (a QObject, or the plain object of a wrapper): now, as
//! the route asks (due false), or as its deferred deletion comes due on the object's thread, in the
//! pass of deferred deletions Qt delivers it in (due true). Why it was refused in *refusal.
Verdict decideAsked(const Asked& asked, bool due, QObject* object, void* plainObject, const char* name,
                    const TarnwickInstanceWrapper* wrapper, QByteArray* refusal)
{
  const auto refused = [&](QByteArray text) {
    *refusal = std::move(text);
    return Verdict::Refused;
  };
  // Read once: a Python subclass's object answers it through the runtime.
  const QMetaObject* type = object ? object->metaObject() : nullptr;
  // 1. Its destruction is under way already: it goes through as an object deleted.
  if (object && TarnwickObjectLife::beingDestroyed(object, wrapper)) {
    return Verdict::AlreadyGoing;
  }
  // Qt's own deferred deletion (a part it replaced): Qt's code knows what it deletes, but for a part
  // given since to a live user that cannot let go of it, which stays, C++'s.
  if (asked.route == TarnwickDeletionRoute::QtOwn) {
    const bool kept = !TarnwickPartUses::standsAlone(object) &&
                      TarnwickPartUses::keepersOf(name, object, object).livingCannotLetGo;
    return kept ? Verdict::Refused : Verdict::Goes;
  }
  // 2. The application deletes it again when it goes (or, for the application itself, the host
  //    does): a second deletion of freed memory.
  if (applicationOwnsOfClass(object, type)) {
    // delete() names itself, as deleteLater()'s report does.
    return refused((asked.route == TarnwickDeletionRoute::Delete ? "delete(): " : "") + applicationsRefusal(object));
  }
  // 3. A plain object in a call, or a part a live user reads and cannot let go of (a user waiting
  //    for its own deferred deletion keeps a plain object too, which cannot wait as a QObject's
  //    deletion does): it stays.
  const void* part = plainObject ? plainObject : object;
  const bool usesParts = part && (plainObject || !TarnwickPartUses::standsAlone(object));
  // Decided once: each user's getter is asked once, until one lets go.
  std::optional<TarnwickPartUses::DecidingDeletion> deciding;
  TarnwickPartUses::Keepers keepers;
  if (usesParts) {
    deciding.emplace();
    if (plainObject && TarnwickPartUses::inCall(plainObject)) {
      return refused(QByteArray(name) +
                     " cannot be deleted while a call on it runs (in another thread, or the Python code it called): "
                     "delete it once the call has returned");
    }
    keepers = TarnwickPartUses::keepersOf(name, part, plainObject ? nullptr : object);
    if (keepers.living || (keepers.waiting && plainObject)) {
      return refused(keepers.refusal);
    }
    // 4. A plain part only users inside their destructors keep: they delete it there.
    if (plainObject && !keepers.refusal.isEmpty()) {
      return Verdict::LeftToUser;
    }
  }
  // 5. A painter paints on it. (A painter keeps the device it paints on alive: only delete() can
  //    reach one.)
  if (asked.route == TarnwickDeletionRoute::Delete && wrapper && TarnwickPainting::beingPainted(wrapper)) {
    return refused(QByteArray(name) + " cannot be deleted while a painter paints on it: end the painter first");
  }
  if (!object) {
    return Verdict::Goes;
  }
  // 6. Qt is running a function of the object, or of one it owns, and reads it again once Python
  //    returns: it goes when control is back in the event loop, where its users let go. Due, a
  //    deletion such a call reads after is held already (holds()).
  if (!due && involvedIn(object, [](TarnwickQtGoesOn) { return true; })) {
    postAgain(object, asked);
    return Verdict::PutOff;
  }
  // 7. A call from Python on this thread runs a function of it, or of one it owns, that goes on
  //    with it once the Python code it runs returns (a loop's exec(), a dialog's): it is held
  //    until that call returns, and the function asked to return.
  if (const QList<QObject*> running = inCallsHere(object, TarnwickThreadContext::here().innermostWithoutLock());
      !running.isEmpty()) {
    holdForCallsHere(object, running, asked);
    return Verdict::PutOff;
  }
  // 8. Qt ends the process when a thread object is destroyed while its thread runs, and waits for
  //    one that is finishing (Qt answers isRunning() false meanwhile, and its last pass of deferred
  //    deletions may need the lock): a thread not yet finished is asked to quit, unless it was given
  //    a code already, and deleted once it has, which the interpreter's end, stopping such a
  //    thread, leaves to the process's end.
  if (QThread* thread = type && type->inherits(&QThread::staticMetaObject) ? static_cast<QThread*>(object) : nullptr;
      thread && thread != QThread::currentThread() && !thread->wait(QDeadlineTimer(0))) {
    QObject::connect(thread, &QThread::finished, thread, [thread, asked]() { postAgain(thread, asked); });
    askToReturn(thread);
    if (thread->isFinished()) {
      postAgain(thread, asked);   // it finished, or is finishing, before the connection was made
    } else {
      TarnwickObjectLife::deletionRequested(thread, Asked{asked.route});
    }
    return Verdict::PutOff;
  }
  // 9. It lives in another running thread, which may be delivering its events right now: it goes
  //    there, decided when due.
  if (QThread* home = object->thread(); home && home != QThread::currentThread() && home->isRunning()) {
    postAgain(object, asked);
    return Verdict::PutOff;
  }
  // 10. The objects using it, or a part it takes along, without noticing let go first, or it waits
  //     for users inside their destructors, which may read it or delete it yet, for users waiting
  //     for their own deletions, in calls, or living elsewhere. A deferred deletion asked before is
  //     this one now, which a refusal here does not let come due again; one of an object that goes
  //     or stays whatever its users say goes or stays with it, and asks nothing.
  if (usesParts) {
    if (!due) {
      Asked before;
      TarnwickObjectLife::takeDeletionRequest(object, &before);
    }
    if (keepers.waiting) {
      putAfterUsers(object, keepers.waitingUsers, asked);
      return Verdict::PutOff;
    }
    if (keepers.kept) {
      // Its users are inside their destructors, which may read it yet (a file dialog's proxy
      // model) or delete it (a completer's popup): it goes after them, once.
      if (due && asked.waitedForUsers) {
        return refused(keepers.refusal);
      }
      Asked again = asked;
      again.waitedForUsers = due;
      postAgain(object, again);
      return Verdict::PutOff;
    }
    QObject* userThere = TarnwickPartUses::userElsewhere(object);
    const QList<const void*> usersInCalls = TarnwickPartUses::usersInCalls(object);
    if (!due && userThere) {
      // Asked on its thread, where the users are asked, when due.
      postAgain(object, asked);
      return Verdict::PutOff;
    }
    if (!usersInCalls.isEmpty()) {
      // They let go at their calls' end, which may come before this thread delivers an event
      // again (a reader on another thread given the object, the script here waiting for that
      // thread), and it is posted again then.
      deleteAfterCalls(object, usersInCalls, asked);
      return Verdict::PutOff;
    }
    if (userThere) {
      // Posted again once the users there let go.
      if (!asked.usersAskedAway) {
        askUsersAway(object, userThere, asked);
        return Verdict::PutOff;
      }
      return refused(QByteArray(object->metaObject()->className()) + " is used by a " +
                     userThere->metaObject()->className() + " in another thread, which did not let go of it there");
    }
    // A user waiting to be deleted lets go too: its deletion may come at another pass. Letting go
    // may delete the object (a setter deletes the part it owns).
    if (!TarnwickPartUses::letGoOf(object)) {
      return Verdict::AlreadyGone;
    }
    TarnwickObjectLife::deletionDecided(object, TarnwickPartUses::recordings());
  }
  // 11. A job that the interpreter's end stopped never finishes: a pool that waits for it stays,
  //     as a thread that stopped does, and the process ends without it.
  if (TarnwickInterpreterEnd::deletionWaitsForStoppedThreads(object)) {
    return Verdict::Stays;
  }
  return Verdict::Goes;
}

//! Deletes the object decided Goes, here and now: delete()'s, or, due, as its deferred deletion
//! would (the scope level Qt gives it counts for the deferred deletions its destructors ask for).
//! Its classes' destructors may run Python code that reaches it again (a signal they emit): that
//! finds it going, also where Qt made it and no shell can tell. The calls from Python on it running
//! on other threads, with the lock given up, would go on with it freed: they end first, and none
//! begins meanwhile. Where the lock is given up for the deletion (a pool's destructor waits for its
//! jobs, a thread's for its finish, whose last pass of deferred deletions may take the lock; a
//! deferred deletion Qt delivers where this thread held no lock), another thread's use of it
//! meanwhile is refused as that of an object deleted. With the interpreter lock held.
void deleteDecided(QObject* object, bool asDeferred, bool lockFree, TarnwickInstanceWrapper* wrapper = nullptr)
{
  // Whatever reads its tree from here on (the pools it owns, the calls on what it takes down) reads
  // it once no other thread changes it.
  const bool treeChanged = TarnwickDeletion::waitForTreeChangesElsewhere(object, wrapper, false);
  const bool waitsForThreads =
    TarnwickGILScope::isGILScopeEnabled() &&
    (lockFree || object->metaObject()->inherits(&QThread::staticMetaObject) ||
     TarnwickEventLoopLock::ownsThreadPool(object));
  const bool callsElsewhere = callsOnItElsewhere(object);
  // Other threads may run meanwhile: the record tells them. This thread's frame tells it.
  const bool withoutLock = waitsForThreads || callsElsewhere || treeChanged;
  if (withoutLock) {
    TarnwickObjectLife::destructionBegins(object, true, wrapper);
  }
  if (callsElsewhere) {
    TarnwickDeletion::waitForCallsElsewhere(object);
  }
  {
    std::optional<QDeferredDeleteEvent> event;
    if (asDeferred) {
      event.emplace();
    }
    const DeletingObject deleting(object, event ? &*event : nullptr);
    std::optional<TarnwickEventLoopLock::LockFreeWait> released;
    if (waitsForThreads) {
      released.emplace();
    }
    if (event) {
      QCoreApplication::sendEvent(object, &*event);
    } else {
      delete object;
    }
  }
  if (withoutLock) {
    TarnwickObjectLife::destructionReturned(object);
  }
}

//! Delivers the object's deletion as Qt would, undecided (Qt's own, which parts waited for).
void deliverDeletion(QObject* object)
{
  QDeferredDeleteEvent event;
  const DeletingObject deleting(object, &event);
  QCoreApplication::sendEvent(object, &event);
}

// ---------------------------------------------------------------- a deferred deletion comes due

//! The parts that waited for a user's deferred deletion, now that it is over (it went, or was
//! refused): decided right after it, in the same pass.
void decideAfterUser(const QList<PutOff>& waited);

//! A deferred deletion reaches the object on its own thread, before Qt deletes it: true when the
//! runtime decided it (the event goes unused: refused, put off, gone by letting go, or deleted
//! here), false when Qt deletes it.
bool deletionDue(QObject* object)
{
  const bool askedForIt = TarnwickObjectLife::deletionAsked(object);
  const bool named = !askedForIt && TarnwickObjectLife::deleteLaterNamed(object);
  const bool usersWait = anyInQueue([&](const PutOff& entry) {
    return entry.waiting == Waiting::UsersDeletions && entry.user == object;
  });
  // Qt's own, where a part was ever given, until the interpreter's end closes. Python gives parts on
  // its own threads; a thread Qt runs for its own work is left to Qt, as a thread holding the lock
  // may be waiting for it.
  const bool closed = TarnwickInterpreterEnd::hasClosed();
  const bool qtsOwn = !askedForIt && !named && !usersWait && !closed && TarnwickPartUses::anyPartGiven() &&
                      TarnwickQtDeletionState::parentOf(object) && TarnwickThreadContext::pythonKnowsThisThread();
  if (!askedForIt && !named && !usersWait && !qtsOwn) {
    return false;   // Qt's own code knows what it deletes
  }
  // Where this thread holds no lock (its event loop), Qt would delete it so. Once the interpreter's
  // end has closed, taking the lock would stop this thread for good; without an interpreter, or
  // with thread support off on another thread than the interpreter's, there is no lock to take: Qt
  // deletes it.
  const bool lockFree = !TarnwickThreadContext::holdsLock();
  if (lockFree && closed) {
    return false;
  }
  TarnwickGILScope lock;
  if (!TarnwickThreadContext::pythonRuns()) {
    return false;
  }
  Asked asked;
  if (!TarnwickObjectLife::takeDeletionRequest(object, &asked)) {
    asked.route = named ? TarnwickDeletionRoute::DeleteLaterByName : TarnwickDeletionRoute::QtOwn;
  }
  QByteArray refusal;
  const Verdict verdict = askedForIt || named || qtsOwn ? decideAsked(asked, true, object, nullptr,
                                                                      object->metaObject()->className(), nullptr, &refusal)
                                                        : Verdict::Goes;
  if (verdict == Verdict::Refused) {
    showRefusal(asked.route, true, refusal);
  }
  // The parts that wait for it are taken before it goes, which would post them again one by one.
  const auto waited = [&]() {
    return takeFromQueue([&](const PutOff& entry) {
      return entry.waiting == Waiting::UsersDeletions && entry.user == object;
    });
  };
  switch (verdict) {
  case Verdict::Goes:
  {
    // The calls of its methods that other threads made and have not begun are dropped.
    TarnwickEnteringMethod::dropElsewhere(object);
    const bool runtimeDeletes = (askedForIt || named) && asked.route != TarnwickDeletionRoute::QtOwn;
    if (!runtimeDeletes && !usersWait) {
      return false;   // Qt deletes it
    }
    const QList<PutOff> after = usersWait ? waited() : QList<PutOff>();
    if (runtimeDeletes) {
      deleteDecided(object, true, lockFree);
    } else {
      deliverDeletion(object);
    }
    // The parts that waited for it go right after it, in the same pass.
    decideAfterUser(after);
    return true;
  }
  case Verdict::Refused:
  case Verdict::Stays:
  case Verdict::PutOff:
    // Qt's mark of its deferred deletion stays, and is no answer from now on.
    TarnwickObjectLife::deferredDeletionUsedUp(object);
    if (usersWait && !TarnwickObjectLife::deletionWaits(object)) {
      decideAfterUser(waited());   // it stays: they are decided now
    }
    return true;
  case Verdict::AlreadyGone:
  case Verdict::AlreadyGoing:
  case Verdict::LeftToUser:
    return true;
  }
  return true;
}

void decideAfterUser(const QList<PutOff>& waited)
{
  for (const PutOff& entry : waited) {
    QObject* object = entry.object.data();
    Asked asked;
    if (!object || !TarnwickObjectLife::takeDeletionRequest(object, &asked)) {
      continue;   // decided already, or gone unseen
    }
    // Asked anew, and so decided as it comes due.
    TarnwickObjectLife::deletionRequested(object, asked);
    if (!deletionDue(object)) {
      deliverDeletion(object);
    }
  }
}

//! Whether the deletion arrived while a call Qt makes on its behalf reads it after: held until that
//! call returns, on this thread.
bool holds(QObject* object)
{
  if (!involvedIn(object, readsAfter)) {
    return false;
  }
  const Qt::HANDLE here = QThread::currentThreadId();
  if (!anyInQueue([&](const PutOff& entry) {
        return entry.waiting == Waiting::CallOnItsBehalf && entry.object == object && entry.thread == here;
      })) {
    Asked asked;
    if (!TarnwickObjectLife::takeDeletionRequest(object, &asked)) {
      asked.route = TarnwickObjectLife::deleteLaterNamed(object) ? TarnwickDeletionRoute::DeleteLaterByName
                                                                 : TarnwickDeletionRoute::QtOwn;
    }
    TarnwickObjectLife::deletionRequested(object, Asked{asked.route});
    putOff(PutOff{Waiting::CallOnItsBehalf, object, object, here, nullptr, nullptr, asked});
  }
  TarnwickObjectLife::deferredDeletionUsedUp(object);
  return true;
}

//! The deletion asked of the object, on its thread, is decided now as it comes due, and carried out
//! here unless the runtime decided it otherwise.
void comesDue(QObject* object)
{
  if (!TarnwickObjectLife::beingDestroyed(object) && !holds(object) && !deletionDue(object)) {
    deliverDeletion(object);
  }
}

// Qt asks this ahead of every event it delivers, on every thread (data: receiver, event, result).
// A deferred deletion that Python made reach an object inside an override Qt called or a handler of
// a signal Qt emits (deleteLater() and sendPostedEvents() in a resizeEvent, in a dialog's accepted)
// would free it under the Qt function that goes on with the object once Python returns: it is held
// until then. Elsewhere it is decided when due, once the objects that use it without noticing have
// let go.
bool eventComes(void** data)
{
  auto* event = static_cast<QEvent*>(data[1]);
  auto* receiver = static_cast<QObject*>(data[0]);
  if (event->type() == QEvent::Close) {
    // A widget closed with WA_DeleteOnClose deletes itself later: a script set the attribute (Qt
    // sets it on no object another reads unnoticed), so that deletion is decided as its own.
    if (receiver->isWidgetType() && static_cast<QWidget*>(receiver)->testAttribute(Qt::WA_DeleteOnClose)) {
      TarnwickDeletion::deferred(receiver, TarnwickDeletionRoute::DeleteOnClose);
    }
    return false;
  }
  if (event->type() != QEvent::DeferredDelete) {
    return false;
  }
  if (const auto* deleting = static_cast<const DeletingObject*>(
        TarnwickThreadContext::here().innermostAbout(TarnwickFrameKind::DeletingObject, receiver));
      deleting && deleting->event == event) {
    return false;   // decided already: Qt deletes it
  }
  if (dynamic_cast<DeletionTicket::Due*>(event)) {
    auto* ticket = static_cast<DeletionTicket*>(receiver);
    // The runtime's own: the object's deletion is decided as it comes due, and Qt deletes the ticket.
    if (QObject* object = ticket->object(); object && object->thread() == QThread::currentThread()) {
      comesDue(object);
    } else if (object) {
      // Moved to another thread meanwhile: decided there.
      Asked asked;
      if (TarnwickObjectLife::takeDeletionRequest(object, &asked)) {
        postAgain(object, asked);
      }
    }
    return false;
  }
  if (TarnwickObjectLife::beingDestroyed(receiver)) {
    // Flushed from inside its destruction (a handler of a signal its destructors emit, or of a
    // child's destroyed): it is going already, and Qt would delete it a second time.
    *static_cast<bool*>(data[2]) = true;
    return true;
  }
  if (!dynamic_cast<QDeferredDeleteEvent*>(event)) {
    // Qt's deleteLater() posts its own class of event; a plain QEvent of the type is one a script
    // posted or sent, and decided as its deleteLater() is.
    TarnwickDeletion::deferred(receiver, TarnwickDeletionRoute::DeferredDeleteEvent);
  }
  if (holds(receiver) || deletionDue(receiver)) {
    *static_cast<bool*>(data[2]) = true;
    return true;
  }
  return false;
}

}  // namespace

// ---------------------------------------------------------------- the decision

bool TarnwickDeletion::applicationOwns(const QObject* object)
{
  return object && applicationOwnsOfClass(object, object->metaObject());
}

TarnwickDeletion::Verdict TarnwickDeletion::detail::decide(TarnwickDeletionRoute route, QObject* object,
                                                           void* plainObject, const char* name,
                                                           const TarnwickInstanceWrapper* wrapper)
{
  Asked asked;
  asked.route = route;
  QByteArray refusal;
  const Verdict verdict = decideAsked(asked, false, object, plainObject, name, wrapper, &refusal);
  if (verdict == Verdict::Refused) {
    showRefusal(route, false, refusal);
  } else if (object && route == TarnwickDeletionRoute::Delete) {
    // Python lets go of it now: calls of its methods that other threads made and have not begun
    // are dropped.
    TarnwickEnteringMethod::dropElsewhere(object);
  }
  return verdict;
}

void TarnwickDeletion::goNow(QObject* object, TarnwickInstanceWrapper* wrapper)
{
  deleteDecided(object, false, false, wrapper);
}

void TarnwickDeletion::memberNamed(QObject* receiver, const QByteArray& name)
{
  if (name == "deleteLater()" || name == "deleteLater") {
    TarnwickObjectLife::deleteLaterNamedByScript(receiver);
  }
}

void TarnwickDeletion::deferred(QObject* object, TarnwickDeletionRoute route)
{
  // What the application owns stays so whenever the deletion comes due: deleteLater() says so at
  // once. The application itself may be gone by then, its host's deletion run: decided when due.
  if (route == TarnwickDeletionRoute::DeleteLater && object != QCoreApplication::instance() &&
      applicationOwns(object)) {
    throw TarnwickRefusal(PyExc_RuntimeError, ("deleteLater(): " + applicationsRefusal(object)).toStdString());
  }
  // Whichever thread asks, it is decided on the object's own thread when due.
  Asked asked;
  asked.route = route;
  TarnwickObjectLife::deletionRequested(object, asked);
}

void TarnwickDeletion::install()
{
  static const bool registered = QInternal::registerCallback(QInternal::EventNotifyCallback, eventComes);
  Q_UNUSED(registered);
}

void TarnwickDeletion::callFromQtReturned()
{
  if (!firstPutOff.load(std::memory_order_acquire)) {
    return;   // most calls end with nothing put off, of any kind
  }
  const Qt::HANDLE here = QThread::currentThreadId();
  const QList<PutOff> released = takeFromQueue([&](const PutOff& entry) {
    QObject* object = entry.object.data();
    return entry.waiting == Waiting::CallOnItsBehalf && entry.thread == here &&
           (!object || !involvedIn(object, readsAfter));
  });
  for (const PutOff& entry : released) {
    if (QObject* object = entry.object.data()) {
      Asked asked;
      TarnwickObjectLife::takeDeletionRequest(object, &asked);
      postAgain(object, entry.asked);
    }
  }
}

bool TarnwickDeletion::involves(const QObject* object)
{
  return involvedIn(object, [](TarnwickQtGoesOn) { return true; });
}

void TarnwickDeletion::shellDestroyed(void* shell, QObject* object)
{
  if (!TarnwickPartUses::anyPartGiven() || !TarnwickPartUses::isRecorded(shell)) {
    return;
  }
  if (object && TarnwickObjectLife::decidedAt(object, TarnwickPartUses::recordings())) {
    // Its deletion was decided just now, its users let go, and no one was given it since.
    TarnwickPartUses::forgetPart(shell);
    return;
  }
  // A plain user in a call on another thread lets go at the call's end, which this destruction
  // waits for.
  waitForCallsOnUsers(shell);
  TarnwickPartUses::destroyedByCpp(shell, object);
}

bool TarnwickDeletion::detail::waitForTreeChanges(QObject* object, TarnwickInstanceWrapper* wrapper, bool untold)
{
  if (!treeChangedElsewhere(object)) {
    return false;   // most deletions: nothing changes their trees elsewhere
  }
  TarnwickObjectLife::destructionBegins(object, true, wrapper, untold, true);
  while (treeChangedElsewhere(object) && !TarnwickInterpreterEnd::hasClosed()) {
    TarnwickThreadContext::waitForACallToEnd();
  }
  return true;
}

void TarnwickDeletion::waitForCallsElsewhere(QObject* object)
{
  while (callsOnItElsewhere(object) && !TarnwickInterpreterEnd::hasClosed()) {
    TarnwickThreadContext::waitForACallToEnd();
  }
}

void TarnwickDeletion::CallOnObjects::callEnds()
{
  // The deletions held for calls on this thread, of objects no call around this one works on now,
  // are decided as this call returns, before anything more is delivered to them. Their deletion
  // runs Qt's code and the Python code it calls: the call's own result or error waits meanwhile.
  const Qt::HANDLE here = QThread::currentThreadId();
  const TarnwickCallWithoutLock* around = TarnwickThreadContext::here().innermostWithoutLock();
  const QList<PutOff> held = takeFromQueue([&](const PutOff& entry) {
    QObject* object = entry.object.data();
    return entry.waiting == Waiting::CallOnIt && entry.thread == here &&
           (!object || inCallsHere(object, around).isEmpty());
  });
  if (!held.isEmpty()) {
    PyObject* error = PyErr_GetRaisedException();
    for (const PutOff& entry : held) {
      if (QObject* object = entry.object.data()) {
        TarnwickObjectLife::deletionRequested(object, entry.asked);
        comesDue(object);
      }
    }
    PyErr_SetRaisedException(error);
  }
  if (!_frame) {
    return;
  }
  // The calls on the plain users that left requests have ended, or all but those on the thread of
  // a destruction waiting for them (which are below it there): the user lets go, with the lock
  // held, of what the requests name. A deferred deletion is posted again once no call on any of
  // its users is left; a waiting destruction is told. The call is over: letting go asks whether a
  // call works on the users, and this one no longer does.
  const QVarLengthArray<const void*, 3> users = std::exchange(_frame->objects, {nullptr});
  _frame->setAbout(_frame->objects.constData());
  for (const void* user : users) {
    if (!user) {
      break;   // the list's end
    }
    // Whether a call on the user is left on a thread but except: this one's outer calls, or
    // another's.
    const auto callsLeft = [&](Qt::HANDLE except) {
      if (QThread::currentThreadId() != except) {
        for (const Frame* call = _frame->outerFrame(); call; call = call->outerFrame()) {
          if (call->objects.contains(user)) {
            return true;
          }
        }
      }
      return inCallElsewhere(user, except);
    };
    const QList<PutOff> due = takeFromQueue([&](const PutOff& entry) {
      return entry.waiting == Waiting::CallsOnUsers && entry.user == user &&
             !callsLeft(entry.callsLeft ? entry.thread : nullptr);
    });
    if (due.isEmpty()) {
      continue;
    }
    // Letting go runs Qt's code and the Python code it calls (a device's override): the call's own
    // result or error waits meanwhile.
    PyObject* error = PyErr_GetRaisedException();
    for (const PutOff& entry : due) {
      if (entry.callsLeft) {
        TarnwickPartUses::callOnUserEnded(user, entry.address, nullptr, entry.thread);
        --*entry.callsLeft;
        continue;
      }
      QObject* object = entry.object.data();
      if (!object) {
        continue;
      }
      TarnwickPartUses::callOnUserEnded(user, object, object, nullptr);
      const bool othersLeft = anyInQueue(
        [&](const PutOff& other) { return other.waiting == Waiting::CallsOnUsers && other.object == object; });
      if (!othersLeft) {
        Asked again = entry.asked;
        again.waitedForUsers = false;
        postAgain(object, again);
      }
    }
    PyErr_SetRaisedException(error);
  }
}
