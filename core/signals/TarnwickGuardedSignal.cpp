// The guards of the QObject arguments of signals Python handles, set by each emission before any
// of its Python handlers runs and carried by each delivery it queues.
#include "TarnwickGuardedSignal.h"

#include "TarnwickSignalReceiver.h"

#include <QCoreApplication>
#include <QLoggingCategory>
#include <QMetaMethod>
#include <QMutex>
#include <QThread>
#include <QtCore/private/qmetaobject_p.h>
#include <QtCore/private/qobject_p.h>
#include <QtCore/private/qobject_p_p.h>

#include <atomic>

namespace {

// Where Qt reports an argument it cannot queue.
Q_LOGGING_CATEGORY(tarnwickQueuedConnect, "qt.core.qobject.connect")

}  // namespace

//! The Python handlers of one signal of one sender, and the connection, ahead of theirs, that
//! guards the QObject arguments of each emission.
class TarnwickGuardedSignal
{
public:
  TarnwickGuardedSignal(QObject* sender, const QMetaMethod& signal, QList<int> positions)
    : _sender(sender), _signalIndex(QMetaObjectPrivate::signalIndex(signal)), _positions(std::move(positions))
  {
    // The argument array as Qt queues it: the result's place, then each argument's type, a
    // pointer of any kind as a plain pointer.
    _types.append(QMetaType());
    for (int i = 0; i < signal.parameterCount(); i++) {
      const QMetaType type = signal.parameterMetaType(i);
      _types.append(type.flags() & QMetaType::IsPointer ? QMetaType::fromType<void*>() : type);
      if (!_types.last().isValid() && _unqueueable.isEmpty()) {
        _unqueueable = signal.parameterTypeName(i);
      }
    }
  }

  //! In the emitting thread, ahead of every handler: each handler in this thread gets the
  //! emission at its place, the others get it queued now, with the guards of the objects.
  void emitted(void** arguments);

  QObject* const _sender;
  //! The signal's index among the sender's signals, as a queued delivery tells Qt's sender().
  const int _signalIndex;
  //! The positions of the QObject arguments in Qt's argument array (1 and up).
  const QList<int> _positions;
  QList<QMetaType> _types;
  //! The type of the first argument Qt cannot copy, if any: nothing is queued then.
  QByteArray _unqueueable;
  std::atomic<bool> _warned{false};

  //! How many of the handlers are delivered by their own connection, changed under the mutex: an
  //! emission whose handlers are all Qt slots, which Qt delivers itself, takes no guard.
  std::atomic<int> _delivering{0};

  QMutex _mutex;
  // Under the mutex:
  QList<TarnwickGuardedHandler*> _handlers;
  //! Cleared when the last handler leaves: a new handler starts anew, behind the connections
  //! made since.
  bool _connected = true;
  QMetaObject::Connection _guarding;
};

namespace {

//! The connection that guards: a function of the sender's connection list, called in the
//! emitting thread, with no receiver object that could be deleted meanwhile.
class TarnwickGuardingSlot : public QtPrivate::QSlotObjectBase
{
public:
  explicit TarnwickGuardingSlot(std::shared_ptr<TarnwickGuardedSignal> signal)
    : QSlotObjectBase(&impl), _signal(std::move(signal))
  {
  }

private:
  static void impl(int which, QSlotObjectBase* self, QObject* /*receiver*/, void** arguments, bool* /*result*/)
  {
    auto* slot = static_cast<TarnwickGuardingSlot*>(self);
    if (which == Destroy) {
      delete slot;
    } else if (which == Call) {
      slot->_signal->emitted(arguments);
    }
  }

  std::shared_ptr<TarnwickGuardedSignal> _signal;
};

//! A delivery queued to a receiver: Qt's queued call with copies of the arguments, and the
//! guards of the QObject arguments, which the delivery reads in place of the copied pointers.
class TarnwickQueuedDelivery : public QMetaCallEvent
{
public:
  TarnwickQueuedDelivery(const TarnwickGuardedSignal& signal, void** arguments, const TarnwickGuardedObjects& objects)
    : QMetaCallEvent(0, 0, nullptr, signal._sender, signal._signalIndex, int(signal._types.size())),
      _objects(objects)
  {
    void** copies = args();
    QMetaType* types = this->types();
    types[0] = QMetaType();
    copies[0] = nullptr;
    for (qsizetype i = 1; i < signal._types.size(); i++) {
      types[i] = signal._types.at(i);
      copies[i] = types[i].create(arguments[i]);
    }
    // The copied pointers are null: an object without a guard (in its destruction at the
    // emission) is gone by the delivery, which hands it over as None.
    for (int position : signal._positions) {
      *static_cast<void**>(copies[position]) = nullptr;
    }
  }

  void placeMetaCall(QObject* object) override
  {
    static_cast<TarnwickSignalReceiver*>(object)->deliverQueued(args(), _objects);
  }

private:
  TarnwickGuardedObjects _objects;
};

}  // namespace

void TarnwickGuardedSignal::emitted(void** arguments)
{
  // Qt delivers to a Qt slot itself: the guards are taken only for handlers it does not.
  if (_delivering.load(std::memory_order_acquire) == 0) {
    TarnwickGuardedEmissions::tookNone(_sender, _signalIndex, arguments);
    return;
  }
  QMutexLocker locker(&_mutex);
  // The guards of the objects alive now: one in its QObject destructor (the argument of its
  // destroyed()) is left out, handed over as it is.
  TarnwickGuardedObjects objects;
  for (int position : _positions) {
    QObject* object = *static_cast<QObject**>(arguments[position]);
    if (!object || !QObjectPrivate::get(object)->wasDeleted) {
      objects.append({position, object});
    }
  }
  const Qt::HANDLE here = QThread::currentThreadId();
  for (TarnwickGuardedHandler* handler : std::as_const(_handlers)) {
    if (handler->_delivers) {
      handler->_pendingEmissions.append({here, arguments, objects});
    }
  }
  locker.unlock();
  TarnwickGuardedEmissions::took(_sender, _signalIndex, arguments, objects);
}

// ---------------------------------------------------------------- running emissions

namespace {

//! An emission in this thread that took guards, for the slots Qt calls with its array.
struct GuardedEmission
{
  QObject* sender;
  int signalIndex;
  void** arguments;
  TarnwickGuardedObjects objects;
  //! Each guarded object's address as the array held it at the emission.
  QVarLengthArray<QObject*, 2> addresses;

  bool is(const QObject* otherSender, int otherSignalIndex, void** otherArguments) const
  {
    return arguments == otherArguments && sender == otherSender && signalIndex == otherSignalIndex;
  }
};

//! Nothing tells when an emission ends: each entry stays until an emission of the same array
//! takes its place, and the oldest goes once there are this many. A slot reached by an emission
//! whose entry went reads its array as it is.
constexpr qsizetype keptEmissions = 16;

//! This thread's emissions, innermost last.
thread_local QVarLengthArray<GuardedEmission, 4> runningEmissions;

// What Qt is delivering to receiver in this thread, if anything.
const QObjectPrivate::Sender* currentSender(QObject* receiver)
{
  const QObjectPrivate::ConnectionData* connections = QObjectPrivate::get(receiver)->connections.loadRelaxed();
  return connections ? connections->currentSender : nullptr;
}

void forget(QObject* sender, int signalIndex, void** arguments)
{
  for (qsizetype i = runningEmissions.size() - 1; i >= 0; i--) {
    if (runningEmissions.at(i).is(sender, signalIndex, arguments)) {
      runningEmissions.remove(i);
      return;
    }
  }
}

// The innermost emission of signal signalIndex of sender with the array arguments that took
// guards, else null. Its sender is compared, never read.
const GuardedEmission* running(const QObject* sender, int signalIndex, void** arguments)
{
  for (qsizetype i = runningEmissions.size() - 1; i >= 0; i--) {
    const GuardedEmission& emission = runningEmissions.at(i);
    if (!emission.is(sender, signalIndex, arguments)) {
      continue;
    }
    // An array that holds other objects now is another emission's, which took no guards.
    for (qsizetype j = 0; j < emission.objects.size(); j++) {
      if (*static_cast<QObject**>(arguments[emission.objects.at(j).position]) != emission.addresses.at(j)) {
        return nullptr;
      }
    }
    return &emission;
  }
  return nullptr;
}

}  // namespace

void TarnwickGuardedEmissions::took(QObject* sender, int signalIndex, void** arguments,
                                    const TarnwickGuardedObjects& objects)
{
  // An earlier emission of the same signal with the same array is over, or the same emission
  // again (a signal connected to itself): either way the guards taken now hold.
  forget(sender, signalIndex, arguments);
  if (runningEmissions.size() == keptEmissions) {
    runningEmissions.remove(0);
  }
  GuardedEmission& emission = runningEmissions.emplace_back();
  emission.sender = sender;
  emission.signalIndex = signalIndex;
  emission.arguments = arguments;
  emission.objects = objects;
  for (const TarnwickGuardedObject& object : objects) {
    emission.addresses.append(*static_cast<QObject**>(arguments[object.position]));
  }
}

void TarnwickGuardedEmissions::tookNone(QObject* sender, int signalIndex, void** arguments)
{
  if (runningEmissions.isEmpty()) {
    return;
  }
  forget(sender, signalIndex, arguments);
  // A signal that the delivery of another signal's emission emits (a signal connected to a
  // signal) gets that emission's array, whose guards hold for it too. What Qt delivers to the
  // sender is read in the thread it lives in alone, under the guarding call's own record; the
  // sender delivering to it is compared, never read.
  if (sender->thread() != QThread::currentThread()) {
    return;
  }
  const QObjectPrivate::Sender* outer = currentSender(sender);
  if (outer && outer->sender == sender && outer->signal == signalIndex) {
    outer = outer->previous;
  }
  if (const GuardedEmission* emission = outer ? running(outer->sender, outer->signal, arguments) : nullptr) {
    const TarnwickGuardedObjects objects = emission->objects;
    took(sender, signalIndex, arguments, objects);
  }
}

bool TarnwickGuardedEmissions::find(QObject* receiver, void** arguments, TarnwickGuardedObjects& objects)
{
  // Qt records what it delivers to a receiver only in the receiver's own thread, which alone
  // reads and writes that record: a slot called directly from another thread reads its array as
  // it is.
  if (runningEmissions.isEmpty() || !receiver || receiver->thread() != QThread::currentThread()) {
    return false;
  }
  // The emission Qt is delivering to the receiver in this thread (or the queued delivery of one,
  // whose array is Qt's copy, which no emission took guards for).
  const QObjectPrivate::Sender* current = currentSender(receiver);
  const GuardedEmission* emission = current ? running(current->sender, current->signal, arguments) : nullptr;
  if (!emission) {
    return false;
  }
  objects = emission->objects;
  return true;
}

// ---------------------------------------------------------------- handlers

//! The handler's own connection, with its receiver as context, so that Qt skips it once the
//! receiver is gone. Called in the emitting thread whichever thread the receiver lives in.
class TarnwickGuardedHandler::HandlerSlot : public QtPrivate::QSlotObjectBase
{
public:
  explicit HandlerSlot(std::shared_ptr<TarnwickGuardedHandler> handler)
    : QSlotObjectBase(&impl), _handler(std::move(handler))
  {
  }

private:
  static void impl(int which, QSlotObjectBase* self, QObject* receiver, void** arguments, bool* /*result*/)
  {
    auto* slot = static_cast<HandlerSlot*>(self);
    if (which == Destroy) {
      delete slot;
    } else if (which == Call) {
      slot->_handler->reached(receiver, arguments);
    }
  }

  std::shared_ptr<TarnwickGuardedHandler> _handler;
};

namespace {

// The positions in Qt's argument array (1 and up) of the signal's QObject arguments.
QList<int> objectPositions(const QMetaMethod& signal)
{
  QList<int> positions;
  for (int i = 0; i < signal.parameterCount(); i++) {
    if (signal.parameterMetaType(i).flags() & QMetaType::PointerToQObject) {
      positions.append(i + 1);
    }
  }
  return positions;
}

}  // namespace

bool TarnwickGuardedHandler::guards(const QMetaMethod& signal)
{
  return !objectPositions(signal).isEmpty();
}

std::shared_ptr<TarnwickGuardedHandler> TarnwickGuardedHandler::join(QObject* sender, int methodIndex,
                                                                     TarnwickSignalReceiver* receiver,
                                                                     const TarnwickGuardedHandler* sibling)
{
  const QMetaMethod signal = sender->metaObject()->method(methodIndex);
  QList<int> positions = objectPositions(signal);
  if (positions.isEmpty()) {
    return nullptr;
  }
  auto handler = std::make_shared<TarnwickGuardedHandler>();
  handler->_receiver = receiver;
  handler->_thread = QThread::currentThread();
  // Once listed, the handler is seen by emissions in other threads at once.
  if (sibling && sibling->_signal) {
    handler->_signal = sibling->_signal;
    QMutexLocker locker(&handler->_signal->_mutex);
    // A sender deleted while its handlers wait for the notice has disconnected the guards, and
    // a new object may have its address now.
    if (handler->_signal->_connected && handler->_signal->_guarding) {
      handler->_signal->_handlers.append(handler.get());
    } else {
      handler->_signal = nullptr;
    }
  }
  if (!handler->_signal) {
    // The guarding connection goes ahead of the handlers', which Qt calls after it, in order.
    handler->_signal = std::make_shared<TarnwickGuardedSignal>(sender, signal, std::move(positions));
    handler->_signal->_handlers.append(handler.get());
    const QMetaObject::Connection guarding = QObjectPrivate::connect(
      sender, methodIndex, new TarnwickGuardingSlot(handler->_signal), Qt::DirectConnection);
    QMutexLocker locker(&handler->_signal->_mutex);
    handler->_signal->_guarding = guarding;
  }
  return handler;
}

void TarnwickGuardedHandler::connect(QObject* sender, int methodIndex)
{
  _connection = QObjectPrivate::connect(sender, methodIndex, _receiver, new HandlerSlot(shared_from_this()),
                                        Qt::DirectConnection);
  QMutexLocker locker(&_signal->_mutex);
  _delivers = true;
  _signal->_delivering++;
}

void TarnwickGuardedHandler::leave()
{
  QObject::disconnect(_connection);
  QMetaObject::Connection guarding;
  {
    QMutexLocker locker(&_signal->_mutex);
    if (!_receiver) {
      return;
    }
    _receiver = nullptr;
    _pendingEmissions.clear();
    _signal->_handlers.removeOne(this);
    if (_delivers) {
      _signal->_delivering--;
    }
    if (_signal->_handlers.isEmpty()) {
      _signal->_connected = false;
      guarding = std::move(_signal->_guarding);
    }
  }
  QObject::disconnect(guarding);
}

void TarnwickGuardedHandler::threadChanging()
{
  QMutexLocker locker(&_signal->_mutex);
  _thread = nullptr;
}

void TarnwickGuardedHandler::threadChanged(QThread* thread)
{
  QMutexLocker locker(&_signal->_mutex);
  _thread = thread;
}

void TarnwickGuardedHandler::reached(QObject* receiver, void** arguments)
{
  bool moved;
  TarnwickGuardedObjects objects;
  {
    QMutexLocker locker(&_signal->_mutex);
    const Qt::HANDLE here = QThread::currentThreadId();
    qsizetype found = _pendingEmissions.size() - 1;
    while (found >= 0
           && (_pendingEmissions.at(found).arguments != arguments || _pendingEmissions.at(found).thread != here)) {
      found--;
    }
    if (found < 0) {
      return;   // connected after the emission began
    }
    objects = std::move(_pendingEmissions[found].objects);
    // The emissions of this thread nested in this one, and any that ended without reaching the
    // handler (its sender deleted by an earlier handler), are over: their places go with this
    // one's. Those of other threads go on.
    for (qsizetype i = _pendingEmissions.size() - 1; i >= found; i--) {
      if (_pendingEmissions.at(i).thread == here) {
        _pendingEmissions.remove(i);
      }
    }
    moved = _thread != QThread::currentThread();
  }
  if (!moved) {
    static_cast<TarnwickSignalReceiver*>(receiver)->deliverDirect(arguments, objects);
    return;
  }
  // The receiver lives in another thread (or an earlier handler of this emission moved it there):
  // queued as Qt queues it, with the emission's guards.
  queue(arguments, objects);
}

void TarnwickGuardedHandler::queue(void** arguments, const TarnwickGuardedObjects& objects)
{
  if (!_signal->_unqueueable.isEmpty()) {
    if (!_signal->_warned.exchange(true)) {
      const QByteArray& type = _signal->_unqueueable;
      qCWarning(tarnwickQueuedConnect,
                "QObject::connect: Cannot queue arguments of type '%s'\n"
                "(Make sure '%s' is registered using qRegisterMetaType().)",
                type.constData(), type.constData());
    }
    return;
  }
  // The copies are made without the mutex: copying a value may take the interpreter lock.
  auto* delivery = new TarnwickQueuedDelivery(*_signal, arguments, objects);
  QMutexLocker locker(&_signal->_mutex);
  if (_receiver) {
    QCoreApplication::postEvent(_receiver, delivery);
    return;
  }
  locker.unlock();
  delete delivery;
}
