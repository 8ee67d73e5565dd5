#pragma once
// The runtime's internal faults, reported as fixed one-line texts on the C++ standard error
// stream (never raised to Python and never written to sys.stderr, so hosts that capture
// Python's output do not see them).
#include "TarnwickExport.h"

#include <QByteArray>

namespace TarnwickDiagnostics {

//! Writes text and a line end, and flushes.
TARNWICK_EXPORT void line(const QByteArray& text);

//! Writes text, then ", in " + source + ":" + number and a line end, and flushes. The source
//! names the part of the runtime that reports the fault, not a Python file.
TARNWICK_EXPORT void line(const QByteArray& text, const char* source, int number);

//! Writes text without a line end and flushes; the next report continues the same line.
//! Only for a report whose fixed text has never ended its line (a missing notify signal).
TARNWICK_EXPORT void unterminated(const QByteArray& text);

}  // namespace TarnwickDiagnostics
