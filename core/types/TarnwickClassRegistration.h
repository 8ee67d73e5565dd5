#pragma once
// Class registration: gives each registered class its Python class object in the package
// module the registration names (also in "Qt" for the Qt packages), and publishes the enums
// and static functions of namespace wrappers as module-level names.
//
// The types layer's part of the runtime's private part; instance() is null before start-up
// and after cleanup.
#include "TarnwickExport.h"
#include "TarnwickObjectPtr.h"
#include "TarnwickRegistrationTypes.h"

#include <QByteArray>
#include <QHash>
#include <QList>
#include <QSet>

class QMetaObject;
class TarnwickClassInfo;
class TarnwickClassRegistry;

class TARNWICK_EXPORT TarnwickClassRegistration
{
public:
  //! The running runtime's class registration, else null.
  static TarnwickClassRegistration* instance() { return _instance; }
  //! Registers a class the wrapping met before any registration did, without package: the
  //! QObject class of the meta object, or (for a null one) the C++ class of the name.
  static void registerClassMetWhileWrapping(const QMetaObject* metaObject, const char* className);

  void registerClass(const QMetaObject* metaObject, const char* package = nullptr,
                     TarnwickWrapperMaker* wrapperMaker = nullptr, TarnwickShellBinder* shellBinder = nullptr,
                     PyObject* module = nullptr, int protocolFlags = 0);
  void registerCPPClass(const char* className, const char* parentClassName = nullptr, const char* package = nullptr,
                        TarnwickWrapperMaker* wrapperMaker = nullptr, TarnwickShellBinder* shellBinder = nullptr,
                        PyObject* module = nullptr, int protocolFlags = 0);
  //! Publishes the enums and static functions of a namespace wrapper as module-level names.
  void registerGlobalNamespace(const char* className, const char* package, TarnwickWrapperMaker* wrapperMaker,
                               const QMetaObject& metaObject, PyObject* module = nullptr);
  //! The package module runtime module name + "." + package ("private" for none); borrowed.
  PyObject* packageByName(const char* package);
  //! The full name ("Tarnwick.QtGui") of a package other than module that holds name (a class,
  //! made or not, or another attribute): the first in the order of the package names, leaving out
  //! the union package "Qt" and the classes without package. Empty when none does.
  QByteArray otherPackageHolding(PyObject* module, const QByteArray& name) const;
  //! What an attribute error of a package module says of a name it lacks, after a colon: the
  //! package that holds it ("it is in Tarnwick.QtGui"), or what to write instead (the names
  //! elsewhere). Empty when neither is known.
  QByteArray missingNameHint(PyObject* module, const QByteArray& name) const;
  //! The same for a name the namespace class of a package lacks (the class of its global enums,
  //! which a star import brings under the package's name, "QtCore"): when the package holds the
  //! name, that the package module is meant and how to reach it. Empty for another class.
  QByteArray namespaceMissingHint(const TarnwickClassInfo* info, const QByteArray& name) const;
  //! Notes that a binding library registered classes in the package (and so in "Qt" for a Qt
  //! package): until then a Qt package holds only the built-in value types, and a class
  //! missing from it tells the script that the host has not registered the bindings.
  void markPackageBound(const char* package);

  //! Makes the class object now when a module is handed over, else on first use.
  void registerClassWrapper(TarnwickClassInfo* info, const char* package, PyObject* module);
  void createTarnwickClassWrapper(TarnwickClassInfo* info, const char* package, PyObject* module = nullptr);
  PyObject* createNewTarnwickClassWrapper(TarnwickClassInfo* info, PyObject* module, const QByteArray& pythonName);
  //! The class info handed over to the class object being allocated; read once.
  TarnwickClassInfo* currentClassInfoForClassWrapperCreation();

  //! The runtime module ("Tarnwick" unless the host names it) and its name.
  TarnwickObjectPtr _runtimeModule;
  QByteArray _runtimeModuleName;
  //! Package name to its module (borrowed from sys.modules).
  QHash<QByteArray, PyObject*> _packages;

protected:
  explicit TarnwickClassRegistration(TarnwickClassRegistry& classes);
  ~TarnwickClassRegistration();
  TarnwickClassRegistration(const TarnwickClassRegistration&) = delete;
  TarnwickClassRegistration& operator=(const TarnwickClassRegistration&) = delete;

private:
  static void makeDeferredClassWrapper(TarnwickClassInfo* info);
  static PyObject* moduleGetattr(PyObject* module, PyObject* name);
  static PyObject* moduleDir(PyObject* module, PyObject*);
  //! The module's names, sorted, with those of the classes not made yet; withPrivate adds the
  //! names beginning with "_". A new reference, null with the error set.
  PyObject* moduleNames(PyObject* module, bool withPrivate);
  //! The package module of the classes of package, and "Qt" for the Qt packages.
  QList<PyObject*> publishingModules(const char* package);
  //! The names of the module's classes not made yet (the module answers for them from now on).
  QHash<QByteArray, TarnwickClassInfo*>& deferredNamesOf(PyObject* module);
  void addContextManagerMethods(TarnwickClassInfo* info);
  //! Whether the module is a Qt package that holds only the built-in value types.
  bool holdsOnlyBuiltins(PyObject* module) const;
  //! Whether the module holds name (a class, made or not, or another attribute).
  bool holds(PyObject* module, const QByteArray& name) const;

  TarnwickClassRegistry& _classes;
  //! Classes whose class object is still to be made, and the package that publishes it.
  QHash<TarnwickClassInfo*, QByteArray> _deferredPackages;
  //! Per package module (borrowed from sys.modules): name to class, of classes not made yet.
  QHash<PyObject*, QHash<QByteArray, TarnwickClassInfo*>> _deferredNames;
  //! The packages a binding library registered classes in (markPackageBound).
  QSet<QByteArray> _boundPackages;
  //! The namespace classes and the package module of each (borrowed from sys.modules).
  QHash<const TarnwickClassInfo*, PyObject*> _namespaceModules;
  //! Hand-over slot for the class object being created.
  TarnwickClassInfo* _currentClassInfoForClassWrapperCreation = nullptr;
  inline static TarnwickClassRegistration* _instance = nullptr;
};
