/*
 * Converts plain values between QVariant and Python: integers, floating point numbers, booleans
 * and strings. Other types become None or an invalid QVariant.
 */
#include "TarnwickConversion.h"

PyObject* TarnwickConv::QVariantToPyObject(const QVariant& v)
{
  switch (v.typeId()) {
  case QMetaType::Int:
    return PyLong_FromLong(v.toInt());
  case QMetaType::LongLong:
    return PyLong_FromLongLong(v.toLongLong());
  case QMetaType::Double:
    return PyFloat_FromDouble(v.toDouble());
  case QMetaType::Bool:
    return PyBool_FromLong(v.toBool());
  case QMetaType::QString: {
    // The size is passed along, so a string with embedded null characters keeps its full length.
    const QByteArray utf8 = v.toString().toUtf8();
    return PyUnicode_FromStringAndSize(utf8.constData(), utf8.size());
  }
  default:
    Py_RETURN_NONE;
  }
}

QVariant TarnwickConv::PyObjToQVariant(PyObject* val, int)
{
  if (!val || val == Py_None) {
    return QVariant();
  }
  // Tested before int, because Python's bool derives from int: True would otherwise become the
  // number 1.
  if (PyBool_Check(val)) {
    return QVariant(val == Py_True);
  }
  if (PyLong_Check(val)) {
    return QVariant(qlonglong(PyLong_AsLongLong(val)));
  }
  if (PyFloat_Check(val)) {
    return QVariant(PyFloat_AsDouble(val));
  }
  if (PyUnicode_Check(val)) {
    return QVariant(QString::fromUtf8(PyUnicode_AsUTF8(val)));
  }
  return QVariant();
}
