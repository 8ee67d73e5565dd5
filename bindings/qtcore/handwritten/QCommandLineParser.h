  // QCommandLineParser's own translation function (context "QCommandLineParser").
  QString static_QCommandLineParser_tr(const char* sourceText) { return QCommandLineParser::tr(sourceText); }
  QString static_QCommandLineParser_tr(const char* sourceText, const char* disambiguation)
  {
    return QCommandLineParser::tr(sourceText, disambiguation);
  }
  QString static_QCommandLineParser_tr(const char* sourceText, const char* disambiguation, int n)
  {
    return QCommandLineParser::tr(sourceText, disambiguation, n);
  }
