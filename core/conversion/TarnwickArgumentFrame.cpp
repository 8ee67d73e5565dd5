#include "TarnwickArgumentFrame.h"

#include "TarnwickDiagnostics.h"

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
