// The one way from C++ into Python (TarnwickPythonEntry.h): the lock, the frame, the conversion of
// Qt's arguments and the call.
#include "TarnwickPythonEntry.h"

#include "TarnwickClassInfo.h"
#include "TarnwickConversion.h"
#include "TarnwickDeletion.h"
#include "TarnwickEnteringMethod.h"
#include "TarnwickErrorReporter.h"
#include "TarnwickGuardedSignal.h"
#include "TarnwickInstanceWrapper.h"
#include "TarnwickMethodInfo.h"
#include "TarnwickObjectLife.h"
#include "TarnwickPainting.h"
#include "TarnwickQtSlotConnection.h"
#include "TarnwickRunningCall.h"
#include "TarnwickSlot.h"

#include <QVarLengthArray>

#include <optional>

namespace {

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

// The signal's delivery the call made now with Qt's argument array is, when it calls a method of
// the object its receiver lives with; else null.
const TarnwickSignalDelivery* deliveryToAMethod(void** arguments)
{
  const TarnwickCalledByQtFrame* call = TarnwickCalledByQtFrame::innermostDelivery();
  const TarnwickSignalDelivery* delivery = call ? call->delivery : nullptr;
  return delivery && delivery->owner && delivery->arguments == arguments ? delivery : nullptr;
}

// Whether the object whose method the delivery calls lives for Python (see
// TarnwickObjectLife::goneForPython()). Asked with the lock held, as the method is entered: another
// thread decides a deletion with the lock held, so one decided while this thread waited for it, or
// converted the arguments, is seen. A receiver deleted in its own delivery went perhaps with the
// object, which is not read then.
bool methodsObjectLives(const TarnwickSignalDelivery& delivery)
{
  return delivery.receiver && !TarnwickObjectLife::goneForPython(delivery.owner);
}

// Whether calling callable runs a Python function's first instruction before anything else: a
// function, or a method of one.
bool beginsInPython(PyObject* callable)
{
  PyObject* function = Py_TYPE(callable) == &PyMethod_Type ? PyMethod_GET_FUNCTION(callable) : callable;
  return Py_TYPE(function) == &PyFunction_Type;
}

}  // namespace

TarnwickPythonEntry::TarnwickPythonEntry()
{
  // Once the interpreter has begun to end, the collector's last pass deletes the C++ objects
  // Python owned, and what Qt calls on them may find its Python class half torn down: Qt's calls
  // run C++ alone then, on every thread, and take no lock scope, which would stop a thread other
  // than the ending one for good.
  // A thread that holds the lock already (most calls Qt makes come from Python's own calls into
  // it) takes no scope: one nested in the lock would take nothing.
  _state = TarnwickThreadContext::python(&_threadState);
  if (_state == TarnwickPythonState::LockNotHeld) {
    _lock.emplace();
    _state = TarnwickThreadContext::python(&_threadState);
  }
}

PyObject* TarnwickPythonEntry::call(QObject* object, TarnwickQtGoesOn goesOn, PyObject* callable,
                                    const TarnwickMethodInfo* methodInfo, void** arguments, PyObject* self,
                                    const QObject* deliveredTo)
{
  PyObject* result;
  {
    // Qt may be inside a destruction meanwhile: what the Python code's calls into Qt delete lets
    // go of waits for it (TarnwickPendingReleases).
    TarnwickCalledByQtFrame calledByQt(object, goesOn);
    result = callInFrame(callable, methodInfo, arguments, self, deliveredTo);
  }
  // A deletion the call asked for of an object Qt reads after it was held until now.
  TarnwickDeletion::callFromQtReturned();
  return result;
}

PyObject* TarnwickPythonEntry::callInFrame(PyObject* callable,
                                           const TarnwickMethodInfo* methodInfo, void** arguments, PyObject* self,
                                           const QObject* deliveredTo)
{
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
  // The guards of the emission delivered, looked up at the first QObject argument (which makes the
  // room for a copy): a signature without one looks for none.
  std::optional<TarnwickGuardedObjects> copiedGuards;
  const TarnwickGuardedObjects* guards = nullptr;
  for (int i = 1; i < count; i++) {
    const TarnwickMethodInfo::ParameterInfo& parameter = parameters.at(i);
    PyObject* value;
    const QPointer<QObject>* guard = nullptr;
    if (parameter.pointerDepth == 1 && parameter.kind == TarnwickMethodInfo::ParameterInfo::PythonObjectKind) {
      // The emitted object itself, with a reference of the call's own.
      value = *reinterpret_cast<PyObject**>(arguments[i]);
      if (!value) {
        value = Py_None;
      }
      Py_INCREF(value);
    } else {
      if (parameter.pointerDepth == 1) {
        if (!copiedGuards) {
          guards = TarnwickEmissionGuards::of(deliveredTo, arguments, &copiedGuards.emplace());
        }
        guard = guards ? TarnwickEmissionGuards::at(*guards, i) : nullptr;
      }
      if (guard) {
        // Read with the lock held, just before it is wrapped: a Python thread deletes an object
        // only while it holds the lock, and an earlier handler of the emission may have.
        QObject* guarded = guard->data();
        value = TarnwickConv::ConvertQtValueToPython(parameter, &guarded);
      } else {
        value = TarnwickConv::ConvertQtValueToPython(parameter, arguments[i]);
      }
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
  PyObject* result = nullptr;
  // A method of an object gone is not called, as Qt drops the queued calls of a receiver destroyed.
  const TarnwickSignalDelivery* toAMethod = deliveryToAMethod(arguments);
  if (!toAMethod || methodsObjectLives(*toAMethod)) {
    // Python may hand the lock over at the function's first instruction: a deletion of the object
    // another thread decides there drops the call.
    TarnwickFrameIfNeeded<TarnwickEnteringMethod> entering;
    if (toAMethod && beginsInPython(callable)) {
      entering.emplace(toAMethod->owner);
    }
    // A painter the call begins on a widget belongs to the paint event Qt runs it in: it is
    // ended on return, also while the traceback of an error keeps it.
    const TarnwickPainting::CallScope painting;
    result = PyObject_Vectorcall(callable, stack.data() + 1, positional | PY_VECTORCALL_ARGUMENTS_OFFSET, nullptr);
    if (!result && !(entering && TarnwickEnteringMethod::dropped())) {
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
