// The singleton Tarnwick and its private part: start-up and shutdown, errors and the
// standard streams, evaluation, import paths, the hooks a host plugs in, and the member
// queries of completion and help.
#include "Tarnwick.h"
#include "TarnwickThreadContext.h"

#include "TarnwickArgumentFrame.h"
#include "TarnwickBindingSupport.h"
#include "TarnwickClassInfo.h"
#include "TarnwickClassWrapper.h"
#include "TarnwickConfigAPI.h"
#include "TarnwickConversion.h"
#include "TarnwickDebugAPI.h"
#include "TarnwickDiagnostics.h"
#include "TarnwickErrorReporter.h"
#include "TarnwickEventLoopLock.h"
#include "TarnwickInterpreterEnd.h"
#include "TarnwickEvaluator.h"
#include "TarnwickImport.h"
#include "TarnwickImportFileInterface.h"
#include "TarnwickInstanceWrapper.h"
#include "TarnwickMetaObjectWrapper.h"
#include "TarnwickPackageFinder.h"
#include "TarnwickPendingReleases.h"
#include "TarnwickPrivate.h"
#include "TarnwickProperty.h"
#include "TarnwickDeletion.h"
#include "TarnwickSignal.h"
#include "TarnwickSignalReceiver.h"
#include "TarnwickSlot.h"
#include "TarnwickSlotDecorator.h"
#include "TarnwickSlotInfo.h"
#include "TarnwickStartupConverters.h"
#include "TarnwickStdDecorators.h"
#include "TarnwickStdRedirect.h"
#include "TarnwickWrapperRecords.h"

#include <QDir>
#include <QFile>
#include <QThread>
#include <QThreadPool>
#include <cstdio>
#include <iostream>

Tarnwick* Tarnwick::_self = nullptr;
int Tarnwick::_uniqueModuleCount = 0;

namespace {

// Class infos, method infos and the Python objects that point to them do not survive
// cleanup, so the runtime is started at most once per process.
bool s_runtimeWasStopped = false;

// What an object handle does to its module or dict (TarnwickObjectPtr's evaluation, variables
// and calls), done by the singleton, entered while the private part lives.
class HandleEvaluator final : public TarnwickEvaluator
{
public:
  void enter(bool up) { setCurrent(up ? this : nullptr); }

  QVariant evalScript(PyObject* object, const QString& script, int start) override
  {
    return Tarnwick::self()->evalScript(object, script, start);
  }
  void evalFile(PyObject* object, const QString& filename) override { Tarnwick::self()->evalFile(object, filename); }
  QVariant evalCode(PyObject* object, PyObject* code) override { return Tarnwick::self()->evalCode(object, code); }
  void addObject(PyObject* object, const QString& name, QObject* qobject) override
  {
    Tarnwick::self()->addObject(object, name, qobject);
  }
  void addVariable(PyObject* object, const QString& name, const QVariant& value) override
  {
    Tarnwick::self()->addVariable(object, name, value);
  }
  void removeVariable(PyObject* object, const QString& name) override
  {
    Tarnwick::self()->removeVariable(object, name);
  }
  QVariant getVariable(PyObject* object, const QString& name) override
  {
    return Tarnwick::self()->getVariable(object, name);
  }
  QVariant call(PyObject* object, const QString& callable, const QVariantList& args,
                const QVariantMap& kwargs) override
  {
    return Tarnwick::self()->call(object, callable, args, kwargs);
  }
  QVariant call(PyObject* callable, const QVariantList& args, const QVariantMap& kwargs) override
  {
    return Tarnwick::self()->call(callable, args, kwargs);
  }
};

HandleEvaluator s_handleEvaluator;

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
  TarnwickClassInfo* info = priv->getClassInfo(QByteArray("Qt"));
  PyObject* qtClass = info ? info->classWrapper() : nullptr;
  for (const char* name : names) {
    PyObject* function = qtClass ? PyObject_GetAttrString(qtClass, name) : nullptr;
    if (!function) {
      PyErr_Clear();
      TarnwickDiagnostics::line(QByteArray("method not found ") + name);
      continue;
    }
    for (const char* package : {"QtCore", "Qt"}) {
      PyObject* module = priv->packageByName(package);
      if (!module || PyModule_AddObjectRef(module, name, function) < 0) {
        PyErr_Clear();
        TarnwickDiagnostics::line(QByteArray("failed to add ") + name + " to " + package);
      }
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
    if (!qtCore || PyModule_AddObjectRef(qtCore, entry.name, reinterpret_cast<PyObject*>(entry.type)) < 0) {
      PyErr_Clear();
    }
  }
}

// What a plain interpreter does at the end of a program before it tears anything down, done
// while the runtime still serves the code that runs: non-daemon threads are joined, then the
// atexit handlers run. What either raises is printed, as Python prints it at exit.
void finishPythonProgram()
{
  static const char* const steps[][2] = {{"threading", "_shutdown"}, {"atexit", "_run_exitfuncs"}};
  for (const auto& step : steps) {
    TarnwickObjectPtr name;
    name.setNewRef(PyUnicode_FromString(step[0]));
    TarnwickObjectPtr module;
    module.setNewRef(name ? PyImport_GetModule(name) : nullptr);
    if (!module) {
      // Not imported: nothing of it to finish.
      PyErr_Clear();
      continue;
    }
    TarnwickObjectPtr result;
    result.setNewRef(PyObject_CallMethod(module, step[1], nullptr));
    if (!result) {
      PyErr_WriteUnraisable(module);
    }
  }
}

// The running QThreads of the script's Python classes whose run() is Python's: one an atexit
// handler started may not have entered Python yet, and is waited for as those inside are.
QList<QPointer<QThread>> startedPythonThreads(TarnwickPrivate* priv)
{
  QList<QPointer<QThread>> started;
  TarnwickObjectPtr name;
  name.setNewRef(PyUnicode_InternFromString("run"));
  priv->_wrappedObjects.forEach([&](const void*, TarnwickInstanceWrapper* wrapper) {
    // Asked of the class, not of the object: a Python class's meta object may not be built yet.
    TarnwickClassInfo* info = wrapper->isShellObject ? wrapper->classInfo() : nullptr;
    QThread* thread = info && info->inherits("QThread") ? static_cast<QThread*>(wrapper->liveObject()) : nullptr;
    // The wrapped class's own members are not in the types' dictionaries: a function found
    // there is the Python class's.
    PyObject* run = thread && name ? _PyType_Lookup(Py_TYPE(wrapper), name) : nullptr;
    if (run && PyFunction_Check(run) && thread->isRunning()) {
      started.append(thread);
    }
  });
  return started;
}

}  // namespace

// ---------------------------------------------------------------- private part

TarnwickPrivate::TarnwickPrivate()
  : TarnwickClassRegistry(this)
  , TarnwickClassRegistration(static_cast<TarnwickClassRegistry&>(*this))
  , TarnwickWrapping(static_cast<TarnwickClassRegistry&>(*this), &TarnwickClassRegistration::registerClassMetWhileWrapping)
{
  _debugAPI = new TarnwickDebugAPI(this);
  _configAPI = new TarnwickConfigAPI(this);
  _helpHook = [](TarnwickClassInfo* info) { return Tarnwick::self()->helpCalled(info); };
}

TarnwickPrivate::~TarnwickPrivate()
{
  TarnwickErrorReporter::setHandler(nullptr);
  s_handleEvaluator.enter(false);
  deleteClassInfos();
  TarnwickMethodInfo::cleanupCachedMethodInfos();
  TarnwickArgumentFrame::cleanupFreeList();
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
  // From now on the layers below report Python errors as the singleton does, and object
  // handles evaluate through it.
  TarnwickErrorReporter::setHandler([](bool printStack) { return Tarnwick::self()->handleError(printStack); });
  s_handleEvaluator.enter(true);
  TarnwickPrivate* priv = instance->_p;
  // deleteLater() and sendPostedEvents() from Python must not free an object under Qt's own call.
  TarnwickDeletion::install();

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
  if (enabled) {
    // Python threads run while the host's own app.exec() waits for events.
    TarnwickEventLoopLock::install();
  }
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
  // The interpreter's end begins: it, or the host's own once cleanup has returned.
  TarnwickThreadContext::interpreterRuns(false);
  // Python jobs still running on Qt's pool would go on using what is freed below.
  TarnwickEventLoopLock::waitForGlobalThreadPool();
  const bool runtimeStartedPython = !(_self->_p->_initFlags & HostOwnsInterpreter) &&
                                    TarnwickThreadContext::python() != TarnwickPythonState::NoInterpreter;
  if (runtimeStartedPython) {
    finishPythonProgram();
    // Jobs the atexit handlers queued.
    TarnwickEventLoopLock::waitForGlobalThreadPool();
    // Threads still inside Python (a QThread's run(), a worker's handler) get a moment to leave
    // it; then none enters it again, nor takes the lock back, while the interpreter ends.
    TarnwickInterpreterEnd::holdThenClose(startedPythonThreads(_self->_p));
  }
  // Receivers first: they release their callables while the runtime still exists. None is
  // connected after them.
  _self->_p->stopTakingHandlers();
  _self->removeSignalHandlers();
  // What deletions let go of that waits for an event the script's end leaves no room for.
  TarnwickPendingReleases::releaseBeforeInterpreterEnds();
  if (runtimeStartedPython) {
    // The interpreter ends as at the end of a plain program: its objects are released (files
    // flushed and closed, the C++ objects Python owns deleted) while the runtime that
    // deletes them is still there.
    Py_FinalizeEx();
    // A handle the host lets go of from now on, on any thread, lets its object go untouched.
    TarnwickInterpreterEnd::interpreterFinalized();
  }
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
  // From now until cleanup nothing ends the interpreter: the answer to whether Python may run
  // needs no more than whether a thread holds its lock.
  if (TarnwickThreadContext::python() != TarnwickPythonState::NoInterpreter) {
    TarnwickThreadContext::interpreterRuns(true);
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

  PyModule_AddObjectRef(_p->_runtimeModule, "BoolResult", reinterpret_cast<PyObject*>(&TarnwickBoolResult_Type));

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
    TarnwickObjectPtr runtimeName;
    runtimeName.setNewRef(Py_BuildValue("(s)", s_runtimeModuleName.constData()));
    TarnwickObjectPtr extended;
    extended.setNewRef(runtimeName ? PySequence_Concat(names, runtimeName) : nullptr);
    if (extended) {
      PySys_SetObject("builtin_module_names", extended);
    }
  }

  PyObject* modules = PyImport_GetModuleDict();
  PyDict_SetItemString(modules, s_runtimeModuleName.constData(), _p->_runtimeModule);
  TarnwickPackageFinder::install(_p->_runtimeModule);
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

// ---------------------------------------------------------------- errors and standard streams
//
// Error reporting and the redirection of Python's standard streams.

namespace {

// Printing an error makes it the last exception sys keeps (sys.last_exc and the older names).
// The one it replaces goes then, and its traceback's frames with it, which may hold the last
// reference to an object Qt is working with right now: a scene whose item's override raised
// once before, while Qt polishes its items. The replaced values are let go at the next event.
void keepReplacedLastException(TarnwickPrivate* p)
{
  static const char* const names[] = {"last_exc", "last_type", "last_value", "last_traceback"};
  PyObject* raised = PyErr_GetRaisedException();
  for (const char* name : names) {
    PyObject* replaced = PySys_GetObject(name);   // borrowed
    if (!replaced || replaced == Py_None) {
      continue;
    }
    if (!p->_replacedLastExceptions) {
      p->_replacedLastExceptions.setNewRef(PyList_New(0));
      if (!p->_replacedLastExceptions) {
        PyErr_Clear();
        break;
      }
      QMetaObject::invokeMethod(
        p,
        [p] {
          TarnwickGILScope gil;
          if (TarnwickThreadContext::pythonRuns()) {
            p->_replacedLastExceptions = nullptr;
          }
        },
        Qt::QueuedConnection);
    }
    if (PyList_Append(p->_replacedLastExceptions, replaced) < 0) {
      PyErr_Clear();
    }
  }
  PyErr_SetRaisedException(raised);
}

}  // namespace

bool Tarnwick::handleError(bool printStack)
{
  if (!PyErr_Occurred()) {
    clearError();
    return false;
  }
  if (_p->_endingExceptionCallback
      && (PyErr_ExceptionMatches(PyExc_SystemExit) || PyErr_ExceptionMatches(PyExc_KeyboardInterrupt))) {
    PyObject* exception = PyErr_GetRaisedException();
    const bool taken = _p->_endingExceptionCallback(exception, _p->_endingExceptionContext);
    if (taken) {
      Py_DECREF(exception);
      clearError();
      return false;
    }
    PyErr_SetRaisedException(exception);
  }
  if (_p->_systemExitExceptionHandlerEnabled && PyErr_ExceptionMatches(PyExc_SystemExit)) {
    PyObject* exception = PyErr_GetRaisedException();
    fflush(stdout);
    int exitCode = 0;
    PyObject* code = PyObject_GetAttrString(exception, "code");
    if (!code) {
      PyErr_Clear();
      code = Py_NewRef(exception);
    }
    if (PyLong_Check(code)) {
      exitCode = int(PyLong_AsLong(code));
      PyErr_Clear();
    } else if (code != Py_None) {
      PyObject* stdErr = PySys_GetObject("stderr");
      if (stdErr && stdErr != Py_None) {
        PyFile_WriteObject(code, stdErr, Py_PRINT_RAW);
      } else {
        PyObject_Print(code, stderr, Py_PRINT_RAW);
        fflush(stderr);
      }
      PyErr_Clear();
      PySys_WriteStderr("\n");
      exitCode = 1;
    }
    Py_DECREF(code);
    Py_DECREF(exception);
    Q_EMIT systemExitExceptionRaised(exitCode);
    clearError();
    return false;
  }
  if (printStack) {
    keepReplacedLastException(_p);
    PyErr_Print();
  } else {
    PyObject* exception = PyErr_GetRaisedException();
    // The exception carries its own traceback, which the display prints whatever traceback
    // it is given: it is taken off for the display and put back afterwards.
    PyObject* ownTraceback = PyException_GetTraceback(exception);
    if (ownTraceback) {
      PyException_SetTraceback(exception, Py_None);
    }
    PyErr_DisplayException(exception);
    if (ownTraceback) {
      PyException_SetTraceback(exception, ownTraceback);
      Py_DECREF(ownTraceback);
    }
    Py_DECREF(exception);
  }
  _p->_hadError = true;
  return true;
}

bool Tarnwick::hadError() const
{
  return _p->_hadError;
}

void Tarnwick::clearError()
{
  _p->_hadError = false;
}

void Tarnwick::setSystemExitExceptionHandlerEnabled(bool value)
{
  _p->_systemExitExceptionHandlerEnabled = value;
}

bool Tarnwick::systemExitExceptionHandlerEnabled() const
{
  return _p->_systemExitExceptionHandlerEnabled;
}

void Tarnwick::setEndingExceptionCallback(TarnwickEndingExceptionHook* callback, void* context)
{
  _p->_endingExceptionCallback = callback;
  _p->_endingExceptionContext = context;
}

void Tarnwick::stdOutRedirectCB(const QString& str)
{
  if (_self) {
    Q_EMIT _self->pythonStdOut(str);
  } else {
    std::cout << str.toUtf8().constData() << std::endl;
  }
}

void Tarnwick::stdErrRedirectCB(const QString& str)
{
  if (_self) {
    Q_EMIT _self->pythonStdErr(str);
  } else {
    std::cerr << str.toUtf8().constData() << std::endl;
  }
}

namespace {

// Sets sys.<target> to sys.<source> when the source attribute exists.
void setSysStream(const char* target, const char* source)
{
  PyObject* stream = PySys_GetObject(source);
  if (stream) {
    PySys_SetObject(target, stream);
  }
}

}  // namespace

void Tarnwick::setRedirectStdOutCallbackEnabled(bool enabled)
{
  if (enabled) {
    setSysStream("stdout", "tarnwick_stdout");
    setSysStream("stderr", "tarnwick_stderr");
  } else {
    setSysStream("stdout", "tarnwick_original_stdout");
    setSysStream("stderr", "tarnwick_original_stderr");
  }
}

bool Tarnwick::redirectStdOutCallbackEnabled() const
{
  PyObject* redirect = PySys_GetObject("tarnwick_stdout");
  PyObject* current = PySys_GetObject("stdout");
  if (!redirect || !current) {
    return false;
  }
  const int equal = PyObject_RichCompareBool(redirect, current, Py_EQ);
  if (equal < 0) {
    PyErr_Clear();
  }
  return equal == 1;
}

void Tarnwick::setRedirectStdInCallback(TarnwickStdInReadHook* callback, void* callbackData)
{
  if (!callback) {
    TarnwickDiagnostics::line("Tarnwick::setRedirectStdInCallback - callback parameter is NULL !");
    return;
  }
  if (!PySys_GetObject("tarnwick_original_stdin")) {
    PyObject* stdIn = PySys_GetObject("stdin");
    PySys_SetObject("tarnwick_original_stdin", stdIn ? stdIn : Py_None);
  }
  TarnwickObjectPtr input;
  input.setNewRef(TarnwickStdInRedirectType.tp_new(&TarnwickStdInRedirectType, nullptr, nullptr));
  if (!input) {
    return;
  }
  auto* redirect = reinterpret_cast<TarnwickStdInRedirect*>(input.object());
  redirect->_cb = callback;
  redirect->_callData = callbackData;
  PySys_SetObject("stdin", input);
  PySys_SetObject("tarnwick_stdin", input);
}

void Tarnwick::setRedirectStdInCallbackEnabled(bool enabled)
{
  setSysStream("stdin", enabled ? "tarnwick_stdin" : "tarnwick_original_stdin");
}

// ---------------------------------------------------------------- evaluation
//
// Evaluation of code, modules, variables and calls.

namespace {

// The namespace dict of a module or dict, or null for any other object.
PyObject* namespaceDict(PyObject* object)
{
  if (PyModule_Check(object)) {
    return PyModule_GetDict(object);
  }
  if (PyDict_Check(object)) {
    return object;
  }
  return nullptr;
}

// Adds a value to a module, a dict or any other object's attributes, taking over the
// reference to value. A failure leaves its Python error set for the caller.
void addToNamespace(PyObject* object, const QString& name, PyObject* value)
{
  const QByteArray key = name.toUtf8();
  if (PyModule_Check(object)) {
    if (PyModule_AddObject(object, key.constData(), value) < 0) {
      Py_DECREF(value);
    }
  } else if (PyDict_Check(object)) {
    PyDict_SetItemString(object, key.constData(), value);
    Py_DECREF(value);
  } else {
    PyObject_SetAttrString(object, key.constData(), value);
    Py_DECREF(value);
  }
}

// Converts a result for the host. A conversion that fails (a container that contains
// itself) leaves a Python error behind, which is reported like any other error.
QVariant resultToVariant(Tarnwick* runtime, PyObject* result)
{
  QVariant converted = TarnwickConv::PyObjToQVariant(result);
  if (PyErr_Occurred()) {
    runtime->handleError(true);
  }
  return converted;
}

// Runs code in a namespace and converts its result.
QVariant runCode(Tarnwick* runtime, PyObject* code, PyObject* globals, PyObject* locals)
{
  // The host's deletions before the call have returned: the code sees what they let go of gone.
  TarnwickPendingReleases::release();
  TarnwickObjectPtr r;
  r.setNewRef(PyEval_EvalCode(code, globals, locals));
  if (!r) {
    runtime->handleError(true);
    return QVariant();
  }
  return resultToVariant(runtime, r);
}

// Compiles source text and runs it as Python runs a string given to exec or eval: the
// globals get __builtins__ when they lack it.
QVariant runString(Tarnwick* runtime, const QString& script, int start, PyObject* globals, PyObject* locals)
{
  TarnwickObjectPtr code;
  code.setNewRef(TarnwickImport::compileSource(QStringLiteral("<string>"), script.toUtf8(), start));
  if (code && !PyDict_GetItemString(globals, "__builtins__")
      && PyDict_SetItemString(globals, "__builtins__", PyEval_GetBuiltins()) < 0) {
    code = nullptr;
  }
  if (!code) {
    runtime->handleError(true);
    return QVariant();
  }
  return runCode(runtime, code, globals, locals);
}

}  // namespace

TarnwickObjectPtr Tarnwick::getMainModule()
{
  PyObject* modules = PyImport_GetModuleDict();
  return TarnwickObjectPtr(modules ? PyDict_GetItemString(modules, "__main__") : nullptr);
}

TarnwickObjectPtr Tarnwick::importModule(const QString& name)
{
  TarnwickObjectPtr module;
  module.setNewRef(PyImport_ImportModule(name.toUtf8().constData()));
  return module;
}

QVariant Tarnwick::evalCode(PyObject* object, PyObject* code)
{
  QVariant result;
  clearError();
  if (!object) {
    return result;
  }
  if (!code) {
    handleError(true);
    return result;
  }
  TarnwickObjectPtr globals;
  TarnwickObjectPtr locals;
  if (PyModule_Check(object)) {
    globals = PyModule_GetDict(object);
    locals = globals;
  } else if (PyDict_Check(object)) {
    globals = object;
    locals = object;
  } else {
    locals.setNewRef(PyObject_GetAttrString(object, "__dict__"));
    TarnwickObjectPtr moduleName;
    moduleName.setNewRef(PyObject_GetAttrString(object, "__module__"));
    if (moduleName) {
      TarnwickObjectPtr module;
      module.setNewRef(PyImport_Import(moduleName));
      if (module) {
        globals.setNewRef(PyObject_GetAttrString(module, "__dict__"));
      }
    }
  }
  if (!globals || !locals) {
    handleError(true);
    return result;
  }
  return runCode(this, code, globals, locals);
}

QVariant Tarnwick::evalScript(PyObject* object, const QString& script, int start)
{
  clearError();
  if (!object) {
    return QVariant();
  }
  PyObject* dict = namespaceDict(object);
  if (!dict) {
    // Nothing ran; handleError only clears the flag when no Python error is pending.
    handleError(true);
    return QVariant();
  }
  return runString(this, script, start, dict, dict);
}

QVariant Tarnwick::evalScript(const QString& script, PyObject* globals, PyObject* locals, int start)
{
  clearError();
  if (!globals) {
    return QVariant();
  }
  return runString(this, script, start, globals, locals ? locals : globals);
}

void Tarnwick::evalFile(PyObject* module, const QString& filename)
{
  TarnwickObjectPtr code = parseFile(filename);
  if (code) {
    evalCode(module, code);
  }
}

TarnwickObjectPtr Tarnwick::parseFile(const QString& filename)
{
  TarnwickObjectPtr code;
  code.setNewRef(TarnwickImport::getCodeFromPyc(filename));
  clearError();
  if (!code) {
    if (!PyErr_Occurred()) {
      // The source could not be read: told through sys.stderr as a compile error is, so that
      // a host that shows errors shows this one too.
      const QByteArray path = filename.toUtf8();
      if (_p->importInterface()->exists(filename)) {
        PyErr_Format(PyExc_OSError, "the script file '%s' could not be read", path.constData());
      } else {
        PyErr_Format(PyExc_FileNotFoundError, "the script file '%s' does not exist", path.constData());
      }
    }
    handleError(true);
  }
  return code;
}

TarnwickObjectPtr Tarnwick::parseFileWithPythonLoaders(const QString& filename)
{
  PyObject* loaderClass = nullptr;
  QString path = filename;
  if (QFile::exists(filename)) {
    loaderClass = _p->_sourceFileLoader;
  } else {
    path = filename + "c";
    if (!QFile::exists(path)) {
      return TarnwickObjectPtr();
    }
    loaderClass = _p->_sourcelessFileLoader;
  }
  if (!loaderClass) {
    return TarnwickObjectPtr();
  }
  // Every file is loaded under the module name "x".
  TarnwickObjectPtr loader;
  loader.setNewRef(callAndReturnPyObject(loaderClass, QVariantList() << QString("x") << path));
  TarnwickObjectPtr code;
  if (loader) {
    TarnwickObjectPtr getCode;
    getCode.setNewRef(PyObject_GetAttrString(loader, "get_code"));
    code.setNewRef(callAndReturnPyObject(getCode, QVariantList() << QString("x")));
  }
  if (!code) {
    handleError(false);
  }
  return code;
}

TarnwickObjectPtr TarnwickPrivate::createModule(const QString& name, PyObject* code)
{
  Tarnwick::self()->clearError();
  if (!code) {
    Tarnwick::self()->handleError(true);
    return TarnwickObjectPtr();
  }
  TarnwickObjectPtr module;
  module.setNewRef(PyImport_ExecCodeModule(name.toUtf8().constData(), code));
  return module;
}

TarnwickObjectPtr Tarnwick::createModuleFromFile(const QString& name, const QString& filename)
{
  TarnwickObjectPtr code = parseFile(filename);
  if (!code) {
    return TarnwickObjectPtr();
  }
  return _p->createModule(name, code);
}

TarnwickObjectPtr Tarnwick::createModuleFromScript(const QString& name, const QString& script)
{
  PyErr_Clear();
  TarnwickObjectPtr code;
  code.setNewRef(TarnwickImport::compileSource(QString(), script.toUtf8()));
  return _p->createModule(name, code);
}

TarnwickObjectPtr Tarnwick::createUniqueModule()
{
  const QString name = QString("Tarnwick_module%1").arg(_uniqueModuleCount++);
  return createModuleFromScript(name, QString());
}

void Tarnwick::addObject(PyObject* object, const QString& name, QObject* qobject)
{
  if (!object) {
    return;
  }
  PyObject* wrapper = _p->wrapQObject(qobject);
  if (!wrapper) {
    PyErr_Clear();
    return;
  }
  addToNamespace(object, name, wrapper);
}

void Tarnwick::addVariable(PyObject* object, const QString& name, const QVariant& v)
{
  if (!object) {
    return;
  }
  PyObject* value = TarnwickConv::QVariantToPyObject(v);
  if (value) {
    addToNamespace(object, name, value);
  }
}

void Tarnwick::removeVariable(PyObject* object, const QString& name)
{
  if (!object) {
    return;
  }
  const QByteArray key = name.toUtf8();
  if (PyDict_Check(object)) {
    PyDict_DelItemString(object, key.constData());
  } else {
    PyObject_SetAttrString(object, key.constData(), nullptr);
  }
}

QVariant Tarnwick::getVariable(PyObject* object, const QString& name)
{
  TarnwickObjectPtr found = lookupObject(object, name);
  if (found) {
    // Reads never report: a value that cannot be converted reads as invalid.
    QVariant value = TarnwickConv::PyObjToQVariant(found);
    PyErr_Clear();
    return value;
  }
  return QVariant();
}

QVariant Tarnwick::getNativeVariable(PyObject* object, const QString& name)
{
  TarnwickObjectPtr found = lookupObject(object, name);
  if (found) {
    return found.toVariant();
  }
  return QVariant();
}

TarnwickObjectPtr Tarnwick::lookupObject(PyObject* module, const QString& name)
{
  // Empty parts are kept: "a..b" and "" find nothing.
  const QStringList parts = name.split('.');
  TarnwickObjectPtr current(module);
  for (const QString& part : parts) {
    if (!current) {
      break;
    }
    const QByteArray key = part.toUtf8();
    if (PyDict_Check(current)) {
      current = PyDict_GetItemString(current, key.constData());
    } else {
      current.setNewRef(PyObject_GetAttrString(current, key.constData()));
    }
  }
  PyErr_Clear();
  return current;
}

TarnwickObjectPtr Tarnwick::lookupCallable(PyObject* module, const QString& name)
{
  TarnwickObjectPtr found = lookupObject(module, name);
  if (found && PyCallable_Check(found)) {
    return found;
  }
  PyErr_Clear();
  return TarnwickObjectPtr();
}

PyObject* Tarnwick::callAndReturnPyObject(PyObject* callable, const QVariantList& args, const QVariantMap& kwargs)
{
  if (!callable) {
    return nullptr;
  }
  // As runCode does.
  TarnwickPendingReleases::release();
  TarnwickObjectPtr tuple;
  if (!args.isEmpty() || !kwargs.isEmpty()) {
    tuple.setNewRef(PyTuple_New(args.size()));
    for (int i = 0; i < args.size(); i++) {
      PyObject* arg = TarnwickConv::QVariantToPyObject(args.at(i));
      if (!arg) {
        return nullptr;
      }
      PyTuple_SET_ITEM(tuple.object(), i, arg);
    }
  }
  if (!kwargs.isEmpty()) {
    TarnwickObjectPtr dict;
    dict.setNewRef(PyDict_New());
    for (auto it = kwargs.constBegin(); it != kwargs.constEnd(); ++it) {
      TarnwickObjectPtr value;
      value.setNewRef(TarnwickConv::QVariantToPyObject(it.value()));
      if (!value) {
        return nullptr;
      }
      PyDict_SetItemString(dict, it.key().toUtf8().constData(), value);
    }
    PyErr_Clear();
    return PyObject_Call(callable, tuple, dict);
  }
  PyErr_Clear();
  return PyObject_CallObject(callable, tuple);
}

QVariant Tarnwick::call(PyObject* callable, const QVariantList& args, const QVariantMap& kwargs)
{
  QVariant result;
  TarnwickObjectPtr r;
  r.setNewRef(callAndReturnPyObject(callable, args, kwargs));
  clearError();
  if (r) {
    result = resultToVariant(this, r);
  } else {
    handleError(true);
  }
  return result;
}

QVariant Tarnwick::call(PyObject* object, const QString& callable, const QVariantList& args, const QVariantMap& kwargs)
{
  TarnwickObjectPtr found = lookupCallable(object, callable);
  if (!found) {
    return QVariant();
  }
  return call(found.object(), args, kwargs);
}

// ---------------------------------------------------------------- import paths and importer settings
//
// Import paths and the importer settings of the singleton.

namespace {

// A new Python list of the given strings.
PyObject* toPythonList(const QStringList& strings)
{
  PyObject* list = PyList_New(strings.size());
  for (int i = 0; i < strings.size(); i++) {
    PyList_SET_ITEM(list, i, PyUnicode_FromString(strings.at(i).toUtf8().constData()));
  }
  return list;
}

}  // namespace

void Tarnwick::setImporter(TarnwickImportFileInterface* importInterface)
{
  _p->_importInterface = importInterface;
  TarnwickImport::init();
}

TarnwickImportFileInterface* Tarnwick::importInterface()
{
  return _self->_p->importInterface();
}

void Tarnwick::setImporterIgnorePaths(const QStringList& paths)
{
  _p->_importIgnorePaths = paths;
}

const QStringList& Tarnwick::getImporterIgnorePaths()
{
  return _p->_importIgnorePaths;
}

void Tarnwick::addSysPath(const QString& path)
{
  TarnwickObjectPtr sys = importModule("sys");
  TarnwickObjectPtr sysPath = lookupObject(sys, "path");
  if (sysPath) {
    TarnwickObjectPtr entry;
    entry.setNewRef(PyUnicode_FromString(path.toUtf8().constData()));
    PyList_Insert(sysPath, 0, entry);
  }
}

void Tarnwick::overwriteSysPath(const QStringList& paths)
{
  QStringList nativePaths;
  for (const QString& path : paths) {
    nativePaths << QDir::toNativeSeparators(path);
  }
  TarnwickObjectPtr list;
  list.setNewRef(toPythonList(nativePaths));
  PySys_SetObject("path", list);
}

void Tarnwick::setModuleImportPath(PyObject* module, const QStringList& paths)
{
  if (!module) {
    return;
  }
  TarnwickObjectPtr list;
  list.setNewRef(toPythonList(paths));
  PyObject_SetAttrString(module, "__path__", list);
  // The module's import record lists the same folders for the import system.
  TarnwickObjectPtr moduleImportRecord;
  moduleImportRecord.setNewRef(PyObject_GetAttrString(module, "__spec__"));
  if (moduleImportRecord) {
    addVariable(moduleImportRecord, "submodule_search_locations", QVariant(paths));
  }
}

// ---------------------------------------------------------------- host hooks
//
// What a host plugs into the wrapping of objects (wrapper factories, the wrapped, released
// and missing-attribute hooks, the profiling hook) and how a class's help() reaches it.

void Tarnwick::addWrapperFactory(TarnwickCppWrapperFactory* factory)
{
  _p->_cppWrapperFactories.append(factory);
}

void Tarnwick::addWrapperFactory(TarnwickForeignWrapperFactory* factory)
{
  _p->_foreignWrapperFactories.append(factory);
}

void Tarnwick::removeWrapperFactory(TarnwickCppWrapperFactory* factory)
{
  _p->_cppWrapperFactories.removeAll(factory);
}

void Tarnwick::removeWrapperFactory(TarnwickForeignWrapperFactory* factory)
{
  _p->_foreignWrapperFactories.removeAll(factory);
}

void Tarnwick::setQObjectWrappedCallback(TarnwickObjectWrappedHook* callback)
{
  _p->_wrappedCB = callback;
}

void Tarnwick::setQObjectNoLongerWrappedCallback(TarnwickObjectReleasedHook* callback)
{
  _p->_noLongerWrappedCB = callback;
}

void Tarnwick::setQObjectMissingAttributeCallback(TarnwickMissingAttributeHook* callback)
{
  _self->_p->_missingAttributeCB = callback;
}

void Tarnwick::qObjectNoLongerWrappedCB(QObject* object)
{
  _self->_p->objectNoLongerWrapped(object);
}

QString Tarnwick::qObjectMissingAttributeCallback(QObject* object, const QString& attributeName)
{
  if (!_self || !_self->_p) {
    return QString();
  }
  return _self->_p->missingAttributeText(object, attributeName);
}

PyObject* Tarnwick::helpCalled(TarnwickClassInfo* info)
{
  if (_p->_initFlags & HelpBySignal) {
    emit pythonHelpRequest(info->className());
    Py_RETURN_NONE;
  }
  return PyUnicode_FromString(info->help().toUtf8().constData());
}

void Tarnwick::setProfilingCallback(ProfilingCallback* callback)
{
  _p->_profilingCB = callback;
}

// ---------------------------------------------------------------- member queries
//
// Introspection for completion and help features: member lists by kind, call signatures,
// objects found by dotted type name and the C++ return types of wrapped methods.
// None of these raises: a failed lookup gives an empty result.

namespace {

// A new reference to the member of object named name: its item when object is a
// dictionary, else its attribute. Null (with no error left) when there is none.
PyObject* memberOf(PyObject* object, PyObject* name)
{
  PyObject* member = nullptr;
  if (PyDict_Check(object)) {
    member = PyDict_GetItemWithError(object, name);
    Py_XINCREF(member);
  } else {
    member = PyObject_GetAttr(object, name);
  }
  if (!member) {
    PyErr_Clear();
  }
  return member;
}

PyObject* memberOf(PyObject* object, const QString& name)
{
  PyObject* key = PyUnicode_FromString(name.toUtf8().constData());
  if (!key) {
    PyErr_Clear();
    return nullptr;
  }
  PyObject* member = memberOf(object, key);
  Py_DECREF(key);
  return member;
}

QString strOf(PyObject* object)
{
  if (!object || !PyUnicode_Check(object)) {
    return QString();
  }
  const char* text = PyUnicode_AsUTF8(object);
  if (!text) {
    PyErr_Clear();
    return QString();
  }
  return QString::fromUtf8(text);
}

// The str attribute name of object, or an empty string.
QString stringAttribute(PyObject* object, const char* name)
{
  PyObject* value = PyObject_GetAttrString(object, name);
  if (!value) {
    PyErr_Clear();
    return QString();
  }
  const QString text = strOf(value);
  Py_DECREF(value);
  return text;
}

bool isClass(PyObject* object)
{
  return PyType_HasFeature(Py_TYPE(object), Py_TPFLAGS_TYPE_SUBCLASS);
}

// Whether a member of the given kind is listed (kinds TypeObjects to AllMembers).
bool passesKindTest(PyObject* member, Tarnwick::ObjectType kind)
{
  PyTypeObject* type = Py_TYPE(member);
  const bool callableType = type == &TarnwickSlotFunction_Type || type == &PyMethod_Type ||
                            type == &PyCFunction_Type || type == &PyFunction_Type;
  switch (kind) {
  case Tarnwick::TypeObjects:
    return isClass(member);
  case Tarnwick::Callables:
    return callableType;
  case Tarnwick::DataAttributes:
    return !callableType && type != &PyType_Type && type != &PyModule_Type;
  case Tarnwick::Modules:
    return type == &PyModule_Type;
  case Tarnwick::AllMembers:
    return true;
  default:
    return false;
  }
}

// The printable signature of a Python function: name(parameters).
QString functionSignature(PyObject* object, PyObject* function, bool plainFunction)
{
  QString name = stringAttribute(function, "__name__");
  if (!plainFunction && name == QLatin1String("__init__")) {
    name = stringAttribute(object, "__name__");
  }
  auto* code = reinterpret_cast<PyCodeObject*>(PyFunction_GET_CODE(function));
  PyObject* varNames = PyCode_GetVarnames(code);
  if (!varNames) {
    PyErr_Clear();
    return QString();
  }
  PyObject* defaults = PyFunction_GET_DEFAULTS(function);
  const int defaultCount = defaults && PyTuple_Check(defaults) ? int(PyTuple_GET_SIZE(defaults)) : 0;
  const int argCount = code->co_argcount;
  const Py_ssize_t nameCount = PyTuple_GET_SIZE(varNames);

  QStringList parameters;
  for (int i = 0; i < argCount && i < nameCount; i++) {
    const QString parameter = strOf(PyTuple_GET_ITEM(varNames, i));
    if (i == 0 && !plainFunction && parameter == QLatin1String("self")) {
      continue;
    }
    const int defaultIndex = i - (argCount - defaultCount);
    if (defaultIndex >= 0) {
      const QString value = TarnwickConv::PyObjGetRepresentation(PyTuple_GET_ITEM(defaults, defaultIndex));
      parameters << parameter + QLatin1Char('=') + value;
    } else {
      parameters << parameter;
    }
  }
  // *args and **kwargs follow the positional and the keyword-only parameters.
  int index = argCount + code->co_kwonlyargcount;
  if ((code->co_flags & CO_VARARGS) && index < nameCount) {
    parameters << QLatin1Char('*') + strOf(PyTuple_GET_ITEM(varNames, index));
    index++;
  }
  if ((code->co_flags & CO_VARKEYWORDS) && index < nameCount) {
    parameters << QStringLiteral("**") + strOf(PyTuple_GET_ITEM(varNames, index));
  }
  Py_DECREF(varNames);
  return name + QLatin1Char('(') + parameters.join(QStringLiteral(", ")) + QLatin1Char(')');
}

// The signature of a class whose __init__ is not Python code (a slot wrapper, for example),
// taken from its doc string.
QString builtinClassSignature(PyObject* cls, PyObject* init)
{
  if (!PyObject_HasAttrString(init, "__get__") || PyObject_HasAttrString(init, "__set__") || PyMethod_Check(init) ||
      PyFunction_Check(init)) {
    return QString();
  }
  const QString doc = stringAttribute(cls, "__doc__");
  const QString name = stringAttribute(cls, "__name__");
  if (doc.startsWith(name + QLatin1Char('('))) {
    return doc;
  }
  QString result = name + QStringLiteral("(...)");
  if (!doc.isEmpty()) {
    result += QStringLiteral("\n\n") + doc;
  }
  return result;
}

}  // namespace

QString TarnwickPrivate::getSignature(PyObject* object)
{
  if (!object) {
    return QString();
  }
  if (isClass(object)) {
    PyObject* init = PyObject_GetAttrString(object, "__init__");
    if (!init) {
      PyErr_Clear();
      return QString();
    }
    PyObject* function = nullptr;
    if (PyFunction_Check(init)) {
      function = init;
    } else if (PyMethod_Check(init) && PyFunction_Check(PyMethod_GET_FUNCTION(init))) {
      function = PyMethod_GET_FUNCTION(init);
    }
    const QString result = function ? functionSignature(object, function, false) : builtinClassSignature(object, init);
    Py_DECREF(init);
    return result;
  }
  if (Py_TYPE(object) == &PyFunction_Type) {
    return functionSignature(object, object, true);
  }
  if (Py_TYPE(object) == &PyMethod_Type && PyFunction_Check(PyMethod_GET_FUNCTION(object))) {
    return functionSignature(object, PyMethod_GET_FUNCTION(object), false);
  }
  return QString();
}

QStringList Tarnwick::introspection(PyObject* module, const QString& objectName, ObjectType kind)
{
  TarnwickObjectPtr object = objectName.isEmpty() ? TarnwickObjectPtr(module) : lookupObject(module, objectName);
  if (!object && kind == CallSignatures) {
    // A built-in function such as len is found in the module's builtins dictionary.
    TarnwickObjectPtr builtins = lookupObject(module, QStringLiteral("__builtins__"));
    if (builtins && PyDict_Check(builtins)) {
      object = PyDict_GetItemString(builtins, objectName.toUtf8().constData());
    }
  }
  QStringList result;
  if (object) {
    result = introspectObject(object, kind);
  }
  PyErr_Clear();
  return result;
}

QStringList Tarnwick::introspectObject(PyObject* object, ObjectType kind)
{
  QStringList result;
  if (!object) {
    return result;
  }
  if (kind == CallSignatures) {
    PyTypeObject* type = Py_TYPE(object);
    if (type == &TarnwickSlotFunction_Type || type == &TarnwickSignalFunction_Type) {
      // Signal objects share the slot object's first fields; a declaration has no chain.
      TarnwickSlotInfo* chain = reinterpret_cast<TarnwickSlotObject*>(object)->slotChain;
      if (chain) {
        result = chain->overloads(false);
      }
    } else if (type == &TarnwickClassWrapper_Type) {
      TarnwickClassInfo* info = reinterpret_cast<TarnwickClassWrapper*>(object)->classInfo();
      if (info && info->constructors()) {
        result = info->constructors()->overloads(true);
      }
    } else {
      const QString signature = _p->getSignature(object);
      if (!signature.isEmpty()) {
        result << signature;
      } else {
        const QString firstLine = stringAttribute(object, "__doc__").section(QLatin1Char('\n'), 0, 0);
        if (firstLine.contains(QLatin1Char('('))) {
          result << firstLine;
        }
      }
    }
    PyErr_Clear();
    return result;
  }

  TarnwickObjectPtr names;
  if (PyDict_Check(object)) {
    names.setNewRef(PyDict_Keys(object));
  } else {
    names.setNewRef(PyObject_Dir(object));
  }
  if (!names || !PyList_Check(names)) {
    PyErr_Clear();
    return result;
  }
  for (Py_ssize_t i = 0; i < PyList_GET_SIZE(names.object()); i++) {
    PyObject* name = PyList_GET_ITEM(names.object(), i);
    if (!PyUnicode_Check(name)) {
      continue;
    }
    const QString text = strOf(name);
    PyObject* member = memberOf(object, name);
    if (!member) {
      continue;
    }
    if (!text.startsWith(QLatin1String("__tmp"))) {
      if (kind < TypeObjects || kind > AllMembers) {
        TarnwickDiagnostics::line("Tarnwick: introspection: unknown case", "Tarnwick", 1283);
      } else if (passesKindTest(member, kind)) {
        result << text;
      }
    }
    Py_DECREF(member);
  }
  PyErr_Clear();
  return result;
}

PyObject* Tarnwick::getObjectByType(const QString& typeName)
{
  QStringList parts = typeName.split(QLatin1Char('.'));
  const QString attributeName = parts.takeLast();
  const QString moduleName = parts.join(QLatin1Char('.'));
  PyObject* modules = PyImport_GetModuleDict();
  PyObject* result = nullptr;
  if (PyObject* module = PyDict_GetItemString(modules, moduleName.toUtf8().constData())) {
    result = PyObject_GetAttrString(module, attributeName.toUtf8().constData());
  } else if (PyObject* builtins = PyDict_GetItemString(modules, "builtins")) {
    result = PyObject_GetAttrString(builtins, attributeName.toUtf8().constData());
  }
  PyErr_Clear();
  return result;
}

QStringList Tarnwick::introspectType(const QString& typeName, ObjectType kind)
{
  TarnwickObjectPtr object;
  object.setNewRef(getObjectByType(typeName));
  if (!object) {
    // One level below a module-level object: a nested class, an enum, a method.
    QStringList parts = typeName.split(QLatin1Char('.'));
    if (parts.size() >= 2) {
      const QString memberName = parts.takeLast();
      TarnwickObjectPtr owner;
      owner.setNewRef(getObjectByType(parts.join(QLatin1Char('.'))));
      if (owner) {
        object.setNewRef(PyObject_GetAttrString(owner, memberName.toUtf8().constData()));
      }
    }
  }
  QStringList result;
  if (object) {
    result = introspectObject(object, kind);
  }
  PyErr_Clear();
  return result;
}

QString Tarnwick::getReturnTypeOfWrappedMethodHelper(const TarnwickObjectPtr& object, const QString& methodName,
                                                     const QString& context)
{
  if (!object) {
    return QString();
  }
  TarnwickObjectPtr member;
  member.setNewRef(memberOf(object.object(), methodName));
  if (!member) {
    return QString();
  }
  if (isClass(member)) {
    return context;
  }
  if (Py_TYPE(member.object()) != &TarnwickSlotFunction_Type) {
    return QString();
  }
  TarnwickSlotInfo* chain = reinterpret_cast<TarnwickSlotObject*>(member.object())->slotChain;
  if (!chain || chain->parameterCount() < 1) {
    return QString();
  }
  const QByteArray typeName = chain->parameterInfos().at(0).plainTypeName;
  if (typeName.contains('<')) {
    return QString();
  }
  TarnwickClassInfo* info = _p->_knownClassInfos.value(typeName);
  if (info && info->classWrapper()) {
    const QString module = stringAttribute(info->classWrapper(), "__module__");
    return module + QLatin1Char('.') + QString::fromLatin1(typeName);
  }
  return QString::fromLatin1(typeName);
}

QString Tarnwick::getReturnTypeOfWrappedMethod(PyObject* module, const QString& dottedName)
{
  QStringList parts = dottedName.split(QLatin1Char('.'));
  const QString methodName = parts.takeLast();
  const QString ownerName = parts.join(QLatin1Char('.'));
  TarnwickObjectPtr owner = lookupObject(module, ownerName);
  if (owner) {
    return getReturnTypeOfWrappedMethodHelper(owner, methodName, dottedName);
  }
  return getReturnTypeOfWrappedMethod(ownerName, methodName);
}

QString Tarnwick::getReturnTypeOfWrappedMethod(const QString& typeName, const QString& methodName)
{
  TarnwickObjectPtr object;
  object.setNewRef(getObjectByType(typeName));
  if (!object) {
    return QString();
  }
  return getReturnTypeOfWrappedMethodHelper(object, methodName, typeName + QLatin1Char('.') + methodName);
}
