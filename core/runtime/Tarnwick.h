#pragma once
// The runtime singleton: start-up and shutdown, evaluation, variables, calls,
// error reporting, stream redirection and import settings.
#include "TarnwickExport.h"
#include "TarnwickObjectPtr.h"
#include "TarnwickRegistrationTypes.h"
#include "TarnwickWrapperFactory.h"

#include <QByteArray>
#include <QObject>
#include <QString>
#include <QStringList>
#include <QVariant>

class TarnwickPrivate;
class TarnwickImportFileInterface;
class TarnwickClassInfo;

//! Supplies one line of standard input for a Python readline().
typedef QString TarnwickStdInReadHook(void* context);

class TARNWICK_EXPORT Tarnwick : public QObject
{
  Q_OBJECT

public:
  enum StartOption {
    CaptureOutput = 1,       //!< sys.stdout and sys.stderr go to the pythonStdOut / pythonStdErr signals
    SkipSiteImport = 2,      //!< the interpreter starts without importing "site"
    HelpBySignal = 4,        //!< help on a wrapped class emits pythonHelpRequest
    HostOwnsInterpreter = 8  //!< the host has started Python itself
  };

  //! Starts the runtime once; later calls do nothing. An empty name means "Tarnwick".
  static void init(int flags = CaptureOutput, const QByteArray& moduleName = QByteArray());
  static Tarnwick* self();
  //! Stops the runtime; call it before the application object goes, with the interpreter lock
  //! held. First the Python jobs queued on Qt's global thread pool finish (with thread support on
  //! the lock is given up while they run). If the runtime started the interpreter, Python then ends as a plain
  //! program does: non-daemon threads are joined, atexit handlers run, and the interpreter is
  //! finalized, releasing every object (files are flushed and closed, C++ objects Python owns
  //! are deleted). With HostOwnsInterpreter the interpreter keeps running and ending it is
  //! the host's. The runtime starts once per process: init after cleanup is refused.
  static void cleanup();

  // --- evaluation, modules and variables ---
  TarnwickObjectPtr getMainModule();
  TarnwickObjectPtr importModule(const QString& name);
  QVariant evalCode(PyObject* object, PyObject* code);
  QVariant evalScript(PyObject* object, const QString& script, int start = Py_file_input);
  QVariant evalScript(const QString& script, PyObject* globals, PyObject* locals = nullptr,
                      int start = Py_file_input);
  void evalFile(PyObject* module, const QString& filename);
  TarnwickObjectPtr parseFile(const QString& filename);
  TarnwickObjectPtr parseFileWithPythonLoaders(const QString& filename);
  TarnwickObjectPtr createModuleFromFile(const QString& name, const QString& filename);
  TarnwickObjectPtr createModuleFromScript(const QString& name, const QString& script = QString());
  TarnwickObjectPtr createUniqueModule();

  void addObject(PyObject* object, const QString& name, QObject* qobject);
  void addVariable(PyObject* object, const QString& name, const QVariant& v);
  void removeVariable(PyObject* object, const QString& name);
  QVariant getVariable(PyObject* object, const QString& name);
  QVariant getNativeVariable(PyObject* object, const QString& name);
  TarnwickObjectPtr lookupObject(PyObject* module, const QString& name);
  TarnwickObjectPtr lookupCallable(PyObject* module, const QString& name);

  QVariant call(PyObject* object, const QString& callable, const QVariantList& args = QVariantList(),
                const QVariantMap& kwargs = QVariantMap());
  QVariant call(PyObject* callable, const QVariantList& args = QVariantList(),
                const QVariantMap& kwargs = QVariantMap());
  PyObject* callAndReturnPyObject(PyObject* callable, const QVariantList& args = QVariantList(),
                                  const QVariantMap& kwargs = QVariantMap());

  // --- errors and streams ---
  bool handleError(bool printStack = true);
  bool hadError() const;
  void clearError();
  void setSystemExitExceptionHandlerEnabled(bool value);
  bool systemExitExceptionHandlerEnabled() const;
  static void stdOutRedirectCB(const QString& str);
  static void stdErrRedirectCB(const QString& str);
  void setRedirectStdOutCallbackEnabled(bool enabled);
  bool redirectStdOutCallbackEnabled() const;
  void setRedirectStdInCallback(TarnwickStdInReadHook* callback, void* callbackData = nullptr);
  void setRedirectStdInCallbackEnabled(bool enabled);

  // --- threads ---
  //! With thread support on, Python may run on several threads, one at a time under the
  //! interpreter lock: Python's own threads, jobs on Qt's thread pools, overrides and signal
  //! handlers called on Qt's threads. The lock is then released around every call Python makes
  //! into C++, the runtime takes it wherever Qt calls into Python, and the application thread
  //! hands it over while its event loop waits for events, also in app.exec() run from C++
  //! (whether the application is made before or after). The thread that called init holds the
  //! lock otherwise, so the host's own code calls Python there as it would without threads; on
  //! any other thread, or after giving the lock up itself (TarnwickThreadStateSaver), it takes a
  //! TarnwickGILScope first. Calls of this class, TarnwickObjectPtr's and Python's C API need
  //! the lock; the scripting console and TarnwickSafeObjectPtr take it themselves. Off (the
  //! default), only the thread that called init may run Python. Turn it on before Python starts
  //! any thread.
  static void setEnableThreadSupport(bool enabled);

  // --- signal handlers ---
  //! Calls callable on every emission of the signal; signal is a SIGNAL() text ("2name(args)").
  //! False when the sender has no such signal.
  bool addSignalHandler(QObject* sender, const char* signal, PyObject* callable);
  //! The same with the callable found by a dotted name in module.
  bool addSignalHandler(QObject* sender, const char* signal, PyObject* module, const QString& callableName);
  //! Removes the handlers equal to callable; a null callable removes every handler of the signal.
  bool removeSignalHandler(QObject* sender, const char* signal, PyObject* callable);
  bool removeSignalHandler(QObject* sender, const char* signal, PyObject* module, const QString& callableName);
  //! Removes and deletes every signal receiver (at shutdown).
  void removeSignalHandlers();

  // --- class registration ---
  // A registered class appears in Python as <module>.<package>.<ClassName> ("Tarnwick.MyApp.Gauge").
  // A QObject class shows its properties, slots, signals and enums by itself. What Python
  // cannot reach through the meta object comes from the class's wrapper object, made by
  // wrapperMaker (TarnwickCreateObject<W>, TarnwickRegistrationTypes.h): the public slots of
  // that QObject serve the class by their names, with "::" of nested classes written "__":
  //   Gauge* new_Gauge(...)                  a constructor, one per overload; without one, calling
  //                                          the class raises ValueError "No constructors available"
  //   void delete_Gauge(Gauge* self)         the destructor of objects Python owns
  //   R static_Gauge_name(...)               the static method name
  //   R name(Gauge* self, ...)               the method name
  //   R py_get_x(Gauge* self), void py_set_x(Gauge* self, T)   the attribute x
  //! Registers a QObject class; package null or empty puts it into the module "private".
  void registerClass(const QMetaObject* metaObject, const char* package = nullptr,
                     TarnwickWrapperMaker* wrapperMaker = nullptr, TarnwickShellBinder* shellBinder = nullptr);
  //! Registers a class without meta object; parentClassName null or empty for none.
  void registerCPPClass(const char* className, const char* parentClassName = nullptr, const char* package = nullptr,
                        TarnwickWrapperMaker* wrapperMaker = nullptr, TarnwickShellBinder* shellBinder = nullptr);
  void registerQObjectClassNames(const QStringList& names);
  //! Declares a further base class; offset is the byte distance to its sub-object.
  //! False when the class is not registered.
  bool addParentClass(const char* typeName, const char* parentTypeName, int upcastingOffset = 0);
  //! Adds a down-cast handler to the class: it answers with the most derived known class's
  //! record (TarnwickBindingSupport::classInfo), see TarnwickDownCastHook.
  void addPolymorphicHandler(const char* typeName, TarnwickDownCastHook* cb);

  // --- decorators ---
  //! Adds every kind of decorator slot of the object; the runtime takes ownership of it.
  void addDecorators(QObject* object);
  void addClassDecorators(QObject* object);
  void addInstanceDecorators(QObject* object);
  //! Forgets cached failed member lookups, so that decorators added since are found.
  void clearNotFoundCachedMembers();

  // --- import paths and importer ---
  void setImporter(TarnwickImportFileInterface* importInterface);
  static TarnwickImportFileInterface* importInterface();
  void setImporterIgnorePaths(const QStringList& paths);
  const QStringList& getImporterIgnorePaths();
  void addSysPath(const QString& path);
  void overwriteSysPath(const QStringList& paths);
  void setModuleImportPath(PyObject* module, const QStringList& paths);

  // --- wrapping C++ objects ---
  void addWrapperFactory(TarnwickCppWrapperFactory* factory);
  void addWrapperFactory(TarnwickForeignWrapperFactory* factory);
  void removeWrapperFactory(TarnwickCppWrapperFactory* factory);
  void removeWrapperFactory(TarnwickForeignWrapperFactory* factory);
  void setQObjectWrappedCallback(TarnwickObjectWrappedHook* callback);
  void setQObjectNoLongerWrappedCallback(TarnwickObjectReleasedHook* callback);
  static void setQObjectMissingAttributeCallback(TarnwickMissingAttributeHook* callback);
  //! Tells the host that a wrapper let go of a live, parentless QObject it did not own.
  static void qObjectNoLongerWrappedCB(QObject* object);
  //! The host's extra text for a missing attribute; null without runtime or hook.
  static QString qObjectMissingAttributeCallback(QObject* object, const QString& attributeName);

  // --- help and profiling of wrapped classes ---
  typedef TarnwickProfilingState ProfilingCallbackState;
  static constexpr ProfilingCallbackState CallBegins = TarnwickCallBegins;
  static constexpr ProfilingCallbackState CallEnds = TarnwickCallEnds;
  typedef TarnwickProfilingHook ProfilingCallback;
  //! The help text of a class as str, or None after emitting pythonHelpRequest (HelpBySignal).
  PyObject* helpCalled(TarnwickClassInfo* info);
  void setProfilingCallback(ProfilingCallback* callback);

  // --- member queries for completion and help ---
  //! The kind of member an introspection query lists.
  enum ObjectType {
    TypeObjects = 0,     //!< classes, wrapped or Python
    Callables = 1,       //!< slot objects, bound methods, built-in and Python functions
    DataAttributes = 2,  //!< everything that is neither callable, type, nor module
    Modules = 3,         //!< modules
    AllMembers = 4,      //!< every member
    CallSignatures = 5   //!< the call signatures of the object itself
  };
  //! Lists the members (or call signatures) of the object found by a dotted name in module;
  //! an empty name means the module itself.
  QStringList introspection(PyObject* module, const QString& objectName, ObjectType kind);
  QStringList introspectObject(PyObject* object, ObjectType kind);
  //! As introspection, for an object found by a dotted type name ("module.Class.member").
  QStringList introspectType(const QString& typeName, ObjectType kind);
  //! The object of a dotted type name in sys.modules, or a built-in; a new reference or null.
  PyObject* getObjectByType(const QString& typeName);
  //! The C++ return type of a wrapped method, prefixed with its class's module when that
  //! class is wrapped; empty when unknown or a template type.
  QString getReturnTypeOfWrappedMethod(PyObject* module, const QString& dottedName);
  QString getReturnTypeOfWrappedMethod(const QString& typeName, const QString& methodName);
  QString getReturnTypeOfWrappedMethodHelper(const TarnwickObjectPtr& object, const QString& methodName,
                                             const QString& context);

  TarnwickPrivate* p() const { return _p; }

  static Tarnwick* _self;
  static int _uniqueModuleCount;

Q_SIGNALS:
  void pythonStdOut(const QString& str);
  void pythonStdErr(const QString& str);
  void pythonHelpRequest(const QByteArray& cppClassName);
  void systemExitExceptionRaised(int exitCode);

private:
  Tarnwick(int flags, const QByteArray& moduleName);
  ~Tarnwick() override;
  void initTarnwickModule(bool redirectStdOut, const QByteArray& moduleName);

  TarnwickPrivate* _p;
};
