#pragma once
// The Python handlers of a signal whose arguments include QObjects. Qt queues such an argument as
// a bare pointer, and its object may be gone before the delivery runs: deleted by the emitter, by
// a handler of the same emission, by another thread meanwhile, or always, for destroyed(). So each
// emission guards its QObject arguments before any of these handlers runs, while the objects are
// known alive, and each handler reads them through those guards when the emission reaches its
// place among the signal's connections: a handler in the emitting thread is called at once, as
// Qt calls it, one in another thread is queued then, as Qt queues it (after what the earlier
// handlers did), its delivery carrying the guards. An object that is gone arrives as None and a
// live one as itself, whatever object lives at the same address by then; one already in its
// destruction at the emission (the argument of destroyed()) is handed over as it is in the
// emitting thread and as gone to another.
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

//! The guards of the emissions running in each thread, for the slots Qt calls itself with an
//! emission's own argument array (a script's connect by signatures to a Python slot): a Python
//! handler of the same emission ahead of the slot may have deleted an argument, which the slot
//! then reads through the guard the emission took, as the handlers do.
class TARNWICK_EXPORT TarnwickGuardedEmissions
{
public:
  //! For a slot of receiver that Qt calls directly, in this thread, with Qt's argument array
  //! arguments: the guards the innermost running emission of that array took, copied to
  //! objects. False when the emission took none (objects is left alone); read the guards with
  //! the interpreter lock held.
  static bool find(QObject* receiver, void** arguments, TarnwickGuardedObjects& objects);

private:
  friend class TarnwickGuardedSignal;

  //! In the emitting thread, ahead of the slots: the guards the emission of signal signalIndex
  //! of sender with the array arguments took, in place of those of an earlier emission of the
  //! same array, which is over.
  static void took(QObject* sender, int signalIndex, void** arguments, const TarnwickGuardedObjects& objects);
  //! The emission took no guards: what an earlier one of the same array took is over.
  static void tookNone(QObject* sender, int signalIndex, void** arguments);
};

//! One receiver's place among the handlers of a signal with QObject arguments, and its connection.
class TarnwickGuardedHandler : public std::enable_shared_from_this<TarnwickGuardedHandler>
{
public:
  //! Lists receiver among the handlers of signal methodIndex of sender when that signal has
  //! QObject arguments: with those of the signal that sibling (another receiver's place, or null)
  //! belongs to while they are connected, else as the first of them, behind a new guarding
  //! connection. Null for a signal without QObject arguments. The receiver lives in the calling
  //! thread. It is delivered nothing until connect(); one that Qt delivers to itself (a Qt slot,
  //! or the place a script's connect by signatures keeps) only keeps the guarding connection
  //! ahead of Qt's own, so that the slot, which may delete an argument, runs after the guards
  //! are taken.
  static std::shared_ptr<TarnwickGuardedHandler> join(QObject* sender, int methodIndex,
                                                      TarnwickSignalReceiver* receiver,
                                                      const TarnwickGuardedHandler* sibling);
  //! Whether the signal has QObject arguments, whose handlers join().
  static bool guards(const QMetaMethod& signal);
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

  //! In the emitting thread, at the handler's place among the signal's connections: delivers
  //! the emission at once, or queues it to the receiver's thread.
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
  //! An emission whose guards found the handler connected, until it reaches the handler: the
  //! emitting thread, Qt's argument array and the guards of the objects alive at the emission,
  //! which an earlier handler may delete.
  struct PendingEmission
  {
    Qt::HANDLE thread;
    void** arguments;
    TarnwickGuardedObjects objects;
  };
  //! In the order the guards saw them; in each thread, innermost last.
  QVarLengthArray<PendingEmission, 2> _pendingEmissions;
};
