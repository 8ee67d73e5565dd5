// The compiled-module cache file: a source's compiled code kept beside it, so that the next
// load reads the code instead of compiling the source again.
//
// Format (all integers little-endian 32-bit words):
//   offset 0   magic number of the running interpreter (PyImport_GetMagicNumber)
//   offset 4   modification time of the source, seconds since the epoch (written last)
//   offset 8   size of the compiled source text in bytes
//   offset 12  the code object, marshal version 4
#include "TarnwickImport.h"

#include "TarnwickImportFileInterface.h"
#include "TarnwickImporterSettings.h"

#include <QDateTime>
#include <QFile>

#include <marshal.h>

#include <atomic>
#include <cerrno>
#include <cstdio>
#include <cstdlib>
#include <fcntl.h>
#include <unistd.h>

namespace {

const int MarshalVersion = 4;
const int HeaderSize = 12;

bool isVerbose()
{
  return TarnwickImport::sysFlagValue("verbose") != 0;
}

// Creates a new file for writing with the POSIX exclusive-create flags: it fails when the
// name exists already, also as a symlink, so the writer never follows a link planted there.
FILE* open_exclusive(const QString& path)
{
  const QByteArray name = QFile::encodeName(path);
  const int fd = ::open(name.constData(), O_WRONLY | O_CREAT | O_TRUNC | O_EXCL | O_NOFOLLOW | O_CLOEXEC, 0666);
  if (fd < 0) {
    return nullptr;
  }
  FILE* fp = ::fdopen(fd, "wb");
  if (!fp) {
    ::close(fd);
    ::unlink(name.constData());
  }
  return fp;
}

// A name beside cachePath, unique to this process and call, for writing the file before it
// is renamed into place.
QString temporaryNameFor(const QString& cachePath)
{
  static std::atomic<unsigned> counter{0};
  return QString("%1.%2.%3.tmp").arg(cachePath).arg(::getpid()).arg(counter++);
}

// The text of a source as it is compiled: a source of one space is an empty module. Null
// with ok false, and no Python error, when the file interface cannot read it.
QByteArray readSourceAsCompiled(const QString& path, bool& ok)
{
  QByteArray text = TarnwickImporterSettings::instance()->importInterface()->readSourceFile(path, ok);
  if (ok && text == " ") {
    text.clear();
  }
  return text;
}

}  // namespace

namespace TarnwickImport {

void writeCompiledModule(PyCodeObject* code, const QString& cachePath, long mtime, long sourceSize)
{
  // Qt resources are read-only.
  if (cachePath.startsWith(QLatin1Char(':'))) {
    return;
  }
  const QByteArray cacheName = cachePath.toUtf8();
  // The file is written under a temporary name and renamed over the cache file only when
  // every write, the flush and the close succeeded: readers never see a partial file, and an
  // old cache file (even a read-only one) is replaced in one step.
  const QString temporaryPath = temporaryNameFor(cachePath);
  FILE* fp = open_exclusive(temporaryPath);
  if (!fp) {
    if (isVerbose()) {
      PySys_WriteStderr("# can't create %s\n", cacheName.constData());
    }
    return;
  }
  PyMarshal_WriteLongToFile(PyImport_GetMagicNumber(), fp, MarshalVersion);
  // The time goes in last, so a file cut short holds 0, which never matches a known time.
  PyMarshal_WriteLongToFile(0, fp, MarshalVersion);
  PyMarshal_WriteLongToFile(sourceSize, fp, MarshalVersion);
  PyMarshal_WriteObjectToFile(reinterpret_cast<PyObject*>(code), fp, MarshalVersion);
  bool ok = !PyErr_Occurred() && !std::ferror(fp) && std::fseek(fp, 4, SEEK_SET) == 0;
  if (ok) {
    PyMarshal_WriteLongToFile(mtime, fp, MarshalVersion);
    ok = !std::ferror(fp) && std::fflush(fp) == 0;
  }
  ok = (std::fclose(fp) == 0) && ok;
  const QByteArray temporaryName = QFile::encodeName(temporaryPath);
  if (ok) {
    ok = std::rename(temporaryName.constData(), QFile::encodeName(cachePath).constData()) == 0;
  }
  if (!ok) {
    PyErr_Clear();
    ::unlink(temporaryName.constData());
    if (isVerbose()) {
      PySys_WriteStderr("# can't write %s\n", cacheName.constData());
    }
    return;
  }
  if (isVerbose()) {
    PySys_WriteStderr("# wrote %s\n", cacheName.constData());
  }
}

long getLong(const unsigned char* p)
{
  const quint32 x = quint32(p[0]) | (quint32(p[1]) << 8) | (quint32(p[2]) << 16) | (quint32(p[3]) << 24);
  return long(qint32(x));
}

PyObject* unmarshalCode(const QString& path, const QByteArray& data, long mtime)
{
  const QByteArray name = path.toUtf8();
  // A file shorter than its header cannot be used (an empty read also lands here).
  if (data.size() < HeaderSize) {
    PySys_WriteStderr("# %s has bad pyc data\n", name.constData());
    Py_RETURN_NONE;
  }
  const unsigned char* bytes = reinterpret_cast<const unsigned char*>(data.constData());
  // Code of another interpreter version is never run.
  if (getLong(bytes) != PyImport_GetMagicNumber()) {
    if (isVerbose()) {
      PySys_WriteStderr("# %s has bad magic\n", name.constData());
    }
    Py_RETURN_NONE;
  }
  // File systems store times with different precision: within one second counts as current.
  if (mtime != 0 && std::labs(getLong(bytes + 4) - mtime) >= 2) {
    if (isVerbose()) {
      PySys_WriteStderr("# %s has bad mtime\n", name.constData());
    }
    Py_RETURN_NONE;
  }
  // A source rewritten within the time tolerance is still told apart when its length changed.
  if (mtime != 0) {
    bool readable = false;
    const QByteArray source = readSourceAsCompiled(getSourceFilename(path), readable);
    if (readable && getLong(bytes + 8) != long(source.size())) {
      if (isVerbose()) {
        PySys_WriteStderr("# %s has bad size\n", name.constData());
      }
      Py_RETURN_NONE;
    }
  }
  PyObject* code = PyMarshal_ReadObjectFromString(data.constData() + HeaderSize, data.size() - HeaderSize);
  if (!code || !Py_IS_TYPE(code, &PyCode_Type)) {
    // Damaged or truncated data, or an object that is not code: the caller falls back to
    // the source, which rewrites the file.
    Py_XDECREF(code);
    PyErr_Clear();
    PySys_WriteStderr("# %s has bad pyc data\n", name.constData());
    Py_RETURN_NONE;
  }
  return code;
}

PyObject* compileSource(const QString& path, const QByteArray& data)
{
  return compileSource(path, data, Py_file_input);
}

PyObject* compileSource(const QString& path, const QByteArray& data, int start)
{
  PyObject* filename = PyUnicode_FromString(path.toUtf8().constData());
  if (!filename) {
    return nullptr;
  }
  // The compiler reads the text up to its first NUL byte: what follows would be dropped
  // without a word. Python refuses such a source, and so does every way source reaches it here.
  const qsizetype nul = data.indexOf('\0');
  PyObject* code = nullptr;
  if (nul >= 0) {
    const qsizetype lineStart = data.lastIndexOf('\n', nul) + 1;
    PyErr_SetString(PyExc_SyntaxError, "source code cannot contain null bytes");
    PyErr_SyntaxLocationObject(filename, int(data.left(nul).count('\n') + 1), int(nul - lineStart + 1));
  } else {
    code = Py_CompileStringObject(data.constData(), filename, start, nullptr, -1);
  }
  Py_DECREF(filename);
  return code;
}

}  // namespace TarnwickImport

namespace {

// Whether Python is told not to write cache files (sys.dont_write_bytecode, which
// PYTHONDONTWRITEBYTECODE and -B set), as its own importer is.
bool bytecodeWritingDisabled()
{
  PyObject* flag = PySys_GetObject("dont_write_bytecode");  // borrowed, null when absent
  if (!flag) {
    return false;
  }
  const int set = PyObject_IsTrue(flag);
  if (set < 0) {
    PyErr_Clear();
    return false;
  }
  return set == 1;
}

// Compiles a source read through the file interface and writes its cache file. Null with
// readFailed set, and no Python error, when the interface cannot read the source.
PyObject* codeFromSource(const QString& path, bool& readFailed)
{
  bool ok = false;
  const QByteArray text = readSourceAsCompiled(path, ok);
  readFailed = !ok;
  if (!ok) {
    return nullptr;
  }
  PyObject* code = TarnwickImport::compileSource(path, text);
  if (!code) {
    return nullptr;
  }
  const QString cachePath = TarnwickImport::cacheFileForSource(path);
  if (!cachePath.isEmpty() && !bytecodeWritingDisabled()) {
    const QDateTime modified = TarnwickImporterSettings::instance()->importInterface()->lastModifiedDate(path);
    const long sourceTime = modified.isValid() ? long(modified.toSecsSinceEpoch()) : 0;
    TarnwickImport::writeCompiledModule(reinterpret_cast<PyCodeObject*>(code), cachePath, sourceTime,
                                        long(text.size()));
  }
  return code;
}

}  // namespace

namespace TarnwickImport {

PyObject* getCodeFromData(const QString& path, bool isCompiled, long mtime)
{
  if (isCompiled) {
    return unmarshalCode(path, TarnwickImporterSettings::instance()->importInterface()->readFileAsBytes(path), mtime);
  }
  bool readFailed = false;
  PyObject* code = codeFromSource(path, readFailed);
  if (readFailed) {
    // The importer's callers need an exception with every failure.
    PyErr_Format(PyExc_OSError, "can't read %s", path.toUtf8().constData());
  }
  return code;
}

PyObject* getCodeFromPyc(const QString& file)
{
  TarnwickImportFileInterface* files = TarnwickImporterSettings::instance()->importInterface();
  const QString compiled = cacheFileForSource(file);
  if (!compiled.isEmpty() && files->exists(compiled)) {
    const long expectedTime = files->ignoreUpdatedPythonSourceFiles() ? 0 : getMTimeOfSource(compiled);
    PyObject* code = getCodeFromData(compiled, true, expectedTime);
    if (code && code != Py_None) {
      return code;
    }
    // A stale or unusable cache file: compile the source instead, without the old error.
    Py_XDECREF(code);
    PyErr_Clear();
  }
  // A source that cannot be read gives null without an exception: the runtime's file
  // functions report that failure through their error flag only.
  bool readFailed = false;
  return codeFromSource(file, readFailed);
}

long getMTimeOfSource(const QString& cachePath)
{
  const QString source = getSourceFilename(cachePath);
  TarnwickImportFileInterface* files = TarnwickImporterSettings::instance()->importInterface();
  if (source.isEmpty() || !files->exists(source)) {
    return 0;
  }
  const QDateTime modified = files->lastModifiedDate(source);
  return modified.isValid() ? long(modified.toSecsSinceEpoch()) : 0;
}

QString cacheFileForSource(const QString& sourcePath)
{
  // Only a file name ending in ".py" has a conventional cache name ("x.pyc"). Appending "c"
  // to any other name (or replacing its extension) could name an unrelated file of the
  // user's, which the writer would replace, and whose contents the reader would run.
  if (!sourcePath.endsWith(QLatin1String(".py"))) {
    return QString();
  }
  return sourcePath + QLatin1Char('c');
}

QString getSourceFilename(const QString& cachePath)
{
  return cachePath.isEmpty() ? cachePath : cachePath.left(cachePath.length() - 1);
}

QString replaceExtension(const QString& path, const QString& ext)
{
  // Only the file name's own extension counts: a dot in a directory name is not one.
  const int slash = path.lastIndexOf(QLatin1Char('/'));
  const int dot = path.lastIndexOf(QLatin1Char('.'));
  if (dot <= slash) {
    return path + QLatin1Char('.') + ext;
  }
  return path.left(dot) + QLatin1Char('.') + ext;
}

}  // namespace TarnwickImport
