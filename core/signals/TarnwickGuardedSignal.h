#pragma once
// The Python handlers of a signal whose arguments include QObjects. Qt queues such an argument as
// a bare pointer, and its object may be gone before the delivery runs: deleted by the emitter, by
// a handler of the same emission, by another thread meanwhile, or always, for destroyed(). So each
// emission guards its QObject arguments before any of these handlers runs, while the objects are
// known alive, and every delivery it queues to another thread carries its own guards: the
// delivery reads an object that is gone as None and a live one as itself, whatever object lives
// at the same address by then. Deliveries in the emitting thread run at once, as Qt makes them,
// with the emitter's arguments, each QObject among them read through the emission's guard too
// (an earlier handler may have deleted it), but for one already in its destruction at the
// emission (the argument of destroyed()), which is handed over as it is.
#include "TarnwickExport.h"

#include <QMetaObject>
#include <QPointer>
#include <QVarLengthArray>

#include <memory>

class QThread;
class TarnwickGuardedSignal;
class TarnwickSignalReceiver;

//! A QObject argument of a delivery: its position in Qt's argument array and the guard its
//! emission set on it.
struct TarnwickGuardedObject
{
  int position;
  QPointer<QObject> object;
};
using TarnwickGuardedObjects = QVarLengthArray<TarnwickGuardedObject, 2>;

//! One receiver's place among the handlers of a signal with QObject arguments, and its connection.
class TarnwickGuardedHandler : public std::enable_shared_from_this<TarnwickGuardedHandler>
{
public:
  //! Lists receiver among the handlers of signal methodIndex of sender when that signal has
  //! QObject arguments: with those of the signal that sibling (another receiver's place, or null)
  //! belongs to while they are connected, else as the first of them, behind a new guarding
  //! connection. Null for a signal without QObject arguments. The receiver lives in the calling
  //! thread. It is delivered nothing until connect(); one that Qt delivers to itself (a Qt slot)
  //! only keeps the guarding connection ahead of its own, so that its slot, which may delete an
  //! argument, runs after the guards are taken.
  static std::shared_ptr<TarnwickGuardedHandler> join(QObject* sender, int methodIndex,
                                                      TarnwickSignalReceiver* receiver,
                                                      const TarnwickGuardedHandler* sibling);
  //! Connects the handler behind the guarding connection: the emissions reach it from now on.
  void connect(QObject* sender, int methodIndex);

  //! Disconnects: nothing is delivered or queued from now on (what is queued already stays, for
  //! the receiver to ignore or its deletion to drop). Any thread; the receiver calls it before
  //! it is deleted.
  void leave();
  //! The receiver is about to move to another thread: until threadChanged, every emission is
  //! queued (the queued ones move with it).
  void threadChanging();
  void threadChanged(QThread* thread);

private:
  friend class TarnwickGuardedSignal;
  class HandlerSlot;

  //! In the emitting thread, at the handler's place among the signal's connections.
  void reached(QObject* receiver, void** arguments);
  //! Queues a delivery of the arguments to the receiver, with the guards of their objects.
  void queue(void** arguments, const TarnwickGuardedObjects& objects);

  std::shared_ptr<TarnwickGuardedSignal> _signal;
  QMetaObject::Connection _connection;
  // Under the signal's mutex:
  //! The receiver, until it leaves.
  TarnwickSignalReceiver* _receiver = nullptr;
  //! Whether its own connection is made (else Qt delivers to its receiver itself).
  bool _delivers = false;
  //! The thread it delivers in; null while it moves.
  QThread* _thread = nullptr;
  //! An emission in its thread whose guards found it there: Qt's argument array and the guards
  //! of the objects alive at the emission, which an earlier handler may delete.
  struct DirectEmission
  {
    void** arguments;
    TarnwickGuardedObjects objects;
  };
  //! Innermost last: each is delivered at once when it reaches the handler, the others were
  //! queued.
  QVarLengthArray<DirectEmission, 2> _directEmissions;
};
