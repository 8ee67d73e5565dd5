  // Qt's inline forms read the display role for the name; these ask the index's own model for
  // the roles the model keeps the name and icon under, so a Python data() answers for both.
  QIcon fileIcon(QFileSystemModel* self, const QModelIndex& index)
  {
    return qvariant_cast<QIcon>(index.data(QFileSystemModel::FileIconRole));
  }
  QString fileName(QFileSystemModel* self, const QModelIndex& index)
  {
    return index.data(QFileSystemModel::FileNameRole).toString();
  }
