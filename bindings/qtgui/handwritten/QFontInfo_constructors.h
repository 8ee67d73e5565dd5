  // Qt has no default constructor: without an argument, the information of the default font.
  QFontInfo* new_QFontInfo() { return new QFontInfo(QFont()); }
