#pragma once
// The runtime's private part. Each layer below the runtime keeps its state in a part of its
// own, which it reaches through that part's instance(); the private part is made of those
// parts, constructed from the ground up, plus what only the runtime uses (evaluation, errors,
// the host's hooks into start-up). Code of the runtime and tests reach every part through it.
#include "Tarnwick.h"
#include "TarnwickClassRegistration.h"
#include "TarnwickClassRegistry.h"
#include "TarnwickDynamicMetaObject.h"
#include "TarnwickImporterSettings.h"
#include "TarnwickSignalHandlers.h"
#include "TarnwickWrapping.h"

#include <QObject>

class TarnwickConfigAPI;
class TarnwickDebugAPI;

class TARNWICK_EXPORT TarnwickPrivate : public QObject,
                                        public TarnwickClassRegistry,
                                        public TarnwickClassRegistration,
                                        public TarnwickWrapping,
                                        public TarnwickSignalHandlers,
                                        public TarnwickDynamicMetaObject,
                                        public TarnwickImporterSettings
{
  Q_OBJECT

public:
  TarnwickPrivate();
  ~TarnwickPrivate() override;

  //! Makes a module by running a code object; the module is entered in sys.modules.
  TarnwickObjectPtr createModule(const QString& name, PyObject* code);

  //! The printable call signature of a Python function, method or class; empty when none.
  QString getSignature(PyObject* object);

  // Members below are in declaration order; the destructor releases them in reverse, before
  // the layers' parts.
  TarnwickObjectPtr _sourceFileLoader;
  TarnwickObjectPtr _sourcelessFileLoader;
  //! The last exception an error report replaced in sys (a list of the old sys.last_exc and
  //! the older names' values), kept until the next event: see Tarnwick::handleError.
  TarnwickObjectPtr _replacedLastExceptions;

  TarnwickDebugAPI* _debugAPI = nullptr;  //!< child of this object

  int _initFlags = 0;
  int _tarnwickObjectPtrTypeId = 0;
  int _tarnwickSafeObjectPtrTypeId = 0;

  bool _hadError = false;
  bool _systemExitExceptionHandlerEnabled = false;
  TarnwickEndingExceptionHook* _endingExceptionCallback = nullptr;
  void* _endingExceptionContext = nullptr;

  TarnwickConfigAPI* _configAPI = nullptr;  //!< child of this object
};
