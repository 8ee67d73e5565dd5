#pragma once
// Conversion of values between Python objects and Qt / C++ values.
#include "TarnwickExport.h"

#include <QVariant>

class TARNWICK_EXPORT TarnwickConv
{
public:
  //! A new reference to the Python form of a QVariant; an invalid QVariant gives None.
  static PyObject* QVariantToPyObject(const QVariant& v);
  //! The QVariant form of a Python object; type -1 guesses the type from the object.
  static QVariant PyObjToQVariant(PyObject* val, int type = -1);
};
