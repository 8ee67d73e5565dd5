#pragma once
// The tuple a call into C++ reads its arguments from. Overload resolution and the error
// texts read arguments from a tuple, but most calls come from the interpreter as an array
// and drop the tuple as soon as the call returns: each length up to three keeps one tuple
// that such calls fill and empty again instead of making and freeing one every time.
#include "TarnwickPythonInclude.h"

class TarnwickArgumentTuple
{
public:
  //! A tuple of the count items; get() is null (with the Python error set) when there is no
  //! memory for one.
  TarnwickArgumentTuple(PyObject* const* items, Py_ssize_t count);
  ~TarnwickArgumentTuple();
  TarnwickArgumentTuple(const TarnwickArgumentTuple&) = delete;
  TarnwickArgumentTuple& operator=(const TarnwickArgumentTuple&) = delete;

  PyObject* get() const { return _tuple; }

  //! The empty tuple, borrowed: immortal, made once.
  static PyObject* empty();

private:
  PyObject* _tuple;
  //! The kept tuple of this length is the one in use here. The kept tuples live as long as
  //! the process, as the interpreter itself does here.
  bool _kept = false;
};
