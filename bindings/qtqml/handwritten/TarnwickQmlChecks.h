#pragma once
// What the QtQml slots check before they reach Qt, where the test needs QtQml itself.
#include <QtQml/QQmlPropertyMap>

//! Whether the map holds the key, after adding it as Qt's subscript does: Qt's insert refuses
//! names a map cannot hold, and the subscript then reads a property that is not there.
inline bool tarnwickPropertyMapTakesKey(QQmlPropertyMap* map, const QString& key)
{
  if (!map->contains(key)) {
    map->insert(key, QVariant());
  }
  return map->contains(key);
}
