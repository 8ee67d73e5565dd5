// Python objects to QVariants: by a requested QMetaType id, or with the type guessed from
// the object; and Python mappings to QVariantMap / QVariantHash.
#include "TarnwickConversion.h"

#include "TarnwickBuiltinConversions.h"
#include "TarnwickClassInfo.h"
#include "TarnwickWrapperRecords.h"
#include "TarnwickObjectPtr.h"

#include <limits>

namespace {

// How many containers may be nested inside each other in one conversion. A container that
// holds itself would otherwise recurse until the C stack overflows.
constexpr int kMaxContainerNesting = 64;

// Per thread, since the interpreter lock can change hands while a conversion runs Python code.
thread_local int t_containerDepth = 0;
// Set when a value inside a container raised: every enclosing container gives up as well, so
// the caller gets one invalid QVariant and the error instead of a partial value.
thread_local bool t_conversionAborted = false;
// Set while a value is converted for the host rather than for a call from Python.
thread_local bool t_forHost = false;

// Marks the conversion under way as failed with the Python error just raised.
void abortConversion()
{
  if (t_containerDepth > 0) {
    t_conversionAborted = true;
  }
}

bool conversionAborted()
{
  return t_conversionAborted;
}

// Counts one container level of the current conversion. Past the limit it raises a
// RecursionError once and aborts the whole conversion.
class ContainerNestingGuard
{
public:
  ContainerNestingGuard()
  {
    if (t_containerDepth >= kMaxContainerNesting) {
      if (!t_conversionAborted) {
        PyErr_Format(PyExc_RecursionError,
                     "cannot convert to QVariant: the Python container is nested deeper than %d levels "
                     "or contains itself",
                     kMaxContainerNesting);
        abortConversion();
      }
      return;
    }
    t_containerDepth++;
    _entered = true;
  }
  ~ContainerNestingGuard()
  {
    if (_entered) {
      t_containerDepth--;
    }
    if (t_containerDepth == 0) {
      t_conversionAborted = false;
    }
  }
  //! False when the limit was hit: the container must not be converted.
  bool entered() const { return _entered; }

private:
  Q_DISABLE_COPY(ContainerNestingGuard)
  bool _entered = false;
};

// A Python int as the smallest of int, qlonglong and qulonglong that holds it. A larger one
// has no QVariant: for a call from Python that is an OverflowError, so that the C++ function
// does not run with a value other than the one given; for the host an invalid QVariant.
QVariant integerVariant(PyObject* object)
{
  int overflow = 0;
  const long long value = PyLong_AsLongLongAndOverflow(object, &overflow);
  if (overflow == 0) {
    if (value == -1 && PyErr_Occurred()) {
      PyErr_Clear();
      return QVariant();
    }
    if (value >= std::numeric_limits<int>::min() && value <= std::numeric_limits<int>::max()) {
      return QVariant(int(value));
    }
    return QVariant(qlonglong(value));
  }
  if (overflow > 0) {
    const unsigned long long unsignedValue = PyLong_AsUnsignedLongLong(object);
    if (!(unsignedValue == static_cast<unsigned long long>(-1) && PyErr_Occurred())) {
      return QVariant(qulonglong(unsignedValue));
    }
    PyErr_Clear();
  }
  if (!t_forHost) {
    PyErr_SetString(PyExc_OverflowError, "Python int too large to convert to QVariant (more than 64 bits)");
    abortConversion();
  }
  return QVariant();
}

}  // namespace

QVariant TarnwickConv::PyObjToQVariantForHost(PyObject* object)
{
  const bool outer = t_forHost;
  t_forHost = true;
  QVariant result = guessVariant(object);
  t_forHost = outer;
  return result;
}

bool TarnwickConv::conversionErrorStopsCall()
{
  return PyErr_Occurred() &&
         (PyErr_ExceptionMatches(PyExc_RecursionError) || PyErr_ExceptionMatches(PyExc_OverflowError));
}

QVariant TarnwickConv::PyObjToQVariant(PyObject* val, int type)
{
  if (type == TarnwickTypeId::Unknown || type == QMetaType::QVariant) {
    return guessVariant(val);
  }
  return variantOfRequestedType(val, type);
}

QVariant TarnwickConv::guessVariant(PyObject* object)
{
  bool ok;
  if (!object) {
    return QVariant();
  }
  if (PyBytes_Check(object)) {
    return QVariant(PyObjGetBytes(object, false, ok));
  }
  if (PyUnicode_Check(object)) {
    return QVariant(PyObjGetString(object, false, ok));
  }
  if (object == Py_True || object == Py_False) {
    return QVariant(object == Py_True);
  }
  if (PyLong_Check(object)) {
    return integerVariant(object);
  }
  if (PyFloat_Check(object)) {
    const double value = PyObjGetDouble(object, false, ok);
    return ok ? QVariant(value) : QVariant();
  }
  if (TarnwickInstanceWrapper_Check(object)) {
    return wrapperToVariant(reinterpret_cast<TarnwickInstanceWrapper*>(object));
  }
  if (object == Py_None) {
    return QVariant();
  }
  if (PyDict_Check(object)) {
    QVariant result;
    pythonToMapVariant<QVariantMap>(object, result);
    return result;
  }
  if (PyList_Check(object) || PyTuple_Check(object) || PySequence_Check(object)) {
    return sequenceToVariantList(object);
  }
  // Any other object travels through the QVariant as itself.
  return TarnwickObjectPtr(object).toVariant();
}

QVariant TarnwickConv::sequenceToVariantList(PyObject* object)
{
  ContainerNestingGuard guard;
  if (!guard.entered()) {
    return QVariant();
  }
  if (!PyList_Check(object) && !PyTuple_Check(object)) {
    if (!PySequence_Check(object)) {
      return QVariant();
    }
    if (_pythonSequenceToQVariantListCB) {
      QVariant result;
      _pythonSequenceToQVariantListCB(&result, object);
      if (conversionAborted()) {
        return QVariant();
      }
      if (result.isValid()) {
        return result;
      }
    }
  }
  const Py_ssize_t count = PySequence_Size(object);
  if (count < 0) {
    PyErr_Clear();
    return QVariant();
  }
  QVariantList list;
  list.reserve(count);
  for (Py_ssize_t i = 0; i < count; i++) {
    PyObject* item = PySequence_GetItem(object, i);
    if (!item) {
      // The sequence shrank or refused the item: it stays an invalid entry.
      PyErr_Clear();
      list.append(QVariant());
      continue;
    }
    list.append(PyObjToQVariant(item, TarnwickTypeId::Unknown));
    Py_DECREF(item);
    if (conversionAborted()) {
      return QVariant();
    }
  }
  return QVariant(list);
}

QVariant TarnwickConv::variantOfRequestedType(PyObject* object, int type)
{
  if (!object) {
    return QVariant();
  }
  const TarnwickBuiltinConversion* row = TarnwickBuiltinConversions::find(type);
  if (row && row->toVariant) {
    return row->toVariant(object);
  }

  if (TarnwickInstanceWrapper_Check(object)) {
    return wrapperToVariantOfType(reinterpret_cast<TarnwickInstanceWrapper*>(object), type);
  }
  // Every other type: built-in types without a row (QChar and QDate among them)
  // cannot be made from a plain Python object; registered types go through their converter.
  if (!usesConverterRegistry(type)) {
    return QVariant();
  }
  if (PythonToCppConverter* converter = _pythonToMetaTypeConverters.value(type)) {
    QVariant result(QMetaType(type), nullptr);
    if (!result.isValid()) {
      return QVariant();
    }
    ContainerNestingGuard guard;
    if (!guard.entered()) {
      return QVariant();
    }
    if (!converter(object, result.data(), type, true) || conversionAborted()) {
      return QVariant();
    }
    return result;
  }
  // A list of object pointers, filled from a sequence of wrappers.
  const TarnwickMethodInfo::ParameterInfo& parameter = TarnwickMethodInfo::getParameterInfoForMetaType(type);
  if (parameter.listContainer && parameter.templateArgPointerDepth == 1) {
    QVariant result(QMetaType(type), nullptr);
    if (!result.isValid() ||
        !ConvertPythonListToQListOfPointerType(object, static_cast<QList<void*>*>(result.data()), parameter, false)) {
      return QVariant();
    }
    return result;
  }
  return QVariant();
}

QVariant TarnwickConv::wrapperToVariant(TarnwickInstanceWrapper* wrapper)
{
  TarnwickClassInfo* info = wrapper->classInfo();
  if (!info) {
    return QVariant();
  }
  if (info->isQObject()) {
    return QVariant::fromValue(wrapper->liveObject());
  }
  if (info->qtTypeId() > 0) {
    // A copy of the wrapped value; a default value when the wrapper holds nothing.
    return QVariant(QMetaType(info->qtTypeId()), wrapper->plainObject);
  }
  return QVariant::fromValue(wrapper->plainObject);
}

QVariant TarnwickConv::wrapperToVariantOfType(TarnwickInstanceWrapper* wrapper, int type)
{
  TarnwickClassInfo* info = wrapper->classInfo();
  if (!info) {
    return QVariant();
  }
  if (!info->isQObject() && info->qtTypeId() == type) {
    return QVariant(QMetaType(type), wrapper->plainObject);
  }
  const QMetaType metaType(type);
  QByteArray name = metaType.isValid() ? QByteArray(metaType.name()) : QByteArray();
  const bool isPointer = name.endsWith('*');
  if (isPointer) {
    name.chop(1);
  }
  bool ok = false;
  void* pointer = castWrapperTo(wrapper, name, ok);
  if (!ok) {
    return QVariant();
  }
  if (isPointer) {
    // Qt keeps pointer values inline: the variant holds the pointer itself.
    return QVariant(metaType, &pointer);
  }
  return QVariant(metaType, pointer);
}

template <typename Map>
void TarnwickConv::pythonToMapVariant(PyObject* object, QVariant& result)
{
  if (!PyMapping_Check(object)) {
    return;
  }
  ContainerNestingGuard guard;
  if (!guard.entered()) {
    return;
  }
  // Fails (with its Python error left set) for objects without items().
  PyObject* items = PyMapping_Items(object);
  if (!items) {
    return;
  }
  Map map;
  const Py_ssize_t count = PyList_GET_SIZE(items);
  for (Py_ssize_t i = 0; i < count; i++) {
    PyObject* pair = PyList_GET_ITEM(items, i);
    if (!PyTuple_Check(pair) || PyTuple_GET_SIZE(pair) != 2) {
      // items() of a broken mapping: nothing trustworthy to convert.
      Py_DECREF(items);
      return;
    }
    bool ok;
    // Any key becomes its str() text; a later equal key replaces the earlier value.
    const QString key = PyObjGetString(PyTuple_GET_ITEM(pair, 0), false, ok);
    QVariant value = PyObjToQVariant(PyTuple_GET_ITEM(pair, 1), TarnwickTypeId::Unknown);
    if (conversionAborted()) {
      Py_DECREF(items);
      return;
    }
    map.insert(key, value);
  }
  Py_DECREF(items);
  result = QVariant::fromValue(map);
}

template void TarnwickConv::pythonToMapVariant<QVariantMap>(PyObject*, QVariant&);
template void TarnwickConv::pythonToMapVariant<QVariantHash>(PyObject*, QVariant&);
