  // Qt's setNumColumns lays the line out through the layout data unchecked, which endLayout
  // frees: a question about the line's text makes it again first. A line made without a layout
  // does nothing, as its other members.
  void setNumColumns(QTextLine* self, int columns)
  {
    if (self->isValid()) {
      self->cursorToX(0);
      self->setNumColumns(columns);
    }
  }
  void setNumColumns(QTextLine* self, int columns, qreal alignmentWidth)
  {
    if (self->isValid()) {
      self->cursorToX(0);
      self->setNumColumns(columns, alignmentWidth);
    }
  }
