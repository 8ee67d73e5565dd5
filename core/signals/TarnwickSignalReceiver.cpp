// Signal receivers (one QObject per Python handler of a Qt signal) and signal targets
// (the conversion of C++ arguments and the call of the Python callable).
#include "TarnwickSignalReceiver.h"
#include "TarnwickThreadContext.h"

#include "TarnwickClassInfo.h"
#include "TarnwickClassRegistration.h"
#include "TarnwickClassRegistry.h"
#include "TarnwickConversion.h"
#include "TarnwickDeletion.h"
#include "TarnwickErrorReporter.h"
#include "TarnwickDiagnostics.h"
#include "TarnwickInstanceWrapper.h"
#include "TarnwickMethodInfo.h"
#include "TarnwickPartUses.h"
#include "TarnwickPendingReleases.h"
#include "TarnwickPythonEntry.h"
#include "TarnwickQtSlotConnection.h"
#include "TarnwickRunningCall.h"
#include "TarnwickSignalHandlers.h"
#include "TarnwickSlot.h"
#include "TarnwickSlotInfo.h"

#include <QCoreApplication>
#include <QMetaMethod>
#include <QThread>
#include <QVarLengthArray>
#include <QtCore/private/qobject_p.h>

#include <mutex>
#include <optional>
#include <utility>

int TarnwickSignalReceiver::_slotCount = 0;

namespace {

int destroyedSignalIndex = -1;

void initReceiverNumbers()
{
  static std::once_flag once;
  std::call_once(once, [] {
    destroyedSignalIndex = QObject::staticMetaObject.indexOfSignal("destroyed(QObject*)");
    if (destroyedSignalIndex == -1) {
      TarnwickDiagnostics::line("Tarnwick: could not find destroyed signal index, should never happen!");
    }
    TarnwickSignalReceiver::_slotCount = TarnwickSignalReceiverBase::staticMetaObject.methodOffset();
  });
}

}  // namespace

// ---------------------------------------------------------------- target

void TarnwickSignalTarget::call(void** arguments) const
{
  TarnwickPythonEntry entry;
  if (!entry.mayRun()) {
    if (entry.state() == TarnwickPythonState::LockNotHeld) {
      TarnwickDiagnostics::line("Tarnwick: a signal was delivered to a Python handler on a thread other than the "
                                "interpreter's while thread support is off; the handler was not called");
    }
    return;
  }
  // A connection the collector removed has no callable. One it has not removed yet may hold a
  // function it already cleared (its globals are gone), which must not run.
  PyObject* callable = _callable.object();
  PyObject* function = callable && Py_TYPE(callable) == &PyMethod_Type ? PyMethod_GET_FUNCTION(callable) : callable;
  if (!callable || (Py_TYPE(function) == &PyFunction_Type && !PyFunction_GET_GLOBALS(function))) {
    return;
  }
  // Held for the call: the collector may remove the connection while the arguments convert.
  Py_INCREF(callable);
  PyObject* result = entry.callInFrame(callable, _methodInfo, arguments);
  Py_DECREF(callable);
  if (result) {
    TarnwickSignalHandlers* handlers = Py_TYPE(result) == &PyCoro_Type ? TarnwickSignalHandlers::instance() : nullptr;
    if (handlers) {
      handlers->checkAndRunCoroutine(TarnwickObjectPtr(result));
      // Scheduling failed (for example without an event loop): report it here rather than
      // leave the error pending for unrelated code.
      if (PyErr_Occurred()) {
        TarnwickErrorReporter::report(true);
      }
    }
    Py_DECREF(result);
  }
}

bool TarnwickSignalTarget::callsQtSlot() const
{
  PyObject* callable = _callable.object();
  return callable && Py_TYPE(callable) == &TarnwickSlotFunction_Type;
}

bool TarnwickSignalTarget::isSame(PyObject* callable) const
{
  if (!callable || !_callable.object()) {
    return false;
  }
  if (callable == _callable.object()) {
    return true;
  }
  // A comparison that raises means "not the same", and its error must not stay pending.
  const int equal = PyObject_RichCompareBool(callable, _callable.object(), Py_EQ);
  if (equal < 0) {
    PyErr_Clear();
    return false;
  }
  return equal == 1;
}

// ---------------------------------------------------------------- receiver

TarnwickSignalReceiver::TarnwickSignalReceiver(QObject* sender, int signalIndex, PyObject* callable)
  : _sender(sender), _owner(sender), _signalIndex(signalIndex),
    _senderGoesOn(TarnwickRunningCall::handlerKind(sender, signalIndex))
{
  initReceiverNumbers();
  TarnwickClassRegistry* classes = TarnwickClassRegistry::instance();

  const QMetaObject* meta = sender->metaObject();
  TarnwickClassInfo* info = classes->getClassInfo(meta);
  if (!info || !info->isQObject()) {
    TarnwickClassRegistration::instance()->registerClass(meta);
    info = classes->getClassInfo(meta);
  }
  if (info) {
    // Creates the class's enum types, which argument conversion may need.
    info->decorator();
  }
  const TarnwickMethodInfo* signalInfo = TarnwickMethodInfo::getCachedMethodInfo(meta->method(signalIndex), info);
  _target = TarnwickSignalTarget(signalInfo, callable);
  joinGuards();
  // A Qt slot of a wrapped object that Qt can call with the signal's arguments is called by Qt,
  // which tells the slot its sender: the receiver only keeps the connection.
  const bool deliveredByQt = _qtSlot.connect(sender, signalIndex, callable, signalInfo);

  const QMetaMethod signal = meta->method(signalIndex);
  _handlesDestruction = signal.enclosingMetaObject() == &QObject::staticMetaObject && signal.name() == "destroyed";
  if (!deliveredByQt) {
    if (_guarded) {
      _guarded->connect(sender, signalIndex);
    } else {
      QMetaObject::connect(sender, signalIndex, this, _slotCount, Qt::AutoConnection, nullptr);
    }
  }
  watchSender();

  // A bound method of a wrapped QObject (a Python class's method, or a Qt slot of the object): the
  // receiver lives and dies with that object, in its thread, as Qt's own connection would.
  PyObject* self = Py_TYPE(callable) == &PyMethod_Type                ? PyMethod_GET_SELF(callable)
                   : Py_TYPE(callable) == &TarnwickSlotFunction_Type ? TarnwickSlotFunction_GetSelf(callable)
                                                                      : nullptr;
  if (self && TarnwickInstanceWrapper_Check(self)) {
    auto* wrapper = reinterpret_cast<TarnwickInstanceWrapper*>(self);
    if (QObject* owner = wrapper->plainObject ? nullptr : wrapper->guardedObject.data()) {
      moveToThread(owner->thread());
      setParent(owner);
      _owner = owner;
      if (_guarded) {
        _guarded->threadChanged(thread());
      }
    }
  }
}

TarnwickSignalReceiver::TarnwickSignalReceiver(QObject* sender, int signalIndex)
  : _sender(sender), _owner(sender), _signalIndex(signalIndex),
    _senderGoesOn(TarnwickRunningCall::handlerKind(sender, signalIndex)), _keepsGuardsPlace(true)
{
  initReceiverNumbers();
  joinGuards();
  watchSender();
}

TarnwickSignalReceiver::TarnwickSignalReceiver(QObject* sender, int signalIndex, QObject* slotObject, int slotIndex,
                                               Qt::ConnectionType type)
  : _sender(sender), _owner(slotObject), _signalIndex(signalIndex),
    _senderGoesOn(TarnwickRunningCall::handlerKind(sender, signalIndex)), _slotIndex(slotIndex)
{
  initReceiverNumbers();
  const QMetaMethod signal = sender->metaObject()->method(signalIndex);
  _handlesDestruction = signal.enclosingMetaObject() == &QObject::staticMetaObject && signal.name() == "destroyed";
  joinGuards();
  _guarded->connect(sender, signalIndex, type);
  watchSender();
  // Lives and dies with the slot's object, in its thread, as Qt's own connection would.
  moveToThread(slotObject->thread());
  setParent(slotObject);
  _guarded->threadChanged(thread());
}

bool TarnwickSignalReceiver::callsSlot(const QObject* slotObject, int slotIndex) const
{
  return _slotIndex >= 0 && _slotIndex == slotIndex && _owner == slotObject;
}

void TarnwickSignalReceiver::joinGuards()
{
  // A signal with QObject arguments joins the other Python handlers of that signal, whose
  // emissions guard those arguments, ahead of every connection made for them: any receiver of
  // the signal has its place among them.
  TarnwickSignalHandlers* handlers = TarnwickSignalHandlers::instance();
  const TarnwickSignalReceiver* sibling = handlers ? handlers->receiverOf(_sender, _signalIndex) : nullptr;
  _guarded = TarnwickGuardedHandler::join(_sender, _signalIndex, this, sibling ? sibling->_guarded.get() : nullptr);
}

void TarnwickSignalReceiver::watchSender()
{
  if (destroyedSignalIndex != -1) {
    // Told in the sender's destruction when it dies in the receiver's thread, else queued, in
    // that thread: a connection across threads must not call an object its thread may delete.
    QMetaObject::connect(_sender, destroyedSignalIndex, this, _slotCount + 1, Qt::AutoConnection, nullptr);
  }
}

TarnwickSignalReceiver::~TarnwickSignalReceiver()
{
  if (_guarded) {
    _guarded->leave();
  }
  _qtSlot.disconnect();
  // Deleted perhaps in the middle of its delivery: nothing asks it again.
  for (TarnwickCalledByQtFrame* call = TarnwickCalledByQtFrame::innermostDelivery(); call; call = call->outerDelivery()) {
    if (call->delivery->receiver == this) {
      call->delivery->receiver = nullptr;
    }
  }
  if (!_removed) {
    if (TarnwickSignalHandlers* handlers = TarnwickSignalHandlers::instance()) {
      handlers->removeSignalReceiver(this);
    }
  }
  // The callable may hold the last reference to the object the receiver lives with, which is
  // deleting it as its child perhaps: it goes once the deletion has returned.
  TarnwickPendingReleases::add(_target.takeCallable());
}

bool TarnwickSignalReceiver::deliveringTo(const QObject* object, QObject** sender, int* signalIndex)
{
  for (const TarnwickCalledByQtFrame* call = TarnwickCalledByQtFrame::innermostDelivery(); call;
       call = call->outerDelivery()) {
    const TarnwickSignalDelivery* delivery = call->delivery;
    if (delivery->receiver && delivery->owner == object) {
      const auto* receiver = static_cast<const TarnwickSignalReceiver*>(delivery->receiver);
      *sender = receiver->sender();
      *signalIndex = receiver->senderSignalIndex();
      return true;
    }
  }
  return false;
}

int TarnwickSignalReceiver::getSignalIndex(QObject* object, const char* signal)
{
  if (!object || !signal || !signal[0]) {
    return -1;
  }
  const char* signature = signal + 1;
  const QMetaObject* meta = object->metaObject();
  const int index = meta->indexOfSignal(signature);
  if (index >= 0) {
    return index;
  }
  return meta->indexOfSignal(QMetaObject::normalizedSignature(signature).constData());
}

void TarnwickSignalReceiver::markAsRemoved()
{
  _removed = true;
  if (_guarded) {
    _guarded->leave();
  }
  _qtSlot.disconnect();
  setParent(nullptr);
}

void TarnwickSignalReceiver::disconnectFromSender()
{
  if (!_guarded) {
    QMetaObject::disconnect(_sender, _signalIndex, this, _slotCount);
  }
}

bool TarnwickSignalReceiver::event(QEvent* event)
{
  if (event->type() == QEvent::MetaCall) {
    // An emission Qt queued, which its delivery takes the note of (the handler may delete the
    // receiver): its emitter is not on this thread's stack, and reads nothing of the sender once
    // the handler returns.
    _deliveringQueued = static_cast<QMetaCallEvent*>(event)->id() == _slotCount;
    return QObject::event(event);
  }
  if (event->type() == QEvent::ThreadChange && _guarded) {
    // Moved with the object it lives with: its deliveries are queued until it runs in the new
    // thread, and move with it.
    _guarded->threadChanging();
    QMetaObject::invokeMethod(
      this, [this] { _guarded->threadChanged(thread()); }, Qt::QueuedConnection);
  }
  return QObject::event(event);
}

PyObject* TarnwickSignalReceiver::detachCallable()
{
  _removed = true;
  if (_guarded) {
    _guarded->leave();
  }
  _qtSlot.disconnect();
  return _target.takeCallable();
}

int TarnwickSignalReceiver::qt_metacall(QMetaObject::Call call, int id, void** arguments)
{
  if (call != QMetaObject::InvokeMetaMethod) {
    return QObject::qt_metacall(call, id, arguments);
  }
  if (id == _slotCount) {
    const bool queued = std::exchange(_deliveringQueued, false);
    if (queued ? takesQueued() : !_removed) {
      deliver(arguments, nullptr, queued);
    }
    return 0;
  }
  if (id == _slotCount + 1 && !_removed) {
    // The sender is gone or going. The receiver itself goes at its thread's next event, as the
    // notice would come across threads: a delivery of its own may be running below (a handler
    // that deleted its sender).
    letGoOfCallable();
    QMetaObject::invokeMethod(
      this,
      [this] {
        setParent(nullptr);
        delete this;
      },
      Qt::QueuedConnection);
  }
  return 0;
}

void TarnwickSignalReceiver::deliverDirect(void** arguments, const TarnwickGuardedObjects& objects)
{
  if (!_removed) {
    deliver(arguments, &objects, false);
  }
}

void TarnwickSignalReceiver::deliverQueued(void** arguments, const TarnwickGuardedObjects& objects)
{
  if (takesQueued()) {
    deliver(arguments, &objects, true);
  }
}

bool TarnwickSignalReceiver::takesQueued() const
{
  // A disconnect ends the connection; what Qt queued for a Qt slot before it is delivered still,
  // as for a connection Qt makes itself (TarnwickQtSlotConnection).
  return !_removed || _target.callsQtSlot();
}

void TarnwickSignalReceiver::deliver(void** arguments, const TarnwickGuardedObjects* objects, bool queued)
{
  // A method of the object the receiver lives with is called only while that object lives: once
  // its destruction has begun, on any thread, or Python's delete() of it waits for its own thread,
  // what Qt queued for it is dropped, as Qt drops the queued calls of a receiver destroyed. The
  // entry into Python asks, with the lock held, as it calls the handler.
  const QObject* owner = parent() ? _owner : nullptr;
  // The sender is emitting, and Qt goes on in its function once the handler returns (setChecked
  // after toggled): Python deleting it meanwhile must wait; an emission Qt queued has no emitter
  // here. A handler of destroyed() runs in the sender's destruction, where what the sender cannot
  // let go of stays until that is over. The receiver lives with the object whose method it calls,
  // which may ask who sent it.
  const bool inDestruction = _handlesDestruction && !queued;
  {
    // The one frame of the delivery: the entry of a Python handler calls it inside this frame.
    TarnwickSignalDelivery delivery{this, owner, arguments, objects};
    TarnwickCalledByQtFrame frame(_sender,
                                  queued                                                   ? TarnwickQtGoesOn::Nothing
                                  : TarnwickRunningCall::pythonEmits(_sender, _signalIndex) ? TarnwickQtGoesOn::WhileItLives
                                                                                           : _senderGoesOn,
                                  &delivery);
    std::optional<TarnwickPartUses::HandlingDestruction> handling;
    if (inDestruction) {
      handling.emplace(_sender);
    }
    if (_slotIndex >= 0) {
      // A Python slot of the object, which its meta call serves.
      QMetaObject::metacall(_owner, QMetaObject::InvokeMetaMethod, _slotIndex, arguments);
    } else {
      _target.call(arguments);
    }
  }
  // A deletion the handler asked for of the sender, which Qt reads after it, was held until now.
  TarnwickDeletion::callFromQtReturned();
}

void TarnwickSignalReceiver::letGoOfCallable()
{
  // On the application's thread, where what waits is let go of, and only while no delivery waits
  // in the receiver's queue (a signal emitted on another thread just before), which would find
  // no callable. The receiver leaves the registry under the interpreter lock, so that the
  // collector sees the callable no longer; the callable goes once the deletion underway has
  // returned (a delete(), a flush of deferred deletions). Else it goes with the receiver.
  QCoreApplication* application = QCoreApplication::instance();
  TarnwickSignalHandlers* handlers = TarnwickSignalHandlers::instance();
  if (_removed || !handlers || !application || thread() != application->thread() ||
      d_ptr->postedEvents.loadRelaxed() != 0) {
    return;
  }
  TarnwickGILScope gil;
  if (TarnwickThreadContext::python() != TarnwickPythonState::Runs) {
    return;   // as the interpreter ends, the callable goes with the receiver
  }
  handlers->removeSignalReceiver(this);
  TarnwickPendingReleases::add(detachCallable());
}
