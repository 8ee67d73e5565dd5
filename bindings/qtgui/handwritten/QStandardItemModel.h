  // The header items made of texts are shells, as items Python makes itself are (unless the
  // prototype makes them): the runtime learns when the model deletes them (clear(), its own
  // end), and their wrappers raise from then on. Each does what Qt's own call does.
  void setHorizontalHeaderLabels(QStandardItemModel* self, const QStringList& labels)
  {
    if (self->columnCount() < labels.size()) {
      self->setColumnCount(int(labels.size()));
    }
    for (int i = 0; i < labels.size(); i++) {
      QStandardItem* item = self->horizontalHeaderItem(i);
      if (!item) {
        item = TarnwickMadeItems::made<TarnwickShell_QStandardItem>(self);
        self->setHorizontalHeaderItem(i, item);
      }
      item->setText(labels.at(i));
    }
  }
  void setVerticalHeaderLabels(QStandardItemModel* self, const QStringList& labels)
  {
    if (self->rowCount() < labels.size()) {
      self->setRowCount(int(labels.size()));
    }
    for (int i = 0; i < labels.size(); i++) {
      QStandardItem* item = self->verticalHeaderItem(i);
      if (!item) {
        item = TarnwickMadeItems::made<TarnwickShell_QStandardItem>(self);
        self->setVerticalHeaderItem(i, item);
      }
      item->setText(labels.at(i));
    }
  }
