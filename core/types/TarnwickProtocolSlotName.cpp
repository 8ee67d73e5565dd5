#include "TarnwickProtocolSlotName.h"

#include "TarnwickClassInfo.h"

TarnwickProtocolSlotName::TarnwickProtocolSlotName(const char* text)
  : _text(text)
  , _pythonName(PyUnicode_InternFromString(text))
{
}

TarnwickSlotInfo* TarnwickProtocolSlotName::slotOf(TarnwickClassInfo* info) const
{
  if (!info) {
    return nullptr;
  }
  // Without the str (no memory when it was made) the text is looked up the slow way.
  const TarnwickMemberInfo member =
    _pythonName ? *info->memberForPythonName(_pythonName, _text.constData()) : info->member(_text.constData());
  return member.kind == TarnwickMemberInfo::MethodMember ? member.slot : nullptr;
}
