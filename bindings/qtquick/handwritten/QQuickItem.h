  // QML calls these names with its own argument list (the meta object's forms taking a
  // QQmlV4Function*), which Python cannot make: what the typed forms above do not take is
  // refused here, before it reaches them.
  PyObject* mapFromGlobal(QQuickItem*, PyObject*) { return tarnwickQmlOnlyForm("mapFromGlobal"); }
  PyObject* mapFromItem(QQuickItem*, PyObject*) { return tarnwickQmlOnlyForm("mapFromItem"); }
  PyObject* mapToGlobal(QQuickItem*, PyObject*) { return tarnwickQmlOnlyForm("mapToGlobal"); }
  PyObject* mapToItem(QQuickItem*, PyObject*) { return tarnwickQmlOnlyForm("mapToItem"); }
