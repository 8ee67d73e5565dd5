#pragma once
// The part of TarnwickBindingSupport.h that generated code reaches only through the binding
// headers' inline code and the code the generator writes: the data of a shell's override with
// its procedure, a slot result's conversion, and the converters of lists of a wrapped value
// class. What these need of the core's layers stays behind the functions declared here, so a
// generated translation unit sees none of the core's private headers. Include
// TarnwickBindingSupport.h, never this header alone.
#include "TarnwickExport.h"
#include "TarnwickKnownClassListConverters.h"
#include "TarnwickPythonInclude.h"

#include <QtGlobal>

class QString;
class TarnwickMethodInfo;
struct TarnwickInstanceWrapper;

//! One virtual function of a shell as Python sees it: the C++ name that is looked up, the
//! type spellings of the result ("" for void) and the parameters, and the name object and
//! method info made from them on first use and kept for the life of the process.
//!
//! Each override keeps one as a function-local static. It is an aggregate of constants, so
//! the static is initialised before any call; the two members made on first use are written
//! only with the interpreter lock held (or on the interpreter's own thread when thread
//! support is off), and stay null when making them failed, so the next call tries again.
struct TarnwickShellOverride
{
  const char* name;
  int typeCount;                    // the result and the parameters
  const char* const* argumentTypes;
  bool resultPassesToCpp;           // a pointer result that C++ takes over
  PyObject* nameObject;
  const TarnwickMethodInfo* methodInfo;
  // A byte buffer parameter followed by its qint64 length (readData(char* data, qint64
  // maxlen)): its position in the arguments, else 0. Python gets exactly `length` bytes, as
  // a writable memoryview whose bytes reach the caller's buffer when the method returns (the
  // view is released then) or as bytes of a const one, never a text read up to a NUL byte
  // past the buffer.
  int bufferArgument = 0;
  bool bufferWritable = false;
  // Texts and numbers passed by non-const reference (validate(QString& input, int& pos)), one
  // bit per argument position. Python holds them as values it cannot change in place: the
  // method gets them as str and int, and hands new values back through its result (see
  // takeInOutValues), which are written into the caller's arguments.
  unsigned inOutArguments = 0;
  // Objects the receiver takes over (the item a layout's addItem is given), one bit per
  // argument position: a wrapper made for one keeps its object after the call, where a lent
  // object's wrapper lets go of it.
  unsigned takenArguments = 0;
  // Texts the function writes through a pointer (javaScriptPrompt's QString* result), one bit
  // per argument position. Python does not get them: the method hands their values back
  // with its result, as for in-out arguments, and they are written where the pointers point
  // (nowhere for a null pointer).
  unsigned outArguments = 0;
  // With out arguments: the method info of what Python gets (made on first use, as
  // methodInfo, which describes every argument and an out argument as the text itself).
  const TarnwickMethodInfo* pythonInfo = nullptr;

  //! Calls the Python method of a shell whose Python object is `wrapper` with `args` (element
  //! 0 null, element i the address of argument i) and writes its converted result to
  //! `result`. False when no Python method runs: the caller then runs the C++ implementation.
  //! True when one ran; `result` keeps its value-initialised value when the method raised or
  //! returned what does not convert (both are reported).
  template <class R>
  bool call(TarnwickInstanceWrapper* wrapper, void** args, R& result)
  {
    // The null test comes first and alone: a shell without a Python object never takes the
    // interpreter lock.
    return wrapper && callPython(wrapper, args, &result, &assignResult<R>);
  }
  bool call(TarnwickInstanceWrapper* wrapper, void** args)
  {
    return wrapper && callPython(wrapper, args, nullptr, nullptr);
  }

  template <class R>
  static void assignResult(void* target, const void* source)
  {
    *static_cast<R*>(target) = *static_cast<const R*>(source);
  }

  //! The procedure itself (TarnwickBindingSupportDetail.cpp).
  TARNWICK_EXPORT bool callPython(TarnwickInstanceWrapper* wrapper, void** args, void* result,
                                  void (*assign)(void*, const void*));

private:
  PyObject* findPythonMethod(PyObject* self, PyObject*& function) const;
  PyObject* takeInOutValues(PyObject* pythonResult, void** args, bool hasResult) const;
  qint64 bufferLength(void** args) const;
  PyObject* bufferObject(void** args, PyObject*& bytes) const;
  void releaseBuffer(void** args, PyObject* buffer, PyObject* bytes) const;
};

namespace TarnwickBindingSupport {
namespace detail {

//! A slot's result of the meta type as Python gets it (new reference), as any call's result.
TARNWICK_EXPORT PyObject* valueToPython(int metaTypeId, const void* value);
//! A wrapped copy, owned by Python, of a value of the meta type (new reference).
TARNWICK_EXPORT PyObject* copyToPython(int metaTypeId, const void* value);
//! A text as Python's str (new reference).
TARNWICK_EXPORT PyObject* stringToPython(const QString& text);

// ---------------------------------------------------------------- lists of a wrapped value class
// A QList or std::vector of a wrapped value class (QList<QModelIndex>), converted by the
// core's own converter templates (TarnwickKnownClassListConverters.h).

//! Registers the two converters of the list type.
TARNWICK_EXPORT void addListConverters(int listTypeId, bool (*fromPython)(PyObject*, void*, int, bool),
                                       PyObject* (*toPython)(const void*, int));

//! Registers the converters of a list type of the wrapped value class T.
template <class ListType, class T>
void addKnownClassListConverters(int listTypeId)
{
  addListConverters(listTypeId, &TarnwickConvertPythonListToListOfKnownClass<ListType, T>,
                    &TarnwickConvertListOfKnownClassToPythonList<ListType, T>);
}

}  // namespace detail
}  // namespace TarnwickBindingSupport
