// The table of names that are not here with what to write instead (TarnwickNamesElsewhere.def).
#include "TarnwickNamesElsewhere.h"

#include <iterator>

namespace {

enum Kind { Module, Name };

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

QByteArray insteadOf(Kind kind, const QByteArray& name)
{
  for (const NameElsewhere& entry : s_namesElsewhere) {
    if (entry.kind == kind && name == entry.name) {
      // A message quotes code as Python's own messages do.
      return QByteArray(entry.instead).replace('`', '\'');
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

}  // namespace TarnwickNamesElsewhere
