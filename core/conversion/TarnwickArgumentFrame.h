#pragma once
// Pooled storage for the converted arguments and the return value of one call from
// Python into C++. Slots handed out never move until the frame is emptied, so their
// addresses can sit in a pending meta call's argument list.
#include "TarnwickExport.h"

#include <QString>
#include <QVariant>

#include <memory>
#include <type_traits>
#include <utility>
#include <vector>

//! The number of slots of each kind a frame reserves; more are handed out with a warning.
#define TARNWICK_MAX_ARGUMENT_FRAME_SIZE 64

class TARNWICK_EXPORT TarnwickArgumentFrame
{
public:
  TarnwickArgumentFrame();
  ~TarnwickArgumentFrame();

  //! Takes a frame from the free list, or makes one; the caller owns it until deleteFrame.
  static TarnwickArgumentFrame* newFrame();
  //! Empties the frame and puts it back on the free list.
  static void deleteFrame(TarnwickArgumentFrame* frame);
  //! Deletes every frame of the free list (at shutdown).
  static void cleanupFreeList();

  //! Destroys the values handed out, last first, keeping the reserved storage.
  void reset();

  //! A new invalid QVariant slot.
  QVariant* nextVariantPtr();
  //! A new zeroed 8-byte slot.
  quint64* nextPODPtr();
  //! A new empty string slot: text arguments live here rather than in a QVariant.
  QString* nextStringPtr();
  //! Keeps value until the frame is returned and gives its address: a string slot for text,
  //! else the value inside a frame QVariant.
  template <typename T>
  T* keep(T value)
  {
    if constexpr (std::is_same_v<T, QString>) {
      QString* slot = nextStringPtr();
      *slot = std::move(value);
      return slot;
    } else {
      QVariant* slot = nextVariantPtr();
      *slot = QVariant::fromValue(value);
      return static_cast<T*>(slot->data());
    }
  }

  //! Keeps a copy of value alive until the frame is returned and gives its address: storage
  //! itself (assigned the value) when given, else the value inside a frame QVariant.
  //! T is QByteArray, QString or QStringList.
  template <typename T>
  void* establishPersistentPtr(void* storage, const T& value);
  //! A View (QStringView, QAnyStringView or QByteArrayView) over a copy of value that lives
  //! in the frame, also when storage is given; the view is written into storage, or kept in
  //! a second frame QVariant whose view address is returned.
  template <typename Owner, typename View>
  void* establishPersistentViewPtr(void* storage, const Owner& value);

  int variantSlotsInUse() const { return _variantCount; }
  int podSlotsInUse() const { return _podCount; }
  int stringSlotsInUse() const { return _stringCount; }

private:
  Q_DISABLE_COPY(TarnwickArgumentFrame)

  // Storage grows by whole blocks of TARNWICK_MAX_ARGUMENT_FRAME_SIZE slots, so that
  // slots already handed out keep their addresses.
  //! A string view (QStringView, QAnyStringView, QByteArrayView): two words, nothing to destroy.
  struct ViewCell
  {
    alignas(void*) unsigned char bytes[2 * sizeof(void*)];
  };
  void* nextViewCell();

  std::vector<std::unique_ptr<QVariant[]>> variantSlots;
  std::vector<std::unique_ptr<quint64[]>> podSlots;
  std::vector<std::unique_ptr<QString[]>> stringSlots;
  std::vector<std::unique_ptr<ViewCell[]>> viewCells;
  int _variantCount = 0;
  int _podCount = 0;
  int _stringCount = 0;
  int _viewCount = 0;

  TarnwickArgumentFrame* nextFreeFrame = nullptr;

  static TarnwickArgumentFrame* _freeListHead;
};
