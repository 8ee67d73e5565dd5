// The standard decorators of every QObject and the Qt helper functions.
#include "TarnwickStdDecorators.h"

#include "TarnwickBindingSupport.h"
#include "TarnwickClassInfo.h"
#include "TarnwickClassWrapper.h"
#include "TarnwickConversion.h"
#include "TarnwickDeletion.h"
#include "TarnwickDiagnostics.h"
#include "TarnwickInstanceWrapper.h"
#include "TarnwickIntegerRange.h"
#include "TarnwickPendingReleases.h"
#include "TarnwickRefusal.h"
#include "TarnwickSignalHandlers.h"
#include "TarnwickSignalReceiver.h"
#include "Tarnwick.h"

#include <QCoreApplication>
#include <QMetaObject>
#include <QRandomGenerator>
#include <QtGlobal>

#include <cmath>
#include <string>

namespace {

// A text that does not start with a digit gets Qt's code character put in front.
QByteArray withCode(const QByteArray& text, char code)
{
  if (!text.isEmpty() && text.at(0) >= '0' && text.at(0) <= '9') {
    return text;
  }
  return code + text;
}

// The index of the slot or method a member text (with its code character) names on receiver, else
// -1 (a signal's text too).
int slotIndex(QObject* receiver, const QByteArray& member)
{
  if (member.size() < 2 || (member.at(0) != '1' && member.at(0) != '0')) {
    return -1;
  }
  const QMetaObject* meta = receiver->metaObject();
  const QByteArray signature = QMetaObject::normalizedSignature(member.constData() + 1);
  const int index = member.at(0) == '1' ? meta->indexOfSlot(signature.constData()) : meta->indexOfMethod(signature.constData());
  return index;
}

// Reaches QObject's protected sender() and senderSignalIndex().
struct QObjectSenderAccess : QObject
{
  using QObject::sender;
  using QObject::senderSignalIndex;
};

// Writes the "does not exist" line when the signal is not found on the sender.
void reportMissingSignal(QObject* sender, const QByteArray& signalText, const QByteArray& givenText,
                         const char* operation)
{
  const QByteArray normalized = QMetaObject::normalizedSignature(signalText.constData() + 1);
  if (sender->metaObject()->indexOfSignal(normalized.constData()) < 0) {
    TarnwickDiagnostics::line(QByteArray("Tarnwick: QObject::") + operation + "() signal '" + givenText.constData() +
                              "' does not exist on " + sender->metaObject()->className());
  }
}

// The type criterion of findChild and findChildren.
struct ChildCriterion
{
  const QMetaObject* meta = nullptr;
  QByteArray className;

  bool valid() const { return meta || !className.isEmpty(); }
  bool matches(QObject* object) const
  {
    if (meta) {
      return meta->cast(object) != nullptr;
    }
    return object->qt_metacast(className.constData()) != nullptr;
  }
};

ChildCriterion criterionFor(PyObject* type)
{
  ChildCriterion criterion;
  TarnwickClassInfo* info = nullptr;
  if (PyObject_TypeCheck(type, &TarnwickClassWrapper_Type)) {
    info = reinterpret_cast<TarnwickClassWrapper*>(type)->classInfo();
  } else if (PyObject_TypeCheck(reinterpret_cast<PyObject*>(Py_TYPE(type)), &TarnwickClassWrapper_Type)) {
    // An instance of a wrapped class: the class of the object.
    info = reinterpret_cast<TarnwickClassWrapper*>(Py_TYPE(type))->classInfo();
  } else if (PyUnicode_Check(type)) {
    const char* text = PyUnicode_AsUTF8(type);
    if (text) {
      criterion.className = text;
    } else {
      PyErr_Clear();
    }
  } else if (PyBytes_Check(type)) {
    criterion.className = PyBytes_AS_STRING(type);
  }
  if (info) {
    criterion.meta = info->classMetaObject();
  }
  return criterion;
}

bool nameMatches(QObject* child, const QString& name)
{
  return name.isNull() || child->objectName() == name;
}

QObject* findChildRecursive(QObject* parent, const ChildCriterion& criterion, const QString& name)
{
  const QObjectList& children = parent->children();
  // The first level is searched completely before any grandchild.
  for (QObject* child : children) {
    if (child && nameMatches(child, name) && criterion.matches(child)) {
      return child;
    }
  }
  for (QObject* child : children) {
    if (!child) {
      continue;
    }
    if (QObject* found = findChildRecursive(child, criterion, name)) {
      return found;
    }
  }
  return nullptr;
}

template <typename Accept>
void findChildrenRecursive(QObject* parent, const ChildCriterion& criterion, const Accept& accept,
                           QList<QObject*>& result)
{
  for (QObject* child : parent->children()) {
    if (!child) {
      continue;
    }
    if (accept(child) && criterion.matches(child)) {
      result << child;
    }
    findChildrenRecursive(child, criterion, accept, result);
  }
}

// qrand and qsrand use a generator of the runtime's own: Qt refuses to reseed its global one.
QRandomGenerator& scriptRandomGenerator()
{
  static QRandomGenerator generator(QRandomGenerator::global()->generate());
  return generator;
}

// Halves round away from zero.
double roundHalfAway(double a)
{
  return std::trunc(a + std::copysign(0.5, a));
}

// An empty signal or slot text is the caller's slip, written to standard error.
bool names(const QByteArray& text, const char* call, const char* what)
{
  if (text.isEmpty()) {
    TarnwickDiagnostics::line("Tarnwick: QObject::" + QByteArray(call) + "() " + what + " is empty.");
  }
  return !text.isEmpty();
}

}  // namespace

// ---------------------------------------------------------------- connect / disconnect

bool TarnwickStdDecorators::connect(QObject* sender, const QByteArray& signal, PyObject* callable)
{
  if (!names(signal, "connect", "signal") || !sender) {
    return false;
  }
  const QByteArray signalText = withCode(signal, '2');
  if (Tarnwick::self()->addSignalHandler(sender, signalText.constData(), callable)) {
    return true;
  }
  reportMissingSignal(sender, signalText, signal, "connect");
  return false;
}

bool TarnwickStdDecorators::connect(QObject* sender, const QByteArray& signal, QObject* receiver,
                                    const QByteArray& slot, Qt::ConnectionType type)
{
  if (!names(signal, "connect", "signal") || !names(slot, "connect", "slot") || !sender || !receiver) {
    return false;
  }
  const QByteArray signalText = withCode(signal, '2');
  const QByteArray slotText = withCode(slot, '1');
  if (TarnwickSignalHandlers* handlers = TarnwickSignalHandlers::instance()) {
    const int signalIndex = TarnwickSignalReceiver::getSignalIndex(sender, signalText.constData());
    // A Python slot is delivered as Python's handlers are, its QObject arguments read through the
    // guards of their emission also when it is queued or runs in another thread.
    const int slot = signalIndex >= 0 ? slotIndex(receiver, slotText) : -1;
    bool connected = false;
    if (slot >= 0 && handlers->connectPythonSlot(sender, signalIndex, receiver, slot, type, &connected)) {
      return connected;
    }
    // Qt calls the slot itself, which may delete a QObject argument before the signal's Python
    // handlers connected later run: their guards go ahead of it.
    handlers->keepGuardsAhead(sender, signalIndex);
  }
  // A deleteLater() it names is the script's, decided as one Python calls; a thread's terminate()
  // is refused.
  TarnwickBindingSupport::memberNamed(receiver, slotText.constData());
  return bool(QObject::connect(sender, signalText.constData(), receiver, slotText.constData(), type));
}

bool TarnwickStdDecorators::connect(QObject* receiver, QObject* sender, const QByteArray& signal,
                                    const QByteArray& slot, Qt::ConnectionType type)
{
  return connect(sender, signal, receiver, slot, type);
}

bool TarnwickStdDecorators::static_QObject_connect(QObject* sender, const QByteArray& signal, PyObject* callable)
{
  return connect(sender, signal, callable);
}

bool TarnwickStdDecorators::static_QObject_connect(QObject* sender, const QByteArray& signal, QObject* receiver,
                                                   const QByteArray& slot, Qt::ConnectionType type)
{
  return connect(sender, signal, receiver, slot, type);
}

bool TarnwickStdDecorators::disconnect(QObject* sender, const QByteArray& signal, PyObject* callable)
{
  if (!names(signal, "disconnect", "signal") || !sender) {
    return false;
  }
  const QByteArray signalText = withCode(signal, '2');
  bool success = Tarnwick::self()->removeSignalHandler(sender, signalText.constData(), callable);
  if (!callable) {
    // Also every other connection of the signal, C++ ones included.
    success = QObject::disconnect(sender, signalText.constData(), nullptr, nullptr) || success;
  }
  if (!success) {
    reportMissingSignal(sender, signalText, signal, "disconnect");
  }
  return success;
}

bool TarnwickStdDecorators::disconnect(QObject* sender, const QByteArray& signal, QObject* receiver,
                                       const QByteArray& slot)
{
  if (!names(signal, "disconnect", "signal") || !names(slot, "disconnect", "slot") || !sender || !receiver) {
    return false;
  }
  const QByteArray signalText = withCode(signal, '2');
  const QByteArray slotText = withCode(slot, '1');
  bool removed = false;
  if (TarnwickSignalHandlers* handlers = TarnwickSignalHandlers::instance()) {
    const int signalIndex = TarnwickSignalReceiver::getSignalIndex(sender, signalText.constData());
    const int slot = signalIndex >= 0 ? slotIndex(receiver, slotText) : -1;
    removed = slot >= 0 && handlers->disconnectPythonSlot(sender, signalIndex, receiver, slot);
  }
  return QObject::disconnect(sender, signalText.constData(), receiver, slotText.constData()) || removed;
}

bool TarnwickStdDecorators::static_QObject_disconnect(QObject* sender, const QByteArray& signal, PyObject* callable)
{
  return disconnect(sender, signal, callable);
}

bool TarnwickStdDecorators::static_QObject_disconnect(QObject* sender, const QByteArray& signal, QObject* receiver,
                                                      const QByteArray& slot)
{
  return disconnect(sender, signal, receiver, slot);
}

// ---------------------------------------------------------------- object tree and properties

const QMetaObject* TarnwickStdDecorators::metaObject(QObject* obj)
{
  return obj->metaObject();
}

QObject* TarnwickStdDecorators::parent(QObject* o)
{
  return o->parent();
}

void TarnwickStdDecorators::setParent(QObject* o, TarnwickNewOwnerOfThis<QObject*> parent)
{
  QObject* const newParent = parent;
  // A parent deletes its children: the application and what it owns would be deleted twice.
  if (newParent && TarnwickDeletion::applicationOwns(o)) {
    throw TarnwickRefusal(PyExc_ValueError,
                          std::string("setParent(QObject*): the ") + o->metaObject()->className()
                            + (o == QCoreApplication::instance() ? " is the host's application, which the host deletes"
                                                                 : " belongs to the application, which deletes it")
                            + "; a parent would delete it too");
  }
  // Qt reads a widget's parent as a widget, and walks parent chains that must end.
  if (newParent && o->isWidgetType() && !newParent->isWidgetType()) {
    throw TarnwickRefusal(PyExc_ValueError, "setParent(QObject*): the parent of a widget is a widget");
  }
  for (const QObject* above = newParent; above; above = above->parent()) {
    if (above == o) {
      throw TarnwickRefusal(PyExc_ValueError, "setParent(QObject*): the parent is the object or lies below it");
    }
  }
  o->setParent(newParent);
}

const QObjectList* TarnwickStdDecorators::children(QObject* o)
{
  return &o->children();
}

QObject* TarnwickStdDecorators::sender(QObject* o)
{
  QObject* sender = nullptr;
  int signalIndex = -1;
  if (TarnwickSignalReceiver::deliveringTo(o, &sender, &signalIndex)) {
    return sender;
  }
  return (o->*&QObjectSenderAccess::sender)();
}

int TarnwickStdDecorators::senderSignalIndex(QObject* o)
{
  QObject* sender = nullptr;
  int signalIndex = -1;
  if (TarnwickSignalReceiver::deliveringTo(o, &sender, &signalIndex)) {
    return signalIndex;
  }
  return (o->*&QObjectSenderAccess::senderSignalIndex)();
}

QObject* TarnwickStdDecorators::findChild(QObject* parent, PyObject* type, const QString& name)
{
  const ChildCriterion criterion = criterionFor(type);
  if (!criterion.valid()) {
    return nullptr;
  }
  return findChildRecursive(parent, criterion, name);
}

QList<QObject*> TarnwickStdDecorators::findChildren(QObject* parent, PyObject* type, const QString& name)
{
  QList<QObject*> result;
  const ChildCriterion criterion = criterionFor(type);
  if (criterion.valid()) {
    findChildrenRecursive(parent, criterion, [&](QObject* child) { return nameMatches(child, name); }, result);
  }
  return result;
}

QList<QObject*> TarnwickStdDecorators::findChildren(QObject* parent, PyObject* type, const QRegularExpression& regExp)
{
  QList<QObject*> result;
  const ChildCriterion criterion = criterionFor(type);
  if (criterion.valid()) {
    findChildrenRecursive(
      parent, criterion, [&](QObject* child) { return regExp.match(child->objectName()).hasMatch(); }, result);
  }
  return result;
}

PyObject* TarnwickStdDecorators::setProperty(QObject* o, const char* name, PyObject* value)
{
  const QMetaObject* meta = o->metaObject();
  const int index = name ? meta->indexOfProperty(name) : -1;
  if (index >= 0) {
    // A value the setter takes in no form is left to Qt's write, which converts it or says False.
    if (const int written = TarnwickBindingSupport::writePropertyBySetter(o, meta->property(index), value);
        written != 0) {
      return written < 0 ? nullptr : Py_NewRef(Py_True);
    }
  }
  // A typed property refuses a number its type cannot hold, as the attribute write does.
  if (index >= 0 && PyLong_Check(value)) {
    const QMetaProperty property = meta->property(index);
    TarnwickIntegerRange range;
    if (TarnwickIntegerRange::ofMetaType(property.userType(), range) && !range.contains(value)) {
      TarnwickIntegerRange::raisePropertyOverflow(property, TarnwickConv::PyObjGetRepresentation(value));
      return nullptr;
    }
  }
  // A dynamic property keeps the objects it is given guarded: read once they are gone, it answers None.
  const QVariant variant = index >= 0 ? TarnwickConv::PyObjToQVariant(value, TarnwickTypeId::Unknown)
                                      : TarnwickConv::PyObjToGuardedVariant(value);
  if (PyErr_Occurred()) {
    return nullptr;   // the object has no QVariant: it contains itself
  }
  return PyBool_FromLong(o->setProperty(name, variant));
}

PyObject* TarnwickStdDecorators::property(QObject* o, const char* name)
{
  const QMetaObject* meta = o->metaObject();
  if (const int index = name ? meta->indexOfProperty(name) : -1; index >= 0) {
    if (PyObject* value = TarnwickBindingSupport::readPropertyByGetter(o, meta->property(index));
        value || PyErr_Occurred()) {
      return value;
    }
  }
  return TarnwickConv::QVariantToPyObject(o->property(name));
}

// ---------------------------------------------------------------- Qt helper functions

double TarnwickStdDecorators::static_Qt_qAbs(double a)
{
  return qAbs(a);
}

double TarnwickStdDecorators::static_Qt_qBound(double a, double b, double c)
{
  return qMax(a, qMin(c, b));
}

void TarnwickStdDecorators::static_Qt_qDebug(const QByteArray& msg)
{
  QMessageLogger(nullptr, 0, nullptr, "default").debug("%s", msg.constData());
}

void TarnwickStdDecorators::static_Qt_qWarning(const QByteArray& msg)
{
  QMessageLogger(nullptr, 0, nullptr, "default").warning("%s", msg.constData());
}

void TarnwickStdDecorators::static_Qt_qCritical(const QByteArray& msg)
{
  QMessageLogger(nullptr, 0, nullptr, "default").critical("%s", msg.constData());
}

void TarnwickStdDecorators::static_Qt_qFatal(const QByteArray& msg)
{
  QMessageLogger(nullptr, 0, nullptr, "default").fatal("%s", msg.constData());
}

bool TarnwickStdDecorators::static_Qt_qFuzzyCompare(double a, double b)
{
  return std::abs(a - b) * 1000000000000. <= qMin(std::abs(a), std::abs(b));
}

double TarnwickStdDecorators::static_Qt_qMax(double a, double b)
{
  return qMax(a, b);
}

double TarnwickStdDecorators::static_Qt_qMin(double a, double b)
{
  return qMin(a, b);
}

int TarnwickStdDecorators::static_Qt_qRound(double a)
{
  return int(roundHalfAway(a));
}

qlonglong TarnwickStdDecorators::static_Qt_qRound64(double a)
{
  return qlonglong(roundHalfAway(a));
}

const char* TarnwickStdDecorators::static_Qt_qVersion()
{
  return qVersion();
}

int TarnwickStdDecorators::static_Qt_qrand()
{
  return int(scriptRandomGenerator().generate());
}

void TarnwickStdDecorators::static_Qt_qsrand(uint a)
{
  scriptRandomGenerator().seed(quint32(a));
}

QString TarnwickStdDecorators::tr(QObject* obj, const char* text, const char* ambig, int n)
{
  return QCoreApplication::translate(obj->metaObject()->className(), text, ambig && *ambig ? ambig : nullptr, n);
}

QString TarnwickStdDecorators::static_Qt_SIGNAL(const QString& s)
{
  return QLatin1String("2") + s;
}

QString TarnwickStdDecorators::static_Qt_SLOT(const QString& s)
{
  return QLatin1String("1") + s;
}

void TarnwickStdDecorators::static_QTimer_singleShot(int msec, PyObject* callable)
{
  auto* timer = new TarnwickSingleShotTimer(msec, callable);
  timer->start();
}

// ---------------------------------------------------------------- single-shot timer

TarnwickSingleShotTimer::TarnwickSingleShotTimer(int msec, PyObject* callable)
  : QTimer(nullptr), _callable(callable)
{
  setSingleShot(true);
  setInterval(msec);
  QObject::connect(this, SIGNAL(timeout()), this, SLOT(slotTimeout()));
}

TarnwickSingleShotTimer::~TarnwickSingleShotTimer()
{
  // As every reference a QObject's destruction lets go of, the callable goes once the deletion
  // has returned; after the interpreter has ended it is forgotten.
  TarnwickPendingReleases::add(_callable.takeObject());
}

void TarnwickSingleShotTimer::slotTimeout()
{
  // After cleanup there is no runtime to call it with.
  if (_callable && Tarnwick::self()) {
    TarnwickGILScope gil;
    TarnwickObjectPtr(_callable.object()).call();
  }
  deleteLater();
}
