#pragma once
// The file access through which imports and compiled-code loading read files.
// A host may give its own implementation to serve modules from its own storage.
#include "TarnwickExport.h"

#include <QByteArray>
#include <QDateTime>
#include <QString>

// The runtime calls these from the import hook and its file calls (evalFile, parseFile), on
// the thread that imports, with the interpreter lock held: an implementation must not block
// waiting for another thread that runs Python. They report failure by their results only.
class TARNWICK_EXPORT TarnwickImportFileInterface
{
public:
  virtual ~TarnwickImportFileInterface() {}
  //! The file's bytes (compiled code); empty when it cannot be read.
  virtual QByteArray readFileAsBytes(const QString& filename) = 0;
  //! The source's text; ok false when it cannot be read.
  virtual QByteArray readSourceFile(const QString& filename, bool& ok) = 0;
  //! Whether the file or folder exists.
  virtual bool exists(const QString& filename) = 0;
  //! Whether the path is an egg archive, which the import hook refuses.
  virtual bool isEggArchive(const QString& filename) = 0;
  //! The file's modification time (invalid when unknown), compared with compiled code's.
  virtual QDateTime lastModifiedDate(const QString& filename) = 0;
  //! True makes cached compiled code count as current whatever the source's date.
  virtual bool ignoreUpdatedPythonSourceFiles() { return false; }
  //! Told the name of every module the import hook has loaded.
  virtual void importedModule(const QString& module) { Q_UNUSED(module); }
};
