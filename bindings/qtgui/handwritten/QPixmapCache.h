  // Qt gives the key its new entry through a const reference; the caller's key object is the
  // one that must name it afterwards, not a copy made for the call.
  bool static_QPixmapCache_replace(TarnwickNotNull<QPixmapCache::Key*> key, const QPixmap& pixmap)
  {
    QPixmapCache::Key* target = key;
    if (!target->isValid()) {
      return false;
    }
    QPixmapCache::remove(*target);
    *target = QPixmapCache::insert(pixmap);
    return target->isValid();
  }
