  // The engine reads the reply from the device on its own thread until the job is gone, and
  // does not own it; the job is only lent to a handler's Python code, so nothing in Python
  // can keep the device alive long enough. C++ takes the device over and deletes it after
  // the job, unless another object owns it.
  void reply(QWebEngineUrlRequestJob* self, const QByteArray& contentType,
             TarnwickPassOwnershipToCPP<TarnwickNotNull<QIODevice*>> device)
  {
    QIODevice* given = device;
    if (!given->parent()) {
      QObject::connect(self, &QObject::destroyed, given, &QObject::deleteLater);
    }
    self->reply(contentType, given);
  }
