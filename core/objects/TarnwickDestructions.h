#pragma once
// The QObjects in their destruction on this thread. The destructors of a QObject's classes run
// before QObject's own and may emit signals (an item's parent going tells its child items), whose
// Python handlers may reach the object again, by its wrapper or by one made afresh for the same
// pointer, and delete it: it is going already, and a second deletion would free it twice. Only a
// shell tells when its destruction begins, and Python when it deletes an object itself; from
// QObject's destructor on Qt marks every object (and clears its guards). Only deletions ask.
#include "TarnwickExport.h"

class QObject;

namespace TarnwickDestructions {

//! The object's destruction begins on this thread: its shell's destructor runs, or Python is
//! about to delete it. It ends by itself with QObject's destructor, which Qt marks in its turn.
TARNWICK_EXPORT void begins(QObject* object);

//! Whether the object, whole in memory, is in its destruction: one begun on this thread, or in
//! QObject's destructor.
TARNWICK_EXPORT bool underway(const QObject* object);

}  // namespace TarnwickDestructions
