#pragma once
// Where a converted argument goes: the caller's storage when it gives some, else a slot of
// the call's argument frame. Shared by the parameter conversion and the built-in conversion
// table; inline, since every argument of every call passes through them.
#include "TarnwickArgumentFrame.h"
#include "TarnwickConversion.h"

#include <limits>
#include <utility>

namespace TarnwickArgumentSlots {

//! Puts a pointer into the caller's storage or a zeroed frame slot; null without either.
inline void* putPointer(void* pointer, void* storage, TarnwickArgumentFrame* frame)
{
  void** slot = storage ? static_cast<void**>(storage)
                        : (frame ? reinterpret_cast<void**>(frame->nextPODPtr()) : nullptr);
  if (slot) {
    *slot = pointer;
  }
  return slot;
}

//! Writes a number of its own width at the start of the caller's storage or a frame slot.
template <typename T>
void* putNumber(T value, void* storage, TarnwickArgumentFrame* frame)
{
  void* slot = storage ? storage : (frame ? static_cast<void*>(frame->nextPODPtr()) : nullptr);
  if (slot) {
    *static_cast<T*>(slot) = value;
  }
  return slot;
}

//! Keeps a value alive in the caller's storage or in the frame (a string slot for text, else
//! a QVariant), and gives its address.
template <typename T>
void* putPersistent(T value, void* storage, TarnwickArgumentFrame* frame)
{
  if (storage) {
    *static_cast<T*>(storage) = std::move(value);
    return storage;
  }
  if (!frame) {
    return nullptr;
  }
  return frame->keep(std::move(value));
}

//! Reads an integer and checks it against the parameter type's range: a value that does not
//! fit fails the conversion instead of being cut to the type's width.
template <typename T>
void* putRangedInteger(PyObject* object, bool strict, void* storage, TarnwickArgumentFrame* frame)
{
  bool ok = false;
  const qint64 value = TarnwickConv::PyObjGetLongLong(object, strict, ok);
  if (!ok || value < qint64(std::numeric_limits<T>::min()) || value > qint64(std::numeric_limits<T>::max())) {
    return nullptr;
  }
  return putNumber<T>(T(value), storage, frame);
}

}  // namespace TarnwickArgumentSlots
