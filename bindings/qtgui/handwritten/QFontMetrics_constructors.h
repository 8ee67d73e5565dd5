  // Qt has no default constructor: without an argument, the metrics of the default font.
  QFontMetrics* new_QFontMetrics() { return new QFontMetrics(QFont()); }
