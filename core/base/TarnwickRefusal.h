#pragma once
// A wrapper slot's refusal of its arguments or of its object's state, when it must raise a
// Python exception of its own kind (ZeroDivisionError, a ValueError with the bound that was
// exceeded, ...). The slot throws it; the call path catches it and raises that exception with
// this message. Throwing keeps the slot's own C++ signature (its result type is what Python's
// texts of the slot show), and needs no interpreter lock: the exception class is one of
// Python's static objects, and the message is plain text. Neither a slot that is not refused
// nor the call path pays anything for it.
#include "TarnwickPythonInclude.h"

#include <exception>
#include <string>
#include <utility>

class TarnwickRefusal : public std::exception
{
public:
  //! `type` is the Python exception class to raise (PyExc_ValueError, ...).
  TarnwickRefusal(PyObject* type, std::string message)
    : _type(type), _message(std::move(message))
  {
  }

  const char* what() const noexcept override { return _message.c_str(); }

  //! Sets the refusal as the Python error; the caller holds the interpreter lock.
  void raise() const { PyErr_SetString(_type, _message.c_str()); }

private:
  PyObject* _type;
  std::string _message;
};
