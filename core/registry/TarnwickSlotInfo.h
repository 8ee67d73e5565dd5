#pragma once
// One callable C++ method overload as Python sees it: a parsed signature plus what is
// needed to invoke it through Qt's meta-call interface. Overloads of one Python name
// form a singly linked chain.
#include "TarnwickMethodInfo.h"
#include "TarnwickObjectPtr.h"
#include "TarnwickThreadContext.h"

#include <QObject>
#include <QStringList>

class TARNWICK_EXPORT TarnwickSlotInfo : public TarnwickMethodInfo
{
public:
  enum SlotKind {
    MetaObjectSlot = 0,         //!< method of the object's own meta object, called on the object
    InstanceDecoratorSlot = 1,  //!< decorator slot taking the C++ object as first argument
    ClassDecoratorSlot = 2      //!< constructor, destructor or static slot, called without an object
  };

  //! The largest argument list a slot call fills: the return value and 31 parameters.
  static constexpr int MaxInvocationArguments = 32;

  TarnwickSlotInfo(const TarnwickMethodInfo& info, int slotIndex, QObject* decoratorObject,
                   SlotKind kind, const QMetaMethod& metaMethod, int baseOffset = 0);
  //! A copy of one overload (same method, index, decorator and kind), not linked.
  TarnwickSlotInfo(const TarnwickSlotInfo& other);
  TarnwickSlotInfo& operator=(const TarnwickSlotInfo&) = delete;

  int slotIndex() const { return _slotIndex; }
  TarnwickSlotInfo* nextOverload() const { return _nextOverload; }
  void setNextOverload(TarnwickSlotInfo* next)
  {
    _nextOverload = next;
    _laterOverloadOfSameLength = Unknown;
  }
  QObject* decoratorObject() const { return _decoratorObject; }
  SlotKind slotKind() const { return _slotKind; }
  const QMetaMethod& metaMethod() const { return _metaMethod; }
  int baseOffset() const { return _baseOffset; }
  void setBaseOffset(int offset) { _baseOffset = offset; }

  //! A slot of a decorator object that takes the wrapped object as first argument.
  bool isInstanceDecorator() const { return _decoratorObject && _slotKind == InstanceDecoratorSlot; }
  //! A constructor, destructor or static slot of a decorator object.
  bool isClassDecorator() const { return _decoratorObject && _slotKind == ClassDecoratorSlot; }
  //! Index in parameterInfos() of the first argument a Python caller supplies.
  int firstPythonArgumentIndex() const { return isInstanceDecorator() ? 2 : 1; }
  //! The number of arguments a Python caller gives the overload.
  int pythonArgumentCount() const { return parameterCount() - firstPythonArgumentIndex(); }
  //! Whether an overload after this one in its chain takes as many arguments from Python.
  //! Worked out on the first ask and kept: the overload choice asks on every call.
  bool hasLaterOverloadOfSameLength() const
  {
    if (_laterOverloadOfSameLength == Unknown) {
      _laterOverloadOfSameLength = findLaterOverloadOfSameLength() ? Yes : No;
    }
    return _laterOverloadOfSameLength == Yes;
  }

  //! Whether the slot's argument list fits into the invocation array; otherwise sets a
  //! Python TypeError and returns false, so that the call is refused.
  bool checkInvocationArgumentCount() const;

  QString fullSignature(bool skipReturnValue = false, int optionalArgsIndex = -1) const;
  QByteArray slotName(bool removeDecorationPrefix = false) const;
  QByteArray signature() const;
  QStringList overloads(bool skipReturnValue = false) const;
  QList<ParameterInfo> arguments() const;
  QByteArray getImplementingClassName() const;
  //! Where the method name starts in a "static_" + class name + "_" + method slot name; a
  //! nested class's name joins its parts with "__" (static_QPainter__PixmapFragment_create).
  static int staticMethodNameStart(const QByteArray& slotName);

  //! Invokes the slot through object's meta-call entry; releases the interpreter lock
  //! around the call when the slot and the global switch both allow it, noting meanwhile that
  //! the call works on calledObject (the object called as its wrapper holds it, if any), which a
  //! deletion waits for. Inline: every call from Python passes here, straight on to the
  //! wrapper's meta call.
  static void invokeQtMethod(QObject* object, TarnwickSlotInfo* slot, void** argumentList,
                             const void* calledObject = nullptr)
  {
    if (slot->allowThreads() && _globalShouldAllowThreads) {
      if (calledObject) {
        // The note is made before the lock is given up and let go of once the saver has taken
        // it back, on return and when an exception leaves the call.
        const TarnwickCallWithoutLock call(calledObject);
        TarnwickThreadStateSaver saver;
        slot->metaCall(object, argumentList);
      } else {
        TarnwickThreadStateSaver saver;
        slot->metaCall(object, argumentList);
      }
    } else {
      slot->metaCall(object, argumentList);
    }
  }

  //! Invokes the slot through object's meta-call entry with the interpreter lock kept, for a
  //! call that must not hand it off: a value's destructor, which its meta type's destroy runs
  //! with the lock held too, as a QObject that a wrapper deletes is.
  static void invokeQtMethodHoldingLock(QObject* object, TarnwickSlotInfo* slot, void** argumentList)
  {
    slot->metaCall(object, argumentList);
  }

  static void setGlobalShouldAllowThreads(bool flag) { _globalShouldAllowThreads = flag; }
  static bool getGlobalShouldAllowThreads() { return _globalShouldAllowThreads; }

  //! Deletes this slot info and every one after it in its chain.
  void deleteOverloadsAndThis();

  //! A summary of the signature that the call path works out on the first call and keeps
  //! here (0 until then), so that later calls do not walk the parameters again. Only the
  //! call path reads it.
  quint64 callPlan() const { return _callPlan; }
  void setCallPlan(quint64 plan) const { _callPlan = plan; }

private:
  bool findLaterOverloadOfSameLength() const;
  void findStaticMetaCall();
  //! The meta call of the slot on object. A method of a class moc has seen is called through
  //! its class's static meta call, as Qt's own invoke does, rather than down the chain of
  //! qt_metacall overrides from the object's most derived class.
  void metaCall(QObject* object, void** argumentList) const
  {
    if (_staticMetaCall) {
      _staticMetaCall(object, QMetaObject::InvokeMetaMethod, _staticMetaCallIndex, argumentList);
    } else {
      object->qt_metacall(QMetaObject::InvokeMetaMethod, _slotIndex, argumentList);
    }
  }

  int _slotIndex;
  TarnwickSlotInfo* _nextOverload = nullptr;
  QObject* _decoratorObject;
  SlotKind _slotKind;
  QMetaMethod _metaMethod;
  int _baseOffset;
  QMetaObject::Data::StaticMetacallFunction _staticMetaCall = nullptr;
  int _staticMetaCallIndex = 0;
  mutable quint64 _callPlan = 0;
  // Linking an overload after this one forgets the answer. An overload further up the chain
  // may keep a "no" that a later link made untrue: the choice then only forgoes a shortcut.
  enum Answer : qint8 { Unknown, Yes, No };
  mutable Answer _laterOverloadOfSameLength = Unknown;

  static bool _globalShouldAllowThreads;
};
