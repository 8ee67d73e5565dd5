// The life records of wrapped objects (TarnwickObjectLife.h).
#include "TarnwickObjectLife.h"

#include "TarnwickPointerMap.h"
#include "TarnwickQtDeletionState.h"
#include "TarnwickThreadContext.h"
#include "TarnwickWrapperRecords.h"

#include <QMutex>
#include <QObject>
#include <QPointer>
#include <QThread>
#include <QVarLengthArray>

namespace {

using namespace TarnwickObjectLife;

//! What is known of an object's life by its address, beyond its wrapper's word: what a deletion
//! asked of it, and its destruction once begun.
struct Life
{
  //! The object, while it lives: cleared as QObject's destructor begins, where Qt's own marks take
  //! over. Once it is cleared the entry stands for nothing but a destruction without the lock that
  //! has not returned, and another object may have the address by now.
  QPointer<QObject> object;
  bool deleteLaterNamed = false;
  bool asked = false;
  Asked request;
  //! Qt's mark of a posted deferred deletion is no answer: the runtime used that deletion up.
  bool qtDeletionUsedUp = false;
  //! Decided, its users let go, at this count of recordings (0: not).
  quint64 decidedAt = 0;
  //! What the life word of the wrapper that let go of it said beyond that wrapper (OutlivesWrapper).
  quint8 word = 0;
  //! Its destruction began on the thread, with the lock given up or not.
  bool destroying = false;
  bool withoutLock = false;
  Qt::HANDLE thread = nullptr;
  //! The ancestor whose destruction without the lock takes this one down as its descendant, and
  //! ends this one's as it returns; null for a destruction of its own.
  const void* goesWith = nullptr;
  //! Its destruction without the lock is Qt's own, whose return nothing tells: it is over once the
  //! object is gone.
  bool endsWhenGone = false;

  bool empty() const { return !deleteLaterNamed && !asked && !qtDeletionUsedUp && !decidedAt && !word && !destroying; }
  //! Over: the object is gone, and no destruction without the lock runs on.
  bool over() const { return !object && (!withoutLock || endsWhenGone); }
  //! What the word of a wrapper made for the object takes up.
  quint8 bits() const
  {
    return quint8((word & OutlivesWrapper) | (destroying ? Destroying : 0) |
                  (withoutLock ? DestroyedWithoutLock : 0) | (asked ? DeletionAsked : 0));
  }
};

QBasicMutex s_livesMutex;
//! The entries by address, under the mutex.
TarnwickPointerMap<Life>& lives()
{
  static TarnwickPointerMap<Life> entries;
  return entries;
}

//! The living object's entry, else null; one whose object is gone is dropped once it is over.
//! Under the mutex.
Life* lifeOf(const void* object)
{
  Life* life = lives().find(object);
  if (life && !life->object) {
    if (life->over()) {
      lives().remove(object);
    }
    return nullptr;
  }
  return life;
}

//! The object's entry, made if need be: one left at the address by an object gone is over, its
//! destruction's too (the object at the address is a new one). Under the mutex; not for an object
//! in QObject's destructor, whose guard would be null.
Life& madeLifeOf(QObject* object)
{
  if (Life* life = lives().find(object); life && life->object) {
    return *life;
  }
  // Most entries go unasked once their object is gone: those are dropped as the map would grow,
  // so that it stays as large as what is known of objects that live.
  if (const std::size_t size = lives().size(); size >= 16 && (size & (size - 1)) == 0) {
    lives().removeIf([](const void*, const Life& life) { return life.over(); });
  }
  Life fresh;
  fresh.object = object;
  lives().insert(object, std::move(fresh));
  return *lives().find(object);
}

//! Drops the entry once nothing is known of the object. Under the mutex.
void dropIfEmpty(const QObject* object)
{
  if (const Life* life = lives().find(object); life && life->empty()) {
    lives().remove(object);
  }
}

//! The wrapper the wrapper map holds at the address, where this thread may read the map (it holds
//! the interpreter lock, whose the map is), else null: a transition off the lock writes the entry
//! alone, which a wrapper made later takes up (addressTaken()).
TarnwickInstanceWrapper* wrapperHere(const void* address)
{
  return wrapperAt && TarnwickThreadContext::holdsLock() ? wrapperAt(address) : nullptr;
}

//! The wrapper standing for the object, where this thread may read the map, else null.
const TarnwickInstanceWrapper* standingFor(const QObject* object)
{
  const TarnwickInstanceWrapper* wrapper = wrapperHere(object);
  return wrapper && wrapper->guardedObject.data() == object ? wrapper : nullptr;
}

//! The wrapper's word, if any wrapper, gains the bits set and loses those cleared.
void tell(TarnwickInstanceWrapper* wrapper, quint8 set, quint8 clear = 0)
{
  if (wrapper) {
    wrapper->life.fetch_or(set, std::memory_order_relaxed);
    wrapper->life.fetch_and(quint8(~clear), std::memory_order_relaxed);
  }
}

//! The object's destruction begins on this thread (or goes on here now with the lock given up,
//! with ancestor's if it goes with ancestor's), and the words of its wrappers say so: the one
//! standing for it, and given, the one the map no longer holds. Under the mutex.
void beginDestruction(QObject* object, bool withoutLock, bool untold, const void* ancestor,
                      TarnwickInstanceWrapper* given, Qt::HANDLE thread = QThread::currentThreadId())
{
  Life& life = madeLifeOf(object);
  life.destroying = true;
  life.thread = thread;
  if (withoutLock && !life.withoutLock) {
    life.withoutLock = true;
    life.goesWith = ancestor;
    life.endsWhenGone = untold;
  }
  const quint8 bits = life.withoutLock ? Destroying | DestroyedWithoutLock : Destroying;
  tell(wrapperHere(object), bits);
  tell(given, bits);
}

//! The destruction without the lock of the object at the address is over (it returned, or the
//! object left the tree that went with it): the words of its wrappers say so. Under the mutex.
void endDestruction(const void* address)
{
  Life* life = lives().find(address);
  if (!life) {
    return;
  }
  life->destroying = false;
  life->withoutLock = false;
  life->goesWith = nullptr;
  life->endsWhenGone = false;
  tell(wrapperHere(address), 0, Destroying | DestroyedWithoutLock);
  if (life->over() || life->empty()) {
    lives().remove(address);
  }
}

}  // namespace

TarnwickInstanceWrapper* (*TarnwickObjectLife::wrapperAt)(const void* address) = nullptr;

bool TarnwickObjectLife::madeByPython(const QObject* object)
{
  // The wrapper standing for it says it; once none does, the entry its last one left.
  if (const TarnwickInstanceWrapper* wrapper = standingFor(object)) {
    return wrapper->life.load(std::memory_order_relaxed) & MadeByPython;
  }
  QMutexLocker locker(&s_livesMutex);
  const Life* life = lifeOf(object);
  return life && (life->word & MadeByPython);
}

bool TarnwickObjectLife::beingDestroyed(const QObject* object, const TarnwickInstanceWrapper* standing)
{
  if (TarnwickQtDeletionState::inDestruction(object) ||
      TarnwickThreadContext::here().innermostAbout(TarnwickFrameKind::DeletingObject, object)) {
    return true;
  }
  if (standing) {
    return standing->life.load(std::memory_order_relaxed) & Destroying;
  }
  QMutexLocker locker(&s_livesMutex);
  const Life* life = lifeOf(object);
  return life && life->destroying;
}

bool TarnwickObjectLife::goneForPython(const QObject* object)
{
  const TarnwickInstanceWrapper* standing = standingFor(object);
  if (standing && !(standing->life.load(std::memory_order_relaxed) & (Destroying | DeletionAsked)) &&
      !TarnwickThreadContext::here().innermost(TarnwickFrameKind::DeletingObject)) {
    // Qt's own destruction of it deletes what lives with it before anything is delivered to that.
    return false;
  }
  if (beingDestroyed(object, standing)) {
    return true;
  }
  Asked asked;
  return deletionAsked(object, &asked) && asked.route == TarnwickDeletionRoute::Delete;
}

bool TarnwickObjectLife::destructionUnderWay(const TarnwickInstanceWrapper* wrapper)
{
  if (wrapper->plainObject) {
    return false;
  }
  if (wrapper->guardedObject.data()) {
    return wrapper->destroyedElsewhere();
  }
  // Its guard is cleared: the object is gone, or in QObject's destructor on this thread. Only the
  // objects this thread is deleting are compared with its address, never read through it: those
  // of its deletions and, below each, the child Qt deletes in turn.
  const void* address = wrapper->objectKey;
  for (const TarnwickThreadFrame* deleting = TarnwickThreadContext::here().innermost(TarnwickFrameKind::DeletingObject);
       address && deleting; deleting = deleting->outerOfKind()) {
    for (const QObject* going = static_cast<const QObject*>(deleting->about()); going;
         going = TarnwickQtDeletionState::childBeingDeleted(going)) {
      if (going == address) {
        return true;
      }
    }
  }
  return false;
}

bool TarnwickObjectLife::treeDestroyedElsewhere(const QObject* object)
{
  QMutexLocker locker(&s_livesMutex);
  if (lives().size() == 0) {
    return false;
  }
  const Qt::HANDLE here = QThread::currentThreadId();
  for (const QObject* above = object; above; above = above->parent()) {
    if (const Life* life = lifeOf(above); life && life->withoutLock && life->thread != here) {
      return true;
    }
  }
  return false;
}

bool TarnwickObjectLife::destroyedElsewhereNow(const void* object)
{
  QMutexLocker locker(&s_livesMutex);
  // Its guard is cleared in QObject's destructor, which the destruction waits in as it deletes a
  // pool its object owns: it is the object's until it returns, or a new object takes the address.
  const Life* life = lives().find(object);
  return life && life->withoutLock && life->thread != QThread::currentThreadId();
}

bool TarnwickObjectLife::deletionAsked(const QObject* object, Asked* asked)
{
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
}

void TarnwickObjectLife::deletionRequested(QObject* object, const Asked& asked)
{
  QMutexLocker locker(&s_livesMutex);
  Life& life = madeLifeOf(object);
  life.asked = true;
  life.request = asked;
  tell(wrapperHere(object), DeletionAsked);
}

bool TarnwickObjectLife::takeDeletionRequest(const QObject* object, Asked* asked)
{
  QMutexLocker locker(&s_livesMutex);
  Life* life = lifeOf(object);
  if (!life || !life->asked) {
    return false;
  }
  *asked = life->request;
  life->asked = false;
  life->request = Asked();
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

void TarnwickObjectLife::destructionBegins(QObject* object, bool withoutLock, TarnwickInstanceWrapper* wrapper,
                                           bool untold, bool alone)
{
  if (TarnwickQtDeletionState::qObjectDestructorBegun(object) ||
      (!withoutLock && TarnwickThreadContext::here().innermostAbout(TarnwickFrameKind::DeletingObject, object))) {
    return;   // Qt's own mark, or this thread's frame, says it from here on
  }
  // Its descendants go with it as its children, while other threads run: their destruction begins
  // now too, so that a use of one there is refused as the object's is, from the first, and not once
  // Qt frees it under a call. The tree is read here, on its thread, which holds it still.
  const QList<QObject*> descendants = withoutLock && !alone ? object->findChildren<QObject*>() : QList<QObject*>();
  QMutexLocker locker(&s_livesMutex);
  beginDestruction(object, withoutLock, untold, nullptr, wrapper);
  for (QObject* descendant : descendants) {
    beginDestruction(descendant, true, untold, object, nullptr);
  }
}

void TarnwickObjectLife::destructionReturned(const QObject* object)
{
  QMutexLocker locker(&s_livesMutex);
  const Qt::HANDLE here = QThread::currentThreadId();
  // This thread's: one without the lock that an object at the address began elsewhere is another.
  // Its guard is cleared by now: the destruction is over, and those of the descendants it took
  // down with it (or let go of, alive) too.
  QVarLengthArray<const void*, 16> ended;
  lives().forEach([&](const void* address, const Life& life) {
    if (life.withoutLock && life.thread == here &&
        ((address == object && !life.goesWith) || life.goesWith == object)) {
      ended.append(address);
    }
  });
  for (const void* address : ended) {
    endDestruction(address);
  }
}

void TarnwickObjectLife::ownerChanged(QObject* object)
{
  QMutexLocker locker(&s_livesMutex);
  if (lives().size() == 0) {
    return;   // no destruction runs, of any tree: nothing follows
  }
  // The destruction without the lock its new place goes with: the nearest ancestor's that runs
  // (its own, or that of the root it goes with), else none.
  const void* root = nullptr;
  bool untold = false;
  Qt::HANDLE thread = nullptr;
  for (const QObject* above = object->parent(); above && !root; above = above->parent()) {
    if (const Life* life = lifeOf(above); life && life->withoutLock) {
      root = life->goesWith ? life->goesWith : above;
      untold = life->endsWhenGone;
      thread = life->thread;
    }
  }
  const Life* own = lifeOf(object);
  if (own && own->withoutLock && !own->goesWith) {
    return;   // its own destruction runs: it goes, wherever it is
  }
  const void* before = own && own->withoutLock ? own->goesWith : nullptr;
  if (before == root) {
    return;   // the same tree's, or none before and after: most moves
  }
  // It takes its descendants along, which went with the same destruction, or now do.
  QList<QObject*> moved = object->findChildren<QObject*>();
  moved.prepend(object);
  for (QObject* member : moved) {
    if (const Life* life = lifeOf(member); before && life && life->withoutLock && life->goesWith == before) {
      endDestruction(member);
    }
    if (root) {
      beginDestruction(member, true, untold, root, nullptr, thread);
    }
  }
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
  QMutexLocker locker(&s_livesMutex);
  const Life* life = lives().find(object);
  if (!life) {
    return;
  }
  if (!life->object) {
    // The object of that entry is gone, and what was known of its destruction is over.
    lives().remove(object);
    return;
  }
  // What the wrapper that let go of it alive said, what a deletion asked, its destruction.
  tell(wrapper, life->bits());
}
