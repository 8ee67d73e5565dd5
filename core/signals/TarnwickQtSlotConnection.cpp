// Signals connected to Qt slots of wrapped QObjects that Qt calls itself, and the number of a
// signal's arguments a wrapped method takes.
#include "TarnwickQtSlotConnection.h"

#include "TarnwickArraySlot.h"
#include "TarnwickInstanceWrapper.h"
#include "TarnwickSlot.h"
#include "TarnwickSlotInfo.h"
#include "TarnwickTypeIds.h"

#include <QMetaMethod>
#include <QtCore/private/qobject_p.h>

namespace {

using ParameterInfo = TarnwickMethodInfo::ParameterInfo;

// Whether a signal argument passes to a slot parameter as Qt pairs a signal with a slot: of
// the same type, or both numbers (a Python Signal(int) carries a qint64).
bool pairsWith(const ParameterInfo& given, const ParameterInfo& taken)
{
  const auto isNumber = [](const ParameterInfo& p) {
    if (p.pointerDepth != 0) {
      return false;
    }
    if (p.enumType) {
      return true;
    }
    switch (p.qtTypeId) {
    case QMetaType::Int: case QMetaType::UInt: case QMetaType::LongLong: case QMetaType::ULongLong:
    case QMetaType::Long: case QMetaType::ULong: case QMetaType::Short: case QMetaType::UShort:
    case QMetaType::Char: case QMetaType::SChar: case QMetaType::UChar: case QMetaType::Double:
    case QMetaType::Float:
      return true;
    default:
      return false;
    }
  };
  if (given.pointerDepth != taken.pointerDepth) {
    return isNumber(given) && isNumber(taken);
  }
  return given.plainTypeName == taken.plainTypeName ||
         (given.qtTypeId == taken.qtTypeId && given.qtTypeId != TarnwickTypeId::Unknown) ||
         (isNumber(given) && isNumber(taken));
}

}  // namespace

int TarnwickQtSlotConnection::argumentsTaken(PyObject* callable, const QList<ParameterInfo>& signalParameters)
{
  TarnwickSlotInfo* chain = TarnwickSlotFunction_GetSlotInfo(callable);
  PyObject* self = TarnwickSlotFunction_GetSelf(callable);
  if (!chain || !self || (!TarnwickInstanceWrapper_Check(self) && !chain->isClassDecorator())) {
    return -2;
  }
  const int given = int(signalParameters.size()) - 1;
  int paired = -1;
  int fitting = -1;
  for (TarnwickSlotInfo* o = chain; o; o = o->nextOverload()) {
    const int first = o->firstPythonArgumentIndex();
    const int taken = o->parameterCount() - first;
    if (taken > given) {
      continue;
    }
    fitting = qMax(fitting, taken);
    if (taken <= paired) {
      continue;
    }
    bool pairs = true;
    for (int i = 0; i < taken && pairs; i++) {
      pairs = pairsWith(signalParameters.at(i + 1), o->parameterInfos().at(first + i));
    }
    if (pairs) {
      paired = taken;
    }
  }
  return paired >= 0 ? paired : fitting >= 0 ? fitting : -2;
}

bool TarnwickQtSlotConnection::connect(QObject* sender, int signalIndex, PyObject* callable,
                                       const TarnwickMethodInfo* signal)
{
  if (Py_TYPE(callable) != &TarnwickSlotFunction_Type) {
    return false;
  }
  PyObject* self = TarnwickSlotFunction_GetSelf(callable);
  TarnwickSlotInfo* chain = TarnwickSlotFunction_GetSlotInfo(callable);
  if (!chain || !self || !TarnwickInstanceWrapper_Check(self)) {
    return false;
  }
  auto* wrapper = reinterpret_cast<TarnwickInstanceWrapper*>(self);
  QObject* object = wrapper->plainObject ? nullptr : wrapper->liveObject();
  const int taken = argumentsTaken(callable, signal->parameterInfos());
  if (!object || taken < 0 || taken >= TarnwickSlotInfo::MaxInvocationArguments) {
    return false;
  }
  // The overload its delivery calls: the first one taking that many arguments that converts
  // them, which for arguments of its own types is the first one of that length.
  TarnwickSlotInfo* slot = chain;
  while (slot && slot->pythonArgumentCount() != taken) {
    slot = slot->nextOverload();
  }
  if (!slot || slot->slotKind() != TarnwickSlotInfo::MetaObjectSlot || slot->decoratorObject()) {
    return false;
  }
  const QMetaMethod method = object->metaObject()->method(slot->slotIndex());
  if (method != slot->metaMethod() || method.parameterCount() != taken ||
      !QMetaObject::checkConnectArgs(sender->metaObject()->method(signalIndex), method)) {
    return false;
  }
  // The call of the slot of the connection's context object (the slot's own object, which Qt
  // tells the sender to while it runs) with the signal's first arguments.
  auto* call = new TarnwickArraySlot([methodIndex = slot->slotIndex(), taken](QObject* object, void** arguments) {
    // The slot's result, if any, goes nowhere: the signal's own result slot is not the slot's type.
    void* slotArguments[TarnwickSlotInfo::MaxInvocationArguments] = {nullptr};
    for (int i = 1; i <= taken; i++) {
      slotArguments[i] = arguments[i];
    }
    QMetaObject::metacall(object, QMetaObject::InvokeMetaMethod, methodIndex, slotArguments);
  });
  // An emission Qt queued before a disconnect is delivered still, as for a connection made in C++.
  _connection = QObjectPrivate::connect(sender, signalIndex, object, call, Qt::AutoConnection);
  return bool(_connection);
}

void TarnwickQtSlotConnection::disconnect()
{
  if (_connection) {
    QObject::disconnect(_connection);
  }
}
