#pragma once
// Methods of wrapped objects and classes as Python sees them: the slot object type and call
// dispatch with overload resolution (TarnwickSlot.cpp), and the invocation of one overload
// (TarnwickSlotInvocation.cpp).
#include "TarnwickExport.h"

#include <QList>
#include <QString>

class QObject;
class TarnwickClassInfo;
class TarnwickSlotInfo;
struct TarnwickInstanceWrapper;

//! The ownership change a call requests for the object it was called on.
enum TarnwickPassThisOwnershipType {
  KeepThisOwnership = 0,  //!< no change
  ThisOwnedByCpp = 1,     //!< a TarnwickNewOwnerOfThis parameter received an object
  ThisOwnedByPython = 2   //!< such a parameter received null
};

//! A method of a wrapped object (bound) or class (unbound): its overload chain and receiver.
struct TarnwickSlotObject
{
  PyObject_HEAD
  TarnwickSlotInfo* slotChain;  //!< first overload; borrowed from the class info's member cache
  PyObject* selfObject;         //!< owned: the instance wrapper, or the class object when unbound
  PyObject* moduleObject;       //!< owned or null; exposed as __module__
  vectorcallfunc vectorcall;    //!< how the interpreter calls it
};

extern TARNWICK_EXPORT PyTypeObject TarnwickSlotFunction_Type;

//! A new slot object (taken from the free list when possible).
TARNWICK_EXPORT PyObject* TarnwickSlotFunction_New(TarnwickSlotInfo* chain, PyObject* self, PyObject* module);
TARNWICK_EXPORT TarnwickSlotInfo* TarnwickSlotFunction_GetSlotInfo(PyObject* object);
TARNWICK_EXPORT PyObject* TarnwickSlotFunction_GetSelf(PyObject* object);
PyObject* TarnwickSlotFunction_Call(PyObject* slotObject, PyObject* args, PyObject* kwargs);

// The introspection methods of slot and signal objects, whose records begin alike: new tuples,
// one item per overload of the object's chain.
TARNWICK_EXPORT PyObject* TarnwickMemberFunction_parameterTypes(PyObject* slotOrSignal, PyObject*);
TARNWICK_EXPORT PyObject* TarnwickMemberFunction_parameterNames(PyObject* slotOrSignal, PyObject*);
TARNWICK_EXPORT PyObject* TarnwickMemberFunction_typeName(PyObject* slotOrSignal, PyObject*);

//! Resolves the receiver of a bound or unbound call and calls the chain on it.
TARNWICK_EXPORT PyObject* TarnwickMemberFunction_Call(TarnwickSlotInfo* chain, PyObject* self, PyObject* args,
                                                      PyObject* kwargs);
//! Calls the chain on a wrapper's object with count arguments by position, as the bound method's
//! call (object.name(*args)) does. With refused, *refused tells whether the call failed because
//! no overload takes the arguments (its ValueError is the call's refusal of them), rather than
//! with an error a conversion or the called function raised.
TARNWICK_EXPORT PyObject* TarnwickMemberFunction_CallByPosition(TarnwickSlotInfo* chain,
                                                                TarnwickInstanceWrapper* wrapper,
                                                                PyObject* const* args, Py_ssize_t count,
                                                                bool* refused = nullptr);

//! Chooses the overload of chain for args / kwargs and calls it. With
//! directReturnValuePointer the C++ result pointer is stored there and the Python result
//! is null on success too. Null with a Python exception on failure; with refused, *refused
//! tells whether that failure is the call's refusal of its arguments (no overload takes them, or
//! the only one refuses them or a None among them) rather than an error a conversion, a check or
//! the called function raised. keeper, the Python object of the object called or made, holds the
//! arguments of keep-alive parameters.
TARNWICK_EXPORT PyObject* TarnwickSlotFunction_CallImpl(TarnwickClassInfo* classInfo, QObject* objectToCall,
                                                        TarnwickSlotInfo* chain, PyObject* args, PyObject* kwargs,
                                                        void* firstArgument = nullptr,
                                                        void** directReturnValuePointer = nullptr,
                                                        TarnwickPassThisOwnershipType* passThisOwnership = nullptr,
                                                        TarnwickInstanceWrapper* keeper = nullptr,
                                                        bool* refused = nullptr);

//! One attempt to call one overload; args holds exactly its Python-supplied arguments.
//! False when an argument did not convert (no exception of its own) or the call failed.
TARNWICK_EXPORT bool TarnwickCallSlot(TarnwickClassInfo* classInfo, QObject* objectToCall, PyObject* args, bool strict,
                                      TarnwickSlotInfo* info, void* firstArgument, PyObject** pythonReturnValue,
                                      void** directReturnValuePointer = nullptr,
                                      TarnwickPassThisOwnershipType* passThisOwnership = nullptr,
                                      TarnwickInstanceWrapper* keeper = nullptr);

//! The Python arguments (their indexes) whose None alone keeps the overload from taking args:
//! each is None where the parameter refuses a null pointer, and every other argument converts
//! (tried without effect). Empty when no such None was given or another argument fails too. For
//! the error text of a refused call, which an exception must not be pending for.
QList<int> TarnwickNoneRefusedArguments(TarnwickSlotInfo* info, PyObject* args);

//! What a call on the short path came to: not taken (nothing converted, no exception: the
//! general path makes the call), called (the result, or null with the exception a conversion
//! or the call raised), or refused (an argument did not convert, without an exception: the
//! general attempt of the overload would fail the same way).
enum class TarnwickPlainCall { NotTaken, Called, Refused };

//! A call of a slot on a wrapper's live object whose signature needs nothing but numbers,
//! bools, enum values or objects of exactly a parameter's registry class in, and nothing, a
//! number, a pointer or a string out, with its arguments as the interpreter passes them: no
//! argument tuple, no frame. Not taken when the slot or an argument is of another kind or the
//! object is gone.
TARNWICK_EXPORT TarnwickPlainCall TarnwickCallPlainSlot(TarnwickInstanceWrapper* wrapper, TarnwickSlotInfo* info,
                                                        PyObject* const* args, Py_ssize_t argc, PyObject** result);

//! The same for one overload in the choice among several, with its arguments in a tuple and
//! converted strictly in the strict pass.
TARNWICK_EXPORT TarnwickPlainCall TarnwickCallPlainOverload(TarnwickClassInfo* classInfo, QObject* objectToCall,
                                                            void* firstArgument, TarnwickSlotInfo* info,
                                                            PyObject* args, bool strict, PyObject** result);

//! The argument text of error messages, cut to 2000 characters around "...".
TARNWICK_EXPORT QString shortenArgumentText(const QString& text, const QString& ellipsis = QStringLiteral("..."));
