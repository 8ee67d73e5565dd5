#pragma once
// Painters Python begins on a widget (or on a window painted as one, a raster window). Qt paints
// a widget only inside its paint event, into what the event lends the painter (the window's
// backing store, the pixmap a grab renders into), and frees that once the event is over. A C++
// painter is a local of the event and ends with it; a Python one may outlive it (the traceback
// of an exception the event raised holds its frame) and would end later on freed memory. So
// each painter Python begins on a widget during a Python call from C++ (an override, a slot) is
// ended when that call returns, unless it was ended or deleted before. And a paint device Qt
// paints on is not deleted from Python: the painter would go on with freed memory.
#include "TarnwickThreadContext.h"
#include "TarnwickWrapperRecords.h"

#include <QList>

class QPaintDevice;

namespace TarnwickPainting {

//! A Python call from C++ (TarnwickPythonEntry), noted in its thread's context: the painters begun
//! on widgets while it is the innermost one are ended when it is left.
class CallScope
{
public:
  CallScope() : _context(TarnwickThreadContext::here()), _outer(_context.paintingScope) { _context.paintingScope = this; }
  ~CallScope()
  {
    _context.paintingScope = _outer;
    if (!begun.isEmpty()) {
      endBegun();
    }
  }
  CallScope(const CallScope&) = delete;
  CallScope& operator=(const CallScope&) = delete;

  struct BegunPainter
  {
    PyObject* wrapper;   // a weak reference: the painter goes when Python lets go of it
    void* painter;       // the object the wrapper held when it was begun
    QPaintDevice* device;
  };
  QList<BegunPainter> begun;

private:
  void endBegun();

  TarnwickThreadContext& _context;
  CallScope* const _outer;
};

//! A call of wrapper (of QPainter or a class below it) has begun its object `painter` on
//! device, the argument given for its paint device. A painter Python owns, begun on a live
//! widget or paint device window within a CallScope, is ended with the scope. The interpreter
//! lock is held.
void painterBegun(TarnwickInstanceWrapper* wrapper, void* painter, bool ownedByPython, PyObject* device);

//! Whether the wrapper's object is a paint device a painter paints on now.
bool beingPainted(const TarnwickInstanceWrapper* wrapper);

}  // namespace TarnwickPainting
