#pragma once
// The runtime's private part: every registry of the interpreter runtime, the metadata,
// the Python types and the conversion layer hangs off this one object.
#include "Tarnwick.h"
#include "TarnwickRegistrationTypes.h"

#include <QHash>
#include <QList>
#include <QMultiHash>
#include <QObject>
#include <QPair>
#include <QPointer>

class QMetaMethod;
class TarnwickClassWrapper;
class TarnwickConfigAPI;
class TarnwickMethodInfo;
class TarnwickSignalReceiver;
class TarnwickClassInfo;
struct TarnwickInstanceWrapper;
class TarnwickImportFileInterface;
class TarnwickDebugAPI;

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

  //! The printable call signature of a Python function, method or class; empty when none
  //! (TarnwickMemberQueries.cpp).
  QString getSignature(PyObject* object);

  // --- signal handlers (TarnwickSignalHandlers.cpp)
  //! Connects the signal (text with its code character) to the callable; false when the
  //! sender has no such signal.
  bool addSignalHandler(QObject* sender, const char* signal, PyObject* callable);
  //! Removes the handlers equal to callable, or every handler of the signal for null.
  bool removeSignalHandler(QObject* sender, const char* signal, PyObject* callable);
  //! Forgets a receiver that is being destroyed.
  void removeSignalReceiver(TarnwickSignalReceiver* receiver);

  // --- coroutines (TarnwickCoroutines.cpp)
  //! Schedules a coroutine object on asyncio; the task, or null for anything else.
  TarnwickObjectPtr checkAndRunCoroutine(const TarnwickObjectPtr& object);
  TarnwickObjectPtr createAsyncioFuture();
  void setTaskDoneCallback(const TarnwickObjectPtr& callable);

  // --- Python subclasses and shells (TarnwickDynamicMetaObject.cpp)
  //! The meta object of a shell's Python class (built on first use), else base.
  const QMetaObject* getDynamicMetaObject(TarnwickInstanceWrapper* wrapper, const QMetaObject* base);
  const QMetaObject* setupDynamicMetaObjectChain(TarnwickClassWrapper* type, const QMetaObject* base);
  const QMetaObject* buildDynamicMetaObject(TarnwickClassWrapper* type, const QMetaObject* superClass);
  //! Serves a meta call beyond the C++ class: id is the absolute index the shell received.
  int handleMetaCall(QObject* object, TarnwickInstanceWrapper* wrapper, QMetaObject::Call call, int id,
                     void** arguments);
  void callMethodInPython(QMetaMethod& method, TarnwickInstanceWrapper* wrapper, void** arguments);
  //! Reports a Python override result that does not convert to the C++ return type.
  void handleVirtualOverloadReturnError(const char* methodName, const TarnwickMethodInfo* methodInfo,
                                        PyObject* result);
  //! A shell object is being destroyed: cut its Python wrapper loose.
  void shellClassDeleted(void* shellObject);

  // --- class registration (TarnwickRegistration.cpp)
  void registerClass(const QMetaObject* metaObject, const char* package = nullptr,
                     TarnwickWrapperMaker* wrapperMaker = nullptr, TarnwickShellBinder* shellBinder = nullptr,
                     PyObject* module = nullptr, int protocolFlags = 0);
  void registerCPPClass(const char* className, const char* parentClassName = nullptr, const char* package = nullptr,
                        TarnwickWrapperMaker* wrapperMaker = nullptr, TarnwickShellBinder* shellBinder = nullptr,
                        PyObject* module = nullptr, int protocolFlags = 0);
  //! Publishes the enums and static functions of a namespace wrapper as module-level names.
  void registerGlobalNamespace(const char* className, const char* package, TarnwickWrapperMaker* wrapperMaker,
                               const QMetaObject& metaObject, PyObject* module = nullptr);
  //! A module to import when the class is first asked for.
  void registerLazyClass(const QByteArray& name, const QByteArray& moduleToImport);
  void registerQObjectClassNames(const QStringList& names);
  bool isKnownQObjectClassName(const QByteArray& name) const { return _knownQObjectClassNames.contains(name); }
  void addPolymorphicHandler(const char* className, TarnwickDownCastHook* hook);
  bool addParentClass(const char* className, const char* parentClassName, int offset);

  TarnwickClassInfo* getClassInfo(const QByteArray& className);
  TarnwickClassInfo* getClassInfo(const QMetaObject* metaObject);
  TarnwickClassInfo* lookupClassInfoAndCreateIfNotPresent(const char* className);
  //! The package module runtime module name + "." + package ("private" for none); borrowed.
  PyObject* packageByName(const char* package);

  void createTarnwickClassWrapper(TarnwickClassInfo* info, const char* package, PyObject* module = nullptr);
  PyObject* createNewTarnwickClassWrapper(TarnwickClassInfo* info, PyObject* module, const QByteArray& pythonName);
  //! The class info handed over to the class object being allocated; read once.
  TarnwickClassInfo* currentClassInfoForClassWrapperCreation();
  PyObject* createNewTarnwickEnumWrapper(const char* enumName, PyObject* parent);
  PyObject* createEnumValueInstance(PyObject* enumType, unsigned int value);

  // --- decorator registration (TarnwickDecoratorRegistration.cpp)
  enum DecoratorKind {
    DecoStaticMethods = 1,
    DecoConstructors = 2,
    DecoDestructors = 4,
    DecoInstanceMethods = 8,
    DecoEverything = 0xffff
  };
  //! Registers the accepted slots of a decorator object and takes ownership of it.
  void addDecorators(QObject* decoratorObject, int decoratorKinds);

  // --- wrapping C++ objects (TarnwickWrapping.cpp)
  //! None for null, else the object's one wrapper (new reference).
  PyObject* wrapQObject(QObject* object);
  //! None for null, else the pointer's wrapper of the most derived known class (new reference).
  PyObject* wrapPtr(void* pointer, const QByteArray& className, bool passOwnership = false);
  //! A new wrapper of the class, filled from C++ and entered in the wrapper map (new reference).
  TarnwickInstanceWrapper* createNewTarnwickInstanceWrapper(QObject* object, TarnwickClassInfo* info,
                                                            void* plainPointer = nullptr);
  //! The live wrapper of the pointer (borrowed), dropping a stale entry; null when none.
  TarnwickInstanceWrapper* findWrapperAndRemoveUnused(void* pointer);
  void addWrapperPointer(void* pointer, TarnwickInstanceWrapper* wrapper);
  void removeWrapperPointer(void* pointer);
  //! The marker tuple ("dummy",): calling a wrapped class with it makes an empty wrapper.
  static PyObject* dummyTuple();
  void* unwrapForeignWrapper(const QByteArray& className, PyObject* object);
  bool isMethodDescriptor(PyObject* object) const;
  PyObject* wrapMemoryAsBuffer(const void* data, Py_ssize_t size);
  PyObject* wrapMemoryAsBuffer(void* data, Py_ssize_t size);

  // Members below are in declaration order; the destructor releases them in reverse.
  //! The live Python wrapper of each wrapped pointer (no reference counted).
  QHash<void*, TarnwickInstanceWrapper*> _wrappedObjects;
  //! The QObject a wrapper with watchesObject set depends on (cleared by Qt when it dies),
  //! and its class name for the error of a later use.
  struct WatchedObject
  {
    QPointer<QObject> object;
    QByteArray className;
  };
  QHash<const TarnwickInstanceWrapper*, WatchedObject> _watchedObjects;
  //! Every registered class, owned.
  QHash<QByteArray, TarnwickClassInfo*> _knownClassInfos;
  //! Names declared as QObject classes.
  QHash<QByteArray, bool> _knownQObjectClassNames;
  //! Class name to the module to import when the class is first asked for.
  QHash<QByteArray, QByteArray> _knownLazyClasses;
  //! The Python signal handlers: one receiver per connection, by (sender, signal index).
  QMultiHash<QPair<QObject*, int>, TarnwickSignalReceiver*> _signalReceivers;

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

  TarnwickObjectReleasedHook* _noLongerWrappedCB = nullptr;
  TarnwickObjectWrappedHook* _wrappedCB = nullptr;
  TarnwickMissingAttributeHook* _missingAttributeCB = nullptr;
  QList<TarnwickCppWrapperFactory*> _cppWrapperFactories;          //!< not owned
  QList<TarnwickForeignWrapperFactory*> _foreignWrapperFactories;  //!< not owned
  TarnwickProfilingHook* _profilingCB = nullptr;
  TarnwickDebugAPI* _debugAPI = nullptr;  //!< child of this object

  //! Package name to its module (borrowed from sys.modules).
  QHash<QByteArray, PyObject*> _packages;
  //! Hand-over slot for the class object being created.
  TarnwickClassInfo* _currentClassInfoForClassWrapperCreation = nullptr;

  int _initFlags = 0;
  int _tarnwickObjectPtrTypeId = 0;
  int _tarnwickSafeObjectPtrTypeId = 0;

  bool _hadError = false;
  bool _systemExitExceptionHandlerEnabled = false;

  TarnwickConfigAPI* _configAPI = nullptr;  //!< child of this object
};
