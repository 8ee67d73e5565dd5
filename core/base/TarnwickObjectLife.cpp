// The life records of wrapped objects (TarnwickObjectLife.h).
#include "TarnwickObjectLife.h"

#include "TarnwickDeletingObjectFrame.h"
#include "TarnwickPointerMap.h"
#include "TarnwickQtDeletionState.h"
#include "TarnwickWrapperRecords.h"

#include <QMutex>
#include <QObject>
#include <QPointer>
#include <QThread>
#include <QVarLengthArray>

#include <atomic>

namespace {

//! What is known of an object's life but its destruction.
struct Life
{
  //! The object, while it lives: a record whose guard is cleared stands for nothing, though another
  //! object may have the address by now.
  QPointer<QObject> object;
  bool deleteLaterNamed = false;
  bool asked = false;
  TarnwickObjectLife::Asked request;
  //! Qt's mark of a posted deferred deletion is no answer: the runtime used that deletion up.
  bool qtDeletionUsedUp = false;
  //! Decided, its users let go, at this count of recordings (0: not).
  quint64 decidedAt = 0;
  //! What the life word of the wrapper that let go of it said beyond that wrapper (OutlivesWrapper).
  quint8 word = 0;

  bool empty() const { return !deleteLaterNamed && !asked && !qtDeletionUsedUp && !decidedAt && !word; }
};

//! A destruction begun: the part of an object's record that says so. Few run at once (they nest
//! as calls do), so they are kept apart, and a question of them reads a short list.
struct Destruction
{
  const void* address;
  //! Cleared as QObject's destructor begins, where Qt's own mark takes over.
  QPointer<QObject> object;
  //! The thread it began on, and whether with the lock given up.
  Qt::HANDLE thread;
  bool withoutLock;
  //! The ancestor whose destruction without the lock takes this one down as its descendant, and
  //! ends this one's record as it returns; null for a destruction of its own.
  const void* goesWith;

  //! Over for the record: Qt marks it now, or the object is gone.
  bool over() const { return !object && !withoutLock; }
};

QBasicMutex s_livesMutex;
//! The records by address, under the mutex.
TarnwickPointerMap<Life>& lives()
{
  static TarnwickPointerMap<Life> records;
  return records;
}
//! The destructions begun, under the mutex; their count is read without it.
QVarLengthArray<Destruction, 4> s_destructions;
std::atomic<int> s_destructionCount{0};

//! The list changed: its count, read without the mutex, follows. Under the mutex.
void destructionsCounted()
{
  s_destructionCount.store(int(s_destructions.size()), std::memory_order_relaxed);
}
//! How many records have a deletion asked, read without the mutex: most deferred deletions are
//! Qt's own, and ask no record.
std::atomic<int> s_askedCount{0};
std::atomic<bool> s_anyNamed{false};
//! How many records there are, read without the mutex: a shell's destructor asks it.
std::atomic<int> s_recordCount{0};

//! Takes the record out of the map. Under the mutex.
void dropLife(const void* object, const Life& life)
{
  if (life.asked) {
    s_askedCount.fetch_sub(1, std::memory_order_relaxed);
  }
  lives().remove(object);
  s_recordCount.fetch_sub(1, std::memory_order_relaxed);
}

//! The object's record, live, else null; one that stood for an object gone is dropped. Under the
//! mutex.
Life* lifeOf(const void* object)
{
  Life* life = lives().find(object);
  if (life && !life->object) {
    dropLife(object, *life);
    return nullptr;
  }
  return life;
}

//! The object's record, made if need be. Under the mutex; not for an object in QObject's
//! destructor, whose guard would be null.
Life& madeLifeOf(QObject* object)
{
  if (Life* life = lifeOf(object)) {
    return *life;
  }
  Life fresh;
  fresh.object = object;
  lives().insert(object, std::move(fresh));
  s_recordCount.fetch_add(1, std::memory_order_relaxed);
  return *lives().find(object);
}

//! Drops the record once nothing is known of the object. Under the mutex.
void dropIfEmpty(const QObject* object)
{
  if (Life* life = lives().find(object); life && life->empty()) {
    dropLife(object, *life);
  }
}

//! The destruction at the address, begun and not over, else null: with ofLiving, only one whose
//! object has not begun its QObject destructor (the object at the address now may be a new one,
//! made once the last was freed). Those over are dropped. Under the mutex.
Destruction* destructionAt(const void* address, bool ofLiving)
{
  s_destructions.removeIf([](const Destruction& destruction) { return destruction.over(); });
  destructionsCounted();
  for (Destruction& destruction : s_destructions) {
    if (destruction.address == address && (!ofLiving || destruction.object.data() == address)) {
      return &destruction;
    }
  }
  return nullptr;
}

//! The living object's destruction among the first `within` of the list, else null. Under the mutex.
Destruction* livingDestruction(const void* object, qsizetype within)
{
  for (qsizetype i = 0; i < within; ++i) {
    if (s_destructions[i].address == object && s_destructions[i].object.data() == object) {
      return &s_destructions[i];
    }
  }
  return nullptr;
}

//! The life word of the wrapper at the address, if one stands there, says the destruction without
//! the lock runs (or no longer does). Under the interpreter lock and the mutex.
void markWrapper(const void* address, bool withoutLock)
{
  TarnwickInstanceWrapper* wrapper = TarnwickObjectLife::wrapperAt ? TarnwickObjectLife::wrapperAt(address) : nullptr;
  if (!wrapper) {
    return;
  }
  if (withoutLock) {
    wrapper->life.fetch_or(TarnwickObjectLife::DestroyedWithoutLock, std::memory_order_relaxed);
  } else {
    wrapper->life.fetch_and(quint8(~TarnwickObjectLife::DestroyedWithoutLock), std::memory_order_relaxed);
  }
}

//! The object's destruction begins on this thread (known: as begun before, else null), or goes on
//! here now with the lock given up, with ancestor's if it goes with ancestor's. Under the mutex.
void beginDestruction(Destruction* known, QObject* object, bool withoutLock, const void* ancestor)
{
  if (!known) {
    s_destructions.append(Destruction{object, object, QThread::currentThreadId(), false, nullptr});
    destructionsCounted();
    known = &s_destructions.last();
  }
  known->thread = QThread::currentThreadId();
  if (withoutLock && !known->withoutLock) {
    known->withoutLock = true;
    known->goesWith = ancestor;
    markWrapper(object, true);
  }
}

}  // namespace

TarnwickInstanceWrapper* (*TarnwickObjectLife::wrapperAt)(const void* address) = nullptr;

bool TarnwickObjectLife::madeByPython(const QObject* object)
{
  // The wrapper standing for it says it; once none does, the record its last one left.
  if (const TarnwickInstanceWrapper* wrapper = wrapperAt ? wrapperAt(object) : nullptr;
      wrapper && wrapper->guardedObject.data() == object) {
    return wrapper->life.load(std::memory_order_relaxed) & MadeByPython;
  }
  if (s_recordCount.load(std::memory_order_relaxed) == 0) {
    return false;
  }
  QMutexLocker locker(&s_livesMutex);
  const Life* life = lifeOf(object);
  return life && (life->word & MadeByPython);
}

bool TarnwickObjectLife::beingDestroyed(const QObject* object)
{
  if (TarnwickQtDeletionState::inDestruction(object) || TarnwickDeletingObjectFrame::of(object)) {
    return true;
  }
  if (s_destructionCount.load(std::memory_order_relaxed) == 0) {
    return false;
  }
  QMutexLocker locker(&s_livesMutex);
  return destructionAt(object, true) != nullptr;
}

bool TarnwickObjectLife::goneForPython(const QObject* object)
{
  if (s_destructionCount.load(std::memory_order_relaxed) == 0 && s_askedCount.load(std::memory_order_relaxed) == 0 &&
      !TarnwickDeletingObjectFrame::innermost()) {
    // Qt's own destruction of it deletes what lives with it before anything is delivered to that.
    return false;
  }
  if (beingDestroyed(object)) {
    return true;
  }
  Asked asked;
  return deletionAsked(object, &asked) && asked.route == TarnwickDeletionRoute::Delete;
}

bool TarnwickObjectLife::destroyedElsewhereNow(const void* object)
{
  QMutexLocker locker(&s_livesMutex);
  // Its guard is cleared in QObject's destructor, which the destruction waits in as it deletes a
  // pool its object owns: it is the object's until it returns, or a new object takes the address.
  const Destruction* destruction = destructionAt(object, false);
  return destruction && destruction->withoutLock && destruction->thread != QThread::currentThreadId();
}

bool TarnwickObjectLife::deletionAsked(const QObject* object, Asked* asked)
{
  if (s_askedCount.load(std::memory_order_relaxed) == 0) {
    return false;
  }
  QMutexLocker locker(&s_livesMutex);
  const Life* life = lifeOf(object);
  if (!life || !life->asked) {
    return false;
  }
  if (asked) {
    *asked = life->request;
  }
  return true;
}

bool TarnwickObjectLife::deletionWaits(const QObject* object)
{
  QMutexLocker locker(&s_livesMutex);
  const Life* life = lifeOf(object);
  if (life && life->asked) {
    return true;
  }
  return (!life || !life->qtDeletionUsedUp) && TarnwickQtDeletionState::deferredDeletionPosted(object);
}

bool TarnwickObjectLife::deleteLaterNamed(const QObject* object)
{
  if (!s_anyNamed.load(std::memory_order_relaxed)) {
    return false;
  }
  QMutexLocker locker(&s_livesMutex);
  const Life* life = lifeOf(object);
  return life && life->deleteLaterNamed;
}

bool TarnwickObjectLife::decidedAt(const QObject* object, quint64 recordings)
{
  QMutexLocker locker(&s_livesMutex);
  const Life* life = lifeOf(object);
  return life && life->decidedAt && life->decidedAt == recordings;
}

void TarnwickObjectLife::deleteLaterNamedByScript(QObject* object)
{
  QMutexLocker locker(&s_livesMutex);
  madeLifeOf(object).deleteLaterNamed = true;
  s_anyNamed.store(true, std::memory_order_relaxed);
}

void TarnwickObjectLife::deletionRequested(QObject* object, const Asked& asked)
{
  QMutexLocker locker(&s_livesMutex);
  Life& life = madeLifeOf(object);
  if (!life.asked) {
    s_askedCount.fetch_add(1, std::memory_order_relaxed);
  }
  life.asked = true;
  life.request = asked;
}

bool TarnwickObjectLife::takeDeletionRequest(const QObject* object, Asked* asked)
{
  if (s_askedCount.load(std::memory_order_relaxed) == 0) {
    return false;
  }
  QMutexLocker locker(&s_livesMutex);
  Life* life = lifeOf(object);
  if (!life || !life->asked) {
    return false;
  }
  *asked = life->request;
  life->asked = false;
  life->request = Asked();
  s_askedCount.fetch_sub(1, std::memory_order_relaxed);
  dropIfEmpty(object);
  return true;
}

void TarnwickObjectLife::deferredDeletionUsedUp(QObject* object)
{
  QMutexLocker locker(&s_livesMutex);
  madeLifeOf(object).qtDeletionUsedUp = true;
}

void TarnwickObjectLife::deletionDecided(QObject* object, quint64 recordings)
{
  QMutexLocker locker(&s_livesMutex);
  madeLifeOf(object).decidedAt = recordings;
}

void TarnwickObjectLife::destructionBegins(QObject* object, bool withoutLock, TarnwickInstanceWrapper* wrapper)
{
  if (TarnwickQtDeletionState::qObjectDestructorBegun(object) ||
      (!withoutLock && TarnwickDeletingObjectFrame::of(object))) {
    return;   // Qt's own mark, or this thread's frame, says it from here on
  }
  // Its descendants go with it as its children, while other threads run: their destruction begins
  // now too, so that a use of one there is refused as the object's is, from the first, and not once
  // Qt frees it under a call. The tree is read here, on its thread, which holds it still.
  const QList<QObject*> descendants = withoutLock ? object->findChildren<QObject*>() : QList<QObject*>();
  QMutexLocker locker(&s_livesMutex);
  Destruction* own = destructionAt(object, true);
  // Those appended from here on are the tree's, each its own address: only one begun before may be
  // a descendant's.
  const qsizetype before = s_destructions.size();
  beginDestruction(own, object, withoutLock, nullptr);
  if (withoutLock && wrapper) {
    wrapper->life.fetch_or(DestroyedWithoutLock, std::memory_order_relaxed);
  }
  for (QObject* descendant : descendants) {
    beginDestruction(livingDestruction(descendant, before), descendant, true, object);
  }
}

void TarnwickObjectLife::destructionReturned(const QObject* object)
{
  QMutexLocker locker(&s_livesMutex);
  const Qt::HANDLE here = QThread::currentThreadId();
  bool returned = false;
  s_destructions.removeIf([&](const Destruction& destruction) {
    // This thread's: one without the lock that an object at the address began elsewhere is another.
    // Its guard is cleared by now: the destruction is over for the record, and those of the
    // descendants it took down with it (or let go of, alive) too.
    const bool its = !returned && destruction.address == object && !destruction.goesWith;
    const bool withIt = destruction.goesWith == object;
    if (!destruction.withoutLock || destruction.thread != here || (!its && !withIt)) {
      return false;
    }
    returned = returned || its;
    markWrapper(destruction.address, false);
    return true;
  });
  destructionsCounted();
}

void TarnwickObjectLife::wrapperLetsGo(QObject* object, quint8 word)
{
  if (beingDestroyed(object)) {
    return;   // its shell's destructor lets go of it: nothing of it outlives that
  }
  QMutexLocker locker(&s_livesMutex);
  madeLifeOf(object).word |= word & OutlivesWrapper;
}

void TarnwickObjectLife::addressTaken(TarnwickInstanceWrapper* wrapper, const QObject* object)
{
  if (s_destructionCount.load(std::memory_order_relaxed) == 0 && s_recordCount.load(std::memory_order_relaxed) == 0) {
    return;
  }
  QMutexLocker locker(&s_livesMutex);
  // The object a wrapper let go of alive: this one takes up what that one's word said. A record of
  // an object gone is dropped here.
  if (const Life* life = lifeOf(object)) {
    wrapper->life.fetch_or(life->word, std::memory_order_relaxed);
  }
  s_destructions.removeIf([object](const Destruction& destruction) {
    return destruction.address == object && !destruction.object;
  });
  destructionsCounted();
  if (const Destruction* going = livingDestruction(object, s_destructions.size()); going && going->withoutLock) {
    wrapper->life.fetch_or(DestroyedWithoutLock, std::memory_order_relaxed);
  }
}

void TarnwickObjectLife::lifeEnds(const QObject* object)
{
  if (s_recordCount.load(std::memory_order_relaxed) == 0) {
    return;
  }
  QMutexLocker locker(&s_livesMutex);
  if (Life* life = lives().find(object)) {
    dropLife(object, *life);
  }
}
