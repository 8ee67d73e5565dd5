#pragma once
// The name of a wrapper slot the runtime calls by itself ("__add__", "__eq__", "__nonzero__"):
// kept both as text, for messages, and as an interned Python str, so that finding the slot on a
// class is one pointer lookup in the class's cache of Python names instead of a hash of the text.
#include "TarnwickPythonInclude.h"

#include <QByteArray>

class TarnwickClassInfo;
class TarnwickSlotInfo;

class TarnwickProtocolSlotName
{
public:
  //! Needs the interpreter: made as a function-local static on first use.
  explicit TarnwickProtocolSlotName(const char* text);

  const QByteArray& text() const { return _text; }
  //! The wrapper slot of this name on the class (or its bases), or null.
  TarnwickSlotInfo* slotOf(TarnwickClassInfo* info) const;

private:
  QByteArray _text;
  //! Interned, hence immortal: the pointer outlives every class info that caches it.
  PyObject* _pythonName;
};
