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
//! Given an exception that ends a plain Python program where nobody catches it (a SystemExit or
//! a KeyboardInterrupt) and that reached Tarnwick::handleError: true when the host takes it
//! over (it keeps its own reference if it wants one), false to leave it to handleError.
typedef bool TarnwickEndingExceptionHook(PyObject* exception, void* context);

// Every call below says what it does, whether the caller must hold Python's interpreter lock,
// and how it reports failure. The words used:
//  - "Lock: held." The calling thread holds the interpreter lock. The thread that ran init
//    holds it from then on, so a host calling from there in its own code needs nothing more.
//    Another thread, or a host that gave the lock up itself (a TarnwickThreadStateSaver around
//    app.exec()), takes a TarnwickGILScope around the call (with thread support on).
//  - "Lock: any." The call touches no Python object; any thread may make it.
//  - "Reported": the Python error is printed through sys.stderr (with CaptureOutput, the
//    pythonStdErr signal) by handleError, and hadError() answers true until the next call that
//    clears it. "Left pending": the Python error stays set on the calling thread, for the caller
//    to report (handleError) or clear. Nothing here throws a C++ exception.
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

  // --- start-up and shutdown ---
  //! Starts the interpreter (unless HostOwnsInterpreter) and the runtime, whose module is
  //! moduleName (empty: "Tarnwick"). Call it once, on the thread that will run Python, before
  //! Tarnwick_Fullset::init() registers the Qt bindings. Later calls do nothing; a call after
  //! cleanup is refused with a line on standard error. Lock: the calling thread holds it
  //! afterwards (with HostOwnsInterpreter it must hold it already). Failure: an interpreter that
  //! cannot start is told by one line on the process's standard error.
  static void init(int flags = CaptureOutput, const QByteArray& moduleName = QByteArray());
  //! The running runtime; null before init and after cleanup. Lock: any.
  static Tarnwick* self();
  //! Stops the runtime; call it before the application object goes, with the interpreter lock
  //! held. First the Python jobs queued on Qt's global thread pool finish (with thread support
  //! on the lock is given up while they run). If the runtime started the interpreter, Python
  //! then ends as a plain program does: non-daemon threads are joined, atexit handlers run,
  //! and the interpreter is finalized, releasing every object (files are flushed and closed,
  //! C++ objects Python owns are deleted). Before it is finalized, other threads still inside
  //! a TarnwickGILScope get up to two seconds in all to leave it (the lock is given up
  //! meanwhile). From then on any other thread that takes the lock back after a call stops
  //! there for good, and so does one that enters a scope without holding the lock, until the
  //! interpreter is finalized: stop the host's threads that run Python first. Once cleanup has
  //! returned, a scope on any thread takes no lock and does nothing, so a handle let go of then
  //! lets its object go untouched. With HostOwnsInterpreter the interpreter keeps running and
  //! ending it is the host's. The runtime starts once per process: init after cleanup is
  //! refused. Lock: held. Failure: none; a second call does nothing.
  static void cleanup();

  // --- evaluation, modules and variables ---
  // "module" and "object" below are a module or a dict; the calls that also take another object
  // say so. A null module does nothing and gives an invalid or null result. Results reach C++
  // converted to QVariant: None and values without a Qt form are an invalid QVariant.
  //! The interpreter's "__main__" module, where a host usually runs its scripts; null when there
  //! is none. Lock: held. Failure: none.
  TarnwickObjectPtr getMainModule();
  //! Imports the module by its dotted name. Lock: held. Failure: a null handle, the ImportError
  //! left pending.
  TarnwickObjectPtr importModule(const QString& name);
  //! Runs a code object (parseFile's) in the module, the dict, or any other object's __dict__
  //! (with its module's globals); the result is the code's value. Lock: held. Failure: reported;
  //! an invalid QVariant.
  QVariant evalCode(PyObject* object, PyObject* code);
  //! Runs source text in the module or dict: start Py_file_input runs statements (invalid
  //! result), Py_eval_input gives the value of one expression, Py_single_input runs one
  //! statement as the console does. Any other object runs nothing. Lock: held. Failure:
  //! reported (a syntax error too, and a text holding a NUL character, which runs nothing);
  //! an invalid QVariant.
  QVariant evalScript(PyObject* object, const QString& script, int start = Py_file_input);
  //! The same in explicit namespaces: globals, and locals (null: globals). Null globals run
  //! nothing. Lock: held. Failure: reported; an invalid QVariant.
  QVariant evalScript(const QString& script, PyObject* globals, PyObject* locals = nullptr,
                      int start = Py_file_input);
  //! Reads, compiles and runs a Python file in the module, through the importer's file access
  //! (setImporter); the compiled code is kept beside the file as filename + "c". Lock: held.
  //! Failure: reported, a file that is missing or unreadable and a syntax error included.
  void evalFile(PyObject* module, const QString& filename);
  //! Compiles a Python file as evalFile does, without running it. Lock: held. Failure: reported;
  //! a null handle.
  TarnwickObjectPtr parseFile(const QString& filename);
  //! Compiles filename, or the compiled filename + "c" when only that exists, with importlib's
  //! loaders, writing no cache. Lock: held. Failure: a null handle; a loader's error is reported
  //! without traceback, a missing file not at all.
  TarnwickObjectPtr parseFileWithPythonLoaders(const QString& filename);
  //! Runs a Python file as a new module entered in sys.modules under name. Lock: held. Failure:
  //! a null handle; a file that cannot be read or compiled is reported, an exception the
  //! module's code raises is left pending.
  TarnwickObjectPtr createModuleFromFile(const QString& name, const QString& filename);
  //! The same from source text (empty: an empty module). Lock: held. Failure: a null handle;
  //! a syntax error is reported, an exception the code raises is left pending.
  TarnwickObjectPtr createModuleFromScript(const QString& name, const QString& script = QString());
  //! A new empty module named "Tarnwick_module" and a number. Lock: held. Failure: a null handle.
  TarnwickObjectPtr createUniqueModule();

  //! Puts the Python object of qobject (None for null) into the module, dict or other object
  //! under name; the object stays the host's. Lock: held. Failure: nothing added; a refusal of
  //! the object is left pending.
  void addObject(PyObject* object, const QString& name, QObject* qobject);
  //! Puts the value converted to Python (an invalid QVariant gives None) under name. Lock:
  //! held. Failure: nothing added; the error is left pending.
  void addVariable(PyObject* object, const QString& name, const QVariant& v);
  //! Removes the name from the dict, or the attribute of another object. Lock: held. Failure:
  //! the KeyError or AttributeError of a missing name is left pending.
  void removeVariable(PyObject* object, const QString& name);
  //! The value at a dotted name ("config.size"), converted to QVariant. Lock: held. Failure: an
  //! invalid QVariant, no error left or reported (also for a value that does not convert).
  QVariant getVariable(PyObject* object, const QString& name);
  //! The Python object at a dotted name itself, as a QVariant of TarnwickSafeObjectPtr. Lock:
  //! held. Failure: an invalid QVariant, no error left.
  QVariant getNativeVariable(PyObject* object, const QString& name);
  //! The object at a dotted name; items of dicts, attributes of anything else. Lock: held.
  //! Failure: a null handle, no error left.
  TarnwickObjectPtr lookupObject(PyObject* module, const QString& name);
  //! lookupObject, kept only when the object is callable. Lock: held. Failure: a null handle,
  //! no error left.
  TarnwickObjectPtr lookupCallable(PyObject* module, const QString& name);

  //! Calls the callable at a dotted name with the arguments converted to Python. Lock: held.
  //! Failure: an invalid QVariant; nothing is reported when there is no such callable, an
  //! exception of the call is reported.
  QVariant call(PyObject* object, const QString& callable, const QVariantList& args = QVariantList(),
                const QVariantMap& kwargs = QVariantMap());
  //! Calls the callable with the arguments converted to Python. Lock: held. Failure: reported;
  //! an invalid QVariant.
  QVariant call(PyObject* callable, const QVariantList& args = QVariantList(),
                const QVariantMap& kwargs = QVariantMap());
  //! The same, returning the call's Python result as a new reference. Lock: held. Failure: null,
  //! the error left pending; the error flag is untouched.
  PyObject* callAndReturnPyObject(PyObject* callable, const QVariantList& args = QVariantList(),
                                  const QVariantMap& kwargs = QVariantMap());

  // --- errors and streams ---
  //! Reports the pending Python error: with printStack its traceback, else its last line,
  //! through sys.stderr; sets the error flag and returns true. No pending error: clears the
  //! flag and returns false. A SystemExit or KeyboardInterrupt that the ending-exception
  //! callback takes is not reported (false). A SystemExit, while
  //! setSystemExitExceptionHandlerEnabled is on, prints nothing, emits
  //! systemExitExceptionRaised(code) and returns false. Lock: held.
  bool handleError(bool printStack = true);
  //! Whether the last evaluation, file or call above reported an error. Lock: any.
  bool hadError() const;
  //! Clears the error flag. Lock: any.
  void clearError();
  //! On: a SystemExit reaching handleError emits systemExitExceptionRaised instead of ending
  //! the process. Lock: any.
  void setSystemExitExceptionHandlerEnabled(bool value);
  bool systemExitExceptionHandlerEnabled() const;
  //! Shows a SystemExit or KeyboardInterrupt that reaches handleError (from an evaluation, a
  //! slot, a handler, an override, on the thread that raised it) to callback first, before the
  //! SystemExit switch; one the callback takes is neither printed nor signalled, and handleError
  //! returns false with the error flag clear. A program that runs a script as Python runs it
  //! can so end the script where the exception would have ended it. Null: none. Lock: held.
  void setEndingExceptionCallback(TarnwickEndingExceptionHook* callback, void* context = nullptr);
  //! The callbacks of the redirected sys.stdout and sys.stderr: emit pythonStdOut and
  //! pythonStdErr (after cleanup: write to std::cout and std::cerr). Lock: held.
  static void stdOutRedirectCB(const QString& str);
  static void stdErrRedirectCB(const QString& str);
  //! Points sys.stdout and sys.stderr at the signals (true) or at the streams found at start-up
  //! (false). Lock: held. Failure: none.
  void setRedirectStdOutCallbackEnabled(bool enabled);
  //! Whether sys.stdout is the redirect to pythonStdOut. Lock: held.
  bool redirectStdOutCallbackEnabled() const;
  //! Serves sys.stdin from callback: each readline() returns its text for callbackData. Lock:
  //! held. Failure: a null callback is refused with a line on standard error.
  void setRedirectStdInCallback(TarnwickStdInReadHook* callback, void* callbackData = nullptr);
  //! Points sys.stdin at the callback's input (true) or back at the stream found first. Lock: held.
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
  //! Lock: held.
  static void setEnableThreadSupport(bool enabled);

  // --- signal handlers ---
  //! Calls callable on every emission of the signal; signal is a SIGNAL() text ("2name(args)").
  //! Lock: held. Failure: false when the sender has no such signal.
  bool addSignalHandler(QObject* sender, const char* signal, PyObject* callable);
  //! The same with the callable found by a dotted name in module. Lock: held. Failure: false
  //! when there is no such callable or signal.
  bool addSignalHandler(QObject* sender, const char* signal, PyObject* module, const QString& callableName);
  //! Removes the handlers equal to callable; a null callable removes every handler of the
  //! signal. Lock: held. Failure: false when nothing was removed.
  bool removeSignalHandler(QObject* sender, const char* signal, PyObject* callable);
  //! The same with the callable found by a dotted name; no such callable removes nothing.
  //! Lock: held. Failure: false when nothing was removed.
  bool removeSignalHandler(QObject* sender, const char* signal, PyObject* module, const QString& callableName);
  //! Removes and deletes every signal receiver (cleanup does it). Lock: held.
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
  // Register after init and before a script uses the class. The registration calls report
  // nothing.
  //! Registers a QObject class and its bases; package null or empty puts it into the module
  //! "private". Lock: held.
  void registerClass(const QMetaObject* metaObject, const char* package = nullptr,
                     TarnwickWrapperMaker* wrapperMaker = nullptr, TarnwickShellBinder* shellBinder = nullptr);
  //! Registers a class without meta object; parentClassName null or empty for none. Lock: held.
  void registerCPPClass(const char* className, const char* parentClassName = nullptr, const char* package = nullptr,
                        TarnwickWrapperMaker* wrapperMaker = nullptr, TarnwickShellBinder* shellBinder = nullptr);
  //! Declares the names as QObject classes: a pointer of such a class that is not registered
  //! reaches Python as the QObject it is (its most derived registered class). Lock: held.
  void registerQObjectClassNames(const QStringList& names);
  //! Declares a further base class; offset is the byte distance to its sub-object. Lock: held.
  //! Failure: false when the class is not registered.
  bool addParentClass(const char* typeName, const char* parentTypeName, int upcastingOffset = 0);
  //! Adds a down-cast handler to the class: it answers with the most derived known class's
  //! record (TarnwickBindingSupport::classInfo), see TarnwickDownCastHook. Lock: held.
  void addPolymorphicHandler(const char* typeName, TarnwickDownCastHook* cb);

  // --- decorators ---
  //! Adds the object's public slots to the classes they name (by the conventions above): every
  //! kind; the runtime takes ownership of the object. Lock: held.
  void addDecorators(QObject* object);
  //! Only its constructors, destructors and static methods. Lock: held.
  void addClassDecorators(QObject* object);
  //! Only its methods. Lock: held.
  void addInstanceDecorators(QObject* object);
  //! Forgets cached failed member lookups, so that decorators added since are found. Lock: held.
  void clearNotFoundCachedMembers();

  // --- import paths and importer ---
  //! Reads every imported file through importInterface (not owned; it must outlive the
  //! runtime) instead of the file system, and installs the import hook. Lock: held.
  void setImporter(TarnwickImportFileInterface* importInterface);
  //! The file access in use: the host's, else the runtime's own. Lock: any, while the runtime runs.
  static TarnwickImportFileInterface* importInterface();
  //! sys.path entries beginning with one of paths are left to Python's own importers. Lock: any.
  void setImporterIgnorePaths(const QStringList& paths);
  const QStringList& getImporterIgnorePaths();
  //! Puts path at the front of sys.path. Lock: held. Failure: none.
  void addSysPath(const QString& path);
  //! Replaces sys.path with paths. Lock: held. Failure: none.
  void overwriteSysPath(const QStringList& paths);
  //! Makes the module a package whose submodules are found in paths (its __path__). Lock: held.
  void setModuleImportPath(PyObject* module, const QStringList& paths);

  // --- wrapping C++ objects ---
  // Factories and hooks are the host's: not owned, they must outlive the runtime or be removed.
  //! Adds a factory of wrapper objects for classes without generated wrappers. Lock: any.
  void addWrapperFactory(TarnwickCppWrapperFactory* factory);
  //! Adds a factory that lets objects of another Python binding stand for C++ pointers. Lock: any.
  void addWrapperFactory(TarnwickForeignWrapperFactory* factory);
  void removeWrapperFactory(TarnwickCppWrapperFactory* factory);
  void removeWrapperFactory(TarnwickForeignWrapperFactory* factory);
  //! Called with a parentless QObject when it gets its first Python object. Lock: any.
  void setQObjectWrappedCallback(TarnwickObjectWrappedHook* callback);
  //! Called when a Python object lets go of a live, parentless QObject it did not own. Lock: any.
  void setQObjectNoLongerWrappedCallback(TarnwickObjectReleasedHook* callback);
  //! Its text is appended to the AttributeError of a missing attribute of a QObject. Call it
  //! while the runtime runs. Lock: any.
  static void setQObjectMissingAttributeCallback(TarnwickMissingAttributeHook* callback);
  //! Tells the host that a wrapper let go of a live, parentless QObject it did not own. Lock: held.
  static void qObjectNoLongerWrappedCB(QObject* object);
  //! The host's extra text for a missing attribute; null without runtime or hook. Lock: held.
  static QString qObjectMissingAttributeCallback(QObject* object, const QString& attributeName);

  // --- help and profiling of wrapped classes ---
  typedef TarnwickProfilingState ProfilingCallbackState;
  static constexpr ProfilingCallbackState CallBegins = TarnwickCallBegins;
  static constexpr ProfilingCallbackState CallEnds = TarnwickCallEnds;
  typedef TarnwickProfilingHook ProfilingCallback;
  //! The help text of a class as str, or None after emitting pythonHelpRequest (HelpBySignal).
  //! Lock: held. Failure: null with the error pending.
  PyObject* helpCalled(TarnwickClassInfo* info);
  //! Calls callback at the begin and end of every wrapped call (null: none). Lock: any.
  void setProfilingCallback(ProfilingCallback* callback);

  // --- member queries for completion and help ---
  // All need the lock held, and answer an empty list or text when the name finds nothing.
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
  //! an empty name means the module itself. Lock: held.
  QStringList introspection(PyObject* module, const QString& objectName, ObjectType kind);
  //! The same for the object itself. Lock: held.
  QStringList introspectObject(PyObject* object, ObjectType kind);
  //! As introspection, for an object found by a dotted type name ("module.Class.member"). Lock: held.
  QStringList introspectType(const QString& typeName, ObjectType kind);
  //! The object of a dotted type name in sys.modules, or a built-in; a new reference, or null
  //! with no error left. Lock: held.
  PyObject* getObjectByType(const QString& typeName);
  //! The C++ return type of a wrapped method, prefixed with its class's module when that
  //! class is wrapped; empty when unknown or a template type. Lock: held.
  QString getReturnTypeOfWrappedMethod(PyObject* module, const QString& dottedName);
  QString getReturnTypeOfWrappedMethod(const QString& typeName, const QString& methodName);
  QString getReturnTypeOfWrappedMethodHelper(const TarnwickObjectPtr& object, const QString& methodName,
                                             const QString& context);

  //! The private part (for the runtime's own layers; not part of the host API).
  TarnwickPrivate* p() const { return _p; }

  static Tarnwick* _self;
  static int _uniqueModuleCount;

Q_SIGNALS:
  //! One write to sys.stdout (CaptureOutput), emitted on the thread that wrote it: a print
  //! gives several (text, separator, line end). Connect queued to show it in a widget.
  void pythonStdOut(const QString& str);
  //! One write to sys.stderr: tracebacks of reported errors arrive here.
  void pythonStdErr(const QString& str);
  //! help() on a wrapped class, with HelpBySignal.
  void pythonHelpRequest(const QByteArray& cppClassName);
  //! A SystemExit reached handleError while its handling is on; exitCode is its code.
  void systemExitExceptionRaised(int exitCode);

private:
  Tarnwick(int flags, const QByteArray& moduleName);
  ~Tarnwick() override;
  void initTarnwickModule(bool redirectStdOut, const QByteArray& moduleName);

  TarnwickPrivate* _p;
};
