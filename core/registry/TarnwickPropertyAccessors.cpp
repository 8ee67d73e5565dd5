/*
 * Keeps a process-wide map from a meta object to its borrowed table of accessor names, filled by
 * add() and searched by of(). A lookup reads only the table of the class that declares the
 * property and gives null accessors on a miss.
 */
#include "TarnwickPropertyAccessors.h"

#include <QHash>
#include <QMetaProperty>

namespace {

struct Table
{
  const char* const* rows;
  int count;
};

QHash<const QMetaObject*, Table>& recorded()
{
  static QHash<const QMetaObject*, Table> tables;
  return tables;
}

}  // namespace

void TarnwickPropertyAccessors::add(const QMetaObject* declaring, const char* const* rows, int count)
{
  // A second table for the same meta object replaces the first.
  recorded().insert(declaring, Table{rows, count});
}

TarnwickPropertyAccessors TarnwickPropertyAccessors::of(const QMetaProperty& property)
{
  const QHash<const QMetaObject*, Table>& tables = recorded();
  const auto found = tables.constFind(property.enclosingMetaObject());
  if (found == tables.constEnd()) {
    return TarnwickPropertyAccessors();
  }
  // A class declares a few dozen properties at the most, and each is looked up once per class.
  const char* name = property.name();
  for (int i = 0; i < found->count; i++) {
    // Rows lie flat, three texts each: row 2 starts at text 6.
    const char* const* row = found->rows + 3 * i;
    if (qstrcmp(row[0], name) == 0) {
      return TarnwickPropertyAccessors{row[1], row[2]};
    }
  }
  return TarnwickPropertyAccessors();
}
