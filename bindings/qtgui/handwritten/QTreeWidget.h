  // Qt deletes the header item it replaces, which it made itself unless Python gave it: a
  // wrapper Python holds of it lets go. Qt deletes it without testing it is not the new one, and
  // takes an item of a tree for its header: only a free item (no tree, no parent) becomes it.
  // A null item Qt tests first: the header stays.
  void setHeaderItem(QTreeWidget* self, TarnwickPassOwnershipToCPP<TarnwickUnwatched<QTreeWidgetItem*>> item)
  {
    if (!static_cast<QTreeWidgetItem*>(item)) {
      return;
    }
    if (!TarnwickBindingChecks::isFreeTreeItem(item)) {
      throw TarnwickRefusal(PyExc_ValueError, "setHeaderItem: argument out of range");
    }
    TarnwickBindingSupport::objectGoing(self->headerItem());
    self->setHeaderItem(item);
  }
  // The model is the widget's own, which it reads through a raw pointer without noticing its
  // deletion: Python's delete() of it is refused while the widget answers it.
  TarnwickUnwatched<QAbstractItemModel*> model(QTreeWidget* self)
  {
    return self->model();
  }
