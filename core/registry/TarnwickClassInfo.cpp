#include "TarnwickClassInfo.h"
#include "TarnwickThreadContext.h"

#include "TarnwickClassRegistry.h"
#include "TarnwickDiagnostics.h"
#include "TarnwickEnumRange.h"
#include "TarnwickPropertyAccessors.h"
#include "TarnwickProtocolFlags.h"
#include "TarnwickSlotInfo.h"

#include <QMetaEnum>
#include <QMetaMethod>
#include <QMetaProperty>
#include <QMetaType>
#include <QObject>
#include <QSet>

QList<TarnwickClassInfo*> TarnwickClassInfo::_globalNamespaceWrappers;

TarnwickClassInfo::TarnwickClassInfo() = default;

TarnwickClassInfo::~TarnwickClassInfo()
{
  clearCachedMembers();
  if (_constructorChain) {
    _constructorChain->deleteOverloadsAndThis();
    _constructorChain = nullptr;
  }
  if (_destructorSlot && _destructorSlotOwned) {
    _destructorSlot->deleteOverloadsAndThis();
  }
  _destructorSlot = nullptr;
  for (TarnwickSlotInfo* slot : qAsConst(_decoratorSlots)) {
    slot->deleteOverloadsAndThis();
  }
  _decoratorSlots.clear();
  for (TarnwickSlotInfo* chain : qAsConst(_retiredChains)) {
    chain->deleteOverloadsAndThis();
  }
  _retiredChains.clear();
  for (const TarnwickObjectPtr& type : qAsConst(_enumTypes)) {
    TarnwickEnumRange::forget(type.object());
  }
}

TarnwickDynamicClassInfo::~TarnwickDynamicClassInfo()
{
  delete dynamicClassInfo;
}

// ---------------------------------------------------------------- set-up and identity

void TarnwickClassInfo::setupQObject(const QMetaObject* meta)
{
  _isQObject = true;
  _classMetaObject = meta;
  // Qt numbers QObject classes as meta types only when something asks for them, so a
  // record first made by name may have found one: a QObject class has no value meta
  // type, whatever Qt had registered by then.
  _qtMetaType = QMetaType();
}

void TarnwickClassInfo::setupCPPObject(const QByteArray& name)
{
  _isQObject = false;
  _qualifiedName = name;
  _qtMetaType = QMetaType::fromName(name);
}

void TarnwickClassInfo::setMetaObject(const QMetaObject* meta)
{
  _classMetaObject = meta;
  clearCachedMembers();
}

const QByteArray& TarnwickClassInfo::className() const
{
  return _qualifiedName;
}

QByteArray TarnwickClassInfo::unscopedClassName() const
{
  const int index = int(_qualifiedName.indexOf("::"));
  if (index > 0) {
    return _qualifiedName.mid(index + 2);
  }
  return _qualifiedName;
}

int TarnwickClassInfo::findCharOffset(const char* s, char c)
{
  int i = 0;
  while (s[i] && s[i] != c) {
    i++;
  }
  return i;
}

// ---------------------------------------------------------------- decorator provider

void TarnwickClassInfo::setDecoratorProvider(TarnwickWrapperMaker* maker)
{
  _decoratorProviderMaker = maker;
  _decoratorProvider = nullptr;
  _enumTypesCreated = false;
}

QObject* TarnwickClassInfo::decorator()
{
  if (!_decoratorProvider && _decoratorProviderMaker) {
    QObject* provider = _decoratorProviderMaker();
    if (provider) {
      _decoratorProvider = provider;
      // The enum types come first: moving and parenting the provider sends events, which an
      // application-wide event filter written in Python sees, and whose type() asks for them.
      if (!_enumTypesCreated) {
        createEnumWrappers(provider);
      }
      TarnwickClassRegistry* classes = TarnwickClassRegistry::instance();
      QObject* owner = classes ? classes->decoratorOwner() : nullptr;
      // A class first used on a worker thread (a Python runnable) makes its provider
      // there; it joins the runtime's thread so that the runtime can own it.
      if (owner && provider->thread() != owner->thread()) {
        provider->moveToThread(owner->thread());
      }
      provider->setParent(owner);
      if (classes) {
        // The provider's "new_" and "delete_" slots serve the classes they name; its
        // other slots are read by member lookup directly.
        classes->addDecorators(provider,
                               TarnwickClassRegistry::DecoConstructors | TarnwickClassRegistry::DecoDestructors);
      }
    }
  }
  if (!_enumTypesCreated) {
    createEnumWrappers(static_cast<const QObject*>(_decoratorProvider));
  }
  return _decoratorProvider;
}

TarnwickSlotInfo* TarnwickClassInfo::constructors()
{
  if (!_constructorChain) {
    decorator();
  }
  return _constructorChain;
}

void TarnwickClassInfo::addConstructor(TarnwickSlotInfo* slot)
{
  if (!_constructorChain) {
    decorator();
  }
  if (!_constructorChain) {
    _constructorChain = slot;
  } else {
    // The first constructor stays first; later ones go right behind it.
    slot->setNextOverload(_constructorChain->nextOverload());
    _constructorChain->setNextOverload(slot);
  }
}

TarnwickSlotInfo* TarnwickClassInfo::destructor()
{
  if (!_destructorSlot) {
    decorator();
  }
  if (!_destructorSlot && !_parentClasses.isEmpty()) {
    TarnwickSlotInfo* inherited = _parentClasses.first().parentInfo->destructor();
    if (inherited) {
      _destructorSlot = inherited;
      _destructorSlotOwned = false;
    }
  }
  return _destructorSlot;
}

void TarnwickClassInfo::setDestructor(TarnwickSlotInfo* slot)
{
  if (_destructorSlot && _destructorSlotOwned) {
    _destructorSlot->deleteOverloadsAndThis();
  }
  _destructorSlot = slot;
  _destructorSlotOwned = slot != nullptr;
}

void TarnwickClassInfo::addDecoratorSlot(TarnwickSlotInfo* slot)
{
  _decoratorSlots.append(slot);
}

TarnwickSlotInfo* TarnwickClassInfo::getCopyConstructor()
{
  for (TarnwickSlotInfo* info = constructors(); info; info = info->nextOverload()) {
    const auto& params = info->parameterInfos();
    if (params.size() == 2 && params.at(1).plainTypeName == _qualifiedName && params.at(1).pointerDepth == 0) {
      return info;
    }
  }
  return nullptr;
}

// ---------------------------------------------------------------- relations and casts

void TarnwickClassInfo::addNestedClass(TarnwickClassInfo* nested)
{
  _nestedClasses.append(nested);
}

void TarnwickClassInfo::addGlobalNamespaceWrapper(TarnwickClassInfo* info)
{
  _globalNamespaceWrappers.prepend(info);
}

void TarnwickClassInfo::clearGlobalNamespaceWrappers()
{
  _globalNamespaceWrappers.clear();
}

bool TarnwickClassInfo::inherits(const char* name)
{
  if (_qualifiedName == name) {
    return true;
  }
  for (const ParentClassInfo& parent : qAsConst(_parentClasses)) {
    if (parent.parentInfo->inherits(name)) {
      return true;
    }
  }
  return false;
}

bool TarnwickClassInfo::inherits(const TarnwickClassInfo* other) const
{
  if (other == this) {
    return true;
  }
  for (const ParentClassInfo& parent : _parentClasses) {
    if (parent.parentInfo->inherits(other)) {
      return true;
    }
  }
  return false;
}

TarnwickClassInfo::FieldCastCallback* TarnwickClassInfo::fieldCastCallback(TarnwickClassInfo** owner)
{
  if (_fieldCastCallback) {
    if (owner) {
      *owner = this;
    }
    return _fieldCastCallback;
  }
  for (const ParentClassInfo& parent : qAsConst(_parentClasses)) {
    if (FieldCastCallback* callback = parent.parentInfo->fieldCastCallback(owner)) {
      return callback;
    }
  }
  return nullptr;
}

void* TarnwickClassInfo::castTo(void* ptr, const TarnwickClassInfo* target) const
{
  if (!ptr) {
    return nullptr;
  }
  if (target == this) {
    return ptr;
  }
  for (const ParentClassInfo& parent : _parentClasses) {
    void* result = parent.parentInfo->castTo(static_cast<char*>(ptr) + parent.upcastOffset, target);
    if (result) {
      return result;
    }
  }
  return nullptr;
}

void* TarnwickClassInfo::castDownIfPossible(void* ptr, TarnwickClassInfo** resultInfo)
{
  if (_downCastHooks.isEmpty() && _inheritDownCastHooks) {
    // Borrow the handlers of the nearest first-line ancestor that has some, once.
    _inheritDownCastHooks = false;
    TarnwickClassInfo* ancestor = this;
    while (!ancestor->_parentClasses.isEmpty()) {
      ancestor = ancestor->_parentClasses.first().parentInfo;
      if (!ancestor->_downCastHooks.isEmpty()) {
        _downCastHooks = ancestor->_downCastHooks;
        break;
      }
    }
  }
  for (TarnwickDownCastHook* hook : qAsConst(_downCastHooks)) {
    TarnwickClassInfo* found = nullptr;
    void* result = hook(ptr, &found);
    if (result) {
      *resultInfo = found;
      return result;
    }
  }
  *resultInfo = this;
  return ptr;
}

// ---------------------------------------------------------------- reference counting

void TarnwickClassInfo::setReferenceCounting(ObjectRefCallback* ref, ObjectRefCallback* unref)
{
  _refCallback = ref;
  _unrefCallback = unref;
}

TarnwickClassInfo::ObjectRefCallback* TarnwickClassInfo::referenceCountingRefCB()
{
  if (_inheritRefCallbacks) {
    updateRefCountingCBs();
  }
  return _refCallback;
}

TarnwickClassInfo::ObjectRefCallback* TarnwickClassInfo::referenceCountingUnrefCB()
{
  if (_inheritRefCallbacks) {
    updateRefCountingCBs();
  }
  return _unrefCallback;
}

void TarnwickClassInfo::updateRefCountingCBs()
{
  if (!_refCallback && !_parentClasses.isEmpty()) {
    TarnwickClassInfo* parent = _parentClasses.first().parentInfo;
    parent->updateRefCountingCBs();
    _refCallback = parent->_refCallback;
    _unrefCallback = parent->_unrefCallback;
  }
  _inheritRefCallbacks = false;
}

// ---------------------------------------------------------------- values and properties

void* TarnwickClassInfo::copyWithCopyConstructor(void* ptr, TarnwickClassInfo** copiedInfo)
{
  TarnwickClassInfo* castInfo = nullptr;
  void* castPtr = castDownIfPossible(ptr, &castInfo);
  if (!castInfo) {
    // The down-cast named a class nobody registered: copy as the class asked for.
    castInfo = this;
    castPtr = ptr;
  }
  *copiedInfo = castInfo;
  TarnwickSlotInfo* copyConstructor = castInfo->getCopyConstructor();
  if (!copyConstructor) {
    return nullptr;
  }
  void* result = nullptr;
  void* arguments[2] = {&result, castPtr};
  TarnwickSlotInfo::invokeQtMethod(copyConstructor->decoratorObject(), copyConstructor, arguments);
  return result;
}

bool TarnwickClassInfo::supportsRichCompare()
{
  if (_protocolFlags & ProtocolRichCompare) {
    return true;
  }
  if (!_richCompareProbed) {
    _richCompareProbed = true;
    static const char* const names[] = {"__eq__", "__ne__", "__lt__", "__le__", "__gt__", "__ge__"};
    for (const char* name : names) {
      if (member(name).kind == TarnwickMemberInfo::MethodMember) {
        _protocolFlags |= ProtocolRichCompare;
        break;
      }
    }
  }
  return (_protocolFlags & ProtocolRichCompare) != 0;
}

TarnwickClassInfo::Hashing TarnwickClassInfo::hashing()
{
  if (!_hashingProbed) {
    _hashingProbed = true;
    if ((_protocolFlags & ProtocolHash) || member("__hash__").kind == TarnwickMemberInfo::MethodMember) {
      _protocolFlags |= ProtocolHash;
      _hashing = Hashing::ByValue;
    } else if (member("__eq__").kind == TarnwickMemberInfo::MethodMember) {
      // Python's own rule for a class that defines __eq__ without __hash__.
      _hashing = Hashing::Refused;
    }
  }
  return _hashing;
}

TarnwickClassInfo* TarnwickClassInfo::getClassInfoForProperty(const QString& name)
{
  QByteArray typeName;
  const QByteArray utf8 = name.toUtf8();
  const TarnwickMemberInfo info = member(utf8.constData());
  if (info.kind == TarnwickMemberInfo::PropertyMember) {
    typeName = info.property.typeName();
  } else {
    const TarnwickMemberInfo getter = member(("py_get_" + utf8).constData());
    if (getter.kind == TarnwickMemberInfo::MethodMember) {
      typeName = getter.slot->parameterInfos().at(0).plainTypeName;
    }
  }
  if (typeName.isEmpty()) {
    return nullptr;
  }
  if (typeName.endsWith('*')) {
    typeName.chop(1);
  }
  TarnwickClassRegistry* classes = TarnwickClassRegistry::instance();
  return classes ? classes->getClassInfo(typeName) : nullptr;
}

PyObject* TarnwickClassInfo::madeClassWrapper()
{
  if (!_classWrapperDeferred || !_classWrapperMaker) {
    return nullptr;
  }
  // Cleared first: making the class object asks for it again (its nested classes, its enums).
  _classWrapperDeferred = false;
  _classWrapperMaker(this);
  return _classWrapper;
}

PyObject* TarnwickClassInfo::getPythonTypeForProperty(const QString& name)
{
  TarnwickClassInfo* info = getClassInfoForProperty(name);
  return info ? info->classWrapper() : nullptr;
}

// ---------------------------------------------------------------- collectors

void TarnwickClassInfo::recursiveCollectClassInfos(QList<TarnwickClassInfo*>& list)
{
  list << this;
  for (const ParentClassInfo& parent : qAsConst(_parentClasses)) {
    parent.parentInfo->recursiveCollectClassInfos(list);
  }
}

void TarnwickClassInfo::recursiveCollectDecoratorObjects(QList<QObject*>& list)
{
  if (QObject* provider = decorator()) {
    list << provider;
  }
  for (const ParentClassInfo& parent : qAsConst(_parentClasses)) {
    parent.parentInfo->recursiveCollectDecoratorObjects(list);
  }
}

// ---------------------------------------------------------------- help text and member names
//
// How a wrapped class describes itself: the help text that help() shows, and the plain
// member and property name lists that the wrappers' __dict__ is built from.

QString TarnwickClassInfo::help()
{
  decorator();
  QString text = "--- " + QString::fromLatin1(className()) + " ---\n";
  if (_isQObject && _classMetaObject) {
    text += "Properties:\n";
    for (int i = 0; i < _classMetaObject->propertyCount(); i++) {
      const QMetaProperty property = _classMetaObject->property(i);
      text += QString::fromLatin1(property.name()) + " (" + QString::fromLatin1(property.typeName()) + " )\n";
    }
  }
  if (TarnwickSlotInfo* constructorChain = constructors()) {
    text += "Constructors:\n";
    for (TarnwickSlotInfo* o = constructorChain; o; o = o->nextOverload()) {
      text += o->fullSignature(false, -1) + "\n";
    }
  }
  text += "Slots:\n";
  text += "QString help()\n";
  text += "QString className()\n";
  if (_classMetaObject) {
    for (int i = 0; i < _classMetaObject->methodCount(); i++) {
      const QMetaMethod method = _classMetaObject->method(i);
      if ((method.methodType() == QMetaMethod::Method || method.methodType() == QMetaMethod::Slot) &&
          method.access() == QMetaMethod::Public) {
        const TarnwickMethodInfo* info = TarnwickMethodInfo::getCachedMethodInfo(method, this);
        const TarnwickSlotInfo slot(*info, method.methodIndex(), nullptr, TarnwickSlotInfo::MetaObjectSlot, method);
        text += slot.fullSignature(false, -1) + "\n";
      }
    }
    if (_classMetaObject->enumeratorCount() > 0) {
      text += "Enums:\n";
      for (int i = 0; i < _classMetaObject->enumeratorCount(); i++) {
        const QMetaEnum enumerator = _classMetaObject->enumerator(i);
        QStringList keys;
        for (int k = 0; k < enumerator.keyCount(); k++) {
          keys << QString::fromLatin1(enumerator.key(k));
        }
        text += QString::fromLatin1(enumerator.name()) + " {" + keys.join(QStringLiteral(", ")) + " }\n";
      }
    }
    if (_isQObject && _classMetaObject->methodCount() > 0) {
      text += "Signals:\n";
      for (int i = 0; i < _classMetaObject->methodCount(); i++) {
        const QMetaMethod method = _classMetaObject->method(i);
        if (method.methodType() == QMetaMethod::Signal) {
          text += QString::fromLatin1(method.methodSignature()) + "\n";
        }
      }
    }
  }
  return text;
}

QStringList TarnwickClassInfo::memberList()
{
  decorator();
  QStringList list;
  if (_classMetaObject) {
    const int first = _isQObject ? 0 : QObject::staticMetaObject.methodCount();
    for (int i = first; i < _classMetaObject->methodCount(); i++) {
      const QMetaMethod method = _classMetaObject->method(i);
      if (method.methodType() == QMetaMethod::Signal ||
          (method.access() == QMetaMethod::Public &&
           (method.methodType() == QMetaMethod::Method || method.methodType() == QMetaMethod::Slot))) {
        list << QString::fromLatin1(method.name());
      }
    }
  }
  QList<TarnwickClassInfo*> infos;
  recursiveCollectClassInfos(infos);
  for (TarnwickClassInfo* info : qAsConst(infos)) {
    info->listDecoratorSlotsFromDecoratorProvider(list, false);
  }
  QList<const QMetaObject*> metaObjects;
  if (_classMetaObject) {
    metaObjects << _classMetaObject;
  }
  QList<QObject*> providers;
  recursiveCollectDecoratorObjects(providers);
  for (QObject* provider : qAsConst(providers)) {
    metaObjects << provider->metaObject();
  }
  for (const QMetaObject* meta : qAsConst(metaObjects)) {
    for (int i = 0; i < meta->enumeratorCount(); i++) {
      const QMetaEnum enumerator = meta->enumerator(i);
      list << QString::fromLatin1(enumerator.name());
      if (!enumerator.isFlag()) {
        for (int k = 0; k < enumerator.keyCount(); k++) {
          list << QString::fromLatin1(enumerator.key(k));
        }
      }
    }
  }
  for (TarnwickClassInfo* nested : qAsConst(_nestedClasses)) {
    if (nested->isRegistered()) {
      list << QString::fromLatin1(nested->unscopedClassName());
    }
  }
  const QSet<QString> unique(list.begin(), list.end());
  return QStringList(unique.begin(), unique.end());
}

QStringList TarnwickClassInfo::propertyList()
{
  QStringList list;
  if (_isQObject && _classMetaObject) {
    for (int i = 0; i < _classMetaObject->propertyCount(); i++) {
      list << QString::fromLatin1(_classMetaObject->property(i).name());
    }
  }
  for (const QString& name : memberList()) {
    if (name.startsWith(QLatin1String("py_get_"))) {
      list << name.mid(7);
    }
  }
  return list;
}

void TarnwickClassInfo::listDecoratorSlotsFromDecoratorProvider(QStringList& list, bool onlyStatic)
{
  if (QObject* provider = decorator()) {
    const QMetaObject* meta = provider->metaObject();
    for (int i = QObject::staticMetaObject.methodCount(); i < meta->methodCount(); i++) {
      const QMetaMethod method = meta->method(i);
      if (method.access() != QMetaMethod::Public ||
          (method.methodType() != QMetaMethod::Method && method.methodType() != QMetaMethod::Slot)) {
        continue;
      }
      const QByteArray name = method.name();
      if (name.startsWith("static_")) {
        list << QString::fromLatin1(name.mid(_qualifiedName.size() + 8));
      } else if (name.startsWith("new_") || name.startsWith("delete_")) {
        continue;
      } else if (!onlyStatic) {
        list << QString::fromLatin1(name);
      }
    }
  }
  for (TarnwickSlotInfo* slot : qAsConst(_decoratorSlots)) {
    QByteArray name = slot->slotName(false);
    if (name.startsWith("new_") || name.startsWith("delete_")) {
      continue;
    }
    if (name.startsWith("static_")) {
      name = name.mid(TarnwickSlotInfo::staticMethodNameStart(name));
    }
    if (onlyStatic && !slot->isClassDecorator()) {
      continue;
    }
    list << QString::fromLatin1(name);
  }
}

// ---------------------------------------------------------------- member lookup
//
// What a Python attribute name means on a wrapped class: the fixed search order
// (property, methods, enum values, enum types, nested classes, trailing "_") and the
// per-class cache of answers, negative answers included.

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
  // Enum values: a key of an unscoped enum wins over a scoped enum's key of the same name, as the
  // class's name resolves to it in C++ (QColorSpace.SRgb is NamedColorSpace's, not
  // TransferFunction's); the scoped key stays reachable through its enum.
  EnumKeyRank keyRank = NoEnumKey;
  if (!found && _classMetaObject) {
    found = lookForEnumAndCache(_classMetaObject, name, keyRank);
  }
  if (!found || keyRank == ScopedEnumKey) {
    QList<QObject*> providers;
    recursiveCollectDecoratorObjects(providers);
    for (QObject* provider : qAsConst(providers)) {
      found = lookForEnumAndCache(provider->metaObject(), name, keyRank) || found;
      if (keyRank == UnscopedEnumKey) {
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
      if (nested->unscopedClassName() == key && nested->classWrapper()) {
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
  if (index == -1 || isQTimerSingleShot(_qualifiedName, name)) {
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

TarnwickMemberInfo TarnwickClassInfo::methodMember(const char* name)
{
  // Cached under a key no attribute name has (it holds a blank), so the chain lives and is
  // retired with the other answers.
  const QByteArray key = "methods " + QByteArray(name);
  auto cached = _memberCache.constFind(key);
  if (cached == _memberCache.constEnd()) {
    QHash<QByteArray, TarnwickMemberInfo> found;
    bool any = false;
    recursiveFindDecoratorSlotsFromDecoratorProvider(name, nullptr, any, found, 0);
    cached = _memberCache.insert(key, found.value(QByteArray(name)));
  }
  return cached->kind == TarnwickMemberInfo::MethodMember ? *cached : TarnwickMemberInfo();
}

TarnwickSlotInfo* TarnwickClassInfo::recursiveFindDecoratorSlotsFromDecoratorProvider(
  const char* name, TarnwickSlotInfo* tail, bool& found, QHash<QByteArray, TarnwickMemberInfo>& cache, int upcastOffset,
  TarnwickSlotInfo* belowLast)
{
  TarnwickSlotInfo* const before = tail;
  tail = findDecoratorSlotsFromDecoratorProvider(name, tail, found, cache, upcastOffset, belowLast);
  // For the bases, this class is below too; another base's overloads (before it) are not.
  TarnwickSlotInfo* const belowBases = tail != before ? tail : belowLast;
  for (const ParentClassInfo& parent : qAsConst(_parentClasses)) {
    tail = parent.parentInfo->recursiveFindDecoratorSlotsFromDecoratorProvider(name, tail, found, cache,
                                                                               upcastOffset + parent.upcastOffset,
                                                                               belowBases);
  }
  return tail;
}

namespace {

// Whether two parameter descriptions name one C++ type: a wrapper spells a class's enum with its
// scope ("QFoo::Mode") where the class's own meta object may not ("Mode").
bool sameParameterType(const TarnwickMethodInfo::ParameterInfo& a, const TarnwickMethodInfo::ParameterInfo& b)
{
  if (a.pointerDepth != b.pointerDepth) {
    return false;
  }
  return (a.enumType && a.enumType == b.enumType) || a.plainTypeName == b.plainTypeName;
}

// Whether one of the wrapper slots first..last (of instance methods only, with instanceOnly)
// takes the arguments that method takes from Python, its parameters from methodFirst on.
bool takenByWrapperSlot(const TarnwickMethodInfo& method, int methodFirst, const TarnwickSlotInfo* first,
                        const TarnwickSlotInfo* last, bool instanceOnly = false)
{
  const QList<TarnwickMethodInfo::ParameterInfo>& wanted = method.parameterInfos();
  const qsizetype count = wanted.size() - methodFirst;
  for (const TarnwickSlotInfo* slot = first; slot; slot = slot->nextOverload()) {
    const QList<TarnwickMethodInfo::ParameterInfo>& taken = slot->parameterInfos();
    const int slotFirst = slot->firstPythonArgumentIndex();
    if (slot->decoratorObject() && (!instanceOnly || slot->isInstanceDecorator()) &&
        taken.size() - slotFirst == count) {
      bool same = true;
      for (qsizetype i = 0; same && i < count; i++) {
        same = sameParameterType(taken.at(slotFirst + i), wanted.at(methodFirst + i));
      }
      if (same) {
        return true;
      }
    }
    if (slot == last) {
      break;
    }
  }
  return false;
}

}  // namespace

TarnwickSlotInfo* TarnwickClassInfo::findDecoratorSlotsFromDecoratorProvider(
  const char* name, TarnwickSlotInfo* tail, bool& found, QHash<QByteArray, TarnwickMemberInfo>& cache, int upcastOffset,
  TarnwickSlotInfo* belowLast)
{
  TarnwickSlotInfo* const chainStart = tail;   // the overloads this class adds follow it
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
        const TarnwickMethodInfo* info = TarnwickMethodInfo::getCachedMethodInfo(method, this);
        // A class below whose own function reimplements or hides this one has a slot of it
        // (QApplication's notify, whose source tests a null receiver): that slot is the
        // function's one overload, as C++ calls the object's own function either way.
        if (kind == TarnwickSlotInfo::InstanceDecoratorSlot && belowLast &&
            takenByWrapperSlot(*info, 2, cache.value(QByteArray(name)).slot, belowLast, true)) {
          continue;
        }
        auto* slot = new TarnwickSlotInfo(*info, i, provider, kind, method, upcastOffset);
        tail = appendOverload(slot, name, tail, found, cache);
      }
    }
  }

  tail = findDecoratorSlots(name, tail, found, cache, upcastOffset);

  // The class's own meta methods: for a QObject class only those it declares itself,
  // its ancestors' are found when the search reaches them. A C++ function is one overload:
  // a method that one of the class's wrapper slots above already takes (a checked slot, the
  // static form of a static slot, a Q_INVOKABLE method) is reached through that slot alone.
  if (_classMetaObject) {
    TarnwickSlotInfo* firstWrapperSlot = nullptr;
    if (tail != chainStart) {
      firstWrapperSlot = chainStart ? chainStart->nextOverload() : cache.value(QByteArray(name)).slot;
    }
    const int start = _isQObject ? _classMetaObject->methodOffset() : 0;
    for (int i = start; i < _classMetaObject->methodCount(); i++) {
      const QMetaMethod method = _classMetaObject->method(i);
      const bool callable = (method.methodType() == QMetaMethod::Method || method.methodType() == QMetaMethod::Slot)
                            && method.access() == QMetaMethod::Public;
      if (!callable && method.methodType() != QMetaMethod::Signal) {
        continue;
      }
      if (method.name() == name) {
        const TarnwickMethodInfo* info = TarnwickMethodInfo::getCachedMethodInfo(method, this);
        if (method.methodType() != QMetaMethod::Signal && firstWrapperSlot
            && takenByWrapperSlot(*info, 1, firstWrapperSlot, tail)) {
          continue;
        }
        auto* slot = new TarnwickSlotInfo(*info, i, nullptr, TarnwickSlotInfo::MetaObjectSlot, method, 0);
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
      pythonName = pythonName.mid(TarnwickSlotInfo::staticMethodNameStart(pythonName));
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

// Whether name is the Python name of the enum key (escapeReservedNames of it). A lookup that
// misses the cache asks this of every key of the class's enums, so the name is built only
// for a key that is name or name without its last "_".
bool isPythonNameOfKey(const char* key, const char* name)
{
  const size_t length = qstrlen(key);
  if (qstrncmp(key, name, length) != 0
      || (name[length] != '\0' && (name[length] != '_' || name[length + 1] != '\0'))) {
    return false;
  }
  return TarnwickClassInfo::escapeReservedNames(QByteArray::fromRawData(key, qsizetype(length))) == name;
}

} // namespace

bool TarnwickClassInfo::lookForEnumAndCache(const QMetaObject* meta, const char* name, EnumKeyRank& rank)
{
  const EnumKeyRank rankBefore = rank;   // what an earlier meta object stored
  bool found = false;
  for (int i = 0; i < meta->enumeratorCount(); i++) {
    const QMetaEnum enumerator = meta->enumerator(i);
    if (enumerator.keyCount() == 0) {
      continue;
    }
    // A flags type's keys are those of its enum and are published through the enum. Only
    // a flags type whose enum neither the meta object nor the class's wrapper declares (Qt 6
    // declares Qt::Alignment but not Qt::AlignmentFlag) publishes them itself, so that
    // Qt.AlignLeft exists; QMessageBox.Ok is a StandardButton, which its wrapper declares.
    if (enumerator.isFlag()) {
      decorator();   // makes the enum types, the wrapper's among them
      const bool enumUndeclared = qstrcmp(enumerator.enumName(), enumerator.name()) != 0 &&
                                  !declaresEnumerator(meta, enumerator.enumName()) &&
                                  !ownEnumType(enumerator.enumName());
      if (!enumUndeclared) {
        continue;
      }
    }
    const EnumKeyRank keyRank = enumerator.isScoped() ? ScopedEnumKey : UnscopedEnumKey;
    if (keyRank < rank || (keyRank == rank && rank == rankBefore && rankBefore != NoEnumKey)) {
      continue;   // a key of a higher rank, or of an earlier meta object, is stored already
    }
    for (int k = 0; k < enumerator.keyCount(); k++) {
      if (!isPythonNameOfKey(enumerator.key(k), name)) {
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
        // A later enumerator of the same rank with the same key replaces this value: the last
        // one wins.
        _memberCache.insert(QByteArray(name), TarnwickMemberInfo(value));
        found = true;
        rank = keyRank;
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
  RecentName& recent = _recentNames[recentNameSlot(name)];
  if (recent.name == name) {
    return recent.answer;
  }
  auto cached = _pythonNameCache.constFind(name);
  if (cached != _pythonNameCache.constEnd()) {
    recent = {name, &cached.value()};
    return recent.answer;
  }
  if (!utf8Name) {
    utf8Name = PyUnicode_AsUTF8(name);
    if (!utf8Name) {
      PyErr_Clear();
      _uncachedAnswer = TarnwickMemberInfo();
      return &_uncachedAnswer;
    }
  }
  if (!PyUnicode_CHECK_INTERNED(name)) {
    // Names made at run time (getattr with a computed str) are not kept alive by the cache.
    _uncachedAnswer = member(utf8Name);
    return &_uncachedAnswer;
  }
  const TarnwickMemberInfo answer = member(utf8Name);
  Py_INCREF(name);
  forgetRecentNames();
  recent = {name, &_pythonNameCache.insert(name, answer).value()};
  return recent.answer;
}

TarnwickSlotInfo* TarnwickClassInfo::prefixedMethodForPythonName(QHash<PyObject*, TarnwickSlotInfo*>& cache,
                                                                const char* prefix, PyObject* name,
                                                                const char* utf8Name)
{
  auto cached = cache.constFind(name);
  if (cached != cache.constEnd()) {
    return cached.value();
  }
  const TarnwickMemberInfo prefixed = member((prefix + QByteArray(utf8Name)).constData());
  TarnwickSlotInfo* method = prefixed.kind == TarnwickMemberInfo::MethodMember ? prefixed.slot : nullptr;
  if (PyUnicode_CHECK_INTERNED(name)) {
    Py_INCREF(name);
    cache.insert(name, method);
  }
  return method;
}

TarnwickSlotInfo* TarnwickClassInfo::classAttributeChainForPythonName(PyObject* name, const char* utf8Name,
                                                                     TarnwickSlotInfo* methodChain)
{
  TarnwickSlotInfo* baseImplementation = prefixedMethodForPythonName(_classAttributeChains, "py_q_", name, utf8Name);
  return baseImplementation ? baseImplementation : methodChain;
}

TarnwickSlotInfo* TarnwickClassInfo::setterForPythonName(PyObject* name, const char* utf8Name)
{
  return prefixedMethodForPythonName(_settersByPythonName, "py_set_", name, utf8Name);
}

const TarnwickClassInfo::PropertyMethods& TarnwickClassInfo::propertyMethods(const QMetaProperty& property)
{
  const QPair<const QMetaObject*, int> key(property.enclosingMetaObject(), property.relativePropertyIndex());
  auto cached = _propertyMethods.constFind(key);
  if (cached != _propertyMethods.constEnd()) {
    return cached.value();
  }
  // The chains as the object's class offers them (a subclass's own slot of the function, the
  // methods of further bases), which the property's name hides on objects.
  const TarnwickPropertyAccessors accessors = TarnwickPropertyAccessors::of(property);
  PropertyMethods methods;
  if (accessors.getter && accessors.getter[0]) {
    methods.getter = methodMember(accessors.getter).slot;
  }
  if (accessors.setter && accessors.setter[0]) {
    methods.setter = methodMember(accessors.setter).slot;
    if (!methods.setter) {
      methods.unboundSetter = accessors.setter;
    }
  }
  return _propertyMethods.insert(key, methods).value();
}

namespace {

// Empties a cache keyed by Python names, releasing the reference each key holds. A host that
// finalised Python itself has freed the names already, and one finalising it may have.
template <class Value>
void clearNameKeyedCache(QHash<PyObject*, Value>& cache)
{
  if (TarnwickThreadContext::python() == TarnwickPythonState::Runs) {
    for (auto it = cache.constBegin(); it != cache.constEnd(); ++it) {
      Py_DECREF(it.key());
    }
  }
  cache.clear();
}

}  // namespace

void TarnwickClassInfo::forgetRecentNames()
{
  for (RecentName& recent : _recentNames) {
    recent = RecentName();
  }
}

void TarnwickClassInfo::clearPythonNameCache()
{
  clearNameKeyedCache(_pythonNameCache);
  forgetRecentNames();
  clearNameKeyedCache(_classAttributeChains);
  clearNameKeyedCache(_settersByPythonName);
  _propertyMethods.clear();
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
