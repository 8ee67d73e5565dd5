#pragma once
// A call that a binding refuses before it reaches C++ code that would misuse its arguments or
// the object's state (an index out of range, a precondition Qt only asserts on). A slot throws
// it; the slot call raises it as the Python exception it names, with its text as it is.
// Exceptions that C++ code throws itself are told apart: their text keeps the name of their
// class in front.
#include "TarnwickPythonInclude.h"

#include <exception>
#include <string>
#include <utility>

class TarnwickRefusal : public std::exception
{
public:
  //! type: the Python exception class to raise (PyExc_IndexError, PyExc_ValueError, ...);
  //! message: its text, a plain sentence without the C++ class's name.
  TarnwickRefusal(PyObject* type, std::string message) : _type(type), _message(std::move(message)) {}

  PyObject* type() const noexcept { return _type; }
  const char* what() const noexcept override { return _message.c_str(); }

private:
  PyObject* _type;
  std::string _message;
};
