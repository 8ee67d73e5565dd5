  // Qt's createLine and endLayout read the layout data unchecked; beginLayout makes it, and so
  // does any question about the text's characters, asked here first. The line points into the
  // layout, which lives as long as it does.
  TarnwickKeepAlive<QTextLine> createLine(QTextLayout* theWrappedObject)
  {
    theWrappedObject->isValidCursorPosition(0);
    return theWrappedObject->createLine();
  }
  void endLayout(QTextLayout* theWrappedObject)
  {
    theWrappedObject->isValidCursorPosition(0);
    theWrappedObject->endLayout();
  }
