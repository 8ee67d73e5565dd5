// Who uses a part now, and what a deletion, another parent or a second user does while a live
// user answers it, by the table of the kinds of parts.
#include "TarnwickPartUses.h"
#include "TarnwickObjectLife.h"
#include "TarnwickQtDeletionState.h"
#include "TarnwickThreadContext.h"

#include "TarnwickClassInfo.h"
#include "TarnwickClassRegistry.h"
#include "TarnwickConversion.h"
#include "TarnwickErrorReporter.h"
#include "TarnwickInterpreterEnd.h"
#include "TarnwickObjectPtr.h"
#include "TarnwickSlotInfo.h"

#include <QAbstractItemView>
#include <QCoreApplication>
#include <QEvent>
#include <QHash>
#include <QItemDelegate>
#include <QItemSelectionModel>
#include <QList>
#include <QMetaMethod>
#include <QMutex>
#include <QPointer>
#include <QScopeGuard>
#include <QSet>
#include <QStyledItemDelegate>
#include <QThread>
#include <QVarLengthArray>
#include <QWaitCondition>
#include <QtCore/private/qobject_p.h>

#include <algorithm>
#include <atomic>
#include <bitset>
#include <cstring>
#include <iterator>
#include <memory>
#include <typeinfo>
#include <utility>

namespace {

// ---------------------------------------------------------------- the table

enum class PartUsers
{
  OneUser,
  Shared
};

enum class WhenDeleted
{
  Refused,
  UserLetsGo,
  ParentNotices
};

enum class WhenGivenNoParent
{
  KeptAlive,
  Refused
};

enum class LettingGo
{
  GivenNone,
  GivenStyledDelegate,
  GivenItemDelegate,
  GivenSelectionModel,
  CannotLetGo
};

struct PartKind
{
  const char* userClass;
  const char* getter;
  const char* setter;
  PartUsers users;
  WhenDeleted deletion;
  WhenGivenNoParent noParent;
  LettingGo lettingGo;
};

#define TARNWICK_PART_KIND(user, getter, setter, users, deletion, noParent, lettingGo)                                 \
  {user,                                                                                                               \
   getter,                                                                                                             \
   setter,                                                                                                             \
   PartUsers::users,                                                                                                   \
   WhenDeleted::deletion,                                                                                              \
   WhenGivenNoParent::noParent,                                                                                        \
   LettingGo::lettingGo},
const PartKind s_kinds[] = {
#include "TarnwickPartKinds.def"
};
#undef TARNWICK_PART_KIND

constexpr int s_kindCount = int(std::size(s_kinds));

//! The most numbers (a column, a corner) a getter takes beside the object.
constexpr int s_mostNumbers = 2;

//! The methods of a kind's user class that its wrapper object serves: the getter by the count of
//! numbers it takes beside the object, the setter by the count of arguments beside the object.
//! Looked up on first use: a kind's class is known once its module is bound (never, for a module
//! this host does not bind).
struct KindMethods
{
  bool resolved = false;
  TarnwickClassInfo* userInfo = nullptr;
  //! The wrapper object of the user class, which serves the setter, and the one that serves the
  //! getter: a base class's, at the same address, where the user class inherits it (a main
  //! window's layout()).
  QObject* wrapperObject = nullptr;
  QObject* getterObject = nullptr;
  //! The class the getter answers.
  QByteArray partClass;
  int getters[s_mostNumbers + 1] = {-1, -1, -1};
  int setters[s_mostNumbers + 1] = {-1, -1, -1};
};

//! The class a method's result names, without the markers the descriptions wrap it in
//! ("TarnwickUnwatched<QHeaderView*>" is "QHeaderView").
QByteArray resultClass(QByteArray typeName)
{
  if (const int inner = typeName.lastIndexOf('<'); inner >= 0) {
    typeName = typeName.mid(inner + 1);
  }
  if (const int end = typeName.indexOf('*'); end >= 0) {
    typeName.truncate(end);
  }
  if (typeName.startsWith("const ")) {
    typeName = typeName.mid(6);
  }
  return typeName.trimmed();
}

KindMethods& methodsOf(int kind)
{
  static KindMethods methods[s_kindCount];
  KindMethods& found = methods[kind];
  if (found.resolved) {
    return found;
  }
  TarnwickClassRegistry* classes = TarnwickClassRegistry::instance();
  TarnwickClassInfo* info = classes ? classes->getClassInfo(QByteArray(s_kinds[kind].userClass)) : nullptr;
  QObject* wrapperObject = info ? info->decorator() : nullptr;
  if (!wrapperObject) {
    return found;   // not bound (yet): asked again next time
  }
  found.resolved = true;
  found.userInfo = info;
  found.wrapperObject = wrapperObject;
  const QByteArray getter = s_kinds[kind].getter;
  const QByteArray setter = s_kinds[kind].setter;
  // A wrapper object serves the methods its own class declares; an inherited getter is looked
  // for along the bases that start at the object's own address.
  for (TarnwickClassInfo* declaring = info; declaring && !found.getterObject;) {
    QObject* candidate = declaring == info ? wrapperObject : declaring->decorator();
    const QMetaObject* meta = candidate ? candidate->metaObject() : nullptr;
    for (int i = QObject::staticMetaObject.methodCount(); meta && i < meta->methodCount(); i++) {
      const QMetaMethod method = meta->method(i);
      const int beside = method.parameterCount() - 1;
      if (method.name() == getter && beside >= 0 && beside <= s_mostNumbers && found.getters[beside] < 0) {
        found.getters[beside] = i;
        found.partClass = resultClass(method.typeName());
        found.getterObject = candidate;
      } else if (declaring == info && !setter.isEmpty() && method.name() == setter && beside >= 1 &&
                 beside <= s_mostNumbers + 1 && found.setters[beside - 1] < 0) {
        found.setters[beside - 1] = i;
      }
    }
    const QList<TarnwickClassInfo::ParentClassInfo>& bases = declaring->parentClasses();
    declaring = !bases.isEmpty() && bases.first().upcastOffset == 0 ? bases.first().parentInfo : nullptr;
  }
  return found;
}

//! The kinds whose user class the QObject's class inherits, by its meta object and the class name
//! (an object's own dynamic meta object, a QML one's, may go, and another take its address).
const QList<int>& kindsUsedBy(const QObject* user)
{
  struct Kinds
  {
    QByteArray className;
    QList<int> kinds;
  };
  static QHash<const QMetaObject*, Kinds> known;
  const QMetaObject* meta = user->metaObject();
  if (auto it = known.constFind(meta); it != known.cend() && it->className == meta->className()) {
    return it->kinds;
  }
  Kinds found{meta->className(), {}};
  for (int kind = 0; kind < s_kindCount; kind++) {
    if (user->inherits(s_kinds[kind].userClass)) {
      found.kinds.append(kind);
    }
  }
  return known.insert(meta, found)->kinds;
}

//! Set once a part is recorded; read without the lock.
std::atomic<bool> s_anyPartGiven{false};

//! How many times a use was recorded (given or answered, first or again): what was decided from
//! the records holds while it is unchanged.
quint64 s_recordings = 0;

// ---------------------------------------------------------------- what gave a part

//! One object a part was given to or answered by, and how it was given.
struct Use
{
  //! A QObject user, and its address: once Qt's destructor of QObject has begun, the guard is
  //! null, while Python's handlers of its destroyed() still run in its destruction.
  QPointer<QObject> user;
  const QObject* userAddress = nullptr;
  //! Else the wrapper that stands for it: a plain object's (a stream), or a constructor's whose
  //! object is not yet made when it takes the part.
  const TarnwickInstanceWrapper* userWrapper = nullptr;
  int kind = -1;
  //! The part's place among the setter's arguments, and the numbers at the other places that pick
  //! what is set (a column), in their order; none for a part answered or given alone.
  int partPosition = 0;
  QVarLengthArray<int, s_mostNumbers> numbers;
  //! A setter or constructor gave it the part; else the part is the user's own (its getter
  //! answered it, or Qt made it for the user).
  bool given = false;
};

//! The uses of one part, by its address.
struct PartRecord
{
  //! A QObject part, while it lives: a record whose QObject died unseen (Qt deleted it) stands
  //! for nothing, though another object may have its address now.
  QPointer<QObject> object;
  bool isQObject = false;
  QList<Use> uses;

  bool stale() const { return isQObject && !object; }
};

QHash<const void*, PartRecord>& records()
{
  static QHash<const void*, PartRecord> parts;
  return parts;
}

//! One bit per slot of an address's hash, set for every address recorded since the records were
//! last swept. A clear bit says that an address has no record from a table small enough to stay
//! in the cache, where the records' own lookup reads memory that grows with them: deleting an
//! object that is no part (most deletions) costs the same however many parts are recorded.
class RecordedAddresses
{
public:
  void add(const void* address) { _bits.set(slot(address)); }
  bool mayHold(const void* address) const { return _bits.test(slot(address)); }
  void clear() { _bits.reset(); }

private:
  static constexpr int s_slotBits = 18;
  static size_t slot(const void* address)
  {
    return size_t((quint64(quintptr(address)) * 0x9E3779B97F4A7C15ull) >> (64 - s_slotBits));
  }
  std::bitset<size_t(1) << s_slotBits> _bits;
};

RecordedAddresses& recordedAddresses()
{
  static RecordedAddresses addresses;
  return addresses;
}

//! The record of the address, else the records' end.
QHash<const void*, PartRecord>::iterator recordOf(const void* address)
{
  QHash<const void*, PartRecord>& parts = records();
  return recordedAddresses().mayHold(address) ? parts.find(address) : parts.end();
}

//! The wrappers that stand for a user in some use: only their going looks through the records.
QSet<const TarnwickInstanceWrapper*>& wrapperUsers()
{
  static QSet<const TarnwickInstanceWrapper*> wrappers;
  return wrappers;
}

//! The records' size when they were last swept of uses whose users are gone: a part that Qt
//! deletes unseen leaves its record, swept once the records have doubled.
qsizetype& sizeAtLastSweep()
{
  static qsizetype size = 0;
  return size;
}

//! The parts whose users are letting go of them right now: a part a setter deletes as it lets
//! go (one it owns) reaches its shell's destructor inside that setter.
QSet<const void*>& lettingGoNow()
{
  static QSet<const void*> parts;
  return parts;
}

//! The part a wrapper stands for: its plain object, else its QObject.
const void* partAddress(const TarnwickInstanceWrapper* wrapper)
{
  return wrapper->plainObject ? wrapper->plainObject : static_cast<const void*>(wrapper->liveObject());
}

//! The user's object now: its QObject (also in *object), or the plain object its wrapper holds;
//! null when it is gone. A constructor's object made since is remembered by itself from now on.
void* userObject(Use& use, QObject** object)
{
  *object = nullptr;
  if (use.userWrapper) {
    QObject* live = use.userWrapper->liveObject();
    if (!live || use.userWrapper->plainObject) {
      return use.userWrapper->plainObject;
    }
    use.user = live;
    use.userAddress = live;
    use.userWrapper = nullptr;
  }
  *object = use.user.data();
  return *object;
}

//! Whether the QObject user, its guard gone, is in a destruction Python code runs in now on this
//! thread: the object whose destroyed() a handler is delivered (whole in memory, with its
//! ancestors, until that returns), or one of its ancestors (deleting it as a child).
bool inDestructionNow(const Use& use)
{
  if (!use.userAddress) {
    return false;
  }
  for (const TarnwickCalledByQtFrame* delivery = TarnwickCalledByQtFrame::innermostDelivery(); delivery;
       delivery = delivery->outerDelivery()) {
    if (!delivery->delivery->inSendersDestruction) {
      continue;
    }
    for (const QObject* above = delivery->object; above; above = TarnwickQtDeletionState::parentOf(above)) {
      if (above == use.userAddress) {
        return true;
      }
    }
  }
  return false;
}

//! Whether the user is gone: its QObject deleted, or the wrapper of a plain one let go of it.
bool userGone(Use& use)
{
  QObject* object = nullptr;
  return !userObject(use, &object) && !use.userWrapper && !inDestructionNow(use);
}

void sweepRecords()
{
  QHash<const void*, PartRecord>& parts = records();
  for (auto part = parts.begin(); part != parts.end();) {
    QList<Use>& uses = part->uses;
    uses.erase(std::remove_if(uses.begin(), uses.end(), userGone), uses.end());
    part = uses.isEmpty() || part->stale() ? parts.erase(part) : std::next(part);
  }
  sizeAtLastSweep() = parts.size();
  RecordedAddresses& addresses = recordedAddresses();
  addresses.clear();
  for (auto part = parts.cbegin(); part != parts.cend(); ++part) {
    addresses.add(part.key());
  }
}

//! Records the use unless the part has the same one already (a getter read again and again).
void record(const void* part, bool isQObject, Use use)
{
  QHash<const void*, PartRecord>& parts = records();
  PartRecord& entry = parts[part];
  recordedAddresses().add(part);
  s_recordings++;
  if (entry.stale() || entry.isQObject != isQObject) {
    entry = PartRecord();
  }
  entry.isQObject = isQObject;
  if (isQObject) {
    entry.object = static_cast<QObject*>(const_cast<void*>(part));
  }
  for (Use& known : entry.uses) {
    QObject* object = nullptr;
    QObject* knownObject = nullptr;
    if (known.kind == use.kind && userObject(known, &knownObject) == userObject(use, &object) &&
        known.userWrapper == use.userWrapper) {
      known.partPosition = use.partPosition;
      known.numbers = use.numbers;
      return;
    }
  }
  if (use.userWrapper) {
    wrapperUsers().insert(use.userWrapper);
  }
  entry.uses.append(std::move(use));
  s_anyPartGiven.store(true, std::memory_order_relaxed);
  if (parts.size() > 64 && parts.size() > 2 * sizeAtLastSweep()) {
    sweepRecords();
  }
}

//! The kind of the user's class (the class of the wrapper's object) that the method named gives
//! or answers (by its getter, or its setter; a constructor: the user class's one kind), or -1.
int kindOf(const TarnwickInstanceWrapper* user, const QByteArray& method, bool byGetter)
{
  TarnwickClassInfo* info = user->classInfo();
  QObject* live = user->plainObject ? nullptr : user->liveObject();
  const bool constructor = method.startsWith("new_");
  const auto usedBy = [&](const PartKind& row) {
    return live ? live->inherits(row.userClass) : info && info->inherits(row.userClass);
  };
  int onlyByConstructor = -1;
  for (int kind = 0; kind < s_kindCount; kind++) {
    const PartKind& row = s_kinds[kind];
    const bool named = constructor ? row.setter[0] != '\0' : method == (byGetter ? row.getter : row.setter);
    if (named && usedBy(row)) {
      return kind;
    }
    if (constructor && onlyByConstructor < 0 && usedBy(row)) {
      onlyByConstructor = kind;
    }
  }
  // A part no setter gives: the constructor alone does (an expression's scope).
  return onlyByConstructor;
}

//! The use of the user (as its wrapper stands for it now) by the kind.
Use useBy(TarnwickInstanceWrapper* user, int kind)
{
  Use use;
  use.kind = kind;
  QObject* live = user->liveObject();
  if (live && !user->plainObject) {
    use.user = live;
    use.userAddress = live;
  } else {
    use.userWrapper = user;
  }
  return use;
}

// ---------------------------------------------------------------- asking a user

//! Whether the ancestor holds the object among its descendants (or is it).
bool holds(const QObject* ancestor, const QObject* object)
{
  for (const QObject* above = object; above; above = above->parent()) {
    if (above == ancestor) {
      return true;
    }
  }
  return false;
}

//! How a QObject user stands: alive; alive with its own deferred deletion waiting (it may still read
//! the part until it goes, in its destructor too); or inside its destructor, no longer of its
//! getter's class (its class's destructor has run), where only what is left of its destruction
//! may read the part.
enum class UserState
{
  Lives,
  DeletionWaits,
  InDestructor,
  //! A plain user that a call works on now (see TarnwickDeletion::CallOnObjects): it is not asked,
  //! and lets go once the call is over.
  InCall
};

//! Marks, for its lifetime, the calls on plain users of a thread as no hindrance to letting go:
//! a destruction's own (those calls are below it, and it cannot wait for them), or those of the
//! thread a destruction that waits runs on, while another call's end lets go for it.
struct CallsNoHindrance : TarnwickFrame<CallsNoHindrance, TarnwickFrameKind::CallsNoHindrance>
{
  explicit CallsNoHindrance(Qt::HANDLE thread) : thread(thread) {}
  const Qt::HANDLE thread;
};

//! Whether a call from Python works on the plain user now, on any thread but the one whose calls
//! are no hindrance: its letting go may not run in the middle of it.
bool inCall(const void* user)
{
  const CallsNoHindrance* noHindrance = CallsNoHindrance::innermost();
  const Qt::HANDLE except = noHindrance ? noHindrance->thread : nullptr;
  if (except != QThread::currentThreadId() && TarnwickThreadContext::here().callWorksOn(user)) {
    return true;
  }
  return TarnwickThreadContext::anyCallElsewhere([&](const void* called, Qt::HANDLE thread) {
    return thread != except && called == user;
  });
}

//! The plain user a use stands for, else null (a QObject user, or a constructor's not yet made).
const void* plainUser(const Use& use)
{
  return use.userWrapper ? use.userWrapper->plainObject : nullptr;
}

UserState stateOf(QObject* object, int kind)
{
  // A destructor of the user's own class has run already, where no destruction is marked yet: its
  // class no longer inherits the kind's user class.
  if (TarnwickObjectLife::beingDestroyed(object) || !object->inherits(s_kinds[kind].userClass)) {
    return UserState::InDestructor;
  }
  return TarnwickObjectLife::deletionWaits(object) ? UserState::DeletionWaits : UserState::Lives;
}

//! The user's object as its kind's wrapper methods take it, else null: gone. *object is its
//! QObject, null for a plain user.
void* receiverOf(Use& use, QObject** object)
{
  void* user = userObject(use, object);
  if (!user || *object) {
    // A QObject class's object starts with its QObject part (moc requires it first among the
    // bases): its address is the object the method takes.
    return user;
  }
  KindMethods& methods = methodsOf(use.kind);
  bool fits = false;
  void* cast = methods.userInfo ? TarnwickConv::castWrapperTo(const_cast<TarnwickInstanceWrapper*>(use.userWrapper),
                                                              methods.userInfo, fits)
                                : nullptr;
  return fits ? cast : nullptr;
}

//! What a getter answered while one deletion is decided (TarnwickPartUses::DecidingDeletion): each
//! user is asked once. Only getters run meanwhile, but for a user letting go (letGo()): that runs
//! Qt's code and the Python code it calls (a handler of a signal the setter emits), which may give,
//! take or delete parts. The answers are put away while it runs, so that a deletion decided in
//! there asks afresh, and the others are asked again after it.
struct Asked
{
  const void* receiver;
  int kind;
  const void* part;
  QVarLengthArray<int, s_mostNumbers> numbers;
  bool answer;
};

struct Asking
{
  bool open = false;
  QVarLengthArray<Asked, 8> answers;

  void close()
  {
    open = false;
    if (!answers.isEmpty()) {   // an empty table keeps its storage for the next decision
      answers.clear();
    }
  }
};

Asking& asking()
{
  static Asking decision;
  return decision;
}

//! Notes what the user answers now, while a deletion is decided.
void noteAnswer(const Use& use, const void* receiver, const void* part, bool answer)
{
  Asking& decision = asking();
  if (decision.open) {
    decision.answers.append(Asked{receiver, use.kind, part, use.numbers, answer});
  }
}

//! Whether the getter, asked now with the numbers it was given, answers the part.
bool answers(const Use& use, void* receiver, const void* part)
{
  if (const Asking& decision = asking(); decision.open) {
    for (const Asked& asked : decision.answers) {
      if (asked.receiver == receiver && asked.kind == use.kind && asked.part == part && asked.numbers == use.numbers) {
        return asked.answer;
      }
    }
  }
  KindMethods& methods = methodsOf(use.kind);
  int numbers = int(use.numbers.size());
  while (numbers > 0 && methods.getters[numbers] < 0) {
    numbers--;   // the numbers are the setter's, and this getter takes fewer (a channel's world)
  }
  const int getter = methods.getters[numbers];
  if (getter < 0 || !part) {
    return false;
  }
  int given[s_mostNumbers] = {};
  std::copy(use.numbers.cbegin(), use.numbers.cbegin() + numbers, given);
  void* answer = nullptr;
  void* arguments[] = {&answer, &receiver, &given[0], &given[1]};
  try {
    QMetaObject::metacall(methods.getterObject, QMetaObject::InvokeMetaMethod, getter, arguments);
  } catch (...) {
    return false;
  }
  noteAnswer(use, receiver, part, answer == part);
  return answer == part;
}

//! A user that answers a part now.
struct User
{
  Use use;
  QObject* object = nullptr;
  void* receiver = nullptr;
  //! Its QObject's state; a user in its destructor is not asked (its getter's class is gone), nor
  //! does it let go: it counts as using what it was given until its destruction is over.
  UserState state = UserState::Lives;
};

//! Whether the part (a QObject Qt made, or any one for a kind whose deletion only its parent
//! notices) may be asked about of the owner: its class is the getter's result's.
bool mayAskAncestor(QObject* owner, QObject* part, int kind, bool madeByPython)
{
  const PartKind& row = s_kinds[kind];
  if (row.deletion == WhenDeleted::ParentNotices) {
    if (owner != part->parent()) {
      return false;
    }
  } else if (madeByPython) {
    // Some getters make their part on first use (a combo box's view builds its popup), which
    // asking must not: what Python made is a part only as a setter gave it, which was recorded.
    return false;
  }
  KindMethods& methods = methodsOf(kind);
  return methods.getters[0] >= 0 && !methods.partClass.isEmpty() && part->inherits(methods.partClass.constData());
}

//! Whether the object lives in another thread than this one, which runs: its own code may be
//! using it right now (a thread that runs nothing leaves it to this one).
bool runsElsewhere(const QObject* object)
{
  QThread* home = object->thread();
  return home && home != QThread::currentThread() && home->isRunning();
}

//! Whom usersOf() asks.
enum class Whom
{
  //! Every user it was given to or answered by, and the part's ancestors. A user living in
  //! another thread that runs is not asked, as its own thread may be changing it: it counts as
  //! using the part until it let go there (askUsersAway()).
  Everyone,
  //! Only the users it was given to or answered by that live in this thread, on behalf of the
  //! part's own thread, which runs: a user that does not answer it is forgotten, and neither the
  //! part nor its ancestors are read.
  LivingHere
};

//! The users that answer the part now: those it was given to or answered by, and for a QObject
//! part those among its ancestors whose getter answers it. A user inside its destructor is one
//! still, without being asked, for a part it cannot let go of: what is left of Qt's destruction
//! may read it or delete it yet (a completer deletes its popup, a view's engine reads its root
//! context); a part it lets go of it does not read there.
QList<User> usersOf(const void* part, QObject* partObject, Whom whom = Whom::Everyone)
{
  QList<User> found;
  QList<Use> uses;
  if (auto known = recordOf(part); known != records().end() && known->stale()) {
    records().erase(known);
  } else if (known != records().end()) {
    known->uses.erase(std::remove_if(known->uses.begin(), known->uses.end(), userGone), known->uses.end());
    // A copy: asking a getter may run code that records more.
    uses = known->uses;
  }
  QList<Use> forgotten;
  for (Use& use : uses) {
    User user;
    user.receiver = receiverOf(use, &user.object);
    const bool elsewhere = user.object && runsElsewhere(user.object);
    if (whom == Whom::LivingHere && (!user.object || elsewhere)) {
      continue;
    }
    if (elsewhere) {
      user.use = use;
      found.append(user);
      continue;
    }
    user.state = user.object ? stateOf(user.object, use.kind) : UserState::Lives;
    if (user.receiver && !user.object && inCall(plainUser(use))) {
      // Its getter would read the object while the call may change it: it counts as a user.
      user.use = use;
      user.state = UserState::InCall;
      found.append(user);
      continue;
    }
    if (!user.receiver && !use.userWrapper) {
      user.state = UserState::InDestructor;   // in a destruction its destroyed() handlers run in
    }
    if (user.state == UserState::InDestructor) {
      if (s_kinds[use.kind].deletion != WhenDeleted::UserLetsGo) {
        user.use = use;
        user.receiver = nullptr;
        found.append(user);
      }
    } else if (user.receiver && answers(use, user.receiver, part)) {
      user.use = use;
      found.append(user);
    } else if (whom == Whom::LivingHere) {
      forgotten.append(use);
    }
  }
  if (!forgotten.isEmpty()) {
    if (auto known = recordOf(part); known != records().end()) {
      const auto isForgotten = [&](Use& use) {
        QObject* object = nullptr;
        userObject(use, &object);
        return object && std::any_of(forgotten.cbegin(), forgotten.cend(), [&](const Use& gone) {
                 return gone.user == object && gone.kind == use.kind;
               });
      };
      known->uses.erase(std::remove_if(known->uses.begin(), known->uses.end(), isForgotten), known->uses.end());
    }
  }
  if (whom == Whom::LivingHere || !partObject || !partObject->parent()) {
    return found;
  }
  const bool madeByPython = TarnwickObjectLife::madeByPython(partObject);
  for (QObject* owner = partObject->parent(); owner; owner = owner->parent()) {
    for (int kind : kindsUsedBy(owner)) {
      if (!mayAskAncestor(owner, partObject, kind, madeByPython)) {
        continue;
      }
      bool recorded = false;
      for (const User& user : std::as_const(found)) {
        recorded = recorded || (user.object == owner && user.use.kind == kind);
      }
      User user;
      user.use.kind = kind;
      user.use.user = owner;
      user.use.userAddress = owner;
      user.object = owner;
      user.receiver = owner;
      // An owner in its destructor goes on with its children as Qt deletes them.
      user.state = stateOf(owner, kind);
      if (!recorded && user.state != UserState::InDestructor && answers(user.use, user.receiver, part)) {
        found.append(user);
      }
    }
  }
  return found;
}

// ---------------------------------------------------------------- letting go

//! A fresh part a user is given in place of one that goes, made with the user as its parent; null
//! for None. stood: false where the kind's user cannot take one now.
QObject* standIn(const User& user, bool& stood)
{
  stood = true;
  switch (s_kinds[user.use.kind].lettingGo) {
  case LettingGo::GivenNone:
    return nullptr;
  case LettingGo::GivenStyledDelegate:
    return new QStyledItemDelegate(user.object);
  case LettingGo::GivenItemDelegate:
    return new QItemDelegate(user.object);
  case LettingGo::GivenSelectionModel:
    // A view takes only a selection model of its own model.
    if (auto* view = qobject_cast<QAbstractItemView*>(user.object); view && view->model()) {
      return new QItemSelectionModel(view->model(), view);
    }
    break;
  case LettingGo::CannotLetGo:
    break;
  }
  stood = false;
  return nullptr;
}

//! The user lets go of the part: its setter is given what stands in for it, with the numbers it
//! was given the part with (a column).
void letGo(const User& user, const void* part)
{
  KindMethods& methods = methodsOf(user.use.kind);
  const int count = int(user.use.numbers.size()) + 1;
  const int setter = methods.setters[count - 1];
  if (setter < 0 || lettingGoNow().contains(part)) {
    return;
  }
  // From here Qt's code runs (a fresh delegate's child event, the setter and the signals it
  // emits), and the Python code it calls: nothing answered before holds in there, or after.
  Asking& decision = asking();
  const bool deciding = decision.open;
  decision.open = false;
  bool stood = false;
  QObject* replacement = standIn(user, stood);
  if (!stood) {
    decision.open = deciding;   // nothing was made, nothing ran
    return;
  }
  int numbers[s_mostNumbers] = {};
  std::copy(user.use.numbers.cbegin(), user.use.numbers.cend(), numbers);
  void* receiver = user.receiver;
  void* arguments[s_mostNumbers + 3] = {nullptr, &receiver};
  for (int i = 0, number = 0; i < count; i++) {
    arguments[2 + i] = i == user.use.partPosition ? static_cast<void*>(&replacement) : &numbers[number++];
  }
  lettingGoNow().insert(part);
  bool letGo = true;
  try {
    QMetaObject::metacall(methods.wrapperObject, QMetaObject::InvokeMetaMethod, setter, arguments);
  } catch (...) {
    // A setter that refuses leaves the user as it was.
    letGo = false;
  }
  lettingGoNow().remove(part);
  decision.close();
  decision.open = deciding;
  noteAnswer(user.use, receiver, part, !letGo);
}

//! The users of the part that may let go of it now, one after another: the users are asked again
//! after each, as letting go runs Qt's code and the Python code it calls, which may delete
//! another user. skip: whether a user goes along anyway.
template <class Skip>
void letGoEach(const void* part, QObject* partObject, Skip skip, Whom whom = Whom::Everyone)
{
  QList<QPair<const void*, int>> done;
  const QPointer<QObject> alive = partObject;
  for (;;) {
    if (partObject && !alive) {
      return;   // letting go deleted it (a setter deletes the part it replaces when it owns it)
    }
    const QList<User> users = usersOf(part, partObject, whom);
    auto next = std::find_if(users.cbegin(), users.cend(), [&](const User& user) {
      return !skip(user) && user.state != UserState::InDestructor && user.state != UserState::InCall &&
             s_kinds[user.use.kind].lettingGo != LettingGo::CannotLetGo &&
             !done.contains(qMakePair(static_cast<const void*>(user.receiver), user.use.kind));
    });
    if (next == users.cend()) {
      return;
    }
    done.append(qMakePair(static_cast<const void*>(next->receiver), next->use.kind));
    letGo(*next, part);
  }
}

//! A part and its address: a QObject's, else a plain object's.
struct Part
{
  const void* address;
  QPointer<QObject> object;
};

//! The object and the recorded parts below it, which its deletion takes along.
QList<Part> partsGoingWith(QObject* object)
{
  QList<Part> parts{{object, object}};
  if (records().isEmpty()) {
    return parts;
  }
  // Only the objects the deletion's walk meets are read: a record's address may be stale.
  const QList<QObject*> below = object->findChildren<QObject*>();
  if (below.isEmpty()) {
    return parts;
  }
  for (QObject* part : below) {
    if (const auto it = recordOf(part); it != records().end() && it->isQObject && !it->stale()) {
      parts.append(Part{part, part});
    }
  }
  return parts;
}

//! Whether the user lives in another thread than this one, which runs: it lets go there.
bool livesElsewhere(const User& user)
{
  return user.object && runsElsewhere(user.object);
}

//! The users of the object, and of the parts below it, that live on let go of them (but those
//! living in another thread); false when that deleted the object.
bool letGoOf(QObject* object)
{
  QPointer<QObject> alive = object;
  for (const Part& part : partsGoingWith(object)) {
    QObject* partObject = part.object.data();
    if (!partObject || !alive) {
      continue;
    }
    letGoEach(part.address, partObject, [&](const User& user) {
      return (user.object && alive && holds(alive.data(), user.object)) || livesElsewhere(user);
    });
  }
  return !alive.isNull();
}

//! A user living in another thread that has to let go of the object, or of a part below it that
//! its deletion takes along, before it goes; else null.
QObject* userElsewhere(QObject* object)
{
  for (const Part& part : partsGoingWith(object)) {
    if (!part.object) {
      continue;
    }
    for (const User& user : usersOf(part.address, part.object.data())) {
      if (livesElsewhere(user) && user.state != UserState::InDestructor && !holds(object, user.object) &&
          s_kinds[user.use.kind].lettingGo != LettingGo::CannotLetGo) {
        return user.object;
      }
    }
  }
  return nullptr;
}

// ---------------------------------------------------------------- refusals

//! The class name a refusal gives the user (of its kind, for one in its destructor, whose
//! meta object is its base's by then).
QByteArray userName(const User& user)
{
  if (user.state == UserState::InDestructor) {
    return s_kinds[user.use.kind].userClass;
  }
  return user.object ? QByteArray(user.object->metaObject()->className())
                     : QByteArray(Py_TYPE(user.use.userWrapper)->tp_name);
}

//! What frees the part, as a refusal advises it: a setter that replaces it (not a widget's,
//! which takes no second layout), else the user's own end.
QByteArray remedy(const User& user, const char* otherwise)
{
  const PartKind& row = s_kinds[user.use.kind];
  const bool replaceable = row.setter[0] && row.deletion != WhenDeleted::ParentNotices;
  if (user.use.given && replaceable) {
    return QByteArray("give it another one with ") + row.setter + "(), or " + otherwise;
  }
  return (replaceable ? QByteArray("give it another one with ") + row.setter + "() first, or " : QByteArray()) +
         "delete the " + userName(user) + " instead";
}

using Keepers = TarnwickPartUses::Keepers;

//! The preview column of a column view that another preview replaced, which Qt deletes later and
//! which reads the preview it showed (its descendant) until then; else null.
QObject* replacedPreviewColumn(QObject* object)
{
  for (QObject* above = object->parent(); above; above = above->parent()) {
    if (TarnwickQtDeletionState::deferredDeletionPosted(above) &&
        !TarnwickQtDeletionState::qObjectDestructorBegun(above) && above->inherits("QAbstractItemView") &&
        std::strstr(typeid(*above).name(), "QColumnViewPreviewColumn")) {
      return above;
    }
  }
  return nullptr;
}

Keepers keepersOf(const char* name, const void* part, QObject* partObject)
{
  Keepers keepers;
  const auto keptBy = [&](const User& user, const QByteArray& text) {
    keepers.kept = true;
    if (keepers.refusal.isEmpty()) {
      keepers.refusal = text;
    }
    keepers.living = keepers.living || user.state == UserState::Lives || user.state == UserState::InCall;
    keepers.livingCannotLetGo = keepers.livingCannotLetGo ||
                                (user.state == UserState::Lives && user.use.kind >= 0 &&
                                 s_kinds[user.use.kind].lettingGo == LettingGo::CannotLetGo);
    keepers.waiting = keepers.waiting || user.state == UserState::DeletionWaits;
    if (user.state == UserState::DeletionWaits && user.object && !keepers.waitingUsers.contains(user.object)) {
      keepers.waitingUsers.append(user.object);
    }
  };
  for (const User& user : usersOf(part, partObject)) {
    const PartKind& row = s_kinds[user.use.kind];
    // A widget's own class that keeps its layout besides (a main window) has a row of its own.
    const bool childNoticed =
      row.deletion == WhenDeleted::ParentNotices && partObject && user.object == partObject->parent();
    if (row.deletion != WhenDeleted::UserLetsGo && !childNoticed) {
      keptBy(user, QByteArray(name) + " cannot be deleted while a " + userName(user) + " uses it" +
                     (user.use.given ? "" : " as its own part") + ", which would not notice: " +
                     remedy(user, "delete it first"));
    }
  }
  if (!partObject) {
    return keepers;
  }
  if (QObject* column = replacedPreviewColumn(partObject)) {
    // Its deletion waits for the column's, which Qt always put off: no refusal names it.
    keptBy(User{Use{}, column, nullptr, UserState::DeletionWaits}, QByteArray());
  }
  // A part below it that a user outside reads and cannot let go of (a renderer items share).
  const QList<Part> below = partsGoingWith(partObject);
  for (qsizetype i = 1; i < below.size(); i++) {
    for (const User& user : usersOf(below[i].address, below[i].object.data())) {
      if (s_kinds[user.use.kind].lettingGo == LettingGo::CannotLetGo &&
          (!user.object || !holds(partObject, user.object))) {
        keptBy(user, QByteArray(name) + " cannot be deleted while a " + userName(user) + " uses its child " +
                       below[i].object->metaObject()->className() + ", which would not notice: " +
                       remedy(user, "give the child another parent first"));
      }
    }
  }
  return keepers;
}

const char* nameOf(const TarnwickInstanceWrapper* self, QObject* object)
{
  return self ? Py_TYPE(self)->tp_name : object ? object->metaObject()->className() : "object";
}

// ---------------------------------------------------------------- what a deletion asks

//! Whether nothing can use the object unnoticed: it has no ancestor that could answer it, and
//! nothing gave it or answered it, nor a child it takes along. Most deletions are of such
//! objects, whatever the parts recorded elsewhere.
bool standsAlone(QObject* object)
{
  const QObjectPrivate* d = QObjectPrivate::get(object);
  return !d->parent && (records().isEmpty() || (d->children.isEmpty() && recordOf(object) == records().end()));
}

//! The parts the object's deletion takes along, let go of by their users living in the calling
//! thread (see TarnwickPartUses::lettingGoHere()).
void letGoOfPartsHere(const QList<Part>& parts)
{
  for (const Part& each : parts) {
    if (each.object) {
      letGoEach(each.address, nullptr, [](const User&) { return false; }, Whom::LivingHere);
    }
  }
}

//! The plain users in a call now among the users of the part.
QList<const void*> usersInCalls(const void* part, QObject* partObject)
{
  QList<const void*> users;
  for (const User& user : usersOf(part, partObject)) {
    if (user.state == UserState::InCall && !users.contains(plainUser(user.use))) {
      users.append(plainUser(user.use));
    }
  }
  return users;
}

//! The plain users in a call now that use the object or a part below it that its deletion takes
//! along.
QList<const void*> usersInCalls(QObject* object)
{
  QList<const void*> users;
  if (TarnwickCallOnObjectsFrame::innermost() == nullptr &&
      !TarnwickThreadContext::anyCallElsewhere([](const void*, Qt::HANDLE) { return true; })) {
    return users;
  }
  for (const Part& part : partsGoingWith(object)) {
    for (const void* user : part.object ? usersInCalls(part.address, part.object.data()) : QList<const void*>()) {
      if (!users.contains(user)) {
        users.append(user);
      }
    }
  }
  return users;
}

//! Forgets the plain user's uses of the part that it no longer answers (it let go, or was given
//! another): the part's deletion, decided anew, does not wait for its next call.
void forgetLetGo(const void* part, const void* user)
{
  auto known = recordOf(part);
  if (known == records().end()) {
    return;
  }
  // A copy: asking a getter may run code that records more.
  const QList<Use> uses = known->uses;
  QVarLengthArray<int, 2> letGoKinds;
  for (Use use : uses) {
    QObject* object = nullptr;
    void* receiver = plainUser(use) == user ? receiverOf(use, &object) : nullptr;
    if (plainUser(use) == user && (!receiver || !answers(use, receiver, part))) {
      letGoKinds.append(use.kind);
    }
  }
  if (letGoKinds.isEmpty() || (known = recordOf(part)) == records().end()) {
    return;
  }
  QList<Use>& now = known->uses;
  now.erase(std::remove_if(now.begin(), now.end(),
                           [&](const Use& use) { return plainUser(use) == user && letGoKinds.contains(use.kind); }),
            now.end());
  if (now.isEmpty()) {
    records().erase(known);
  }
}

}  // namespace

// ---------------------------------------------------------------- what gave a part

void TarnwickPartUses::given(TarnwickInstanceWrapper* user, PyObject* part, TarnwickSlotInfo* setter, PyObject* args,
                             int position)
{
  if (!TarnwickInstanceWrapper_Check(part) || part == reinterpret_cast<PyObject*>(user)) {
    return;
  }
  const TarnwickInstanceWrapper* partWrapper = TarnwickInstanceWrapper_Cast(part);
  const void* address = partAddress(partWrapper);
  const QByteArray name = setter->slotName(true);
  const int kind = address ? kindOf(user, name, false) : -1;
  if (kind < 0) {
    return;
  }
  Use use = useBy(user, kind);
  use.given = true;
  if (!name.startsWith("new_")) {
    // The numbers beside the part pick what is set (a column, a corner); other arguments
    // (a URL) do not.
    for (int i = 0; args && i < int(PyTuple_GET_SIZE(args)); i++) {
      PyObject* argument = PyTuple_GET_ITEM(args, i);
      if (i == position) {
        use.partPosition = int(use.numbers.size());
      } else if (PyIndex_Check(argument) && !PyBool_Check(argument) && use.numbers.size() < s_mostNumbers) {
        const Py_ssize_t number = PyNumber_AsSsize_t(argument, nullptr);
        if (number == -1 && PyErr_Occurred()) {
          PyErr_Clear();
          continue;
        }
        use.numbers.append(int(number));
      }
    }
  }
  record(address, !partWrapper->plainObject, std::move(use));
}

void TarnwickPartUses::answered(TarnwickInstanceWrapper* user, PyObject* part, TarnwickSlotInfo* getter)
{
  if (!TarnwickInstanceWrapper_Check(part) || part == reinterpret_cast<PyObject*>(user)) {
    return;
  }
  const TarnwickInstanceWrapper* partWrapper = TarnwickInstanceWrapper_Cast(part);
  const void* address = partAddress(partWrapper);
  const int kind = address ? kindOf(user, getter->slotName(true), true) : -1;
  if (kind >= 0) {
    record(address, !partWrapper->plainObject, useBy(user, kind));
  }
}

void TarnwickPartUses::wrapperGoes(const TarnwickInstanceWrapper* wrapper)
{
  QSet<const TarnwickInstanceWrapper*>& wrappers = wrapperUsers();
  if (wrappers.isEmpty() || !wrappers.remove(wrapper)) {
    return;
  }
  QHash<const void*, PartRecord>& parts = records();
  for (auto part = parts.begin(); part != parts.end();) {
    QList<Use>& uses = part->uses;
    for (qsizetype i = 0; i < uses.size();) {
      if (uses[i].userWrapper != wrapper) {
        ++i;
        continue;
      }
      QObject* object = nullptr;
      // A QObject the wrapper stood for is remembered by itself; a plain object is no user
      // without its wrapper.
      if (userObject(uses[i], &object) && object) {
        ++i;
      } else {
        uses.removeAt(i);
      }
    }
    part = uses.isEmpty() ? parts.erase(part) : std::next(part);
  }
}

// ---------------------------------------------------------------- what a deletion asks

bool TarnwickPartUses::standsAlone(QObject* object)
{
  return ::standsAlone(object);
}

TarnwickPartUses::Keepers TarnwickPartUses::keepersOf(const char* name, const void* part, QObject* partObject)
{
  return ::keepersOf(name, part, partObject);
}

bool TarnwickPartUses::inCall(const void* plainObject)
{
  return ::inCall(plainObject);
}

QObject* TarnwickPartUses::userElsewhere(QObject* object)
{
  return ::userElsewhere(object);
}

QList<const void*> TarnwickPartUses::usersInCalls(QObject* object)
{
  return ::usersInCalls(object);
}

QList<const void*> TarnwickPartUses::usersInCalls(const void* plainPart)
{
  return ::usersInCalls(plainPart, nullptr);
}

bool TarnwickPartUses::letGoOf(QObject* object)
{
  return ::letGoOf(object);
}

std::function<void()> TarnwickPartUses::lettingGoHere(QObject* object)
{
  // The parts are found here, on their own thread: the user's thread reads only their records.
  return [parts = partsGoingWith(object)]() { letGoOfPartsHere(parts); };
}

void TarnwickPartUses::callOnUserEnded(const void* user, const void* part, QObject* partObject,
                                       Qt::HANDLE waitingThread)
{
  const auto others = [user](const User& other) { return plainUser(other.use) != user; };
  if (!partObject) {
    // The part a destruction on waitingThread waits for: its calls there are below it.
    const CallsNoHindrance waitingThreadsCalls(waitingThread);
    letGoEach(part, nullptr, others);
    forgetLetGo(part, user);
    return;
  }
  for (const Part& each : partsGoingWith(partObject)) {
    if (each.object) {
      letGoEach(each.address, each.object.data(), others);
      forgetLetGo(each.address, user);
    }
  }
}

quint64 TarnwickPartUses::recordings()
{
  return s_recordings;
}

QByteArray TarnwickPartUses::reparentRefusal(const TarnwickInstanceWrapper* self, QObject* object,
                                             const QObject* newParent)
{
  if (!object || newParent == object->parent()) {
    return QByteArray();
  }
  const char* name = nameOf(self, object);
  const QList<User> users = usersOf(object, object);
  // Whether the user's own class keeps the part besides (a main window its layout): a row of its.
  const auto keptBesides = [&](const User& user) {
    return std::any_of(users.cbegin(), users.cend(), [&](const User& other) {
      return other.object == user.object && s_kinds[other.use.kind].deletion != WhenDeleted::ParentNotices;
    });
  };
  for (const User& user : users) {
    if ((newParent && user.object == newParent) || user.state == UserState::InDestructor) {
      continue;   // its user as its parent deletes it with itself, and sees its deletion
    }
    const PartKind& row = s_kinds[user.use.kind];
    if (row.deletion == WhenDeleted::ParentNotices) {
      return QByteArray(name) + " cannot be given another parent while the " + userName(user) +
             " it belongs to uses it" +
             (user.object == object->parent() && !keptBesides(user)
                ? ", which would notice only its deletion: delete it instead"
                : " as its own part");
    }
    const bool refused = newParent ? row.users == PartUsers::OneUser || row.lettingGo == LettingGo::CannotLetGo
                                   : row.noParent == WhenGivenNoParent::Refused;
    if (refused) {
      return QByteArray(name) + " cannot be given another parent while a " + userName(user) + " uses it" +
             (user.use.given ? "" : " as its own part") + ", which would not notice its deletion: " +
             (row.setter[0] ? QByteArray("give it another one with ") + row.setter + "() first"
                            : "give it no parent, or the " + userName(user));
    }
  }
  return QByteArray();
}

bool TarnwickPartUses::usesPartsItLetsGo(TarnwickClassInfo* info)
{
  if (!info || info->isQObject()) {
    return false;
  }
  // Answers hold while the records do: a record deleted at the runtime's end may leave its
  // address to another.
  static QHash<const TarnwickClassInfo*, bool> known;
  static quint32 knownGeneration = 0;
  if (knownGeneration != TarnwickClassRegistry::recordsGeneration()) {
    known.clear();
    knownGeneration = TarnwickClassRegistry::recordsGeneration();
  }
  if (const auto it = known.constFind(info); it != known.cend()) {
    return *it;
  }
  const bool uses = std::any_of(std::cbegin(s_kinds), std::cend(s_kinds), [&](const PartKind& kind) {
    return kind.lettingGo != LettingGo::CannotLetGo && info->inherits(kind.userClass);
  });
  return *known.insert(info, uses);
}

bool TarnwickPartUses::keptAliveWithoutParent(QObject* object)
{
  for (const User& user : usersOf(object, object)) {
    if (user.state != UserState::InDestructor && s_kinds[user.use.kind].noParent == WhenGivenNoParent::KeptAlive) {
      return true;
    }
  }
  return false;
}

QByteArray TarnwickPartUses::givingRefusal(TarnwickInstanceWrapper* user, TarnwickSlotInfo* setter, PyObject* part,
                                           const void* converted)
{
  if (!TarnwickInstanceWrapper_Check(part) || part == reinterpret_cast<PyObject*>(user)) {
    return QByteArray();
  }
  const QByteArray name = setter->slotName(true);
  const int kind = kindOf(user, name, false);
  if (kind < 0) {
    return QByteArray();
  }
  const TarnwickInstanceWrapper* partWrapper = TarnwickInstanceWrapper_Cast(part);
  if (!partWrapper->plainObject && partWrapper->destroyedElsewhere()) {
    return name + "(): the " + Py_TYPE(part)->tp_name + " is being deleted on another thread: give another one";
  }
  if (s_kinds[kind].users != PartUsers::OneUser) {
    return QByteArray();
  }
  const void* address = partAddress(partWrapper);
  QObject* self = user->liveObject();
  for (const User& other : usersOf(address, partWrapper->plainObject ? nullptr : partWrapper->liveObject())) {
    if (other.object != self && other.state != UserState::InDestructor) {
      return name + "(): the " + Py_TYPE(part)->tp_name + " is used by a " + userName(other) +
             " already, which would read it after this " + Py_TYPE(user)->tp_name +
             " deleted it: give each its own";
    }
  }
  return QByteArray();
}

// ---------------------------------------------------------------- a part goes

bool TarnwickPartUses::isRecorded(const void* part)
{
  const auto it = recordOf(part);
  if (it == records().end() || lettingGoNow().contains(part)) {
    return false;
  }
  if (it->stale()) {
    records().erase(it);
    return false;
  }
  return true;
}

void TarnwickPartUses::forgetPart(const void* part)
{
  records().remove(part);
}

void TarnwickPartUses::destroyedByCpp(void* shell, QObject* object)
{
  // A plain user in a call below on this thread lets go now, as nothing can wait for it (those on
  // other threads have let go at their calls' end already). A parent deleting its child does so
  // knowingly: it replaces its part, or goes itself.
  const CallsNoHindrance callsHere(QThread::currentThreadId());
  letGoEach(shell, nullptr, [&](const User& user) { return object && user.object == object->parent(); });
  records().remove(shell);
}

void TarnwickPartUses::destructionHandled()
{
  asking().close();
}

TarnwickPartUses::DecidingDeletion::DecidingDeletion()
{
  // Inside another decision it asks what that one asked (deletionNow() inside delete()), unless
  // Qt's code runs there, which put the answers away (a user letting go): then it asks afresh.
  Asking& decision = asking();
  if (!decision.open) {
    if (!decision.answers.isEmpty()) {
      decision.answers.clear();
    }
    decision.open = true;
    _opened = true;
  }
}

TarnwickPartUses::DecidingDeletion::~DecidingDeletion()
{
  if (_opened) {
    asking().close();
  }
}

bool TarnwickPartUses::anyPartGiven()
{
  return s_anyPartGiven.load(std::memory_order_relaxed);
}
