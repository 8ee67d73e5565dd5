  // A new action of the menu whose handler is the callable, with the shortcut given (none
  // without it).
  QAction* addAction(QMenu* menu, const QString& text, PyObject* callable, const QKeySequence& shortcut = QKeySequence())
  {
    QAction* action = TarnwickCallableAction::add(menu, text, callable);
    action->setShortcut(shortcut);
    return action;
  }
  QAction* addAction(QMenu* menu, const QIcon& icon, const QString& text, PyObject* callable,
                     const QKeySequence& shortcut = QKeySequence())
  {
    QAction* action = addAction(menu, text, callable, shortcut);
    action->setIcon(icon);
    return action;
  }
