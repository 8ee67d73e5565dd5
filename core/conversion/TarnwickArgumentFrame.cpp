#include "TarnwickArgumentFrame.h"

#include "TarnwickDiagnostics.h"
#include "TarnwickStringViews.h"

#include <QStringList>

TarnwickArgumentFrame* TarnwickArgumentFrame::_freeListHead = nullptr;

namespace {
constexpr int kBlock = TARNWICK_MAX_ARGUMENT_FRAME_SIZE;
}

TarnwickArgumentFrame::TarnwickArgumentFrame()
{
  variantSlots.emplace_back(new QVariant[kBlock]);
  podSlots.emplace_back(new quint64[kBlock]);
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
  _variantCount = 0;
  _podCount = 0;
}

QVariant* TarnwickArgumentFrame::nextVariantPtr()
{
  if (_variantCount >= kBlock) {
    TarnwickDiagnostics::line(
        "TARNWICK_MAX_ARGUMENT_FRAME_SIZE QVariants exceeded, use less complex slots or increase size!");
  }
  const size_t block = size_t(_variantCount / kBlock);
  if (block >= variantSlots.size()) {
    variantSlots.emplace_back(new QVariant[kBlock]);
  }
  QVariant* slot = &variantSlots[block][_variantCount % kBlock];
  _variantCount++;
  return slot;
}

quint64* TarnwickArgumentFrame::nextPODPtr()
{
  if (_podCount >= kBlock) {
    TarnwickDiagnostics::line(
        "TARNWICK_MAX_ARGUMENT_FRAME_SIZE PODs exceeded, use less complex slots or increase size!");
  }
  const size_t block = size_t(_podCount / kBlock);
  if (block >= podSlots.size()) {
    podSlots.emplace_back(new quint64[kBlock]);
  }
  quint64* slot = &podSlots[block][_podCount % kBlock];
  *slot = 0;
  _podCount++;
  return slot;
}

// ---------------------------------------------------------------- persistent pointers
//
// Pointers and string views into values that live exactly as long as an argument frame:
// the conversion of a parameter hands out such a pointer for the duration of one call.

namespace {

// A view over the characters of the owner held by a frame QVariant. The QVariant shares the
// owner's data, so the characters stay valid as long as that QVariant lives.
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
  QVariant* slot = nextVariantPtr();
  *slot = QVariant::fromValue(value);
  return slot->data();
}

template <typename Owner, typename View>
void* TarnwickArgumentFrame::establishPersistentViewPtr(void* storage, const Owner& value)
{
  QVariant* owner = nextVariantPtr();
  *owner = QVariant::fromValue(value);
  const View view = makeView(*static_cast<const Owner*>(owner->constData()), static_cast<View*>(nullptr));
  if (storage) {
    *static_cast<View*>(storage) = view;
    return storage;
  }
  QVariant* viewSlot = nextVariantPtr();
  *viewSlot = QVariant::fromValue(view);
  return viewSlot->data();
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
