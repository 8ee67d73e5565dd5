#pragma once
// How a Qt signal reaches a Python callable: one TarnwickSignalReceiver per connection,
// a QObject that Qt calls by method number and that hands each emission to its
// TarnwickSignalTarget, or to a Python slot of the object it lives with (a connect by
// signatures), inside a frame of the thread's context that says what it delivers.
#include "TarnwickExport.h"
#include "TarnwickGuardedSignal.h"
#include "TarnwickObjectPtr.h"
#include "TarnwickQtSlotConnection.h"
#include "TarnwickRunningCall.h"

#include <QObject>

#include <memory>

class TarnwickMethodInfo;

//! The Python side of one connection: the callable and the signal's parameter types.
class TARNWICK_EXPORT TarnwickSignalTarget
{
public:
  TarnwickSignalTarget() = default;
  TarnwickSignalTarget(const TarnwickMethodInfo* methodInfo, PyObject* callable)
    : _methodInfo(methodInfo), _callable(callable)
  {
  }

  //! Delivers one emission (Qt's argument array) to the callable inside the frame of its delivery,
  //! through the entry from C++ into Python (TarnwickPythonEntry), which reads its QObject
  //! arguments through the guards of the emission delivered.
  void call(void** arguments) const;

  //! Python equality with the held callable; a failing comparison counts as different.
  bool isSame(PyObject* callable) const;
  PyObject* callable() const { return _callable.object(); }
  //! Whether the callable is a method of a wrapped C++ class (a Qt slot), which a connection Qt
  //! makes itself would call.
  bool callsQtSlot() const;
  //! Hands the callable's reference over without touching it (no lock needed); nothing is called
  //! after.
  PyObject* takeCallable() { return _callable.takeObject(); }

private:
  const TarnwickMethodInfo* _methodInfo = nullptr;
  TarnwickSafeObjectPtr _callable;
};

//! Base class whose method count gives the receiver its two free method numbers.
class TARNWICK_EXPORT TarnwickSignalReceiverBase : public QObject
{
  Q_OBJECT

public:
  TarnwickSignalReceiverBase() : QObject(nullptr) {}
};

class TARNWICK_EXPORT TarnwickSignalReceiver : public TarnwickSignalReceiverBase
{
public:
  //! Connects signal signalIndex of sender to callable; the index must be valid.
  TarnwickSignalReceiver(QObject* sender, int signalIndex, PyObject* callable);
  //! Keeps the place of the guards of signal signalIndex of sender, a signal with QObject
  //! arguments, ahead of the connections Qt makes of it from now on, for as long as the sender
  //! lives: it is delivered nothing (TarnwickSignalHandlers::keepGuardsAhead).
  TarnwickSignalReceiver(QObject* sender, int signalIndex);
  //! Connects signal signalIndex of sender, a signal with QObject arguments, to the Python slot
  //! slotIndex of slotObject (a slot its class body declares), delivered as a connection of the
  //! type: a script's connect by signatures, whose deliveries read the QObject arguments through
  //! the guards of their emission as every Python handler does. It lives with slotObject.
  TarnwickSignalReceiver(QObject* sender, int signalIndex, QObject* slotObject, int slotIndex,
                         Qt::ConnectionType type);
  ~TarnwickSignalReceiver() override;

  int qt_metacall(QMetaObject::Call call, int id, void** arguments) override;
  //! Follows a move to another thread, for the guards of a signal with QObject arguments.
  bool event(QEvent* event) override;

  //! The deliveries of a signal with QObject arguments (TarnwickGuardedHandler): at once, in the
  //! emitting thread, or queued, with the guards the emission set on the objects.
  void deliverDirect(void** arguments, const TarnwickGuardedObjects& objects);
  void deliverQueued(void** arguments, const TarnwickGuardedObjects& objects);

  //! Whether this thread is delivering a signal to a method of object (a receiver living with it
  //! is): then the sender (null once it is gone or disconnected) and the signal's method index of
  //! the innermost such delivery, which the object's sender() and senderSignalIndex() answer, as
  //! Qt's own do for a C++ slot. Qt tells them only to the receiver it calls.
  static bool deliveringTo(const QObject* object, QObject** sender, int* signalIndex);

  //! The method index of the signal text (with its leading code character) on object's
  //! meta object, also found through the normalised form; -1 when absent.
  static int getSignalIndex(QObject* object, const char* signal);

  bool isSameCallable(PyObject* callable) const { return _target.isSame(callable); }
  //! Whether it calls the Python slot slotIndex of slotObject.
  bool callsSlot(const QObject* slotObject, int slotIndex) const;
  //! Whether it only keeps the guards' place.
  bool keepsGuardsPlace() const { return _keepsGuardsPlace; }
  //! Ignores further deliveries and leaves the parent; the registry deletes it next.
  void markAsRemoved();
  //! Ends its connection of the sender's signal, the sender alive (a disconnect): Qt queues
  //! nothing more for it.
  void disconnectFromSender();
  bool isRemoved() const { return _removed; }

  //! The callable (borrowed), for the collector's walk through what its owner holds.
  PyObject* callable() const { return _target.callable(); }
  //! Ignores further deliveries and hands the callable's reference over, keeping its parent
  //! (leaving it would send the parent an event): for a collection, which must run no Python
  //! code before every handler it removes is out of the registry.
  PyObject* detachCallable();

  QObject* senderObject() const { return _sender; }
  //! The object whose end ends the connection, and whose Python wrapper, when it owns the
  //! object, holds the callable for the collector: the object of the bound method the
  //! receiver lives with, else the sender.
  QObject* ownerObject() const { return _owner; }
  int signalIndex() const { return _signalIndex; }

  //! The first method number after TarnwickSignalReceiverBase's: the delivery slot;
  //! the next one receives the sender's destroyed signal.
  static int _slotCount;

private:
  friend class TarnwickSignalHandlers;

  //! Once the sender is gone: leaves the registry and hands the callable to the pending releases
  //! where that is safe now, so that it goes when the deletion has returned.
  void letGoOfCallable();
  //! Joins the other Python handlers of the signal when it has QObject arguments.
  void joinGuards();
  //! Connects the sender's destroyed(), whose notice ends the receiver.
  void watchSender();
  //! Calls the target with one emission's arguments, its QObjects read through objects where
  //! given; queued for a delivery in a later event than the emission's.
  void deliver(void** arguments, const TarnwickGuardedObjects* objects, bool queued);
  //! Whether an emission Qt queued is delivered now: while connected, and to a Qt slot also one
  //! queued before a disconnect.
  bool takesQueued() const;

  QObject* _sender;
  QObject* _owner;
  //! The neighbours in the registry's list of the receivers of one owner (it alone uses them).
  TarnwickSignalReceiver* _nextOfOwner = nullptr;
  TarnwickSignalReceiver* _previousOfOwner = nullptr;
  int _signalIndex;
  //! How the emitter of a signal Qt emits goes on with the sender once the handler returns
  //! (TarnwickRunningCall): decided by the signal once.
  TarnwickQtGoesOn _senderGoesOn;
  //! The Python slot of the owner it calls, else -1: it calls the target's callable.
  int _slotIndex = -1;
  //! The signal is the sender's destroyed(): its handler runs in the sender's destruction.
  bool _handlesDestruction = false;
  //! Qt delivers an emission it queued, through the receiver's event: its emitter is not on this
  //! thread's stack.
  bool _deliveringQueued = false;
  bool _removed = false;
  bool _keepsGuardsPlace = false;
  TarnwickSignalTarget _target;
  //! For a signal with QObject arguments, its connection: among the handlers of that signal
  //! whose emissions guard their QObject arguments for the deliveries they queue.
  std::shared_ptr<TarnwickGuardedHandler> _guarded;
  //! The connection of a Qt slot that Qt calls itself, if the callable is one.
  TarnwickQtSlotConnection _qtSlot;
};
