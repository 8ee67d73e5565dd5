#include "TarnwickClassInfo.h"

#include "TarnwickEnumRange.h"
#include "TarnwickClassRegistry.h"
#include "TarnwickProtocolFlags.h"
#include "TarnwickSlotInfo.h"

#include <QMetaType>
#include <QObject>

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
  _qtTypeId = TarnwickTypeId::Unknown;
}

void TarnwickClassInfo::setupCPPObject(const QByteArray& name)
{
  _isQObject = false;
  _qualifiedName = name;
  _qtTypeId = TarnwickTypeId::Unknown;
  const QMetaType type = QMetaType::fromName(name);
  if (type.isValid()) {
    const int id = type.id();
    _qtTypeId = id ? id : TarnwickTypeId::Unknown;
  }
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
      TarnwickClassRegistry* classes = TarnwickClassRegistry::instance();
      QObject* owner = classes ? classes->decoratorOwner() : nullptr;
      // A class first used on a worker thread (a Python runnable) makes its provider
      // there; it joins the runtime's thread so that the runtime can own it.
      if (owner && provider->thread() != owner->thread()) {
        provider->moveToThread(owner->thread());
      }
      provider->setParent(owner);
      if (!_enumTypesCreated) {
        createEnumWrappers(provider);
      }
      if (classes) {
        // The provider's "new_" and "delete_" slots serve the classes they name; its
        // other slots are read by member lookup directly.
        classes->addDecorators(provider,
                               TarnwickClassRegistry::DecoConstructors | TarnwickClassRegistry::DecoDestructors);
      }
    }
  }
  if (!_enumTypesCreated) {
    createEnumWrappers(static_cast<const QObject*>(nullptr));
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

bool TarnwickClassInfo::inherits(TarnwickClassInfo* other)
{
  if (other == this) {
    return true;
  }
  for (const ParentClassInfo& parent : qAsConst(_parentClasses)) {
    if (parent.parentInfo->inherits(other)) {
      return true;
    }
  }
  return false;
}

void* TarnwickClassInfo::castTo(void* ptr, const char* name)
{
  if (!ptr) {
    return nullptr;
  }
  if (_qualifiedName == name) {
    return ptr;
  }
  for (const ParentClassInfo& parent : qAsConst(_parentClasses)) {
    void* result = parent.parentInfo->castTo(static_cast<char*>(ptr) + parent.upcastOffset, name);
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
    const char* className = nullptr;
    void* result = hook(ptr, &className);
    if (result) {
      TarnwickClassRegistry* classes = TarnwickClassRegistry::instance();
      *resultInfo = classes && className ? classes->getClassInfo(QByteArray(className)) : nullptr;
      return result;
    }
  }
  *resultInfo = this;
  return ptr;
}

void* TarnwickClassInfo::recursiveCastDownIfPossible(void* ptr, const char** resultClassName)
{
  for (TarnwickDownCastHook* hook : qAsConst(_downCastHooks)) {
    void* result = hook(ptr, resultClassName);
    if (result) {
      return result;
    }
  }
  for (const ParentClassInfo& parent : qAsConst(_parentClasses)) {
    if (!parent.parentInfo->isQObject()) {
      void* result = parent.parentInfo->recursiveCastDownIfPossible(static_cast<char*>(ptr) + parent.upcastOffset,
                                                                     resultClassName);
      if (result) {
        return result;
      }
    }
  }
  return nullptr;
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
