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

  // The group goes where Qt's own call places it: under the items' common ancestor, else into
  // the scene.
  QGraphicsItemGroup* createItemGroup(QGraphicsScene* self, const QList<QGraphicsItem*>& items)
  {
    QGraphicsItem* commonAncestor = items.isEmpty() ? nullptr : commonAncestorOf(items);
    auto* group = new TarnwickShell_QGraphicsItemGroup(commonAncestor);
    if (!commonAncestor) {
      self->addItem(group);
    }
    for (QGraphicsItem* item : items) {
      group->addToGroup(item);
    }
    return group;
  }

  // Only an item of the scene is removed, and only once: Qt tells the item of its removal first,
  // and an itemChange that removes it again would make Qt remove it once per call, from within
  // the first removal (the item's list entries twice). The item is Python's again. A refusal
  // throws, so that the item's ownership stays as it was. Qt tests a null item first (a
  // warning, and nothing is removed).
  void removeItem(QGraphicsScene* self, TarnwickPassOwnershipToPython<QGraphicsItem*> item)
  {
    QGraphicsItem* removed = item;
    if (!removed) {
      self->removeItem(removed);
      return;
    }
    if (removed->scene() != self) {
      throw TarnwickRefusal(PyExc_ValueError, "removeItem: argument out of range");
    }
    static QList<const QGraphicsItem*> removing;
    if (removing.contains(removed)) {
      throw TarnwickRefusal(PyExc_RuntimeError, "removeItem: the item's removal from the scene is already under way; "
                                                "leave the item to that removal");
    }
    removing.append(removed);
    self->removeItem(removed);
    removing.removeOne(removed);
  }

private:
  // The ancestor Qt's own call finds: the nearest one of the last item's ancestors (or the item)
  // among the first item's ancestors, null unless every other item has one there; null for a
  // single item.
  static QGraphicsItem* commonAncestorOf(const QList<QGraphicsItem*>& items)
  {
    QList<QGraphicsItem*> ancestors;
    for (QGraphicsItem* parent = items.first() ? items.first()->parentItem() : nullptr; parent;
         parent = parent->parentItem()) {
      ancestors.append(parent);
    }
    QGraphicsItem* common = nullptr;
    for (qsizetype n = 1; n < items.size() && !ancestors.isEmpty(); n++) {
      qsizetype found = -1;
      for (QGraphicsItem* parent = items.at(n); parent && found < 0; parent = parent->parentItem()) {
        found = ancestors.indexOf(parent);
      }
      if (found < 0) {
        return nullptr;
      }
      common = ancestors.at(found);
    }
    return common;
  }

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
