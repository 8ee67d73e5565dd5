  // QCommandLineParser's own translation function (context "QCommandLineParser"): Qt reads the text; the
  // disambiguation, null by default, may be None.
  QString static_QCommandLineParser_tr(TarnwickNotNull<const char*> sourceText) { return QCommandLineParser::tr(sourceText); }
  QString static_QCommandLineParser_tr(TarnwickNotNull<const char*> sourceText, const char* disambiguation)
  {
    return QCommandLineParser::tr(sourceText, disambiguation);
  }
  QString static_QCommandLineParser_tr(TarnwickNotNull<const char*> sourceText, const char* disambiguation, int n)
  {
    return QCommandLineParser::tr(sourceText, disambiguation, n);
  }
