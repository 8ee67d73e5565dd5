// The table of names that are not here with what to write instead (TarnwickNamesElsewhere.def).
#include "TarnwickNamesElsewhere.h"

#include "TarnwickClassInfo.h"

#include <QHash>
#include <QList>
#include <QSet>

#include <cstring>

namespace {

enum Kind { Module, Name, Member, Call, Package };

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

// The row of kind (Member or Call) for a member of the class or of a base: the table names a
// member by the class that declares it ("QAction.setMenu"), or every member of a class no row of
// its own names by "*" ("QByteArray.*"), which leaves Python's own names (beginning with "_")
// alone. The classes it names this member of, nearly always none, are looked for among the class
// and its bases.
QByteArray insteadOfClassMember(Kind kind, const TarnwickClassInfo* info, const QByteArray& member)
{
  QHash<QByteArray, const char*> declaring;
  QHash<QByteArray, const char*> everyMember;
  for (const NameElsewhere& entry : s_namesElsewhere) {
    const char* dot = entry.kind == kind ? std::strchr(entry.name, '.') : nullptr;
    if (dot && member == dot + 1) {
      declaring.insert(QByteArray(entry.name, dot - entry.name), entry.instead);
    } else if (dot && std::strcmp(dot + 1, "*") == 0 && !member.startsWith('_')) {
      everyMember.insert(QByteArray(entry.name, dot - entry.name), entry.instead);
    }
  }
  QList<const TarnwickClassInfo*> classes{info};
  QSet<const TarnwickClassInfo*> seen;
  while (!(declaring.isEmpty() && everyMember.isEmpty()) && !classes.isEmpty()) {
    const TarnwickClassInfo* next = classes.takeFirst();
    if (!next || seen.contains(next)) {
      continue;
    }
    seen.insert(next);
    if (const char* instead = declaring.value(next->className(), everyMember.value(next->className()))) {
      return quoted(instead);
    }
    for (const TarnwickClassInfo::ParentClassInfo& parent : next->parentClasses()) {
      classes.append(parent.parentInfo);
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
  return insteadOfClassMember(Member, info, member);
}

QByteArray insteadOfCall(const TarnwickClassInfo* info, const QByteArray& member)
{
  return insteadOfClassMember(Call, info, member);
}

}  // namespace TarnwickNamesElsewhere
