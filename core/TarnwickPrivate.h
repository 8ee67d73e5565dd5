#pragma once
// The runtime's private part: every registry of the interpreter runtime, the metadata,
// the Python types and the conversion layer hangs off this one object.
#include "Tarnwick.h"

#include <QHash>
#include <QList>
#include <QMultiHash>
#include <QObject>

class TarnwickClassInfo;
class TarnwickImportFileInterface;

class TARNWICK_EXPORT TarnwickPrivate : public QObject
{
  Q_OBJECT

public:
  TarnwickPrivate();
  ~TarnwickPrivate() override;

  //! Fills the file suffixes of C extension modules, read by the import hook.
  void setupSharedLibrarySuffixes();
  //! Makes a module by running a code object; the module is entered in sys.modules.
  TarnwickObjectPtr createModule(const QString& name, PyObject* code);

  const QStringList& sharedLibrarySuffixes() const { return _sharedLibrarySuffixes; }

  // Members below are in declaration order; the destructor releases them in reverse.
  //! Every registered class, owned.
  QHash<QByteArray, TarnwickClassInfo*> _knownClassInfos;

  TarnwickObjectPtr _runtimeModule;
  QByteArray _runtimeModuleName;

  TarnwickImportFileInterface* _importInterface = nullptr;         //!< given by the host, not owned
  TarnwickImportFileInterface* _defaultImportInterface = nullptr;  //!< a TarnwickQFileImporter, owned

  QStringList _importIgnorePaths;
  QStringList _sharedLibrarySuffixes;

  TarnwickObjectPtr _sourceFileLoader;
  TarnwickObjectPtr _sourcelessFileLoader;
  TarnwickObjectPtr _asyncioEnsureFuture;
  TarnwickObjectPtr _asyncioFuture;
  TarnwickObjectPtr _taskDoneCallback;

  int _initFlags = 0;
  int _tarnwickObjectPtrTypeId = 0;
  int _tarnwickSafeObjectPtrTypeId = 0;

  bool _hadError = false;
  bool _systemExitExceptionHandlerEnabled = false;
};
