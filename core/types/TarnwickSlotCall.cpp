// Which C++ overload a Python call reaches, and on which object: bound and unbound calls,
// keyword calls to a "kwargs" overload, the strict and the lenient pass over the
// overloads, and the error texts when nothing matches.
#include "TarnwickSlot.h"

#include "TarnwickClassInfo.h"
#include "TarnwickClassWrapper.h"
#include "TarnwickConversion.h"
#include "TarnwickInstanceWrapper.h"
#include "TarnwickSlotInfo.h"

#include <QMetaMethod>

namespace {

// Sends a Python call on a chain of overloads to one C++ overload. TarnwickMemberFunction_Call
// finds the object, either self or, for a call through a class, the first argument, and passes it
// to TarnwickSlotFunction_CallImpl, which filters the chain by argument count and tries
// TarnwickCallSlot on the candidates. A false from there without a Python error means the overload
// did not fit; with an error it ends the search. A request to change the owner of the object
// called comes back through an out-parameter and is applied to its wrapper after the call.
void applyOwnershipRequest(TarnwickInstanceWrapper* wrapper, TarnwickPassThisOwnershipType request)
{
  if (request == ThisOwnedByPython) {
    wrapper->passOwnershipToPython();
  } else if (request == ThisOwnedByCpp) {
    wrapper->passOwnershipToCPP();
  }
}

// The number of arguments a Python caller gives the overload.
inline int pythonArgumentCount(const TarnwickSlotInfo* slot)
{
  // The count includes the return value and, for an instance decorator, the receiver as well: a
  // decorator slot with a return value, a receiver and two arguments counts 4 and takes 4 - 2 = 2
  // from Python.
  return slot->parameterCount() - (slot->isInstanceDecorator() ? 2 : 1);
}

// Cold: the compiler then keeps the building of error texts out of the call path's code.
Q_DECL_COLD_FUNCTION QString argumentText(PyObject* args)
{
  if (!args) {
    return shortenArgumentText(QStringLiteral("None"));
  }
  bool ok = false;
  return shortenArgumentText(TarnwickConv::PyObjGetString(args, false, ok));
}

Q_DECL_COLD_FUNCTION PyObject* raiseValueError(const QString& message)
{
  PyErr_SetString(PyExc_ValueError, message.toUtf8().constData());
  return nullptr;
}

// A new tuple of args without its first item.
PyObject* withoutFirst(PyObject* args)
{
  return PyTuple_GetSlice(args, 1, PyTuple_GET_SIZE(args));
}

// Whether a chain holds an overload that works on an object, and one that does not (a
// static function sharing its name with a method: QFile.permissions).
bool hasObjectOverload(TarnwickSlotInfo* chain)
{
  for (TarnwickSlotInfo* o = chain; o; o = o->nextOverload()) {
    if (!o->isClassDecorator()) {
      return true;
    }
  }
  return false;
}

bool hasStaticOverload(TarnwickSlotInfo* chain)
{
  for (TarnwickSlotInfo* o = chain; o; o = o->nextOverload()) {
    if (o->isClassDecorator()) {
      return true;
    }
  }
  return false;
}

}  // namespace

QString shortenArgumentText(const QString& text, const QString& ellipsis)
{
  const int maxLength = 2000;
  if (text.size() <= maxLength) {
    return text;
  }
  // The ellipsis counts towards the limit: with one of three characters, head is 1997 / 2 = 998
  // and tail 2000 - 998 - 3 = 999, which adds up to exactly 2000.
  const int head = (maxLength - int(ellipsis.size())) / 2;
  const int tail = maxLength - head - int(ellipsis.size());
  return text.left(head) + ellipsis + text.right(tail);
}

PyObject* TarnwickMemberFunction_Call(TarnwickSlotInfo* chain, PyObject* self, PyObject* args, PyObject* kwargs)
{
  if (!chain) {
    PyErr_SetString(PyExc_TypeError, "slot object without overloads");
    return nullptr;
  }
  if (self && TarnwickInstanceWrapper_Check(self)) {
    TarnwickInstanceWrapper* wrapper = TarnwickInstanceWrapper_Cast(self);
    TarnwickClassInfo* info = wrapper->classInfo();
    QObject* live = wrapper->liveObject();
    // A chain of static overloads alone stays callable through a wrapper whose object is gone. One
    // object overload in the chain is enough to refuse the call, before any argument is looked at.
    if (hasObjectOverload(chain) && !live && !wrapper->plainObject) {
      return raiseValueError("Trying to call '" + QString::fromLatin1(chain->slotName(true)) + "' on a destroyed " +
                             QString::fromLatin1(info ? info->className() : QByteArray()) + " object");
    }
    if (TarnwickInstanceWrapper_watchedObjectGone(wrapper)) {
      return TarnwickInstanceWrapper_raiseWatchedObjectGone(wrapper);
    }
    TarnwickPassThisOwnershipType request = KeepThisOwnership;
    PyObject* result =
      TarnwickSlotFunction_CallImpl(info, live, chain, args, kwargs, wrapper->plainObject, nullptr, &request, wrapper);
    // Applied whatever the result is: TarnwickCallSlot writes the request only once the C++ call
    // has run, so a refused call leaves KeepThisOwnership, while a call whose result could not be
    // converted has still changed the owner.
    applyOwnershipRequest(wrapper, request);
    return result;
  }
  if (self && Py_TYPE(self) == &TarnwickClassWrapper_Type) {
    TarnwickClassInfo* classInfo = reinterpret_cast<TarnwickClassWrapper*>(self)->wrappedClass;
    // Only the head of the chain is asked. Instance decorators further down are harmless here, as
    // TarnwickCallSlot refuses them without an error when there is no object.
    if (chain->isClassDecorator()) {
      return TarnwickSlotFunction_CallImpl(classInfo, nullptr, chain, args, kwargs);
    }
    const QString className = QString::fromLatin1(classInfo ? classInfo->className() : QByteArray());
    if (!args || PyTuple_GET_SIZE(args) == 0) {
      return raiseValueError("slot " + chain->fullSignature() + " requires " + className + " instance as first argument.");
    }
    PyObject* first = PyTuple_GET_ITEM(args, 0);
    TarnwickClassInfo* firstInfo = TarnwickInstanceWrapper_Check(first) ? TarnwickInstanceWrapper_Cast(first)->classInfo() : nullptr;
    const bool instanceFirst = firstInfo && classInfo && firstInfo->inherits(classInfo);
    if (!instanceFirst && classInfo) {
      // No object to work on: only static overloads can take these arguments. The class
      // attribute of a virtual method is its base implementation's chain, so the statics of
      // the same name are looked up under that name.
      TarnwickSlotInfo* statics = chain;
      if (!hasStaticOverload(chain)) {
        const TarnwickMemberInfo member = classInfo->member(chain->slotName(true).constData());
        statics = member.kind == TarnwickMemberInfo::MethodMember && hasStaticOverload(member.slot) ? member.slot
                                                                                                  : nullptr;
      }
      if (statics) {
        // The whole tuple is passed on, since its first item is an ordinary argument here and not
        // a receiver.
        return TarnwickSlotFunction_CallImpl(classInfo, nullptr, statics, args, kwargs);
      }
    }
    if (instanceFirst) {
      TarnwickInstanceWrapper* wrapper = TarnwickInstanceWrapper_Cast(first);
      QObject* live = wrapper->liveObject();
      if (!live && !wrapper->plainObject) {
        return raiseValueError("Trying to call '" + QString::fromLatin1(chain->slotName()) + "' on a destroyed " +
                               QString::fromLatin1(firstInfo->className()) + " object");
      }
      if (TarnwickInstanceWrapper_watchedObjectGone(wrapper)) {
        return TarnwickInstanceWrapper_raiseWatchedObjectGone(wrapper);
      }
      // The receiver must live through the call even if the call drops the tuple's item.
      Py_INCREF(first);
      PyObject* rest = withoutFirst(args);
      TarnwickPassThisOwnershipType request = KeepThisOwnership;
      // If the slice could not be made, its Python error stands, the result is null and the
      // request is still KeepThisOwnership, so the clean-up below serves both cases.
      PyObject* result =
        rest ? TarnwickSlotFunction_CallImpl(firstInfo, live, chain, rest, kwargs, wrapper->plainObject, nullptr,
                                             &request, wrapper)
             : nullptr;
      Py_XDECREF(rest);
      applyOwnershipRequest(wrapper, request);
      // Released last, because this may be the final reference and applyOwnershipRequest still
      // needs the wrapper.
      Py_DECREF(first);
      return result;
    }
    return raiseValueError("slot " + chain->fullSignature() + " requires " + className +
                           " instance as first argument, got " + QString::fromUtf8(Py_TYPE(first)->tp_name));
  }
  PyErr_Format(PyExc_TypeError, "slot %s can not be called on an object of type %s", chain->slotName().constData(),
               self ? Py_TYPE(self)->tp_name : "NULL");
  return nullptr;
}

// Returns a new reference, or null with a Python error set. With directReturnValuePointer the
// result is null on success too: the value is then in that pointer, and the caller has to look
// there to tell success from failure.
PyObject* TarnwickSlotFunction_CallImpl(TarnwickClassInfo* classInfo, QObject* objectToCall, TarnwickSlotInfo* chain,
                                        PyObject* args, PyObject* kwargs, void* firstArgument,
                                        void** directReturnValuePointer,
                                        TarnwickPassThisOwnershipType* passThisOwnership,
                                        TarnwickInstanceWrapper* keeper)
{
  const int argc = args ? int(PyTuple_GET_SIZE(args)) : 0;
  if (passThisOwnership) {
    *passThisOwnership = KeepThisOwnership;
  }
  if (directReturnValuePointer) {
    *directReturnValuePointer = nullptr;
  }
  PyObject* result = nullptr;

  if (kwargs && PyDict_Check(kwargs) && PyDict_GET_SIZE(kwargs) > 0) {
    TarnwickSlotInfo* target = nullptr;
    // The first overload whose last parameter is named "kwargs" is taken; later ones are not
    // considered, even if their argument count would fit better.
    for (TarnwickSlotInfo* o = chain; o; o = o->nextOverload()) {
      const QList<QByteArray> names = o->metaMethod().parameterNames();
      if (!names.isEmpty() && names.last() == "kwargs") {
        target = o;
        break;
      }
    }
    if (!target) {
      return raiseValueError("Called " + chain->fullSignature() +
                             " with keyword arguments, but called slot does not support kwargs.");
    }
    // The dictionary fills one parameter itself: an overload with two positional parameters and
    // kwargs counts 3, so argc must be exactly 2.
    if (pythonArgumentCount(target) != argc + 1) {
      // The overload would read arguments that were not given.
      return raiseValueError("Called " + target->fullSignature() + " with wrong number of arguments: " +
                             argumentText(args));
    }
    PyObject* extended = PyTuple_New(argc + 1);
    if (!extended) {
      return nullptr;
    }
    for (int i = 0; i < argc; i++) {
      PyObject* item = PyTuple_GET_ITEM(args, i);
      Py_INCREF(item);
      PyTuple_SET_ITEM(extended, i, item);
    }
    // PyTuple_SET_ITEM takes over a reference, so the borrowed dictionary, like the items above,
    // needs one of its own for the tuple to release.
    Py_INCREF(kwargs);
    PyTuple_SET_ITEM(extended, argc, kwargs);
    const bool ok = TarnwickCallSlot(classInfo, objectToCall, extended, false, target, firstArgument, &result,
                                     directReturnValuePointer, passThisOwnership, keeper);
    Py_DECREF(extended);
    if (!ok && !PyErr_Occurred()) {
      raiseValueError("Called " + chain->fullSignature() + " with wrong arguments: " + argumentText(args));
    }
    return result;
  }

  if (chain->nextOverload()) {
    // Each candidate gets a strict try before any gets a lenient one. With two overloads of
    // fitting count the order is first strict, second strict, first lenient, second lenient, so a
    // strict match late in the chain wins over a lenient one early in it.
    for (int pass = 0; pass < 2; pass++) {
      const bool strict = pass == 0;
      for (TarnwickSlotInfo* o = chain; o; o = o->nextOverload()) {
        if (pythonArgumentCount(o) != argc) {
          continue;
        }
        // An error left from before would be taken below for one raised by this overload and would
        // end the search.
        PyErr_Clear();
        if (TarnwickCallSlot(classInfo, objectToCall, args, strict, o, firstArgument, &result, directReturnValuePointer,
                             passThisOwnership, keeper)) {
          return result;
        }
        // The C++ call may already have run and raised, so trying another overload could repeat
        // its effects and would hide the error.
        if (PyErr_Occurred()) {
          return nullptr;
        }
      }
    }
    // An error can be pending here only when no overload had the right argument count, as the loop
    // then never reached PyErr_Clear. It is passed on instead of being replaced.
    if (PyErr_Occurred()) {
      return nullptr;
    }
    QString message = "Could not find matching overload for given arguments:\n" + argumentText(args) +
                      "\n The following slots are available:\n";
    for (TarnwickSlotInfo* o = chain; o; o = o->nextOverload()) {
      message += o->fullSignature() + "\n";
    }
    return raiseValueError(message);
  }

  if (pythonArgumentCount(chain) != argc) {
    return raiseValueError("Called " + chain->fullSignature() + " with wrong number of arguments: " +
                           argumentText(args));
  }
  // With a single overload there is nothing to rank, so the strict pass is left out.
  PyErr_Clear();
  if (!TarnwickCallSlot(classInfo, objectToCall, args, false, chain, firstArgument, &result, directReturnValuePointer,
                        passThisOwnership, keeper)) {
    // An error raised by a conversion or by the call itself says more than the general text and is
    // kept.
    if (!PyErr_Occurred()) {
      raiseValueError("Called " + chain->fullSignature() + " with wrong arguments: " + argumentText(args));
    }
    return nullptr;
  }
  return result;
}
