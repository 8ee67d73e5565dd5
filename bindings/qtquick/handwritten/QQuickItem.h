  // QML calls these names with its own argument list (the meta object's forms taking a
  // QQmlV4Function*), which Python cannot make: what the typed forms above do not take is
  // refused here, before it reaches them.
  PyObject* mapFromGlobal(QQuickItem* self, PyObject*) { return tarnwickQmlOnlyForm("mapFromGlobal"); }
  PyObject* mapFromItem(QQuickItem* self, PyObject*) { return tarnwickQmlOnlyForm("mapFromItem"); }
  PyObject* mapToGlobal(QQuickItem* self, PyObject*) { return tarnwickQmlOnlyForm("mapToGlobal"); }
  PyObject* mapToItem(QQuickItem* self, PyObject*) { return tarnwickQmlOnlyForm("mapToItem"); }
