#pragma once
// What the import hook serves from: the file interface a host gave (else the runtime's own,
// which reads through QFile), the paths it leaves to other hooks, and the file suffixes of C
// extension modules.
//
// The importer layer's part of the runtime's private part; instance() is null before start-up
// and after cleanup.
#include "TarnwickExport.h"

#include <QStringList>

class TarnwickImportFileInterface;

class TARNWICK_EXPORT TarnwickImporterSettings
{
public:
  //! The running runtime's importer settings, else null.
  static TarnwickImporterSettings* instance() { return _instance; }

  //! The host's file interface, else the default one.
  TarnwickImportFileInterface* importInterface() const
  {
    return _importInterface ? _importInterface : _defaultImportInterface;
  }
  //! Fills the file suffixes of C extension modules, read by the import hook.
  void setupSharedLibrarySuffixes();
  const QStringList& sharedLibrarySuffixes() const { return _sharedLibrarySuffixes; }

  TarnwickImportFileInterface* _importInterface = nullptr;         //!< given by the host, not owned
  TarnwickImportFileInterface* _defaultImportInterface = nullptr;  //!< a TarnwickQFileImporter, owned
  QStringList _importIgnorePaths;
  QStringList _sharedLibrarySuffixes;

protected:
  TarnwickImporterSettings();
  ~TarnwickImporterSettings();
  TarnwickImporterSettings(const TarnwickImporterSettings&) = delete;
  TarnwickImporterSettings& operator=(const TarnwickImporterSettings&) = delete;

private:
  inline static TarnwickImporterSettings* _instance = nullptr;
};
