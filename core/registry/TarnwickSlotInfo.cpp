/*
 * Describes one callable slot as a link in a chain of overloads: the parsed types of its base
 * class together with the meta method, index and slot kind that a call needs. Construction copies
 * the parsed types and looks for a direct static entry into the meta object. The chain through
 * _nextOverload is then walked to find overloads of equal length, to delete them and to write
 * their signature texts. The text helpers read a slot's role from prefixes of its name, such as
 * "static_" or "py_q_", so they depend on those spellings.
 */
#include "TarnwickSlotInfo.h"

#include "TarnwickObjectPtr.h"

#include <QObject>

bool TarnwickSlotInfo::_globalShouldAllowThreads = false;

namespace {

// A type as the signature declares it ("const char*", "QObject*", "QString&"), without the
// runtime's markers of ownership and the like.
QByteArray declaredType(const TarnwickMethodInfo::ParameterInfo& type)
{
  QByteArray text = type.constQualified ? "const " + type.plainTypeName : type.plainTypeName;
  if (type.byReference) {
    text += '&';
  }
  return text + QByteArray(type.pointerDepth, '*');
}

}  // namespace

TarnwickSlotInfo::TarnwickSlotInfo(const TarnwickMethodInfo& info, int slotIndex, QObject* decoratorObject,
                                   SlotKind kind, const QMetaMethod& metaMethod, int baseOffset)
  : TarnwickMethodInfo(info),
    _slotIndex(slotIndex),
    _decoratorObject(decoratorObject),
    _slotKind(kind),
    _metaMethod(metaMethod),
    _baseOffset(baseOffset)
{
  findStaticMetaCall();
  const QByteArray name = metaMethod.name();
  // An operator of a class ("__add__", "__getitem__": a slot of a protocol's name) is a short
  // computation on values, which the lock's hand-off would cost more than: it keeps the lock.
  if (name.size() > 4 && name.startsWith("__") && name.endsWith("__")) {
    // Set on this slot's own copy of the method info; the info passed in keeps its answer.
    _allowThreads = false;
  }
}

void TarnwickSlotInfo::findStaticMetaCall()
{
  // Only where the meta method is the very method the index names: a slot info made for an
  // index of another object's meta object keeps calling through that object.
  const QMetaObject* enclosing = _metaMethod.enclosingMetaObject();
  if (enclosing && enclosing->d.static_metacall && _metaMethod.methodIndex() == _slotIndex) {
    _staticMetaCall = enclosing->d.static_metacall;
    // The static entry counts from the enclosing class's own first method, so the inherited ones
    // are taken off: slot 7 with a method offset of 5 is called as 2.
    _staticMetaCallIndex = _slotIndex - enclosing->methodOffset();
  }
}

// Looks only forward in the chain: with argument counts 1, 2, 1 the first overload gets true and
// the other two false.
bool TarnwickSlotInfo::findLaterOverloadOfSameLength() const
{
  const int count = pythonArgumentCount();
  for (const TarnwickSlotInfo* o = _nextOverload; o; o = o->_nextOverload) {
    if (o->pythonArgumentCount() == count) {
      return true;
    }
  }
  return false;
}

// The copy stands outside the chain. If it shared _nextOverload, deleting the overloads of both
// would free the same infos twice.
TarnwickSlotInfo::TarnwickSlotInfo(const TarnwickSlotInfo& other)
  : TarnwickMethodInfo(other),
    _slotIndex(other._slotIndex),
    _nextOverload(nullptr),
    _decoratorObject(other._decoratorObject),
    _slotKind(other._slotKind),
    _metaMethod(other._metaMethod),
    _baseOffset(other._baseOffset),
    _staticMetaCall(other._staticMetaCall),
    _staticMetaCallIndex(other._staticMetaCallIndex)
{
}

// Call it on the head of the chain, since an earlier overload would be left pointing at a deleted
// one. The next link is read before the delete that destroys it.
void TarnwickSlotInfo::deleteOverloadsAndThis()
{
  TarnwickSlotInfo* info = this;
  while (info) {
    TarnwickSlotInfo* next = info->_nextOverload;
    delete info;
    info = next;
  }
}

bool TarnwickSlotInfo::checkInvocationArgumentCount() const
{
  if (parameterCount() <= MaxInvocationArguments) {
    return true;
  }
  // parameterCount() includes the return value in entry 0, so both numbers are lowered by one to
  // speak of real parameters. The caller gets false with the Python error set.
  PyErr_Format(PyExc_TypeError, "%s has %d parameters, more than the %d a call can pass",
               _metaMethod.methodSignature().constData(), parameterCount() - 1, MaxInvocationArguments - 1);
  return false;
}

QString TarnwickSlotInfo::fullSignature(bool skipReturnValue, int optionalArgsIndex) const
{
  QByteArray name = _metaMethod.name();
  const QList<QByteArray> names = _metaMethod.parameterNames();
  bool isStatic = false;
  bool isDestructor = false;
  if (name.startsWith("py_q_")) {
    // The class's own implementation, which super() and the class's function call: the
    // function's own name.
    name = name.mid(5);
  } else if (_slotKind == ClassDecoratorSlot) {
    // These prefixes count only for class decorator slots; a slot of another kind whose own name
    // begins with "new_" is shown whole.
    if (name.startsWith("new_")) {
      name = name.mid(4);
    } else if (name.startsWith("delete_")) {
      name = name.mid(7);
      isDestructor = true;
    } else if (name.startsWith("static_")) {
      name = name.mid(staticMethodNameStart(name));
      isStatic = true;
    }
  }

  QString text = QString::fromLatin1(name) + "(";
  const int first = firstPythonArgumentIndex();
  for (int i = first; i < _parameterInfos.size(); i++) {
    const int k = i - first;
    // The bracket opens before the comma, so an index of 1 with two int arguments reads "(int [,
    // int])". An index of -1 matches no argument and leaves the brackets out.
    if (k == optionalArgsIndex) {
      text += " [";
    }
    if (k != 0) {
      text += ", ";
    }
    const ParameterInfo& param = _parameterInfos.at(i);
    if (param.plainTypeName == "bool" && param.pointerDepth == 1) {
      text += "Tarnwick.BoolResult";
    } else {
      text += QString::fromLatin1(declaredType(param));
    }
    // Entry 0 of the infos is the return type while the names begin with the first parameter,
    // hence i - 1.
    const QByteArray paramName = i - 1 < names.size() ? names.at(i - 1) : QByteArray();
    if (!paramName.isEmpty()) {
      text += " " + QString::fromLatin1(paramName);
    }
  }
  if (optionalArgsIndex != -1) {
    text += "]";
  }
  text += ")";
  if (isStatic) {
    text = "static " + text;
  }
  if (isDestructor) {
    text = "~" + text;
  }
  if (!skipReturnValue && !_parameterInfos.isEmpty() && !_parameterInfos.at(0).plainTypeName.isEmpty()) {
    // The result by its type alone: Python gets an object or a value either way.
    text += " -> " + QString::fromLatin1(_parameterInfos.at(0).plainTypeName);
  }
  return text;
}

QByteArray TarnwickSlotInfo::slotName(bool removeDecorationPrefix) const
{
  QByteArray name = _metaMethod.name();
  if (removeDecorationPrefix) {
    if (name.startsWith("py_q_")) {
      name = name.mid(5);
    } else if (name.startsWith("static_")) {
      name = name.mid(staticMethodNameStart(name));
    }
  }
  return name;
}

QByteArray TarnwickSlotInfo::signature() const
{
  return _metaMethod.methodSignature();
}

QList<TarnwickMethodInfo::ParameterInfo> TarnwickSlotInfo::arguments() const
{
  return _parameterInfos.mid(firstPythonArgumentIndex());
}

// Folds overloads where one argument list begins with the other into one text: f(int) and f(int,
// int) become "f(int [, int])". Types are compared by plain name alone, so pointers, references
// and const make no difference here.
QStringList TarnwickSlotInfo::overloads(bool skipReturnValue) const
{
  QList<const TarnwickSlotInfo*> all;
  for (const TarnwickSlotInfo* info = this; info; info = info->_nextOverload) {
    all << info;
  }
  QList<const TarnwickSlotInfo*> remaining = all;
  QStringList result;
  while (!remaining.isEmpty()) {
    const TarnwickSlotInfo* first = remaining.first();
    const TarnwickSlotInfo* reference = first;
    QList<ParameterInfo> referenceArgs = reference->arguments();
    QList<const TarnwickSlotInfo*> group{first};
    // Starts above a real argument count and shrinks to the shortest list in the group, which is
    // where the optional part begins.
    int shared = 1000;
    for (const TarnwickSlotInfo* other : all) {
      if (other == reference) {
        continue;
      }
      if (other->_parameterInfos.at(0).plainTypeName != reference->_parameterInfos.at(0).plainTypeName) {
        continue;
      }
      const QList<ParameterInfo> otherArgs = other->arguments();
      const int n = int(qMin(otherArgs.size(), referenceArgs.size()));
      // An overload without arguments would match the start of every other one, so it keeps a line
      // of its own.
      if (n <= 0) {
        continue;
      }
      bool same = true;
      for (int i = 0; i < n && same; i++) {
        same = otherArgs.at(i).plainTypeName == referenceArgs.at(i).plainTypeName;
      }
      if (!same) {
        continue;
      }
      group << other;
      shared = qMin(shared, n);
      // The longest list becomes the one to compare with and to print, so later overloads must
      // agree with it and not just with the first.
      if (otherArgs.size() > referenceArgs.size()) {
        reference = other;
        referenceArgs = otherArgs;
      }
    }
    if (group.size() >= 2) {
      result << reference->fullSignature(skipReturnValue, shared);
    } else {
      result << first->fullSignature(skipReturnValue, -1);
    }
    // The group holds at least the first remaining overload, so each round shortens the list and
    // the loop ends. Members already removed in an earlier round are passed over.
    for (const TarnwickSlotInfo* member : group) {
      remaining.removeOne(member);
    }
  }
  return result;
}

// Finds where the method's name begins after "static_" (7 characters) and the class name, which
// ends at the first single underscore. "static_Foo_bar" gives 11; in "static_A__B_make" the double
// underscore is skipped and the result is 12. Without a single underscore it is 7.
int TarnwickSlotInfo::staticMethodNameStart(const QByteArray& slotName)
{
  for (int i = int(slotName.indexOf('_', 7)); i != -1; i = int(slotName.indexOf('_', i))) {
    if (i + 1 < slotName.size() && slotName.at(i + 1) == '_') {
      i += 2;   // "::" of a nested class's name
      continue;
    }
    return i + 1;
  }
  return 7;
}

QByteArray TarnwickSlotInfo::getImplementingClassName() const
{
  if (isInstanceDecorator()) {
    // An instance decorator takes the object it works on as its first parameter, so the type in
    // entry 1 names the class.
    return _parameterInfos.size() > 1 ? _parameterInfos.at(1).plainTypeName : QByteArray();
  }
  if (isClassDecorator()) {
    QByteArray name = _metaMethod.name();
    if (name.startsWith("static_")) {
      const int start = staticMethodNameStart(name);
      // Leaves out the 7 characters of the prefix and the underscore before the method: for
      // "static_Foo_bar" the start is 11, so 3 characters are taken, "Foo".
      return start == 7 ? name.mid(7) : name.mid(7, start - 8);
    }
    return name;
  }
  const QMetaObject* meta = _metaMethod.enclosingMetaObject();
  return meta ? QByteArray(meta->className()) : QByteArray();
}

