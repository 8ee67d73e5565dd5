#pragma once
// The type ids that mean something beyond Qt's own QMetaType::Type values: the two a parameter
// description uses where Qt has no id, and the line between Qt's built-in types, which the
// runtime converts itself, and the types registered at run time, which reach their converters
// through the registries.
#include <QMetaType>

namespace TarnwickTypeId {

//! A type Qt has no id for: a wrapped class that is no meta type, or a name nobody registered.
//! Asked for as a QVariant, it stands for a type guessed from the Python object.
constexpr int Unknown = -1;
//! A parameter written "QVariant": the QVariant itself is passed. (Qt's own id for QVariant
//! instead asks for a value whose type is guessed from the Python object.)
constexpr int VariantParameter = -2;
//! The first id Qt hands out at run time; every built-in type lies below it.
constexpr int FirstUser = QMetaType::User;

//! True for ids the built-in conversions know nothing of: types registered at run time and
//! types without an id.
constexpr bool isRegisteredOrUnknown(int typeId)
{
  return typeId == Unknown || typeId >= FirstUser;
}

}  // namespace TarnwickTypeId
