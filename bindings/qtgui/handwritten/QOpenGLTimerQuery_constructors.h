  // Qt 6.4 frees a query's pointer to its OpenGL 3.3 functions, which only create() in a desktop
  // OpenGL 3.3 context sets, and destroys a query only while the context it was made in is
  // current (else it reads through a null context): a query is made only in such a context and
  // created at once, and is never destroyed. Its parent, which is never destroyed either, keeps
  // it until the process ends.
  QOpenGLTimerQuery* new_QOpenGLTimerQuery()
  {
    const QOpenGLContext* context = QOpenGLContext::currentContext();
    if (!context || context->isOpenGLES() || context->format().version() < qMakePair(3, 3)) {
      throw TarnwickRefusal(PyExc_RuntimeError, "QOpenGLTimerQuery(): needs a current desktop OpenGL 3.3 context");
    }
    static QObject* const keeper = new QObject;
    auto* query = new TarnwickShell_QOpenGLTimerQuery(keeper);
    query->create();
    return query;
  }
