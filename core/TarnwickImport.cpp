/*
 * Compiles Python source, read through the runtime's import interface, into a code object.
 */
#include "TarnwickImport.h"

#include "Tarnwick.h"
#include "TarnwickImportFileInterface.h"

void TarnwickImport::init()
{
  // The import hook is installed here once it exists.
}

PyObject* TarnwickImport::getCodeFromPyc(const QString& file)
{
  TarnwickImportFileInterface* files = Tarnwick::importInterface();
  bool ok = false;
  QByteArray source = files->readSourceFile(file, ok);
  if (!ok) {
    return nullptr;
  }
  // Files with Windows line ends thus compile from the same text as others.
  source.replace("\r\n", "\n");
  return Py_CompileStringExFlags(source.constData(), file.toUtf8().constData(), Py_file_input, nullptr, -1);
}
