#pragma once
// The "Debug" object of the runtime module: lets scripts inspect and move the ownership
// of wrapped objects, for debugging object lifetimes.
#include "TarnwickExport.h"

#include <QObject>

class TARNWICK_EXPORT TarnwickDebugAPI : public QObject
{
  Q_OBJECT

public:
  explicit TarnwickDebugAPI(QObject* parent = nullptr) : QObject(parent) {}

public slots:
  //! The wrapper's ownedByRuntime flag; true for any other object (it belongs to Python).
  bool isOwnedByPython(PyObject* object);
  //! Whether the wrapped object is a shell made for a Python subclass.
  bool isDerivedShellInstance(PyObject* object);
  //! Whether a C++-owned shell holds an extra reference to its wrapper.
  bool hasExtraShellRefCount(PyObject* object);
  //! Gives a wrapped object to C++; false for any other object.
  bool passOwnershipToCPP(PyObject* object);
  //! Gives a wrapped object to Python; false for any other object.
  bool passOwnershipToPython(PyObject* object);
  bool isTarnwickInstanceWrapper(PyObject* object);
  bool isTarnwickClassWrapper(PyObject* object);
};
