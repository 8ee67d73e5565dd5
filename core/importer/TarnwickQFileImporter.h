#pragma once
// The default file access of the importer, on QFile and QFileInfo: the file system as it is.
// Its calls behave as TarnwickImportFileInterface says.
#include "TarnwickImportFileInterface.h"

class TARNWICK_EXPORT TarnwickQFileImporter : public TarnwickImportFileInterface
{
public:
  TarnwickQFileImporter() {}
  ~TarnwickQFileImporter() override {}
  QByteArray readFileAsBytes(const QString& filename) override;
  QByteArray readSourceFile(const QString& filename, bool& ok) override;
  bool exists(const QString& filename) override;
  bool isEggArchive(const QString& filename) override;
  QDateTime lastModifiedDate(const QString& filename) override;
};
