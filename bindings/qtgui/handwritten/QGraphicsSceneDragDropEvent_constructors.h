  // Qt leaves a new event's drop and proposed actions unset, which Python would then read as
  // actions no enum has: they start as no action.
  QGraphicsSceneDragDropEvent* new_QGraphicsSceneDragDropEvent(QEvent::Type type = QEvent::None)
  {
    auto* event = new TarnwickShell_QGraphicsSceneDragDropEvent(type);
    event->setDropAction(Qt::IgnoreAction);
    event->setProposedAction(Qt::IgnoreAction);
    return event;
  }
