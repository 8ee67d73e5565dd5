#pragma once
// How the values of Qt's built-in types cross between Python and C++: one row per meta type
// id, which both directions consult before their general rules. A type without a row, or a
// row without the column asked for, takes the general rule of that direction (a wrapped
// copy, a QVariant made from the object, Qt's own text). Ids from QMetaType::User on never
// have a row: they go through the converter registries.
#include "TarnwickConversion.h"
#include "TarnwickTypeIds.h"

#include <array>

class TarnwickArgumentFrame;

struct TarnwickBuiltinConversion
{
  int typeId;
  //! The Python object for a value of the type (a new reference).
  PyObject* (*toPython)(const void* value);
  //! The argument for a value parameter of the type, in the caller's storage or a frame
  //! slot; its address, or null when the object does not convert.
  void* (*toArgument)(PyObject* object, bool strict, void* storage, TarnwickArgumentFrame* frame);
  //! The QVariant of the type made from the object, always read leniently; invalid when
  //! it does not convert.
  QVariant (*toVariant)(PyObject* object);
  //! The text str() and repr() show for a wrapped value of the type.
  QString (*toText)(const void* value);
  //! A value of the type fits an 8-byte plain-data slot (of a frame, or of a slot call's own).
  bool fitsPlainSlot;
  //! The bytes a wrapped value of the type holds, for types whose contents are a byte sequence
  //! (its wrapper then has the buffer protocol, len() and comparison by content): a QByteArray
  //! sharing them where it can, so that a view of it outlives later changes of the value.
  QByteArray (*toBytes)(const void* value) = nullptr;
};

namespace TarnwickBuiltinConversions {

// Qt's core types are found straight by id, the few of its Gui types with a row by search.
constexpr int kFirstIndexedId = TarnwickTypeId::VariantParameter;
constexpr int kIndexedIdCount = QMetaType::LastCoreType + 1 - kFirstIndexedId;

//! The rows of the ids from kFirstIndexedId on, by id minus kFirstIndexedId; an id without a
//! row of its own has one without conversions. (Hidden: read by address, not through the
//! library's symbol table, on every conversion.)
Q_DECL_HIDDEN extern const std::array<TarnwickBuiltinConversion, kIndexedIdCount> indexedRows;
//! The row of a built-in id beyond the indexed ones, or null.
Q_DECL_HIDDEN const TarnwickBuiltinConversion* findOtherRow(int typeId);

//! The row of a meta type id, or null (or a row without conversions) when the type has none.
inline const TarnwickBuiltinConversion* find(int typeId)
{
  const unsigned index = unsigned(typeId) - unsigned(kFirstIndexedId);
  if (index < unsigned(kIndexedIdCount)) {
    return &indexedRows[index];
  }
  return typeId > QMetaType::LastCoreType && typeId < TarnwickTypeId::FirstUser ? findOtherRow(typeId) : nullptr;
}

}  // namespace TarnwickBuiltinConversions
