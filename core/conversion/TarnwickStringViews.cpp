// The Qt string view types as meta types. Qt does not register QStringView, QAnyStringView
// and QByteArrayView by itself; the runtime does, so that signatures using them resolve and
// their values can come back to Python. Python -> view conversion is done by the parameter
// conversion itself, through TarnwickArgumentFrame::establishPersistentViewPtr, because a
// view must point into text that outlives the call.
#include "TarnwickConversion.h"
#include "TarnwickStringViews.h"

int TarnwickConv::stringViewTypeId = 0;
int TarnwickConv::anyStringViewTypeId = 0;
int TarnwickConv::byteArrayViewTypeId = 0;

void TarnwickConv::registerStringViewTypes()
{
  stringViewTypeId = qRegisterMetaType<QStringView>("QStringView");
  anyStringViewTypeId = qRegisterMetaType<QAnyStringView>("QAnyStringView");
  byteArrayViewTypeId = qRegisterMetaType<QByteArrayView>("QByteArrayView");
  _metaTypeToPythonConverters.insert(stringViewTypeId, convertFromStringView);
  _metaTypeToPythonConverters.insert(anyStringViewTypeId, convertFromAnyStringView);
  _metaTypeToPythonConverters.insert(byteArrayViewTypeId, convertFromByteArrayView);
}

PyObject* TarnwickConv::convertFromStringView(const void* source, int)
{
  return QStringToPyObject(static_cast<const QStringView*>(source)->toString());
}

PyObject* TarnwickConv::convertFromAnyStringView(const void* source, int)
{
  // toString decodes whichever encoding the view carries (Latin-1, UTF-8 or UTF-16).
  return QStringToPyObject(static_cast<const QAnyStringView*>(source)->toString());
}

PyObject* TarnwickConv::convertFromByteArrayView(const void* source, int)
{
  // A QByteArray value reaches Python as a wrapped copy owned by Python.
  const QByteArray copy = static_cast<const QByteArrayView*>(source)->toByteArray();
  return createCopyFromMetaType(QMetaType::QByteArray, &copy);
}
