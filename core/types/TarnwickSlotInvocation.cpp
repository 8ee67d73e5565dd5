// One attempt to call one C++ overload with Python arguments: argument conversion into a
// pooled frame, return storage, the meta call with C++ exceptions turned into Python
// ones, the result's conversion and the ownership changes the signature asks for.
#include "TarnwickSlot.h"

#include "TarnwickArgumentFrame.h"
#include "TarnwickArgumentTuple.h"
#include "TarnwickBuiltinConversions.h"
#include "TarnwickClassInfo.h"
#include "TarnwickConversion.h"
#include "TarnwickDeletion.h"
#include "TarnwickInstanceWrapper.h"
#include "TarnwickObjectWatching.h"
#include "TarnwickOwnershipTransfer.h"
#include "TarnwickPainting.h"
#include "TarnwickPartUses.h"
#include "TarnwickRefusal.h"
#include "TarnwickClassRegistry.h"
#include "TarnwickWrapping.h"
#include "TarnwickSlotInfo.h"

#include <QMetaType>

#include <exception>
#include <new>
#include <stdexcept>

namespace {

// Runs the meta call; a binding's refusal becomes the Python exception it names, any other
// C++ exception the matching Python exception, its text behind the name of its class.
bool invokeCatchingExceptions(QObject* target, TarnwickSlotInfo* info, void** argumentList, const void* called)
{
  try {
    TarnwickSlotInfo::invokeQtMethod(target, info, argumentList, called);
    return true;
  } catch (const TarnwickRefusal& e) {
    PyErr_SetString(e.type(), e.what());
  } catch (const std::out_of_range& e) {
    PyErr_Format(PyExc_IndexError, "std::out_of_range: %s", e.what());
  } catch (const std::bad_alloc& e) {
    PyErr_Format(PyExc_MemoryError, "std::bad_alloc: %s", e.what());
  } catch (const std::overflow_error& e) {
    PyErr_Format(PyExc_OverflowError, "std::overflow_error: %s", e.what());
  } catch (const std::runtime_error& e) {
    PyErr_Format(PyExc_RuntimeError, "std::runtime_error: %s", e.what());
  } catch (const std::invalid_argument& e) {
    PyErr_Format(PyExc_ValueError, "std::invalid_argument: %s", e.what());
  } catch (const std::logic_error& e) {
    PyErr_Format(PyExc_RuntimeError, "std::logic_error: %s", e.what());
  } catch (const std::exception& e) {
    PyErr_Format(PyExc_RuntimeError, "std::exception: %s", e.what());
  } catch (...) {
    PyErr_SetString(PyExc_RuntimeError, "Unknown C++ exception.");
  }
  return false;
}

// The object an instance decorator slot works on, passed as its first argument: the
// wrapper's plain object, else its QObject, at the slot's base class. Null when there is none.
inline void* decoratorReceiver(TarnwickSlotInfo* info, void* firstArgument, QObject* objectToCall)
{
  void* receiver = firstArgument ? firstArgument : static_cast<void*>(objectToCall);
  return receiver ? static_cast<char*>(receiver) + info->baseOffset() : nullptr;
}

// Whether the value of a parameter is a number, bool, enum or pointer: at most 8 bytes,
// constructed by zeroing.
inline bool fitsInCell(const TarnwickMethodInfo::ParameterInfo& parameter)
{
  if (parameter.pointerDepth == 1 || parameter.enumType) {
    return parameter.pointerDepth <= 1;
  }
  const TarnwickBuiltinConversion* row = TarnwickBuiltinConversions::find(parameter.qtTypeId);
  return parameter.pointerDepth == 0 && row && row->fitsPlainSlot;
}

// The bits of a slot's call plan. The low bits say, per parameter (0 the return value),
// whether its value goes into an 8-byte cell.
constexpr quint64 PlanKnown = quint64(1) << 63;
constexpr quint64 PlanOwnershipMarkers = quint64(1) << 62;
constexpr quint64 PlanKeepsArguments = quint64(1) << 61;
constexpr quint64 PlanReturnsPythonObject = quint64(1) << 60;
constexpr quint64 PlanReturnsPartOfCallee = quint64(1) << 59;
constexpr quint64 PlanResultNeedsCallee = quint64(1) << 58;
// Every Python argument is a number, bool or enum value written into its cell: the call
// converts its arguments without a frame.
constexpr quint64 PlanArgumentsInCells = quint64(1) << 57;
// The call needs its cells and nothing else: its arguments are in cells, its result is
// nothing, a cell or a string, and the signature asks for no ownership change, no kept
// argument and nothing done to the result or the object called.
constexpr quint64 PlanPlain = quint64(1) << 56;
// The call works on plain objects that use parts they let go of (a stream's device), which it
// marks as in a call for its length (TarnwickDeletion::CallOnObjects): the object called, objects
// among its arguments.
constexpr quint64 PlanOnPartUser = quint64(1) << 55;
constexpr quint64 PlanPartUserArguments = quint64(1) << 54;
// The call may change QObject trees: it gives the object called another parent (setParent), or
// makes an object with QObjects, its parent among them (a constructor).
constexpr quint64 PlanChangesTrees = quint64(1) << 53;
static_assert(TarnwickSlotInfo::MaxInvocationArguments < 53, "a cell bit for every parameter");

// Whether a parameter takes an object of a class, by pointer, reference or value, which the
// object of a wrapper of exactly that class is passed as without any storage of the call's:
// a pointer goes into a cell, a reference or value is the wrapped object itself. (An argument
// of another kind goes to the general path.) Qt's GUI value types are left out: the lenient
// conversion may make one of them from another value first.
bool takesObjectOfClass(const TarnwickMethodInfo::ParameterInfo& parameter)
{
  // A type the registry has no class of (a string view, a list) takes no wrapper at all.
  if (parameter.enumType || !TarnwickConv::takesWrapperByClass(parameter.qtTypeId) || !parameter.wrappedClass()) {
    return false;
  }
  if (parameter.pointerDepth == 1) {
    return parameter.kind != TarnwickMethodInfo::ParameterInfo::PythonObjectKind;
  }
  return parameter.pointerDepth == 0 && !fitsInCell(parameter) &&
         !(parameter.qtTypeId >= QMetaType::FirstGuiType && parameter.qtTypeId <= QMetaType::LastGuiType) &&
         parameter.qtTypeId != QMetaType::QString && parameter.qtTypeId != QMetaType::QByteArray &&
         parameter.qtTypeId != QMetaType::QVariant;
}

// Whether the return value of a slot lives in a cell or a string and goes to Python as a
// plain conversion of it.
bool returnsPlainValue(const TarnwickMethodInfo::ParameterInfo& returnType, quint64 plan)
{
  if (returnType.givesOwnershipToPython || returnType.keepsArgumentAlive || returnType.keptUnwatched ||
      returnType.pointsIntoCallee || returnType.needsCallee) {
    return false;
  }
  if (returnType.qtTypeId == QMetaType::Void) {
    return true;
  }
  if (returnType.byReference && !returnType.constQualified && returnType.pointerDepth == 0) {
    return false;   // copied out of the frame: the general path's case
  }
  if (returnType.pointerDepth == 1) {
    return returnType.kind != TarnwickMethodInfo::ParameterInfo::PythonObjectKind;
  }
  return returnType.pointerDepth == 0 &&
         ((plan & 1) || (returnType.qtTypeId == QMetaType::QString && !returnType.enumType));
}

quint64 callPlanOf(TarnwickSlotInfo* info)
{
  quint64 plan = info->callPlan();
  if (plan) {
    return plan;
  }
  plan = PlanKnown | PlanArgumentsInCells;
  bool plainArguments = true;
  const bool constructor = info->isClassDecorator() && info->metaMethod().name().startsWith("new_");
  const QList<TarnwickMethodInfo::ParameterInfo>& params = info->parameterInfos();
  for (int i = 0; i < params.size() && i <= TarnwickSlotInfo::MaxInvocationArguments; i++) {
    const TarnwickMethodInfo::ParameterInfo& parameter = params.at(i);
    const bool inCell = fitsInCell(parameter);
    if (inCell) {
      plan |= quint64(1) << i;
    }
    if (i >= info->firstPythonArgumentIndex()) {
      // A pointer may also be made from text or bytes, kept in the frame.
      if (!inCell || parameter.pointerDepth != 0) {
        plan &= ~PlanArgumentsInCells;
        plainArguments = plainArguments && takesObjectOfClass(parameter);
      }
      plainArguments = plainArguments && !parameter.becomesOwnerOfCallee;
      if (parameter.givesOwnershipToCpp || parameter.givesOwnershipToPython) {
        plan |= PlanOwnershipMarkers;
      }
      if (parameter.keepsArgumentAlive || parameter.keepsArgumentWhileSet || parameter.releasesKeptArgument ||
          parameter.keptUnwatched || parameter.neededByCallee || parameter.paintsOnArgument) {
        plan |= PlanKeepsArguments;
      }
      if (!parameter.enumType && TarnwickPartUses::usesPartsItLetsGo(parameter.wrappedClass())) {
        plan |= PlanPartUserArguments;
      }
      if ((parameter.becomesOwnerOfCallee || constructor) && parameter.pointerDepth == 1 &&
          parameter.wrappedClass() && parameter.wrappedClass()->isQObject()) {
        plan |= PlanChangesTrees;
      }
    }
  }
  if (info->isInstanceDecorator() && params.size() > 1 &&
      TarnwickPartUses::usesPartsItLetsGo(params.at(1).wrappedClass())) {
    plan |= PlanOnPartUser;
  }
  const TarnwickMethodInfo::ParameterInfo& returnType = params.at(0);
  if (returnType.pointerDepth == 1 && returnType.kind == TarnwickMethodInfo::ParameterInfo::PythonObjectKind) {
    plan |= PlanReturnsPythonObject;
  }
  if (returnType.pointsIntoCallee) {
    plan |= PlanReturnsPartOfCallee;
  }
  if (returnType.needsCallee) {
    plan |= PlanResultNeedsCallee;
  }
  if (params.size() > TarnwickSlotInfo::MaxInvocationArguments + 1) {
    plan &= ~PlanArgumentsInCells;   // refused before any conversion; not all were looked at
  }
  if (constructor) {
    // Whether the class made is a QObject class, whose object becomes the child of the parent it
    // is given, is known once the class is in use: the records are complete at its first call,
    // not always when its constructors were first listed.
    info->setupAllowThreads(true);
  }
  if (plainArguments && params.size() <= TarnwickSlotInfo::MaxInvocationArguments &&
      !(plan & (PlanOwnershipMarkers | PlanKeepsArguments)) && returnsPlainValue(returnType, plan)) {
    plan |= PlanPlain;
  }
  info->setCallPlan(plan);
  return plan;
}

// Marks the plain objects that use parts they let go of that the call works on for its length
// (TarnwickDeletion::CallOnObjects), as the plan names them: the object called (as its wrapper
// holds it), and arguments of such a class.
void markCallOn(TarnwickDeletion::CallOnObjects& marks, quint64 plan, TarnwickSlotInfo* info, const void* called,
                PyObject* const* args, Py_ssize_t argc)
{
  if (called && (plan & PlanOnPartUser)) {
    marks.add(called);
  }
  if (!(plan & PlanPartUserArguments)) {
    return;
  }
  const QList<TarnwickMethodInfo::ParameterInfo>& params = info->parameterInfos();
  const int firstPythonArgument = info->firstPythonArgumentIndex();
  for (Py_ssize_t i = 0; i < argc; i++) {
    const TarnwickMethodInfo::ParameterInfo& parameter = params.at(firstPythonArgument + int(i));
    if (TarnwickInstanceWrapper_Check(args[i]) && TarnwickPartUses::usesPartsItLetsGo(parameter.wrappedClass())) {
      if (void* object = TarnwickInstanceWrapper_Cast(args[i])->plainObject) {
        marks.add(object);
      }
    }
  }
}

// Marks the call (see markCallOn()). The object called is noted apart, by the lock's hand-off
// where the call gives the lock up (TarnwickSlotInfo::invokeQtMethod()).
inline void markCall(TarnwickDeletion::CallOnObjects& marks, quint64 plan, TarnwickSlotInfo* info, const void* called,
                     PyObject* const* args, Py_ssize_t argc)
{
  // Most calls use no parts: they push no frame.
  if (plan & (PlanOnPartUser | PlanPartUserArguments)) {
    markCallOn(marks, plan, info, called, args, argc);
  }
}

// Whether a setter's other argument picks what is set (the column of a column's delegate,
// the name of a context property) rather than going with the value (a device's URL).
bool picksWhatIsSet(PyObject* argument)
{
  return PyLong_Check(argument) || PyUnicode_Check(argument) || PyBytes_Check(argument) ||
         (!TarnwickInstanceWrapper_Check(argument) && PyIndex_Check(argument));
}

// A painter's constructor or begin call has run with the paint device argument: the painter
// is begun on it, unless begin said it is not.
void notePainterBegun(TarnwickInstanceWrapper* keeper, TarnwickSlotInfo* info, void* result, PyObject* device)
{
  if (info->isClassDecorator()) {
    // A constructor: the painter is its result, which Python owns once the wrapper takes it.
    TarnwickPainting::painterBegun(keeper, *static_cast<void**>(result), true, device);
  } else if (info->parameterInfos().at(0).qtTypeId != QMetaType::Bool || *static_cast<bool*>(result)) {
    TarnwickPainting::painterBegun(keeper, keeper->plainObject, keeper->ownedByRuntime, device);
  }
}

// The QObject called, whose QObject parent the parameter gives (setParent), else null (a
// graphics item's parent item, an object being made).
QObject* qobjectTakingParent(TarnwickInstanceWrapper* keeper, const TarnwickMethodInfo::ParameterInfo& parameter)
{
  QObject* object = keeper && !keeper->plainObject ? keeper->liveObject() : nullptr;
  TarnwickClassInfo* parentClass = object ? parameter.wrappedClass() : nullptr;
  return parentClass && parentClass->isQObject() ? object : nullptr;
}

// The refusal of a parent being destroyed, given as the argument.
QByteArray parentRefusal(TarnwickSlotInfo* info, TarnwickClassInfo* classInfo, bool constructs, PyObject* argument)
{
  const QByteArray call = (constructs && classInfo ? classInfo->className() : info->slotName(true)) + "()";
  return call + ": the parent given, a " + Py_TYPE(argument)->tp_name +
         ", is being destroyed; give a parent that lives, or None";
}

// Why a QObject being destroyed may not be the parent given for the argument (empty where the
// argument is none, or not such an object): Qt would take the new child along into a destruction
// already under way, and the wrapper can no longer give it.
Q_DECL_COLD_FUNCTION Q_NEVER_INLINE QByteArray dyingParentRefusal(TarnwickSlotInfo* info, TarnwickClassInfo* classInfo,
                                                                 bool constructs, int position, PyObject* argument)
{
  if (!TarnwickInstanceWrapper_Check(argument) ||
      !TarnwickObjectLife::destructionUnderWay(TarnwickInstanceWrapper_Cast(argument))) {
    return QByteArray();
  }
  // Of a constructor's QObject arguments, the parent: Qt's name for it.
  if (constructs && info->metaMethod().parameterNames().value(position - 1) != "parent") {
    return QByteArray();
  }
  return parentRefusal(info, classInfo, constructs, argument);
}

// Notes the QObjects whose trees the call changes, its arguments converted (see PlanChangesTrees):
// the owner before and after of the QObject it gives another parent, which it answers, the
// QObjects an object is made with (constructs). A deletion of a tree that holds one of them on
// another thread waits for the call's end before it reads that tree. A parent being destroyed is
// refused, and so is a change to a tree whose destruction another thread has begun (*refusal says
// why).
QObject* noteTreesChanged(TarnwickDeletion::CallOnObjects& marks, TarnwickSlotInfo* info, TarnwickClassInfo* classInfo,
                          TarnwickInstanceWrapper* keeper, bool constructs, void** argumentList, PyObject* args,
                          QByteArray* refusal)
{
  const QList<TarnwickMethodInfo::ParameterInfo>& params = info->parameterInfos();
  const int firstPythonArgument = info->firstPythonArgumentIndex();
  QObject* reparented = nullptr;
  for (int position = firstPythonArgument; position < int(params.size()); position++) {
    const TarnwickMethodInfo::ParameterInfo& parameter = params.at(position);
    TarnwickClassInfo* parameterClass = parameter.pointerDepth == 1 ? parameter.wrappedClass() : nullptr;
    if (!parameterClass || !parameterClass->isQObject()) {
      continue;
    }
    auto* given = *static_cast<QObject**>(argumentList[position]);
    QObject* callee = parameter.becomesOwnerOfCallee ? qobjectTakingParent(keeper, parameter) : nullptr;
    if (!callee && !constructs) {
      continue;
    }
    PyObject* argument = PyTuple_GET_ITEM(args, position - firstPythonArgument);
    if (!given && (callee || constructs)) {
      *refusal = dyingParentRefusal(info, classInfo, constructs, position, argument);
    } else if (given && TarnwickObjectLife::treeDestroyedElsewhere(given)) {
      // Its tree is being destroyed on another thread, which reads it as it begins.
      *refusal = parentRefusal(info, classInfo, constructs, argument);
    }
    if (callee && refusal->isEmpty() && callee->parent() &&
        TarnwickObjectLife::treeDestroyedElsewhere(callee->parent())) {
      *refusal = "Trying to call '" + info->slotName(true) + "' on a destroyed " +
                 (keeper ? Py_TYPE(keeper)->tp_name : "QObject") + " object";
    }
    if (!refusal->isEmpty()) {
      return nullptr;
    }
    if (callee) {
      reparented = callee;
      marks.changesTreeOf(callee->parent());
    }
    marks.changesTreeOf(given);
  }
  return reparented;
}

// Holds a setter's argument under the setter's name, its position and the other arguments
// that pick what is set, in place of what the same call held before.
void keepWhileSet(TarnwickInstanceWrapper* keeper, TarnwickSlotInfo* info, PyObject* args, int position)
{
  PyObject* argument = PyTuple_GET_ITEM(args, position);
  // The py_q_ slot a Python subclass reaches through its base sets the same thing.
  const QByteArray name = info->slotName(true);
  PyObject* parts = Py_BuildValue("[s#i]", name.constData(), Py_ssize_t(name.size()), position);
  for (int i = 0; parts && i < int(PyTuple_GET_SIZE(args)); i++) {
    PyObject* other = PyTuple_GET_ITEM(args, i);
    if (i != position && picksWhatIsSet(other) && PyList_Append(parts, other) < 0) {
      Py_CLEAR(parts);
    }
  }
  PyObject* key = parts ? PyList_AsTuple(parts) : nullptr;
  Py_XDECREF(parts);
  if (!key || PyObject_Hash(key) == -1) {
    PyErr_Clear();
    keeper->keepAlive(argument);
  } else {
    keeper->keepAliveAs(key, argument);
  }
  Py_XDECREF(key);
}

}  // namespace

bool TarnwickCallSlot(TarnwickClassInfo* classInfo, QObject* objectToCall, PyObject* args, bool strict,
                      TarnwickSlotInfo* info, void* firstArgument, PyObject** pythonReturnValue,
                      void** directReturnValuePointer, TarnwickPassThisOwnershipType* passThisOwnership,
                      TarnwickInstanceWrapper* keeper)
{
  *pythonReturnValue = nullptr;
  if (directReturnValuePointer) {
    *directReturnValuePointer = nullptr;
  }
  const QList<TarnwickMethodInfo::ParameterInfo>& params = info->parameterInfos();
  const int argc = args ? int(PyTuple_GET_SIZE(args)) : 0;
  const int firstPythonArgument = info->firstPythonArgumentIndex();
  if (firstPythonArgument + argc != params.size()) {
    PyErr_Format(PyExc_TypeError, "%s takes %d arguments, %d given", info->signature().constData(),
                 int(params.size()) - firstPythonArgument, argc);
    return false;
  }
  if (params.size() > TarnwickSlotInfo::MaxInvocationArguments && !info->checkInvocationArgumentCount()) {
    return false;
  }

  if (info->isInstanceDecorator() && !firstArgument && !objectToCall) {
    // An overload working on an object, in a chain called without one (a static overload
    // of the same name is being looked for): it cannot take these arguments.
    return false;
  }

  const quint64 plan = callPlanOf(info);
  const TarnwickMethodInfo::ParameterInfo& returnType = params.at(0);
  // The commonest result types get their storage here rather than in the frame; a call
  // without arguments and with such a result needs no frame at all.
  const bool returnInString =
    returnType.qtTypeId == QMetaType::QString && returnType.pointerDepth == 0 && !returnType.enumType;
  const bool returnInCell = returnType.pointerDepth == 1 || (returnType.pointerDepth == 0 && (plan & 1));
  const bool returnOutsideCall =
    returnType.qtTypeId != QMetaType::Void && !directReturnValuePointer && !returnInString && !returnInCell;
  // A result that Python gets as a wrapped copy is made where its wrapper can take it over,
  // so that it is not made in the frame and copied again.
  const bool returnAdoptable = returnOutsideCall && TarnwickConv::isAdoptableReturnType(returnType);
  const bool argumentsNeedFrame = argc > 0 && !(plan & PlanArgumentsInCells);
  TarnwickArgumentFrame* frame =
    argumentsNeedFrame || (returnOutsideCall && !returnAdoptable) ? TarnwickArgumentFrame::newFrame() : nullptr;
  void* adoptedResult = nullptr;
  auto releaseFrame = [&frame, &adoptedResult, &returnType] {
    if (frame) {
      TarnwickArgumentFrame::deleteFrame(frame);
      frame = nullptr;
    }
    if (adoptedResult) {
      QMetaType(returnType.qtTypeId).destroy(adoptedResult);
      adoptedResult = nullptr;
    }
  };
  void* argumentList[TarnwickSlotInfo::MaxInvocationArguments];
  void* receiver = nullptr;
  if (info->isInstanceDecorator()) {
    receiver = decoratorReceiver(info, firstArgument, objectToCall);
    argumentList[1] = &receiver;
  }

  // Ownership markers of the arguments wait until the call has run. The list of their
  // changes is made only for a signature with markers: most calls have none.
  TarnwickFrameIfNeeded<TarnwickOwnershipTransfer> ownership;
  const bool keepsArguments = (plan & PlanKeepsArguments) != 0;
  if (plan & PlanOwnershipMarkers) {
    ownership.emplace();
    ownership->startCollecting();
  }
  TarnwickPassThisOwnershipType request = KeepThisOwnership;
  // A refusal of an argument, given its text (empty: none), raises and ends the call.
  auto refused = [&](PyObject* error, const QByteArray& refusal) {
    if (refusal.isEmpty()) {
      return false;
    }
    PyErr_SetString(error, refusal.constData());
    if (ownership) {
      ownership->stopCollecting();
    }
    releaseFrame();
    return true;
  };
  // Numbers, bools, enums and pointers are written into these 8-byte cells; everything else
  // lives in the frame.
  quint64 cells[TarnwickSlotInfo::MaxInvocationArguments];
  for (int i = 0; i < argc; i++) {
    const TarnwickMethodInfo::ParameterInfo& parameter = params.at(firstPythonArgument + i);
    void* storage = nullptr;
    if (plan & (quint64(1) << (firstPythonArgument + i))) {
      cells[i] = 0;
      storage = &cells[i];
    }
    PyObject* argument = PyTuple_GET_ITEM(args, i);
    void* value = parameter.refusesNull && argument == Py_None
                    ? nullptr
                    : TarnwickConv::ConvertPythonToQt(parameter, argument, strict || parameter.convertsStrictly,
                                                      classInfo, storage, frame);
    if (value && parameter.refusesNull && parameter.pointerDepth == 1 && !*static_cast<void**>(value)) {
      // 0, or an object whose C++ side is gone: Qt would dereference the null pointer.
      value = nullptr;
    }
    if (!value) {
      if (ownership) {
        ownership->stopCollecting();
      }
      releaseFrame();
      return false;
    }
    argumentList[firstPythonArgument + i] = value;
    if (parameter.becomesOwnerOfCallee) {
      void* owner = *static_cast<void**>(value);
      request = owner ? ThisOwnedByCpp : ThisOwnedByPython;
      if (QObject* callee = qobjectTakingParent(keeper, parameter)) {
        // No parent where it had none: it changes hands no more than parents (the host's
        // object, a screen, a popup a completer deletes stay C++'s).
        if (!owner && !callee->parent()) {
          request = KeepThisOwnership;
        }
        if (refused(PyExc_RuntimeError,
                    TarnwickInstanceWrapper_reparentRefusal(keeper, callee, static_cast<QObject*>(owner)))) {
          return false;
        }
        // A part an object still uses stays C++'s without a parent: Python's wrapper going
        // must not delete it.
        if (!owner && request == ThisOwnedByPython && TarnwickPartUses::keptAliveWithoutParent(callee)) {
          request = ThisOwnedByCpp;
        }
      }
    }
    if (parameter.keptUnwatched && keeper) {
      // A part Qt keeps for one object may not go to a second one, whose deletion would take it,
      // nor one another thread is deleting to any.
      const void* converted = parameter.pointerDepth == 1 ? *static_cast<void* const*>(value) : nullptr;
      if (refused(PyExc_ValueError, TarnwickPartUses::givingRefusal(keeper, info, argument, converted))) {
        return false;
      }
    }
  }
  if (ownership) {
    ownership->stopCollecting();
  }

  // Return value storage.
  PyObject* returnWrapper = nullptr;
  QString returnedString;
  quint64 returnedCell = 0;
  if (returnType.qtTypeId == QMetaType::Void) {
    argumentList[0] = nullptr;
  } else if (directReturnValuePointer) {
    argumentList[0] = directReturnValuePointer;
  } else if (returnInString) {
    argumentList[0] = &returnedString;
  } else if (returnInCell) {
    argumentList[0] = &returnedCell;
  } else {
    adoptedResult = returnAdoptable ? QMetaType(returnType.qtTypeId).create() : nullptr;
    if (!frame && !adoptedResult) {
      frame = TarnwickArgumentFrame::newFrame();   // a type without a default constructor
    }
    argumentList[0] = adoptedResult ? adoptedResult : TarnwickConv::CreateQtReturnValue(returnType, frame);
    if (!argumentList[0]) {
      // A wrapped class Qt has no meta type for: its default constructor makes the object
      // the callee's result is assigned into.
      TarnwickClassInfo* returnClass = returnType.wrappedClass();
      if (returnClass && returnClass->classWrapper()) {
        returnWrapper = PyObject_Call(returnClass->classWrapper(), TarnwickArgumentTuple::empty(), nullptr);
        if (returnWrapper && TarnwickInstanceWrapper_Check(returnWrapper)) {
          argumentList[0] = reinterpret_cast<TarnwickInstanceWrapper*>(returnWrapper)->plainObject;
        } else {
          Py_CLEAR(returnWrapper);
          PyErr_Clear();
        }
      }
    }
  }

  TarnwickProfilingHook* profiling = TarnwickWrapping::instance()->_profilingCB;
  QObject* target = info->decoratorObject() ? info->decoratorObject() : objectToCall;
  if (profiling) {
    const QByteArray signature = info->signature();
    profiling(TarnwickCallBegins, target ? target->metaObject()->className() : "", signature.constData(), args);
  }
  // A slot returning a PyObject* reports a failure as a Python error with a null result;
  // an error a successful conversion left behind must not be taken for that.
  const bool returnsPythonObject = (plan & PlanReturnsPythonObject) != 0;
  if (returnsPythonObject && PyErr_Occurred()) {
    PyErr_Clear();
  }
  // Held to the end: what the call's result and records need of its users comes before they
  // let go of what was asked meanwhile.
  TarnwickDeletion::CallOnObjects marks;
  const bool callsPlain = keeper && keeper->plainObject;
  const void* calledObject =
    callsPlain ? keeper->plainObject : objectToCall ? static_cast<void*>(objectToCall) : firstArgument;
  markCall(marks, plan, info, calledObject, argc ? &PyTuple_GET_ITEM(args, 0) : nullptr, argc);
  QObject* reparented = nullptr;
  if (plan & PlanChangesTrees) {
    QByteArray refusal;
    reparented = noteTreesChanged(marks, info, classInfo, keeper, directReturnValuePointer != nullptr, argumentList,
                                  args, &refusal);
    if (!refusal.isEmpty()) {
      PyErr_SetString(PyExc_ValueError, refusal.constData());
      Py_XDECREF(returnWrapper);
      releaseFrame();
      return false;
    }
  }
  bool called = false;
  if (!target) {
    PyErr_SetString(PyExc_RuntimeError, "Trying to call a slot on a deleted QObject!");
  } else {
    called = invokeCatchingExceptions(target, info, argumentList, calledObject);
  }
  if (reparented && keeper->liveObject() == reparented) {
    TarnwickObjectLife::ownerChanged(reparented);
  }
  if (profiling) {
    profiling(TarnwickCallEnds, nullptr, nullptr, nullptr);
  }
  if (!called) {
    Py_XDECREF(returnWrapper);
    releaseFrame();
    return false;
  }

  // The call has run: the ownership it asked for takes effect, and the object called or
  // made holds what it now points to.
  if (ownership) {
    ownership->commit();
  }
  if (keepsArguments && keeper) {
    for (int i = 0; i < argc; i++) {
      const TarnwickMethodInfo::ParameterInfo& parameter = params.at(firstPythonArgument + i);
      PyObject* argument = PyTuple_GET_ITEM(args, i);
      if (parameter.keepsArgumentAlive) {
        keeper->keepAlive(argument);
      } else if (parameter.keepsArgumentWhileSet) {
        keepWhileSet(keeper, info, args, i);
      } else if (parameter.releasesKeptArgument) {
        keeper->releaseKept(argument);
      }
      if (parameter.keptUnwatched) {
        TarnwickPartUses::given(keeper, argument, info, args, i);
      }
      if (parameter.neededByCallee && TarnwickInstanceWrapper_Check(argument)) {
        TarnwickInstanceWrapper_needSource(keeper, TarnwickInstanceWrapper_Cast(argument));
      }
      if (parameter.paintsOnArgument) {
        notePainterBegun(keeper, info, argumentList[0], argument);
      }
    }
  }
  if (passThisOwnership) {
    *passThisOwnership = request;
  }

  if (!argumentList[0] && returnType.qtTypeId != QMetaType::Void) {
    PyErr_SetString(PyExc_ValueError,
                    ("Called " + info->fullSignature() + ", return type '" +
                     QString::fromLatin1(returnType.plainTypeName) +
                     "' is ignored because it is unknown to Tarnwick. Probably you should register it using "
                     "qRegisterMetaType() or add a default constructor decorator to the class.")
                      .toUtf8()
                      .constData());
    releaseFrame();
    return false;
  }
  if (directReturnValuePointer) {
    releaseFrame();
    return returnType.qtTypeId == QMetaType::Void || *directReturnValuePointer != nullptr;
  }

  PyObject* result = returnWrapper;
  if (returnWrapper) {
    // Made empty before the call: what the value points into is known only now.
    TarnwickInstanceWrapper_watchObject(reinterpret_cast<TarnwickInstanceWrapper*>(returnWrapper));
  } else if (adoptedResult) {
    // The callee's result (also a reference result, assigned into it) is Python's own.
    result = TarnwickConv::wrapOwnedValue(returnType.qtTypeId, adoptedResult);
    adoptedResult = nullptr;
  } else if (returnsPythonObject) {
    // The slot handed over its reference with the pointer, as the conversion would take it.
    PyObject* object = *static_cast<PyObject**>(argumentList[0]);
    result = object ? object : Py_NewRef(Py_None);
  } else {
    if (returnType.byReference && !returnType.constQualified && returnType.pointerDepth == 0) {
      // The callee's reference result was copied into frame storage that the next call
      // reuses: Python gets a copy of the value, never a wrapper of that storage.
      TarnwickMethodInfo::ParameterInfo byValue = returnType;
      byValue.byReference = false;
      result = TarnwickConv::ConvertQtValueToPython(byValue, argumentList[0]);
    } else {
      result = TarnwickConv::ConvertQtValueToPython(returnType, argumentList[0]);
    }
  }
  releaseFrame();
  if (returnsPythonObject && result && PyErr_Occurred()) {
    Py_CLEAR(result);
  }
  if (!result) {
    return false;
  }
  if (returnType.givesOwnershipToPython && TarnwickInstanceWrapper_Check(result)) {
    reinterpret_cast<TarnwickInstanceWrapper*>(result)->passOwnershipToPython();
  }
  if ((plan & PlanReturnsPartOfCallee) && keeper && TarnwickInstanceWrapper_Check(result)) {
    TarnwickInstanceWrapper_dependOn(reinterpret_cast<TarnwickInstanceWrapper*>(result), keeper, info);
  } else if (returnType.keepsArgumentAlive && keeper && TarnwickInstanceWrapper_Check(result)) {
    // The result refers to the object called (a text line to its layout): it holds the
    // object's Python object and goes with it.
    TarnwickInstanceWrapper_followOwner(reinterpret_cast<TarnwickInstanceWrapper*>(result), keeper);
  }
  if (returnType.keptUnwatched && keeper) {
    // A part the object made and uses without noticing its deletion (a view's own selection
    // model): its getter says whether the object still uses it.
    TarnwickPartUses::answered(keeper, result, info);
  }
  if ((plan & PlanResultNeedsCallee) && keeper && TarnwickInstanceWrapper_Check(result)) {
    TarnwickInstanceWrapper_needSource(reinterpret_cast<TarnwickInstanceWrapper*>(result), keeper);
  }
  *pythonReturnValue = result;
  return true;
}

namespace {

// Whether the short path takes an argument for a parameter of a plain plan: a number for a
// number's cell, else a wrapper of exactly the parameter's class holding a live object that
// is what its wrapper says. Anything else (None, a subclass's object, a value to convert, an
// object gone) is the general path's.
inline bool plainArgument(quint64 plan, int index, const TarnwickMethodInfo::ParameterInfo& parameter,
                          PyObject* argument)
{
  if (parameter.pointerDepth == 0 && (plan & (quint64(1) << index))) {
    return true;
  }
  if (Py_TYPE(argument)->tp_base != &TarnwickInstanceWrapper_Type) {
    return false;
  }
  const TarnwickInstanceWrapper* object = TarnwickInstanceWrapper_Cast(argument);
  return !object->watchesObject && !object->castByFields && object->holdsObject() &&
         object->classInfo() == parameter.wrappedClass();
}

// The call of a slot of a plain plan on its receiver. Every argument is known to be of a kind
// the short path takes before any is converted, so that each conversion is made once: here,
// or on the general path when this one is not taken. Inlined into both its callers, which
// would otherwise pass its arguments on the stack.
Q_ALWAYS_INLINE TarnwickPlainCall callPlain(quint64 plan, TarnwickClassInfo* classInfo, QObject* objectToCall, void* firstArgument,
                            TarnwickSlotInfo* info, PyObject* const* args, Py_ssize_t argc, bool strict,
                            PyObject** result)
{
  const int firstPythonArgument = info->firstPythonArgumentIndex();
  const QList<TarnwickMethodInfo::ParameterInfo>& params = info->parameterInfos();
  QObject* target = info->decoratorObject() ? info->decoratorObject() : objectToCall;
  if (!target) {
    return TarnwickPlainCall::NotTaken;
  }
  void* argumentList[TarnwickSlotInfo::MaxInvocationArguments];
  void* receiver = nullptr;
  if (info->isInstanceDecorator()) {
    receiver = decoratorReceiver(info, firstArgument, objectToCall);
    if (!receiver) {
      return TarnwickPlainCall::NotTaken;
    }
    argumentList[1] = &receiver;
  }
  for (Py_ssize_t i = 0; i < argc; i++) {
    if (!plainArgument(plan, firstPythonArgument + int(i), params.at(firstPythonArgument + i), args[i])) {
      return TarnwickPlainCall::NotTaken;
    }
  }
  quint64 cells[TarnwickSlotInfo::MaxInvocationArguments];
  for (Py_ssize_t i = 0; i < argc; i++) {
    const TarnwickMethodInfo::ParameterInfo& parameter = params.at(firstPythonArgument + i);
    cells[i] = 0;
    void* value =
      TarnwickConv::ConvertPythonToQt(parameter, args[i], strict || parameter.convertsStrictly, classInfo, &cells[i],
                                      nullptr);
    if (!value) {
      // As on the general path: a conversion that raised ends the call with its error, one
      // that did not refuses the overload.
      if (PyErr_Occurred()) {
        *result = nullptr;
        return TarnwickPlainCall::Called;
      }
      return TarnwickPlainCall::Refused;
    }
    argumentList[firstPythonArgument + i] = value;
  }
  const TarnwickMethodInfo::ParameterInfo& returnType = params.at(0);
  QString returnedString;
  quint64 returnedCell = 0;
  if (returnType.qtTypeId == QMetaType::Void) {
    argumentList[0] = nullptr;
  } else if (returnType.pointerDepth == 0 && returnType.qtTypeId == QMetaType::QString && !(plan & 1)) {
    argumentList[0] = &returnedString;
  } else {
    argumentList[0] = &returnedCell;
  }
  TarnwickDeletion::CallOnObjects marks;
  const void* calledObject = firstArgument ? firstArgument : static_cast<void*>(objectToCall);
  markCall(marks, plan, info, calledObject, args, argc);
  if (!invokeCatchingExceptions(target, info, argumentList, calledObject)) {
    *result = nullptr;
    return TarnwickPlainCall::Called;
  }
  *result = returnType.qtTypeId == QMetaType::Void ? Py_NewRef(Py_None)
                                                    : TarnwickConv::ConvertQtValueToPython(returnType, argumentList[0]);
  return TarnwickPlainCall::Called;
}

}  // namespace

TarnwickPlainCall TarnwickCallPlainSlot(TarnwickInstanceWrapper* wrapper, TarnwickSlotInfo* info,
                                        PyObject* const* args, Py_ssize_t argc, PyObject** result)
{
  const quint64 plan = callPlanOf(info);
  if (!(plan & PlanPlain)) {
    return TarnwickPlainCall::NotTaken;
  }
  QObject* objectToCall = wrapper->liveObject();
  void* firstArgument = wrapper->plainObject;
  if (info->firstPythonArgumentIndex() + argc != info->parameterInfos().size() || (!objectToCall && !firstArgument) ||
      (wrapper->watchesObject && TarnwickInstanceWrapper_watchedObjectGone(wrapper)) ||
      TarnwickWrapping::instance()->_profilingCB) {
    return TarnwickPlainCall::NotTaken;
  }
  return callPlain(plan, wrapper->classInfo(), objectToCall, firstArgument, info, args, argc, false, result);
}

TarnwickPlainCall TarnwickCallPlainOverload(TarnwickClassInfo* classInfo, QObject* objectToCall, void* firstArgument,
                                            TarnwickSlotInfo* info, PyObject* args, bool strict, PyObject** result)
{
  const quint64 plan = callPlanOf(info);
  const Py_ssize_t argc = args ? PyTuple_GET_SIZE(args) : 0;
  if (!(plan & PlanPlain) || info->firstPythonArgumentIndex() + argc != info->parameterInfos().size() ||
      TarnwickWrapping::instance()->_profilingCB) {
    return TarnwickPlainCall::NotTaken;
  }
  return callPlain(plan, classInfo, objectToCall, firstArgument, info, argc ? &PyTuple_GET_ITEM(args, 0) : nullptr,
                   argc, strict, result);
}

QList<int> TarnwickNoneRefusedArguments(TarnwickSlotInfo* info, PyObject* args)
{
  QList<int> refused;
  const QList<TarnwickMethodInfo::ParameterInfo>& params = info->parameterInfos();
  const int argc = args ? int(PyTuple_GET_SIZE(args)) : 0;
  const int firstPythonArgument = info->firstPythonArgumentIndex();
  if (firstPythonArgument + argc != params.size()) {
    return refused;
  }
  for (int i = 0; i < argc; i++) {
    if (params.at(firstPythonArgument + i).refusesNull && PyTuple_GET_ITEM(args, i) == Py_None) {
      refused.append(i);
    }
  }
  if (refused.isEmpty()) {
    return refused;
  }
  // The other arguments are converted as the call's lenient pass converts them, into a frame of
  // their own; the ownership changes their conversion asks for are collected and dropped.
  TarnwickOwnershipTransfer ownership;
  ownership.startCollecting();
  TarnwickArgumentFrame* frame = TarnwickArgumentFrame::newFrame();
  bool othersConvert = true;
  for (int i = 0; i < argc && othersConvert; i++) {
    if (refused.contains(i)) {
      continue;
    }
    const TarnwickMethodInfo::ParameterInfo& parameter = params.at(firstPythonArgument + i);
    void* value = TarnwickConv::ConvertPythonToQt(parameter, PyTuple_GET_ITEM(args, i), parameter.convertsStrictly,
                                                  nullptr, nullptr, frame);
    othersConvert = value && !(parameter.refusesNull && parameter.pointerDepth == 1 && !*static_cast<void**>(value));
  }
  PyErr_Clear();
  ownership.stopCollecting();
  TarnwickArgumentFrame::deleteFrame(frame);
  if (!othersConvert) {
    refused.clear();
  }
  return refused;
}
