// Signal receivers (one QObject per Python handler of a Qt signal) and signal targets
// (the conversion of C++ arguments and the call of the Python callable).
#include "TarnwickSignalReceiver.h"

#include "TarnwickClassInfo.h"
#include "TarnwickClassRegistration.h"
#include "TarnwickClassRegistry.h"
#include "TarnwickConversion.h"
#include "TarnwickErrorReporter.h"
#include "TarnwickDiagnostics.h"
#include "TarnwickInstanceWrapper.h"
#include "TarnwickMethodInfo.h"
#include "TarnwickPainting.h"
#include "TarnwickPartUses.h"
#include "TarnwickPendingReleases.h"
#include "TarnwickQtSlotConnection.h"
#include "TarnwickRunningCall.h"
#include "TarnwickSignalDeliveries.h"
#include "TarnwickSignalHandlers.h"
#include "TarnwickSlot.h"
#include "TarnwickSlotInfo.h"

#include <QCoreApplication>
#include <QMetaMethod>
#include <QThread>
#include <QVarLengthArray>
#include <QtCore/private/qobject_p.h>

#include <mutex>
#include <optional>

int TarnwickSignalReceiver::_slotCount = 0;

namespace {

int destroyedSignalIndex = -1;

void initReceiverNumbers()
{
  static std::once_flag once;
  std::call_once(once, [] {
    destroyedSignalIndex = QObject::staticMetaObject.indexOfSignal("destroyed(QObject*)");
    if (destroyedSignalIndex == -1) {
      TarnwickDiagnostics::line("Tarnwick: could not find destroyed signal index, should never happen!");
    }
    TarnwickSignalReceiver::_slotCount = TarnwickSignalReceiverBase::staticMetaObject.methodOffset();
  });
}

// How many positional parameters a Python function takes, or -2 for no limit.
int positionalLimit(PyObject* callable)
{
  PyObject* function = nullptr;
  int selfParameters = 0;
  if (Py_TYPE(callable) == &PyFunction_Type) {
    function = callable;
  } else if (Py_TYPE(callable) == &PyMethod_Type) {
    function = PyMethod_GET_FUNCTION(callable);
    selfParameters = 1;
    if (Py_TYPE(function) != &PyFunction_Type) {
      return -2;
    }
  } else {
    return -2;
  }
  auto* code = reinterpret_cast<PyCodeObject*>(PyFunction_GET_CODE(function));
  if (code->co_flags & CO_VARARGS) {
    return -2;
  }
  return code->co_argcount - selfParameters;
}

// Whether the Python value of an argument is a wrapper made just now for an object that C++
// only lends to the call (an event, a reference, a value the runtime could not copy): the
// object may die as soon as the call returns, so the wrapper lets go of it then, and a later
// use raises instead of reading it. Wrappers Python had before, objects Python owns (the
// copies of const references among them), shells, reference-counted objects and objects
// handed over to the receiver (a layout's new item) keep their objects.
bool lentForTheCall(PyObject* value, const TarnwickMethodInfo::ParameterInfo& parameter)
{
  const bool byAddress = parameter.pointerDepth == 1 || parameter.byReference;
  if (!byAddress || parameter.givesOwnershipToCpp || !TarnwickInstanceWrapper_Check(value) ||
      Py_REFCNT(value) != 1) {
    return false;
  }
  auto* wrapper = reinterpret_cast<TarnwickInstanceWrapper*>(value);
  TarnwickClassInfo* info = wrapper->classInfo();
  return wrapper->plainObject && !wrapper->ownedByRuntime && !wrapper->isShellObject && info &&
         !info->referenceCountingRefCB();
}

// The guard of the QObject argument at position i of a delivery, if it has one.
const QPointer<QObject>* guardAt(const TarnwickGuardedObjects* objects, int i)
{
  if (objects) {
    for (const TarnwickGuardedObject& object : *objects) {
      if (object.position == i) {
        return &object.object;
      }
    }
  }
  return nullptr;
}

// TarnwickSignalTarget::call, the QObject arguments of a delivery read through objects.
PyObject* callPython(PyObject* callable, const TarnwickMethodInfo* methodInfo, void** arguments, PyObject* self,
                     const TarnwickGuardedObjects* objects)
{
  // Qt may be inside a destruction: what the Python code's calls into Qt delete lets go of
  // waits for it.
  const TarnwickPendingReleases::CalledByQt calledByQt;
  const QList<TarnwickMethodInfo::ParameterInfo>& parameters = methodInfo->parameterInfos();
  const int n = int(parameters.size());
  int count = n;
  int limit = Py_TYPE(callable) == &TarnwickSlotFunction_Type
                ? TarnwickQtSlotConnection::argumentsTaken(callable, parameters)
                : positionalLimit(callable);
  if (self && limit >= 0) {
    limit--;   // the function's first parameter takes self
  }
  // A bound method whose function declares no positional parameter at all (limit -1)
  // receives every argument.
  if (limit != -2 && limit != -1 && limit + 1 < n) {
    count = limit + 1;
  }

  // The arguments go by vectorcall, after one free slot that lets a bound method put its
  // self there instead of copying them: no argument tuple is made.
  const int first = self ? 2 : 1;
  QVarLengthArray<PyObject*, 8> stack(first + qMax(count - 1, 0));
  stack[0] = nullptr;
  if (self) {
    stack[1] = self;
  }
  QVarLengthArray<TarnwickInstanceWrapper*, 4> lent;
  int made = 0;
  auto releaseMade = [&] {
    for (int i = 0; i < made; i++) {
      Py_DECREF(stack[first + i]);
    }
  };
  for (int i = 1; i < count; i++) {
    const TarnwickMethodInfo::ParameterInfo& parameter = parameters.at(i);
    PyObject* value;
    if (parameter.pointerDepth == 1 && parameter.kind == TarnwickMethodInfo::ParameterInfo::PythonObjectKind) {
      // The emitted object itself, with a reference of the call's own.
      value = *reinterpret_cast<PyObject**>(arguments[i]);
      if (!value) {
        value = Py_None;
      }
      Py_INCREF(value);
    } else if (const QPointer<QObject>* guard = guardAt(objects, i)) {
      // Read with the lock held, just before it is wrapped: a Python thread deletes an object
      // only while it holds the lock, and an earlier handler of the emission may have.
      QObject* object = guard->data();
      value = TarnwickConv::ConvertQtValueToPython(parameter, &object);
    } else {
      value = TarnwickConv::ConvertQtValueToPython(parameter, arguments[i]);
    }
    if (!value) {
      releaseMade();
      return nullptr;
    }
    if (lentForTheCall(value, parameter)) {
      lent.append(reinterpret_cast<TarnwickInstanceWrapper*>(value));
    }
    stack[first + made++] = value;
  }

  if (PyErr_Occurred()) {
    PyErr_Clear();
  }
  const size_t positional = size_t(stack.size() - 1);
  PyObject* result;
  {
    // A painter the call begins on a widget belongs to the paint event Qt runs it in: it is
    // ended on return, also while the traceback of an error keeps it.
    TarnwickPainting::CallScope painting;
    result = PyObject_Vectorcall(callable, stack.data() + 1, positional | PY_VECTORCALL_ARGUMENTS_OFFSET, nullptr);
    if (!result) {
      TarnwickErrorReporter::report(true);
    }
  }
  for (TarnwickInstanceWrapper* wrapper : lent) {
    if (!wrapper->ownedByRuntime && wrapper->plainObject) {
      TarnwickInstanceWrapper_deleteObject(wrapper, false);
      wrapper->loanEnded();
    }
  }
  releaseMade();
  return result;
}

}  // namespace

// ---------------------------------------------------------------- target

PyObject* TarnwickSignalTarget::call(PyObject* callable, const TarnwickMethodInfo* methodInfo, void** arguments,
                                     PyObject* self, const TarnwickGuardedObjects* objects)
{
  return callPython(callable, methodInfo, arguments, self, objects);
}

void TarnwickSignalTarget::call(void** arguments, const TarnwickGuardedObjects* objects) const
{
  TarnwickGILScope gil;
  // A connection the collector removed has no callable. One it has not removed yet may hold a
  // function it already cleared (its globals are gone), which must not run.
  PyObject* callable = _callable.object();
  PyObject* function = callable && Py_TYPE(callable) == &PyMethod_Type ? PyMethod_GET_FUNCTION(callable) : callable;
  if (!callable || (Py_TYPE(function) == &PyFunction_Type && !PyFunction_GET_GLOBALS(function))) {
    return;
  }
  // Held for the call: the collector may remove the connection while the arguments convert.
  Py_INCREF(callable);
  PyObject* result = callPython(callable, _methodInfo, arguments, nullptr, objects);
  Py_DECREF(callable);
  if (result) {
    if (TarnwickSignalHandlers* handlers = TarnwickSignalHandlers::instance()) {
      handlers->checkAndRunCoroutine(TarnwickObjectPtr(result));
      // Scheduling failed (for example without an event loop): report it here rather than
      // leave the error pending for unrelated code.
      if (PyErr_Occurred()) {
        TarnwickErrorReporter::report(true);
      }
    }
    Py_DECREF(result);
  }
}

bool TarnwickSignalTarget::isSame(PyObject* callable) const
{
  if (!callable || !_callable.object()) {
    return false;
  }
  if (callable == _callable.object()) {
    return true;
  }
  // A comparison that raises means "not the same", and its error must not stay pending.
  const int equal = PyObject_RichCompareBool(callable, _callable.object(), Py_EQ);
  if (equal < 0) {
    PyErr_Clear();
    return false;
  }
  return equal == 1;
}

// ---------------------------------------------------------------- receiver

TarnwickSignalReceiver::TarnwickSignalReceiver(QObject* sender, int signalIndex, PyObject* callable)
  : _sender(sender), _owner(sender), _signalIndex(signalIndex),
    _senderMark(TarnwickRunningCall::handlerKind(sender, signalIndex))
{
  initReceiverNumbers();
  TarnwickClassRegistry* classes = TarnwickClassRegistry::instance();

  const QMetaObject* meta = sender->metaObject();
  TarnwickClassInfo* info = classes->getClassInfo(meta);
  if (!info || !info->isQObject()) {
    TarnwickClassRegistration::instance()->registerClass(meta);
    info = classes->getClassInfo(meta);
  }
  if (info) {
    // Creates the class's enum types, which argument conversion may need.
    info->decorator();
  }
  const TarnwickMethodInfo* signalInfo = TarnwickMethodInfo::getCachedMethodInfo(meta->method(signalIndex), info);
  _target = TarnwickSignalTarget(signalInfo, callable);
  joinGuards();
  // A Qt slot of a wrapped object that Qt can call with the signal's arguments is called by Qt,
  // which tells the slot its sender: the receiver only keeps the connection.
  const bool deliveredByQt = _qtSlot.connect(sender, signalIndex, callable, signalInfo);

  const QMetaMethod signal = meta->method(signalIndex);
  _handlesDestruction = signal.enclosingMetaObject() == &QObject::staticMetaObject && signal.name() == "destroyed";
  if (!deliveredByQt) {
    if (_guarded) {
      _guarded->connect(sender, signalIndex);
    } else {
      QMetaObject::connect(sender, signalIndex, this, _slotCount, Qt::AutoConnection, nullptr);
    }
  }
  watchSender();

  // A bound method of a wrapped QObject: the receiver lives and dies with that object.
  if (Py_TYPE(callable) == &PyMethod_Type) {
    PyObject* self = PyMethod_GET_SELF(callable);
    if (self && TarnwickInstanceWrapper_Check(self)) {
      auto* wrapper = reinterpret_cast<TarnwickInstanceWrapper*>(self);
      QObject* owner = wrapper->plainObject ? nullptr : wrapper->guardedObject.data();
      if (owner) {
        moveToThread(owner->thread());
        setParent(owner);
        _owner = owner;
        if (_guarded) {
          _guarded->threadChanged(thread());
        }
      }
    }
  }
}

TarnwickSignalReceiver::TarnwickSignalReceiver(QObject* sender, int signalIndex)
  : _sender(sender), _owner(sender), _signalIndex(signalIndex),
    _senderMark(TarnwickRunningCall::handlerKind(sender, signalIndex)), _keepsGuardsPlace(true)
{
  initReceiverNumbers();
  joinGuards();
  watchSender();
}

void TarnwickSignalReceiver::joinGuards()
{
  // A signal with QObject arguments joins the other Python handlers of that signal, whose
  // emissions guard those arguments, ahead of every connection made for them: any receiver of
  // the signal has its place among them.
  TarnwickSignalHandlers* handlers = TarnwickSignalHandlers::instance();
  const TarnwickSignalReceiver* sibling = handlers ? handlers->receiverOf(_sender, _signalIndex) : nullptr;
  _guarded = TarnwickGuardedHandler::join(_sender, _signalIndex, this, sibling ? sibling->_guarded.get() : nullptr);
}

void TarnwickSignalReceiver::watchSender()
{
  if (destroyedSignalIndex != -1) {
    // Told in the sender's destruction when it dies in the receiver's thread, else queued, in
    // that thread: a connection across threads must not call an object its thread may delete.
    QMetaObject::connect(_sender, destroyedSignalIndex, this, _slotCount + 1, Qt::AutoConnection, nullptr);
  }
}

TarnwickSignalReceiver::~TarnwickSignalReceiver()
{
  if (_guarded) {
    _guarded->leave();
  }
  _qtSlot.disconnect();
  TarnwickSignalDeliveries::forget(this);
  if (!_removed) {
    if (TarnwickSignalHandlers* handlers = TarnwickSignalHandlers::instance()) {
      handlers->removeSignalReceiver(this);
    }
  }
  // The callable may hold the last reference to the object the receiver lives with, which is
  // deleting it as its child perhaps: it goes once the deletion has returned.
  TarnwickPendingReleases::add(_target.takeCallable());
}

int TarnwickSignalReceiver::getSignalIndex(QObject* object, const char* signal)
{
  if (!object || !signal || !signal[0]) {
    return -1;
  }
  const char* signature = signal + 1;
  const QMetaObject* meta = object->metaObject();
  const int index = meta->indexOfSignal(signature);
  if (index >= 0) {
    return index;
  }
  return meta->indexOfSignal(QMetaObject::normalizedSignature(signature).constData());
}

void TarnwickSignalReceiver::markAsRemoved()
{
  _removed = true;
  if (_guarded) {
    _guarded->leave();
  }
  _qtSlot.disconnect();
  setParent(nullptr);
}

bool TarnwickSignalReceiver::event(QEvent* event)
{
  if (event->type() == QEvent::ThreadChange && _guarded) {
    // Moved with the object it lives with: its deliveries are queued until it runs in the new
    // thread, and move with it.
    _guarded->threadChanging();
    QMetaObject::invokeMethod(
      this, [this] { _guarded->threadChanged(thread()); }, Qt::QueuedConnection);
  }
  return QObject::event(event);
}

PyObject* TarnwickSignalReceiver::detachCallable()
{
  _removed = true;
  if (_guarded) {
    _guarded->leave();
  }
  _qtSlot.disconnect();
  return _target.takeCallable();
}

int TarnwickSignalReceiver::qt_metacall(QMetaObject::Call call, int id, void** arguments)
{
  if (call != QMetaObject::InvokeMetaMethod) {
    return QObject::qt_metacall(call, id, arguments);
  }
  if (_removed) {
    return 0;
  }
  if (id == _slotCount) {
    deliver(arguments, nullptr, false);
  } else if (id == _slotCount + 1) {
    // The sender is gone or going. The receiver itself goes at its thread's next event, as the
    // notice would come across threads: a delivery of its own may be running below (a handler
    // that deleted its sender).
    letGoOfCallable();
    QMetaObject::invokeMethod(
      this,
      [this] {
        setParent(nullptr);
        delete this;
      },
      Qt::QueuedConnection);
  }
  return 0;
}

void TarnwickSignalReceiver::deliverDirect(void** arguments, const TarnwickGuardedObjects& objects)
{
  if (!_removed) {
    deliver(arguments, &objects, false);
  }
}

void TarnwickSignalReceiver::deliverQueued(void** arguments, const TarnwickGuardedObjects& objects)
{
  if (!_removed) {
    deliver(arguments, &objects, true);
  }
}

void TarnwickSignalReceiver::deliver(void** arguments, const TarnwickGuardedObjects* objects, bool queued)
{
  // The sender is emitting, and Qt goes on in its function once the handler returns
  // (setChecked after toggled): Python deleting it meanwhile must wait.
  TarnwickRunningCall running(_sender, TarnwickRunningCall::pythonEmits(_sender, _signalIndex)
                                         ? TarnwickRunningCall::SignalHandler
                                         : _senderMark);
  // What the handler's calls make Qt emit is Qt's, whatever Python emitted to call it.
  TarnwickRunningCall::PythonEmits handling(nullptr, nullptr);
  // A handler of destroyed() runs in the sender's destruction, where what the sender cannot let
  // go of stays until that is over.
  std::optional<TarnwickPartUses::HandlingDestruction> destruction;
  if (_handlesDestruction && !queued) {
    destruction.emplace(_sender);
  }
  if (parent()) {
    // The receiver lives with the object whose method it calls, which may ask who sent it.
    TarnwickSignalDeliveries::Scope delivery(this, _owner);
    _target.call(arguments, objects);
  } else {
    _target.call(arguments, objects);
  }
}

void TarnwickSignalReceiver::letGoOfCallable()
{
  // On the application's thread, where what waits is let go of, and only while no delivery waits
  // in the receiver's queue (a signal emitted on another thread just before), which would find
  // no callable. The receiver leaves the registry under the interpreter lock, so that the
  // collector sees the callable no longer; the callable goes once the deletion underway has
  // returned (a delete(), a flush of deferred deletions). Else it goes with the receiver.
  QCoreApplication* application = QCoreApplication::instance();
  TarnwickSignalHandlers* handlers = TarnwickSignalHandlers::instance();
  if (_removed || !handlers || !application || thread() != application->thread() ||
      d_ptr->postedEvents.loadRelaxed() != 0) {
    return;
  }
  TarnwickGILScope gil;
  if (!Py_IsInitialized() || !(gil.tookLock() || _PyThreadState_UncheckedGet())) {
    return;
  }
  handlers->removeSignalReceiver(this);
  TarnwickPendingReleases::add(detachCallable());
}
