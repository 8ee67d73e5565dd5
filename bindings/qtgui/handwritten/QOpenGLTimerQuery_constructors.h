  // Qt 6.4 destroys a query only while the context it was made in is current (else it reads
  // through a null context), and frees a pointer that only create() in a desktop OpenGL 3.3
  // context sets: a query made from Python is never destroyed. Its parent, which is never
  // destroyed either, keeps it until the process ends.
  QOpenGLTimerQuery* new_QOpenGLTimerQuery()
  {
    static QObject* const keeper = new QObject;
    return new TarnwickShell_QOpenGLTimerQuery(keeper);
  }
