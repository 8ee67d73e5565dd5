  // Qt's inline fontFamily takes the first of the family list, which is empty until a family
  // is set: the empty text then.
  QString fontFamily(QTextCharFormat* self) const
  {
    const QStringList families = self->fontFamilies().toStringList();
    return families.isEmpty() ? QString() : families.first();
  }
