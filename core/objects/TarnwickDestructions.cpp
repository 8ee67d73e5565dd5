// The QObjects in their destruction on this thread (see the header).
#include "TarnwickDestructions.h"

#include <QObject>
#include <QPointer>
#include <QVarLengthArray>

#include <utility>

namespace {

using Begun = QVarLengthArray<QPointer<QObject>, 4>;

//! The destructions begun on this thread, innermost last; made at the first. Qt clears each guard
//! as QObject's destructor begins, from where the object is marked as deleted: the cleared ones
//! are dropped as the next begins, so the list holds no more than the destructions nested now.
//! A plain pointer, which outlives the thread's own objects: shells still go after those at the
//! process's end (a static object's children).
thread_local Begun* t_begun = nullptr;

//! Frees the thread's list with the thread's objects. A destruction that begins after them (at
//! the process's end) makes a list again, left to the process's end.
struct BegunOwner
{
  ~BegunOwner() { delete std::exchange(t_begun, nullptr); }
};

Begun& begun()
{
  if (!t_begun) {
    t_begun = new Begun;
    static thread_local BegunOwner owner;
  }
  return *t_begun;
}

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
  Begun& list = begun();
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
  if (t_begun) {
    for (const QPointer<QObject>& entry : std::as_const(*t_begun)) {
      if (entry.data() == object) {
        return true;
      }
    }
  }
  return false;
}
