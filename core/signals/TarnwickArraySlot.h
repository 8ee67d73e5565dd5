#pragma once
// The slot object of a connection the runtime makes itself (QObjectPrivate::connect): Qt calls
// it with the emission's own argument array, which it hands on as it is, with the connection's
// receiver or context object, to the function it was made with.
#include <QtCore/private/qobject_p.h>

#include <utility>

template <class Function>
class TarnwickArraySlot : public QtPrivate::QSlotObjectBase
{
public:
  explicit TarnwickArraySlot(Function function) : QSlotObjectBase(&impl), _function(std::move(function)) {}

private:
  static void impl(int which, QSlotObjectBase* self, QObject* receiver, void** arguments, bool* /*result*/)
  {
    auto* slot = static_cast<TarnwickArraySlot*>(self);
    if (which == Destroy) {
      delete slot;
    } else if (which == Call) {
      slot->_function(receiver, arguments);
    }
  }

  Function _function;
};
