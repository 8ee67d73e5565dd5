  // Qt ignores an item that is not a child of this one: only a child it takes out passes to
  // Python, and any other item stays with its owner. Qt only compares the item with its
  // children, so None (a null) removes nothing.
  void removeChild(QTreeWidgetItem* self, QTreeWidgetItem* child)
  {
    const bool wasChild = self->indexOfChild(child) >= 0;
    self->removeChild(child);
    if (wasChild) {
      TarnwickGILScope lock;
      if (TarnwickInstanceWrapper* wrapper = TarnwickBindingSupport::findWrapper(child)) {
        wrapper->passOwnershipToPython();
      }
    }
  }
