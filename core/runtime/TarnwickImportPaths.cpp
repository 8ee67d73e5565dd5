// Import paths and the importer settings of the singleton.
#include "Tarnwick.h"

#include "TarnwickImport.h"
#include "TarnwickPrivate.h"

#include <QDir>

namespace {

// A new Python list of the given strings.
PyObject* toPythonList(const QStringList& strings)
{
  PyObject* list = PyList_New(strings.size());
  for (int i = 0; i < strings.size(); i++) {
    // PyList_SET_ITEM takes over the reference to the new string, so nothing is released here. It
    // suits a list just created with empty slots, as it does not release an earlier item.
    PyList_SET_ITEM(list, i, PyUnicode_FromString(strings.at(i).toUtf8().constData()));
  }
  return list;
}

}  // namespace

void Tarnwick::setImporter(TarnwickImportFileInterface* importInterface)
{
  // Stored first, so the new interface is already in place when init() runs.
  _p->_importInterface = importInterface;
  TarnwickImport::init();
}

TarnwickImportFileInterface* Tarnwick::importInterface()
{
  return _self->_p->importInterface();
}

void Tarnwick::setImporterIgnorePaths(const QStringList& paths)
{
  _p->_importIgnorePaths = paths;
}

const QStringList& Tarnwick::getImporterIgnorePaths()
{
  return _p->_importIgnorePaths;
}

void Tarnwick::addSysPath(const QString& path)
{
  TarnwickObjectPtr sys = importModule("sys");
  TarnwickObjectPtr sysPath = lookupObject(sys, "path");
  if (sysPath) {
    TarnwickObjectPtr entry;
    entry.setNewRef(PyUnicode_FromString(path.toUtf8().constData()));
    // Position 0 puts the path ahead of the present entries in the import search. PyList_Insert
    // takes its own reference, and entry releases the one made above.
    PyList_Insert(sysPath, 0, entry);
  }
}

void Tarnwick::overwriteSysPath(const QStringList& paths)
{
  QStringList nativePaths;
  for (const QString& path : paths) {
    nativePaths << QDir::toNativeSeparators(path);
  }
  TarnwickObjectPtr list;
  list.setNewRef(toPythonList(nativePaths));
  // Replaces the list object itself: code that kept a reference to the old sys.path goes on seeing
  // the old entries.
  PySys_SetObject("path", list);
}

void Tarnwick::setModuleImportPath(PyObject* module, const QStringList& paths)
{
  if (!module) {
    return;
  }
  TarnwickObjectPtr list;
  list.setNewRef(toPythonList(paths));
  // A module with a __path__ counts as a package, and its submodules are searched for there. The
  // spec gets the same paths below so that the two agree.
  PyObject_SetAttrString(module, "__path__", list);
  TarnwickObjectPtr spec;
  spec.setNewRef(PyObject_GetAttrString(module, "__spec__"));
  if (spec) {
    addVariable(spec, "submodule_search_locations", QVariant(paths));
  }
}
