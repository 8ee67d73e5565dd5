// The runtime module's packages ("Tarnwick.QtCore") are modules in sys.modules, so an import
// of one that exists never asks a finder. One that does not exist reaches the finder here:
// scripts written for other Qt bindings import modules that this runtime does not split the
// same way, and a script run by a host that registered no bindings finds no Qt module at all.
// Each gets an ImportError that says what to write or what the host must call; so does the
// import of the package of other Qt bindings ("from PyQt6.QtWidgets import QLabel") where no
// finder before this one, the last, found it.
#include "TarnwickPackageFinder.h"

#include "TarnwickClassRegistration.h"
#include "TarnwickDiagnostics.h"
#include "TarnwickNamesElsewhere.h"
#include "TarnwickObjectPtr.h"
#include "TarnwickTypeRecord.h"

#include <QByteArray>
#include <QList>
#include <QMutex>

#include <algorithm>

namespace {

// The packages the loaded binding libraries bind (addBindingPackage), sorted. A library declares
// them while it is loaded, which may be on any thread.
struct BindingPackages
{
  QMutex mutex;
  QList<QByteArray> names;
};

BindingPackages& bindingPackages()
{
  static BindingPackages packages;
  return packages;
}

QList<QByteArray> declaredBindingPackages()
{
  BindingPackages& packages = bindingPackages();
  QMutexLocker locker(&packages.mutex);
  return packages.names;
}

// Modules of other Qt bindings and the package here that holds their classes.
struct ModuleElsewhere
{
  const char* module;
  const char* package;
};
constexpr ModuleElsewhere s_modulesElsewhere[] = {
  {"QtWidgets", "QtGui"},
  {"QtPrintSupport", "QtGui"},
  {"QtOpenGL", "QtGui"},
  {"QtOpenGLWidgets", "QtGui"},
  {"QtSvgWidgets", "QtSvg"},
  {"QtMultimediaWidgets", "QtMultimedia"},
  {"QtQuickWidgets", "QtQuick"},
  {"QtWebEngineCore", "QtWebEngineWidgets"},
  {"QtWebChannel", "QtWebEngineWidgets"},
};

// Where the classes of a module of other Qt bindings are ("QtWidgets" gives "QtGui"); null for
// any other name.
const char* packageHoldingModule(const QByteArray& moduleName)
{
  for (const ModuleElsewhere& entry : s_modulesElsewhere) {
    if (moduleName == entry.module) {
      return entry.package;
    }
  }
  return nullptr;
}

// Why the package is missing and what to do instead; empty when nothing is known of it.
QByteArray missingPackageReason(const QByteArray& runtimeName, const QByteArray& package)
{
  if (const char* holder = packageHoldingModule(package)) {
    const QByteArray holderName = runtimeName + "." + holder;
    return "the classes of " + package + " are in " + holderName + ": write 'from " + holderName + " import ...'";
  }
  if (!package.startsWith("Qt")) {
    return QByteArray();
  }
  // Without a binding library the process cannot tell a module it lacks from one it never
  // registered: the host is told how the bindings are registered.
  const QList<QByteArray> bound = declaredBindingPackages();
  if (bound.isEmpty() || bound.contains(package)) {
    return "the host has registered no classes of " + package +
           " (a host registers the Qt modules with Tarnwick_Fullset::init() and the web engine with "
           "Tarnwick_init_QtWebEngineWidgets(), each after Tarnwick::init())";
  }
  QByteArray reason = "no library of the Qt bindings binds " + package + "; the Qt modules bound are " + bound.join(", ");
  const QByteArray instead = TarnwickNamesElsewhere::insteadOfModule(package);
  return instead.isEmpty() ? reason : reason + "; " + instead;
}

// Why a name is missing from a package module that exists ("Tarnwick.QtCore" lacks
// "QAbstractTableModel"): the package that holds it, or what to write instead of a name that is
// not here (pyqtSignal); empty when neither is known.
QByteArray missingNameReason(const QByteArray& runtimeName, const QByteArray& package, const QByteArray& name)
{
  TarnwickClassRegistration* registration = TarnwickClassRegistration::instance();
  PyObject* module = registration ? registration->_packages.value(package) : nullptr;
  if (!module) {
    return QByteArray();
  }
  const QByteArray cannot = "cannot import name '" + name + "' from '" + runtimeName + "." + package + "': ";
  const QByteArray holder = registration->otherPackageHolding(module, name);
  if (!holder.isEmpty()) {
    return cannot + "it is in " + holder + ": write 'from " + holder + " import " + name + "'";
  }
  const QByteArray instead = TarnwickNamesElsewhere::insteadOfName(name);
  return instead.isEmpty() ? instead : cannot + instead;
}

// What a statement importing the package or a module of it (fullName: what it imports, "PyQt6",
// "PyQt6.QtWidgets", "PyQt6.sip") should import here instead, for a package of other Qt bindings
// (TarnwickNamesElsewhere.def): the package here that holds the module's classes, else what the
// table says of the name or the package.
QByteArray otherBindingsReason(const QByteArray& runtimeName, const QByteArray& package, const QByteArray& fullName)
{
  const QByteArray module = fullName.mid(package.size() + 1).split('.').first();
  if (module.isEmpty()) {
    return TarnwickNamesElsewhere::insteadOfPackage(package);
  }
  const QByteArray instead = TarnwickNamesElsewhere::insteadOfName(module);
  if (!instead.isEmpty()) {
    return instead;   // "PyQt6.sip"
  }
  const char* holder = packageHoldingModule(module);
  TarnwickClassRegistration* registration = TarnwickClassRegistration::instance();
  if (holder || (module.startsWith("Qt") && ((registration && registration->_packages.contains(module)) ||
                                              declaredBindingPackages().contains(module)))) {
    const QByteArray holderName = runtimeName + "." + (holder ? QByteArray(holder) : module);
    return "the classes of " + fullName.left(package.size() + 1 + module.size()) + " are in " + holderName +
           ": write 'from " + holderName + " import ...'";
  }
  // "PyQt6.QtTest": what is said of that module here.
  const QByteArray reason = missingPackageReason(runtimeName, module);
  return reason.isEmpty() ? TarnwickNamesElsewhere::insteadOfPackage(package) : reason;
}

// The whole name the running import asks for while Python imports the package first
// ("PyQt6.QtWidgets" while "PyQt6" is looked for): the name of the outermost of importlib's
// _find_and_load frames above this finder that is the package or lies below it. Empty when no
// import runs: importlib.util.find_spec("PyQt6") asks whether the package is there.
QByteArray importedName(const QByteArray& package)
{
  QByteArray found;
  PyFrameObject* frame = PyEval_GetFrame();
  Py_XINCREF(frame);   // borrowed; each frame PyFrame_GetBack gives is a new reference
  while (frame) {
    PyCodeObject* code = PyFrame_GetCode(frame);
    const bool importing = PyUnicode_CompareWithASCIIString(code->co_filename, "<frozen importlib._bootstrap>") == 0;
    if (importing && PyUnicode_CompareWithASCIIString(code->co_name, "_find_and_load") == 0) {
      PyObject* name = PyFrame_GetVarString(frame, "name");
      const char* utf8 = name && PyUnicode_Check(name) ? PyUnicode_AsUTF8(name) : nullptr;
      if (utf8 && (package == utf8 || QByteArray(utf8).startsWith(package + "."))) {
        found = utf8;
      }
      Py_XDECREF(name);
      PyErr_Clear();
    }
    Py_DECREF(code);
    PyFrameObject* back = importing ? PyFrame_GetBack(frame) : nullptr;
    Py_DECREF(frame);
    frame = back;
  }
  return found;
}

// The runtime module's name while the runtime runs, else empty.
QByteArray runtimeModuleName()
{
  TarnwickClassRegistration* registration = TarnwickClassRegistration::instance();
  return registration ? registration->_runtimeModuleName : QByteArray();
}

// Raises ModuleNotFoundError with the text, naming the module (name) or none.
PyObject* raiseModuleNotFound(const QByteArray& text, PyObject* name)
{
  TarnwickObjectPtr message;
  message.setNewRef(PyUnicode_FromString(text.constData()));
  PyErr_SetImportErrorSubclass(PyExc_ModuleNotFoundError, message, name, nullptr);
  return nullptr;
}

// find_spec(fullname, path, target=None) of the finder on sys.meta_path: None for every name
// it does not answer, a ModuleNotFoundError for those it does.
PyObject* findSpec(PyObject*, PyObject* args, PyObject* kwargs)
{
  static const char* keywords[] = {"fullname", "path", "target", nullptr};
  PyObject* name = nullptr;
  PyObject* path = nullptr;
  PyObject* target = nullptr;
  if (!PyArg_ParseTupleAndKeywords(args, kwargs, "U|OO:find_spec", const_cast<char**>(keywords), &name, &path,
                                   &target)) {
    return nullptr;
  }
  const QByteArray runtimeName = runtimeModuleName();
  const char* utf8 = PyUnicode_AsUTF8(name);
  if (!utf8) {
    return nullptr;
  }
  const QByteArray fullName(utf8);
  const QByteArray imported = runtimeName.isEmpty() || TarnwickNamesElsewhere::insteadOfPackage(fullName).isEmpty()
                               ? QByteArray()
                               : importedName(fullName);
  if (!imported.isEmpty()) {
    // "from PyQt6.QtWidgets import QLabel", which nothing on sys.path answered: a
    // ModuleNotFoundError of the package, as Python's own, that says what to import here.
    return raiseModuleNotFound(
      "No module named '" + fullName + "': " + otherBindingsReason(runtimeName, fullName, imported), name);
  }
  if (runtimeName.isEmpty() || !fullName.startsWith(runtimeName + ".")) {
    Py_RETURN_NONE;
  }
  const QList<QByteArray> parts = fullName.mid(runtimeName.size() + 1).split('.');
  // A package, or a name "from Tarnwick.QtCore import X" asks for as a submodule because the
  // package lacks it (the packages have an empty __path__ for this).
  QByteArray text;
  if (parts.size() == 1) {
    const QByteArray reason = missingPackageReason(runtimeName, parts.first());
    const QByteArray instead = TarnwickNamesElsewhere::insteadOfName(parts.first());
    if (!reason.isEmpty()) {
      text = "No module named '" + fullName + "': " + reason;
    } else if (!instead.isEmpty()) {
      // "from Tarnwick import QVariant"
      text = "cannot import name '" + parts.first() + "' from '" + runtimeName + "': " + instead;
    }
  } else if (parts.size() == 2) {
    text = missingNameReason(runtimeName, parts.first(), parts.last());
  }
  if (text.isEmpty()) {
    Py_RETURN_NONE;
  }
  // Without the module's name: "from Tarnwick import QtWidgets" (and "from Tarnwick.QtCore import
  // QAbstractTableModel") drops the ModuleNotFoundError of a from-list module that names itself,
  // and would say only "cannot import name".
  return raiseModuleNotFound(text, nullptr);
}

PyMethodDef s_finderMethods[] = {
  {"find_spec", reinterpret_cast<PyCFunction>(reinterpret_cast<void (*)()>(&findSpec)),
   METH_VARARGS | METH_KEYWORDS | METH_CLASS,
   "Raises ModuleNotFoundError for a package of the runtime module that does not exist, saying where its classes are."},
  {nullptr, nullptr, 0, nullptr}};

PyTypeObject s_finderType = [] {
  PyTypeObject type = TarnwickTypeRecord::start("TarnwickPackageFinder", sizeof(PyObject), Py_TPFLAGS_DEFAULT,
                                                "The finder of the runtime module's missing packages.");
  type.tp_methods = s_finderMethods;
  return type;
}();

// __getattr__ of the runtime module: the AttributeError of a missing name, with the reason
// when the name is that of a package, or what to write instead of a name that is not here.
PyObject* runtimeModuleGetattr(PyObject* module, PyObject* name)
{
  const char* utf8 = PyUnicode_Check(name) ? PyUnicode_AsUTF8(name) : nullptr;
  if (!utf8) {
    return nullptr;
  }
  const QByteArray runtimeName = PyModule_GetName(module) ? QByteArray(PyModule_GetName(module)) : QByteArray();
  PyErr_Clear();
  QByteArray message = "module '" + runtimeName + "' has no attribute '" + utf8 + "'";
  const QByteArray reason = missingPackageReason(runtimeName, QByteArray(utf8));
  const QByteArray instead = TarnwickNamesElsewhere::insteadOfName(QByteArray(utf8));
  if (!reason.isEmpty() || !instead.isEmpty()) {
    message += ": " + (reason.isEmpty() ? instead : reason);
  }
  PyErr_SetString(PyExc_AttributeError, message.constData());
  return nullptr;
}

}  // namespace

namespace TarnwickPackageFinder {

void addBindingPackage(const QByteArray& package)
{
  BindingPackages& packages = bindingPackages();
  QMutexLocker locker(&packages.mutex);
  if (!packages.names.contains(package)) {
    packages.names.insert(std::lower_bound(packages.names.begin(), packages.names.end(), package), package);
  }
}

void install(PyObject* runtimeModule)
{
  static PyMethodDef getattrDef = {"__getattr__", reinterpret_cast<PyCFunction>(&runtimeModuleGetattr), METH_O,
                                   "Tells where a package that is not here is."};
  TarnwickObjectPtr emptyPath;
  emptyPath.setNewRef(PyList_New(0));
  TarnwickObjectPtr getattr;
  getattr.setNewRef(PyCFunction_NewEx(&getattrDef, runtimeModule, nullptr));
  if (!emptyPath || !getattr || PyObject_SetAttrString(runtimeModule, "__path__", emptyPath) < 0 ||
      PyObject_SetAttrString(runtimeModule, "__getattr__", getattr) < 0) {
    PyErr_Clear();
    TarnwickDiagnostics::line("could not make the runtime module a package");
    return;
  }
  if (PyType_Ready(&s_finderType) < 0) {
    PyErr_Clear();
    TarnwickDiagnostics::line("could not initialize TarnwickPackageFinder");
    return;
  }
  PyObject* finders = PySys_GetObject("meta_path");  // borrowed
  PyObject* finder = reinterpret_cast<PyObject*>(&s_finderType);
  if (!finders || !PyList_Check(finders)) {
    return;
  }
  const int present = PySequence_Contains(finders, finder);
  if (present == 0 && PyList_Append(finders, finder) < 0) {
    TarnwickDiagnostics::line("could not add TarnwickPackageFinder to sys.meta_path");
  }
  PyErr_Clear();
}

}  // namespace TarnwickPackageFinder
