  // The header items made of texts are shells, as items Python makes itself are (unless the
  // prototype makes them): the runtime learns when the widget deletes them (clear(), its own
  // end), and their wrappers raise from then on. Each does what Qt's own call does.
  void setHorizontalHeaderLabels(QTableWidget* theWrappedObject, const QStringList& labels)
  {
    for (int i = 0; i < theWrappedObject->columnCount() && i < labels.size(); i++) {
      QTableWidgetItem* item = theWrappedObject->horizontalHeaderItem(i);
      if (!item) {
        item = TarnwickMadeItems::made<TarnwickShell_QTableWidgetItem>(theWrappedObject);
        theWrappedObject->setHorizontalHeaderItem(i, item);
      }
      item->setText(labels.at(i));
    }
  }
  void setVerticalHeaderLabels(QTableWidget* theWrappedObject, const QStringList& labels)
  {
    for (int i = 0; i < theWrappedObject->rowCount() && i < labels.size(); i++) {
      QTableWidgetItem* item = theWrappedObject->verticalHeaderItem(i);
      if (!item) {
        item = TarnwickMadeItems::made<TarnwickShell_QTableWidgetItem>(theWrappedObject);
        theWrappedObject->setVerticalHeaderItem(i, item);
      }
      item->setText(labels.at(i));
    }
  }
