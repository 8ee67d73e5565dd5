  // Qt deletes the items it made for the widget (a layout makes plain items): a wrapper Python
  // holds of one (itemAt) lets go. The layout's items are asked for as far as its count. Qt
  // tests a null widget first (a warning, and nothing is removed).
  void removeWidget(QLayout* self, TarnwickPassOwnershipToPython<QWidget*> w)
  {
    QWidget* widget = w;
    for (int i = 0, count = widget ? self->count() : 0; i < count; i++) {
      QLayoutItem* item = self->itemAt(i);
      if (item && item->widget() == widget) {
        TarnwickBindingSupport::objectGoing(item);
      }
    }
    self->removeWidget(widget);
  }
