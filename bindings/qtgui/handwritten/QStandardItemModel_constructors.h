  // A model made from Python makes shells of the items it makes itself (its shell prototype):
  // the runtime learns when the model deletes them (clear(), a removal, its own end).
  QStandardItemModel* new_QStandardItemModel(QObject* parent = nullptr)
  {
    auto* model = new TarnwickShell_QStandardItemModel(parent);
    model->setItemPrototype(new TarnwickMadeItems::ShellPrototype<QStandardItem, TarnwickShell_QStandardItem>);
    return model;
  }
  QStandardItemModel* new_QStandardItemModel(int rows, int columns, QObject* parent = nullptr)
  {
    // Qt allocates a pointer per cell, counted in int (the item's checks).
    if (!TarnwickBindingChecks::cellCountFits(rows, columns)) {
      throw TarnwickRefusal(PyExc_ValueError, "QStandardItemModel(int, int, QObject*): argument out of range");
    }
    auto* model = new TarnwickShell_QStandardItemModel(rows, columns, parent);
    model->setItemPrototype(new TarnwickMadeItems::ShellPrototype<QStandardItem, TarnwickShell_QStandardItem>);
    return model;
  }
