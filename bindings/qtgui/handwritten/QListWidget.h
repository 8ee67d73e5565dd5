  // The items the widget makes of texts for Python are shells, as items Python makes itself
  // are: the runtime learns when the widget deletes them (clear(), a removal, its own end), and
  // their wrappers raise from then on instead of reaching freed memory.
  void addItem(QListWidget* self, const QString& label)
  {
    self->addItem(new TarnwickShell_QListWidgetItem(label));
  }
  void addItems(QListWidget* self, const QStringList& labels)
  {
    insertItems(self, self->count(), labels);
  }
  void insertItem(QListWidget* self, int row, const QString& label)
  {
    self->insertItem(row, new TarnwickShell_QListWidgetItem(label));
  }
  void insertItems(QListWidget* self, int row, const QStringList& labels)
  {
    // In one insertion, as Qt's insertItems makes its plain items (a sorting widget sorts each in).
    TarnwickListItems::insertTexts<TarnwickShell_QListWidgetItem>(self, row, labels);
  }
  // The model is the widget's own, which it reads through a raw pointer without noticing its
  // deletion: Python's delete() of it is refused while the widget answers it.
  TarnwickUnwatched<QAbstractItemModel*> model(QListWidget* self)
  {
    return self->model();
  }
