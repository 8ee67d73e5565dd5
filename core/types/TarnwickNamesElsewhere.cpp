// The table of names that are not here with what to write instead (TarnwickNamesElsewhere.def).
#include "TarnwickNamesElsewhere.h"

#include "TarnwickClassInfo.h"

#include <QHash>
#include <QList>
#include <QSet>

#include <cstring>

namespace {

enum Kind { Module, Name, Member, Package };

struct NameElsewhere
{
  Kind kind;
  const char* name;
  const char* instead;   // code in backquotes, as the documents write it
};

constexpr NameElsewhere s_namesElsewhere[] = {
#define TARNWICK_NAME_ELSEWHERE(kind, name, document, instead) {kind, name, instead},
#include "TarnwickNamesElsewhere.def"
#undef TARNWICK_NAME_ELSEWHERE
};

// A message quotes code as Python's own messages do.
QByteArray quoted(const char* instead)
{
  return QByteArray(instead).replace('`', '\'');
}

QByteArray insteadOf(Kind kind, const QByteArray& name)
{
  for (const NameElsewhere& entry : s_namesElsewhere) {
    if (entry.kind == kind && name == entry.name) {
      return quoted(entry.instead);
    }
  }
  return QByteArray();
}

}  // namespace

namespace TarnwickNamesElsewhere {

QByteArray insteadOfName(const QByteArray& name)
{
  return insteadOf(Name, name);
}

QByteArray insteadOfModule(const QByteArray& module)
{
  return insteadOf(Module, module);
}

QByteArray insteadOfPackage(const QByteArray& package)
{
  return insteadOf(Package, package);
}

QByteArray insteadOfMember(const TarnwickClassInfo* info, const QByteArray& member)
{
  // The table names a member by the class that declares it ("QAction.setMenu"): the classes it
  // names this member of, nearly always none, are looked for among the class and its bases.
  QHash<QByteArray, const char*> declaring;
  for (const NameElsewhere& entry : s_namesElsewhere) {
    const char* dot = entry.kind == Member ? std::strchr(entry.name, '.') : nullptr;
    if (dot && member == dot + 1) {
      declaring.insert(QByteArray(entry.name, dot - entry.name), entry.instead);
    }
  }
  QList<const TarnwickClassInfo*> classes{info};
  QSet<const TarnwickClassInfo*> seen;
  while (!declaring.isEmpty() && !classes.isEmpty()) {
    const TarnwickClassInfo* next = classes.takeFirst();
    if (!next || seen.contains(next)) {
      continue;
    }
    seen.insert(next);
    if (const char* instead = declaring.value(next->className())) {
      return quoted(instead);
    }
    for (const TarnwickClassInfo::ParentClassInfo& parent : next->parentClasses()) {
      classes.append(parent.parentInfo);
    }
  }
  return QByteArray();
}

}  // namespace TarnwickNamesElsewhere
