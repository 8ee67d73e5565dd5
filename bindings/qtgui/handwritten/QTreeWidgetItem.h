  // Qt ignores an item that is not a child of this one: only a child it takes out passes to
  // Python, and any other item stays with its owner.
  void removeChild(QTreeWidgetItem* self, TarnwickNotNull<QTreeWidgetItem*> child)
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
