// The QObjects in their destruction on this thread (see the header).
#include "TarnwickDestructions.h"

#include "TarnwickThreadContext.h"

#include <QObject>
#include <QPointer>
#include <QVarLengthArray>

#include <utility>

namespace {

//! Reaches QObject's own data, which its destructor marks first of all.
struct QObjectDataAccess : QObject
{
  using QObject::d_ptr;
};

//! Whether QObject's destructor has begun. Left out of the sanitizer's type checks: a deferred
//! deletion may be bound for an object of a class Qt built without type information (the web
//! engine's), which they would read.
__attribute__((no_sanitize("vptr"))) bool inQObjectDestructor(const QObject* object)
{
  return (object->*(&QObjectDataAccess::d_ptr))->wasDeleted;
}

}  // namespace

void TarnwickDestructions::begins(QObject* object)
{
  // Qt clears each guard as QObject's destructor begins, from where the object is marked as
  // deleted: the cleared ones are dropped as the next begins, so the list holds no more than the
  // destructions nested now.
  QVarLengthArray<QPointer<QObject>, 4>& list = TarnwickThreadContext::here().kept().destructionsBegun;
  list.removeIf([](const QPointer<QObject>& entry) { return entry.isNull(); });
  if (list.isEmpty() || list.last().data() != object) {
    // Python's deletion of a shell tells it once as it deletes it and once as its shell goes.
    list.append(object);
  }
}

bool TarnwickDestructions::underway(const QObject* object)
{
  if (inQObjectDestructor(object)) {
    return true;
  }
  if (const TarnwickThreadContext::Kept* kept = TarnwickThreadContext::here().keptIfAny()) {
    for (const QPointer<QObject>& entry : std::as_const(kept->destructionsBegun)) {
      if (entry.data() == object) {
        return true;
      }
    }
  }
  return false;
}
