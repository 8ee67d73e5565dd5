  // The class's tr() comes from a macro: its texts are translated in its own context.
  QString static_QSystemSemaphore_tr(TarnwickNotNull<const char*> sourceText, const char* disambiguation, int n)
  {
    return QCoreApplication::translate("QSystemSemaphore", sourceText, disambiguation, n);
  }
  QString static_QSystemSemaphore_tr(TarnwickNotNull<const char*> sourceText, const char* disambiguation)
  {
    return QCoreApplication::translate("QSystemSemaphore", sourceText, disambiguation);
  }
  QString static_QSystemSemaphore_tr(TarnwickNotNull<const char*> sourceText)
  {
    return QCoreApplication::translate("QSystemSemaphore", sourceText);
  }
