// Qt's private marks of an object's deletion (TarnwickQtDeletionState.h).
#include "TarnwickQtDeletionState.h"

#include <QObject>
#include <QWidget>
#include <QtCore/private/qobject_p.h>
#include <QtWidgets/private/qwidget_p.h>

namespace {

//! Reaches QObject's own data, which its destructor marks first of all.
struct QObjectDataAccess : QObject
{
  using QObject::d_ptr;
};

//! Qt's data of the object. Left out of the sanitizer's type checks: a deferred deletion may be
//! bound for an object of a class Qt built without type information (the web engine's), which
//! they would read.
__attribute__((no_sanitize("vptr"))) QObjectData* dataOf(const QObject* object)
{
  return (object->*(&QObjectDataAccess::d_ptr)).data();
}

}  // namespace

bool TarnwickQtDeletionState::qObjectDestructorBegun(const QObject* object)
{
  return dataOf(object)->wasDeleted;
}

bool TarnwickQtDeletionState::inDestruction(const QObject* object)
{
  for (const QObject* above = object; above; above = dataOf(above)->parent) {
    if (dataOf(above)->wasDeleted ||
        (dataOf(above)->isWidget &&
         QWidgetPrivate::get(static_cast<QWidget*>(const_cast<QObject*>(above)))->data.in_destructor)) {
      return true;
    }
  }
  return false;
}

bool TarnwickQtDeletionState::deferredDeletionPosted(const QObject* object)
{
  return dataOf(object)->deleteLaterCalled;
}

QObject* TarnwickQtDeletionState::parentOf(const QObject* object)
{
  return dataOf(object)->parent;
}

QObject* TarnwickQtDeletionState::childBeingDeleted(const QObject* object)
{
  const QObjectData* data = dataOf(object);
  return data->isDeletingChildren ? static_cast<const QObjectPrivate*>(data)->currentChildBeingDeleted : nullptr;
}
