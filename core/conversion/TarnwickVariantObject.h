#pragma once
// The value a QVariant holds for a QObject that Python handed to it: a QObject pointer to C++
// readers, which tells Python once the object is gone.
#include <QObject>
#include <QPointer>

//! What a QVariant keeps of a QObject Python gave it. Its meta type says it is a pointer to a
//! QObject, so Qt's readers of such variants (QML, qvariant_cast to any QObject class, item
//! views) read the pointer in front as they read a `QObject*` variant's. Behind it, Qt's guard
//! tells when the object is gone: Python reads the guard, a conversion to `QObject*` answers it
//! (null once gone), and each copy takes its pointer from it, so a copy made after the object
//! went holds null, never the address of what may live there since. The value a setter keeps
//! still holds the old address in front, which a new object may have taken: two such values are
//! equal only while the object lives and is the same one, so that a setter comparing the value
//! it keeps with a new one (Qt's skip of an unchanged value) never takes the new object for the
//! gone one.
struct TarnwickVariantObject
{
  QObject* object = nullptr;
  QPointer<QObject> guard;

  TarnwickVariantObject() = default;
  explicit TarnwickVariantObject(QObject* o) : object(o), guard(o) {}
  TarnwickVariantObject(const TarnwickVariantObject& other) : object(other.guard.data()), guard(other.guard) {}
  TarnwickVariantObject& operator=(const TarnwickVariantObject& other)
  {
    guard = other.guard;
    object = guard.data();
    return *this;
  }
  bool operator==(const TarnwickVariantObject& other) const
  {
    QObject* live = guard.data();
    return live && live == other.guard.data();
  }

  //! The id of its meta type, registered on the first call with its conversion to QObject*.
  static int typeId();
};
Q_DECLARE_TYPEINFO(TarnwickVariantObject, Q_RELOCATABLE_TYPE);
