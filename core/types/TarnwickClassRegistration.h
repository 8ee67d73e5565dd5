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

class QMetaObject;
class TarnwickClassInfo;
class TarnwickClassRegistry;

class TARNWICK_EXPORT TarnwickClassRegistration
{
public:
  //! The running runtime's class registration, else null.
  static TarnwickClassRegistration* instance() { return _instance; }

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
  TarnwickClassRegistry& _classes;
  //! Hand-over slot for the class object being created.
  TarnwickClassInfo* _currentClassInfoForClassWrapperCreation = nullptr;
  inline static TarnwickClassRegistration* _instance = nullptr;
};
