  // Qt 6.4 sets a brush only from a QBrush: a colour becomes the solid brush of that colour.
  void setBrush(QPainter* self, const QColor& color) { self->setBrush(QBrush(color)); }
  void setBrush(QPainter* self, Qt::GlobalColor color) { self->setBrush(QBrush(color)); }
