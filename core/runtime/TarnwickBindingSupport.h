#pragma once
// What generated bindings need of the core beyond the singleton's calls: registering their
// classes, finding and making the Python wrapper of a C++ object, and serving the Python side
// of a shell. Generated code and the binding headers reach the core's private part only through
// these functions, so the core can change behind them. It is installed with the public headers:
// a host that registers classes of its own uses its registration part too.
//
// It is the one header of the core that generated code includes. What it includes is kept to
// what the generated code spells itself: the runtime's public API, the wrapper record it reads
// (a wrapper's ownership, its object), the ownership markers of slot signatures, the int
// geometry's overflow tests, the refusal a slot throws, and the detail part behind which the shell's procedure and the
// conversions stay in the core.
//
// The registration and wrapping functions expect a running runtime (module inits and slots
// run only then) and the interpreter lock held by the calling thread, as Tarnwick's calls do
// (Tarnwick.h); they report nothing: a failure gives null where there is a result. The shell
// functions are also called by shells that outlive the runtime and then do nothing.
#include "TarnwickPythonInclude.h"

#include "Tarnwick.h"
#include "TarnwickBindingSupportDetail.h"
#include "TarnwickExport.h"
#include "TarnwickIntGeometry.h"
#include "TarnwickOwnershipHolders.h"
#include "TarnwickRefusal.h"
#include "TarnwickRegistrationTypes.h"
#include "TarnwickWrapperRecords.h"

#include <QMetaObject>

class QByteArray;
class QMetaProperty;
class QObject;
class QThread;
class QVariant;
class TarnwickMethodInfo;
struct TarnwickInstanceWrapper;

namespace TarnwickBindingSupport {

// ---------------------------------------------------------------- start-up
//! A module registration; start-up runs it with a null module.
typedef void ModuleInit(PyObject* module);
//! Adds a registration that start-up runs after the value containers, in the order added.
//! The built-in value types add theirs when the library is loaded; returns true.
TARNWICK_EXPORT bool addStartupRegistration(ModuleInit* init);
//! Runs the start-up registrations (called by the runtime's start-up only).
void runStartupRegistrations();
//! Declares a package ("QtNetwork") that a binding library binds classes in; the library
//! declares its packages when it is loaded, before a host registers any of them. A script's
//! import of a Qt package the host has not registered then names the init to call, and one of a
//! Qt package that no loaded library binds says so. Callable at any time; returns true.
TARNWICK_EXPORT bool addBindingPackage(const char* package);

// ---------------------------------------------------------------- registration (module inits)
//! Registers a QObject class under its meta object's name in the package's module.
TARNWICK_EXPORT void registerClass(const QMetaObject* metaObject, const char* package,
                                   TarnwickWrapperMaker* wrapperMaker, TarnwickShellBinder* shellBinder,
                                   PyObject* module, int protocolFlags);
//! Registers a class without a meta object; parentClassName is empty for none.
TARNWICK_EXPORT void registerCPPClass(const char* className, const char* parentClassName, const char* package,
                                      TarnwickWrapperMaker* wrapperMaker, TarnwickShellBinder* shellBinder,
                                      PyObject* module, int protocolFlags);
//! Publishes the enums and static functions of a module's namespace wrapper as module-level names.
TARNWICK_EXPORT void registerGlobalNamespace(const char* className, const char* package,
                                             TarnwickWrapperMaker* wrapperMaker, const QMetaObject& metaObject,
                                             PyObject* module);
//! Gives a registered class (a namespace) the meta object its enums come from.
TARNWICK_EXPORT void setClassMetaObject(const char* className, const QMetaObject* metaObject);
//! Gives a registered value class the QObject that a value of it depends on (see TarnwickClassInfo).
TARNWICK_EXPORT void setWatchedObjectCallback(const char* className, QObject* (*callback)(const void* value));
//! Gives a registered class the class Qt takes its objects for by their fields (see TarnwickClassInfo).
TARNWICK_EXPORT void setFieldCastCallback(const char* className, const char* (*callback)(const void* object));
//! The signals of the name that the class declares are emitted from a function that tests that
//! the object lives after each handler (QAbstractButton's clicked): a deferred deletion of the
//! object that a handler has Qt deliver runs there rather than waiting for the handler's end.
TARNWICK_EXPORT void emitterTestsObjectAfter(const QMetaObject* metaObject, const char* signal);
//! Records the functions the READ and WRITE of the Qt properties the meta object declares name:
//! count rows of three texts, a property's name, its READ function and its WRITE one (empty:
//! none), in a static array. Reading and writing a property from Python calls them as Python calls
//! them by name.
TARNWICK_EXPORT void addPropertyAccessors(const QMetaObject* metaObject, const char* const* rows, int count);
//! Before the call that has Qt connect signal signalIndex of sender to a method Qt calls itself
//! (a dialog's open(receiver, member)): where the signal has QObject arguments, their guards go
//! ahead of that connection, so that a slot deleting one runs after them.
TARNWICK_EXPORT void keepGuardsAhead(QObject* sender, int signalIndex);
//! Lets the enum take any value (see TarnwickEnumRange): all of its underlying type's, or low to high.
TARNWICK_EXPORT void addOpenEnum(const char* qualifiedName);
TARNWICK_EXPORT void addOpenEnum(const char* qualifiedName, qint64 low, qint64 high);
//! Lets the flag type ("QUrl::FormattingOptions") also combine the values of a further enum of
//! its class ("ComponentFormattingOption") and of that enum's own flag type (see TarnwickEnumRange).
TARNWICK_EXPORT void addFlagsEnum(const char* qualifiedFlagsName, const char* enumName);
//! Makes a parameter spelled `alias` read as one spelled `name` (see TarnwickMethodInfo).
TARNWICK_EXPORT void addParameterTypeAlias(const QByteArray& alias, const QByteArray& name);
//! The record of the registered class, else null: looked up once where a record stands for the
//! class afterwards (the answers of down-cast handlers, TarnwickDownCastHook).
TARNWICK_EXPORT TarnwickClassInfo* classInfo(const char* className);

// ---------------------------------------------------------------- wrappers (slots)
//! The live Python wrapper of the pointer (borrowed), or null when it has none. The caller
//! holds the interpreter lock for as long as it reads the wrapper: a slot's body runs with the
//! lock given up (with thread support on), and takes a TarnwickGILScope for it.
TARNWICK_EXPORT TarnwickInstanceWrapper* findWrapper(void* pointer);
//! Who owns the object as its Python wrapper tells: what a slot's checks ask, with or without
//! the interpreter lock (this takes it).
enum Ownership
{
  NoPythonObject,
  OwnedByPython,
  OwnedByCpp
};
TARNWICK_EXPORT Ownership ownership(const void* object);
//! None for null, else the pointer's wrapper of the most derived known class (new reference).
TARNWICK_EXPORT PyObject* wrapPtr(void* pointer, const char* className);
//! wrapPtr for an object of the class of the record (not null), without a lookup by name.
TARNWICK_EXPORT PyObject* wrapPtr(void* pointer, TarnwickClassInfo* classInfo);
//! Whether ending the thread where it stands (QThread::terminate(), a cancellation that takes
//! effect at its next waiting call) may catch it inside Python or the runtime, leaving the
//! interpreter lock or a lock of the runtime held for ever: it has started and not yet finished,
//! and may run Python, as far as the runtime can tell. So it is the application's thread, the
//! calling one or a thread pool's (whose jobs may be Python's); or it is inside Python or a call
//! Python made now; or its QThread is of a Python class (its run() or any override); or its event
//! dispatcher is not one Qt made itself (Python's, whose Python object may be gone, or the host's),
//! or it is in its finish, deleting a dispatcher that may be Python's; or a wrapped object or a
//! Python signal handler lives in it. Takes the interpreter lock.
TARNWICK_EXPORT bool threadMayRunPython(QThread* thread);
//! deleteLater() of a QObject by Python: the deletion's refusal (RuntimeError) of an object the
//! application owns (a screen, its style) is thrown at once; otherwise, where objects use it (or a part it takes along) without noticing its deletion, the
//! deletion is decided when it comes due: refused then (reported) while a user that cannot let go
//! still answers it, else its users let go first. Takes the interpreter lock.
TARNWICK_EXPORT void deletionDeferred(QObject* object);
//! A call names a member of receiver (a slot, a method) for Qt to invoke by its name (a connect by
//! signatures, a single-shot timer's, an action's): where it is deleteLater(), the deferred
//! deletions Qt then posts of receiver are decided as a deleteLater() Python calls; a thread's
//! terminate() is refused (TarnwickRefusal), as Qt calls it past the method's check. No lock needed.
TARNWICK_EXPORT void memberNamed(const QObject* receiver, const char* member);

// ---------------------------------------------------------------- Qt properties (slots)
// Python reads and writes a Qt property by its attribute through the property's bound getter and
// setter, which convert, keep alive and record as a part what they answer and are given. Qt's own
// routes to a property that Python calls (QObject::property() and setProperty(), QMetaProperty's
// read and write, QQmlProperty's) take the same route where the property holds a QObject.

//! Writes the property of the object through its bound setter, as the assignment of its attribute
//! does, where the property holds a QObject, is the one the object's own class answers by its name,
//! the object has a Python wrapper and the value is a wrapped object: 1 written, -1 with the
//! setter's exception; 0 where it takes no such route, or the setter takes the value in no form,
//! for the caller to write through Qt.
TARNWICK_EXPORT int writePropertyBySetter(QObject* object, const QMetaProperty& property, PyObject* value);
//! Reads the property of the object through its bound getter, as a read of its attribute does,
//! under the same conditions but the value's: a new reference, or null with the getter's exception;
//! null without one for the caller to read through Qt.
TARNWICK_EXPORT PyObject* readPropertyByGetter(const QObject* object, const QMetaProperty& property);
//! The value as a slot's QVariant parameter takes it (None is the invalid QVariant): false with the
//! exception where it has no QVariant (an int beyond 64 bits, a container holding itself).
TARNWICK_EXPORT bool variantFromPython(PyObject* value, QVariant& variant);
//! The QVariant as a slot's QVariant result reaches Python (new reference).
TARNWICK_EXPORT PyObject* variantToPython(const QVariant& variant);

// ---------------------------------------------------------------- shells
//! A shell object is being destroyed: its Python wrapper is cut loose. `wrapper` is the one
//! the shell holds (a Python subclass's), else null; `object` the shell as a QObject, else null.
//! A deletion by Python of that QObject from now on, by any wrapper, goes through as one of an
//! object deleted already (TarnwickObjectLife).
TARNWICK_EXPORT void shellDeleted(void* shell, TarnwickInstanceWrapper* wrapper, QObject* object);
//! C++ is about to delete a plain object that is no shell (an item Qt made, which a call
//! replaces): its Python wrapper, if any, lets go of it and raises from then on. Called before
//! the call, so that no object made meanwhile at the same address is taken for it. Takes the
//! interpreter lock.
TARNWICK_EXPORT void objectGoing(void* object);
//! The meta object of the shell's Python subclass (built on first use), else base.
TARNWICK_EXPORT const QMetaObject* dynamicMetaObject(TarnwickInstanceWrapper* wrapper, const QMetaObject* base);
//! Serves a meta call beyond the C++ class (id is the absolute index the shell received);
//! the shell's own result when the runtime is gone.
TARNWICK_EXPORT int handleMetaCall(QObject* shell, TarnwickInstanceWrapper* wrapper, int classResult,
                                   QMetaObject::Call call, int id, void** arguments);
//! Reports a Python override's result that does not convert to the C++ return type.
TARNWICK_EXPORT void reportOverrideResultError(const char* methodName, const TarnwickMethodInfo* methodInfo,
                                               PyObject* result);
//! Reports that a Python override answered null for an item Qt reads (name(index), below
//! count()): an empty item stands in for it.
TARNWICK_EXPORT void reportNullBelowCount(const char* name, const char* count, int index);
//! Whether the runtime is up, so that a shell may call into Python.
TARNWICK_EXPORT bool runtimeIsUp();

}  // namespace TarnwickBindingSupport
