// Evaluation of code, modules, variables and calls.
#include "Tarnwick.h"

#include "TarnwickConversion.h"
#include "TarnwickImport.h"
#include "TarnwickPrivate.h"

#include <QFile>

namespace {

// The namespace dict of a module or dict, or null for any other object.
PyObject* namespaceDict(PyObject* object)
{
  if (PyModule_Check(object)) {
    return PyModule_GetDict(object);
  }
  if (PyDict_Check(object)) {
    return object;
  }
  return nullptr;
}

// Adds a value to a module, a dict or any other object's attributes, taking over the
// reference to value. A failure leaves its Python error set for the caller.
void addToNamespace(PyObject* object, const QString& name, PyObject* value)
{
  const QByteArray key = name.toUtf8();
  if (PyModule_Check(object)) {
    if (PyModule_AddObject(object, key.constData(), value) < 0) {
      Py_DECREF(value);
    }
  } else if (PyDict_Check(object)) {
    PyDict_SetItemString(object, key.constData(), value);
    Py_DECREF(value);
  } else {
    PyObject_SetAttrString(object, key.constData(), value);
    Py_DECREF(value);
  }
}

// Converts a result for the host. A conversion that fails (a container that contains
// itself) leaves a Python error behind, which is reported like any other error.
QVariant resultToVariant(Tarnwick* runtime, PyObject* result)
{
  QVariant converted = TarnwickConv::PyObjToQVariantForHost(result);
  if (PyErr_Occurred()) {
    runtime->handleError(true);
  }
  return converted;
}

// Runs PyRun_StringFlags and converts its result.
QVariant runString(Tarnwick* runtime, const QString& script, int start, PyObject* globals, PyObject* locals)
{
  QVariant result;
  const QByteArray source = script.toUtf8();
  TarnwickObjectPtr r;
  r.setNewRef(PyRun_StringFlags(source.constData(), start, globals, locals, nullptr));
  if (r) {
    result = resultToVariant(runtime, r);
  } else {
    runtime->handleError(true);
  }
  return result;
}

}  // namespace

TarnwickObjectPtr Tarnwick::getMainModule()
{
  PyObject* modules = PyImport_GetModuleDict();
  return TarnwickObjectPtr(modules ? PyDict_GetItemString(modules, "__main__") : nullptr);
}

TarnwickObjectPtr Tarnwick::importModule(const QString& name)
{
  TarnwickObjectPtr module;
  module.setNewRef(PyImport_ImportModule(name.toUtf8().constData()));
  return module;
}

QVariant Tarnwick::evalCode(PyObject* object, PyObject* code)
{
  QVariant result;
  clearError();
  if (!object) {
    return result;
  }
  if (!code) {
    handleError(true);
    return result;
  }
  TarnwickObjectPtr globals;
  TarnwickObjectPtr locals;
  if (PyModule_Check(object)) {
    globals = PyModule_GetDict(object);
    locals = globals;
  } else if (PyDict_Check(object)) {
    globals = object;
    locals = object;
  } else {
    locals.setNewRef(PyObject_GetAttrString(object, "__dict__"));
    TarnwickObjectPtr moduleName;
    moduleName.setNewRef(PyObject_GetAttrString(object, "__module__"));
    if (moduleName) {
      TarnwickObjectPtr module;
      module.setNewRef(PyImport_Import(moduleName));
      if (module) {
        globals.setNewRef(PyObject_GetAttrString(module, "__dict__"));
      }
    }
  }
  if (!globals || !locals) {
    handleError(true);
    return result;
  }
  TarnwickObjectPtr r;
  r.setNewRef(PyEval_EvalCode(code, globals, locals));
  if (r) {
    result = resultToVariant(this, r);
  } else {
    handleError(true);
  }
  return result;
}

QVariant Tarnwick::evalScript(PyObject* object, const QString& script, int start)
{
  clearError();
  if (!object) {
    return QVariant();
  }
  PyObject* dict = namespaceDict(object);
  if (!dict) {
    // Nothing ran; handleError only clears the flag when no Python error is pending.
    handleError(true);
    return QVariant();
  }
  return runString(this, script, start, dict, dict);
}

QVariant Tarnwick::evalScript(const QString& script, PyObject* globals, PyObject* locals, int start)
{
  clearError();
  if (!globals) {
    return QVariant();
  }
  return runString(this, script, start, globals, locals ? locals : globals);
}

void Tarnwick::evalFile(PyObject* module, const QString& filename)
{
  TarnwickObjectPtr code = parseFile(filename);
  if (code) {
    evalCode(module, code);
  }
}

TarnwickObjectPtr Tarnwick::parseFile(const QString& filename)
{
  TarnwickObjectPtr code;
  code.setNewRef(TarnwickImport::getCodeFromPyc(filename));
  clearError();
  if (!code) {
    // A compile error is printed; a file that could not be read sets the flag all the same.
    handleError(true);
    _p->_hadError = true;
  }
  return code;
}

TarnwickObjectPtr Tarnwick::parseFileWithPythonLoaders(const QString& filename)
{
  PyObject* loaderClass = nullptr;
  QString path = filename;
  if (QFile::exists(filename)) {
    loaderClass = _p->_sourceFileLoader;
  } else {
    path = filename + "c";
    if (!QFile::exists(path)) {
      return TarnwickObjectPtr();
    }
    loaderClass = _p->_sourcelessFileLoader;
  }
  if (!loaderClass) {
    return TarnwickObjectPtr();
  }
  // Every file is loaded under the module name "x".
  TarnwickObjectPtr loader;
  loader.setNewRef(callAndReturnPyObject(loaderClass, QVariantList() << QString("x") << path));
  TarnwickObjectPtr code;
  if (loader) {
    TarnwickObjectPtr getCode;
    getCode.setNewRef(PyObject_GetAttrString(loader, "get_code"));
    code.setNewRef(callAndReturnPyObject(getCode, QVariantList() << QString("x")));
  }
  if (!code) {
    handleError(false);
  }
  return code;
}

TarnwickObjectPtr TarnwickPrivate::createModule(const QString& name, PyObject* code)
{
  Tarnwick::self()->clearError();
  if (!code) {
    Tarnwick::self()->handleError(true);
    return TarnwickObjectPtr();
  }
  TarnwickObjectPtr module;
  module.setNewRef(PyImport_ExecCodeModule(name.toUtf8().constData(), code));
  return module;
}

TarnwickObjectPtr Tarnwick::createModuleFromFile(const QString& name, const QString& filename)
{
  TarnwickObjectPtr code = parseFile(filename);
  if (!code) {
    return TarnwickObjectPtr();
  }
  return _p->createModule(name, code);
}

TarnwickObjectPtr Tarnwick::createModuleFromScript(const QString& name, const QString& script)
{
  PyErr_Clear();
  const QByteArray source = script.isEmpty() ? QByteArray("\n") : script.toUtf8();
  TarnwickObjectPtr code;
  code.setNewRef(Py_CompileStringExFlags(source.constData(), "", Py_file_input, nullptr, -1));
  return _p->createModule(name, code);
}

TarnwickObjectPtr Tarnwick::createUniqueModule()
{
  const QString name = QString("Tarnwick_module%1").arg(_uniqueModuleCount++);
  return createModuleFromScript(name, QString());
}

void Tarnwick::addObject(PyObject* object, const QString& name, QObject* qobject)
{
  if (!object) {
    return;
  }
  PyObject* wrapper = _p->wrapQObject(qobject);
  if (!wrapper) {
    PyErr_Clear();
    return;
  }
  addToNamespace(object, name, wrapper);
}

void Tarnwick::addVariable(PyObject* object, const QString& name, const QVariant& v)
{
  if (!object) {
    return;
  }
  PyObject* value = TarnwickConv::QVariantToPyObject(v);
  if (value) {
    addToNamespace(object, name, value);
  }
}

void Tarnwick::removeVariable(PyObject* object, const QString& name)
{
  if (!object) {
    return;
  }
  const QByteArray key = name.toUtf8();
  if (PyDict_Check(object)) {
    PyDict_DelItemString(object, key.constData());
  } else {
    PyObject_SetAttrString(object, key.constData(), nullptr);
  }
}

QVariant Tarnwick::getVariable(PyObject* object, const QString& name)
{
  TarnwickObjectPtr found = lookupObject(object, name);
  if (found) {
    // Reads never report: a value that cannot be converted reads as invalid.
    QVariant value = TarnwickConv::PyObjToQVariantForHost(found);
    PyErr_Clear();
    return value;
  }
  return QVariant();
}

QVariant Tarnwick::getNativeVariable(PyObject* object, const QString& name)
{
  TarnwickObjectPtr found = lookupObject(object, name);
  if (found) {
    return found.toVariant();
  }
  return QVariant();
}

TarnwickObjectPtr Tarnwick::lookupObject(PyObject* module, const QString& name)
{
  // Empty parts are kept: "a..b" and "" find nothing.
  const QStringList parts = name.split('.');
  TarnwickObjectPtr current(module);
  for (const QString& part : parts) {
    if (!current) {
      break;
    }
    const QByteArray key = part.toUtf8();
    if (PyDict_Check(current)) {
      current = PyDict_GetItemString(current, key.constData());
    } else {
      current.setNewRef(PyObject_GetAttrString(current, key.constData()));
    }
  }
  PyErr_Clear();
  return current;
}

TarnwickObjectPtr Tarnwick::lookupCallable(PyObject* module, const QString& name)
{
  TarnwickObjectPtr found = lookupObject(module, name);
  if (found && PyCallable_Check(found)) {
    return found;
  }
  PyErr_Clear();
  return TarnwickObjectPtr();
}

PyObject* Tarnwick::callAndReturnPyObject(PyObject* callable, const QVariantList& args, const QVariantMap& kwargs)
{
  if (!callable) {
    return nullptr;
  }
  TarnwickObjectPtr tuple;
  if (!args.isEmpty() || !kwargs.isEmpty()) {
    tuple.setNewRef(PyTuple_New(args.size()));
    for (int i = 0; i < args.size(); i++) {
      PyObject* arg = TarnwickConv::QVariantToPyObject(args.at(i));
      if (!arg) {
        return nullptr;
      }
      PyTuple_SET_ITEM(tuple.object(), i, arg);
    }
  }
  if (!kwargs.isEmpty()) {
    TarnwickObjectPtr dict;
    dict.setNewRef(PyDict_New());
    for (auto it = kwargs.constBegin(); it != kwargs.constEnd(); ++it) {
      TarnwickObjectPtr value;
      value.setNewRef(TarnwickConv::QVariantToPyObject(it.value()));
      if (!value) {
        return nullptr;
      }
      PyDict_SetItemString(dict, it.key().toUtf8().constData(), value);
    }
    PyErr_Clear();
    return PyObject_Call(callable, tuple, dict);
  }
  PyErr_Clear();
  return PyObject_CallObject(callable, tuple);
}

QVariant Tarnwick::call(PyObject* callable, const QVariantList& args, const QVariantMap& kwargs)
{
  QVariant result;
  TarnwickObjectPtr r;
  r.setNewRef(callAndReturnPyObject(callable, args, kwargs));
  clearError();
  if (r) {
    result = resultToVariant(this, r);
  } else {
    handleError(true);
  }
  return result;
}

QVariant Tarnwick::call(PyObject* object, const QString& callable, const QVariantList& args, const QVariantMap& kwargs)
{
  TarnwickObjectPtr found = lookupCallable(object, callable);
  if (!found) {
    return QVariant();
  }
  return call(found.object(), args, kwargs);
}
