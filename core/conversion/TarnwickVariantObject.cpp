#include "TarnwickVariantObject.h"

#include <QDebug>
#include <QMetaType>

#include <cstddef>

static_assert(offsetof(TarnwickVariantObject, object) == 0,
              "Qt reads a pointer-to-QObject value from the first bytes of its storage");

namespace {

const QMetaObject* objectMetaObject(const QtPrivate::QMetaTypeInterface*)
{
  return &QObject::staticMetaObject;
}

// The text of a pointer, as QDebug writes a `QObject*` variant's: the object's address while it
// lives, null once it is gone.
void writeObjectAddress(const QtPrivate::QMetaTypeInterface*, QDebug& debug, const void* value)
{
  debug << static_cast<const void*>(static_cast<const TarnwickVariantObject*>(value)->guard.data());
}

// Qt's interface of the type as Qt makes it, but for what it says of the value: a pointer to a
// QObject, named as no C++ type is. Not flagged as a pointer, which Qt compares by the address in
// front alone, whatever object lives there now: the type's own comparison asks the guard.
const QtPrivate::QMetaTypeInterface* guardedObjectInterface()
{
  static const QtPrivate::QMetaTypeInterface* made = QMetaType::fromType<TarnwickVariantObject>().iface();
  static QtPrivate::QMetaTypeInterface interface = {
    /*.revision=*/0,
    /*.alignment=*/made->alignment,
    /*.size=*/made->size,
    /*.flags=*/made->flags | QMetaType::PointerToQObject,
    /*.typeId=*/{0},
    /*.metaObjectFn=*/objectMetaObject,
    /*.name=*/"TarnwickVariantObject",
    made->defaultCtr,
    made->copyCtr,
    made->moveCtr,
    made->dtor,
    made->equals,
    /*.lessThan=*/nullptr,
    /*.debugStream=*/writeObjectAddress,
    /*.dataStreamOut=*/nullptr,
    /*.dataStreamIn=*/nullptr,
    /*.legacyRegisterOp=*/nullptr,
  };
  return &interface;
}

}  // namespace

int TarnwickVariantObject::typeId()
{
  static const int id = [] {
    const QMetaType type(guardedObjectInterface());
    // Before Qt's own conversion between pointers to QObjects, which would read the pointer of
    // an object that is gone.
    QMetaType::registerConverterFunction(
      [](const void* from, void* to) {
        *static_cast<QObject**>(to) = static_cast<const TarnwickVariantObject*>(from)->guard.data();
        return true;
      },
      type, QMetaType::fromType<QObject*>());
    return type.id();
  }();
  return id;
}
