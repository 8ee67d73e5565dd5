#pragma once
// The Qt form of the value an object handle holds, for where the handle itself cannot go: a
// stream (TarnwickObjectPtr.h's QDataStream operators, which QSettings and an item's data
// dragged and dropped use) writes the form and reads it back as the Python value it stands for.
// The conversion layer makes and reads forms and installs both at start-up; the operators take
// the interpreter lock and ask whether Python may run before they call either.
#include "TarnwickPythonInclude.h"

#include <QVariant>

class TarnwickHandleForms
{
public:
  //! The Qt value that stands for object; invalid where none does. Lock held; leaves the
  //! Python error state as it found it.
  typedef QVariant Make(PyObject* object);
  //! A new reference to the Python value a form stands for; null where it stands for none.
  //! Lock held; leaves the Python error state as it found it.
  typedef PyObject* Read(const QVariant& form);

  static void install(Make* make, Read* read)
  {
    _make = make;
    _read = read;
  }
  //! The installed functions; null before start-up.
  static Make* make() { return _make; }
  static Read* read() { return _read; }

private:
  inline static Make* _make = nullptr;
  inline static Read* _read = nullptr;
};
