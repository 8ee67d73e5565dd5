// The life records of wrapped objects (TarnwickObjectLife.h).
#include "TarnwickObjectLife.h"

#include "TarnwickPointerMap.h"
#include "TarnwickQtDeletionState.h"

#include <QMutex>
#include <QObject>
#include <QPointer>
#include <QThread>

#include <atomic>

namespace {

struct Life
{
  //! The object, while it lives: a record whose guard is cleared stands for nothing, though another
  //! object may have the address by now.
  QPointer<QObject> object;
  bool madeByPython = false;
  bool deleteLaterNamed = false;
  bool asked = false;
  TarnwickObjectLife::Asked request;
  //! Qt's mark of a posted deferred deletion is no answer: the runtime used that deletion up.
  bool qtDeletionUsedUp = false;
  //! Decided, its users let go, at this count of recordings (0: not).
  quint64 decidedAt = 0;
  //! The thread its destruction began on, and whether with the lock given up.
  Qt::HANDLE destructionOn = nullptr;
  bool withoutLock = false;

  //! Its guard is cleared (QObject's destructor has begun, or the object is gone) and no
  //! destruction without the lock is told yet to have returned.
  bool stale() const { return !object && !withoutLock; }
  bool empty() const
  {
    return !madeByPython && !deleteLaterNamed && !asked && !qtDeletionUsedUp && !decidedAt && !destructionOn;
  }
};

QBasicMutex s_livesMutex;
//! The records by address, under the mutex.
TarnwickPointerMap<Life>& lives()
{
  static TarnwickPointerMap<Life> records;
  return records;
}

//! The object's record, live, else null; one that stood for an object gone is dropped. Under the
//! mutex.
Life* lifeOf(const void* object)
{
  Life* life = lives().find(object);
  if (life && life->stale()) {
    lives().remove(object);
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
  return *lives().find(object);
}

//! Drops the record once nothing is known of the object. Under the mutex.
void dropIfEmpty(const QObject* object)
{
  if (Life* life = lives().find(object); life && life->empty()) {
    lives().remove(object);
  }
}

}  // namespace

std::atomic<int> TarnwickObjectLife::destructionsWithoutLock{0};

bool TarnwickObjectLife::madeByPython(const QObject* object)
{
  QMutexLocker locker(&s_livesMutex);
  const Life* life = lifeOf(object);
  return life && life->madeByPython;
}

bool TarnwickObjectLife::beingDestroyed(const QObject* object)
{
  if (TarnwickQtDeletionState::inDestruction(object)) {
    return true;
  }
  QMutexLocker locker(&s_livesMutex);
  const Life* life = lifeOf(object);
  return life && life->destructionOn;
}

bool TarnwickObjectLife::destroyedElsewhereNow(const void* object)
{
  QMutexLocker locker(&s_livesMutex);
  const Life* life = lives().find(object);
  return life && life->withoutLock && life->destructionOn != QThread::currentThreadId();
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

void TarnwickObjectLife::madeInPython(QObject* object)
{
  QMutexLocker locker(&s_livesMutex);
  madeLifeOf(object).madeByPython = true;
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

void TarnwickObjectLife::destructionBegins(QObject* object, bool withoutLock)
{
  if (TarnwickQtDeletionState::qObjectDestructorBegun(object)) {
    return;   // Qt's own mark says it from here on
  }
  QMutexLocker locker(&s_livesMutex);
  Life& life = madeLifeOf(object);
  life.destructionOn = QThread::currentThreadId();
  if (withoutLock && !life.withoutLock) {
    life.withoutLock = true;
    destructionsWithoutLock.fetch_add(1, std::memory_order_release);
  }
}

void TarnwickObjectLife::destructionReturned(const QObject* object)
{
  QMutexLocker locker(&s_livesMutex);
  if (Life* life = lives().find(object); life && life->withoutLock) {
    life->withoutLock = false;
    destructionsWithoutLock.fetch_sub(1, std::memory_order_release);
    // Its guard is cleared by now: the record goes.
    lives().remove(object);
  }
}
