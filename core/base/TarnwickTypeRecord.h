#pragma once
// The start of the runtime's static Python type records. Each type file defines its exported
// record as
//
//   PyTypeObject Tarnwick..._Type = [] {
//     PyTypeObject type = TarnwickTypeRecord::start("name", sizeof(Object), flags, "doc");
//     type.tp_repr = ...;
//     return type;
//   }();
//
// setting the slots it has by name. Both the helper and such a lambda can run at compile
// time, so a record whose slots are plain function and object addresses is initialised
// statically: it is complete before any static initialiser of another file runs. A slot set
// through reinterpret_cast rules that out; such a record is filled in when its own file is
// initialised, so no other file's static initialiser may read it (taking its address is fine).
#include "TarnwickPythonInclude.h"

namespace TarnwickTypeRecord {

//! A record with its name, instance size, flags and doc string and every other field empty.
//! The metatype stays null for most types: readying the type then takes its base's.
constexpr PyTypeObject start(const char* name, Py_ssize_t basicSize, unsigned long flags, const char* doc,
                             PyTypeObject* metatype = nullptr)
{
  PyTypeObject type = {PyVarObject_HEAD_INIT(metatype, 0)};
  type.tp_name = name;
  type.tp_basicsize = basicSize;
  type.tp_flags = flags;
  type.tp_doc = doc;
  return type;
}

}  // namespace TarnwickTypeRecord
