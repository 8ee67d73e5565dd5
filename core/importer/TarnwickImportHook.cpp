// The import hook: the Python type "TarnwickImport.TarnwickImporter" on sys.path_hooks.
//
// Python calls the type with each sys.path entry (and each package's __path__ entry); an
// importer that accepts the entry serves modules and packages of that directory, read
// through the active TarnwickImportFileInterface and compiled through the cache file code.
//
// Python 3.12 asks path entry finders for find_spec only, and runs a loader through
// create_module and exec_module. The importer therefore also offers those three: find_spec
// names the importer itself as the loader, and exec_module runs the same loading steps as
// the legacy load_module, so both protocols set modules up identically.
#include "TarnwickImport.h"

#include "TarnwickImportFileInterface.h"
#include "TarnwickImporterSettings.h"
#include "TarnwickTypeRecord.h"

#include <QFileInfo>
#include <QStringList>

PyObject* TarnwickImportError = nullptr;

SearchOrderEntry importer_searchorder[] = {
  {"/__init__.pyc", SearchOrderEntry::PackageBit | SearchOrderEntry::CompiledBit},
  {"/__init__.pyo", SearchOrderEntry::PackageBit | SearchOrderEntry::CompiledBit},
  {"/__init__.py", SearchOrderEntry::PackageBit},
  {".pyc", SearchOrderEntry::CompiledBit},
  {".pyo", SearchOrderEntry::CompiledBit},
  {".py", 0},
  {"", 0},
};

namespace {

// The class of the importer's own errors; plain ImportError before the hook is installed
// (the type record is exported and could be readied by others).
PyObject* importErrorClass()
{
  return TarnwickImportError ? TarnwickImportError : PyExc_ImportError;
}

// The file interface in use, or null with an ImportError when the runtime is not running
// (the hook stays on sys.path_hooks after Tarnwick::cleanup).
TarnwickImportFileInterface* activeInterface()
{
  TarnwickImporterSettings* settings = TarnwickImporterSettings::instance();
  if (!settings) {
    PyErr_SetString(importErrorClass(), "the Tarnwick runtime is not running");
    return nullptr;
  }
  return settings->importInterface();
}

// True when the importer was initialised; otherwise raises (Python code can create an
// importer without running its initialisation, or its initialisation can have failed).
bool checkServedPath(TarnwickImporter* self)
{
  if (!self->servedPath) {
    PyErr_SetString(importErrorClass(), "TarnwickImporter object is not initialised");
    return false;
  }
  return true;
}

// A new reference to module.attribute, importing the module.
PyObject* importAttribute(const char* module, const char* attribute)
{
  PyObject* m = PyImport_ImportModule(module);
  if (!m) {
    return nullptr;
  }
  PyObject* result = PyObject_GetAttrString(m, attribute);
  Py_DECREF(m);
  return result;
}

// The search path of a package found by this importer: a new list of its one directory,
// servedPath "/" shortName.
PyObject* packagePath(TarnwickImporter* self, const QString& shortName)
{
  return Py_BuildValue("[N]", PyUnicode_FromFormat("%s%c%s", self->servedPath->toUtf8().constData(), '/',
                                                   shortName.toUtf8().constData()));
}

// importlib's spec of the C extension at filePath (a new reference).
PyObject* extensionSpec(const char* fullname, const QByteArray& filePath)
{
  PyObject* specFromFile = importAttribute("importlib.util", "spec_from_file_location");
  PyObject* spec = specFromFile ? PyObject_CallFunction(specFromFile, "ss", fullname, filePath.constData()) : nullptr;
  Py_XDECREF(specFromFile);
  return spec;
}

// Runs a module's source or cached code as the module fullname (a module or a package);
// the loading steps shared by load_module and exec_module. A new reference to the module,
// or null with the error of the module's code.
PyObject* loadPythonModule(TarnwickImporter* self, const char* fullname, const TarnwickImport::ModuleInfo& info)
{
  QString modulePath;
  QString cachePath;
  PyObject* code = TarnwickImport::getModuleCode(self, fullname, modulePath, cachePath);
  if (!code) {
    return nullptr;
  }
  PyObject* module = PyImport_AddModule(fullname);  // borrowed
  if (!module) {
    Py_DECREF(code);
    return nullptr;
  }
  PyObject* dict = PyModule_GetDict(module);
  bool ok = PyDict_SetItemString(dict, "__loader__", reinterpret_cast<PyObject*>(self)) == 0;
  if (ok && info.kind == TarnwickImport::KindPackage) {
    PyObject* path = packagePath(self, info.shortName);
    PyObject* package = PyUnicode_FromString(fullname);
    ok = path && package && PyDict_SetItemString(dict, "__path__", path) == 0 &&
         PyDict_SetItemString(dict, "__package__", package) == 0;
    Py_XDECREF(path);
    Py_XDECREF(package);
  }
  if (!ok) {
    Py_DECREF(code);
    return nullptr;
  }

  PyObject* name = PyUnicode_FromString(fullname);
  PyObject* pathname = PyUnicode_FromString(modulePath.toUtf8().constData());
  PyObject* cpathname = cachePath.isEmpty() ? nullptr : PyUnicode_FromString(cachePath.toUtf8().constData());
  PyObject* result = nullptr;
  if (name && pathname && (cachePath.isEmpty() || cpathname)) {
    result = PyImport_ExecCodeModuleObject(name, code, pathname, cpathname);
  }
  Py_XDECREF(name);
  Py_XDECREF(pathname);
  Py_XDECREF(cpathname);

  // The host is told, and the verbose line written, also when the module's code raised;
  // its exception is kept aside meanwhile so that neither can lose or replace it.
  PyObject *errorType, *errorValue, *errorTraceback;
  PyErr_Fetch(&errorType, &errorValue, &errorTraceback);
  if (TarnwickImportFileInterface* files = activeInterface()) {
    files->importedModule(QString::fromUtf8(fullname));
  }
  Py_DECREF(code);
  if (TarnwickImport::sysFlagValue("verbose")) {
    PySys_WriteStderr("import %s # loaded from %s\n", fullname, modulePath.toUtf8().constData());
  }
  PyErr_Restore(errorType, errorValue, errorTraceback);
  return result;
}

// Loads a C extension module found in the served directory through importlib's extension
// loader, and enters it in sys.modules. A new reference to the module, or null with an error.
PyObject* loadExtensionModule(const char* fullname, const QString& filePath)
{
  PyObject* spec = extensionSpec(fullname, filePath.toUtf8());
  PyObject* moduleFromSpec = importAttribute("importlib.util", "module_from_spec");
  PyObject* module = nullptr;
  if (spec && spec != Py_None && moduleFromSpec) {
    module = PyObject_CallOneArg(moduleFromSpec, spec);
  } else if (spec == Py_None) {
    PyErr_Format(importErrorClass(), "can't find module '%s'", fullname);
  }
  bool ok = module && PyDict_SetItemString(PyImport_GetModuleDict(), fullname, module) == 0;
  if (ok) {
    PyObject* loader = PyObject_GetAttrString(spec, "loader");
    PyObject* result = loader ? PyObject_CallMethod(loader, "exec_module", "O", module) : nullptr;
    ok = result != nullptr;
    Py_XDECREF(result);
    Py_XDECREF(loader);
    if (!ok) {
      PyObject *type, *value, *traceback;
      PyErr_Fetch(&type, &value, &traceback);
      PyDict_DelItemString(PyImport_GetModuleDict(), fullname);
      PyErr_Restore(type, value, traceback);
    }
  }
  if (!ok) {
    Py_CLEAR(module);
  }
  Py_XDECREF(spec);
  Py_XDECREF(moduleFromSpec);
  return module;
}

// ---------------------------------------------------------------- the type's functions

int TarnwickImporter_init(TarnwickImporter* self, PyObject* args, PyObject* /*kwargs*/)
{
  delete self->servedPath;  // a second __init__ call must not leak the first path
  self->servedPath = nullptr;
  const char* pathArgument = nullptr;
  if (!PyArg_ParseTuple(args, "s", &pathArgument)) {
    return -1;
  }
  const QString path = QString::fromUtf8(pathArgument);
  TarnwickImportFileInterface* files = activeInterface();
  if (!files) {
    return -1;
  }
  if (!files->exists(path)) {
    PyErr_SetString(importErrorClass(), "path does not exist error");
    return -1;
  }
  if (files->isEggArchive(path)) {
    PyErr_SetString(importErrorClass(), "path is an egg archive, which is unsupported by Tarnwick");
    return -1;
  }
  for (const QString& ignored : TarnwickImporterSettings::instance()->_importIgnorePaths) {
    if (path.startsWith(ignored)) {
      PyErr_SetString(importErrorClass(), "path ignored");
      return -1;
    }
  }
  // With the default file access only directories are served: a regular file on sys.path
  // (a zip archive, say) is left to the other path hooks. A host's own interface decides
  // for itself what a path holds, archives of its own included.
  if (!TarnwickImporterSettings::instance()->_importInterface && QFileInfo(path).isFile()) {
    PyErr_SetString(importErrorClass(), "path is not a directory");
    return -1;
  }
  self->servedPath = new QString(path);
  return 0;
}

void TarnwickImporter_dealloc(TarnwickImporter* self)
{
  delete self->servedPath;
  self->servedPath = nullptr;
  Py_TYPE(self)->tp_free(reinterpret_cast<PyObject*>(self));
}

PyObject* TarnwickImporter_find_module(TarnwickImporter* self, PyObject* args)
{
  const char* fullname = nullptr;
  PyObject* path = nullptr;  // accepted for the importer protocol, not used
  if (!PyArg_ParseTuple(args, "s|O:TarnwickImporter.find_module", &fullname, &path)) {
    return nullptr;
  }
  const TarnwickImport::ModuleInfo info = TarnwickImport::getModuleInfo(self, QString::fromUtf8(fullname));
  if (PyErr_Occurred()) {
    return nullptr;
  }
  if (info.kind == TarnwickImport::KindNotFound) {
    Py_RETURN_NONE;
  }
  Py_INCREF(self);
  return reinterpret_cast<PyObject*>(self);
}

PyObject* TarnwickImporter_load_module(TarnwickImporter* self, PyObject* args)
{
  const char* fullname = nullptr;
  if (!PyArg_ParseTuple(args, "s:TarnwickImporter.load_module", &fullname)) {
    return nullptr;
  }
  const TarnwickImport::ModuleInfo info = TarnwickImport::getModuleInfo(self, QString::fromUtf8(fullname));
  if (PyErr_Occurred()) {
    return nullptr;
  }
  switch (info.kind) {
  case TarnwickImport::KindNotFound:
    PyErr_Format(importErrorClass(), "can't find module '%.200s'", fullname);
    return nullptr;
  case TarnwickImport::KindSharedLibrary:
    return loadExtensionModule(fullname, info.filePath);
  case TarnwickImport::KindModule:
  case TarnwickImport::KindPackage:
    break;
  }
  return loadPythonModule(self, fullname, info);
}

PyObject* TarnwickImporter_iter_modules(TarnwickImporter* self, PyObject* args)
{
  const char* prefix = "";
  if (!PyArg_ParseTuple(args, "|s", &prefix)) {
    return nullptr;
  }
  if (!checkServedPath(self)) {
    return nullptr;
  }
  // pkgutil lists the modules of a directory for a file finder of that directory.
  PyObject* fileFinder = importAttribute("importlib.machinery", "FileFinder");
  PyObject* iterImporterModules = importAttribute("pkgutil", "iter_importer_modules");
  PyObject* finder = nullptr;
  PyObject* result = nullptr;
  if (fileFinder && iterImporterModules) {
    finder = PyObject_CallFunction(fileFinder, "s", self->servedPath->toUtf8().constData());
  }
  if (finder) {
    result = PyObject_CallFunction(iterImporterModules, "Os", finder, prefix);
  }
  Py_XDECREF(finder);
  Py_XDECREF(fileFinder);
  Py_XDECREF(iterImporterModules);
  return result;
}

PyObject* TarnwickImporter_get_data(TarnwickImporter* /*self*/, PyObject* /*args*/)
{
  // Callers expect OSError from get_data when data is not available.
  PyErr_SetString(PyExc_OSError, "TarnwickImporter.get_data is not supported");
  return nullptr;
}

PyObject* TarnwickImporter_get_code(TarnwickImporter* self, PyObject* args)
{
  const char* fullname = nullptr;
  if (!PyArg_ParseTuple(args, "s:TarnwickImporter.get_code", &fullname)) {
    return nullptr;
  }
  QString modulePath;
  QString cachePath;
  return TarnwickImport::getModuleCode(self, fullname, modulePath, cachePath);
}

PyObject* TarnwickImporter_get_source(TarnwickImporter* /*self*/, PyObject* /*args*/)
{
  // An ImportError: linecache, which asks loaders for source lines of tracebacks, expects one.
  PyErr_SetString(importErrorClass(), "TarnwickImporter.get_source is not supported");
  return nullptr;
}

PyObject* TarnwickImporter_find_spec(TarnwickImporter* self, PyObject* args)
{
  const char* fullname = nullptr;
  PyObject* target = nullptr;  // a module being reloaded; not needed to find it
  if (!PyArg_ParseTuple(args, "s|O:TarnwickImporter.find_spec", &fullname, &target)) {
    return nullptr;
  }
  const TarnwickImport::ModuleInfo info = TarnwickImport::getModuleInfo(self, QString::fromUtf8(fullname));
  if (PyErr_Occurred()) {
    return nullptr;
  }
  if (info.kind == TarnwickImport::KindNotFound) {
    Py_RETURN_NONE;
  }
  const QByteArray origin = info.filePath.toUtf8();
  if (info.kind == TarnwickImport::KindSharedLibrary) {
    // C extensions must be loaded by the interpreter's extension loader.
    return extensionSpec(fullname, origin);
  }

  const bool isPackage = info.kind == TarnwickImport::KindPackage;
  PyObject* moduleSpec = importAttribute("importlib.machinery", "ModuleSpec");
  PyObject* specArgs = Py_BuildValue("(sO)", fullname, reinterpret_cast<PyObject*>(self));
  PyObject* specKwargs = Py_BuildValue("{s:s,s:O}", "origin", origin.constData(), "is_package",
                                       isPackage ? Py_True : Py_False);
  PyObject* spec = moduleSpec && specArgs && specKwargs ? PyObject_Call(moduleSpec, specArgs, specKwargs) : nullptr;
  Py_XDECREF(moduleSpec);
  Py_XDECREF(specArgs);
  Py_XDECREF(specKwargs);
  if (spec && isPackage) {
    // Submodules are searched where the package's __path__ will point.
    PyObject* locations = packagePath(self, info.shortName);
    if (!locations || PyObject_SetAttrString(spec, "submodule_search_locations", locations) < 0) {
      Py_CLEAR(spec);
    }
    Py_XDECREF(locations);
  }
  return spec;
}

PyObject* TarnwickImporter_create_module(TarnwickImporter* /*self*/, PyObject* args)
{
  PyObject* spec = nullptr;
  if (!PyArg_ParseTuple(args, "O:TarnwickImporter.create_module", &spec)) {
    return nullptr;
  }
  // The import system creates the module object; exec_module fills it.
  Py_RETURN_NONE;
}

PyObject* TarnwickImporter_exec_module(TarnwickImporter* self, PyObject* args)
{
  PyObject* module = nullptr;
  if (!PyArg_ParseTuple(args, "O:TarnwickImporter.exec_module", &module)) {
    return nullptr;
  }
  if (!checkServedPath(self)) {
    return nullptr;
  }
  PyObject* nameObject = PyObject_GetAttrString(module, "__name__");
  const char* fullname = nameObject && PyUnicode_Check(nameObject) ? PyUnicode_AsUTF8(nameObject) : nullptr;
  if (!fullname) {
    if (!PyErr_Occurred()) {
      PyErr_SetString(PyExc_TypeError, "TarnwickImporter.exec_module: the module has no name");
    }
    Py_XDECREF(nameObject);
    return nullptr;
  }
  // The import system has entered the module in sys.modules under its name, so the loading
  // steps find and fill this very module.
  const TarnwickImport::ModuleInfo info = TarnwickImport::getModuleInfo(self, QString::fromUtf8(fullname));
  PyObject* result = nullptr;
  if (!PyErr_Occurred()) {
    result = loadPythonModule(self, fullname, info);
  }
  Py_XDECREF(nameObject);
  if (!result) {
    return nullptr;
  }
  Py_DECREF(result);
  Py_RETURN_NONE;
}

#define TW_METHOD(name) reinterpret_cast<PyCFunction>(reinterpret_cast<void (*)()>(TarnwickImporter_##name))

PyMethodDef TarnwickImporter_methods[] = {
  {"find_module", TW_METHOD(find_module), METH_VARARGS,
   "find_module(fullname, path=None) -> self or None.\n\nSearch for a module specified by 'fullname'. 'fullname' "
   "must be the\nfully qualified (dotted) module name. It returns the TarnwickImporter\ninstance itself if the "
   "module was found, or None if it wasn't.\nThe optional 'path' argument is ignored -- it's there for "
   "compatibility\nwith the importer protocol."},
  {"load_module", TW_METHOD(load_module), METH_VARARGS,
   "load_module(fullname) -> module.\n\nLoad the module specified by 'fullname'. 'fullname' must be the\nfully "
   "qualified (dotted) module name. It returns the imported\nmodule, or raises TarnwickImportError if it wasn't "
   "found."},
  {"iter_modules", TW_METHOD(iter_modules), METH_VARARGS, "Needed for pkgutil"},
  {"get_data", TW_METHOD(get_data), METH_VARARGS,
   "get_data(pathname) -> string with file data.\n\nReturn the data associated with 'pathname'. Raise IOError "
   "if\nthe file wasn't found."},
  {"get_code", TW_METHOD(get_code), METH_VARARGS,
   "get_code(fullname) -> code object.\n\nReturn the code object for the specified module. Raise "
   "TarnwickImportError\nis the module couldn't be found."},
  {"get_source", TW_METHOD(get_source), METH_VARARGS,
   "get_source(fullname) -> source string.\n\nReturn the source code for the specified module. Raise "
   "TarnwickImportError\nis the module couldn't be found, return None if the archive does\ncontain the module, "
   "but has no source for it."},
  // The module-spec protocol of the Python 3 import system.
  {"find_spec", TW_METHOD(find_spec), METH_VARARGS,
   "find_spec(fullname, target=None) -> module spec or None.\n\nThe spec names this importer as the loader."},
  {"create_module", TW_METHOD(create_module), METH_VARARGS,
   "create_module(spec) -> None.\n\nThe import system creates the module."},
  {"exec_module", TW_METHOD(exec_module), METH_VARARGS,
   "exec_module(module) -> None.\n\nRuns the module's code in the module."},
  {nullptr, nullptr, 0, nullptr},
};

}  // namespace

PyTypeObject TarnwickImporter_Type = [] {
  PyTypeObject type = TarnwickTypeRecord::start(
    "TarnwickImport.TarnwickImporter", sizeof(TarnwickImporter), Py_TPFLAGS_DEFAULT | Py_TPFLAGS_BASETYPE,
    "TarnwickImporter(path) -> TarnwickImporter object\n\nCreate a new TarnwickImporter instance. 'path' must be "
    "a valid path on disk/or inside of a zip file known to Brisvale\n. Every path is accepted.");
  type.tp_dealloc = reinterpret_cast<destructor>(TarnwickImporter_dealloc);
  type.tp_getattro = PyObject_GenericGetAttr;
  type.tp_methods = TarnwickImporter_methods;
  type.tp_init = reinterpret_cast<initproc>(TarnwickImporter_init);
  type.tp_alloc = PyType_GenericAlloc;
  type.tp_new = PyType_GenericNew;
  type.tp_free = PyObject_Free;
  return type;
}();

namespace TarnwickImport {

int sysFlagValue(const char* name)
{
  PyObject* flags = PySys_GetObject("flags");  // borrowed
  if (!flags) {
    return 0;
  }
  PyObject* value = PyObject_GetAttrString(flags, name);
  if (!value) {
    PyErr_Clear();
    return 0;
  }
  const long result = PyLong_AsLong(value);
  Py_DECREF(value);
  if (result == -1 && PyErr_Occurred()) {
    PyErr_Clear();
    return 0;
  }
  return int(result);
}

QString getSubName(const QString& fullname)
{
  const int dot = fullname.lastIndexOf(QLatin1Char('.'));
  return dot < 0 ? fullname : fullname.mid(dot + 1);
}

ModuleInfo getModuleInfo(TarnwickImporter* self, const QString& fullname)
{
  if (!checkServedPath(self)) {
    return {};
  }
  TarnwickImportFileInterface* files = activeInterface();
  if (!files) {
    return {};
  }
  // Each importer looks only in its own directory: the package part of the name is not used.
  const QString shortName = getSubName(fullname);
  const QString base = *self->servedPath + QLatin1Char('/') + shortName;
  // A C extension wins over a package or module of the same name.
  for (const QString& suffix : TarnwickImporterSettings::instance()->sharedLibrarySuffixes()) {
    if (files->exists(base + suffix)) {
      return {base + suffix, shortName, KindSharedLibrary};
    }
  }
  for (const SearchOrderEntry* entry = importer_searchorder; entry->suffix[0]; ++entry) {
    const QString candidate = base + QString::fromLatin1(entry->suffix);
    if (files->exists(candidate)) {
      return {candidate, shortName, (entry->kindBits & SearchOrderEntry::PackageBit) ? KindPackage : KindModule};
    }
  }
  return {};
}

PyObject* getModuleCode(TarnwickImporter* self, const char* fullname, QString& modulePath, QString& cachePath)
{
  if (!checkServedPath(self)) {
    return nullptr;
  }
  TarnwickImportFileInterface* files = activeInterface();
  if (!files) {
    return nullptr;
  }
  const QString base = *self->servedPath + QLatin1Char('/') + getSubName(QString::fromUtf8(fullname));
  const bool veryVerbose = sysFlagValue("verbose") > 1;
  for (const SearchOrderEntry* entry = importer_searchorder; entry->suffix[0]; ++entry) {
    const QString candidate = base + QString::fromLatin1(entry->suffix);
    if (veryVerbose) {
      PySys_WriteStderr("# trying %s\n", candidate.toUtf8().constData());
    }
    if (!files->exists(candidate)) {
      continue;
    }
    const bool compiled = entry->kindBits & SearchOrderEntry::CompiledBit;
    long expectedTime = 0;
    if (compiled && !files->ignoreUpdatedPythonSourceFiles()) {
      expectedTime = getMTimeOfSource(candidate);
    }
    PyObject* code = getCodeFromData(candidate, compiled, expectedTime);
    if (code == Py_None) {
      // A stale or foreign cache file: try the next form.
      Py_DECREF(code);
      continue;
    }
    if (!code) {
      return nullptr;
    }
    modulePath = candidate;
    if (compiled) {
      cachePath = candidate;
      modulePath = getSourceFilename(candidate);
    }
    return code;
  }
  PyErr_Format(importErrorClass(), "can't find module '%.200s'", fullname);
  return nullptr;
}

void init()
{
  static bool installed = false;
  if (installed) {
    return;
  }
  // Set first: a failed installation is not tried again.
  installed = true;

  if (PyType_Ready(&TarnwickImporter_Type) < 0) {
    PyErr_Clear();
    return;
  }
  if (sysFlagValue("optimize") != 0) {
    // Optimised runs prefer the ".pyo" forms.
    std::swap(importer_searchorder[0], importer_searchorder[1]);
    std::swap(importer_searchorder[3], importer_searchorder[4]);
  }

  static PyModuleDef moduleDef = {PyModuleDef_HEAD_INIT,
                                  "TarnwickImport",
                                  "Imports python files into Tarnwick, completely replaces internal python import",
                                  -1,
                                  nullptr,
                                  nullptr,
                                  nullptr,
                                  nullptr,
                                  nullptr};
  // Kept for the life of the process; not entered in sys.modules.
  PyObject* module = PyModule_Create2(&moduleDef, 1013);
  if (!module) {
    PyErr_Clear();
    return;
  }
  TarnwickImportError = PyErr_NewException("TarnwickImport.TarnwickImportError", PyExc_ImportError, nullptr);
  if (!TarnwickImportError) {
    PyErr_Clear();
    return;
  }
  PyObject* type = reinterpret_cast<PyObject*>(&TarnwickImporter_Type);
  if (PyModule_AddObjectRef(module, "TarnwickImportError", TarnwickImportError) < 0 ||
      PyModule_AddObjectRef(module, "TarnwickImporter", type) < 0) {
    PyErr_Clear();
    return;
  }
  PyObject* pathHooks = PySys_GetObject("path_hooks");  // borrowed
  if (!pathHooks || !PyList_Check(pathHooks) || PyList_Insert(pathHooks, 0, type) < 0) {
    PyErr_Clear();
  }
}

}  // namespace TarnwickImport
