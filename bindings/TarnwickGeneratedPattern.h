#pragma once
// The helpers of the generated wrappers, shells and module inits that the core does not need
// itself. They reach the core through TarnwickBindingSupport.h alone, the one core header
// generated code includes. Python must come before Qt, so this header is always the first
// include of generated code.
#include "TarnwickBindingSupport.h"
#include "TarnwickShellOverride.h"

#include <QByteArray>
#include <QDebug>
#include <QHash>
#include <QList>
#include <QMutex>
#include <QObject>
#include <QSet>

#include <cstring>
#include <initializer_list>
#include <string>
#include <utility>
#include <vector>

//! Remembers the objects that new_ slots created as shells of a class without a virtual
//! destructor, so that its delete_ slot can destroy them as shells (running the shell's
//! destructor, which detaches the Python object, and freeing the whole shell storage)
//! while other objects of the class are deleted as what they are.
template <class Shell>
class TarnwickShellRegistry
{
public:
  static Shell* add(Shell* shell)
  {
    QMutexLocker lock(&mutex());
    objects().insert(static_cast<void*>(shell));
    return shell;
  }

  //! Whether the object was made from Python as a shell (and not yet destroyed): such an
  //! object is only the class itself, never one of the larger objects Qt hands out as it.
  static bool contains(const void* object)
  {
    QMutexLocker lock(&mutex());
    return objects().contains(const_cast<void*>(object));
  }

  template <class Base>
  static void destroy(Base* object)
  {
    if (!object) {
      return;
    }
    bool isShell = false;
    {
      QMutexLocker lock(&mutex());
      // A shell has the class as its only base, so both pointers share the address.
      isShell = objects().remove(static_cast<void*>(object));
    }
    if (isShell) {
      delete static_cast<Shell*>(object);
    } else {
      delete object;
    }
  }

private:
  static QSet<void*>& objects()
  {
    static QSet<void*> set;
    return set;
  }
  static QMutex& mutex()
  {
    static QMutex m;
    return m;
  }
};

//! Whether object is ancestor or lies below it. A widget given to an object that makes it a
//! descendant (a dock widget's, scroll area's or main window's widget) must not be the object
//! itself or one of the objects holding it: Qt would walk the cycle it makes forever.
inline bool tarnwickIsWithin(const QObject* object, const QObject* ancestor)
{
  for (const QObject* o = object; o; o = o->parent()) {
    if (o == ancestor) {
      return true;
    }
  }
  return false;
}

//! What a slot returns for a function that also writes texts through pointers (a page's
//! javaScriptPrompt answers with its QString* result): a tuple of the function's result (a new
//! reference, null for a void function) and the texts in parameter order; a void function's
//! one text alone. Null with the error set when a conversion failed.
inline PyObject* tarnwickResultWithTexts(PyObject* result, std::initializer_list<const QString*> texts)
{
  if (!result && PyErr_Occurred()) {
    return nullptr;
  }
  if (!result && texts.size() == 1) {
    return TarnwickBindingSupport::detail::stringToPython(**texts.begin());
  }
  const Py_ssize_t first = result ? 1 : 0;
  PyObject* tuple = PyTuple_New(first + Py_ssize_t(texts.size()));
  if (!tuple) {
    Py_XDECREF(result);
    return nullptr;
  }
  if (result) {
    PyTuple_SET_ITEM(tuple, 0, result);
  }
  Py_ssize_t i = first;
  for (const QString* text : texts) {
    PyObject* item = TarnwickBindingSupport::detail::stringToPython(*text);
    if (!item) {
      Py_DECREF(tuple);
      return nullptr;
    }
    PyTuple_SET_ITEM(tuple, i++, item);
  }
  return tuple;
}

//! Calls Qt requires in pairs on one QObject, such as a model's beginInsertRows and
//! endInsertRows. Qt's end call takes the record its begin call left, and without one it takes
//! from an empty stack or the record of another kind of change. So the wrapper slots record
//! the begin calls made from Python, innermost last, and an end call whose begin is not the
//! innermost open one raises RuntimeError (through the C++ exception the runtime turns into a
//! Python one) before Qt runs.
class TarnwickPairedCalls
{
public:
  static void open(QObject* object, const char* opener)
  {
    QMutexLocker lock(&mutex());
    auto it = opened().find(object);
    if (it == opened().end()) {
      it = opened().insert(object, {});
      // A later object at the same address starts without open calls.
      QObject::connect(object, &QObject::destroyed, [object] {
        QMutexLocker lock(&mutex());
        opened().remove(object);
      });
    }
    it->append(opener);
  }

  static void close(QObject* object, const char* opener, const char* closer)
  {
    QMutexLocker lock(&mutex());
    auto it = opened().find(object);
    if (it == opened().end() || it->isEmpty()) {
      throw TarnwickRefusal(PyExc_RuntimeError, std::string(closer) + ": no " + opener + "() is open");
    }
    if (it->last() != opener) {
      throw TarnwickRefusal(PyExc_RuntimeError, std::string(closer) + ": the innermost open call is " +
                                                    it->last().toStdString() + "(), not " + opener + "()");
    }
    it->removeLast();
  }

private:
  static QHash<QObject*, QList<QByteArray>>& opened()
  {
    static QHash<QObject*, QList<QByteArray>> calls;
    return calls;
  }
  static QMutex& mutex()
  {
    static QMutex m;
    return m;
  }
};

//! Marks the call a py_q_ slot makes of a protected virtual function. Outside the class,
//! C++ reaches a protected member only through a pointer to member, and calling through that
//! always dispatches virtually: on an object of the class itself this runs the class's own
//! implementation, as the slot means, but on a shell it would run the Python override, and an
//! override calling its base implementation would come back to itself. So the slot marks the
//! object and the function for the length of the call, and a shell's override that finds its
//! own mark takes it and runs its C++ implementation instead of Python. A C++ subclass that
//! reimplements the function still runs its own reimplementation: no well-defined C++ calls a
//! protected base implementation of an object of a class that is not one's own.
class TarnwickBaseCall
{
public:
  template <class T>
  TarnwickBaseCall(const T* object, const char* function) : _previous(mark())
  {
    mark() = Mark{dynamic_cast<const void*>(object), function};
  }
  ~TarnwickBaseCall() { mark() = _previous; }
  TarnwickBaseCall(const TarnwickBaseCall&) = delete;
  TarnwickBaseCall& operator=(const TarnwickBaseCall&) = delete;

  //! True, once, when a py_q_ slot on this thread marked `function` of `object` (a shell).
  template <class T>
  static bool take(const T* object, const char* function)
  {
    Mark& m = mark();
    if (!m.object || m.object != dynamic_cast<const void*>(object) || std::strcmp(m.function, function) != 0) {
      return false;
    }
    m = Mark{};
    return true;
  }

private:
  struct Mark
  {
    const void* object = nullptr;   // the complete object, whichever base the caller sees
    const char* function = nullptr;
  };
  static Mark& mark()
  {
    static thread_local Mark current;
    return current;
  }
  Mark _previous;
};

//! Guards the py_q_ slot of a pure virtual function. Such a slot calls through the virtual
//! table; on an object of a Python subclass that reaches the Python override, and an
//! override that calls the base implementation (Base.method(self)) would come straight
//! back here and loop until the stack overflows. Re-entering the slot for the same object
//! on the same thread therefore raises RuntimeError (through the C++ exception the runtime
//! turns into a Python one) instead.
class TarnwickPureVirtualGuard
{
public:
  TarnwickPureVirtualGuard(const void* object, const char* function)
  {
    for (const auto& entry : active()) {
      if (entry.first == object && std::strcmp(entry.second, function) == 0) {
        throw TarnwickRefusal(PyExc_RuntimeError,
                              std::string(function) + " is pure virtual: there is no C++ implementation to call");
      }
    }
    active().emplace_back(object, function);
  }
  ~TarnwickPureVirtualGuard() { active().pop_back(); }
  TarnwickPureVirtualGuard(const TarnwickPureVirtualGuard&) = delete;
  TarnwickPureVirtualGuard& operator=(const TarnwickPureVirtualGuard&) = delete;

private:
  static std::vector<std::pair<const void*, const char*>>& active()
  {
    static thread_local std::vector<std::pair<const void*, const char*>> calls;
    return calls;
  }
};

//! The bytes of a Python object given for a pointer-plus-length parameter (a device's
//! readData(char* data, qint64 maxlen), writeData(const char* data, qint64 len)), held for
//! the length of one call. Qt writes or reads up to the length there without knowing the
//! object, so the object must expose at least that many bytes, and writable ones where Qt
//! writes: an immutable bytes object is never written to, nothing past the object is touched.
class TarnwickByteBuffer
{
public:
  TarnwickByteBuffer(PyObject* object, bool writable)
    : _writable(writable)
  {
    _held = object && PyObject_GetBuffer(object, &_view, writable ? PyBUF_WRITABLE : PyBUF_SIMPLE) == 0;
    if (!_held) {
      PyErr_Clear();
    }
  }
  ~TarnwickByteBuffer()
  {
    if (_held) {
      PyBuffer_Release(&_view);
    }
  }
  TarnwickByteBuffer(const TarnwickByteBuffer&) = delete;
  TarnwickByteBuffer& operator=(const TarnwickByteBuffer&) = delete;

  //! Refuses the call (TypeError, ValueError) unless the object gave its bytes and
  //! 0 <= length <= their count.
  void requireLength(qint64 length, const char* where) const
  {
    if (!_held) {
      const char* expected =
        _writable ? "a writable bytes-like object (bytearray, memoryview)" : "a bytes-like object";
      throw TarnwickRefusal(PyExc_TypeError, std::string(where) + ": expects " + expected);
    }
    if (length < 0 || length > qint64(_view.len)) {
      throw TarnwickRefusal(PyExc_ValueError, std::string(where) + ": length " + std::to_string(length) +
                                                " does not fit the " + std::to_string(_view.len) + " bytes given");
    }
  }
  char* data() const { return static_cast<char*>(_view.buf); }

private:
  Py_buffer _view{};
  bool _writable;
  bool _held = false;
};
