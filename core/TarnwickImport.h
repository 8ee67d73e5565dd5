#pragma once
// The import hook and the loading of compiled module code.
#include "TarnwickExport.h"

#include <QString>

class TARNWICK_EXPORT TarnwickImport
{
public:
  //! Installs the import hook on sys.path_hooks, once per process.
  static void init();
  //! A new reference to the code object of a Python source file, or null.
  //! Null without a Python error when the file cannot be read, with the error when it does not compile.
  static PyObject* getCodeFromPyc(const QString& file);
};
