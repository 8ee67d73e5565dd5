// The registry of wrapped classes: lookups by name with lazy imports, further base classes,
// down-cast hooks, enum types, and decorator objects whose public slots add constructors,
// destructors, static functions and instance methods to the classes their slot names name.
#include "TarnwickClassRegistry.h"

#include "TarnwickClassInfo.h"
#include "TarnwickDiagnostics.h"
#include "TarnwickMethodInfo.h"
#include "TarnwickObjectPtr.h"
#include "TarnwickSlotInfo.h"

#include <QMetaMethod>

#include <cstring>

namespace {

// True while a lazy import runs, so that lookups made by the imported module do not
// start further lazy imports.
bool s_lazyImportRunning = false;

}  // namespace

TarnwickClassRegistry::TarnwickClassRegistry(QObject* decoratorOwner)
  : _decoratorOwner(decoratorOwner)
{
  _instance = this;
}

TarnwickClassRegistry::~TarnwickClassRegistry()
{
  _instance = nullptr;
}

void TarnwickClassRegistry::deleteClassInfos()
{
  TarnwickClassInfo::clearGlobalNamespaceWrappers();
  for (RecentName& recent : _recentNames) {
    recent = RecentName();
  }
  qDeleteAll(_knownClassInfos);
  _knownClassInfos.clear();
  nextRecordsGeneration();
}

// ---------------------------------------------------------------- lookups

TarnwickClassInfo* TarnwickClassRegistry::lookupClassInfoAndCreateIfNotPresent(const char* className, bool* created)
{
  const QByteArray name(className);
  // One hash lookup whether the record exists or is made here (every registration asks).
  TarnwickClassInfo*& info = _knownClassInfos[name];
  if (created) {
    *created = !info;
  }
  if (!info) {
    info = new TarnwickClassInfo();
    info->setupCPPObject(name);
    nextRecordsGeneration();
  }
  return info;
}

TarnwickClassInfo* TarnwickClassRegistry::getClassInfo(const QByteArray& className)
{
  const char* address = className.constData();
  RecentName& recent = _recentNames[(reinterpret_cast<quintptr>(address) >> 4) % RecentNameCount];
  if (recent.address == address && recent.name.size() == className.size() &&
      memcmp(recent.name.constData(), address, size_t(className.size())) == 0) {
    return recent.info;
  }
  TarnwickClassInfo* info = _knownClassInfos.value(className);
  if (info) {
    // Only found records are kept: a class registered later is found then. The copy is deep
    // when the name only views text it does not own.
    recent.address = address;
    const bool ownsText = const_cast<QByteArray&>(className).data_ptr().d_ptr() != nullptr;
    recent.name = ownsText ? className : QByteArray(address, className.size());
    recent.info = info;
  }
  if (info || s_lazyImportRunning) {
    return info;
  }
  auto lazy = _knownLazyClasses.constFind(className);
  if (lazy == _knownLazyClasses.constEnd()) {
    return nullptr;
  }
  const QByteArray moduleName = lazy.value();
  s_lazyImportRunning = true;
  TarnwickObjectPtr module;
  module.setNewRef(PyImport_ImportModule(moduleName.constData()));
  s_lazyImportRunning = false;
  info = _knownClassInfos.value(className);
  if (!info) {
    TarnwickDiagnostics::line("Tarnwick lazy import " + moduleName + " did not resolve " + className);
  }
  return info;
}

TarnwickClassInfo* TarnwickClassRegistry::getClassInfo(const QMetaObject* metaObject)
{
  const char* name = metaObject->className();
  return getClassInfo(QByteArray::fromRawData(name, qstrlen(name)));
}

void TarnwickClassRegistry::registerLazyClass(const QByteArray& name, const QByteArray& moduleToImport)
{
  _knownLazyClasses.insert(name, moduleToImport);
}

void TarnwickClassRegistry::registerQObjectClassNames(const QStringList& names)
{
  for (const QString& name : names) {
    _knownQObjectClassNames.insert(name.toUtf8(), true);
  }
}

bool TarnwickClassRegistry::addParentClass(const char* className, const char* parentClassName, int offset)
{
  TarnwickClassInfo* info = _knownClassInfos.value(QByteArray(className));
  if (!info) {
    return false;
  }
  info->addParentClass(TarnwickClassInfo::ParentClassInfo(lookupClassInfoAndCreateIfNotPresent(parentClassName), offset));
  return true;
}

void TarnwickClassRegistry::addPolymorphicHandler(const char* className, TarnwickDownCastHook* hook)
{
  lookupClassInfoAndCreateIfNotPresent(className)->addPolymorphicHandler(hook);
}

void TarnwickClassRegistry::clearNotFoundCachedMembers()
{
  for (TarnwickClassInfo* info : qAsConst(_knownClassInfos)) {
    info->clearNotFoundCachedMembers();
  }
}

// ---------------------------------------------------------------- enum types

PyObject* TarnwickClassRegistry::createNewTarnwickEnumWrapper(const char* enumName, PyObject* parent)
{
  TarnwickObjectPtr dict;
  dict.setNewRef(PyDict_New());
  if (parent) {
    TarnwickObjectPtr moduleName;
    moduleName.setNewRef(PyObject_GetAttrString(parent, "__module__"));
    if (moduleName) {
      PyDict_SetItemString(dict, "__module__", moduleName);
    }
    PyErr_Clear();
  }
  TarnwickObjectPtr name;
  name.setNewRef(PyUnicode_FromString(enumName));
  TarnwickObjectPtr bases;
  bases.setNewRef(PyTuple_Pack(1, reinterpret_cast<PyObject*>(&PyLong_Type)));
  TarnwickObjectPtr args;
  args.setNewRef(PyTuple_Pack(3, name.object(), bases.object(), dict.object()));
  return PyObject_Call(reinterpret_cast<PyObject*>(&PyType_Type), args, nullptr);
}

PyObject* TarnwickClassRegistry::createEnumValueInstance(PyObject* enumType, unsigned int value)
{
  return PyObject_CallFunction(enumType, "i", int(value));
}

// ---------------------------------------------------------------- decorators

void TarnwickClassRegistry::addDecorators(QObject* decoratorObject, int decoratorKinds)
{
  if (!decoratorObject) {
    return;
  }
  // The runtime owns decorator objects from now on.
  decoratorObject->setParent(_decoratorOwner);

  const QMetaObject* meta = decoratorObject->metaObject();
  for (int i = 0; i < meta->methodCount(); i++) {
    const QMetaMethod method = meta->method(i);
    if ((method.methodType() != QMetaMethod::Method && method.methodType() != QMetaMethod::Slot)
        || method.access() != QMetaMethod::Public) {
      continue;
    }
    // The signature is parsed only for a slot of an accepted kind: a class's wrapper object is
    // scanned for its constructors and destructor alone when the class is first used.
    const QByteArray name = method.name();
    const bool constructor = name.startsWith("new_");
    const bool destructor = !constructor && name.startsWith("delete_");
    const bool staticMethod = !constructor && !destructor && name.startsWith("static_");
    const int kind = constructor ? DecoConstructors
                     : destructor ? DecoDestructors
                     : staticMethod ? DecoStaticMethods
                                    : DecoInstanceMethods;
    if (!(decoratorKinds & kind)) {
      continue;
    }
    const TarnwickMethodInfo* info = TarnwickMethodInfo::getCachedMethodInfo(method, nullptr);
    auto makeSlot = [&](TarnwickSlotInfo::SlotKind kind) {
      return new TarnwickSlotInfo(*info, i, decoratorObject, kind, method, 0);
    };
    // A slot name spells a nested class's "::" as "__".
    auto namedClass = [this](QByteArray className) {
      return lookupClassInfoAndCreateIfNotPresent(className.replace("__", "::").constData());
    };
    if (constructor) {
      if (info->parameterInfos().at(0).pointerDepth == 1) {
        namedClass(name.mid(4))->addConstructor(makeSlot(TarnwickSlotInfo::ClassDecoratorSlot));
      }
    } else if (destructor) {
      namedClass(name.mid(7))->setDestructor(makeSlot(TarnwickSlotInfo::ClassDecoratorSlot));
    } else if (staticMethod) {
      const int start = TarnwickSlotInfo::staticMethodNameStart(name);
      namedClass(start == 7 ? name.mid(7) : name.mid(7, start - 8))
        ->addDecoratorSlot(makeSlot(TarnwickSlotInfo::ClassDecoratorSlot));
    } else {
      const auto& params = info->parameterInfos();
      if (params.size() >= 2 && params.at(1).pointerDepth == 1) {
        lookupClassInfoAndCreateIfNotPresent(params.at(1).plainTypeName.constData())
          ->addDecoratorSlot(makeSlot(TarnwickSlotInfo::InstanceDecoratorSlot));
      }
    }
  }
}
