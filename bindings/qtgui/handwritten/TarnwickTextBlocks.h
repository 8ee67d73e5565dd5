#pragma once
// The document a block points into, asked at each use of the block's Python object: a block is
// an index into its document's table of blocks, which Qt frees or reuses once the document
// removes the block (clear(), setPlainText, a removed selection), so a block the document no
// longer holds would make Qt read freed nodes. Only the module's init includes this header.
#include <QHash>
#include <QTextBlock>
#include <QTextDocument>

namespace TarnwickTextBlocks {

//! The block's document while the block is one of its blocks, else null. The block's own index
//! is only compared with the indexes of the document's blocks, never followed. Where each block
//! of the document last walked stood is remembered: a block asked again is looked up there by
//! its number, which Qt's own lookup confirms, and the document is walked again only when the
//! block is not found there (the blocks before it changed, or another document is asked).
inline const QTextDocument* documentHolding(const QTextBlock& block)
{
  if (!block.isValid()) {
    return nullptr;
  }
  static const QTextDocument* walked = nullptr;
  static QHash<int, int> numbers;   // fragment index -> block number, in the document walked
  const QTextDocument* document = block.document();
  const int index = block.fragmentIndex();
  if (document == walked) {
    const auto seen = numbers.constFind(index);
    if (seen != numbers.cend() && document->findBlockByNumber(*seen).fragmentIndex() == index) {
      return document;
    }
  }
  walked = document;
  numbers.clear();
  int number = 0;
  for (QTextBlock held = document->begin(); held.isValid(); held = held.next()) {
    numbers.insert(held.fragmentIndex(), number++);
  }
  return numbers.contains(index) ? document : nullptr;
}

}  // namespace TarnwickTextBlocks
