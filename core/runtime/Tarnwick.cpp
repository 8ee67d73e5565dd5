// Start-up and shutdown of the runtime.
#include "Tarnwick.h"

#include "TarnwickArgumentFrame.h"
#include "TarnwickBindingSupport.h"
#include "TarnwickWrapperRecords.h"
#include "TarnwickClassInfo.h"
#include "TarnwickClassWrapper.h"
#include "TarnwickConfigAPI.h"
#include "TarnwickDebugAPI.h"
#include "TarnwickConversion.h"
#include "TarnwickErrorReporter.h"
#include "TarnwickDiagnostics.h"
#include "TarnwickImport.h"
#include "TarnwickImportFileInterface.h"
#include "TarnwickInstanceWrapper.h"
#include "TarnwickMetaObjectWrapper.h"
#include "TarnwickPrivate.h"
#include "TarnwickProperty.h"
#include "TarnwickSignalReceiver.h"
#include "TarnwickSignal.h"
#include "TarnwickSlot.h"
#include "TarnwickSlotDecorator.h"
#include "TarnwickSlotInfo.h"
#include "TarnwickStartupConverters.h"
#include "TarnwickStdDecorators.h"
#include "TarnwickStdRedirect.h"
#include "TarnwickWrapperRegistry.h"

Tarnwick* Tarnwick::_self = nullptr;
int Tarnwick::_uniqueModuleCount = 0;

namespace {

// Class infos, method infos and the Python objects that point to them do not survive
// cleanup, so the runtime is started at most once per process.
bool s_runtimeWasStopped = false;

// The conversion layer's view of the private part's registries, entered while the private part
// lives.
class PrivateWrapperRegistry final : public TarnwickWrapperRegistry
{
public:
  void enter(TarnwickPrivate* priv)
  {
    _priv = priv;
    setCurrent(priv ? this : nullptr);
  }

  TarnwickClassInfo* getClassInfo(const QByteArray& className) override { return _priv->getClassInfo(className); }
  PyObject* wrapQObject(QObject* object) override { return _priv->wrapQObject(object); }
  PyObject* wrapPtr(void* pointer, const QByteArray& className, bool passOwnership) override
  {
    return _priv->wrapPtr(pointer, className, passOwnership);
  }
  void* unwrapForeignWrapper(const QByteArray& className, PyObject* object) override
  {
    return _priv->unwrapForeignWrapper(className, object);
  }
  PyObject* createEnumValueInstance(PyObject* enumType, unsigned int value) override
  {
    return _priv->createEnumValueInstance(enumType, value);
  }
  bool watchedObjectGone(const TarnwickInstanceWrapper* wrapper) override
  {
    return TarnwickInstanceWrapper_watchedObjectGone(wrapper);
  }
  PyObject* raiseWatchedObjectGone(const TarnwickInstanceWrapper* wrapper) override
  {
    return TarnwickInstanceWrapper_raiseWatchedObjectGone(wrapper);
  }

private:
  TarnwickPrivate* _priv = nullptr;
};

PrivateWrapperRegistry s_wrapperRegistry;

// The runtime module's definition; its name is set at start-up.
QByteArray s_runtimeModuleName;
PyModuleDef s_runtimeModuleDef = {PyModuleDef_HEAD_INIT, nullptr, nullptr, -1, nullptr,
                                  nullptr, nullptr, nullptr, nullptr};

// One row of the type-readiness table: the type, what to prepare and the number its
// failure message carries.
struct TypeToReady
{
  PyTypeObject* type;
  const char* name;
  int line;
};

// Starts the interpreter with the program name "Tarnwick", optionally without "site".
void startInterpreter(bool skipSite)
{
  PyConfig config;
  PyConfig_InitPythonConfig(&config);
  config.parse_argv = 0;
  config.configure_c_stdio = 0;  // the host's stdio is left as it is
  if (skipSite) {
    config.site_import = 0;
  }
  PyStatus status = PyConfig_SetString(&config, &config.program_name, L"Tarnwick");
  if (!PyStatus_Exception(status)) {
    status = Py_InitializeFromConfig(&config);
  }
  PyConfig_Clear(&config);
  if (PyStatus_Exception(status)) {
    TarnwickDiagnostics::line(QByteArray("could not start the Python interpreter: ") +
                              (status.err_msg ? status.err_msg : "unknown error"));
  }
}

// Reads one attribute of a module into a handle; a missing attribute leaves it null.
void readModuleAttribute(TarnwickObjectPtr& module, const char* name, TarnwickObjectPtr& into)
{
  into.fromVariant(module.getVariable(QString::fromLatin1(name)));
}

// The 16 Qt helper functions, static functions of the class "Qt" made from the standard
// decorators, become module-level functions of the packages "QtCore" and "Qt".
void publishQtHelperFunctions(TarnwickPrivate* priv)
{
  static const char* const names[] = {"SIGNAL",   "SLOT",   "qAbs",          "qBound", "qDebug", "qWarning",
                                      "qCritical", "qFatal", "qFuzzyCompare", "qMax",   "qMin",   "qRound",
                                      "qRound64", "qVersion", "qrand",        "qsrand"};
  PyObject* qtCore = priv->packageByName("QtCore");
  PyObject* qt = priv->packageByName("Qt");
  TarnwickClassInfo* info = priv->getClassInfo(QByteArray("Qt"));
  PyObject* qtClass = info ? info->classWrapper() : nullptr;
  for (const char* name : names) {
    PyObject* function = qtClass ? PyObject_GetAttrString(qtClass, name) : nullptr;
    if (!function) {
      PyErr_Clear();
      TarnwickDiagnostics::line(QByteArray("method not found ") + name);
      continue;
    }
    // PyModule_AddObject takes over one reference only on success.
    Py_INCREF(function);
    if (!qtCore || PyModule_AddObject(qtCore, name, function) < 0) {
      Py_DECREF(function);
      PyErr_Clear();
      TarnwickDiagnostics::line(QByteArray("failed to add ") + name + " to QtCore");
    }
    Py_INCREF(function);
    if (!qt || PyModule_AddObject(qt, name, function) < 0) {
      Py_DECREF(function);
      PyErr_Clear();
      TarnwickDiagnostics::line(QByteArray("failed to add ") + name + " to Qt");
    }
    Py_DECREF(function);
  }
}

// The Qt message types as ints of "QtCore" and "Qt"; a failure here prints nothing.
void publishMessageTypes(TarnwickPrivate* priv)
{
  static const struct
  {
    const char* name;
    long value;
  } messageTypes[] = {{"QtDebugMsg", 0}, {"QtWarningMsg", 1}, {"QtCriticalMsg", 2}, {"QtFatalMsg", 3},
                      {"QtSystemMsg", 2}};
  for (const char* package : {"QtCore", "Qt"}) {
    PyObject* module = priv->packageByName(package);
    for (const auto& entry : messageTypes) {
      if (!module || PyModule_AddIntConstant(module, entry.name, entry.value) < 0) {
        PyErr_Clear();
      }
    }
  }
}

// The declaration types of Python classes: "Slot", "Signal" and "Property" in "QtCore".
void publishDeclarationTypes(TarnwickPrivate* priv)
{
  PyObject* qtCore = priv->packageByName("QtCore");
  const struct
  {
    const char* name;
    PyTypeObject* type;
  } types[] = {{"Slot", &TarnwickSlotDecorator_Type},
               {"Signal", &TarnwickSignalFunction_Type},
               {"Property", &TarnwickProperty_Type}};
  for (const auto& entry : types) {
    PyObject* type = reinterpret_cast<PyObject*>(entry.type);
    Py_INCREF(type);
    if (!qtCore || PyModule_AddObject(qtCore, entry.name, type) < 0) {
      Py_DECREF(type);
      PyErr_Clear();
    }
  }
}

}  // namespace

// ---------------------------------------------------------------- private part

TarnwickPrivate::TarnwickPrivate()
  : TarnwickClassRegistry(this)
  , TarnwickClassRegistration(static_cast<TarnwickClassRegistry&>(*this))
  , TarnwickWrapping(static_cast<TarnwickClassRegistry&>(*this), static_cast<TarnwickClassRegistration&>(*this))
{
  _debugAPI = new TarnwickDebugAPI(this);
  _configAPI = new TarnwickConfigAPI(this);
  _helpHook = [](TarnwickClassInfo* info) { return Tarnwick::self()->helpCalled(info); };
  s_wrapperRegistry.enter(this);
  TarnwickErrorReporter::setHandler([](bool printStack) { return Tarnwick::self()->handleError(printStack); });
}

TarnwickPrivate::~TarnwickPrivate()
{
  TarnwickErrorReporter::setHandler(nullptr);
  deleteClassInfos();
  TarnwickMethodInfo::cleanupCachedMethodInfos();
  TarnwickArgumentFrame::cleanupFreeList();
  s_wrapperRegistry.enter(nullptr);
}

// ---------------------------------------------------------------- singleton

void Tarnwick::init(int flags, const QByteArray& moduleName)
{
  if (_self) {
    return;
  }
  if (s_runtimeWasStopped) {
    TarnwickDiagnostics::line("Tarnwick::init: the runtime cannot be started again after cleanup");
    return;
  }
  Tarnwick* instance = new Tarnwick(flags, moduleName);
  _self = instance;
  TarnwickPrivate* priv = instance->_p;

  // Object handles as Qt meta types (container run 0).
  TarnwickStartupConverters::registerObjectHandleTypes(priv->_tarnwickObjectPtrTypeId,
                                                       priv->_tarnwickSafeObjectPtrTypeId);

  // importlib's file loaders, used by parseFileWithPythonLoaders.
  TarnwickObjectPtr machinery = instance->importModule("importlib.machinery");
  if (machinery) {
    readModuleAttribute(machinery, "SourceFileLoader", priv->_sourceFileLoader);
    readModuleAttribute(machinery, "SourcelessFileLoader", priv->_sourcelessFileLoader);
  }

  // asyncio support, unless the host turned it off (an empty value counts as set).
  if (qgetenv("TARNWICK_DISABLE_ASYNCIO").isNull()) {
    TarnwickObjectPtr asyncio = instance->importModule("asyncio");
    if (asyncio) {
      readModuleAttribute(asyncio, "ensure_future", priv->_asyncioEnsureFuture);
      readModuleAttribute(asyncio, "Future", priv->_asyncioFuture);
    }
  }

  priv->setupSharedLibrarySuffixes();

  // Container run 1: object lists, numbers, string views, pairs, lists of pairs, integer maps.
  TarnwickStartupConverters::registerValueContainers();

  // Built-in value types of "QtCore" and "QtGui", and the class "Qt".
  TarnwickBindingSupport::runStartupRegistrations();

  // Standard decorators of every QObject, all decorator kinds; the runtime owns them.
  priv->addDecorators(new TarnwickStdDecorators(), TarnwickPrivate::DecoEverything);

  // The class "QMetaObject" of package "QtCore", before container run 2.
  priv->registerCPPClass("QMetaObject", nullptr, "QtCore", TarnwickCreateObject<TarnwickWrapper_QMetaObject>);

  // Container run 2: lists of the wrapped value classes.
  TarnwickStartupConverters::registerKnownClassLists();

  publishQtHelperFunctions(priv);
  publishMessageTypes(priv);

  // "Debug" and then "Config" into the runtime module with addObject.
  instance->addObject(priv->_runtimeModule, QStringLiteral("Debug"), priv->_debugAPI);
  instance->addObject(priv->_runtimeModule, QStringLiteral("Config"), priv->_configAPI);

  publishDeclarationTypes(priv);

  PyErr_Clear();
}

void Tarnwick::setEnableThreadSupport(bool enabled)
{
  TarnwickGILScope::setGILScopeEnabled(enabled);
  TarnwickSlotInfo::setGlobalShouldAllowThreads(enabled);
}

Tarnwick* Tarnwick::self()
{
  return _self;
}

void Tarnwick::cleanup()
{
  if (!_self) {
    return;
  }
  // Receivers first: they release their callables while the runtime still exists.
  _self->removeSignalHandlers();
  // _self still points to the singleton while it is destroyed.
  delete _self;
  _self = nullptr;
  s_runtimeWasStopped = true;
}

Tarnwick::Tarnwick(int flags, const QByteArray& moduleName)
  : QObject(nullptr)
{
  _p = new TarnwickPrivate();
  _p->_initFlags = flags;

  if (!(flags & HostOwnsInterpreter)) {
    startInterpreter(flags & SkipSiteImport);
  }

  static const TypeToReady types[] = {
    {&TarnwickSlotFunction_Type, "TarnwickSlotFunction_Type", 355},
    {&TarnwickSignalFunction_Type, "TarnwickSignalFunction_Type", 361},
    {&TarnwickSlotDecorator_Type, "TarnwickSlotDecorator_Type", 367},
    {&TarnwickProperty_Type, "TarnwickProperty_Type", 373},
    {&TarnwickBoolResult_Type, "TarnwickBoolResult_Type", 379},
    {&TarnwickClassWrapper_Type, "TarnwickClassWrapper_Type", 387},
    {&TarnwickInstanceWrapper_Type, "TarnwickInstanceWrapper_Type", 395},
    {&TarnwickStdOutRedirectType, "TarnwickStdOutRedirectType", 402},
    {&TarnwickStdInRedirectType, "TarnwickStdInRedirectType", 409},
  };
  for (const TypeToReady& t : types) {
    if (t.type == &TarnwickBoolResult_Type) {
      t.type->tp_new = PyType_GenericNew;
    } else if (t.type == &TarnwickClassWrapper_Type) {
      t.type->tp_base = &PyType_Type;
    }
    if (PyType_Ready(t.type) < 0) {
      if (t.type == &TarnwickInstanceWrapper_Type) {
        handleError(true);
      }
      TarnwickDiagnostics::line(QByteArray("could not initialize ") + t.name, "Tarnwick", t.line);
    }
    Py_INCREF(t.type);
  }

  initTarnwickModule(flags & CaptureOutput, moduleName);
}

Tarnwick::~Tarnwick()
{
  delete _p;
  _p = nullptr;
}

void Tarnwick::initTarnwickModule(bool redirectStdOut, const QByteArray& moduleName)
{
  s_runtimeModuleName = moduleName.isEmpty() ? QByteArray("Tarnwick") : moduleName;
  s_runtimeModuleDef.m_name = s_runtimeModuleName.constData();

  _p->_runtimeModule.setNewRef(PyModule_Create2(&s_runtimeModuleDef, 1013));
  _p->_runtimeModuleName = s_runtimeModuleName;

  Py_INCREF(&TarnwickBoolResult_Type);
  if (PyModule_AddObject(_p->_runtimeModule, "BoolResult", reinterpret_cast<PyObject*>(&TarnwickBoolResult_Type)) < 0) {
    Py_DECREF(&TarnwickBoolResult_Type);
  }

  TarnwickObjectPtr sys;
  sys.setNewRef(PyImport_ImportModule("sys"));
  PyObject* stdOut = PySys_GetObject("stdout");
  PyObject* stdErr = PySys_GetObject("stderr");
  PySys_SetObject("tarnwick_original_stdout", stdOut ? stdOut : Py_None);
  PySys_SetObject("tarnwick_original_stderr", stdErr ? stdErr : Py_None);

  TarnwickObjectPtr out;
  out.setNewRef(TarnwickStdOutRedirectType.tp_new(&TarnwickStdOutRedirectType, nullptr, nullptr));
  reinterpret_cast<TarnwickStdOutRedirect*>(out.object())->_cb = Tarnwick::stdOutRedirectCB;
  TarnwickObjectPtr err;
  err.setNewRef(TarnwickStdOutRedirectType.tp_new(&TarnwickStdOutRedirectType, nullptr, nullptr));
  reinterpret_cast<TarnwickStdOutRedirect*>(err.object())->_cb = Tarnwick::stdErrRedirectCB;
  PySys_SetObject("tarnwick_stdout", out);
  PySys_SetObject("tarnwick_stderr", err);

  setRedirectStdOutCallbackEnabled(redirectStdOut);

  PyObject* names = PySys_GetObject("builtin_module_names");
  if (names && PyTuple_Check(names)) {
    const Py_ssize_t size = PyTuple_GET_SIZE(names);
    TarnwickObjectPtr extended;
    extended.setNewRef(PyTuple_New(size + 1));
    for (Py_ssize_t i = 0; i < size; i++) {
      PyObject* item = PyTuple_GET_ITEM(names, i);
      Py_INCREF(item);
      PyTuple_SET_ITEM(extended.object(), i, item);
    }
    PyTuple_SET_ITEM(extended.object(), size, PyUnicode_FromString(s_runtimeModuleName.constData()));
    PySys_SetObject("builtin_module_names", extended);
  }

  PyObject* modules = PyImport_GetModuleDict();
  PyDict_SetItemString(modules, s_runtimeModuleName.constData(), _p->_runtimeModule);
}

// ---------------------------------------------------------------- registration

void Tarnwick::registerClass(const QMetaObject* metaObject, const char* package, TarnwickWrapperMaker* wrapperMaker,
                             TarnwickShellBinder* shellBinder)
{
  _p->registerClass(metaObject, package, wrapperMaker, shellBinder, nullptr, 0);
}

void Tarnwick::registerCPPClass(const char* className, const char* parentClassName, const char* package,
                                TarnwickWrapperMaker* wrapperMaker, TarnwickShellBinder* shellBinder)
{
  _p->registerCPPClass(className, parentClassName, package, wrapperMaker, shellBinder, nullptr, 0);
}

void Tarnwick::registerQObjectClassNames(const QStringList& names)
{
  _p->registerQObjectClassNames(names);
}

bool Tarnwick::addParentClass(const char* typeName, const char* parentTypeName, int upcastingOffset)
{
  return _p->addParentClass(typeName, parentTypeName, upcastingOffset);
}

void Tarnwick::addPolymorphicHandler(const char* typeName, TarnwickDownCastHook* cb)
{
  _p->addPolymorphicHandler(typeName, cb);
}

void Tarnwick::addDecorators(QObject* object)
{
  _p->addDecorators(object, TarnwickPrivate::DecoEverything);
}

void Tarnwick::addClassDecorators(QObject* object)
{
  _p->addDecorators(object, TarnwickPrivate::DecoStaticMethods | TarnwickPrivate::DecoConstructors
                              | TarnwickPrivate::DecoDestructors);
}

void Tarnwick::addInstanceDecorators(QObject* object)
{
  _p->addDecorators(object, TarnwickPrivate::DecoInstanceMethods);
}

void Tarnwick::clearNotFoundCachedMembers()
{
  _p->clearNotFoundCachedMembers();
}

// ---------------------------------------------------------------- signal handlers

bool Tarnwick::addSignalHandler(QObject* sender, const char* signal, PyObject* callable)
{
  return _p->addSignalHandler(sender, signal, callable);
}

bool Tarnwick::addSignalHandler(QObject* sender, const char* signal, PyObject* module, const QString& callableName)
{
  TarnwickObjectPtr callable = lookupCallable(module, callableName);
  if (!callable) {
    PyErr_Clear();
    return false;
  }
  return _p->addSignalHandler(sender, signal, callable);
}

bool Tarnwick::removeSignalHandler(QObject* sender, const char* signal, PyObject* callable)
{
  return _p->removeSignalHandler(sender, signal, callable);
}

bool Tarnwick::removeSignalHandler(QObject* sender, const char* signal, PyObject* module,
                                   const QString& callableName)
{
  TarnwickObjectPtr callable = lookupCallable(module, callableName);
  if (!callable) {
    // Without a callable nothing is removed (a null callable would remove every handler).
    PyErr_Clear();
    return false;
  }
  return _p->removeSignalHandler(sender, signal, callable);
}

void Tarnwick::removeSignalHandlers()
{
  _p->removeAllSignalReceivers();
}
