#pragma once
// The file access through which imports and compiled-code loading read files.
// A host may give its own implementation to serve modules from its own storage.
#include "TarnwickExport.h"

#include <QByteArray>
#include <QDateTime>
#include <QString>

class TARNWICK_EXPORT TarnwickImportFileInterface
{
public:
  virtual ~TarnwickImportFileInterface() {}
  virtual QByteArray readFileAsBytes(const QString& filename) = 0;
  virtual QByteArray readSourceFile(const QString& filename, bool& ok) = 0;
  virtual bool exists(const QString& filename) = 0;
  virtual bool isEggArchive(const QString& filename) = 0;
  virtual QDateTime lastModifiedDate(const QString& filename) = 0;
  //! True makes cached compiled code count as current whatever the source's date.
  virtual bool ignoreUpdatedPythonSourceFiles() { return false; }
  //! Told the name of every module the import hook has loaded.
  virtual void importedModule(const QString& module) { Q_UNUSED(module); }
};
