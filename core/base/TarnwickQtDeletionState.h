#pragma once
// What Qt's private data says of an object's deletion, read here alone and written nowhere. Qt
// marks a QObject as its destructor begins (and clears its guards), a widget as its own destructor
// begins, before its children go, and an object with a deferred deletion posted. The runtime keeps
// what it knows itself in the object's life record (TarnwickObjectLife); these are Qt's answers.

class QObject;

namespace TarnwickQtDeletionState {

//! QObject's destructor has begun.
bool qObjectDestructorBegun(const QObject* object);
//! The object, or an ancestor deleting it as its child, is in its destructor: QObject's, or a
//! widget's own, which begins before its children go.
bool inDestruction(const QObject* object);
//! Qt holds a deferred deletion of the object posted (deleteLater(), a DeferredDelete event).
//! One the runtime used up stays marked (see TarnwickObjectLife::deferredDeletionUsedUp()).
bool deferredDeletionPosted(const QObject* object);
//! The object's parent as Qt holds it: also while the parent's destructor runs.
QObject* parentOf(const QObject* object);
//! The child Qt deletes now as the object's destructor deletes its children, else null.
QObject* childBeingDeleted(const QObject* object);

}  // namespace TarnwickQtDeletionState
