#pragma once
// The Python handlers of a signal whose arguments include QObjects. Qt queues such an argument as
// a bare pointer, and its object may be gone before the delivery runs: deleted by the emitter, by
// a handler of the same emission, by another thread meanwhile, or always, for destroyed(). So each
// emission guards its QObject arguments before any of these handlers runs, while the objects are
// known alive, and each handler reads them through those guards when the emission reaches its
// place among the signal's connections: a handler in the emitting thread is called at once, as
// Qt calls it, one in another thread is queued then, as Qt queues it (after what the earlier
// handlers did), its delivery carrying the guards; a handler connected by signatures with a type
// of connection is delivered as that type says. An object that is gone arrives as None and a live
// one as itself, whatever object lives at the same address by then; one already in its
// destruction at the emission (the argument of destroyed()) is handed over as it is in the
// emitting thread and as gone to another.
#include "TarnwickExport.h"
#include "TarnwickThreadContext.h"

#include <QMetaObject>
#include <QPointer>

#include <memory>

class QThread;
class TarnwickGuardedSignal;
class TarnwickSignalReceiver;

//! The guards of the emissions each thread delivers: the one way every kind of handler finds them.
//! An emission's guards are recorded once, in the emitting thread, by its guarding connection
//! (the emissions a thread guards are kept in its context), which delivers the signal's first
//! handler too; a handler at a later place among the signal's connections reads that record, a
//! delivery queued to another thread carries a copy of it, and the delivery, at once or queued, is
//! made inside a frame of the thread's context that holds it (TarnwickCalledByQtFrame). A Python
//! slot that Qt calls itself with an emission's own argument array (behind a place kept ahead of
//! Qt's connection: a message box's open(), a QML property's notify signal) finds the record by
//! Qt's current sender.
class TARNWICK_EXPORT TarnwickEmissionGuards
{
public:
  //! The guards that hold for Qt's argument array arguments delivered now on this thread (to
  //! receiver, for a slot Qt calls itself): those of the innermost delivery of that array, which
  //! last as long as it, else those the emission Qt is delivering to receiver took, copied to
  //! storage. Null when it took none, and the array is read as it is. With the interpreter lock
  //! held.
  static const TarnwickGuardedObjects* of(const QObject* receiver, void** arguments, TarnwickGuardedObjects* storage);
  //! The guard of the QObject argument at position i, if guards has one.
  static const QPointer<QObject>* at(const TarnwickGuardedObjects& guards, int i);
  //! The record of the emission of signal signalIndex of sender with the array arguments that
  //! this thread guards, else null. Its sender is compared, never read.
  static const TarnwickGuardedEmission* running(const QObject* sender, int signalIndex, void** arguments);

private:
  friend class TarnwickGuardedSignal;
  friend class TarnwickGuardedHandler;

  //! In the emitting thread, ahead of the handlers: the record of the emission, in place of what
  //! an earlier emission of the same array left (it is over), valid until this thread records
  //! another. The guards are those the emission this one relays took (a signal connected to the
  //! signal hands on its array), else taken now of the objects at positions alive in the array:
  //! one in its QObject destructor (the argument of its destroyed()) is left out, handed over as
  //! it is.
  static const TarnwickGuardedEmission& took(QObject* sender, int signalIndex, void** arguments,
                                            const QList<int>& positions);
  //! The emission took no guards of its own (no handler of the signal delivers itself): what an
  //! earlier one of the same array left is over, and one that relays a guarded emission keeps its
  //! guards for the slots Qt calls.
  static void tookNone(QObject* sender, int signalIndex, void** arguments);
};

//! One receiver's place among the handlers of a signal with QObject arguments, and its connection.
class TarnwickGuardedHandler : public std::enable_shared_from_this<TarnwickGuardedHandler>
{
public:
  //! Lists receiver among the handlers of signal methodIndex of sender when that signal has
  //! QObject arguments: with those of the signal that sibling (another receiver's place, or null)
  //! belongs to while they are connected, else as the first of them, with a new guarding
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
  //! Connects the handler: the emissions reach it from now on, delivered as a connection of the
  //! type says (auto, direct, queued or blocking queued). The first handler of the signal, with
  //! no other listed, is delivered by the guarding connection right after it takes the guards: an
  //! emission calls one connection for it. Any other gets a connection of its own behind.
  void connect(QObject* sender, int methodIndex, Qt::ConnectionType type = Qt::AutoConnection);

  //! Disconnects: nothing is delivered or queued from now on (what is queued already stays, for
  //! the receiver to ignore or its deletion to drop). Any thread; the receiver calls it before
  //! it is deleted.
  void leave();
  //! The receiver is about to move to another thread: until threadChanged, every emission is
  //! queued (the queued ones move with it).
  void threadChanging() { threadChanged(nullptr); }
  void threadChanged(QThread* thread);

private:
  friend class TarnwickGuardedSignal;

  //! In the emitting thread, at the place of the handler's own connection among the signal's:
  //! delivers the emission with the guards its guarding connection recorded.
  void reached(QObject* receiver, void** arguments);
  //! Delivers the emission to receiver, at once or queued to its thread, as the handler's type of
  //! connection says for a receiver living here or not; objects are the emission's guards.
  void deliver(TarnwickSignalReceiver* receiver, void** arguments, const TarnwickGuardedObjects& objects,
               Qt::ConnectionType type, bool here);
  //! Queues a delivery of the arguments to the receiver, with the guards of their objects; a
  //! blocking one waits for its end.
  void queue(void** arguments, const TarnwickGuardedObjects& objects, bool blocking);

  std::shared_ptr<TarnwickGuardedSignal> _signal;
  //! Its own connection, if it has one.
  QMetaObject::Connection _connection;
  //! It made the signal's guarding connection, joining first.
  bool _madeGuards = false;
  // Under the signal's mutex:
  //! The receiver, until it leaves.
  TarnwickSignalReceiver* _receiver = nullptr;
  //! Whether it is delivered by the runtime, through its own connection or riding on the guarding
  //! one (else Qt delivers to its receiver itself).
  bool _delivers = false;
  //! How it is delivered: Qt's type of connection.
  Qt::ConnectionType _type = Qt::AutoConnection;
  //! The thread it delivers in; null while it moves.
  QThread* _thread = nullptr;
};
