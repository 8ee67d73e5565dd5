#pragma once
// The frame of a thread on which the runtime deletes an object: the part of the object's life
// record that this thread alone needs to read (TarnwickObjectLife.h).
#include "TarnwickThreadContext.h"

class QEvent;
class QObject;

//! The runtime deletes the object on this thread, with the interpreter lock held: by delete, or by
//! the deferred deletion event it sends it (event). Its destruction is under way here meanwhile.
struct TarnwickDeletingObjectFrame : TarnwickFrame<TarnwickDeletingObjectFrame, TarnwickFrameKind::DeletingObject>
{
  TarnwickDeletingObjectFrame(const QObject* object, const QEvent* event) : object(object), event(event) {}
  const QObject* const object;
  const QEvent* const event;

  //! The frame of this thread deleting the object, else null.
  static const TarnwickDeletingObjectFrame* of(const QObject* object)
  {
    for (const TarnwickDeletingObjectFrame* frame = innermost(); frame; frame = frame->outerFrame()) {
      if (frame->object == object) {
        return frame;
      }
    }
    return nullptr;
  }
};
