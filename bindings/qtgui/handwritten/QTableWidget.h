  // The header items made of texts are shells, as items Python makes itself are (unless the
  // prototype makes them): the runtime learns when the widget deletes them (clear(), its own
  // end), and their wrappers raise from then on. Each does what Qt's own call does.
  void setHorizontalHeaderLabels(QTableWidget* self, const QStringList& labels)
  {
    for (int i = 0; i < self->columnCount() && i < labels.size(); i++) {
      QTableWidgetItem* item = self->horizontalHeaderItem(i);
      if (!item) {
        item = TarnwickMadeItems::made<TarnwickShell_QTableWidgetItem>(self);
        self->setHorizontalHeaderItem(i, item);
      }
      item->setText(labels.at(i));
    }
  }
  void setVerticalHeaderLabels(QTableWidget* self, const QStringList& labels)
  {
    for (int i = 0; i < self->rowCount() && i < labels.size(); i++) {
      QTableWidgetItem* item = self->verticalHeaderItem(i);
      if (!item) {
        item = TarnwickMadeItems::made<TarnwickShell_QTableWidgetItem>(self);
        self->setVerticalHeaderItem(i, item);
      }
      item->setText(labels.at(i));
    }
  }
  // The model is the widget's own, which it reads through a raw pointer without noticing its
  // deletion: Python's delete() of it is refused while the widget answers it.
  TarnwickUnwatched<QAbstractItemModel*> model(QTableWidget* self)
  {
    return self->model();
  }
