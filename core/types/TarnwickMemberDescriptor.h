#pragma once
// The entries a wrapped class's type dictionary gets once Python derives a class from it, one
// per C++ member. super() reads the type dictionaries along the method resolution order and
// nothing else, while a wrapped class answers its members through its metatype's and its
// objects' attribute lookups: without these entries super().paintEvent(event) in an override
// would find nothing. An entry gives what the class attribute of its name gives, bound to the
// object for super(); the ordinary attribute lookups pass over it and look the member up as
// before, so what obj.name and Class.name give is unchanged.
#include "TarnwickWrapperRecords.h"

struct TarnwickMemberDescriptor
{
  PyObject_HEAD
  PyObject* name;    //!< owned, interned
  PyObject* owner;   //!< the wrapped class whose dictionary holds it; registered classes live as long as the process
};

extern TARNWICK_EXPORT PyTypeObject TarnwickMemberDescriptor_Type;

inline bool TarnwickMemberDescriptor_Check(PyObject* object)
{
  return Py_IS_TYPE(object, &TarnwickMemberDescriptor_Type);
}

//! Gives every class the registry made among the bases of a new Python subclass (its method
//! resolution order) the entries of its members, once per class.
void TarnwickMemberDescriptor_addToBases(PyTypeObject* subclass);

//! While it lives, an ordinary attribute read of name on an object of a Python subclass is
//! under way: an entry that read meets answers with itself, which the read takes for "no Python
//! attribute" and goes on to the C++ member. super() meets the entries outside such a read.
class TarnwickPlainAttributeRead
{
public:
  TarnwickPlainAttributeRead(PyObject* object, PyObject* name)
  {
    _object = object;
    _name = name;
  }
  ~TarnwickPlainAttributeRead()
  {
    _object = nullptr;
    _name = nullptr;
  }
  TarnwickPlainAttributeRead(const TarnwickPlainAttributeRead&) = delete;
  TarnwickPlainAttributeRead& operator=(const TarnwickPlainAttributeRead&) = delete;

  //! Whether the read under way is that of name on object; it then ends.
  static bool take(PyObject* object, PyObject* name);

private:
  // Set and read with the interpreter lock held; between the two no Python code runs when the
  // read meets an entry (the generic lookup goes from the type to the instance dictionary to
  // the entry), so another thread cannot see a read that is not its own.
  static PyObject* _object;
  static PyObject* _name;
};
