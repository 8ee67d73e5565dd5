  // Qt 6.4 destroys a monitor only while the context it was made in is current (else it reads
  // through a null context): a monitor made from Python is never destroyed. Its parent, which
  // is never destroyed either, keeps it until the process ends.
  QOpenGLTimeMonitor* new_QOpenGLTimeMonitor()
  {
    static QObject* const keeper = new QObject;
    return new TarnwickShell_QOpenGLTimeMonitor(keeper);
  }
