  // The name of the default connection, which addDatabase, database and contains use when no
  // name is given (QSqlDatabase::defaultConnection), on the class and on its objects.
  QString static_QSqlDatabase_defaultConnectionName() { return QLatin1StringView(QSqlDatabase::defaultConnection); }
