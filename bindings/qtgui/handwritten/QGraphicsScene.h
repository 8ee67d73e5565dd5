  // The items the scene makes for Python are shells, as items Python makes itself are: the
  // runtime learns when the scene deletes them (clear(), its own end), and their wrappers raise
  // from then on instead of reaching freed memory. Each does what Qt's own call does.
  QGraphicsEllipseItem* addEllipse(QGraphicsScene* self, const QRectF& rect, const QPen& pen = QPen(),
                                   const QBrush& brush = QBrush())
  {
    return addShape<TarnwickShell_QGraphicsEllipseItem>(self, rect, pen, brush);
  }
  QGraphicsEllipseItem* addEllipse(QGraphicsScene* self, double x, double y, double w, double h,
                                   const QPen& pen = QPen(), const QBrush& brush = QBrush())
  {
    return addEllipse(self, QRectF(x, y, w, h), pen, brush);
  }
  QGraphicsLineItem* addLine(QGraphicsScene* self, const QLineF& line, const QPen& pen = QPen())
  {
    auto* item = new TarnwickShell_QGraphicsLineItem(line);
    item->setPen(pen);
    self->addItem(item);
    return item;
  }
  QGraphicsLineItem* addLine(QGraphicsScene* self, double x1, double y1, double x2, double y2,
                             const QPen& pen = QPen())
  {
    return addLine(self, QLineF(x1, y1, x2, y2), pen);
  }
  QGraphicsPathItem* addPath(QGraphicsScene* self, const QPainterPath& path, const QPen& pen = QPen(),
                             const QBrush& brush = QBrush())
  {
    return addShape<TarnwickShell_QGraphicsPathItem>(self, path, pen, brush);
  }
  QGraphicsPixmapItem* addPixmap(QGraphicsScene* self, const QPixmap& pixmap)
  {
    auto* item = new TarnwickShell_QGraphicsPixmapItem(pixmap);
    self->addItem(item);
    return item;
  }
  QGraphicsPolygonItem* addPolygon(QGraphicsScene* self, const QPolygonF& polygon, const QPen& pen = QPen(),
                                   const QBrush& brush = QBrush())
  {
    return addShape<TarnwickShell_QGraphicsPolygonItem>(self, polygon, pen, brush);
  }
  QGraphicsRectItem* addRect(QGraphicsScene* self, const QRectF& rect, const QPen& pen = QPen(),
                             const QBrush& brush = QBrush())
  {
    return addShape<TarnwickShell_QGraphicsRectItem>(self, rect, pen, brush);
  }
  QGraphicsRectItem* addRect(QGraphicsScene* self, double x, double y, double w, double h,
                             const QPen& pen = QPen(), const QBrush& brush = QBrush())
  {
    return addRect(self, QRectF(x, y, w, h), pen, brush);
  }
  QGraphicsSimpleTextItem* addSimpleText(QGraphicsScene* self, const QString& text,
                                         const QFont& font = QFont())
  {
    auto* item = new TarnwickShell_QGraphicsSimpleTextItem(text);
    item->setFont(font);
    self->addItem(item);
    return item;
  }

private:
  // A shape is made, given its pen and brush and added, as the scene's own call does.
  template <class Shell, class Geometry>
  static Shell* addShape(QGraphicsScene* scene, const Geometry& geometry, const QPen& pen, const QBrush& brush)
  {
    auto* item = new Shell(geometry);
    item->setPen(pen);
    item->setBrush(brush);
    scene->addItem(item);
    return item;
  }
