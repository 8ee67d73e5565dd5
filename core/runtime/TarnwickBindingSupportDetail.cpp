// The core's side of the detail part of the binding support: a shell override's procedure,
// the conversions of generated slots' results and the converters of lists of a wrapped value
// class. They live here, not inline in the binding headers, so that generated code depends on
// none of the layers they use.
#include "TarnwickBindingSupport.h"

#include "TarnwickConversion.h"
#include "TarnwickInstanceWrapper.h"
#include "TarnwickMethodInfo.h"
#include "TarnwickOverrideCache.h"
#include "TarnwickPythonEntry.h"
#include "TarnwickThreadContext.h"

#include <QMetaType>
#include <QVarLengthArray>

#include <cstdio>
#include <cstring>
#include <cstddef>


namespace {

//! Whether a result of the type is a whole number (an integer or an enum's value).
bool isWholeNumber(const TarnwickMethodInfo::ParameterInfo& type)
{
  if (type.pointerDepth != 0) {
    return false;
  }
  if (type.enumType) {
    return true;
  }
  switch (type.qtTypeId) {
    case QMetaType::Int:
    case QMetaType::UInt:
    case QMetaType::Long:
    case QMetaType::ULong:
    case QMetaType::LongLong:
    case QMetaType::ULongLong:
    case QMetaType::Short:
    case QMetaType::UShort:
    case QMetaType::Char:
    case QMetaType::SChar:
    case QMetaType::UChar:
      return true;
    default:
      return false;
  }
}


//! Called with the result of a Python override that returns a pointer to a wrapped class.
//! C++ goes on using that object after the override returns (an event's clone, a model's
//! mime data), so when Python owns it, C++ takes it over, and a shell object keeps its
//! Python object alive until C++ deletes it.
void passOverrideResultToCPP(PyObject* result)
{
  if (!PyObject_TypeCheck(result, &TarnwickInstanceWrapper_Type)) {
    return;
  }
  TarnwickInstanceWrapper* wrapper = reinterpret_cast<TarnwickInstanceWrapper*>(result);
  if (wrapper->ownedByRuntime) {
    wrapper->passOwnershipToCPP();
  }
}

// An override that makes Qt call it again (an itemChange moving its item again) nests Qt's C++
// frames between its Python ones: the C stack, which Python's recursion limits do not see, may
// run out first, and a RecursionError raised at one of Python's limits (its frames', or its
// count of C calls, which each entry from C takes) leaves no room to report it. So no override
// is entered once less than this is left of any of them.
constexpr std::ptrdiff_t StackReserve = 1 << 20;
constexpr int PythonDepthReserve = 100;

//! Raises and reports a RecursionError for the override not called, with the Python frames that
//! led to it as its traceback.
void reportNestedTooDeeply(const char* name)
{
  PyErr_Format(PyExc_RecursionError,
               "maximum recursion depth exceeded: Qt called the Python override %s from within itself "
               "too deeply; it was not called",
               name);
  PyFrameObject* frame = PyEval_GetFrame();
  Py_XINCREF(frame);   // borrowed; each frame PyFrame_GetBack gives is a new reference
  while (frame) {
    PyTraceBack_Here(frame);
    PyFrameObject* back = PyFrame_GetBack(frame);
    Py_DECREF(frame);
    frame = back;
  }
  Tarnwick::self()->handleError(true);
}

// A QObject that Python owns and nothing else holds, handed to C++ inside a QVariant (a model's
// data() answering a fresh object that QML reads later), is kept by the object whose override
// answered it, as long as that object's Python object lives: Python must not free it when its
// temporary goes while Qt still holds the pointer.
void keepOverrideVariantObject(TarnwickInstanceWrapper* overriding, PyObject* result)
{
  if (!PyObject_TypeCheck(result, &TarnwickInstanceWrapper_Type)) {
    return;
  }
  TarnwickInstanceWrapper* wrapper = reinterpret_cast<TarnwickInstanceWrapper*>(result);
  QObject* object = wrapper->liveObject();
  if (wrapper->ownedByRuntime && object && !object->parent()) {
    overriding->keepAlive(result);
  }
}

}  // namespace

bool TarnwickShellOverride::callPython(TarnwickInstanceWrapper* wrapper, void** args, void* result,
                                       void (*assign)(void*, const void*))
{
  // After Tarnwick::cleanup the shell behaves like its base class, and so it does once the
  // interpreter has begun to end (the entry enters no Python then).
  if (!TarnwickBindingSupport::runtimeIsUp()) {
    return false;
  }
  TarnwickPythonEntry entry;
  if (!entry.mayRun()) {
    if (entry.state() == TarnwickPythonState::LockNotHeld) {
      // Thread support is off and Qt called the function on another thread than the
      // interpreter's: without the interpreter lock Python must not be entered.
      std::fprintf(stderr, "Tarnwick: the Python override of %s was called on a thread other than the "
                           "interpreter's while thread support is off; the C++ implementation runs instead\n",
                   name);
    }
    return false;
  }
  PyObject* self = reinterpret_cast<PyObject*>(wrapper);
  if (Py_REFCNT(self) <= 0) {
    return false;   // the Python object is being destroyed
  }
  if (!nameObject) {
    // Interned: the dictionaries of the class and of the object hold their keys interned, and
    // find an interned name by its address without comparing its text.
    nameObject = PyUnicode_InternFromString(name);
    if (!nameObject) {
      PyErr_Clear();
      return false;
    }
  }
  PyObject* function = nullptr;
  PyObject* method = findPythonMethod(self, function);
  if (!method) {
    return false;
  }
  if (entry.roomRunsOut(StackReserve, PythonDepthReserve)) {
    // As if the override raised: the error is reported and the result keeps its default.
    reportNestedTooDeeply(name);
    Py_DECREF(method);
    return true;
  }
  if (!methodInfo) {
    QVarLengthArray<const char*, 8> types(argumentTypes, argumentTypes + typeCount);
    if (bufferArgument) {
      types[bufferArgument] = "PyObject*";   // the object made below
    }
    // An in-out argument reaches Python as its value ("QString&" as "QString"), an out
    // argument is described as its text ("QString*" as "QString"); a taken one is described
    // as handed to C++.
    QVarLengthArray<QByteArray, 8> respelled(typeCount);
    for (int i = 1; i < typeCount; ++i) {
      if ((inOutArguments | outArguments) & (1u << i)) {
        respelled[i] = QByteArray(types[i]).chopped(1);
      } else if (takenArguments & (1u << i)) {
        respelled[i] = "TarnwickPassOwnershipToCPP<" + QByteArray(types[i]) + ">";
      } else {
        continue;
      }
      types[i] = respelled[i].constData();
    }
    methodInfo = TarnwickMethodInfo::getCachedMethodInfoFromArgumentList(typeCount, types.data());
    if (outArguments) {
      QVarLengthArray<const char*, 8> given;
      for (int i = 0; i < typeCount; ++i) {
        if (!(outArguments & (1u << i))) {
          given.append(types[i]);
        }
      }
      pythonInfo = TarnwickMethodInfo::getCachedMethodInfoFromArgumentList(int(given.size()), given.data());
    }
  }
  PyObject* buffer = nullptr;
  PyObject* bytes = nullptr;
  if (bufferArgument) {
    buffer = bufferObject(args, bytes);
    if (!buffer) {
      Tarnwick::self()->handleError(true);
      Py_DECREF(method);
      return false;
    }
  }
  // Only a buffer argument or out arguments change what Python gets; otherwise the caller's
  // list is used as it is.
  QVarLengthArray<void*, 8> given;
  if (buffer || outArguments) {
    for (int i = 0; i < typeCount; ++i) {
      if (!(outArguments & (1u << i))) {
        given.append(i == bufferArgument && buffer ? static_cast<void*>(&buffer) : args[i]);
      }
    }
  }
  // Qt is inside a function of the object: Python deleting it meanwhile must wait.
  PyObject* pythonResult = entry.call(wrapper->plainObject ? nullptr : wrapper->guardedObject.data(),
                                      TarnwickQtGoesOn::ReadingIt, method, outArguments ? pythonInfo : methodInfo,
                                      given.isEmpty() ? args : given.data(), function ? self : nullptr);
  if (buffer) {
    releaseBuffer(args, buffer, bytes);
  }
  if (pythonResult && (inOutArguments | outArguments)) {
    PyObject* ownResult = takeInOutValues(pythonResult, args, result != nullptr);
    Py_DECREF(pythonResult);
    pythonResult = ownResult;
  }
  if (pythonResult && result) {
    const TarnwickMethodInfo::ParameterInfo& resultInfo = methodInfo->parameterInfos().at(0);
    // A float is no count or index: cut to a whole number, 1.5 rows would send Qt asking
    // for a row the model does not have.
    void* converted = PyFloat_Check(pythonResult) && isWholeNumber(resultInfo)
                        ? nullptr
                        : TarnwickConv::ConvertPythonToQt(resultInfo, pythonResult, false, nullptr, result, nullptr);
    if (!converted) {
      TarnwickBindingSupport::reportOverrideResultError(name, methodInfo, pythonResult);
    } else {
      if (converted != result) {
        assign(result, converted);
      }
      if (resultPassesToCpp) {
        passOverrideResultToCPP(pythonResult);
      } else if (resultInfo.qtTypeId == TarnwickTypeId::VariantParameter && resultInfo.pointerDepth == 0) {
        keepOverrideVariantObject(wrapper, pythonResult);
      }
    }
  }
  Py_XDECREF(pythonResult);
  Py_DECREF(method);
  return true;
}

//! The Python method overriding this function on self (new reference), or null. The generic
//! lookup finds only what Python defined, never the wrapper's C++ methods; most overrides
//! have no Python method, so a miss builds no AttributeError only to drop it. What the class
//! holds under the name is remembered on the class (TarnwickOverrideCache.h). A function of
//! the class that the instance does not shadow comes back as the function itself, also in
//! `function`: it is called with self first, and no bound method is made per call.
PyObject* TarnwickShellOverride::findPythonMethod(PyObject* self, PyObject*& function) const
{
  PyObject* found = TarnwickOverrideCache::classAttribute(Py_TYPE(self), this, nameObject);
  if (!found || Py_IS_TYPE(found, &PyFunction_Type)) {
    // Nothing of that name on the class (the commonest case: no override), or a function,
    // which is no data descriptor: an attribute of the instance itself comes first, and is
    // all the generic lookup would read besides.
    PyObject** dictPointer = _PyObject_GetDictPtr(self);
    PyObject* own = dictPointer && *dictPointer ? PyDict_GetItemWithError(*dictPointer, nameObject) : nullptr;
    if (own) {
      Py_XDECREF(found);
      Py_INCREF(own);
      return own;
    }
    if (!PyErr_Occurred()) {
      function = found;
      return found;
    }
    PyErr_Clear();
    if (!found) {
      return nullptr;
    }
  }
  Py_DECREF(found);
  PyObject* method = _PyObject_GenericGetAttrWithDict(self, nameObject, nullptr, 1);
  if (!method) {
    PyErr_Clear();
  }
  return method;
}

//! Writes the new values of the in-out and out arguments that the method handed back into
//! the caller's arguments (an out argument's where its pointer points), and returns (a new
//! reference to) what remains the function's result. A function with a result returns the
//! result alone, which changes no argument, or a tuple of the result and the new values in
//! parameter order ((state, text, pos) of validate, (accepted, text) of javaScriptPrompt). A
//! void one returns the new value of its one such argument (a tuple of them for several),
//! or None, which leaves them as they are (fixup's text). A value that does not convert is
//! reported and leaves its argument unchanged.
PyObject* TarnwickShellOverride::takeInOutValues(PyObject* pythonResult, void** args, bool hasResult) const
{
  const unsigned written = inOutArguments | outArguments;
  int count = 0;
  for (int i = 1; i < typeCount; ++i) {
    count += (written >> i) & 1u;
  }
  PyObject* values = nullptr;   // borrowed: the new values, one per in-out argument
  Py_ssize_t first = 0;
  PyObject* remaining = pythonResult;
  if (hasResult) {
    if (!PyTuple_Check(pythonResult) || PyTuple_GET_SIZE(pythonResult) != count + 1) {
      Py_INCREF(pythonResult);
      return pythonResult;
    }
    values = pythonResult;
    first = 1;
    remaining = PyTuple_GET_ITEM(pythonResult, 0);
  } else if (pythonResult == Py_None) {
    Py_INCREF(pythonResult);
    return pythonResult;
  } else if (count > 1) {
    if (!PyTuple_Check(pythonResult) || PyTuple_GET_SIZE(pythonResult) != count) {
      PyErr_Format(PyExc_TypeError, "%s: expected None or a tuple of %d new argument values, got %R", name, count,
                   pythonResult);
      Tarnwick::self()->handleError(true);
      Py_INCREF(pythonResult);
      return pythonResult;
    }
    values = pythonResult;
  }
  Py_ssize_t next = first;
  for (int i = 1; i < typeCount; ++i) {
    if (!(written & (1u << i))) {
      continue;
    }
    PyObject* value = values ? PyTuple_GET_ITEM(values, next++) : pythonResult;
    void* target = outArguments & (1u << i) ? *static_cast<void**>(args[i]) : args[i];
    if (!target) {
      continue;   // the caller wants no text
    }
    const TarnwickMethodInfo::ParameterInfo& parameter = methodInfo->parameterInfos().at(i);
    void* converted = TarnwickConv::ConvertPythonToQt(parameter, value, false, nullptr, target, nullptr);
    if (!converted) {
      PyErr_Format(PyExc_TypeError, "%s: the new value %R of argument %d does not convert to %s", name, value, i,
                   parameter.plainTypeName.constData());
      Tarnwick::self()->handleError(true);
    } else if (converted != target) {
      const QMetaType type(parameter.qtTypeId);
      type.destruct(target);
      type.construct(target, converted);
    }
  }
  Py_INCREF(remaining);
  return remaining;
}

qint64 TarnwickShellOverride::bufferLength(void** args) const
{
  return *static_cast<char**>(args[bufferArgument]) ? qMax<qint64>(0, *static_cast<qint64*>(args[bufferArgument + 1])) : 0;
}

//! The object Python gets for the buffer; for a writable one, `bytes` is the zero-filled
//! byte array the view shows. Python may keep a part of the view (a slice) beyond the call,
//! so the view never shows the caller's memory itself.
PyObject* TarnwickShellOverride::bufferObject(void** args, PyObject*& bytes) const
{
  const char* data = *static_cast<char**>(args[bufferArgument]);
  const qint64 length = bufferLength(args);
  if (!bufferWritable) {
    return PyBytes_FromStringAndSize(data ? data : "", Py_ssize_t(length));
  }
  bytes = PyByteArray_FromStringAndSize(nullptr, Py_ssize_t(length));
  if (!bytes) {
    return nullptr;
  }
  std::memset(PyByteArray_AS_STRING(bytes), 0, size_t(length));
  PyObject* view = PyMemoryView_FromObject(bytes);
  if (!view) {
    Py_CLEAR(bytes);
  }
  return view;
}

//! Once the method returned, the view is released and its bytes are copied to the caller's
//! buffer.
void TarnwickShellOverride::releaseBuffer(void** args, PyObject* buffer, PyObject* bytes) const
{
  if (bytes) {
    // A view Python exported further stays unreleased: it shows the byte array, not the caller's memory.
    PyObject* released = PyObject_CallMethod(buffer, "release", nullptr);
    if (!released) {
      PyErr_Clear();
    }
    Py_XDECREF(released);
    const qint64 length = qMin<qint64>(bufferLength(args), PyByteArray_GET_SIZE(bytes));
    if (length > 0) {
      std::memcpy(*static_cast<char**>(args[bufferArgument]), PyByteArray_AS_STRING(bytes), size_t(length));
    }
    Py_DECREF(bytes);
  }
  Py_DECREF(buffer);
}

PyObject* TarnwickBindingSupport::detail::valueToPython(int metaTypeId, const void* value)
{
  return TarnwickConv::ConvertQtValueToPython(TarnwickMethodInfo::getParameterInfoForMetaType(metaTypeId), value);
}

PyObject* TarnwickBindingSupport::detail::copyToPython(int metaTypeId, const void* value)
{
  return TarnwickConv::createCopyFromMetaType(metaTypeId, value);
}

PyObject* TarnwickBindingSupport::detail::stringToPython(const QString& text)
{
  return TarnwickConv::QStringToPyObject(text);
}

void TarnwickBindingSupport::detail::addListConverters(int listTypeId, bool (*fromPython)(PyObject*, void*, int, bool),
                                                       PyObject* (*toPython)(const void*, int))
{
  TarnwickConv::_pythonToMetaTypeConverters.insert(listTypeId, fromPython);
  TarnwickConv::_metaTypeToPythonConverters.insert(listTypeId, toPython);
}
