  // A plain property of the object that holds a QObject is written and read through its bound
  // setter and getter, as its attribute is (item.parent = other is item.setParentItem(other)):
  // the object keeps, takes over and records as a part what it is given, and a read records what
  // it answers. Any other value and any other property (a signal's handler, a part of a value
  // type's property, what QML declares) go through Qt's write and read, which answer as Qt does.
  // The static forms are those of a QQmlProperty made for the call, as Qt's are.
  PyObject* write(QQmlProperty* self, PyObject* value)
  {
    const QMetaProperty property = metaPropertyOf(*self);
    if (const int written =
          property.isValid() ? TarnwickBindingSupport::writePropertyBySetter(self->object(), property, value) : 0) {
      if (written < 0) {
        return nullptr;
      }
      // Qt's write drops a binding QML holds on the property, whatever it writes: given the value
      // the setter left, which the setter then has no need to change.
      if (property.isReadable()) {
        self->write(self->read());
      }
      return Py_NewRef(Py_True);
    }
    QVariant variant;
    if (!TarnwickBindingSupport::variantFromPython(value, variant)) {
      return nullptr;
    }
    return PyBool_FromLong(self->write(variant));
  }
  PyObject* read(QQmlProperty* self)
  {
    if (const QMetaProperty property = metaPropertyOf(*self); property.isValid()) {
      if (PyObject* value = TarnwickBindingSupport::readPropertyByGetter(self->object(), property);
          value || PyErr_Occurred()) {
        return value;
      }
    }
    return TarnwickBindingSupport::variantToPython(self->read());
  }
  PyObject* static_QQmlProperty_write(TarnwickNotNull<QObject*> object, const QString& name, PyObject* value)
  {
    QQmlProperty property(object, name);
    return write(&property, value);
  }
  PyObject* static_QQmlProperty_write(TarnwickNotNull<QObject*> object, const QString& name, PyObject* value,
                                      TarnwickNotNull<QQmlContext*> context)
  {
    QQmlProperty property(object, name, context);
    return write(&property, value);
  }
  PyObject* static_QQmlProperty_write(TarnwickNotNull<QObject*> object, const QString& name, PyObject* value,
                                      TarnwickNotNull<QQmlEngine*> engine)
  {
    QQmlProperty property(object, name, engine);
    return write(&property, value);
  }
  PyObject* static_QQmlProperty_read(TarnwickNotNull<const QObject*> object, const QString& name)
  {
    QQmlProperty property(const_cast<QObject*>(object), name);
    return read(&property);
  }
  PyObject* static_QQmlProperty_read(TarnwickNotNull<const QObject*> object, const QString& name,
                                     TarnwickNotNull<QQmlContext*> context)
  {
    QQmlProperty property(const_cast<QObject*>(object), name, context);
    return read(&property);
  }
  PyObject* static_QQmlProperty_read(TarnwickNotNull<const QObject*> object, const QString& name,
                                     TarnwickNotNull<QQmlEngine*> engine)
  {
    QQmlProperty property(const_cast<QObject*>(object), name, engine);
    return read(&property);
  }

  // Qt connects the property's notify signal to the method and calls it itself: the guards of a
  // QObject the signal carries (an item's parentChanged()) go ahead of that connection, so that the
  // method deleting it runs after them, not before the Python handlers' guards.
  bool connectNotifySignal(QQmlProperty* self, TarnwickNotNull<QObject*> dest, TarnwickNotNull<const char*> slot)
  {
    keepGuardsAheadOfNotifySignal(*self);
    return self->connectNotifySignal(dest, slot);
  }
  bool connectNotifySignal(QQmlProperty* self, TarnwickNotNull<QObject*> dest, int method)
  {
    keepGuardsAheadOfNotifySignal(*self);
    return self->connectNotifySignal(dest, method);
  }

private:
  static void keepGuardsAheadOfNotifySignal(const QQmlProperty& property)
  {
    if (property.type() == QQmlProperty::Property && property.object() && property.hasNotifySignal()) {
      TarnwickBindingSupport::keepGuardsAhead(property.object(), property.property().notifySignalIndex());
    }
  }
  // The meta property the QQmlProperty names on its object; invalid for a signal's handler and for
  // a part of a value type's property (font.pixelSize), whose name is longer than the property's
  // and which Qt writes by writing the whole value.
  static QMetaProperty metaPropertyOf(const QQmlProperty& property)
  {
    if (property.type() != QQmlProperty::Property || !property.object()) {
      return QMetaProperty();
    }
    const QMetaProperty meta = property.property();
    return property.name() == QString::fromUtf8(meta.name()) ? meta : QMetaProperty();
  }
