  // A property that holds a QObject is written and read through its bound setter and getter, as
  // its attribute is (obj.document = doc is obj.setDocument(doc)): the object keeps, takes over and
  // records as a part what it is given, and a read records what it answers. Any other value, and a
  // property the object's class does not answer by its name, goes through Qt's write and read,
  // which answer as Qt does.
  PyObject* write(QMetaProperty* self, TarnwickNotNull<QObject*> obj, PyObject* value)
  {
    if (const int written = TarnwickBindingSupport::writePropertyBySetter(obj, *self, value)) {
      return written > 0 ? Py_NewRef(Py_True) : nullptr;
    }
    QVariant variant;
    if (!TarnwickBindingSupport::variantFromPython(value, variant)) {
      return nullptr;
    }
    return PyBool_FromLong(self->write(obj, variant));
  }
  PyObject* read(QMetaProperty* self, TarnwickNotNull<const QObject*> obj)
  {
    if (PyObject* value = TarnwickBindingSupport::readPropertyByGetter(obj, *self); value || PyErr_Occurred()) {
      return value;
    }
    return TarnwickBindingSupport::variantToPython(self->read(obj));
  }
