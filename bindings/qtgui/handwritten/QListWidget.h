  // The items the widget makes of texts for Python are shells, as items Python makes itself
  // are: the runtime learns when the widget deletes them (clear(), a removal, its own end), and
  // their wrappers raise from then on instead of reaching freed memory.
  void addItem(QListWidget* theWrappedObject, const QString& label)
  {
    theWrappedObject->addItem(new TarnwickShell_QListWidgetItem(label));
  }
  void addItems(QListWidget* theWrappedObject, const QStringList& labels)
  {
    insertItems(theWrappedObject, theWrappedObject->count(), labels);
  }
  void insertItem(QListWidget* theWrappedObject, int row, const QString& label)
  {
    theWrappedObject->insertItem(row, new TarnwickShell_QListWidgetItem(label));
  }
  void insertItems(QListWidget* theWrappedObject, int row, const QStringList& labels)
  {
    // Qt inserts the texts in their order from the row on (a sorting widget sorts each in).
    for (qsizetype i = 0; i < labels.size(); i++) {
      theWrappedObject->insertItem(int(row + i), new TarnwickShell_QListWidgetItem(labels.at(i)));
    }
  }
