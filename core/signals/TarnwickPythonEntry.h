#pragma once
// The one way from C++ into Python. Qt calls Python three ways: it delivers a signal to a Python
// handler (TarnwickSignalReceiver), it calls a virtual function a Python subclass overrides (a
// shell's override), and it makes a meta call of a Python subclass (a slot or property its class
// body declares, TarnwickDynamicMetaObject). Each makes an entry: it asks once whether Python may
// run on this thread now, taking the interpreter lock where the thread holds none, and runs the
// Python code inside a frame of the thread's context that says Qt called it
// (TarnwickCalledByQtFrame, with the object Qt runs a function of); a signal's receiver pushes that
// frame itself, with what it delivers, as the one frame of the delivery. A call's QObject
// arguments are read through the guards of the emission the thread delivers, if it took any.
// Python code Qt runs that is not one call (a Python property's accessors) pushes that frame
// itself.
#include "TarnwickDeletion.h"
#include "TarnwickExport.h"
#include "TarnwickObjectPtr.h"
#include "TarnwickThreadContext.h"

#include <optional>

class QObject;
class TarnwickMethodInfo;

//! A signal delivered to a Python handler or slot (TarnwickSignalReceiver): what the frame of its
//! call says of it beside its sender.
struct TarnwickSignalDelivery
{
  //! The receiver Qt calls (null once it is deleted, in the middle of its delivery perhaps), and the
  //! object whose method it calls, which may ask who sent the signal; null when it lives alone.
  const QObject* receiver;
  const QObject* owner;
  //! Qt's argument array of the delivery, and the guards the emission took of its QObject
  //! arguments (null when it took none).
  void** arguments;
  const TarnwickGuardedObjects* guards;
};

//! Qt has called into Python on this thread: pushed by the one entry from C++ into Python
//! (TarnwickPythonEntry) for as long as the Python code runs, and for a signal's delivery by its
//! receiver, around the entry. While any is pushed, Qt may be inside a destruction below. It is
//! about the object Qt runs a function of (an override's, a signal's sender, whose emitter goes on
//! once the handler returns), else null, marked with how Qt goes on with it: Python deleting it,
//! or an object it belongs to, must wait until Qt's function has returned.
struct TarnwickCalledByQtFrame : TarnwickFrame<TarnwickCalledByQtFrame, TarnwickFrameKind::CalledByQt>
{
  TarnwickCalledByQtFrame(QObject* object, TarnwickQtGoesOn goesOn, TarnwickSignalDelivery* delivery = nullptr)
    : TarnwickFrame(object, static_cast<unsigned char>(goesOn)), delivery(delivery)
  {
  }

  //! The signal delivered, else null.
  TarnwickSignalDelivery* const delivery;

  //! The innermost frame of a signal's delivery on this thread, and the next one around this frame.
  static TarnwickCalledByQtFrame* innermostDelivery() { return nextDelivery(innermost()); }
  TarnwickCalledByQtFrame* outerDelivery() const { return nextDelivery(outerFrame()); }

private:
  static TarnwickCalledByQtFrame* nextDelivery(TarnwickCalledByQtFrame* frame)
  {
    while (frame && !frame->delivery) {
      frame = frame->outerFrame();
    }
    return frame;
  }
};

class TARNWICK_EXPORT TarnwickPythonEntry
{
public:
  //! Takes the interpreter lock where this thread holds none (thread support on), unless the
  //! interpreter's end has begun: Python is not entered then, and Qt's call runs C++ alone.
  TarnwickPythonEntry();

  //! Whether Python may run on this thread now (see TarnwickThreadContext::python()), as the
  //! entry found it.
  TarnwickPythonState state() const { return _state; }
  bool mayRun() const { return _state == TarnwickPythonState::Runs; }
  //! Whether a call into Python made now would nest too deeply for its errors to be reported
  //! (TarnwickThreadContext::roomRunsOut()). Only when mayRun().
  bool roomRunsOut(std::ptrdiff_t stackReserve, int depthReserve) const
  {
    return TarnwickThreadContext::here().roomRunsOut(_threadState, stackReserve, depthReserve);
  }

  //! Calls callable with the arguments 1..k of Qt's argument array described by methodInfo,
  //! passing only as many as the callable accepts, while Qt runs a function of object (null: of
  //! none). With self, callable is a function found on self's type and self its first argument.
  //! The QObject arguments are read through the guards of the emission this thread delivers to
  //! deliveredTo with that array, if it took any (TarnwickEmissionGuards). A new reference to the
  //! result, or null when an argument did not convert or the call raised (reported). Only when
  //! mayRun().
  PyObject* call(QObject* object, TarnwickQtGoesOn goesOn, PyObject* callable, const TarnwickMethodInfo* methodInfo,
                 void** arguments, PyObject* self = nullptr, const QObject* deliveredTo = nullptr);
  //! The same inside the frame of a signal's delivery that its receiver pushed (the one frame of
  //! the delivery), which also sees to the deletions the call held. A delivery to a method of the
  //! object its receiver lives with calls nothing (null) unless that object lives for Python, asked
  //! with the lock held as the method is entered (TarnwickEnteringMethod).
  static PyObject* callInFrame(PyObject* callable, const TarnwickMethodInfo* methodInfo, void** arguments,
                               PyObject* self = nullptr, const QObject* deliveredTo = nullptr);

private:
  Q_DISABLE_COPY(TarnwickPythonEntry)

  std::optional<TarnwickGILScope> _lock;
  TarnwickPythonState _state;
  PyThreadState* _threadState;
};
