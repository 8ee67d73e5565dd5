#include "TarnwickPropertyAccessors.h"

#include <QHash>
#include <QMetaProperty>

namespace {

struct PropertyKey
{
  const QMetaObject* declaring;
  QByteArray name;
  bool operator==(const PropertyKey& other) const { return declaring == other.declaring && name == other.name; }
};

size_t qHash(const PropertyKey& key, size_t seed = 0)
{
  return qHashMulti(seed, key.declaring, key.name);
}

QHash<PropertyKey, TarnwickPropertyAccessors>& recorded()
{
  static QHash<PropertyKey, TarnwickPropertyAccessors> accessors;
  return accessors;
}

}  // namespace

void TarnwickPropertyAccessors::add(const QMetaObject* declaring, const char* property, const char* getter,
                                    const char* setter)
{
  recorded().insert(PropertyKey{declaring, QByteArray(property)},
                    TarnwickPropertyAccessors{QByteArray(getter), QByteArray(setter)});
}

const TarnwickPropertyAccessors* TarnwickPropertyAccessors::of(const QMetaProperty& property)
{
  const QHash<PropertyKey, TarnwickPropertyAccessors>& accessors = recorded();
  auto found = accessors.constFind(
    PropertyKey{property.enclosingMetaObject(), QByteArray::fromRawData(property.name(), int(qstrlen(property.name())))});
  return found == accessors.constEnd() ? nullptr : &found.value();
}
