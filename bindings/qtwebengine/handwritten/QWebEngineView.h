  // Qt deletes the page a view replaces when the page is the view's child (the view's own):
  // the wrapper of its settings that Python holds through the view (settings()) lets go.
  void setPage(QWebEngineView* self, TarnwickNotNull<TarnwickKeepWhileSet<QWebEnginePage*>> page)
  {
    QWebEnginePage* given = page;
    for (QWebEnginePage* child : self->findChildren<QWebEnginePage*>(Qt::FindDirectChildrenOnly)) {
      if (child != given && QWebEngineView::forPage(child) == self) {
        TarnwickBindingSupport::objectGoing(child->settings());
      }
    }
    self->setPage(given);
  }
