// Class registration: the Python class object of each registered class in its package
// module, and the module-level names of namespaces.
#include "TarnwickClassRegistration.h"
#include "TarnwickThreadContext.h"
#include "TarnwickDiagnostics.h"

#include "TarnwickClassInfo.h"
#include "TarnwickClassRegistry.h"
#include "TarnwickClassWrapper.h"
#include "TarnwickNamesElsewhere.h"
#include "TarnwickProtocolFlags.h"

#include <QMetaEnum>
#include <QMetaMethod>
#include <QSet>

#include <algorithm>

namespace {

// Adds value to module under name with a reference of its own; false when refused.
bool addToModule(PyObject* module, const char* name, PyObject* value)
{
  Py_INCREF(value);
  if (PyModule_AddObject(module, name, value) < 0) {
    Py_DECREF(value);
    PyErr_Clear();
    return false;
  }
  return true;
}

// Writes the pending Python error as one line to standard error and clears it.
void reportAndClearError(const QByteArray& what)
{
  TarnwickObjectPtr raised;
  raised.setNewRef(PyErr_GetRaisedException());
  TarnwickObjectPtr text;
  if (raised) {
    text.setNewRef(PyObject_Str(raised));
  }
  const QByteArray line = what + ": " + QByteArray(text && PyUnicode_Check(text) ? PyUnicode_AsUTF8(text) : nullptr);
  PyErr_Clear();
  TarnwickDiagnostics::line(line);
}

}  // namespace

TarnwickClassRegistration::TarnwickClassRegistration(TarnwickClassRegistry& classes)
  : _classes(classes)
{
  _instance = this;
  TarnwickClassInfo::setClassWrapperMaker(&makeDeferredClassWrapper);
}

TarnwickClassRegistration::~TarnwickClassRegistration()
{
  TarnwickClassInfo::setClassWrapperMaker(nullptr);
  _instance = nullptr;
}

PyObject* TarnwickClassRegistration::packageByName(const char* package)
{
  const QByteArray name = (package && package[0]) ? QByteArray(package) : QByteArray("private");
  if (PyObject* module = _packages.value(name)) {
    return module;
  }
  const QByteArray moduleName = _runtimeModuleName + "." + name;
  PyObject* module = PyImport_AddModule(moduleName.constData());
  if (!module) {
    return nullptr;
  }
  // A package (an empty __path__; its classes are attributes): "from Tarnwick.QtCore import X"
  // then asks the import system for a submodule X where the module lacks X, and the runtime's
  // finder answers with the package that holds X.
  TarnwickObjectPtr emptyPath;
  emptyPath.setNewRef(PyList_New(0));
  if (!emptyPath || PyObject_SetAttrString(module, "__path__", emptyPath) < 0) {
    reportAndClearError("could not make " + moduleName + " a package");
  }
  _packages.insert(name, module);
  addToModule(_runtimeModule, name.constData(), module);
  return module;
}

QByteArray TarnwickClassRegistration::otherPackageHolding(PyObject* module, const QByteArray& name) const
{
  QList<QByteArray> packages = _packages.keys();
  std::sort(packages.begin(), packages.end());
  for (const QByteArray& package : std::as_const(packages)) {
    PyObject* other = _packages.value(package);
    if (other == module || package == "Qt" || package == "private") {
      continue;
    }
    if (holds(other, name)) {
      return _runtimeModuleName + "." + package;
    }
  }
  return QByteArray();
}

bool TarnwickClassRegistration::holds(PyObject* module, const QByteArray& name) const
{
  PyObject* dict = PyModule_GetDict(module);  // borrowed
  return _deferredNames.value(module).contains(name) || (dict && PyDict_GetItemString(dict, name.constData()));
}

QByteArray TarnwickClassRegistration::missingNameHint(PyObject* module, const QByteArray& name) const
{
  const QByteArray holder = name.startsWith('_') ? QByteArray() : otherPackageHolding(module, name);
  if (!holder.isEmpty()) {
    return "it is in " + holder;
  }
  return TarnwickNamesElsewhere::insteadOfName(name);
}

QByteArray TarnwickClassRegistration::namespaceMissingHint(const TarnwickClassInfo* info, const QByteArray& name) const
{
  PyObject* module = _namespaceModules.value(info);
  if (!module || name.startsWith('_')) {
    return QByteArray();
  }
  if (!holds(module, name)) {
    return missingNameHint(module, name);
  }
  const QByteArray moduleName(PyModule_GetName(module));
  const qsizetype dot = moduleName.lastIndexOf('.');
  return "this " + info->className() + " is the class of the global enums of the module " + moduleName +
         ", which a star import brings under the module's name: write 'from " + moduleName.left(dot) + " import " +
         moduleName.mid(dot + 1) + "' after it, or 'from " + moduleName + " import " + name + "'";
}

void TarnwickClassRegistration::markPackageBound(const char* package)
{
  const QByteArray name = (package && package[0]) ? QByteArray(package) : QByteArray("private");
  _boundPackages.insert(name);
  if (name.startsWith("Qt")) {
    _boundPackages.insert(QByteArrayLiteral("Qt"));
  }
}

bool TarnwickClassRegistration::holdsOnlyBuiltins(PyObject* module) const
{
  for (auto it = _packages.constBegin(); it != _packages.constEnd(); ++it) {
    if (it.value() == module) {
      return it.key().startsWith("Qt") && !_boundPackages.contains(it.key());
    }
  }
  return false;
}

// ---------------------------------------------------------------- registration

void TarnwickClassRegistration::registerClassMetWhileWrapping(const QMetaObject* metaObject, const char* className)
{
  if (!_instance) {
    return;
  }
  if (metaObject) {
    _instance->registerClass(metaObject, nullptr, nullptr, nullptr, nullptr, 0);
  } else {
    _instance->registerCPPClass(className, nullptr, nullptr, nullptr, nullptr, nullptr, 0);
  }
}

void TarnwickClassRegistration::registerClass(const QMetaObject* metaObject, const char* package,
                                    TarnwickWrapperMaker* wrapperMaker, TarnwickShellBinder* shellBinder,
                                    PyObject* module, int protocolFlags)
{
  bool first = true;
  // The walk goes up to the root, past classes that already have class objects, so
  // that implicit base classes land in the same package with the same flags.
  for (const QMetaObject* meta = metaObject; meta; meta = meta->superClass()) {
    TarnwickClassInfo* info = _classes.lookupClassInfoAndCreateIfNotPresent(meta->className());
    if (!info->isRegistered()) {
      // Stored before the class object exists: its allocation reads the flags.
      info->setProtocolFlags(protocolFlags);
      info->setupQObject(meta);
      registerClassWrapper(info, package, module);
      if (meta->superClass()) {
        info->addParentClass(
          TarnwickClassInfo::ParentClassInfo(_classes.lookupClassInfoAndCreateIfNotPresent(meta->superClass()->className()), 0));
      }
    } else if (first && (module || (package && package[0]))) {
      // A second registration publishes the class in another package or module.
      addToModule(module ? module : packageByName(package), meta->className(), info->classWrapper());
      if (!module && qstrncmp(package, "Qt", 2) == 0) {
        addToModule(packageByName("Qt"), meta->className(), info->classWrapper());
      }
    }
    if (first) {
      if (wrapperMaker) {
        info->setDecoratorProvider(wrapperMaker);
      }
      if (shellBinder) {
        info->setShellBinder(shellBinder);
      }
    }
    first = false;
  }
}

void TarnwickClassRegistration::registerCPPClass(const char* className, const char* parentClassName, const char* package,
                                       TarnwickWrapperMaker* wrapperMaker, TarnwickShellBinder* shellBinder,
                                       PyObject* module, int protocolFlags)
{
  bool created = false;
  TarnwickClassInfo* info = _classes.lookupClassInfoAndCreateIfNotPresent(className, &created);
  if (!info->isRegistered()) {
    info->setProtocolFlags(protocolFlags);
    // A record made just now is set up already; one named earlier (as a base class, say) may
    // find a meta type that Qt has registered since.
    if (!created) {
      info->setupCPPObject(QByteArray(className));
    }
    registerClassWrapper(info, package, module);
  }
  if (parentClassName && parentClassName[0]) {
    _classes.addParentClass(className, parentClassName, 0);
  }
  if (wrapperMaker) {
    info->setDecoratorProvider(wrapperMaker);
  }
  if (shellBinder) {
    info->setShellBinder(shellBinder);
  }
  if (info->existingClassWrapper()) {
    addContextManagerMethods(info);
  }
}

void TarnwickClassRegistration::addContextManagerMethods(TarnwickClassInfo* info)
{
  if (!(info->protocolFlags() & ProtocolContextManager)) {
    return;
  }
  // Copies "__enter__" and "__exit__" into the type's dictionary so that a with
  // statement, which looks them up on the type, finds them.
  PyObject* classObject = info->existingClassWrapper();
  auto* type = reinterpret_cast<PyTypeObject*>(classObject);
  for (const char* name : {"__enter__", "__exit__"}) {
    PyObject* member = PyObject_GetAttrString(classObject, name);
    if (member) {
      PyDict_SetItemString(type->tp_dict, name, member);
      Py_DECREF(member);
    }
    PyErr_Clear();
  }
  // Invalidates the interpreter's attribute cache for this type.
  PyType_Modified(type);
}

void TarnwickClassRegistration::registerClassWrapper(TarnwickClassInfo* info, const char* package, PyObject* module)
{
  const QByteArray& className = info->className();
  const int scope = int(className.indexOf("::"));
  if (scope > 0) {
    // Found on its outer class by name, whenever its class object is made.
    _classes.lookupClassInfoAndCreateIfNotPresent(className.left(scope).constData())->addNestedClass(info);
  }
  if (module) {
    // A module the host made and hands over: it gets its class objects now.
    createTarnwickClassWrapper(info, package, module);
    return;
  }
  // Making a class object costs the interpreter a walk of every special method name, and a
  // script uses a few of the hundreds of classes registered: each is made on first use (its
  // module's attribute, an object of it handed to Python, a base or nested class looked up).
  info->deferClassWrapper();
  _deferredPackages.insert(info, QByteArray(package ? package : ""));
  // A nested class is an attribute of its outer class, and of the union package "Qt" under its
  // full name ("QTextEdit::ExtraSelection"), there from the start like every other class.
  PyObject* const qtUnion = package && qstrncmp(package, "Qt", 2) == 0 ? packageByName("Qt") : nullptr;
  for (PyObject* target : publishingModules(package)) {
    if (scope <= 0 || target == qtUnion) {
      deferredNamesOf(target).insert(className, info);
    }
  }
}

QList<PyObject*> TarnwickClassRegistration::publishingModules(const char* package)
{
  QList<PyObject*> modules;
  if (PyObject* target = packageByName(package)) {
    modules << target;
  }
  if (package && qstrncmp(package, "Qt", 2) == 0) {
    if (PyObject* qt = packageByName("Qt")) {
      modules << qt;
    }
  }
  return modules;
}

QHash<QByteArray, TarnwickClassInfo*>& TarnwickClassRegistration::deferredNamesOf(PyObject* module)
{
  auto found = _deferredNames.find(module);
  if (found != _deferredNames.end()) {
    return found.value();
  }
  // The module answers for the names of classes still to be made (a module's __getattr__
  // and __dir__ are what Python asks when its dictionary lacks a name).
  static PyMethodDef getattrDef = {"__getattr__", reinterpret_cast<PyCFunction>(&moduleGetattr), METH_O,
                                   "Makes the class object of a registered class on first use."};
  static PyMethodDef dirDef = {"__dir__", reinterpret_cast<PyCFunction>(&moduleDir), METH_NOARGS,
                               "The module's names, with the classes not made yet."};
  for (PyMethodDef* def : {&getattrDef, &dirDef}) {
    TarnwickObjectPtr function;
    function.setNewRef(PyCFunction_NewEx(def, module, nullptr));
    if (!function || PyModule_AddObjectRef(module, def->ml_name, function) < 0) {
      reportAndClearError("could not give " + QByteArray(PyModule_GetName(module)) + " its " + def->ml_name);
    }
  }
  return _deferredNames[module];
}

void TarnwickClassRegistration::makeDeferredClassWrapper(TarnwickClassInfo* info)
{
  TarnwickClassRegistration* self = instance();
  // No class is made as the interpreter ends.
  if (!self || TarnwickThreadContext::python() != TarnwickPythonState::Runs) {
    return;
  }
  const QByteArray package = self->_deferredPackages.take(info);
  for (PyObject* target : self->publishingModules(package.constData())) {
    self->deferredNamesOf(target).remove(info->className());
  }
  self->createTarnwickClassWrapper(info, package.constData(), nullptr);
  if (info->existingClassWrapper()) {
    self->addContextManagerMethods(info);
  }
}

PyObject* TarnwickClassRegistration::moduleGetattr(PyObject* module, PyObject* name)
{
  TarnwickClassRegistration* self = instance();
  const char* utf8 = PyUnicode_Check(name) ? PyUnicode_AsUTF8(name) : nullptr;
  if (self && utf8) {
    auto names = self->_deferredNames.constFind(module);
    if (names != self->_deferredNames.constEnd()) {
      if (TarnwickClassInfo* info = names->value(QByteArray(utf8))) {
        if (PyObject* classObject = info->classWrapper()) {
          return Py_NewRef(classObject);
        }
        if (PyErr_Occurred()) {
          return nullptr;
        }
      }
    }
    if (qstrcmp(utf8, "__all__") == 0) {
      // What "from module import *" takes when the module names no __all__ of its own: its
      // public names, the classes not made yet included.
      return self->moduleNames(module, false);
    }
    if (utf8[0] == 'Q' && self->holdsOnlyBuiltins(module)) {
      // An ImportError, not an AttributeError: "from Tarnwick.QtCore import QTimer" replaces an
      // AttributeError's text with its own, and would suggest a built-in name ("QTime").
      PyErr_Clear();
      const QByteArray moduleName(PyModule_GetName(module));
      const QByteArray message = moduleName + " has no class '" + utf8 +
                                 "': the host has not registered the Qt bindings, so " + moduleName +
                                 " holds only the built-in value types. The host calls Tarnwick_Fullset::init() "
                                 "after Tarnwick::init().";
      TarnwickObjectPtr text;
      text.setNewRef(PyUnicode_FromString(message.constData()));
      TarnwickObjectPtr importedName;
      importedName.setNewRef(PyUnicode_FromString(moduleName.constData()));
      PyErr_SetImportError(text, importedName, nullptr);
      return nullptr;
    }
  }
  PyErr_Clear();
  const QByteArray hint = !utf8 ? QByteArray()
                          : self ? self->missingNameHint(module, utf8)
                                 : TarnwickNamesElsewhere::insteadOfName(utf8);
  if (!hint.isEmpty()) {
    PyErr_Format(PyExc_AttributeError, "module '%s' has no attribute '%U': %s", PyModule_GetName(module), name,
                 hint.constData());
    return nullptr;
  }
  PyErr_Format(PyExc_AttributeError, "module '%s' has no attribute '%U'", PyModule_GetName(module), name);
  return nullptr;
}

PyObject* TarnwickClassRegistration::moduleDir(PyObject* module, PyObject*)
{
  TarnwickClassRegistration* self = instance();
  if (!self) {
    PyObject* dict = PyModule_GetDict(module);
    return dict ? PyDict_Keys(dict) : nullptr;
  }
  return self->moduleNames(module, true);
}

PyObject* TarnwickClassRegistration::moduleNames(PyObject* module, bool withPrivate)
{
  PyObject* dict = PyModule_GetDict(module);
  if (!dict) {
    return nullptr;
  }
  TarnwickObjectPtr names;
  names.setNewRef(PyList_New(0));
  if (!names) {
    return nullptr;
  }
  PyObject* key = nullptr;
  PyObject* value = nullptr;
  Py_ssize_t position = 0;
  while (PyDict_Next(dict, &position, &key, &value)) {
    const char* utf8 = PyUnicode_Check(key) ? PyUnicode_AsUTF8(key) : nullptr;
    if (utf8 && (withPrivate || utf8[0] != '_') && PyList_Append(names, key) < 0) {
      return nullptr;
    }
  }
  const QHash<QByteArray, TarnwickClassInfo*> deferred = _deferredNames.value(module);
  for (auto it = deferred.constBegin(); it != deferred.constEnd(); ++it) {
    TarnwickObjectPtr name;
    name.setNewRef(PyUnicode_FromStringAndSize(it.key().constData(), it.key().size()));
    if (!name || PyList_Append(names, name) < 0) {
      return nullptr;
    }
  }
  if (PyList_Sort(names) < 0) {
    return nullptr;
  }
  return Py_NewRef(names.object());
}

void TarnwickClassRegistration::createTarnwickClassWrapper(TarnwickClassInfo* info, const char* package, PyObject* module)
{
  const QByteArray& className = info->className();
  const int scope = int(className.indexOf("::"));
  const bool nested = scope > 0;
  const QByteArray pythonName = nested ? className.mid(scope + 2) : className;

  PyObject* target = module ? module : packageByName(package);
  PyObject* classObject = createNewTarnwickClassWrapper(info, target, pythonName);
  if (!classObject) {
    // The class stays without class object; its Python error must not leak into
    // the next registration.
    reportAndClearError("could not create the class object of " + className);
    return;
  }
  if (!nested) {
    addToModule(target, className.constData(), classObject);
  }
  if (!module && package && qstrncmp(package, "Qt", 2) == 0) {
    addToModule(packageByName("Qt"), className.constData(), classObject);
  }
  // The registry keeps the reference the creation gave.
  info->setClassWrapper(classObject);
}

PyObject* TarnwickClassRegistration::createNewTarnwickClassWrapper(TarnwickClassInfo* info, PyObject* module,
                                                         const QByteArray& pythonName)
{
  TarnwickObjectPtr moduleName;
  if (module) {
    moduleName.setNewRef(PyObject_GetAttrString(module, "__name__"));
  }
  if (!moduleName) {
    PyErr_Clear();
    moduleName.setNewRef(PyUnicode_FromString(_runtimeModuleName.constData()));
  }
  // Made once for all classes: every registration makes a class object.
  static PyObject* moduleKey = PyUnicode_InternFromString("__module__");
  static PyObject* bases = PyTuple_Pack(1, reinterpret_cast<PyObject*>(&TarnwickInstanceWrapper_Type));
  TarnwickObjectPtr dict;
  dict.setNewRef(PyDict_New());
  PyDict_SetItem(dict, moduleKey, moduleName);
  TarnwickObjectPtr name;
  name.setNewRef(PyUnicode_FromString(pythonName.constData()));
  TarnwickObjectPtr args;
  args.setNewRef(PyTuple_Pack(3, name.object(), bases, dict.object()));

  _currentClassInfoForClassWrapperCreation = info;
  PyObject* result = PyObject_Call(reinterpret_cast<PyObject*>(&TarnwickClassWrapper_Type), args, nullptr);
  // Read once by the allocation; a failed call must not leave it for the next class.
  _currentClassInfoForClassWrapperCreation = nullptr;
  return result;
}

TarnwickClassInfo* TarnwickClassRegistration::currentClassInfoForClassWrapperCreation()
{
  TarnwickClassInfo* info = _currentClassInfoForClassWrapperCreation;
  _currentClassInfoForClassWrapperCreation = nullptr;
  return info;
}

void TarnwickClassRegistration::registerGlobalNamespace(const char* className, const char* package,
                                              TarnwickWrapperMaker* wrapperMaker, const QMetaObject& metaObject,
                                              PyObject* module)
{
  registerCPPClass(className, "", package, wrapperMaker, nullptr, module, 0);
  PyObject* target = module ? module : packageByName(package);
  TarnwickClassInfo* info = _classes.getClassInfo(QByteArray(className));
  PyObject* classObject = info ? info->classWrapper() : nullptr;
  if (!target || !classObject) {
    return;
  }
  // Known as a global namespace before its enum types are made below, so that they go by
  // their plain names, as descriptions name global enums.
  TarnwickClassInfo::addGlobalNamespaceWrapper(info);
  _namespaceModules.insert(info, target);
  const char* packageName = package ? package : "";
  auto publish = [&](const QByteArray& name, PyObject* value) {
    // PyModule_AddObject takes the reference on success only.
    if (PyModule_AddObject(target, name.constData(), value) < 0) {
      Py_DECREF(value);
      PyErr_Clear();
      TarnwickDiagnostics::line("failed to add " + name + " to " + packageName);
    }
  };

  // Static functions "static_" + class name + "_" + name become module functions.
  const QByteArray prefix = "static_" + QByteArray(className) + "_";
  QSet<QByteArray> names;
  for (int i = metaObject.methodOffset(); i < metaObject.methodCount(); i++) {
    names.insert(metaObject.method(i).name());
  }
  for (const QByteArray& name : qAsConst(names)) {
    if (!name.startsWith(prefix)) {
      continue;
    }
    const QByteArray stripped = name.mid(prefix.size());
    PyObject* function = PyObject_GetAttrString(classObject, stripped.constData());
    if (function) {
      publish(stripped, function);
    } else {
      PyErr_Clear();
      TarnwickDiagnostics::line("method not found " + stripped);
    }
  }

  for (int i = metaObject.enumeratorOffset(); i < metaObject.enumeratorCount(); i++) {
    const QMetaEnum enumerator = metaObject.enumerator(i);
    PyObject* enumType = PyObject_GetAttrString(classObject, enumerator.name());
    if (!enumType) {
      // The class's member lookup answers the same when the attribute access of the
      // class object does not reach it.
      PyErr_Clear();
      const TarnwickMemberInfo member = info->member(enumerator.name());
      if (member.kind == TarnwickMemberInfo::EnumTypeMember) {
        enumType = member.pythonType;
        Py_INCREF(enumType);
      }
    }
    if (enumType) {
      publish(QByteArray(enumerator.name()), enumType);
    } else {
      PyErr_Clear();
      TarnwickDiagnostics::line(QByteArray("enum type not found ") + enumerator.name());
    }
    if (!enumerator.isScoped()) {
      for (int k = 0; k < enumerator.keyCount(); k++) {
        publish(TarnwickClassInfo::escapeReservedNames(QByteArray(enumerator.key(k))),
                PyLong_FromLong(enumerator.value(k)));
      }
    }
  }
}
