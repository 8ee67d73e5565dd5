  // Qt's createLine and endLayout read the layout data unchecked; beginLayout makes it, and so
  // does any question about the text's characters, asked here first. The line points into the
  // layout, which lives as long as it does.
  TarnwickKeepAlive<QTextLine> createLine(QTextLayout* self)
  {
    self->isValidCursorPosition(0);
    return self->createLine();
  }
  void endLayout(QTextLayout* self)
  {
    self->isValidCursorPosition(0);
    self->endLayout();
  }
