// The calls Qt makes into Python on an object's behalf, innermost first, per thread.
#include "TarnwickRunningCall.h"

#include <QObject>

namespace {

// The innermost marked call of this thread; each mark links to the one it is nested in, so
// marking allocates nothing.
thread_local TarnwickRunningCall* innermost = nullptr;

}  // namespace

TarnwickRunningCall::TarnwickRunningCall(QObject* object) : _object(object), _outer(innermost)
{
  innermost = this;
}

TarnwickRunningCall::~TarnwickRunningCall()
{
  innermost = _outer;
}

bool TarnwickRunningCall::involves(const QObject* object)
{
  if (!object || !innermost) {
    return false;
  }
  for (const TarnwickRunningCall* call = innermost; call; call = call->_outer) {
    if (call->_object == object) {
      return true;
    }
  }
  // A running object among object's descendants: its children are deleted with it. Only the
  // tree below object is walked, never a marked object, which Qt may have deleted meanwhile.
  if (object->children().isEmpty()) {
    return false;
  }
  const QList<QObject*> below = object->findChildren<QObject*>();
  for (const TarnwickRunningCall* call = innermost; call; call = call->_outer) {
    if (call->_object && below.contains(call->_object)) {
      return true;
    }
  }
  return false;
}
