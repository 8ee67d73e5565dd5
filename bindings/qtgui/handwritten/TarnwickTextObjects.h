#pragma once
// The text objects of a document, for the members that take an object index: Qt reads the
// format of an index without testing it, so only the index of an object the document holds
// may reach it.
#include <QTextDocument>
#include <QTextObject>

namespace TarnwickTextObjects {

//! Whether one of the document's objects (its children, the frames, lists and tables its
//! createObject made) has the index.
inline bool has(const QTextDocument* document, int objectIndex)
{
  const QList<QTextObject*> objects = document->findChildren<QTextObject*>(Qt::FindDirectChildrenOnly);
  for (const QTextObject* object : objects) {
    if (object->objectIndex() == objectIndex) {
      return true;
    }
  }
  return false;
}

}  // namespace TarnwickTextObjects
