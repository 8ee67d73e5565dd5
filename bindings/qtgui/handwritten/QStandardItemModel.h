  // The header items made of texts are shells, as items Python makes itself are (unless the
  // prototype makes them): the runtime learns when the model deletes them (clear(), its own
  // end), and their wrappers raise from then on. Each does what Qt's own call does.
  void setHorizontalHeaderLabels(QStandardItemModel* theWrappedObject, const QStringList& labels)
  {
    if (theWrappedObject->columnCount() < labels.size()) {
      theWrappedObject->setColumnCount(int(labels.size()));
    }
    for (int i = 0; i < labels.size(); i++) {
      QStandardItem* item = theWrappedObject->horizontalHeaderItem(i);
      if (!item) {
        item = TarnwickMadeItems::made<TarnwickShell_QStandardItem>(theWrappedObject);
        theWrappedObject->setHorizontalHeaderItem(i, item);
      }
      item->setText(labels.at(i));
    }
  }
  void setVerticalHeaderLabels(QStandardItemModel* theWrappedObject, const QStringList& labels)
  {
    if (theWrappedObject->rowCount() < labels.size()) {
      theWrappedObject->setRowCount(int(labels.size()));
    }
    for (int i = 0; i < labels.size(); i++) {
      QStandardItem* item = theWrappedObject->verticalHeaderItem(i);
      if (!item) {
        item = TarnwickMadeItems::made<TarnwickShell_QStandardItem>(theWrappedObject);
        theWrappedObject->setVerticalHeaderItem(i, item);
      }
      item->setText(labels.at(i));
    }
  }
