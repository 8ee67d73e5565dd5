#pragma once
// The registry of wrapped classes: every class info by name, the names declared as QObject
// classes, the classes a module import provides on first use, and the decorator objects
// that add methods to registered classes.
//
// The runtime's private part is made of one such part per layer; this is the registry's. A
// layer reaches its part through instance(), which is null before start-up and after cleanup.
#include "TarnwickExport.h"
#include "TarnwickRegistrationTypes.h"

#include <QByteArray>
#include <QHash>
#include <QStringList>

class QMetaObject;
class QObject;
class TarnwickClassInfo;

class TARNWICK_EXPORT TarnwickClassRegistry
{
public:
  //! The running runtime's registry, else null.
  static TarnwickClassRegistry* instance() { return _instance; }

  TarnwickClassInfo* getClassInfo(const QByteArray& className);
  //! Counts the changes to the set of records: a new one, or all of them deleted. A lookup
  //! kept from an earlier count may be out of date (a class registered since, or a deleted
  //! record); one kept from the current count still holds. Never 0.
  static quint32 recordsGeneration() { return _recordsGeneration; }
  TarnwickClassInfo* getClassInfo(const QMetaObject* metaObject);
  //! The record of the class, made and set up as a C++ class when there is none (then
  //! *created, when given, is set true).
  TarnwickClassInfo* lookupClassInfoAndCreateIfNotPresent(const char* className, bool* created = nullptr);
  //! A module to import when the class is first asked for.
  void registerLazyClass(const QByteArray& name, const QByteArray& moduleToImport);
  void registerQObjectClassNames(const QStringList& names);
  bool isKnownQObjectClassName(const QByteArray& name) const { return _knownQObjectClassNames.contains(name); }
  void addPolymorphicHandler(const char* className, TarnwickDownCastHook* hook);
  bool addParentClass(const char* className, const char* parentClassName, int offset);
  //! Forgets the members that lookups did not find, in every class.
  void clearNotFoundCachedMembers();

  //! A new Python enum type (a subclass of int) named enumName, in parent's module.
  static PyObject* createNewTarnwickEnumWrapper(const char* enumName, PyObject* parent);
  //! The member of the enum type for the value (new reference).
  static PyObject* createEnumValueInstance(PyObject* enumType, unsigned int value);

  enum DecoratorKind {
    DecoStaticMethods = 1,
    DecoConstructors = 2,
    DecoDestructors = 4,
    DecoInstanceMethods = 8,
    DecoEverything = 0xffff
  };
  //! Registers the accepted slots of a decorator object; the decorator owner takes it.
  void addDecorators(QObject* decoratorObject, int decoratorKinds);
  //! The QObject that owns decorator objects and class wrapper objects (the runtime's).
  QObject* decoratorOwner() const { return _decoratorOwner; }

  //! Every registered class, owned.
  QHash<QByteArray, TarnwickClassInfo*> _knownClassInfos;
  //! Names declared as QObject classes.
  QHash<QByteArray, bool> _knownQObjectClassNames;
  //! Class name to the module to import when the class is first asked for.
  QHash<QByteArray, QByteArray> _knownLazyClasses;

protected:
  explicit TarnwickClassRegistry(QObject* decoratorOwner);
  ~TarnwickClassRegistry();
  //! Deletes every class info (the first step of shutdown).
  void deleteClassInfos();
  TarnwickClassRegistry(const TarnwickClassRegistry&) = delete;
  TarnwickClassRegistry& operator=(const TarnwickClassRegistry&) = delete;

private:
  static void nextRecordsGeneration()
  {
    if (++_recordsGeneration == 0) {
      _recordsGeneration = 1;
    }
  }
  //! Found records by the address of the name asked for. A name stored in a parameter, a
  //! class record or a meta object is asked for on every call that converts through it: an
  //! entry answers when the address, the length and the text match, comparing a few bytes
  //! instead of hashing the name. The entry holds its own copy of the text, which is what the
  //! text asked for is compared with, so a buffer reused for another name never answers
  //! wrongly. Records are never replaced or removed before deleteClassInfos empties these.
  struct RecentName
  {
    const char* address = nullptr;
    QByteArray name;
    TarnwickClassInfo* info = nullptr;
  };
  static constexpr int RecentNameCount = 64;
  RecentName _recentNames[RecentNameCount];
  QObject* _decoratorOwner;
  inline static TarnwickClassRegistry* _instance = nullptr;
  inline static quint32 _recordsGeneration = 1;
};
