  // A new action of the menu bar whose handler is the callable.
  QAction* addAction(QMenuBar* menu, const QString& text, PyObject* callable)
  {
    return TarnwickCallableAction::add(menu, text, callable);
  }
