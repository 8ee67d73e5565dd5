  // QImageReader's own translation function (context "QImageReader").
  QString static_QImageReader_tr(TarnwickNotNull<const char*> sourceText) { return QImageReader::tr(sourceText); }
  // The disambiguation, unlike the text, may be null: the text is then looked up without one.
  QString static_QImageReader_tr(TarnwickNotNull<const char*> sourceText, const char* disambiguation)
  {
    return QImageReader::tr(sourceText, disambiguation);
  }
  // n picks the plural form and replaces %n: 3 turns "%n files" into "3 files".
  QString static_QImageReader_tr(TarnwickNotNull<const char*> sourceText, const char* disambiguation, int n)
  {
    return QImageReader::tr(sourceText, disambiguation, n);
  }
