  // Qt deletes the items it made for the widget (a layout makes plain items): a wrapper Python
  // holds of one (itemAt) lets go. The layout's items are asked for as far as its count.
  void removeWidget(QLayout* self, TarnwickPassOwnershipToPython<TarnwickNotNull<QWidget*>> w)
  {
    QWidget* widget = w;
    for (int i = 0, count = self->count(); i < count; i++) {
      QLayoutItem* item = self->itemAt(i);
      if (item && item->widget() == widget) {
        TarnwickBindingSupport::objectGoing(item);
      }
    }
    self->removeWidget(widget);
  }
