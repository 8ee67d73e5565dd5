#pragma once
// Small helpers shared by the conversion code.
#include "TarnwickExport.h"

#include <QByteArray>

namespace TarnwickUtils {

//! The QMetaType id of a type name, registering the type on demand as QMetaType::id does;
//! 0 when Qt knows no type of that name.
TARNWICK_EXPORT int metaTypeIdFromTypeName(const QByteArray& typeName);

}  // namespace TarnwickUtils
