#pragma once
// The Python handlers of Qt signals: one TarnwickSignalReceiver per connection, kept by
// (sender, signal index) so that handlers can be removed by callable or all at once, and the
// asyncio tasks that run the coroutines handlers return.
//
// The signals layer's part of the runtime's private part; instance() is null before start-up
// and after cleanup.
#include "TarnwickExport.h"
#include "TarnwickObjectPtr.h"
#include "TarnwickPointerMap.h"
#include "TarnwickSignalHandlerRegistry.h"

#include <QMultiHash>
#include <QPair>

class QObject;
class TarnwickSignalReceiver;

class TARNWICK_EXPORT TarnwickSignalHandlers : public TarnwickSignalHandlerRegistry
{
public:
  //! The running runtime's signal handlers, else null.
  static TarnwickSignalHandlers* instance() { return _instance; }

  bool addSignalHandler(QObject* sender, const char* signal, PyObject* callable) override;
  bool removeSignalHandler(QObject* sender, const char* signal, PyObject* callable) override;
  int visitOwnedHandlers(QObject* object, visitproc visit, void* arg) override;
  void removeOwnedHandlers(QObject* object) override;
  //! Before Qt is asked to connect signal signalIndex of sender to a method Qt calls itself (a
  //! script's connect by signatures, a call that has Qt connect a signal of the object): a signal
  //! with QObject arguments gets the guards of those arguments ahead of that connection, kept for
  //! as long as the sender lives, so that the Python handlers connected after it have them taken
  //! before the method runs, which may delete one. One place per signal serves every such
  //! connection. Nothing for an index that is no signal of sender.
  void keepGuardsAhead(QObject* sender, int signalIndex);
  //! A script's connect by signatures of signal signalIndex of sender to the Python slot slotIndex
  //! of slotObject, a slot its class body declares: when the signal has QObject arguments, the
  //! runtime makes the connection, delivered as the type says (Qt::UniqueConnection: not when one
  //! is made already), whose deliveries read those arguments through the guards of their emission
  //! as every Python handler does, also queued or in another thread. Whether it made it (else Qt
  //! is to be asked), and in connected whether the connection exists now.
  bool connectPythonSlot(QObject* sender, int signalIndex, QObject* slotObject, int slotIndex,
                         Qt::ConnectionType type, bool* connected);
  //! Removes the connections connectPythonSlot() made of the signal to the slot; whether there
  //! were any.
  bool disconnectPythonSlot(QObject* sender, int signalIndex, QObject* slotObject, int slotIndex);
  //! Forgets a receiver that is being destroyed.
  void removeSignalReceiver(TarnwickSignalReceiver* receiver);
  //! A receiver of signal signalIndex of sender (the one connected last), else null.
  TarnwickSignalReceiver* receiverOf(QObject* sender, int signalIndex) const
  {
    return _signalReceivers.value(qMakePair(sender, signalIndex), nullptr);
  }
  //! Removes and deletes every receiver (at shutdown).
  void removeAllSignalReceivers();
  //! Takes no further handler: addSignalHandler answers false from now on. The runtime's cleanup
  //! does it before it takes every handler off, since Python code that runs after that (a
  //! __del__ as the interpreter ends) would connect a handler Qt calls once Python has ended.
  void stopTakingHandlers() { _takingHandlers = false; }

  //! Schedules a coroutine object on asyncio; the task, or null for anything else.
  TarnwickObjectPtr checkAndRunCoroutine(const TarnwickObjectPtr& object);
  TarnwickObjectPtr createAsyncioFuture();
  void setTaskDoneCallback(const TarnwickObjectPtr& callable);

  //! The Python signal handlers: one receiver per connection, by (sender, signal index).
  QMultiHash<QPair<QObject*, int>, TarnwickSignalReceiver*> _signalReceivers;
  //! The same receivers by the object that owns them (TarnwickSignalReceiver::ownerObject):
  //! the first of each owner's list, which runs through the receivers themselves (no
  //! allocation when a handler is connected or removed).
  TarnwickPointerMap<TarnwickSignalReceiver*> _firstReceiverOfOwner;
  //! asyncio.ensure_future and asyncio.Future, read at start-up unless asyncio is turned off.
  TarnwickObjectPtr _asyncioEnsureFuture;
  TarnwickObjectPtr _asyncioFuture;
  TarnwickObjectPtr _taskDoneCallback;

protected:
  TarnwickSignalHandlers();
  ~TarnwickSignalHandlers();
  TarnwickSignalHandlers(const TarnwickSignalHandlers&) = delete;
  TarnwickSignalHandlers& operator=(const TarnwickSignalHandlers&) = delete;

private:
  //! Enters a new receiver in both tables.
  void enter(TarnwickSignalReceiver* receiver);
  //! Takes a receiver out of both tables and deletes it later.
  void remove(TarnwickSignalReceiver* receiver);
  //! Calls visit on each receiver of signal signalIndex of sender.
  template <typename Visit>
  void forEachReceiverOfSignal(QObject* sender, int signalIndex, Visit visit) const;
  //! Takes a receiver out of both tables.
  void forget(TarnwickSignalReceiver* receiver);
  //! Takes a receiver out of its owner's list.
  void leaveOwnersList(TarnwickSignalReceiver* receiver);
  //! Calls visit on each receiver owner owns, until visit answers non-zero.
  template <typename Visit>
  int forEachReceiverOf(QObject* owner, Visit visit) const;

  bool _takingHandlers = true;

  inline static TarnwickSignalHandlers* _instance = nullptr;
};
