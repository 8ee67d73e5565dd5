// The enums of a wrapped class as Python subclasses of int, made once per class on first
// need, and the search for an enum type by the name a C++ signature uses.
#include "TarnwickClassInfo.h"

#include "TarnwickClassRegistry.h"
#include "TarnwickEnumRange.h"

#include <QMetaEnum>
#include <QObject>

void TarnwickClassInfo::createEnumWrappers(const QObject* decoratorProvider)
{
  if (_enumTypesCreated) {
    return;
  }
  _enumTypesCreated = true;
  if (_classMetaObject) {
    createEnumWrappers(_classMetaObject);
  }
  if (decoratorProvider) {
    createEnumWrappers(decoratorProvider->metaObject());
  }
  QList<PyObject*> types;
  for (const TarnwickObjectPtr& type : qAsConst(_enumTypes)) {
    types.append(type.object());
  }
  TarnwickEnumRange::pairFlags(types);
  // Parents make their own types; an inherited enum thus exists once, on its class.
  for (const ParentClassInfo& parent : qAsConst(_parentClasses)) {
    parent.parentInfo->decorator();
  }
}

void TarnwickClassInfo::createEnumWrappers(const QMetaObject* meta)
{
  if (!TarnwickClassRegistry::instance()) {
    return;
  }
  for (int i = meta->enumeratorOffset(); i < meta->enumeratorCount(); i++) {
    const QMetaEnum enumerator = meta->enumerator(i);
    if (ownEnumType(enumerator.name())) {
      // The wrapper re-declares an enum or flags type that Qt's meta object has too
      // (QDateTimeEdit's Sections): one type per name, so that its values, its flags and its
      // parameters are one family, of the type Python finds on the class.
      continue;
    }
    TarnwickObjectPtr type;
    type.setNewRef(TarnwickClassRegistry::createNewTarnwickEnumWrapper(enumerator.name(), classWrapper()));
    if (!type) {
      // Python could not make the type: skip this enumerator.
      PyErr_Clear();
      continue;
    }
    for (int k = 0; k < enumerator.keyCount(); k++) {
      TarnwickObjectPtr value;
      value.setNewRef(TarnwickClassRegistry::createEnumValueInstance(type, uint(enumerator.value(k))));
      const QByteArray key = escapeReservedNames(QByteArray(enumerator.key(k)));
      if (!value || PyObject_SetAttrString(type, key.constData(), value) < 0) {
        PyErr_Clear();
      }
    }
    // A module's global namespace is no C++ scope: its enums go by their plain names.
    TarnwickEnumRange::add(type, _globalNamespaceWrappers.contains(this) ? QByteArray() : _qualifiedName, enumerator);
    _enumTypes.append(type);
  }
}

PyObject* TarnwickClassInfo::ownEnumType(const char* name)
{
  for (const TarnwickObjectPtr& type : qAsConst(_enumTypes)) {
    if (qstrcmp(reinterpret_cast<PyTypeObject*>(type.object())->tp_name, name) == 0) {
      return type.object();
    }
  }
  return nullptr;
}

PyObject* TarnwickClassInfo::findEnumWrapper(const char* name)
{
  if (!_enumTypesCreated) {
    decorator();
  }
  if (PyObject* type = ownEnumType(name)) {
    return type;
  }
  // An enum known only through its flags (Qt::MouseButton): its values are the flags type's.
  for (const TarnwickObjectPtr& type : qAsConst(_enumTypes)) {
    if (TarnwickEnumRange::standsForItsEnum(type.object(), name)) {
      return type.object();
    }
  }
  for (const ParentClassInfo& parent : qAsConst(_parentClasses)) {
    if (PyObject* type = parent.parentInfo->findEnumWrapper(name)) {
      return type;
    }
  }
  return nullptr;
}

PyObject* TarnwickClassInfo::findEnumWrapper(const QByteArray& typeName, TarnwickClassInfo* localScope, bool* isUnscoped)
{
  if (isUnscoped) {
    *isUnscoped = true;
  }
  const int scope = int(typeName.lastIndexOf("::"));
  if (scope == -1) {
    if (localScope) {
      if (PyObject* type = localScope->findEnumWrapper(typeName.constData())) {
        return type;
      }
    }
    for (TarnwickClassInfo* info : qAsConst(_globalNamespaceWrappers)) {
      if (PyObject* type = info->findEnumWrapper(typeName.constData())) {
        return type;
      }
    }
    return nullptr;
  }
  if (isUnscoped) {
    *isUnscoped = false;
  }
  TarnwickClassRegistry* classes = TarnwickClassRegistry::instance();
  TarnwickClassInfo* info = classes ? classes->getClassInfo(typeName.left(scope)) : nullptr;
  return info ? info->findEnumWrapper(typeName.mid(scope + 2).constData()) : nullptr;
}
