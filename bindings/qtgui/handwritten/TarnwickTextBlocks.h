#pragma once
// The document a block points into, asked at each use of the block's Python object: a block is
// an index into its document's table of blocks, which Qt frees or reuses once the document
// removes the block (clear(), setPlainText, a removed selection), so a block the document no
// longer holds would make Qt read freed nodes. Only the module's init includes this header.
#include <QTextBlock>
#include <QTextDocument>

namespace TarnwickTextBlocks {

//! The block's document while the block is one of its blocks, else null. The block's own index
//! is only compared with the indexes of the document's blocks, never followed: Qt's walk reads
//! nothing but live blocks.
inline const QTextDocument* documentHolding(const QTextBlock& block)
{
  if (!block.isValid()) {
    return nullptr;
  }
  const QTextDocument* document = block.document();
  const int index = block.fragmentIndex();
  for (QTextBlock held = document->begin(); held.isValid(); held = held.next()) {
    if (held.fragmentIndex() == index) {
      return document;
    }
  }
  return nullptr;
}

}  // namespace TarnwickTextBlocks
