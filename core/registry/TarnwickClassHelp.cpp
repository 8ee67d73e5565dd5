// How a wrapped class describes itself: the help text that help() shows, and the plain
// member and property name lists that the wrappers' __dict__ is built from.
#include "TarnwickClassInfo.h"

#include "TarnwickSlotInfo.h"

#include <QMetaEnum>
#include <QMetaMethod>
#include <QMetaProperty>
#include <QObject>
#include <QSet>

// Builds its answers from Qt meta objects and from the slots of decorator providers. help() writes
// one text from the class's own meta object and its constructor chain. memberList() also walks the
// base classes, letting listDecoratorSlotsFromDecoratorProvider() append to a shared list, and
// propertyList() filters that result for getter slots. These queries are not passive: the first
// decorator() call on a class may create its provider, make its enum types and register
// constructor slots with the classes they name.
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
  TarnwickSlotInfo* constructorChain = constructors();
  if (!constructorChain) {
    decorator();
    constructorChain = constructors();
  }
  if (constructorChain) {
    text += "Constructors:\n";
    // The chain is not in order of registration: addConstructor() keeps the first slot in front
    // and puts later ones right behind it, so A, B, C added in turn print as A, C, B.
    for (TarnwickSlotInfo* o = constructorChain; o; o = o->nextOverload()) {
      text += o->fullSignature(false, -1) + "\n";
    }
  }
  text += "Slots:\n";
  text += "QString help()\n";
  text += "QString className()\n";
  if (_classMetaObject) {
    // Counting from 0 takes in the methods inherited from base meta objects. Provider slots are
    // not read here, so they show up in memberList() but not in this text.
    for (int i = 0; i < _classMetaObject->methodCount(); i++) {
      const QMetaMethod method = _classMetaObject->method(i);
      if ((method.methodType() == QMetaMethod::Method || method.methodType() == QMetaMethod::Slot) &&
          method.access() == QMetaMethod::Public) {
        const TarnwickMethodInfo* info = TarnwickMethodInfo::getCachedMethodInfo(method, this);
        // This slot lives for one iteration, just to format the signature, and joins no overload
        // chain.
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
  // The list holds this class and then its bases, depth first. A base reached by two paths appears
  // twice, which the set at the end absorbs.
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
      // A flags type adds only its own name, because its keys are those of the enum behind it.
      if (!enumerator.isFlag()) {
        for (int k = 0; k < enumerator.keyCount(); k++) {
          list << QString::fromLatin1(enumerator.key(k));
        }
      }
    }
  }
  for (TarnwickClassInfo* nested : qAsConst(_nestedClasses)) {
    // member() likewise answers a nested class only when it has a class object, so a name listed
    // here can be looked up.
    if (nested->classWrapper()) {
      list << QString::fromLatin1(nested->unscopedClassName());
    }
  }
  // Overloads and overridden methods repeat a name. The set removes the repeats but also loses the
  // order, so callers must not rely on it.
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
    // A getter slot acts as a property: "py_get_width" loses its 7-character prefix and gives
    // "width". A name that is also a Qt property is listed twice, as nothing removes duplicates
    // here.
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
    // Starting past QObject's own methods keeps the provider's deleteLater() and the like from
    // passing for members of the wrapped class.
    for (int i = QObject::staticMetaObject.methodCount(); i < meta->methodCount(); i++) {
      const QMetaMethod method = meta->method(i);
      if (method.access() != QMetaMethod::Public ||
          (method.methodType() != QMetaMethod::Method && method.methodType() != QMetaMethod::Slot)) {
        continue;
      }
      const QByteArray name = method.name();
      if (name.startsWith("static_")) {
        // The 8 covers "static_" and the "_" after the class name: for QTimer,
        // "static_QTimer_singleShot" is cut at 6 + 8 = 14, leaving "singleShot".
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
      // The search starts at 7, just past "static_", and the next "_" ends the class part. A name
      // without a second "_" stays whole.
      const int second = int(name.indexOf('_', 7));
      if (second != -1) {
        name = name.mid(second + 1);
      }
    }
    if (onlyStatic && !slot->isClassDecorator()) {
      continue;
    }
    list << QString::fromLatin1(name);
  }
}
