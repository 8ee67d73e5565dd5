#pragma once
// How a Qt signal reaches a Python callable: one TarnwickSignalReceiver per connection,
// a QObject that Qt calls by method number and that hands each emission to its
// TarnwickSignalTarget. TarnwickSignalTarget::call is also the one entry through which
// shell overrides and the meta calls of Python subclasses call Python with C++ arguments.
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

  //! Delivers one emission (Qt's argument array) to the callable. The QObject arguments that
  //! objects guards are read through their guards, with the interpreter lock held.
  void call(void** arguments, const TarnwickGuardedObjects* objects = nullptr) const;

  //! Calls callable with the arguments 1..k of a Qt argument array described by
  //! methodInfo, passing only as many as the callable accepts. A new reference to the
  //! result, or null when an argument did not convert or the call raised (reported).
  //! With self, callable is a function found on self's type and self is its first argument:
  //! the call of a method without a bound method object made for it.
  //! The QObject arguments that objects guards are read through their guards.
  static PyObject* call(PyObject* callable, const TarnwickMethodInfo* methodInfo, void** arguments,
                        PyObject* self = nullptr, const TarnwickGuardedObjects* objects = nullptr);

  //! Python equality with the held callable; a failing comparison counts as different.
  bool isSame(PyObject* callable) const;
  PyObject* callable() const { return _callable.object(); }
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
  ~TarnwickSignalReceiver() override;

  int qt_metacall(QMetaObject::Call call, int id, void** arguments) override;
  //! Follows a move to another thread, for the guards of a signal with QObject arguments.
  bool event(QEvent* event) override;

  //! The deliveries of a signal with QObject arguments (TarnwickGuardedHandler): at once, in the
  //! emitting thread, or queued, with the guards the emission set on the objects.
  void deliverDirect(void** arguments, const TarnwickGuardedObjects& objects);
  void deliverQueued(void** arguments, const TarnwickGuardedObjects& objects);

  //! The method index of the signal text (with its leading code character) on object's
  //! meta object, also found through the normalised form; -1 when absent.
  static int getSignalIndex(QObject* object, const char* signal);

  bool isSameCallable(PyObject* callable) const { return _target.isSame(callable); }
  //! Whether it only keeps the guards' place.
  bool keepsGuardsPlace() const { return _keepsGuardsPlace; }
  //! Ignores further deliveries and leaves the parent; the registry deletes it next.
  void markAsRemoved();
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

  QObject* _sender;
  QObject* _owner;
  //! The neighbours in the registry's list of the receivers of one owner (it alone uses them).
  TarnwickSignalReceiver* _nextOfOwner = nullptr;
  TarnwickSignalReceiver* _previousOfOwner = nullptr;
  int _signalIndex;
  //! How a delivery of a signal Qt emits marks the sender (TarnwickRunningCall): decided by the
  //! signal once.
  TarnwickRunningCall::Kind _senderMark;
  //! The signal is the sender's destroyed(): its handler runs in the sender's destruction.
  bool _handlesDestruction = false;
  bool _removed = false;
  bool _keepsGuardsPlace = false;
  TarnwickSignalTarget _target;
  //! For a signal with QObject arguments, its connection: among the handlers of that signal
  //! whose emissions guard their QObject arguments for the deliveries they queue.
  std::shared_ptr<TarnwickGuardedHandler> _guarded;
  //! The connection of a Qt slot that Qt calls itself, if the callable is one.
  TarnwickQtSlotConnection _qtSlot;
};
