#pragma once
// What the runtime knows of a wrapped object's life: a word in its wrapper's record, which a use
// asks with one load (TarnwickInstanceWrapper::life), and, for what the word only points to or
// must outlive the wrapper, one entry by the object's address: a deletion asked for it (by which
// route; what it waits for is the deletion's), deleteLater() named, Qt's own deletion used up, its
// destruction once begun (on which thread, whether with the interpreter lock given up, with which
// ancestor's). Who owns it is its wrapper's (TarnwickWrapperRecords.h). Every route to a deletion,
// and every use of an object that may be going, asks through the questions below; only the
// transitions below change the word and the entry, and they are the deletion's
// (TarnwickDeletion.h) but for the one a wrapper makes (addressTaken, wrapperLetsGo), the one a
// shell tells (destructionBegins) and the one a call that gives an object another parent tells
// (ownerChanged). Whether Python made it its shell says, in the word.
//
// Most objects never have an entry: a transition makes one, and it goes once nothing is known of
// the object or the object is gone. The entries are read and changed under a mutex of their own,
// as deferred deletions are decided on the object's thread, which may not hold the interpreter
// lock; a transition writes the word of the wrapper standing for the object where it may read the
// wrapper map (it holds that lock), and a wrapper made later takes up what the entry knows. A
// question that has the wrapper standing for the object reads its word, and asks the entry only
// where the word says there is something to ask.
#include "TarnwickExport.h"

#include <QtGlobal>

class QObject;
struct TarnwickInstanceWrapper;

//! The routes by which a deletion reaches a wrapped object (TarnwickDeletionRoutes.def).
enum class TarnwickDeletionRoute : unsigned char
{
#define TARNWICK_DELETION_ROUTE(name, refusal) name,
#include "TarnwickDeletionRoutes.def"
#undef TARNWICK_DELETION_ROUTE
};

namespace TarnwickObjectLife {

//! The bits of a wrapper's life word (TarnwickInstanceWrapper::life), which only the transitions
//! below write: what a use of the object asks with one load.
enum LifeBit : quint8
{
  //! Its destruction, or an ancestor's that takes it down, runs with the interpreter lock given up.
  DestroyedWithoutLock = 1u << 0,
  //! Python made it (a Python class's constructor, or a wrapped class's called from Python): its
  //! shell's, set as the constructor made the shell.
  MadeByPython = 1u << 1,
  //! Its destruction has begun (with the lock or without), or an ancestor's that takes it down.
  Destroying = 1u << 2,
  //! A deletion was asked for it under the interpreter lock while this wrapper stood for it, or
  //! before (the entry says whether it still is, and by which route). Never cleared, as the entry
  //! is asked again off the lock: a delete() put off is always among them, which is asked with the
  //! lock held and asked again only after that. One asked off the lock first (a deleteLater() in a
  //! call that gave the lock up, Qt's) may be missing.
  DeletionAsked = 1u << 3,
  //! What the object's life record keeps once its wrapper lets go of it alive.
  OutlivesWrapper = MadeByPython
};

//! The wrapper standing for the address in the wrapper map, else null: the wrapping installs it
//! (the map is its), and the transitions ask it under the interpreter lock to write life words.
extern TARNWICK_EXPORT TarnwickInstanceWrapper* (*wrapperAt)(const void* address);

//! A deletion a script (or the runtime for it) asked for the object, decided when it comes due.
//! What it waits for meanwhile, if anything, the deletion's queue says (TarnwickDeletion.h).
struct Asked
{
  TarnwickDeletionRoute route = TarnwickDeletionRoute::DeleteLater;
  //! It came due once already and waited for its users: their destructions, or their deletions.
  bool waitedForUsers = false;
  //! It came due once already, and its users in another thread were asked to let go there.
  bool usersAskedAway = false;
};

// ---------------------------------------------------------------- questions

//! Python made the object (a Python class's constructor, or a wrapped class's called from
//! Python), whichever wrapper stands for it now. With the interpreter lock held.
TARNWICK_EXPORT bool madeByPython(const QObject* object);
//! The object, whole in memory, is being destroyed: its destruction began on some thread
//! (Python deletes it, its shell's destructor runs), or Qt marks it (QObject's or a widget's
//! destructor has begun, or an ancestor's that deletes it as its child). standing: the wrapper
//! that stands for it, whose word answers for the runtime's part, where the caller has it.
TARNWICK_EXPORT bool beingDestroyed(const QObject* object, const TarnwickInstanceWrapper* standing = nullptr);
//! Python calls no method of the object any more: its destruction has begun (beingDestroyed()), or
//! a delete() of it waits for its own thread, Python having let go of it. Asked before every
//! delivery to a method of an object: where a wrapper stands for it whose word says nothing, it
//! asks nothing but the word and this thread's frames.
TARNWICK_EXPORT bool goneForPython(const QObject* object);
//! Its destruction runs on another thread than this one with the interpreter lock given up (a
//! pool's destructor waiting for its jobs): a use of it here would meet it freed, as that of an
//! object deleted. Asked only of an object whose wrapper's life word says it is destroyed without
//! the lock (TarnwickInstanceWrapper::destroyedElsewhere()), which tells no thread apart.
TARNWICK_EXPORT bool destroyedElsewhereNow(const void* object);
//! The object the wrapper stood for is being destroyed now: on another thread with the interpreter
//! lock given up (the wrapper refuses it here), or on this thread by a deletion of it, or of an
//! ancestor that Qt deletes it below, its wrapper holding nothing any more. Asked by the wrapper,
//! whose identity the object's is, never by an address alone, which a freed object leaves to others.
//! With the interpreter lock held.
TARNWICK_EXPORT bool destructionUnderWay(const TarnwickInstanceWrapper* wrapper);
//! The object, or one above it, is being destroyed on another thread with the interpreter lock
//! given up, whose tree another thread may be reading: a call may not give it a child or take one
//! from it. Read up from the object, which the caller holds alive. With the interpreter lock held.
TARNWICK_EXPORT bool treeDestroyedElsewhere(const QObject* object);
//! The deletion asked for the object, if any (in *asked).
TARNWICK_EXPORT bool deletionAsked(const QObject* object, Asked* asked = nullptr);
//! A deferred deletion of the object waits: one asked for it, or one Qt holds posted that the
//! runtime has not used up.
TARNWICK_EXPORT bool deletionWaits(const QObject* object);
//! A script named the object's deleteLater() to Qt as a member (a connect by signatures, a
//! single-shot timer): a deferred deletion Qt posts of it is the script's, decided as deleteLater().
TARNWICK_EXPORT bool deleteLaterNamed(const QObject* object);
//! Its deletion was decided now, its users let go, while recordings of parts stood at the count:
//! its destruction need not ask them again while nothing was recorded since.
TARNWICK_EXPORT bool decidedAt(const QObject* object, quint64 recordings);

// ---------------------------------------------------------------- transitions

//! A deletion is asked for the object by the route, or asked anew (with what it came due with
//! before).
TARNWICK_EXPORT void deletionRequested(QObject* object, const Asked& asked);
//! A script names the object's deleteLater() to Qt as a member, for as long as the object lives.
TARNWICK_EXPORT void deleteLaterNamedByScript(QObject* object);
//! The deletion asked comes due: taken off the record (in *asked). False when none was asked.
TARNWICK_EXPORT bool takeDeletionRequest(const QObject* object, Asked* asked);
//! The runtime used up a deferred deletion Qt had posted (it refused it, or holds it and will post
//! it again itself): Qt's mark of it stays, and is no answer from now on.
TARNWICK_EXPORT void deferredDeletionUsedUp(QObject* object);
//! The deletion is decided, its users let go, at this count of recordings (see decidedAt()).
TARNWICK_EXPORT void deletionDecided(QObject* object, quint64 recordings);
//! The object's destruction begins on this thread (Python is about to delete it, its shell's
//! destructor runs), with the interpreter lock given up for it or not. It ends by itself with
//! QObject's destructor, which Qt marks in its turn. Without the lock, its descendants' begins
//! too: they go with it, and other threads run meanwhile. wrapper: the object's own, where the
//! wrapper map no longer holds it (it lets go of the object as it deletes it). untold: Qt's own
//! destruction without the lock, which no decision prepared (a shell's destructor in Qt's deferred
//! deletion), whose return nothing tells: what is known of each one's is over once it is gone.
//! alone: without the lock, its own begins now, and its descendants' once the tree may be read
//! (the calls changing it on other threads have ended), by this again.
TARNWICK_EXPORT void destructionBegins(QObject* object, bool withoutLock = false,
                                       TarnwickInstanceWrapper* wrapper = nullptr, bool untold = false,
                                       bool alone = false);
//! The destruction begun without the lock has returned, and with it its descendants'.
TARNWICK_EXPORT void destructionReturned(const QObject* object);
//! A call from Python gave the object another parent, or made it with one: its mark of a
//! destruction without the lock, and its descendants', follows the tree it is in now. Moved out of
//! a tree whose destruction runs, it lives on as Qt keeps it, and its mark ends; moved into one, it
//! goes with that destruction. With the interpreter lock held, on a thread where the trees hold
//! still: the destruction's own, or one whose call the destruction waits for.
TARNWICK_EXPORT void ownerChanged(QObject* object);
//! A wrapper is made for the object, which lived before it: its life word takes up what the entry
//! knows (what the wrapper that let go of it said, wrapperLetsGo(); a deletion asked; its
//! destruction begun, as a descendant's wrapped again meanwhile). The object may be a new one at the
//! address of one whose destruction without the lock has freed it and not yet returned: what was
//! known of that one's destruction is over.
TARNWICK_EXPORT void addressTaken(TarnwickInstanceWrapper* wrapper, const QObject* object);
//! The wrapper lets go of the object, which lives on (C++ keeps it): the record keeps what its word
//! says beyond the wrapper (OutlivesWrapper), which addressTaken() gives the next one.
TARNWICK_EXPORT void wrapperLetsGo(QObject* object, quint8 word);

}  // namespace TarnwickObjectLife
