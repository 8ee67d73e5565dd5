#include "TarnwickImporterSettings.h"

#include "TarnwickObjectPtr.h"
#include "TarnwickQFileImporter.h"

TarnwickImporterSettings::TarnwickImporterSettings()
{
  _defaultImportInterface = new TarnwickQFileImporter();
  _instance = this;
}

TarnwickImporterSettings::~TarnwickImporterSettings()
{
  _instance = nullptr;
  delete _defaultImportInterface;
  _defaultImportInterface = nullptr;
}

void TarnwickImporterSettings::setupSharedLibrarySuffixes()
{
  _sharedLibrarySuffixes.clear();
  // Python 3.12 has no "imp" module; importlib.machinery lists the suffixes directly.
  TarnwickObjectPtr machinery;
  machinery.setNewRef(PyImport_ImportModule("importlib.machinery"));
  if (machinery) {
    TarnwickObjectPtr suffixes;
    suffixes.setNewRef(PyObject_GetAttrString(machinery, "EXTENSION_SUFFIXES"));
    if (suffixes && PySequence_Check(suffixes)) {
      const Py_ssize_t count = PySequence_Size(suffixes);
      for (Py_ssize_t i = 0; i < count; i++) {
        TarnwickObjectPtr item;
        item.setNewRef(PySequence_GetItem(suffixes, i));
        if (item && PyUnicode_Check(item)) {
          _sharedLibrarySuffixes << QString::fromUtf8(PyUnicode_AsUTF8(item));
        }
      }
    }
  }
  // Failed imports of earlier start-up steps must not leave an error behind.
  PyErr_Clear();
}
