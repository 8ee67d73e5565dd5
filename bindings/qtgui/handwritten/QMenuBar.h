  // A new action of the menu bar whose handler is the callable.
  QAction* addAction(QMenuBar* self, const QString& text, PyObject* callable)
  {
    return TarnwickCallableAction::add(self, text, callable);
  }
