// Who uses a part now, and what a deletion, another parent or a second user does while a live
// user answers it, by the table of the kinds of parts.
#include "TarnwickPartUses.h"
#include "TarnwickObjectLife.h"
#include "TarnwickQtDeletionState.h"

#include "TarnwickClassInfo.h"
#include "TarnwickClassRegistry.h"
#include "TarnwickConversion.h"
#include "TarnwickInterpreterEnd.h"
#include "TarnwickObjectPtr.h"
#include "TarnwickSlotInfo.h"

#include <QAbstractItemView>
#include <QHash>
#include <QItemDelegate>
#include <QItemSelectionModel>
#include <QMetaMethod>
#include <QPointer>
#include <QSet>
#include <QStyledItemDelegate>
#include <QThread>
#include <QVarLengthArray>
#include <QtCore/private/qobject_p.h>

#include <algorithm>
#include <atomic>
#include <cstring>
#include <iterator>
#include <optional>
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
  TarnwickClassInfo* userInfo = nullptr;
  //! The wrapper object of the user class, which serves the setter (null until the class is
  //! bound), and the one that serves the getter: a base class's, at the same address, where the
  //! user class inherits it (a main window's layout()).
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
  if (found.wrapperObject) {
    return found;
  }
  TarnwickClassRegistry* classes = TarnwickClassRegistry::instance();
  TarnwickClassInfo* info = classes ? classes->getClassInfo(QByteArray(s_kinds[kind].userClass)) : nullptr;
  QObject* wrapperObject = info ? info->decorator() : nullptr;
  if (!wrapperObject) {
    return found;   // not bound (yet): asked again next time
  }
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

//! The wrapper of a part a user's method takes or answers, else null: no wrapper, or the user itself.
const TarnwickInstanceWrapper* partWrapperOf(const TarnwickInstanceWrapper* user, PyObject* part)
{
  const bool wrapper = TarnwickInstanceWrapper_Check(part) && part != reinterpret_cast<const PyObject*>(user);
  return wrapper ? TarnwickInstanceWrapper_Cast(part) : nullptr;
}

//! The part a wrapper stands for: its plain object, else its QObject.
const void* partAddress(const TarnwickInstanceWrapper* wrapper)
{
  return wrapper->plainObject ? wrapper->plainObject : static_cast<const void*>(wrapper->liveObject());
}

//! The user's object now: its QObject (also in *object, if asked), or the plain object its wrapper
//! holds; null when it is gone. A constructor's object made since is remembered by itself from now
//! on.
void* userObject(Use& use, QObject** asked = nullptr)
{
  QObject* none = nullptr;
  QObject*& object = asked ? *asked : none;
  object = nullptr;
  if (use.userWrapper) {
    QObject* live = use.userWrapper->liveObject();
    if (!live || use.userWrapper->plainObject) {
      return use.userWrapper->plainObject;
    }
    use.user = live;
    use.userAddress = live;
    use.userWrapper = nullptr;
  }
  object = use.user.data();
  return object;
}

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

//! Whether the QObject user, its guard gone, is in a destruction Python code runs in now on this
//! thread: the object whose destroyed() a handler is delivered (whole in memory, with its
//! ancestors, until that returns), or one of its ancestors (deleting it as a child).
bool inDestructionNow(const Use& use)
{
  if (!use.userAddress) {
    return false;
  }
  for (const auto* handling = TarnwickPartUses::HandlingDestruction::innermost(); handling;
       handling = handling->outerFrame()) {
    if (holds(use.userAddress, static_cast<const QObject*>(handling->about()))) {
      return true;
    }
  }
  return false;
}

//! Whether the user is gone: its QObject deleted, or the wrapper of a plain one let go of it.
bool userGone(Use& use)
{
  return !userObject(use) && !use.userWrapper && !inDestructionNow(use);
}

//! The parts' records: the uses of each part by its address, the one structure that says what was
//! given or answered, and to whom. Read and written with the interpreter lock held, but for the
//! count of recordings.
struct PartRecords
{
  using Iterator = QHash<const void*, PartRecord>::iterator;

  QHash<const void*, PartRecord> byAddress;
  //! The parts whose users let go of them now, innermost last: a part a setter deletes as it
  //! lets go (one it owns) reaches its shell's destructor inside that setter, where it has no
  //! record meanwhile.
  QVarLengthArray<const void*, 2> lettingGo;
  //! The wrappers that stand for a user in some use: only their going looks through the records.
  QSet<const TarnwickInstanceWrapper*> wrapperUsers;
  //! How many times a use was recorded (given or answered, first or again): what was decided from
  //! the records holds while it is unchanged. Read without the lock: while none was, no part was
  //! ever given, and what is destroyed needs no look.
  std::atomic<quint64> recordings{0};
  //! The records' size when they were last swept of uses whose users are gone.
  qsizetype sizeAtLastSweep = 0;

  //! Records the use unless the part has the same one already (a getter read again and again).
  void record(const void* part, bool isQObject, Use use)
  {
    PartRecord& entry = byAddress[part];
    recordings.fetch_add(1, std::memory_order_relaxed);
    if (entry.stale() || entry.isQObject != isQObject) {
      entry = PartRecord();
    }
    entry.isQObject = isQObject;
    if (isQObject) {
      entry.object = static_cast<QObject*>(const_cast<void*>(part));
    }
    for (Use& known : entry.uses) {
      if (known.kind == use.kind && userObject(known) == userObject(use) && known.userWrapper == use.userWrapper) {
        known.partPosition = use.partPosition;
        known.numbers = use.numbers;
        return;
      }
    }
    if (use.userWrapper) {
      wrapperUsers.insert(use.userWrapper);
    }
    entry.uses.append(std::move(use));
    // A part that Qt deletes unseen leaves its record, swept once the records have doubled.
    if (byAddress.size() > 64 && byAddress.size() > 2 * sizeAtLastSweep) {
      for (Iterator each = byAddress.begin(); each != byAddress.end();) {
        each = forgetUses(each, userGone);
      }
      sizeAtLastSweep = byAddress.size();
    }
  }

  //! Forgets the uses of the part's record that gone picks, and the record once it stands for
  //! nothing; the next record.
  template <class Gone>
  Iterator forgetUses(Iterator part, Gone gone)
  {
    QList<Use>& uses = part->uses;
    uses.erase(std::remove_if(uses.begin(), uses.end(), gone), uses.end());
    return uses.isEmpty() || part->stale() ? byAddress.erase(part) : std::next(part);
  }

  //! The same of the record of the part, where it has one.
  template <class Gone>
  void forgetUsesOf(const void* part, Gone gone)
  {
    if (const Iterator known = byAddress.find(part); known != byAddress.end()) {
      forgetUses(known, gone);
    }
  }
};

PartRecords s_records;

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
  QObject* live = user->liveObject();
  return live && !user->plainObject ? Use{live, live, nullptr, kind} : Use{{}, nullptr, user, kind};
}

// ---------------------------------------------------------------- asking a user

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

Asking s_asking;

//! Notes what the user answers now, while a deletion is decided.
void noteAnswer(const Use& use, const void* receiver, const void* part, bool answer)
{
  if (s_asking.open) {
    s_asking.answers.append(Asked{receiver, use.kind, part, use.numbers, answer});
  }
}

//! Whether the getter, asked now with the numbers it was given, answers the part.
bool answers(const Use& use, void* receiver, const void* part)
{
  if (s_asking.open) {
    for (const Asked& asked : s_asking.answers) {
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

//! Whether the QObject (null: a plain object) lives in another thread than this one, which runs:
//! its own code may be using it right now (a thread that runs nothing leaves it to this one), and
//! a user there lets go there.
bool runsElsewhere(const QObject* object)
{
  QThread* home = object ? object->thread() : nullptr;
  return home && home != QThread::currentThread() && home->isRunning();
}

//! The users that answer the part now: those it was given to or answered by, and for a QObject
//! part those among its ancestors whose getter answers it. A user living in another thread that
//! runs is not asked, as its own thread may be changing it: it counts as using the part until it
//! let go there (askUsersAway()). A user inside its destructor is one still, without being asked,
//! for a part it cannot let go of: what is left of Qt's destruction may read it or delete it yet
//! (a completer deletes its popup, a view's engine reads its root context); a part it lets go of
//! it does not read there.
QList<User> usersOf(const void* part, QObject* partObject)
{
  QList<User> found;
  s_records.forgetUsesOf(part, userGone);
  // A copy: asking a getter may run code that records more.
  QList<Use> uses = s_records.byAddress.value(part).uses;
  for (Use& use : uses) {
    User user;
    user.receiver = receiverOf(use, &user.object);
    user.use = use;
    if (runsElsewhere(user.object)) {
      found.append(user);
      continue;
    }
    user.state = user.object ? stateOf(user.object, use.kind) : UserState::Lives;
    if (user.receiver && !user.object && TarnwickPartUses::inCall(plainUser(use))) {
      // Its getter would read the object while the call may change it: it counts as a user.
      user.state = UserState::InCall;
      found.append(user);
      continue;
    }
    if (!user.receiver && !use.userWrapper) {
      user.state = UserState::InDestructor;   // in a destruction its destroyed() handlers run in
    }
    if (user.state == UserState::InDestructor) {
      if (s_kinds[use.kind].deletion != WhenDeleted::UserLetsGo) {
        user.receiver = nullptr;
        found.append(user);
      }
    } else if (user.receiver && answers(use, user.receiver, part)) {
      found.append(user);
    }
  }
  if (!partObject || !partObject->parent()) {
    return found;
  }
  const bool madeByPython = TarnwickObjectLife::madeByPython(partObject);
  for (QObject* owner = partObject->parent(); owner; owner = owner->parent()) {
    for (int kind : kindsUsedBy(owner)) {
      if (!mayAskAncestor(owner, partObject, kind, madeByPython)) {
        continue;
      }
      const bool recorded = std::any_of(found.cbegin(), found.cend(), [&](const User& user) {
        return user.object == owner && user.use.kind == kind;
      });
      // An owner in its destructor goes on with its children as Qt deletes them.
      const User user{Use{owner, owner, nullptr, kind}, owner, owner, stateOf(owner, kind)};
      if (!recorded && user.state != UserState::InDestructor && answers(user.use, user.receiver, part)) {
        found.append(user);
      }
    }
  }
  return found;
}

// ---------------------------------------------------------------- letting go

//! A fresh part a user is given in place of one that goes, made with the user as its parent; null
//! for None; none where the kind's user cannot take one now.
std::optional<QObject*> standIn(const User& user)
{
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
  return std::nullopt;
}

//! The user lets go of the part: its setter is given what stands in for it, with the numbers it
//! was given the part with (a column).
void letGo(const User& user, const void* part)
{
  KindMethods& methods = methodsOf(user.use.kind);
  const int count = int(user.use.numbers.size()) + 1;
  const int setter = methods.setters[count - 1];
  if (setter < 0 || s_records.lettingGo.contains(part)) {
    return;
  }
  // From here Qt's code runs (a fresh delegate's child event, the setter and the signals it
  // emits), and the Python code it calls: nothing answered before holds in there, or after.
  Asking& decision = s_asking;
  const bool deciding = decision.open;
  decision.open = false;
  std::optional<QObject*> replacement = standIn(user);
  if (!replacement) {
    decision.open = deciding;   // nothing was made, nothing ran
    return;
  }
  int numbers[s_mostNumbers] = {};
  std::copy(user.use.numbers.cbegin(), user.use.numbers.cend(), numbers);
  void* receiver = user.receiver;
  void* arguments[s_mostNumbers + 3] = {nullptr, &receiver};
  for (int i = 0, number = 0; i < count; i++) {
    arguments[2 + i] = i == user.use.partPosition ? static_cast<void*>(&*replacement) : &numbers[number++];
  }
  s_records.lettingGo.append(part);
  bool letGo = true;
  try {
    QMetaObject::metacall(methods.wrapperObject, QMetaObject::InvokeMetaMethod, setter, arguments);
  } catch (...) {
    // A setter that refuses leaves the user as it was.
    letGo = false;
  }
  s_records.lettingGo.removeLast();
  decision.close();
  decision.open = deciding;
  noteAnswer(user.use, receiver, part, !letGo);
}

//! The users of the part that may let go of it now, one after another: the users are asked again
//! after each, as letting go runs Qt's code and the Python code it calls, which may delete
//! another user. skip: whether a user goes along anyway.
template <class Skip>
void letGoEach(const void* part, QObject* partObject, Skip skip)
{
  QList<QPair<const void*, int>> done;
  const QPointer<QObject> alive = partObject;
  for (;;) {
    if (partObject && !alive) {
      return;   // letting go deleted it (a setter deletes the part it replaces when it owns it)
    }
    const QList<User> users = usersOf(part, partObject);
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

//! The object and the recorded parts below it, which its deletion takes along; a part letting
//! go deletes is null.
using Parts = QList<QPointer<QObject>>;

Parts partsGoingWith(QObject* object)
{
  Parts parts{object};
  if (s_records.byAddress.isEmpty()) {
    return parts;
  }
  // Only the objects the deletion's walk meets are read: a record's address may be stale.
  for (QObject* part : object->findChildren<QObject*>()) {
    if (const auto it = s_records.byAddress.constFind(part);
        it != s_records.byAddress.cend() && it->isQObject && !it->stale()) {
      parts.append(part);
    }
  }
  return parts;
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

// ---------------------------------------------------------------- what a deletion asks

//! The plain users in a call now among the users of the part, after those in users (none twice).
QList<const void*> usersInCalls(const void* part, QObject* partObject, QList<const void*> users = {})
{
  for (const User& user : usersOf(part, partObject)) {
    if (user.state == UserState::InCall && !users.contains(plainUser(user.use))) {
      users.append(plainUser(user.use));
    }
  }
  return users;
}

//! Forgets the uses of the part by the users whose() picks (by the use and its QObject) that no
//! longer answer it (one let go, or was given another): the part's deletion, decided anew, neither
//! waits for them nor counts them.
template <class Whose>
void forgetLetGo(const void* part, Whose whose)
{
  const auto userAndKind = [](Use& use) { return qMakePair(static_cast<const void*>(userObject(use)), use.kind); };
  // A copy: asking a getter may run code that records more.
  QList<Use> uses = s_records.byAddress.value(part).uses;
  QVarLengthArray<QPair<const void*, int>, 2> letGo;
  for (Use& use : uses) {
    QObject* object = nullptr;
    void* receiver = receiverOf(use, &object);
    if (whose(use, object) && (!receiver || !answers(use, receiver, part))) {
      letGo.append(userAndKind(use));
    }
  }
  if (!letGo.isEmpty()) {
    s_records.forgetUsesOf(part, [&](Use& use) { return letGo.contains(userAndKind(use)); });
  }
}

}  // namespace

// ---------------------------------------------------------------- what gave a part

void TarnwickPartUses::given(TarnwickInstanceWrapper* user, PyObject* part, TarnwickSlotInfo* setter, PyObject* args,
                             int position)
{
  const TarnwickInstanceWrapper* partWrapper = partWrapperOf(user, part);
  const void* address = partWrapper ? partAddress(partWrapper) : nullptr;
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
  s_records.record(address, !partWrapper->plainObject, std::move(use));
}

void TarnwickPartUses::answered(TarnwickInstanceWrapper* user, PyObject* part, TarnwickSlotInfo* getter)
{
  const TarnwickInstanceWrapper* partWrapper = partWrapperOf(user, part);
  const void* address = partWrapper ? partAddress(partWrapper) : nullptr;
  const int kind = address ? kindOf(user, getter->slotName(true), true) : -1;
  if (kind >= 0) {
    s_records.record(address, !partWrapper->plainObject, useBy(user, kind));
  }
}

void TarnwickPartUses::wrapperGoes(const TarnwickInstanceWrapper* wrapper)
{
  if (s_records.wrapperUsers.isEmpty() || !s_records.wrapperUsers.remove(wrapper)) {
    return;   // it stood for no user: the records need no look
  }
  for (PartRecords::Iterator part = s_records.byAddress.begin(); part != s_records.byAddress.end();) {
    part = s_records.forgetUses(part, [wrapper](Use& use) {
      // A QObject the wrapper stood for is remembered by itself; a plain object is no user
      // without its wrapper.
      QObject* object = nullptr;
      return use.userWrapper == wrapper && !(userObject(use, &object) && object);
    });
  }
}

// ---------------------------------------------------------------- what a deletion asks

bool TarnwickPartUses::standsAlone(QObject* object)
{
  const QObjectPrivate* d = QObjectPrivate::get(object);
  return !d->parent &&
         (s_records.byAddress.isEmpty() || (d->children.isEmpty() && !s_records.byAddress.contains(object)));
}

TarnwickPartUses::Keepers TarnwickPartUses::keepersOf(const char* name, const void* part, QObject* partObject)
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
  const Parts below = partsGoingWith(partObject);
  for (qsizetype i = 1; i < below.size(); i++) {
    for (const User& user : below[i] ? usersOf(below[i].data(), below[i].data()) : QList<User>()) {
      if (s_kinds[user.use.kind].lettingGo == LettingGo::CannotLetGo &&
          (!user.object || !holds(partObject, user.object))) {
        keptBy(user, QByteArray(name) + " cannot be deleted while a " + userName(user) + " uses its child " +
                       below[i]->metaObject()->className() + ", which would not notice: " +
                       remedy(user, "give the child another parent first"));
      }
    }
  }
  return keepers;
}

bool TarnwickPartUses::inCall(const void* user)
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

QObject* TarnwickPartUses::userElsewhere(QObject* object)
{
  for (const QPointer<QObject>& part : partsGoingWith(object)) {
    if (!part) {
      continue;
    }
    for (const User& user : usersOf(part.data(), part.data())) {
      if (runsElsewhere(user.object) && user.state != UserState::InDestructor && !holds(object, user.object) &&
          s_kinds[user.use.kind].lettingGo != LettingGo::CannotLetGo) {
        return user.object;
      }
    }
  }
  return nullptr;
}

QList<const void*> TarnwickPartUses::usersInCalls(QObject* object)
{
  QList<const void*> users;
  if (!TarnwickThreadContext::here().innermost(TarnwickFrameKind::CallOnObjects) &&
      !TarnwickThreadContext::anyCallElsewhere([](const void*, Qt::HANDLE) { return true; })) {
    return users;
  }
  for (const QPointer<QObject>& part : partsGoingWith(object)) {
    if (part) {
      users = ::usersInCalls(part.data(), part.data(), users);
    }
  }
  return users;
}

QList<const void*> TarnwickPartUses::usersInCalls(const void* plainPart)
{
  return ::usersInCalls(plainPart, nullptr);
}

// ---------------------------------------------------------------- letting go

bool TarnwickPartUses::letGoOf(QObject* object)
{
  QPointer<QObject> alive = object;
  for (const QPointer<QObject>& part : partsGoingWith(object)) {
    QObject* partObject = part.data();
    if (!partObject || !alive) {
      continue;
    }
    letGoEach(partObject, partObject, [&](const User& user) {
      return (user.object && alive && holds(alive.data(), user.object)) || runsElsewhere(user.object);
    });
  }
  return !alive.isNull();
}

std::function<void()> TarnwickPartUses::lettingGoHere(QObject* object)
{
  // The parts are found here, on their own thread: the user's thread reads only their records
  // (neither a part nor its ancestors), and the users living there let go there.
  return [parts = partsGoingWith(object)]() {
    for (const QPointer<QObject>& each : parts) {
      if (each) {
        letGoEach(each.data(), nullptr, [](const User& user) { return !user.object || runsElsewhere(user.object); });
        // The part's own thread counts the users here until they let go: those that did are
        // forgotten, but a user inside its destructor, which is not asked.
        forgetLetGo(each.data(), [](const Use& use, QObject* user) {
          return user && !runsElsewhere(user) && stateOf(user, use.kind) != UserState::InDestructor;
        });
      }
    }
  };
}

void TarnwickPartUses::callOnUserEnded(const void* user, const void* part, QObject* partObject,
                                       Qt::HANDLE waitingThread)
{
  const auto others = [user](const User& other) { return plainUser(other.use) != user; };
  const auto its = [user](const Use& use, QObject*) { return plainUser(use) == user; };
  if (!partObject) {
    // The part a destruction on waitingThread waits for: its calls there are below it.
    const CallsNoHindrance waitingThreadsCalls(waitingThread);
    letGoEach(part, nullptr, others);
    forgetLetGo(part, its);
    return;
  }
  for (const QPointer<QObject>& each : partsGoingWith(partObject)) {
    if (QObject* part = each.data()) {
      letGoEach(part, part, others);
      forgetLetGo(part, its);
    }
  }
}

quint64 TarnwickPartUses::recordings()
{
  return s_records.recordings.load(std::memory_order_relaxed);
}

QByteArray TarnwickPartUses::reparentRefusal(const TarnwickInstanceWrapper* self, QObject* object,
                                             const QObject* newParent)
{
  if (!object || newParent == object->parent()) {
    return QByteArray();
  }
  const char* name = self ? Py_TYPE(self)->tp_name : object->metaObject()->className();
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
  const TarnwickInstanceWrapper* partWrapper = partWrapperOf(user, part);
  const QByteArray name = partWrapper ? setter->slotName(true) : QByteArray();
  const int kind = partWrapper ? kindOf(user, name, false) : -1;
  if (kind < 0) {
    return QByteArray();
  }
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
  const auto it = s_records.byAddress.find(part);
  if (it != s_records.byAddress.end() && it->stale()) {
    s_records.byAddress.erase(it);   // Qt deleted that part unseen: the address is another's now
    return false;
  }
  return it != s_records.byAddress.end() && !s_records.lettingGo.contains(part);
}

void TarnwickPartUses::forgetPart(const void* part)
{
  s_records.byAddress.remove(part);
}

void TarnwickPartUses::destroyedByCpp(void* shell, QObject* object)
{
  // A plain user in a call below on this thread lets go now, as nothing can wait for it (those on
  // other threads have let go at their calls' end already). A parent deleting its child does so
  // knowingly: it replaces its part, or goes itself.
  const CallsNoHindrance callsHere(QThread::currentThreadId());
  letGoEach(shell, nullptr, [&](const User& user) { return object && user.object == object->parent(); });
  s_records.byAddress.remove(shell);
}

TarnwickPartUses::HandlingDestruction::HandlingDestruction(const QObject* object) : TarnwickFrame(object)
{
  s_asking.close();
}

TarnwickPartUses::DecidingDeletion::DecidingDeletion()
{
  // Inside another decision it asks what that one asked (deletionNow() inside delete()), unless
  // Qt's code runs there, which put the answers away (a user letting go): then it asks afresh.
  if (!s_asking.open) {
    s_asking.close();   // what an earlier one asked
    s_asking.open = true;
    _opened = true;
  }
}

TarnwickPartUses::DecidingDeletion::~DecidingDeletion()
{
  if (_opened) {
    s_asking.close();
  }
}

bool TarnwickPartUses::anyPartGiven()
{
  return s_records.recordings.load(std::memory_order_relaxed) != 0;
}
