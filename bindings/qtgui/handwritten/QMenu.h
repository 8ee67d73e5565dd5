  // A new action of the menu whose handler is the callable, with the shortcut given (none
  // without it).
  QAction* addAction(QMenu* self, const QString& text, PyObject* callable, const QKeySequence& shortcut = QKeySequence())
  {
    QAction* action = TarnwickCallableAction::add(self, text, callable);
    action->setShortcut(shortcut);
    return action;
  }
  QAction* addAction(QMenu* self, const QIcon& icon, const QString& text, PyObject* callable,
                     const QKeySequence& shortcut = QKeySequence())
  {
    QAction* action = addAction(self, text, callable, shortcut);
    action->setIcon(icon);
    return action;
  }
