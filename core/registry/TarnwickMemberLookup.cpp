// What a Python attribute name means on a wrapped class: the fixed search order
// (property, methods, enum values, enum types, nested classes, trailing "_") and the
// per-class cache of answers, negative answers included.
#include "TarnwickClassInfo.h"

#include "TarnwickClassRegistry.h"
#include "TarnwickDiagnostics.h"
#include "TarnwickSlotInfo.h"

#include <QMetaEnum>
#include <QMetaMethod>
#include <QObject>

QSet<QByteArray> TarnwickClassInfo::_reservedNames{"None", "True", "False"};

namespace {

// QTimer.singleShot is the static slot of the standard decorators (a callable run once after a
// delay), which wins over QTimer's property of the same name: the one property that gives way
// to a slot.
bool isQTimerSingleShot(const QByteArray& qualifiedClassName, const char* name)
{
  return qstrcmp(name, "singleShot") == 0 && qualifiedClassName == "QTimer";
}

}  // namespace

TarnwickMemberInfo::TarnwickMemberInfo(TarnwickSlotInfo* info)
  : kind(info->metaMethod().methodType() == QMetaMethod::Signal ? SignalMember : MethodMember), slot(info)
{
}

TarnwickMemberInfo::TarnwickMemberInfo(const TarnwickObjectPtr& enumValueObject)
  : kind(EnumValueMember), enumValue(enumValueObject)
{
}

TarnwickMemberInfo::TarnwickMemberInfo(const QMetaProperty& prop) : kind(PropertyMember), property(prop) {}

PyObject* TarnwickMemberInfo::newPythonObjectReference() const
{
  PyObject* object = nullptr;
  if (kind == EnumValueMember) {
    object = enumValue.object();
  } else if (kind == EnumTypeMember || kind == NestedClassMember) {
    object = pythonType;
  }
  Py_XINCREF(object);
  return object;
}

QByteArray TarnwickClassInfo::escapeReservedNames(const QByteArray& name)
{
  return _reservedNames.contains(name) ? name + "_" : name;
}

namespace {

// Appends one overload to the chain being built; the first one becomes the cache entry.
TarnwickSlotInfo* appendOverload(TarnwickSlotInfo* newSlot, const char* name, TarnwickSlotInfo* tail, bool& found,
                                 QHash<QByteArray, TarnwickMemberInfo>& cache)
{
  found = true;
  if (!tail) {
    cache.insert(QByteArray(name), TarnwickMemberInfo(newSlot));
  } else {
    tail->setNextOverload(newSlot);
  }
  return newSlot;
}

}  // namespace

TarnwickMemberInfo TarnwickClassInfo::member(const char* name)
{
  // A cached answer is found without copying the name: attribute access asks on every read.
  auto cached = _memberCache.constFind(QByteArray::fromRawData(name, int(qstrlen(name))));
  if (cached != _memberCache.constEnd() && cached->kind != TarnwickMemberInfo::NoMember) {
    return *cached;
  }
  const QByteArray key(name);

  bool found = lookForPropertyAndCache(name);
  if (!found) {
    recursiveFindDecoratorSlotsFromDecoratorProvider(name, nullptr, found, _memberCache, 0);
  }
  if (!found && _classMetaObject) {
    found = lookForEnumAndCache(_classMetaObject, name);
  }
  if (!found) {
    QList<QObject*> providers;
    recursiveCollectDecoratorObjects(providers);
    for (QObject* provider : qAsConst(providers)) {
      if (lookForEnumAndCache(provider->metaObject(), name)) {
        found = true;
        break;
      }
    }
  }
  if (!found) {
    bool foundEnumType = false;
    if (PyObject* enumType = findEnumWrapper(name)) {
      TarnwickMemberInfo info;
      info.kind = TarnwickMemberInfo::EnumTypeMember;
      info.pythonType = enumType;
      _memberCache.insert(key, info);
      foundEnumType = true;
    }
    // A nested class wins over an enum type of the same name.
    for (TarnwickClassInfo* nested : qAsConst(_nestedClasses)) {
      if (nested->classWrapper() && nested->unscopedClassName() == key) {
        TarnwickMemberInfo info;
        info.kind = TarnwickMemberInfo::NestedClassMember;
        info.pythonType = nested->classWrapper();
        _memberCache.insert(key, info);
        found = true;
        break;
      }
    }
    found = found || foundEnumType;
  }
  if (!found) {
    const int length = int(key.size());
    bool shortened = false;
    if (length >= 3 && key.endsWith('_') && key.at(length - 2) != '_') {
      // "print_" reaches the method "print". The chain is cached under the underscored
      // name itself, so the short name keeps whatever meaning it has on its own.
      const QByteArray shortName = key.left(length - 1);
      QHash<QByteArray, TarnwickMemberInfo> found2Cache;
      bool found2 = false;
      recursiveFindDecoratorSlotsFromDecoratorProvider(shortName.constData(), nullptr, found2, found2Cache, 0);
      if (found2) {
        _memberCache.insert(key, found2Cache.value(shortName));
        shortened = true;
      }
    }
    if (!shortened) {
      TarnwickMemberInfo missing;
      missing.kind = TarnwickMemberInfo::MissingMember;
      _memberCache.insert(key, missing);
    }
  }
  return _memberCache.value(key);
}

bool TarnwickClassInfo::lookForPropertyAndCache(const char* name)
{
  if (!_classMetaObject) {
    return false;
  }
  const int index = _classMetaObject->indexOfProperty(name);
  if (isQTimerSingleShot(_qualifiedName, name)) {
    return false;
  }
  if (index == -1) {
    return false;
  }
  _memberCache.insert(QByteArray(name), TarnwickMemberInfo(_classMetaObject->property(index)));
  return true;
}

void TarnwickClassInfo::retireChainOf(const TarnwickMemberInfo& info)
{
  // Slot and signal objects held by Python point into the chain without owning it, so it
  // is kept until the class info goes away rather than deleted with its cache entry.
  if ((info.kind == TarnwickMemberInfo::MethodMember || info.kind == TarnwickMemberInfo::SignalMember) && info.slot) {
    _retiredChains << info.slot;
  }
}

bool TarnwickClassInfo::lookForMethodAndCache(const char* name)
{
  // A chain cached before may be in use by slot objects: keep it alive.
  const TarnwickMemberInfo previous = _memberCache.value(QByteArray(name));
  if ((previous.kind == TarnwickMemberInfo::MethodMember || previous.kind == TarnwickMemberInfo::SignalMember)
      && previous.slot) {
    _memberCache.remove(QByteArray(name));
    retireChainOf(previous);
    clearPythonNameCache();
  }
  bool found = false;
  recursiveFindDecoratorSlotsFromDecoratorProvider(name, nullptr, found, _memberCache, 0);
  return found;
}

TarnwickSlotInfo* TarnwickClassInfo::recursiveFindDecoratorSlotsFromDecoratorProvider(
  const char* name, TarnwickSlotInfo* tail, bool& found, QHash<QByteArray, TarnwickMemberInfo>& cache, int upcastOffset)
{
  tail = findDecoratorSlotsFromDecoratorProvider(name, tail, found, cache, upcastOffset);
  for (const ParentClassInfo& parent : qAsConst(_parentClasses)) {
    tail = parent.parentInfo->recursiveFindDecoratorSlotsFromDecoratorProvider(name, tail, found, cache,
                                                                               upcastOffset + parent.upcastOffset);
  }
  return tail;
}

TarnwickSlotInfo* TarnwickClassInfo::findDecoratorSlotsFromDecoratorProvider(
  const char* name, TarnwickSlotInfo* tail, bool& found, QHash<QByteArray, TarnwickMemberInfo>& cache, int upcastOffset)
{
  // Slots of the class's own wrapper object; QObject's own methods are skipped.
  if (QObject* provider = decorator()) {
    const QMetaObject* meta = provider->metaObject();
    for (int i = QObject::staticMetaObject.methodCount(); i < meta->methodCount(); i++) {
      const QMetaMethod method = meta->method(i);
      if ((method.methodType() != QMetaMethod::Method && method.methodType() != QMetaMethod::Slot)
          || method.access() != QMetaMethod::Public) {
        continue;
      }
      QByteArray pythonName = method.name();
      TarnwickSlotInfo::SlotKind kind = TarnwickSlotInfo::InstanceDecoratorSlot;
      if (pythonName.startsWith("static_")) {
        pythonName = pythonName.mid(_qualifiedName.size() + 8);
        kind = TarnwickSlotInfo::ClassDecoratorSlot;
      } else if (pythonName.startsWith("new_") || pythonName.startsWith("delete_")) {
        kind = TarnwickSlotInfo::ClassDecoratorSlot;
      }
      if (pythonName == name) {
        auto* slot = new TarnwickSlotInfo(*TarnwickMethodInfo::getCachedMethodInfo(method, this), i, provider, kind,
                                          method, upcastOffset);
        tail = appendOverload(slot, name, tail, found, cache);
      }
    }
  }

  tail = findDecoratorSlots(name, tail, found, cache, upcastOffset);

  // The class's own meta methods: for a QObject class only those it declares itself,
  // its ancestors' are found when the search reaches them.
  if (_classMetaObject) {
    const int start = _isQObject ? _classMetaObject->methodOffset() : 0;
    for (int i = start; i < _classMetaObject->methodCount(); i++) {
      const QMetaMethod method = _classMetaObject->method(i);
      const bool callable = (method.methodType() == QMetaMethod::Method || method.methodType() == QMetaMethod::Slot)
                            && method.access() == QMetaMethod::Public;
      if (!callable && method.methodType() != QMetaMethod::Signal) {
        continue;
      }
      if (method.name() == name) {
        auto* slot = new TarnwickSlotInfo(*TarnwickMethodInfo::getCachedMethodInfo(method, this), i, nullptr,
                                          TarnwickSlotInfo::MetaObjectSlot, method, 0);
        tail = appendOverload(slot, name, tail, found, cache);
      }
    }
  }
  return tail;
}

TarnwickSlotInfo* TarnwickClassInfo::findDecoratorSlots(const char* name, TarnwickSlotInfo* tail, bool& found,
                                                        QHash<QByteArray, TarnwickMemberInfo>& cache, int upcastOffset)
{
  for (TarnwickSlotInfo* decoratorSlot : qAsConst(_decoratorSlots)) {
    QByteArray pythonName = decoratorSlot->metaMethod().name();
    if (pythonName.startsWith("static_") && pythonName.size() >= 8) {
      const int underscore = int(pythonName.indexOf('_', 7));
      if (underscore != -1) {
        pythonName = pythonName.mid(underscore + 1);
      }
    }
    if (pythonName == name) {
      auto* slot = new TarnwickSlotInfo(*decoratorSlot);
      slot->setBaseOffset(upcastOffset);
      tail = appendOverload(slot, name, tail, found, cache);
    }
  }
  return tail;
}

namespace {

// Whether meta declares an enumerator of that name (Qt's indexOfEnumerator also answers
// for the enum name behind a flags type, which is the question asked here).
bool declaresEnumerator(const QMetaObject* meta, const char* name)
{
  for (int i = 0; i < meta->enumeratorCount(); i++) {
    if (qstrcmp(meta->enumerator(i).name(), name) == 0) {
      return true;
    }
  }
  return false;
}

} // namespace

bool TarnwickClassInfo::lookForEnumAndCache(const QMetaObject* meta, const char* name)
{
  bool found = false;
  for (int i = 0; i < meta->enumeratorCount(); i++) {
    const QMetaEnum enumerator = meta->enumerator(i);
    if (enumerator.keyCount() == 0) {
      continue;
    }
    // A flags type's keys are those of its enum and are published through the enum. Only
    // a flags type whose enum the meta object does not declare (Qt 6 declares Qt::Alignment
    // but not Qt::AlignmentFlag) publishes them itself, so that Qt.AlignLeft exists.
    if (enumerator.isFlag()) {
      const bool enumUndeclared = qstrcmp(enumerator.enumName(), enumerator.name()) != 0 &&
                                  !declaresEnumerator(meta, enumerator.enumName());
      if (!enumUndeclared) {
        continue;
      }
    }
    for (int k = 0; k < enumerator.keyCount(); k++) {
      if (escapeReservedNames(QByteArray(enumerator.key(k))) != name) {
        continue;
      }
      PyObject* enumType = findEnumWrapper(enumerator.name());
      if (!enumType) {
        TarnwickDiagnostics::line(QByteArray("enum ") + enumerator.name() + " not found on " + _qualifiedName);
        continue;
      }
      TarnwickClassRegistry* classes = TarnwickClassRegistry::instance();
      TarnwickObjectPtr value;
      if (classes) {
        value.setNewRef(TarnwickClassRegistry::createEnumValueInstance(enumType, uint(enumerator.value(k))));
      }
      if (value) {
        // A later enumerator with the same key replaces this value: the last one wins.
        _memberCache.insert(QByteArray(name), TarnwickMemberInfo(value));
        found = true;
      } else {
        PyErr_Clear();
      }
      break;
    }
  }
  return found;
}

const TarnwickMemberInfo* TarnwickClassInfo::memberForPythonName(PyObject* name, const char* utf8Name)
{
  auto cached = _pythonNameCache.constFind(name);
  if (cached != _pythonNameCache.constEnd()) {
    return &cached.value();
  }
  if (!PyUnicode_CHECK_INTERNED(name)) {
    // Names made at run time (getattr with a computed str) are not kept alive by the cache.
    _uncachedAnswer = member(utf8Name);
    return &_uncachedAnswer;
  }
  const TarnwickMemberInfo answer = member(utf8Name);
  Py_INCREF(name);
  return &_pythonNameCache.insert(name, answer).value();
}

void TarnwickClassInfo::clearPythonNameCache()
{
  // A host that finalised Python itself has freed the names already.
  if (Py_IsInitialized()) {
    for (auto it = _pythonNameCache.constBegin(); it != _pythonNameCache.constEnd(); ++it) {
      Py_DECREF(it.key());
    }
  }
  _pythonNameCache.clear();
}

void TarnwickClassInfo::clearCachedMembers()
{
  clearPythonNameCache();
  for (const TarnwickMemberInfo& info : qAsConst(_memberCache)) {
    retireChainOf(info);
  }
  _memberCache.clear();
}

void TarnwickClassInfo::clearNotFoundCachedMembers()
{
  clearPythonNameCache();
  for (auto it = _memberCache.begin(); it != _memberCache.end();) {
    if (it->kind == TarnwickMemberInfo::MissingMember) {
      it = _memberCache.erase(it);
    } else {
      ++it;
    }
  }
}
