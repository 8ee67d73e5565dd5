// Readers that turn one Python object into one plain C++ value. In the strict pass of
// overload resolution a reader accepts only the Python type that matches the C++ type
// exactly; in the lenient pass it also converts related types. Readers report through ok
// and never raise.
#include "TarnwickConversion.h"

#include "TarnwickClassInfo.h"
#include "TarnwickWrapperRecords.h"

#include <QMetaObject>

#include <cmath>
#include <limits>

namespace {

// The text of a str (or subclass), taken from its code points rather than from its UTF-8
// form: a str holding a lone surrogate has no UTF-8 form, but its surrogate still fits in
// UTF-16, so it is kept as that one code unit instead of the whole text being lost.
QString unicodeToQString(PyObject* str)
{
  const Py_ssize_t length = PyUnicode_GET_LENGTH(str);
  switch (PyUnicode_KIND(str)) {
  case PyUnicode_1BYTE_KIND:
    // One-byte strs hold Latin-1 code points.
    return QString::fromLatin1(reinterpret_cast<const char*>(PyUnicode_1BYTE_DATA(str)), length);
  case PyUnicode_2BYTE_KIND:
    return QString(reinterpret_cast<const QChar*>(PyUnicode_2BYTE_DATA(str)), length);
  default: {
    const Py_UCS4* data = PyUnicode_4BYTE_DATA(str);
    QString result;
    result.reserve(length * 2);
    for (Py_ssize_t i = 0; i < length; i++) {
      const char32_t codePoint = data[i];
      if (QChar::requiresSurrogates(codePoint)) {
        result.append(QChar(QChar::highSurrogate(codePoint)));
        result.append(QChar(QChar::lowSurrogate(codePoint)));
      } else {
        result.append(QChar(char16_t(codePoint)));
      }
    }
    return result;
  }
  }
}

// Floors a float into an integer type. A value outside the type's range (or NaN) cannot
// be represented, and converting it would be undefined behaviour, so the read fails.
template <typename Int>
bool floorFloatInto(PyObject* floatObject, Int& result)
{
  const double floored = std::floor(PyFloat_AS_DOUBLE(floatObject));
  const double upper = std::ldexp(1.0, std::numeric_limits<Int>::digits);
  const double lower = std::numeric_limits<Int>::is_signed ? -upper : 0.0;
  if (!(floored >= lower && floored < upper)) {
    return false;
  }
  result = static_cast<Int>(floored);
  return true;
}

// Finishes a read whose CPython call may have raised (signalled by -1 and a set error):
// the error is cleared and ok tells.
template <typename T>
T checked(T value, bool& ok)
{
  if (value == T(-1) && PyErr_Occurred()) {
    PyErr_Clear();
    ok = false;
    return T(0);
  }
  ok = true;
  return value;
}

}  // namespace

QString TarnwickConv::PyObjGetString(PyObject* object, bool strict, bool& ok)
{
  ok = true;
  if (!object) {
    return QStringLiteral("None");
  }
  if (PyUnicode_Check(object)) {
    return unicodeToQString(object);
  }
  if (strict) {
    ok = false;
    return QString();
  }
  PyObject* text = PyObject_Str(object);
  if (!text) {
    PyErr_Clear();
    ok = false;
    return QString();
  }
  QString result = unicodeToQString(text);
  Py_DECREF(text);
  return result;
}

int TarnwickConv::PyObjGetInt(PyObject* object, bool strict, bool& ok)
{
  ok = false;
  // PyLong_AsLong gives 64 bits on the supported platforms; the value is cut to its low
  // 32 bits, as the C++ int parameter it is meant for would be.
  if (PyLong_CheckExact(object)) {
    return int(checked(PyLong_AsLong(object), ok));
  }
  if (strict) {
    return 0;
  }
  if (PyLong_Check(object)) {
    return int(checked(PyLong_AsLong(object), ok));
  }
  if (PyFloat_CheckExact(object)) {
    int value = 0;
    ok = floorFloatInto(object, value);
    return value;
  }
  // Objects with __index__.
  PyErr_Clear();
  return int(checked(PyLong_AsLong(object), ok));
}

qint64 TarnwickConv::PyObjGetLongLong(PyObject* object, bool strict, bool& ok)
{
  ok = false;
  if (PyLong_CheckExact(object)) {
    return checked<qint64>(PyLong_AsLongLong(object), ok);
  }
  if (strict) {
    return 0;
  }
  if (PyLong_Check(object)) {
    return checked<qint64>(PyLong_AsLong(object), ok);
  }
  if (PyFloat_CheckExact(object)) {
    qint64 value = 0;
    ok = floorFloatInto(object, value);
    return value;
  }
  PyErr_Clear();
  return checked<qint64>(PyLong_AsLongLong(object), ok);
}

quint64 TarnwickConv::PyObjGetULongLong(PyObject* object, bool strict, bool& ok)
{
  ok = false;
  if (PyLong_CheckExact(object)) {
    return checked<quint64>(PyLong_AsUnsignedLongLong(object), ok);
  }
  if (strict) {
    return 0;
  }
  // The lenient paths read a signed value and take its bits as unsigned, so -1 gives the
  // largest value.
  if (PyLong_Check(object)) {
    return quint64(checked<qint64>(PyLong_AsLong(object), ok));
  }
  if (PyFloat_CheckExact(object)) {
    quint64 value = 0;
    ok = floorFloatInto(object, value);
    return value;
  }
  PyErr_Clear();
  return quint64(checked<qint64>(PyLong_AsLongLong(object), ok));
}

double TarnwickConv::PyObjGetDouble(PyObject* object, bool strict, bool& ok)
{
  ok = false;
  if (PyFloat_CheckExact(object)) {
    ok = true;
    return PyFloat_AS_DOUBLE(object);
  }
  if (strict) {
    return 0.0;
  }
  if (PyLong_Check(object)) {
    return double(checked<qint64>(PyLong_AsLongLong(object), ok));
  }
  // Float subclasses and objects with __float__ or __index__.
  PyErr_Clear();
  return checked(PyFloat_AsDouble(object), ok);
}

bool TarnwickConv::PyObjGetBool(PyObject* object, bool strict, bool& ok)
{
  ok = false;
  if (object == Py_True || object == Py_False) {
    ok = true;
    return object == Py_True;
  }
  if (strict) {
    return false;
  }
  const int truth = PyObject_IsTrue(object);
  if (truth < 0) {
    PyErr_Clear();
    return false;
  }
  ok = true;
  return truth == 1;
}

QByteArray TarnwickConv::PyObjGetBytes(PyObject* object, bool strict, bool& ok)
{
  ok = true;
  if (PyBytes_Check(object)) {
    return QByteArray(PyBytes_AS_STRING(object), PyBytes_GET_SIZE(object));
  }
  if (TarnwickInstanceWrapper_Check(object)) {
    // A wrapped QByteArray gives its bytes.
    bool isByteArray = false;
    const void* bytes =
      castWrapperTo(reinterpret_cast<TarnwickInstanceWrapper*>(object), QByteArrayLiteral("QByteArray"), isByteArray);
    if (isByteArray && bytes) {
      return *static_cast<const QByteArray*>(bytes);
    }
  }
  ok = false;
  return QByteArray();
}

QByteArray TarnwickConv::PyObjGetBytesAllowString(PyObject* object, bool strict, bool& ok)
{
  QByteArray bytes = PyObjGetBytes(object, false, ok);
  if (ok || strict) {
    return bytes;
  }
  const QString text = PyObjGetString(object, true, ok);
  return ok ? text.toUtf8() : QByteArray();
}

QStringList TarnwickConv::PyObjToStringList(PyObject* object, bool strict, bool& ok)
{
  ok = false;
  QStringList result;
  if (strict && (PyBytes_CheckExact(object) || PyUnicode_Check(object))) {
    return result;
  }
  if (!PySequence_Check(object)) {
    return result;
  }
  const Py_ssize_t count = PySequence_Size(object);
  if (count < 0) {
    PyErr_Clear();
    return result;
  }
  result.reserve(count);
  for (Py_ssize_t i = 0; i < count; i++) {
    PyObject* item = PySequence_GetItem(object, i);
    if (!item) {
      // An item that cannot be fetched reads as "None" (the null-object text).
      PyErr_Clear();
    }
    bool itemOk;
    result.append(PyObjGetString(item, false, itemOk));
    Py_XDECREF(item);
  }
  ok = true;
  return result;
}

QString TarnwickConv::PyObjGetRepresentation(PyObject* object)
{
  PyObject* repr = PyObject_Repr(object);
  if (!repr) {
    PyErr_Clear();
    return QString();
  }
  bool ok;
  QString result = PyObjGetString(repr, false, ok);
  Py_DECREF(repr);
  return result;
}

QByteArray TarnwickConv::getCPPTypeName(PyObject* typeSpecification)
{
  if (PyType_Check(typeSpecification)) {
    PyTypeObject* type = reinterpret_cast<PyTypeObject*>(typeSpecification);
    // A wrapped class (or a Python subclass of one) names its C++ class; QObjects go by pointer.
    if (TarnwickClassWrapper_Check(typeSpecification)) {
      TarnwickClassInfo* info = reinterpret_cast<TarnwickClassWrapper*>(typeSpecification)->classInfo();
      if (info) {
        return info->isQObject() ? info->className() + "*" : info->className();
      }
    }
    if (type == &PyFloat_Type) {
      return "double";
    }
    if (type == &PyBool_Type) {
      return "bool";
    }
    if (type == &PyLong_Type) {
      return "qint64";
    }
    if (type == &PyUnicode_Type) {
      return "QString";
    }
    // Any other Python type is carried as a handle to the Python object itself.
    return "TarnwickSafeObjectPtr";
  }
  if (typeSpecification == Py_None) {
    return "void";
  }
  bool ok;
  const QByteArray name = PyObjGetString(typeSpecification, true, ok).toUtf8();
  return QMetaObject::normalizedType(name.constData());
}

bool TarnwickConv::isStringType(PyTypeObject* type)
{
  return type == &PyUnicode_Type;
}
