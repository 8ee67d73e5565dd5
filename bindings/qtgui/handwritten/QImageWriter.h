  // QImageWriter's own translation function (context "QImageWriter").
  QString static_QImageWriter_tr(TarnwickNotNull<const char*> sourceText) { return QImageWriter::tr(sourceText); }
  // Equal texts with different disambiguations can have different translations; without a match,
  // Qt looks the text up without one.
  QString static_QImageWriter_tr(TarnwickNotNull<const char*> sourceText, const char* disambiguation)
  {
    return QImageWriter::tr(sourceText, disambiguation);
  }
  // A negative n counts as no number: %n then stays in the text.
  QString static_QImageWriter_tr(TarnwickNotNull<const char*> sourceText, const char* disambiguation, int n)
  {
    return QImageWriter::tr(sourceText, disambiguation, n);
  }
