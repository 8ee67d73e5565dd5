#pragma once
// The import hook and the loading of compiled module code.
//
// The hook (TarnwickImportHook.cpp) is a Python type placed at the front of sys.path_hooks:
// an importer object serves one directory and finds modules and packages there through the
// active TarnwickImportFileInterface. Every source it compiles, and every file run by
// Tarnwick::evalFile and its siblings, is cached beside the source in a compiled-module cache
// file (TarnwickImportCache.cpp).
#include "TarnwickExport.h"

#include <QByteArray>
#include <QString>

//! The object record of an importer: the Python object header and the directory it serves.
struct TarnwickImporter
{
  PyObject_HEAD
  //! The served directory; null until initialisation succeeds. Owned by the object.
  QString* servedPath;
};

//! One entry of the importer's search order: a file-name suffix and what it names.
struct SearchOrderEntry
{
  enum KindBits { CompiledBit = 1, PackageBit = 2 };
  char suffix[14];  //!< NUL-terminated; empty ends the table
  qint32 kindBits;
};

//! The importer type, "TarnwickImport.TarnwickImporter".
extern TARNWICK_EXPORT PyTypeObject TarnwickImporter_Type;
//! The exception class "TarnwickImport.TarnwickImportError" (an ImportError); null before init.
extern TARNWICK_EXPORT PyObject* TarnwickImportError;
//! Suffixes tried for a module, in order; writable. Installation may swap entries.
extern TARNWICK_EXPORT SearchOrderEntry importer_searchorder[];

namespace TarnwickImport {

enum ModuleKind { KindNotFound = 0, KindModule = 1, KindPackage = 2, KindSharedLibrary = 3 };

//! Where a module was found by an importer.
struct ModuleInfo
{
  QString filePath;   //!< full path of the file found
  QString shortName;  //!< last component of the dotted name
  ModuleKind kind = KindNotFound;
};

// ---- import hook (TarnwickImportHook.cpp)

//! Installs the import hook on sys.path_hooks, once per process (also after a failed try).
TARNWICK_EXPORT void init();
//! Where, if anywhere, the module is in the importer's directory.
TARNWICK_EXPORT ModuleInfo getModuleInfo(TarnwickImporter* self, const QString& fullname);
//! A new reference to the module's code object, or null with a Python error set. Fills
//! modulePath (the module's file) and, when the code came from a cache file, cachePath.
TARNWICK_EXPORT PyObject* getModuleCode(TarnwickImporter* self, const char* fullname, QString& modulePath,
                                        QString& cachePath);
//! The text after the last "." of a dotted name; the whole name when it has none.
TARNWICK_EXPORT QString getSubName(const QString& fullname);
//! The named attribute of sys.flags as an integer; 0 when it is missing.
int sysFlagValue(const char* name);

// ---- compiled-module cache file (TarnwickImportCache.cpp)

//! Writes code to cachePath in the cache format. Failures leave no file behind.
TARNWICK_EXPORT void writeCompiledModule(PyCodeObject* code, const QString& cachePath, long mtime, long sourceSize);
//! The code object held by cache data; None when the data is not this interpreter's, not
//! current or damaged (also when it holds something other than code). With an expected
//! source time (mtime not 0) the data is current when its time is within one second of it
//! and its size word equals the length of the source as it is compiled.
TARNWICK_EXPORT PyObject* unmarshalCode(const QString& path, const QByteArray& data, long mtime);
//! Code from a cache file (isCompiled) or from a source, whose cache is then written.
TARNWICK_EXPORT PyObject* getCodeFromData(const QString& path, bool isCompiled, long mtime);
//! A new reference to the code object of a Python source file. Null without a Python error
//! when the source cannot be read, with the error when it does not compile. A current cache
//! file beside a ".py" source is used instead of compiling it.
TARNWICK_EXPORT PyObject* getCodeFromPyc(const QString& file);
//! The modification time, in seconds, of the source of a cache file; 0 when unknown.
TARNWICK_EXPORT long getMTimeOfSource(const QString& cachePath);
//! The cache file that getCodeFromPyc reads and writes for a source file: the source path
//! with "c" appended, for sources whose file name ends in ".py"; empty (no cache) otherwise.
TARNWICK_EXPORT QString cacheFileForSource(const QString& sourcePath);
//! cachePath without its last character; empty stays empty.
TARNWICK_EXPORT QString getSourceFilename(const QString& cachePath);
//! path with the extension of its file name replaced by ext (or ext appended when it has none).
TARNWICK_EXPORT QString replaceExtension(const QString& path, const QString& ext);
//! The signed 32-bit little-endian value at p.
TARNWICK_EXPORT long getLong(const unsigned char* p);
//! Compiles source text in file mode under the file name path; writes no cache.
TARNWICK_EXPORT PyObject* compileSource(const QString& path, const QByteArray& data);
//! Compiles source text in the mode start (Py_file_input, Py_eval_input, Py_single_input)
//! under the file name path. A text with a NUL byte is refused with a SyntaxError at the byte,
//! as Python refuses it, instead of being read up to the byte.
TARNWICK_EXPORT PyObject* compileSource(const QString& path, const QByteArray& data, int start);

}  // namespace TarnwickImport
