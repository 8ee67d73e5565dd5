  // Qt 6.4 sets a brush only from a QBrush: a colour becomes the solid brush of that colour.
  void setBrush(QPainter* theWrappedObject, const QColor& color) { theWrappedObject->setBrush(QBrush(color)); }
  void setBrush(QPainter* theWrappedObject, Qt::GlobalColor color) { theWrappedObject->setBrush(QBrush(color)); }
