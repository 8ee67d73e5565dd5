  // A new action of the tool bar (a button for it) whose handler is the callable.
  QAction* addAction(QToolBar* self, const QString& text, PyObject* callable)
  {
    return TarnwickCallableAction::add(self, text, callable);
  }
  QAction* addAction(QToolBar* self, const QIcon& icon, const QString& text, PyObject* callable)
  {
    QAction* action = TarnwickCallableAction::add(self, text, callable);
    action->setIcon(icon);
    return action;
  }
