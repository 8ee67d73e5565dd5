/*
 * Looks a type name up among Qt's meta types; an empty or unregistered name gives 0.
 */
#include "TarnwickUtils.h"

#include <QMetaType>

int TarnwickUtils::metaTypeIdFromTypeName(const QByteArray& typeName)
{
  if (typeName.isEmpty()) {
    return 0;
  }
  const QMetaType type = QMetaType::fromName(typeName);
  return type.isValid() ? type.id() : 0;
}
