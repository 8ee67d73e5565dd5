  // A property that holds a QObject is written and read through its bound setter and getter, as
  // its attribute is (obj.document = doc is obj.setDocument(doc)): the object keeps, takes over and
  // records as a part what it is given, and a read records what it answers. Any other value, and a
  // property the object's class does not answer by its name, goes through Qt's write and read,
  // which answer as Qt does.
  PyObject* write(QMetaProperty* self, TarnwickNotNull<QObject*> obj, PyObject* value)
  {
    refuseOtherType(*self, obj, "write");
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
    refuseOtherType(*self, obj, "read");
    if (PyObject* value = TarnwickBindingSupport::readPropertyByGetter(obj, *self); value || PyErr_Occurred()) {
      return value;
    }
    return TarnwickBindingSupport::variantToPython(self->read(obj));
  }

private:
  // Qt reads and writes a QObject class's property through the object's own meta call by the
  // property's index, whatever class the property belongs to: an object of another class answers
  // with its own property of that index (or, beyond its properties, not at all), and where that
  // one is of another type, Qt would take the one value for the other. A gadget's property Qt
  // reads and writes through the gadget's own code, which takes any object for a gadget.
  static void refuseOtherType(const QMetaProperty& property, const QObject* object, const char* call)
  {
    const QMetaObject* meta = object->metaObject();
    const QMetaObject* owner = property.enclosingMetaObject();
    if (!property.isValid() || meta->inherits(owner)) {
      return;
    }
    const int index = property.propertyIndex();
    if (owner->inherits(&QObject::staticMetaObject) &&
        (index >= meta->propertyCount() || meta->property(index).metaType() == property.metaType())) {
      return;
    }
    throw TarnwickRefusal(PyExc_ValueError, std::string("QMetaProperty.") + call + "(): " + property.name() +
                                              " is a property of " + owner->className() + ", and the object is a " +
                                              meta->className() + ": take the property from its own metaObject()");
  }
