// Decorator objects: QObjects whose public slots add constructors, destructors, static
// functions and instance methods to the classes their slot names name.
#include "TarnwickPrivate.h"

#include "TarnwickClassInfo.h"
#include "TarnwickSlotInfo.h"

#include <QMetaMethod>

// The mask 0xffff contains the bit of each decorator kind, so one object can mix constructors,
// destructors, static functions and instance methods.
void Tarnwick::addDecorators(QObject* object)
{
  _p->addDecorators(object, TarnwickPrivate::DecoEverything);
}

void Tarnwick::addClassDecorators(QObject* object)
{
  _p->addDecorators(object, TarnwickPrivate::DecoStaticMethods | TarnwickPrivate::DecoConstructors
                              | TarnwickPrivate::DecoDestructors);
}

// Slots prefixed new_, delete_ or static_ are skipped here, not taken as instance methods, because
// the prefix is tested before the kind.
void Tarnwick::addInstanceDecorators(QObject* object)
{
  _p->addDecorators(object, TarnwickPrivate::DecoInstanceMethods);
}

// Drops remembered misses in every registered class, so that a name once looked up in vain is
// searched for again.
void Tarnwick::clearNotFoundCachedMembers()
{
  for (TarnwickClassInfo* info : qAsConst(_p->_knownClassInfos)) {
    info->clearNotFoundCachedMembers();
  }
}

void TarnwickPrivate::addDecorators(QObject* decoratorObject, int decoratorKinds)
{
  if (!decoratorObject) {
    return;
  }
  // The runtime owns decorator objects from now on.
  decoratorObject->setParent(this);

  const QMetaObject* meta = decoratorObject->metaObject();
  // Starting at 0 includes inherited methods; QObject's deleteLater() gets this far, but has no
  // argument to name a class and so registers nothing.
  for (int i = 0; i < meta->methodCount(); i++) {
    const QMetaMethod method = meta->method(i);
    if ((method.methodType() != QMetaMethod::Method && method.methodType() != QMetaMethod::Slot)
        || method.access() != QMetaMethod::Public) {
      continue;
    }
    const TarnwickMethodInfo* info = TarnwickMethodInfo::getCachedMethodInfo(method, nullptr);
    auto makeSlot = [&](TarnwickSlotInfo::SlotKind kind) {
      return new TarnwickSlotInfo(*info, i, decoratorObject, kind, method, 0);
    };
    const QByteArray name = method.name();
    if (name.startsWith("new_")) {
      // Entry 0 describes the return value: a constructor slot must return a pointer, as in
      // Outer::Inner* new_Outer__Inner(), which yields the class name Outer::Inner.
      if ((decoratorKinds & DecoConstructors) && info->parameterInfos().at(0).pointerDepth == 1) {
        QByteArray className = name.mid(4);
        className.replace("__", "::");
        lookupClassInfoAndCreateIfNotPresent(className.constData())
          ->addConstructor(makeSlot(TarnwickSlotInfo::ClassDecoratorSlot));
      }
    } else if (name.startsWith("delete_")) {
      if (decoratorKinds & DecoDestructors) {
        QByteArray className = name.mid(7);
        className.replace("__", "::");
        lookupClassInfoAndCreateIfNotPresent(className.constData())
          ->setDestructor(makeSlot(TarnwickSlotInfo::ClassDecoratorSlot));
      }
    } else if (name.startsWith("static_")) {
      if (decoratorKinds & DecoStaticMethods) {
        const QByteArray rest = name.mid(7);
        // For static_QColor_mix, rest is "QColor_mix" and the underscore is at 6, giving the class
        // QColor.
        const int underscore = int(rest.indexOf('_'));
        const QByteArray className = underscore == -1 ? rest : rest.left(underscore);
        lookupClassInfoAndCreateIfNotPresent(className.constData())
          ->addDecoratorSlot(makeSlot(TarnwickSlotInfo::ClassDecoratorSlot));
      }
    } else if (decoratorKinds & DecoInstanceMethods) {
      const auto& params = info->parameterInfos();
      // Entry 1 is the first argument, the object worked on, whose type picks the class: void
      // mix(QColor* self, int n) has three entries and goes to QColor, while a first argument
      // passed by value is skipped.
      if (params.size() >= 2 && params.at(1).pointerDepth == 1) {
        lookupClassInfoAndCreateIfNotPresent(params.at(1).plainTypeName.constData())
          ->addDecoratorSlot(makeSlot(TarnwickSlotInfo::InstanceDecoratorSlot));
      }
    }
  }
}
