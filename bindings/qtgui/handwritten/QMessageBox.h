  // Qt connects the box's buttonClicked() to a member that takes a button, else its finished(),
  // and calls that member itself: the guards of the button go ahead of that connection, so that
  // the member deleting the button runs after them, not before the Python handlers' guards.
  void open(QMessageBox* self, TarnwickNotNull<QObject*> receiver, const char* member)
  {
    if (member && strchr(member, '*')) {
      TarnwickBindingSupport::keepGuardsAhead(self, self->metaObject()->indexOfSignal("buttonClicked(QAbstractButton*)"));
    }
    self->open(receiver, member);
  }
