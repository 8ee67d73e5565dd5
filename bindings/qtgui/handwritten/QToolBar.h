  // A new action of the tool bar (a button for it) whose handler is the callable.
  QAction* addAction(QToolBar* menu, const QString& text, PyObject* callable)
  {
    return TarnwickCallableAction::add(menu, text, callable);
  }
  QAction* addAction(QToolBar* menu, const QIcon& icon, const QString& text, PyObject* callable)
  {
    QAction* action = TarnwickCallableAction::add(menu, text, callable);
    action->setIcon(icon);
    return action;
  }
