  // Qt ignores an item that is not a child of this one: only a child it takes out passes to
  // Python, and any other item stays with its owner.
  void removeChild(QTreeWidgetItem* item, TarnwickNotNull<QTreeWidgetItem*> child)
  {
    const bool wasChild = item->indexOfChild(child) >= 0;
    item->removeChild(child);
    if (wasChild) {
      TarnwickGILScope lock;
      if (TarnwickInstanceWrapper* wrapper = TarnwickBindingSupport::findWrapper(child)) {
        wrapper->passOwnershipToPython();
      }
    }
  }
