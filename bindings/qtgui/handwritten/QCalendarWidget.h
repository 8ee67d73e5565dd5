  // The calendar's focus proxy is the view it made and reads through a raw pointer: its own part,
  // whose deletion it would not notice (deleting one a script gave it instead is refused as well).
  TarnwickUnwatched<QWidget*> focusProxy(QCalendarWidget* self)
  {
    return self->focusProxy();
  }
