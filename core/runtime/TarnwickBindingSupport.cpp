// The core's side of what generated bindings call: each function hands the call to the
// runtime's private part.
#include "TarnwickBindingSupport.h"
#include "TarnwickThreadContext.h"

#include "Tarnwick.h"
#include "TarnwickClassInfo.h"
#include "TarnwickConversion.h"
#include "TarnwickDeletion.h"
#include "TarnwickEnumRange.h"
#include "TarnwickInstanceWrapper.h"
#include "TarnwickMethodInfo.h"
#include "TarnwickObjectPtr.h"
#include "TarnwickPackageFinder.h"
#include "TarnwickPartUses.h"
#include "TarnwickPrivate.h"
#include "TarnwickPropertyAccessors.h"
#include "TarnwickRunningCall.h"
#include "TarnwickSignalHandlers.h"
#include "TarnwickSignalReceiver.h"

#include <QAbstractEventDispatcher>
#include <QCoreApplication>
#include <QMetaMethod>
#include <QMetaProperty>
#include <QThread>
#include <QtCore/private/qthread_p.h>

#include <vector>

namespace {

// Made on first use: the built-ins add to it while the library's static objects are made.
std::vector<TarnwickBindingSupport::ModuleInit*>& startupRegistrations()
{
  static std::vector<TarnwickBindingSupport::ModuleInit*> registrations;
  return registrations;
}

TarnwickPrivate* runtimePrivate()
{
  return Tarnwick::_self ? Tarnwick::_self->p() : nullptr;
}

// True while start-up registers the built-in value types; a registration at any other time
// comes from a binding library's module init.
bool s_registeringBuiltins = false;

}  // namespace

bool TarnwickBindingSupport::addStartupRegistration(ModuleInit* init)
{
  startupRegistrations().push_back(init);
  return true;
}

bool TarnwickBindingSupport::addBindingPackage(const char* package)
{
  TarnwickPackageFinder::addBindingPackage(QByteArray(package));
  return true;
}

void TarnwickBindingSupport::runStartupRegistrations()
{
  s_registeringBuiltins = true;
  for (ModuleInit* init : startupRegistrations()) {
    init(nullptr);
  }
  s_registeringBuiltins = false;
}

void TarnwickBindingSupport::registerClass(const QMetaObject* metaObject, const char* package,
                                           TarnwickWrapperMaker* wrapperMaker, TarnwickShellBinder* shellBinder,
                                           PyObject* module, int protocolFlags)
{
  runtimePrivate()->registerClass(metaObject, package, wrapperMaker, shellBinder, module, protocolFlags);
  if (!s_registeringBuiltins && !module) {
    runtimePrivate()->markPackageBound(package);
  }
}

void TarnwickBindingSupport::registerCPPClass(const char* className, const char* parentClassName, const char* package,
                                              TarnwickWrapperMaker* wrapperMaker, TarnwickShellBinder* shellBinder,
                                              PyObject* module, int protocolFlags)
{
  runtimePrivate()->registerCPPClass(className, parentClassName, package, wrapperMaker, shellBinder, module,
                                     protocolFlags);
  if (!s_registeringBuiltins && !module) {
    runtimePrivate()->markPackageBound(package);
  }
}

void TarnwickBindingSupport::registerGlobalNamespace(const char* className, const char* package,
                                                     TarnwickWrapperMaker* wrapperMaker,
                                                     const QMetaObject& metaObject, PyObject* module)
{
  runtimePrivate()->registerGlobalNamespace(className, package, wrapperMaker, metaObject, module);
}

void TarnwickBindingSupport::setClassMetaObject(const char* className, const QMetaObject* metaObject)
{
  runtimePrivate()->getClassInfo(QByteArray(className))->setMetaObject(metaObject);
}

void TarnwickBindingSupport::setWatchedObjectCallback(const char* className, QObject* (*callback)(const void* value))
{
  runtimePrivate()->getClassInfo(QByteArray(className))->setWatchedObjectCallback(callback);
}

void TarnwickBindingSupport::setFieldCastCallback(const char* className, const char* (*callback)(const void* object))
{
  runtimePrivate()->getClassInfo(QByteArray(className))->setFieldCastCallback(callback);
}

void TarnwickBindingSupport::emitterTestsObjectAfter(const QMetaObject* metaObject, const char* signal)
{
  for (int i = metaObject->methodOffset(); i < metaObject->methodCount(); i++) {
    const QMetaMethod method = metaObject->method(i);
    if (method.methodType() == QMetaMethod::Signal && method.name() == signal) {
      TarnwickRunningCall::emitterTestsObjectAfter(method);
    }
  }
}

void TarnwickBindingSupport::addPropertyAccessors(const QMetaObject* metaObject, const char* const* rows, int count)
{
  TarnwickPropertyAccessors::add(metaObject, rows, count);
}

void TarnwickBindingSupport::keepGuardsAhead(QObject* sender, int signalIndex)
{
  if (TarnwickSignalHandlers* handlers = TarnwickSignalHandlers::instance()) {
    handlers->keepGuardsAhead(sender, signalIndex);
  }
}

void TarnwickBindingSupport::addOpenEnum(const char* qualifiedName)
{
  TarnwickEnumRange::addOpenEnum(qualifiedName);
}

void TarnwickBindingSupport::addOpenEnum(const char* qualifiedName, qint64 low, qint64 high)
{
  TarnwickEnumRange::addOpenEnum(qualifiedName, low, high);
}

void TarnwickBindingSupport::addFlagsEnum(const char* qualifiedFlagsName, const char* enumName)
{
  TarnwickEnumRange::addFlagsEnum(qualifiedFlagsName, enumName);
}

void TarnwickBindingSupport::addParameterTypeAlias(const QByteArray& alias, const QByteArray& name)
{
  TarnwickMethodInfo::addParameterTypeAlias(alias, name);
}

TarnwickClassInfo* TarnwickBindingSupport::classInfo(const char* className)
{
  return runtimePrivate()->getClassInfo(QByteArray(className));
}

TarnwickInstanceWrapper* TarnwickBindingSupport::findWrapper(void* pointer)
{
  return runtimePrivate()->findWrapperAndRemoveUnused(pointer);
}

TarnwickBindingSupport::Ownership TarnwickBindingSupport::ownership(const void* object)
{
  // A slot asks this between giving up the interpreter lock and calling Qt: another thread
  // may be changing the wrappers meanwhile.
  TarnwickGILScope lock;
  const TarnwickInstanceWrapper* wrapper = findWrapper(const_cast<void*>(object));
  return !wrapper ? NoPythonObject : wrapper->ownedByRuntime ? OwnedByPython : OwnedByCpp;
}

namespace {

// Whether the event dispatcher is one Qt made for a thread itself, which calls nothing of Python's.
bool isQtsOwnDispatcher(const QAbstractEventDispatcher* dispatcher)
{
  return dispatcher->inherits("QEventDispatcherGlib") || dispatcher->inherits("QEventDispatcherUNIX");
}

enum class ThreadState
{
  NotRunning,     // not started, or finished: Qt's terminate() does nothing
  MayRunPython,
  RunsQtsOwnLoop  // as far as its state tells: what lives in it is asked next
};

// The state of the thread as QThread's own data tells it, read under the mutex under which the
// thread's finish clears its id and its dispatcher (and deletes the dispatcher after it): a
// dispatcher read here is not being deleted while it is held. Left out of the sanitizer's type
// checks: Qt gives QThread's private class no type information outside its library.
__attribute__((no_sanitize("vptr"))) ThreadState threadState(QThread* thread, const QAbstractEventDispatcher*& dispatcher)
{
  QThreadPrivate* d = static_cast<QThreadPrivate*>(QObjectPrivate::get(thread));
  QMutexLocker locker(&d->mutex);
  const Qt::HANDLE id = d->data->threadId.loadRelaxed();
  if (!id) {
    return ThreadState::NotRunning;
  }
  dispatcher = d->data->eventDispatcher.loadRelaxed();
  if (TarnwickThreadContext::pythonKnowsThread(id) || (dispatcher ? !isQtsOwnDispatcher(dispatcher) : d->isInFinish)) {
    return ThreadState::MayRunPython;
  }
  return ThreadState::RunsQtsOwnLoop;
}

}  // namespace

bool TarnwickBindingSupport::threadMayRunPython(QThread* thread)
{
  TarnwickPrivate* priv = runtimePrivate();
  const TarnwickPythonState python = TarnwickThreadContext::python();
  if (!priv || (python != TarnwickPythonState::Runs && python != TarnwickPythonState::LockNotHeld)) {
    return false;
  }
  TarnwickGILScope lock;
  const QCoreApplication* application = QCoreApplication::instance();
  if (thread == QThread::currentThread() || (application && thread == application->thread()) ||
      thread->inherits("QThreadPoolThread")) {
    return true;
  }
  const QAbstractEventDispatcher* ownDispatcher = nullptr;
  switch (threadState(thread, ownDispatcher)) {
  case ThreadState::NotRunning:
    return false;
  case ThreadState::MayRunPython:
    return true;
  case ThreadState::RunsQtsOwnLoop:
    break;
  }
  if (const TarnwickInstanceWrapper* own = priv->_wrappedObjects.value(thread, nullptr); own && own->isShellObject) {
    return true;
  }
  // What Python made or reached that lives in the thread: its overrides, its destruction and the
  // handlers connected to it run there. Qt's own dispatcher's wrapper calls nothing of Python's.
  bool found = false;
  priv->_wrappedObjects.forEach([&](const void*, TarnwickInstanceWrapper* wrapper) {
    const QObject* object = wrapper->plainObject ? nullptr : wrapper->liveObject();
    found = found || (object && object != ownDispatcher && object->thread() == thread);
  });
  for (const TarnwickSignalReceiver* receiver : std::as_const(priv->_signalReceivers)) {
    found = found || (!receiver->isRemoved() && receiver->thread() == thread);
  }
  return found;
}

void TarnwickBindingSupport::deletionDeferred(QObject* object)
{
  TarnwickDeletion::deferred(object, TarnwickDeletionRoute::DeleteLater);
}

namespace {

//! Whether terminate() of the receiver is QThread's own slot, not one a Python class gives it.
bool namesQThreadsTerminate(const QObject* receiver)
{
  const QMetaObject* type = receiver->metaObject();
  const int index = type->indexOfMethod("terminate()");
  return index >= 0 && type->method(index).enclosingMetaObject() == &QThread::staticMetaObject;
}

}  // namespace

void TarnwickBindingSupport::memberNamed(const QObject* receiver, const char* member)
{
  if (!receiver || !member) {
    return;
  }
  // The member's name, with the code of a slot or method in front, or alone.
  const QByteArray name = QMetaObject::normalizedSignature(member[0] >= '0' && member[0] <= '9' ? member + 1 : member);
  if ((name == "terminate()" || name == "terminate") && namesQThreadsTerminate(receiver)) {
    // Qt would call it by its name whenever it comes, past the check of the method, with the thread
    // running Python by then perhaps.
    throw TarnwickRefusal(PyExc_RuntimeError,
                          "terminate(): named by its text, Qt calls it unchecked whenever it comes, and the thread "
                          "may run Python by then: connect the method itself (thread.terminate), which is refused "
                          "while the thread may run Python, or stop the thread with requestInterruption() or quit(), "
                          "then wait()");
  }
  TarnwickDeletion::memberNamed(const_cast<QObject*>(receiver), name);
}

namespace {

// The wrapper through whose bound getter and setter Python reads and writes the property of the
// object, as it reads and writes its attribute. Only a property that holds a QObject: such a value
// is what the object keeps alive, takes over or uses as a part as its setter or getter says; other
// values keep the conversions of Qt's routes. And only the property the object's class answers by
// its name: one of another class's meta object, or one a subclass hides, is Qt's to read and write.
TarnwickInstanceWrapper* wrapperAccessing(const QObject* object, const QMetaProperty& property)
{
  if (!object || !property.metaType().flags().testFlag(QMetaType::PointerToQObject)) {
    return nullptr;
  }
  const QMetaObject* meta = object->metaObject();
  if (!meta->inherits(property.enclosingMetaObject()) ||
      meta->indexOfProperty(property.name()) != property.propertyIndex()) {
    return nullptr;
  }
  return TarnwickBindingSupport::findWrapper(const_cast<QObject*>(object));
}

}  // namespace

int TarnwickBindingSupport::writePropertyBySetter(QObject* object, const QMetaProperty& property, PyObject* value)
{
  if (!TarnwickInstanceWrapper_Check(value)) {
    return 0;
  }
  TarnwickInstanceWrapper* wrapper = wrapperAccessing(object, property);
  return wrapper ? TarnwickInstanceWrapper_writePropertyBySetter(wrapper, property, value) : 0;
}

PyObject* TarnwickBindingSupport::readPropertyByGetter(const QObject* object, const QMetaProperty& property)
{
  TarnwickInstanceWrapper* wrapper = wrapperAccessing(object, property);
  return wrapper ? TarnwickInstanceWrapper_readPropertyByGetter(wrapper, property) : nullptr;
}

bool TarnwickBindingSupport::variantFromPython(PyObject* value, QVariant& variant)
{
  variant = TarnwickConv::PyObjToQVariant(value, TarnwickTypeId::Unknown);
  return !PyErr_Occurred();
}

PyObject* TarnwickBindingSupport::variantToPython(const QVariant& variant)
{
  return TarnwickConv::QVariantToPyObject(variant);
}

PyObject* TarnwickBindingSupport::wrapPtr(void* pointer, const char* className)
{
  return runtimePrivate()->wrapPtr(pointer, QByteArray(className));
}

PyObject* TarnwickBindingSupport::wrapPtr(void* pointer, TarnwickClassInfo* classInfo)
{
  return runtimePrivate()->wrapPtrOfClass(pointer, classInfo);
}

void TarnwickBindingSupport::shellDeleted(void* shell, TarnwickInstanceWrapper* wrapper, QObject* object)
{
  TarnwickPrivate* priv = runtimePrivate();
  if (!priv) {
    return;
  }
  // One lock scope for all that the deletion tells Python: taking the lock again for each part of
  // it would cost a tree's clear() as much as the rest of each item's deletion.
  const bool lockFree = !TarnwickThreadContext::holdsLock();
  TarnwickGILScope lock;
  // Qt's own deletion on a thread that held no interpreter lock, while other Python threads may be
  // in calls on the object or on what it takes down: under the lock, their wrappers' words say that
  // their destruction has begun, so that calls made from now on are refused, and the calls already
  // running end before Qt goes on (those that change its tree before anything reads it). Its own
  // wrapper is told directly.
  const bool othersRun = object && lockFree && TarnwickThreadContext::pythonRuns();
  if (object) {
    if (othersRun) {
      TarnwickDeletion::waitForTreeChangesElsewhere(object, wrapper, true);
    }
    TarnwickObjectLife::destructionBegins(object, othersRun, wrapper, othersRun);
  }
  priv->shellClassDeleted(shell, wrapper);
  if (othersRun) {
    TarnwickDeletion::waitForCallsElsewhere(object);
  }
  // Its C++ class's destructor has not run yet: the objects that use it without noticing can still
  // let go of it whole (a stream flushes into its device).
  if (TarnwickPartUses::anyPartGiven() && TarnwickThreadContext::pythonRuns()) {
    TarnwickDeletion::shellDestroyed(shell, object);
  }
}

void TarnwickBindingSupport::objectGoing(void* object)
{
  // Called from a slot's body, where the interpreter lock may be given up.
  TarnwickGILScope lock;
  TarnwickPrivate* priv = runtimePrivate();
  TarnwickInstanceWrapper* wrapper = object && priv ? priv->findWrapperAndRemoveUnused(object) : nullptr;
  // A Python subclass's shell lets its wrapper go in its own destructor, which names it: let go
  // of here, the wrapper could be freed before the shell reads it.
  if (wrapper && wrapper->plainObject && !wrapper->isShellObject) {
    priv->shellClassDeleted(object, nullptr);
  }
}

const QMetaObject* TarnwickBindingSupport::dynamicMetaObject(TarnwickInstanceWrapper* wrapper,
                                                             const QMetaObject* base)
{
  TarnwickPrivate* priv = runtimePrivate();
  return wrapper && priv ? priv->getDynamicMetaObject(wrapper, base) : base;
}

int TarnwickBindingSupport::handleMetaCall(QObject* shell, TarnwickInstanceWrapper* wrapper, int classResult,
                                           QMetaObject::Call call, int id, void** arguments)
{
  TarnwickPrivate* priv = runtimePrivate();
  if (classResult < 0 || !priv) {
    return classResult;
  }
  return priv->handleMetaCall(shell, wrapper, call, id, arguments);
}

void TarnwickBindingSupport::reportOverrideResultError(const char* methodName, const TarnwickMethodInfo* methodInfo,
                                                       PyObject* result)
{
  runtimePrivate()->handleVirtualOverloadReturnError(methodName, methodInfo, result);
}

void TarnwickBindingSupport::reportNullBelowCount(const char* name, const char* count, int index)
{
  if (!runtimeIsUp()) {
    return;
  }
  TarnwickGILScope gil;
  PyErr_Format(PyExc_ValueError,
               "%s(%d) returned None below %s(): Qt reads every item below the count, so an empty item stands "
               "in for it; answer an item there, or a smaller count",
               name, index, count);
  Tarnwick::self()->handleError(false);
}

bool TarnwickBindingSupport::runtimeIsUp()
{
  return runtimePrivate() != nullptr;
}
