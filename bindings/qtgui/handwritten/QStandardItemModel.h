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

  // The model's shell prototype stands for none: Python sees only a prototype it gave, and None
  // gives the model its shell prototype back (Qt deletes the prototype it replaces).
  const QStandardItem* itemPrototype(QStandardItemModel* self)
  {
    return TarnwickMadeItems::ShellPrototype<QStandardItem, TarnwickShell_QStandardItem>::given(self->itemPrototype());
  }
  void setItemPrototype(QStandardItemModel* self, TarnwickPassOwnershipToCPP<QStandardItem*> item)
  {
    QStandardItem* prototype = item;
    // A prototype that C++ already owns (another model's, an item in a model) would be deleted by
    // both owners.
    if (!TarnwickBindingChecks::hasNoCppOwner(prototype)) {
      throw TarnwickRefusal(PyExc_ValueError, "setItemPrototype: argument out of range");
    }
    if (!prototype && dynamic_cast<TarnwickShell_QStandardItemModel*>(self)) {
      prototype = new TarnwickMadeItems::ShellPrototype<QStandardItem, TarnwickShell_QStandardItem>;
    }
    self->setItemPrototype(prototype);
  }
  // clear() replaces the root item, which Qt made: a wrapper Python holds of it lets go.
  void clear(QStandardItemModel* self)
  {
    TarnwickBindingSupport::objectGoing(self->invisibleRootItem());
    self->clear();
  }
