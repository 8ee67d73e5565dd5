// The guards of the QObject arguments of signals Python handles, set by each emission before any
// of its Python handlers runs and carried by each delivery it queues.
#include "TarnwickGuardedSignal.h"
#include "TarnwickQtDeletionState.h"

#include "TarnwickArraySlot.h"
#include "TarnwickEventLoopLock.h"
#include "TarnwickSignalReceiver.h"

#include <QCoreApplication>
#include <QLoggingCategory>
#include <QMetaMethod>
#include <QMutex>
#include <QSemaphore>
#include <QThread>
#include <QtCore/private/qmetaobject_p.h>
#include <QtCore/private/qobject_p.h>
#include <QtCore/private/qobject_p_p.h>

#include <atomic>

namespace {

// Where Qt reports an argument it cannot queue.
Q_LOGGING_CATEGORY(tarnwickQueuedConnect, "qt.core.qobject.connect")

// A copy of an emission's guards, for a delivery or a record of its own.
TarnwickGuardedObjects copied(const TarnwickGuardedObjects& objects)
{
  TarnwickGuardedObjects copy;
  for (const TarnwickGuardedObject& object : objects) {
    copy.emplace_back(object);
  }
  return copy;
}

}  // namespace

//! The Python handlers of one signal of one sender, and the connection, ahead of theirs, that
//! guards the QObject arguments of each emission and delivers the first of them.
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

  //! In the emitting thread, ahead of every handler: takes the guards of the emission's objects,
  //! which each handler reads at its place, and delivers the handler that rides on this call.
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

  //! How many of the handlers the runtime delivers (not Qt), changed under the mutex: an emission
  //! whose handlers are all Qt slots, which Qt delivers itself, takes no guard.
  std::atomic<int> _delivering{0};

  QMutex _mutex;
  // Under the mutex:
  //! How many handlers are listed.
  int _handlers = 0;
  //! Cleared when the last handler leaves: a new handler starts anew, behind the connections
  //! made since.
  bool _connected = true;
  QMetaObject::Connection _guarding;
  //! The first handler, delivered by the guarding connection itself until it leaves: the signal's
  //! only handler makes one connection's call an emission (its own place is right behind the
  //! guards, where no other connection can come between).
  std::shared_ptr<TarnwickGuardedHandler> _rider;
};

namespace {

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

  //! A blocking delivery: Qt's arguments as they are, the emitter waiting on semaphore until the
  //! event is gone.
  TarnwickQueuedDelivery(const TarnwickGuardedSignal& signal, void** arguments, const TarnwickGuardedObjects& objects,
                         QSemaphore* semaphore)
    : QMetaCallEvent(0, 0, nullptr, signal._sender, signal._signalIndex, arguments, semaphore), _objects(objects)
  {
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
    TarnwickEmissionGuards::tookNone(_sender, _signalIndex, arguments);
    return;
  }
  const TarnwickGuardedEmission& emission = TarnwickEmissionGuards::took(_sender, _signalIndex, arguments, _positions);
  std::shared_ptr<TarnwickGuardedHandler> rider;
  TarnwickSignalReceiver* receiver;
  Qt::ConnectionType type;
  bool here;
  {
    QMutexLocker locker(&_mutex);
    if (!_rider) {
      return;
    }
    rider = _rider;
    receiver = rider->_receiver;
    type = rider->_type;
    here = rider->_thread == QThread::currentThread();
  }
  // Qt tells the receiver of a connection it calls in the receiver's thread what it delivers
  // (the sender() its handler's object answers): this call tells it for the handler it delivers.
  QObjectPrivate::Sender delivering(
    here && QObjectPrivate::get(receiver)->connections.loadRelaxed() ? receiver : nullptr, _sender, _signalIndex);
  // A copy: the delivery's own emissions make records too.
  rider->deliver(receiver, arguments, copied(emission.objects), type, here);
}

// ---------------------------------------------------------------- the emissions a thread guards

namespace {

//! The records a thread keeps at the most: nothing tells when an emission ends, so one stays until
//! an emission takes its place (of the same array, or of one in its frame that has returned), and
//! the oldest goes once there are this many. A handler whose record went is delivered nothing.
constexpr qsizetype keptEmissions = 32;

// What Qt is delivering to receiver in this thread, if anything.
const QObjectPrivate::Sender* currentSender(const QObject* receiver)
{
  const QObjectPrivate::ConnectionData* connections =
    QObjectPrivate::get(const_cast<QObject*>(receiver))->connections.loadRelaxed();
  return connections ? connections->currentSender : nullptr;
}

// What the records this thread keeps say of a new emission of the array by the sender's signal,
// read in one pass.
struct KeptRecords
{
  //! The index of the record an earlier emission of the same array by the same signal left (it is
  //! over, as a loop emitting from one place leaves one), else -1.
  qsizetype earlier = -1;
  //! Another record is of the same array: the emission may relay it (a signal connected to a
  //! signal hands on its array, along a chain of such connections), else it is over.
  bool sameArray = false;
  //! Another record is of an array in a frame that has returned: it is over.
  bool returned = false;
};

KeptRecords scan(TarnwickThreadContext& context, const QVarLengthArray<TarnwickGuardedEmission, 4>& emissions,
                 const QObject* sender, int signalIndex, void** arguments)
{
  KeptRecords kept;
  for (qsizetype i = 0; i < emissions.size(); i++) {
    const TarnwickGuardedEmission& emission = emissions.at(i);
    if (emission.is(sender, signalIndex, arguments)) {
      kept.earlier = i;
    } else if (emission.arguments == arguments) {
      kept.sameArray = true;
    } else if (context.inReturnedFrame(emission.arguments)) {
      kept.returned = true;
    }
  }
  return kept;
}

// The emission this thread guards whose delivery to sender (a signal connected to its signal) is
// this emission of sender's, else null: one of the same array (KeptRecords::sameArray). What Qt
// delivers to the sender is read in the thread it lives in alone; the sender delivering to it is
// compared, never read.
const TarnwickGuardedEmission* relayedEmission(QObject* sender, void** arguments)
{
  if (sender->thread() != QThread::currentThread()) {
    return nullptr;
  }
  const QObjectPrivate::Sender* outer = currentSender(sender);
  return outer ? TarnwickEmissionGuards::running(outer->sender, outer->signal, arguments) : nullptr;
}

// Makes room for the record of a new emission, forgetting what is over (other records of the same
// array too, unless the emission relays one); the index of the record the earlier emission of the
// same array left, else -1.
qsizetype forgetOver(TarnwickThreadContext& context, QVarLengthArray<TarnwickGuardedEmission, 4>& emissions,
                     const KeptRecords& kept, const QObject* sender, int signalIndex, void** arguments, bool relays)
{
  if (!kept.returned && (relays || !kept.sameArray)) {
    return kept.earlier;
  }
  emissions.removeIf([&](const TarnwickGuardedEmission& emission) {
    return !emission.is(sender, signalIndex, arguments) &&
           ((!relays && emission.arguments == arguments) || context.inReturnedFrame(emission.arguments));
  });
  return scan(context, emissions, sender, signalIndex, arguments).earlier;
}

// The record of the emission, in place of what is over (taking over the one the earlier emission
// of the same array left), its guards still to be set.
TarnwickGuardedEmission& record(TarnwickThreadContext& context, QVarLengthArray<TarnwickGuardedEmission, 4>& emissions,
                                const KeptRecords& kept, const QObject* sender, int signalIndex, void** arguments,
                                bool relays)
{
  const qsizetype earlier = forgetOver(context, emissions, kept, sender, signalIndex, arguments, relays);
  if (earlier >= 0) {
    return emissions[earlier];
  }
  if (emissions.size() >= keptEmissions) {
    emissions.remove(0);
  }
  TarnwickGuardedEmission& emission = emissions.emplace_back();
  emission.sender = sender;
  emission.signalIndex = signalIndex;
  emission.arguments = arguments;
  return emission;
}

// Records the guards of the emission it relays for an emission of a relayed array.
const TarnwickGuardedEmission& recordRelayed(TarnwickThreadContext& context,
                                             QVarLengthArray<TarnwickGuardedEmission, 4>& emissions,
                                             const QObject* sender, int signalIndex, void** arguments,
                                             const TarnwickGuardedEmission& relayed)
{
  // Copied first: the relayed record lies in the list the new one changes.
  TarnwickGuardedObjects objects = copied(relayed.objects);
  const KeptRecords kept = scan(context, emissions, sender, signalIndex, arguments);
  TarnwickGuardedEmission& emission = record(context, emissions, kept, sender, signalIndex, arguments, true);
  emission.objects = std::move(objects);
  return emission;
}

}  // namespace

const TarnwickGuardedEmission* TarnwickEmissionGuards::running(const QObject* sender, int signalIndex,
                                                               void** arguments)
{
  const TarnwickThreadContext::Kept* kept = TarnwickThreadContext::here().keptIfAny();
  if (!kept) {
    return nullptr;
  }
  const QVarLengthArray<TarnwickGuardedEmission, 4>& emissions = kept->guardedEmissions;
  for (qsizetype i = emissions.size() - 1; i >= 0; i--) {
    const TarnwickGuardedEmission& emission = emissions.at(i);
    if (!emission.is(sender, signalIndex, arguments)) {
      continue;
    }
    // An array that holds other objects now is another emission's, which took no guards.
    for (const TarnwickGuardedObject& object : emission.objects) {
      if (*static_cast<QObject**>(arguments[object.position]) != object.address) {
        return nullptr;
      }
    }
    return &emission;
  }
  return nullptr;
}

const TarnwickGuardedEmission& TarnwickEmissionGuards::took(QObject* sender, int signalIndex, void** arguments,
                                                            const QList<int>& positions)
{
  TarnwickThreadContext& context = TarnwickThreadContext::here();
  QVarLengthArray<TarnwickGuardedEmission, 4>& emissions = context.kept().guardedEmissions;
  // The one record a loop emitting from one place leaves is taken over at once; other records say
  // what is over, or which emission this one relays.
  TarnwickGuardedEmission* emission =
    emissions.size() == 1 && emissions[0].is(sender, signalIndex, arguments) ? &emissions[0] : nullptr;
  if (!emission) {
    const KeptRecords kept = scan(context, emissions, sender, signalIndex, arguments);
    if (const TarnwickGuardedEmission* relayed = kept.sameArray ? relayedEmission(sender, arguments) : nullptr) {
      // The relayed emission's guards hold for its array: an earlier handler of it may have
      // deleted an object, which must not be read now.
      return recordRelayed(context, emissions, sender, signalIndex, arguments, *relayed);
    }
    emission = &record(context, emissions, kept, sender, signalIndex, arguments, false);
  }
  TarnwickGuardedObjects& objects = emission->objects;
  qsizetype taken = 0;
  for (int position : positions) {
    QObject* object = *static_cast<QObject**>(arguments[position]);
    if (object && TarnwickQtDeletionState::qObjectDestructorBegun(object)) {
      continue;
    }
    if (taken == objects.size()) {
      objects.emplace_back(TarnwickGuardedObject{position, object, object});
    } else {
      TarnwickGuardedObject& guarded = objects[taken];
      guarded.position = position;
      // The guard an earlier emission took holds while it still has the object: a live object is
      // the only one at its address.
      if (guarded.object.data() != object) {
        guarded.object = object;
      }
      guarded.address = object;
    }
    taken++;
  }
  if (taken < objects.size()) {
    objects.resize(taken);
  }
  return *emission;
}

void TarnwickEmissionGuards::tookNone(QObject* sender, int signalIndex, void** arguments)
{
  TarnwickThreadContext& context = TarnwickThreadContext::here();
  TarnwickThreadContext::Kept* kept = context.keptIfAny();
  if (!kept || kept->guardedEmissions.isEmpty()) {
    return;
  }
  QVarLengthArray<TarnwickGuardedEmission, 4>& emissions = kept->guardedEmissions;
  const KeptRecords records = scan(context, emissions, sender, signalIndex, arguments);
  if (const TarnwickGuardedEmission* relayed = records.sameArray ? relayedEmission(sender, arguments) : nullptr) {
    // The slots Qt calls with this array read the guards of the emission it relays.
    recordRelayed(context, emissions, sender, signalIndex, arguments, *relayed);
    return;
  }
  if (const qsizetype earlier = forgetOver(context, emissions, records, sender, signalIndex, arguments, false);
      earlier >= 0) {
    emissions.remove(earlier);
  }
}

const TarnwickGuardedObjects* TarnwickEmissionGuards::of(const QObject* receiver, void** arguments,
                                                         TarnwickGuardedObjects* storage)
{
  // A delivery of the runtime's own, at once or queued.
  if (const TarnwickCalledByQtFrame* call = TarnwickCalledByQtFrame::innermostDelivery();
      call && call->delivery->arguments == arguments) {
    return call->delivery->guards;
  }
  // A slot Qt calls itself. Qt records what it delivers to a receiver only in the receiver's own
  // thread, which alone reads and writes that record: a slot called directly from another thread
  // reads its array as it is.
  const TarnwickThreadContext::Kept* kept = TarnwickThreadContext::here().keptIfAny();
  if (!receiver || !kept || kept->guardedEmissions.isEmpty() || receiver->thread() != QThread::currentThread()) {
    return nullptr;
  }
  // The emission Qt is delivering to the receiver in this thread (or the queued delivery of one,
  // whose array is Qt's copy, which no emission took guards for).
  const QObjectPrivate::Sender* current = currentSender(receiver);
  const TarnwickGuardedEmission* emission = current ? running(current->sender, current->signal, arguments) : nullptr;
  if (!emission) {
    return nullptr;
  }
  // A copy: the call's own emissions make records too.
  *storage = emission->objects;
  return storage;
}

const QPointer<QObject>* TarnwickEmissionGuards::at(const TarnwickGuardedObjects& guards, int i)
{
  for (const TarnwickGuardedObject& object : guards) {
    if (object.position == i) {
      return &object.object;
    }
  }
  return nullptr;
}

// ---------------------------------------------------------------- handlers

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
      handler->_signal->_handlers++;
    } else {
      handler->_signal = nullptr;
    }
  }
  if (!handler->_signal) {
    // The guarding connection goes ahead of the handlers', which Qt calls after it, in order: a
    // function of the sender's connection list, called in the emitting thread, whose context
    // object lives as long as the process: no receiver that could be deleted meanwhile, and Qt
    // tells the sender nothing of the call (its sender() answers what delivers to it, also while
    // the handler riding on the call runs).
    static QObject* const context = new QObject;
    handler->_madeGuards = true;
    handler->_signal = std::make_shared<TarnwickGuardedSignal>(sender, signal, std::move(positions));
    handler->_signal->_handlers++;
    auto* guardingSlot = new TarnwickArraySlot(
      [signal = handler->_signal](QObject*, void** arguments) { signal->emitted(arguments); });
    const QMetaObject::Connection guarding =
      QObjectPrivate::connect(sender, methodIndex, context, guardingSlot, Qt::DirectConnection);
    QMutexLocker locker(&handler->_signal->_mutex);
    handler->_signal->_guarding = guarding;
  }
  return handler;
}

void TarnwickGuardedHandler::connect(QObject* sender, int methodIndex, Qt::ConnectionType type)
{
  {
    QMutexLocker locker(&_signal->_mutex);
    if (_madeGuards && _signal->_handlers == 1 && _receiver) {
      _type = type;
      _delivers = true;
      _signal->_delivering++;
      _signal->_rider = shared_from_this();
      return;
    }
  }
  // With its receiver as context, so that Qt skips it once the receiver is gone; called in the
  // emitting thread whichever thread the receiver lives in.
  auto* slot = new TarnwickArraySlot([handler = shared_from_this()](QObject* receiver, void** arguments) {
    handler->reached(receiver, arguments);
  });
  _connection = QObjectPrivate::connect(sender, methodIndex, _receiver, slot, Qt::DirectConnection);
  QMutexLocker locker(&_signal->_mutex);
  _type = type;
  _delivers = true;
  _signal->_delivering++;
}

void TarnwickGuardedHandler::leave()
{
  QObject::disconnect(_connection);
  QMetaObject::Connection guarding;
  // Let go of outside the mutex; the receiver holds the handler still.
  std::shared_ptr<TarnwickGuardedHandler> rider;
  {
    QMutexLocker locker(&_signal->_mutex);
    if (!_receiver) {
      return;
    }
    _receiver = nullptr;
    if (_signal->_rider.get() == this) {
      // The guarding connection stays for the handlers behind it, delivering none itself.
      rider = std::move(_signal->_rider);
    }
    _signal->_handlers--;
    if (_delivers) {
      _signal->_delivering--;
    }
    if (_signal->_handlers == 0) {
      _signal->_connected = false;
      guarding = std::move(_signal->_guarding);
    }
  }
  QObject::disconnect(guarding);
}

void TarnwickGuardedHandler::threadChanged(QThread* thread)
{
  QMutexLocker locker(&_signal->_mutex);
  _thread = thread;
}

void TarnwickGuardedHandler::reached(QObject* receiver, void** arguments)
{
  // The record the emission's guarding connection made in this thread, ahead of every handler.
  const TarnwickGuardedEmission* emission =
    TarnwickEmissionGuards::running(_signal->_sender, _signal->_signalIndex, arguments);
  if (!emission) {
    return;   // connected after the emission began
  }
  Qt::ConnectionType type;
  bool here;
  {
    QMutexLocker locker(&_signal->_mutex);
    type = _type;
    here = _thread == QThread::currentThread();
  }
  // A copy: the delivery's own emissions make records too.
  deliver(static_cast<TarnwickSignalReceiver*>(receiver), arguments, copied(emission->objects), type, here);
}

void TarnwickGuardedHandler::deliver(TarnwickSignalReceiver* receiver, void** arguments,
                                     const TarnwickGuardedObjects& objects, Qt::ConnectionType type, bool here)
{
  if (type == Qt::BlockingQueuedConnection && here) {
    // Qt would wait for ever for a delivery queued to the thread that waits.
    qCWarning(tarnwickQueuedConnect,
              "Qt: Dead lock detected while activating a BlockingQueuedConnection: Sender is %s(%p), receiver is "
              "%s(%p); the handler is called at once instead",
              _signal->_sender->metaObject()->className(), static_cast<void*>(_signal->_sender),
              receiver->metaObject()->className(), static_cast<void*>(receiver));
  }
  // A direct connection delivers here and a queued one there; the others where the receiver lives.
  if (type == Qt::DirectConnection || (here && type != Qt::QueuedConnection)) {
    receiver->deliverDirect(arguments, objects);
    return;
  }
  // The receiver lives in another thread (or an earlier handler of this emission moved it there):
  // queued as Qt queues it, with the emission's guards.
  queue(arguments, objects, type == Qt::BlockingQueuedConnection);
}

void TarnwickGuardedHandler::queue(void** arguments, const TarnwickGuardedObjects& objects, bool blocking)
{
  if (!_signal->_unqueueable.isEmpty() && !blocking) {
    if (!_signal->_warned.exchange(true)) {
      const QByteArray& type = _signal->_unqueueable;
      qCWarning(tarnwickQueuedConnect,
                "QObject::connect: Cannot queue arguments of type '%s'\n"
                "(Make sure '%s' is registered using qRegisterMetaType().)",
                type.constData(), type.constData());
    }
    return;
  }
  // The copies are made without the mutex: copying a value may take the interpreter lock. A
  // blocking delivery reads the emitter's own arguments, which live while it waits.
  QSemaphore delivered;
  auto* delivery = blocking ? new TarnwickQueuedDelivery(*_signal, arguments, objects, &delivered)
                            : new TarnwickQueuedDelivery(*_signal, arguments, objects);
  {
    QMutexLocker locker(&_signal->_mutex);
    if (!_receiver) {
      locker.unlock();
      delete delivery;
      return;
    }
    QCoreApplication::postEvent(_receiver, delivery);
  }
  if (blocking) {
    // The receiver's thread may need the interpreter lock to deliver it.
    TarnwickEventLoopLock::LockFreeWait withoutLock;
    delivered.acquire();
  }
}
