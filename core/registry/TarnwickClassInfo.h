#pragma once
// The runtime's record of one wrapped class: its name, parents with byte offsets,
// constructors and destructor, decorator provider, Python type, enum types, casts and copies.
// Its enum types are made in TarnwickClassInfoEnums.cpp; the conversion layer wraps copies of
// its values (TarnwickConv::ConvertQtValueToPython).
#include "TarnwickMemberInfo.h"
#include "TarnwickRegistrationTypes.h"
#include "TarnwickTypeIds.h"

#include <QByteArray>
#include <QMetaType>
#include <QHash>
#include <QList>
#include <QPair>
#include <QSet>
#include <QString>
#include <QStringList>

class QMetaObject;
class QMetaProperty;
class QObject;
class TarnwickOverrideCache;
class TarnwickSlotInfo;

class TARNWICK_EXPORT TarnwickClassInfo
{
public:
  typedef void ObjectRefCallback(void* object);
  //! The QObject a value of the class points into without owning it (a model index's model),
  //! or null; it must read the pointer only, never use it.
  typedef QObject* WatchedObjectCallback(const void* value);
  //! The name of the class Qt takes an object of the class for, by what the object's fields
  //! say (a style option's type and version, as qstyleoption_cast reads them); never null.
  typedef const char* FieldCastCallback(const void* object);

  //! One declared base class.
  struct ParentClassInfo
  {
    ParentClassInfo(TarnwickClassInfo* parent, int offset = 0) : parentInfo(parent), upcastOffset(offset) {}
    TarnwickClassInfo* parentInfo;
    int upcastOffset;  //!< bytes added to a pointer of this class to reach the base sub-object
  };

  TarnwickClassInfo();
  ~TarnwickClassInfo();
  Q_DISABLE_COPY(TarnwickClassInfo)

  // --- set-up and identity
  void setupQObject(const QMetaObject* meta);
  void setupCPPObject(const QByteArray& name);
  void setMetaObject(const QMetaObject* meta);
  const QByteArray& className() const;
  QByteArray unscopedClassName() const;
  static int findCharOffset(const char* s, char c);

  bool isQObject() const { return _isQObject; }
  int qtTypeId() const
  {
    const int id = _qtMetaType.id();
    return id ? id : TarnwickTypeId::Unknown;
  }
  //! The class's value meta type, invalid when it has none (kept: objects of the class are
  //! copied and destroyed through it on every call that hands one over).
  QMetaType qtMetaType() const { return _qtMetaType; }
  const QMetaObject* classMetaObject() const { return _classMetaObject; }
  //! The class object; a registered class whose object is still to be made gets it now.
  PyObject* classWrapper() { return _classWrapper ? _classWrapper : madeClassWrapper(); }
  //! The class object if it has been made, else null (never makes it).
  PyObject* existingClassWrapper() const { return _classWrapper; }
  void setClassWrapper(PyObject* object) { _classWrapper = object; }
  //! Whether the class was registered (its class object made or still to be made).
  bool isRegistered() const { return _classWrapper || _classWrapperDeferred; }
  //! The class object is made on first use, by the maker below.
  void deferClassWrapper() { _classWrapperDeferred = true; }
  //! Makes the class object of a deferred class (the types layer, which makes class objects,
  //! installs it; null after cleanup).
  typedef void ClassWrapperMaker(TarnwickClassInfo* info);
  static void setClassWrapperMaker(ClassWrapperMaker* maker) { _classWrapperMaker = maker; }
  TarnwickShellBinder* shellBinder() const { return _shellBinder; }
  void setShellBinder(TarnwickShellBinder* binder) { _shellBinder = binder; }
  int protocolFlags() const { return _protocolFlags; }
  void setProtocolFlags(int flags) { _protocolFlags = flags; }
  const QList<ParentClassInfo>& parentClasses() const { return _parentClasses; }
  void addParentClass(const ParentClassInfo& info) { _parentClasses.append(info); }
  const QList<TarnwickDownCastHook*>& downCastHooks() const { return _downCastHooks; }
  void addPolymorphicHandler(TarnwickDownCastHook* hook) { _downCastHooks.append(hook); }
  const QList<TarnwickClassInfo*>& nestedClasses() const { return _nestedClasses; }
  const QList<TarnwickObjectPtr>& enumTypes() const { return _enumTypes; }
  TarnwickWrapperMaker* decoratorProviderMaker() const { return _decoratorProviderMaker; }

  // --- decorator provider, constructors, destructor
  void setDecoratorProvider(TarnwickWrapperMaker* maker);
  QObject* decorator();
  TarnwickSlotInfo* constructors();
  void addConstructor(TarnwickSlotInfo* slot);
  TarnwickSlotInfo* destructor();
  void setDestructor(TarnwickSlotInfo* slot);
  void addDecoratorSlot(TarnwickSlotInfo* slot);
  TarnwickSlotInfo* getCopyConstructor();

  // --- class relations and casts
  void addNestedClass(TarnwickClassInfo* nested);
  static void addGlobalNamespaceWrapper(TarnwickClassInfo* info);
  static void clearGlobalNamespaceWrappers();
  //! By name: for a name Python code gives (QObject.inherits); conversions use the record form.
  bool inherits(const char* name);
  bool inherits(const TarnwickClassInfo* other) const;
  //! The pointer ptr, an object of this class, as the class `target` sees it (its base part
  //! at the declared offset), else null when this class does not derive from target.
  void* castTo(void* ptr, const TarnwickClassInfo* target) const;
  void* castDownIfPossible(void* ptr, TarnwickClassInfo** resultInfo);

  // --- reference counting
  void setReferenceCounting(ObjectRefCallback* ref, ObjectRefCallback* unref);
  ObjectRefCallback* referenceCountingRefCB();
  ObjectRefCallback* referenceCountingUnrefCB();

  // --- the QObject a value depends on: its wrapper watches it (TarnwickInstanceWrapper.h)
  void setWatchedObjectCallback(WatchedObjectCallback* callback) { _watchedObjectCallback = callback; }
  WatchedObjectCallback* watchedObjectCallback() const { return _watchedObjectCallback; }

  // --- the class Qt takes an object for by its fields (TarnwickInstanceWrapper.h)
  void setFieldCastCallback(FieldCastCallback* callback) { _fieldCastCallback = callback; }
  //! The callback of the class or of the nearest base that has one, else null; *owner, when
  //! given, is set to the class whose callback it is.
  FieldCastCallback* fieldCastCallback(TarnwickClassInfo** owner = nullptr);

  // --- values and properties
  //! Copies the C++ value at ptr with its copy constructor; null when the class has
  //! none. The caller owns the copy, an object of *copiedInfo's class.
  void* copyWithCopyConstructor(void* ptr, TarnwickClassInfo** copiedInfo);
  bool supportsRichCompare();
  //! How Python hashes the class's objects, so that objects that compare equal hash equal.
  enum class Hashing : quint8
  {
    ByIdentity,  //!< compared by identity: the object's address
    ByValue,     //!< by the class's "__hash__" slot (Qt's qHash of the value)
    Refused,     //!< compared by value ("__eq__") with no hash of the value: unhashable
  };
  //! Found on first use, through the class and its bases, as supportsRichCompare finds the
  //! comparisons.
  Hashing hashing();
  TarnwickClassInfo* getClassInfoForProperty(const QString& name);
  PyObject* getPythonTypeForProperty(const QString& name);

  // --- help and member lists
  //! The human-readable help text: properties, constructors, slots, enums and signals.
  QString help();
  //! Every member name, without duplicates, in no particular order.
  QStringList memberList();
  //! Qt property names, then the fields exposed through "py_get_" getters.
  QStringList propertyList();
  //! Appends the Python names of the decorator provider's and explicit decorator slots.
  void listDecoratorSlotsFromDecoratorProvider(QStringList& list, bool onlyStatic);

  // --- collectors
  void recursiveCollectClassInfos(QList<TarnwickClassInfo*>& list);
  void recursiveCollectDecoratorObjects(QList<QObject*>& list);

  // --- member lookup
  TarnwickMemberInfo member(const char* name);
  //! member() for an attribute name given as a Python str. Answers for interned names (the
  //! names written in code) are kept by the str object itself, so a repeated attribute read
  //! costs one pointer lookup. The answer is valid until the next lookup on this class.
  //! utf8Name may be null: the name's UTF-8 form is then taken only if the answer is not kept.
  const TarnwickMemberInfo* memberForPythonName(PyObject* name, const char* utf8Name = nullptr);
  //! The chain the class attribute of a method calls (Class.method(object, ...)): the base
  //! implementation "py_q_<name>" of a virtual or protected method when there is one, else
  //! methodChain, the method's own. Kept per interned name like memberForPythonName.
  TarnwickSlotInfo* classAttributeChainForPythonName(PyObject* name, const char* utf8Name,
                                                     TarnwickSlotInfo* methodChain);
  //! The setter "py_set_<name>" of the field a write of the attribute goes through, else null.
  //! Kept per interned name like memberForPythonName: every attribute write asks.
  TarnwickSlotInfo* setterForPythonName(PyObject* name, const char* utf8Name);
  //! The methods a read and a write of a Qt property call, by whatever route (its attribute,
  //! setProperty() and property(), a meta property's write and read).
  struct PropertyMethods
  {
    //! The method chains of the functions its READ and WRITE name (TarnwickPropertyAccessors),
    //! else null (none recorded, or the class binds no such method).
    TarnwickSlotInfo* getter = nullptr;
    TarnwickSlotInfo* setter = nullptr;
    //! The WRITE function recorded where the class binds no method of it, else null: the
    //! bindings left it out, and the meta object's write would do what Python cannot call.
    const char* unboundSetter = nullptr;
  };
  //! Kept by the property: every property read and write asks. Valid until the next call.
  const PropertyMethods& propertyMethods(const QMetaProperty& property);
  void clearCachedMembers();
  void clearNotFoundCachedMembers();
  bool lookForPropertyAndCache(const char* name);
  //! The chain of the name's methods, whatever else the name means (a property hides it on
  //! objects); else NoMember.
  TarnwickMemberInfo methodMember(const char* name);
  //! What the cached enum value of a name is the key of, as C++ ranks the two: the key of an
  //! unscoped enum is a name of its class, a scoped enum's key only of its enum.
  enum EnumKeyRank { NoEnumKey, ScopedEnumKey, UnscopedEnumKey };
  //! Caches the value of the key of meta's enums that name is, only over one of a lower rank (of
  //! equal rank within one meta object, where the last one wins), and raises rank to the key stored.
  bool lookForEnumAndCache(const QMetaObject* meta, const char* name, EnumKeyRank& rank);
  //! Appends the overloads of name that the class and its bases offer to the chain ending at
  //! tail; belowLast is the last one a class below it (the one looked up, down to it) added.
  TarnwickSlotInfo* recursiveFindDecoratorSlotsFromDecoratorProvider(const char* name, TarnwickSlotInfo* tail, bool& found,
                                                                     QHash<QByteArray, TarnwickMemberInfo>& cache, int upcastOffset,
                                                                     TarnwickSlotInfo* belowLast = nullptr);
  TarnwickSlotInfo* findDecoratorSlotsFromDecoratorProvider(const char* name, TarnwickSlotInfo* tail, bool& found,
                                                            QHash<QByteArray, TarnwickMemberInfo>& cache, int upcastOffset,
                                                            TarnwickSlotInfo* belowLast);
  TarnwickSlotInfo* findDecoratorSlots(const char* name, TarnwickSlotInfo* tail, bool& found,
                                       QHash<QByteArray, TarnwickMemberInfo>& cache, int upcastOffset);
  static QByteArray escapeReservedNames(const QByteArray& name);

  // --- enum types (TarnwickClassInfoEnums.cpp)
  void createEnumWrappers(const QObject* decoratorProvider);
  void createEnumWrappers(const QMetaObject* meta);
  //! The class's own Python enum type of that name (of its meta object or its wrapper), else null.
  PyObject* ownEnumType(const char* name);
  PyObject* findEnumWrapper(const char* name);
  static PyObject* findEnumWrapper(const QByteArray& typeName, TarnwickClassInfo* localScope, bool* isUnscoped = nullptr);

private:
  void updateRefCountingCBs();

  QHash<QByteArray, TarnwickMemberInfo> _memberCache;
  //! Answers by interned Python name; each key holds a reference. Emptied with _memberCache.
  QHash<PyObject*, TarnwickMemberInfo> _pythonNameCache;
  //! Names lately answered from _pythonNameCache and their entries, a slot per name picked
  //! by its address: a loop reads a few names over and over. Emptied whenever the cache
  //! changes, since an insert may move its entries.
  struct RecentName
  {
    PyObject* name = nullptr;
    const TarnwickMemberInfo* answer = nullptr;
  };
  static constexpr int RecentNameSlots = 8;
  RecentName _recentNames[RecentNameSlots];
  static int recentNameSlot(PyObject* name) { return int((quintptr(name) >> 4) & (RecentNameSlots - 1)); }
  void forgetRecentNames();
  TarnwickMemberInfo _uncachedAnswer;
  //! classAttributeChainForPythonName's answers; keys hold references. Emptied with it.
  QHash<PyObject*, TarnwickSlotInfo*> _classAttributeChains;
  //! setterForPythonName's answers, null ones too; keys hold references. Emptied with it.
  QHash<PyObject*, TarnwickSlotInfo*> _settersByPythonName;
  //! propertyMethods()'s answers, by the meta object declaring the property and its index there.
  //! Emptied with the Python names' caches.
  QHash<QPair<const QMetaObject*, int>, PropertyMethods> _propertyMethods;
  //! The method of the prefixed name ("py_q_", "py_set_", "py_get_"), else null, kept in cache by the
  //! interned name it was asked for.
  TarnwickSlotInfo* prefixedMethodForPythonName(QHash<PyObject*, TarnwickSlotInfo*>& cache, const char* prefix,
                                                PyObject* name, const char* utf8Name);
  void clearPythonNameCache();
  //! Moves a method or signal chain of a dropped cache entry to _retiredChains.
  void retireChainOf(const TarnwickMemberInfo& info);
  TarnwickSlotInfo* _constructorChain = nullptr;
  TarnwickSlotInfo* _destructorSlot = nullptr;
  ObjectRefCallback* _refCallback = nullptr;
  ObjectRefCallback* _unrefCallback = nullptr;
  WatchedObjectCallback* _watchedObjectCallback = nullptr;
  FieldCastCallback* _fieldCastCallback = nullptr;
  QList<TarnwickSlotInfo*> _decoratorSlots;
  QList<TarnwickObjectPtr> _enumTypes;
  const QMetaObject* _classMetaObject = nullptr;
  QByteArray _qualifiedName;
  QList<ParentClassInfo> _parentClasses;
  QList<TarnwickDownCastHook*> _downCastHooks;
  QList<TarnwickClassInfo*> _nestedClasses;
  QObject* _decoratorProvider = nullptr;
  TarnwickWrapperMaker* _decoratorProviderMaker = nullptr;
  PyObject* _classWrapper = nullptr;
  bool _classWrapperDeferred = false;
  inline static ClassWrapperMaker* _classWrapperMaker = nullptr;
  PyObject* madeClassWrapper();
  TarnwickShellBinder* _shellBinder = nullptr;
  QMetaType _qtMetaType;
  int _protocolFlags = 0;
  bool _isQObject = false;
  bool _enumTypesCreated = false;
  bool _richCompareProbed = false;
  bool _hashingProbed = false;
  Hashing _hashing = Hashing::ByIdentity;
  bool _inheritDownCastHooks = true;
  bool _inheritRefCallbacks = true;
  bool _destructorSlotOwned = false;
  // Overload chains replaced in the cache stay alive while slot objects may point into them.
  QList<TarnwickSlotInfo*> _retiredChains;

  static QList<TarnwickClassInfo*> _globalNamespaceWrappers;
  static QSet<QByteArray> _reservedNames;
};

//! The record of a Python subclass of a wrapped class.
class TARNWICK_EXPORT TarnwickDynamicClassInfo
{
public:
  TarnwickDynamicClassInfo() = default;
  ~TarnwickDynamicClassInfo();
  Q_DISABLE_COPY(TarnwickDynamicClassInfo)

  const QMetaObject* dynamicMetaObject = nullptr;
  TarnwickClassInfo* dynamicClassInfo = nullptr;  //!< owned
  //! What the class holds under the names of the functions Python may override, made on the
  //! first call of an override on one of its objects (types/TarnwickOverrideCache.h); owned by
  //! the class object, which frees it when it goes.
  TarnwickOverrideCache* overrideCache = nullptr;
};
