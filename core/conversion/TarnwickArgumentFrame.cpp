#include "TarnwickArgumentFrame.h"

#include "TarnwickDiagnostics.h"
#include "TarnwickStringViews.h"

#include <QStringList>

#include <new>
#include <type_traits>

TarnwickArgumentFrame* TarnwickArgumentFrame::_freeListHead = nullptr;

namespace {
constexpr int kBlock = TARNWICK_MAX_ARGUMENT_FRAME_SIZE;

// The next slot of a kind, in a new block when the last one is full: slots already handed
// out keep their addresses.
template <typename T>
T* nextSlot(std::vector<std::unique_ptr<T[]>>& blocks, int& count)
{
  const size_t block = size_t(count / kBlock);
  if (block >= blocks.size()) {
    blocks.emplace_back(new T[kBlock]);
  }
  T* slot = &blocks[block][count % kBlock];
  count++;
  return slot;
}
}  // namespace

TarnwickArgumentFrame::TarnwickArgumentFrame()
{
  variantSlots.emplace_back(new QVariant[kBlock]);
  podSlots.emplace_back(new quint64[kBlock]);
  stringSlots.emplace_back(new QString[kBlock]);
  viewCells.emplace_back(new ViewCell[kBlock]);
}

TarnwickArgumentFrame::~TarnwickArgumentFrame()
{
  reset();
}

TarnwickArgumentFrame* TarnwickArgumentFrame::newFrame()
{
  TarnwickArgumentFrame* frame = _freeListHead;
  if (frame) {
    _freeListHead = frame->nextFreeFrame;
    frame->nextFreeFrame = nullptr;
  } else {
    frame = new TarnwickArgumentFrame();
  }
  return frame;
}

void TarnwickArgumentFrame::deleteFrame(TarnwickArgumentFrame* frame)
{
  frame->reset();
  frame->nextFreeFrame = _freeListHead;
  _freeListHead = frame;
}

void TarnwickArgumentFrame::cleanupFreeList()
{
  TarnwickArgumentFrame* frame = _freeListHead;
  while (frame) {
    TarnwickArgumentFrame* next = frame->nextFreeFrame;
    delete frame;
    frame = next;
  }
  _freeListHead = nullptr;
}

void TarnwickArgumentFrame::reset()
{
  // Values go last handed out first; the blocks stay allocated for the next call.
  for (int i = _variantCount - 1; i >= 0; i--) {
    variantSlots[size_t(i / kBlock)][i % kBlock] = QVariant();
  }
  for (int i = _stringCount - 1; i >= 0; i--) {
    stringSlots[size_t(i / kBlock)][i % kBlock] = QString();
  }
  _variantCount = 0;
  _podCount = 0;
  _stringCount = 0;
  _viewCount = 0;
}

QVariant* TarnwickArgumentFrame::nextVariantPtr()
{
  if (_variantCount >= kBlock) {
    TarnwickDiagnostics::line(
        "TARNWICK_MAX_ARGUMENT_FRAME_SIZE QVariants exceeded, use less complex slots or increase size!");
  }
  return nextSlot(variantSlots, _variantCount);
}

quint64* TarnwickArgumentFrame::nextPODPtr()
{
  if (_podCount >= kBlock) {
    TarnwickDiagnostics::line(
        "TARNWICK_MAX_ARGUMENT_FRAME_SIZE PODs exceeded, use less complex slots or increase size!");
  }
  quint64* slot = nextSlot(podSlots, _podCount);
  *slot = 0;
  return slot;
}

QString* TarnwickArgumentFrame::nextStringPtr()
{
  // Strings take no part in the slot warnings: they grow like the others, by whole blocks.
  return nextSlot(stringSlots, _stringCount);
}

void* TarnwickArgumentFrame::nextViewCell()
{
  return nextSlot(viewCells, _viewCount)->bytes;
}

// ---------------------------------------------------------------- persistent pointers
//
// Pointers and string views into values that live exactly as long as an argument frame:
// the conversion of a parameter hands out such a pointer for the duration of one call.

namespace {

// A view over the characters of the owner held by the frame, which shares the owner's data:
// the characters stay valid as long as the frame's copy lives.
QStringView makeView(const QString& owner, QStringView*)
{
  return QStringView(owner.utf16(), owner.size());
}
QAnyStringView makeView(const QString& owner, QAnyStringView*)
{
  // The UTF-16 constructor tags the size as UTF-16.
  return QAnyStringView(reinterpret_cast<const char16_t*>(owner.utf16()), owner.size());
}
QByteArrayView makeView(const QByteArray& owner, QByteArrayView*)
{
  return QByteArrayView(owner.constData(), owner.size());
}

}  // namespace

template <typename T>
void* TarnwickArgumentFrame::establishPersistentPtr(void* storage, const T& value)
{
  if (storage) {
    *static_cast<T*>(storage) = value;
    return storage;
  }
  return keep(value);
}

template <typename Owner, typename View>
void* TarnwickArgumentFrame::establishPersistentViewPtr(void* storage, const Owner& value)
{
  static_assert(sizeof(View) <= sizeof(ViewCell) && std::is_trivially_destructible_v<View>,
                "a view cell holds the view and is never destroyed");
  const Owner* owner = keep(value);
  const View view = makeView(*owner, static_cast<View*>(nullptr));
  void* target = storage ? storage : nextViewCell();
  if (storage) {
    *static_cast<View*>(storage) = view;
  } else {
    new (target) View(view);
  }
  return target;
}

template TARNWICK_EXPORT void* TarnwickArgumentFrame::establishPersistentPtr<QByteArray>(void*, const QByteArray&);
template TARNWICK_EXPORT void* TarnwickArgumentFrame::establishPersistentPtr<QString>(void*, const QString&);
template TARNWICK_EXPORT void* TarnwickArgumentFrame::establishPersistentPtr<QStringList>(void*, const QStringList&);
template TARNWICK_EXPORT void* TarnwickArgumentFrame::establishPersistentViewPtr<QString, QStringView>(void*,
                                                                                               const QString&);
template TARNWICK_EXPORT void* TarnwickArgumentFrame::establishPersistentViewPtr<QString, QAnyStringView>(void*,
                                                                                                  const QString&);
template TARNWICK_EXPORT void* TarnwickArgumentFrame::establishPersistentViewPtr<QByteArray, QByteArrayView>(
  void*, const QByteArray&);
