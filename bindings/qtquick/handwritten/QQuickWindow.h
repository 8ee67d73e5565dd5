  // The content item is the window's own part, which it renders from and deletes itself without
  // noticing another deletion: Python's delete() of it is refused while the window lives. The
  // property reads through the same slot.
  TarnwickUnwatched<QQuickItem*> contentItem(QQuickWindow* self)
  {
    return self->contentItem();
  }
  TarnwickUnwatched<QQuickItem*> py_get_contentItem(QQuickWindow* self)
  {
    return self->contentItem();
  }
