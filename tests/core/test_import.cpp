// The import hook, the compiled-module cache file and the file interfaces, driven through
// Python's import statement and the runtime's file functions.
#include "Tarnwick.h"
#include "TarnwickImport.h"
#include "TarnwickImportFileInterface.h"
#include "TestFixtures.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QHash>
#include <QTemporaryDir>
#include <QtTest>

#include <sys/time.h>
#include <unistd.h>

namespace {

// Serves files from memory under a directory that does not exist on disk.
class MemoryFiles : public TarnwickImportFileInterface
{
public:
  // Maps full paths to contents. Directories have no entries of their own; exists() infers them
  // from the keys.
  QHash<QString, QByteArray> files;
  // Names in the order in which the hook reported them, which the test compares as a sequence.
  QStringList imported;
  bool ignoreUpdated = false;
  // One time stands for every file, so a compiled file is current or outdated purely by the time
  // stored in its header.
  QDateTime sourceTime = QDateTime::fromSecsSinceEpoch(1700000000);

  QByteArray readFileAsBytes(const QString& filename) override { return files.value(filename); }
  QByteArray readSourceFile(const QString& filename, bool& ok) override
  {
    // The flag tells a missing file from an empty one, as both give an empty QByteArray.
    ok = files.contains(filename);
    return files.value(filename);
  }
  bool exists(const QString& filename) override
  {
    if (files.contains(filename)) {
      return true;
    }
    // A directory exists when some key lies below it: "/r/pkg" is found through
    // "/r/pkg/__init__.py". The added slash keeps "/r/pk" from matching that key.
    for (auto it = files.cbegin(); it != files.cend(); ++it) {
      if (it.key().startsWith(filename + "/")) {
        return true;
      }
    }
    return false;
  }
  bool isEggArchive(const QString&) override { return false; }
  QDateTime lastModifiedDate(const QString&) override { return sourceTime; }
  bool ignoreUpdatedPythonSourceFiles() override { return ignoreUpdated; }
  void importedModule(const QString& module) override { imported << module; }
};

// Gives empty data when the file cannot be opened, so a caller that needs the file to exist has to
// check the size or content.
QByteArray readFile(const QString& path)
{
  QFile f(path);
  return f.open(QIODevice::ReadOnly) ? f.readAll() : QByteArray();
}

// Sets access and modification time to a whole second, which makes the time word in a cache header
// predictable. Call it after writing the file, because writing sets a new time.
void setModificationTime(const QString& path, qint64 seconds)
{
  struct timeval times[2] = {{time_t(seconds), 0}, {time_t(seconds), 0}};
  QCOMPARE(::utimes(QFile::encodeName(path).constData(), times), 0);
}

// Reads one header word of a cache file. By the checks below, offset 0 holds the interpreter's
// magic number, 4 the source's modification time and 8 its length; the code starts at 12. The data
// must reach past the word being read.
long stored(const QByteArray& data, int offset)
{
  return TarnwickImport::getLong(reinterpret_cast<const unsigned char*>(data.constData()) + offset);
}

}  // namespace

// Exercises the import hook and the cache files beside the sources. Most tests put sources and
// prepared cache files with differing x values into a temporary directory, load them, and tell
// from x which file was used. Python helpers and variables live in the main module and are shared,
// so initTestCase() must run first, and a test that changes sys.path, sys.flags, the ignored paths
// or the file interface puts it back before it ends.
class TestImport : public QObject
{
  Q_OBJECT

private:
  TarnwickObjectPtr main;
  // Collects stderr text since the last clearing. run() and value() clear it themselves; a test
  // that calls the runtime directly has to do so before it examines the text.
  QString errors;

  // Runs Python in the main module; fails the test when it raises.
  void run(const QString& script)
  {
    errors.clear();
    main.evalScript(script);
    // A failure here is recorded and leaves run() only; the calling test carries on with its next
    // statement.
    QVERIFY2(!Tarnwick::self()->hadError(), qPrintable(errors));
  }
  QVariant value(const QString& expression)
  {
    errors.clear();
    const QVariant v = main.evalScript(expression, Py_eval_input);
    // Only warns, because the invalid value returned then normally fails the caller's comparison,
    // and the warning explains why.
    if (Tarnwick::self()->hadError()) {
      qWarning("%s", qPrintable(errors));
    }
    return v;
  }
  // The text of the exception a statement raises, "" when none.
  QString raised(const QString& statement)
  {
    // The statement travels as a variable rather than being pasted into the script, so quotes
    // inside it need no escaping. The exception is caught in Python, which lets run() treat the
    // script as successful. Names the statement binds stay in the main module.
    main.addVariable("_statement", statement);
    run("try:\n"
        "    exec(_statement, globals())\n"
        "    _raised = ''\n"
        "except Exception as e:\n"
        "    _raised = type(e).__name__ + ': ' + str(e)\n");
    return main.getVariable("_raised").toString();
  }
  // The code of a file as the runtime loads it, run in a new namespace; the value of x.
  QString xOfFile(const QString& path)
  {
    TarnwickObjectPtr code;
    // The handle takes over the returned reference. Null means that loading failed with an
    // exception, which is printed and thereby cleared below.
    code.setNewRef(TarnwickImport::getCodeFromPyc(path));
    if (!code) {
      PyErr_Print();
      return "<no code>";
    }
    // Code returned together with a pending exception counts as a failure: the marker text matches
    // no expected value.
    if (PyErr_Occurred()) {
      PyErr_Clear();
      return "<stale error>";
    }
    TarnwickObjectPtr ns;
    // A new namespace for each load ensures that x can come only from the code just loaded, not
    // from an earlier test.
    ns.setNewRef(PyDict_New());
    PyDict_SetItemString(ns, "__builtins__", PyEval_GetBuiltins());
    TarnwickObjectPtr result;
    result.setNewRef(PyEval_EvalCode(code, ns, ns));
    // Null when the code never assigns x, as for a source of a single space; the marker then makes
    // this visible to the caller.
    PyObject* x = PyDict_GetItemString(ns, "x");
    return x ? QString::fromUtf8(PyUnicode_AsUTF8(x)) : QString("<no x>");
  }

private Q_SLOTS:
  // Connects the error output and fetches the main module before the first run(), which needs
  // both. It also defines two Python helpers: fresh_import() forgets a module and its submodules
  // so that the import really runs again, and fails on any warning; with_flags() builds a
  // changeable copy of sys.flags, which itself cannot be modified.
  void initTestCase()
  {
    Tarnwick::init(Tarnwick::CaptureOutput);
    connect(Tarnwick::self(), &Tarnwick::pythonStdErr, this, [this](const QString& s) { errors += s; });
    main = Tarnwick::self()->getMainModule();
    // The interpreter's own library is left to Python's finders, so no cache files are
    // written into it by the tests.
    run("import sys\n_prefixes = sorted({sys.prefix, sys.base_prefix})\n");
    // The suite runs with PYTHONDONTWRITEBYTECODE set; these tests write and read cache files.
    run("sys.dont_write_bytecode = False\n");
    // Set before the importer is installed, so the hook declines the interpreter's own directories
    // from the beginning.
    Tarnwick::self()->setImporterIgnorePaths(main.getVariable("_prefixes").toStringList());
    // Null selects the runtime's own access to files on disk instead of a host's interface.
    Tarnwick::self()->setImporter(nullptr);
    // The hook's module is not in sys.modules: its type is the first path hook.
    run("import sys, os, types, warnings, importlib\n"
        "try:\n"
        "    sys.path_hooks[0]('/tarnwick/no/such/path')\n"
        "except ImportError as e:\n"
        "    TarnwickImport = types.SimpleNamespace(TarnwickImporter=sys.path_hooks[0], TarnwickImportError=type(e))\n"
        "def fresh_import(name):\n"
        "    for key in [k for k in sys.modules if k == name or k.startswith(name + '.')]:\n"
        "        del sys.modules[key]\n"
        "    with warnings.catch_warnings(record=True) as caught:\n"
        "        warnings.simplefilter('always')\n"
        "        module = importlib.import_module(name)\n"
        "    assert not caught, [str(w.message) for w in caught]\n"
        "    return module\n"
        "def with_flags(**values):\n"
        "    names = [n for n in dir(sys.flags) if not n.startswith('_') and not callable(getattr(sys.flags, n))]\n"
        "    flags = types.SimpleNamespace(**{n: getattr(sys.flags, n) for n in names})\n"
        "    flags.__dict__.update(values)\n"
        "    return flags\n");
  }

  void hookIsInstalledOnce()
  {
    QCOMPARE(value("sys.path_hooks[0] is TarnwickImport.TarnwickImporter").toBool(), true);
    QCOMPARE(value("TarnwickImport.TarnwickImporter.__module__ + '.' + TarnwickImport.TarnwickImporter.__name__")
               .toString(),
             QString("TarnwickImport.TarnwickImporter"));
    QCOMPARE(value("issubclass(TarnwickImport.TarnwickImportError, ImportError)").toBool(), true);
    QCOMPARE(value("TarnwickImport.TarnwickImportError.__module__").toString(), QString("TarnwickImport"));
    QCOMPARE(value("TarnwickImport.TarnwickImportError.__name__").toString(), QString("TarnwickImportError"));
    Tarnwick::self()->setImporter(nullptr);
    // Installing again must not add a second entry; the hook is counted by identity and has to be
    // there exactly once.
    QCOMPARE(value("sum(1 for h in sys.path_hooks if h is TarnwickImport.TarnwickImporter)").toInt(), 1);
  }

  // ---- the cache file

  void cacheFileFormatAndReuse()
  {
    QTemporaryDir dir;
    const QString source = dir.filePath("script.py");
    const QByteArray text = "x = 'source'\n";
    writeTestFile(source, text);
    setModificationTime(source, 1700000000);

    // The first load finds no cache file, compiles the source and writes script.pyc next to it.
    QCOMPARE(xOfFile(source), QString("source"));
    const QByteArray cache = readFile(source + "c");
    // Twelve bytes are the header alone; a usable file has to be longer.
    QVERIFY(cache.size() > 12);
    QCOMPARE(stored(cache, 0), PyImport_GetMagicNumber());
    QCOMPARE(stored(cache, 4), 1700000000L);
    QCOMPARE(stored(cache, 8), long(text.size()));
    // The two files are script.py and script.pyc.
    QCOMPARE(QDir(dir.path()).entryList(QDir::Files).size(), 2);  // no temporary file left

    // A current cache file is used instead of the source.
    writeTestFile(source + "c", importCacheBytes("x = 'cached'\n", PyImport_GetMagicNumber(), 1700000000));
    // The source still says 'source', so this answer can come only from the cache file. Both texts
    // are 13 bytes long and the times agree, which makes the cache current.
    QCOMPARE(xOfFile(source), QString("cached"));
  }

  // A source rewritten within the time tolerance: the size word tells it from its cache.
  void cacheSizeMustMatchTheSource_data()
  {
    // With equal times only the length decides. 'source' gives a text of 13 bytes, 'source2' 14
    // and 'sourc' 12, so the last two do not match the stored 13. A source of one space is
    // recorded with length 0: a stored 0 is accepted, while a stored 1 leads to a fresh compile of
    // a module without x.
    QTest::addColumn<QByteArray>("sourceText");
    QTest::addColumn<long>("sizeWord");
    QTest::addColumn<QString>("expected");
    QTest::newRow("same length") << QByteArray("x = 'source'\n") << 13L << "cached";
    QTest::newRow("source grew") << QByteArray("x = 'source2'\n") << 13L << "source2";
    QTest::newRow("source shrank") << QByteArray("x = 'sourc'\n") << 13L << "sourc";
    QTest::newRow("single space, compiled empty") << QByteArray(" ") << 0L << "cached";
    QTest::newRow("single space, size of the space") << QByteArray(" ") << 1L << "<no x>";
  }
  void cacheSizeMustMatchTheSource()
  {
    QFETCH(QByteArray, sourceText);
    QFETCH(long, sizeWord);
    QFETCH(QString, expected);
    QTemporaryDir dir;
    const QString source = dir.filePath("sized.py");
    writeTestFile(source, sourceText);
    writeTestFile(source + "c", importCacheBytes("x = 'cached'\n", PyImport_GetMagicNumber(), 1700000000, sizeWord));
    // Done after both files are written, so the source's time equals the one in the cache header.
    setModificationTime(source, 1700000000);
    QCOMPARE(xOfFile(source), expected);
    // The cache file in place afterwards, used or rewritten, holds the source's length.
    QCOMPARE(stored(readFile(source + "c"), 8), sourceText == " " ? 0L : long(sourceText.size()));
  }

  void cacheTimeTolerance_data()
  {
    // The source is always at 1700000000. A difference of one second either way is tolerated and
    // two seconds are not, so 1699999999 and 1700000001 use the cache while 1699999998 and
    // 1700000002 do not.
    QTest::addColumn<long>("storedTime");
    QTest::addColumn<QString>("expected");
    QTest::newRow("same") << 1700000000L << "cached";
    QTest::newRow("one second older") << 1699999999L << "cached";
    QTest::newRow("one second newer") << 1700000001L << "cached";
    QTest::newRow("two seconds older") << 1699999998L << "source";
    QTest::newRow("two seconds newer") << 1700000002L << "source";
    QTest::newRow("interrupted write") << 0L << "source";
  }
  void cacheTimeTolerance()
  {
    QFETCH(long, storedTime);
    QFETCH(QString, expected);
    QTemporaryDir dir;
    const QString source = dir.filePath("timed.py");
    writeTestFile(source, "x = 'source'\n");
    writeTestFile(source + "c", importCacheBytes("x = 'cached'\n", PyImport_GetMagicNumber(), storedTime));
    setModificationTime(source, 1700000000);
    QCOMPARE(xOfFile(source), expected);
    // A cache within the tolerance is left in place with its own time, so only the rejected rows
    // expect the new one.
    if (expected == "source") {
      // The stale file was rewritten for the current source.
      QCOMPARE(stored(readFile(source + "c"), 4), 1700000000L);
    }
  }

  void unusableCacheFallsBackToSource_data()
  {
    const long magic = PyImport_GetMagicNumber();
    // The other rows are cut from or appended to this valid file, so each differs from a usable
    // cache in one respect.
    const QByteArray good = importCacheBytes("x = 'cached'\n", magic, 1700000000);
    QTest::addColumn<QByteArray>("data");
    QTest::addColumn<QString>("message");
    QTest::newRow("empty") << QByteArray() << "has bad pyc data";
    QTest::newRow("nine bytes") << good.left(9) << "has bad pyc data";
    QTest::newRow("eleven bytes") << good.left(11) << "has bad pyc data";
    // The header is complete and current here, but no code follows it.
    QTest::newRow("header only") << good.left(12) << "has bad pyc data";
    QTest::newRow("truncated code") << good.left(good.size() - 5) << "has bad pyc data";
    QTest::newRow("garbage code") << good.left(12) + QByteArray(40, '\xee') << "has bad pyc data";
    // Data of another interpreter version is not damage, so no message is asked for: the empty
    // text is contained in any output, and the row checks the fallback alone.
    QTest::newRow("other interpreter") << importCacheBytes("x = 'cached'\n", magic + 1, 1700000000) << "";
    // The data can be read but yields something other than a code object. The explicit length
    // keeps the zero bytes, at which a C string would end.
    QTest::newRow("not code") << good.left(12) + QByteArray("i\x7b\x00\x00\x00", 5) << "has bad pyc data";
  }
  void unusableCacheFallsBackToSource()
  {
    QFETCH(QByteArray, data);
    QFETCH(QString, message);
    QTemporaryDir dir;
    const QString source = dir.filePath("damaged.py");
    writeTestFile(source, "x = 'source'\n");
    writeTestFile(source + "c", data);
    setModificationTime(source, 1700000000);
    errors.clear();
    QCOMPARE(xOfFile(source), QString("source"));  // and no error left pending
    QVERIFY2(errors.contains(message), qPrintable(errors));
    // The unusable file must have been replaced, or the next load would have to compile again.
    const QByteArray rewritten = readFile(source + "c");
    QCOMPARE(stored(rewritten, 0), PyImport_GetMagicNumber());
    QCOMPARE(stored(rewritten, 4), 1700000000L);
  }

  void cacheNameNeverNamesAnotherFile()
  {
    // A dot in a directory name, sources without ".py": no other file is read or written.
    QTemporaryDir dir;
    // A decoy for cutting at the last dot of the whole path: "lib.d/script" would then lead to
    // "lib.pyc" outside the directory. Its x value would give the mistake away.
    writeTestFile(dir.filePath("lib.pyc"), importCacheBytes("x = 'decoy'\n", PyImport_GetMagicNumber(), 0));
    writeTestFile(dir.filePath("lib.d/script"), "x = 'script'\n");
    writeTestFile(dir.filePath("lib.d/notes.txt"), "x = 'notes'\n");
    // Appending a c to notes.txt would hit this user file, and swapping the extension would hit
    // notes.pyc. Neither may be read as a cache or overwritten.
    writeTestFile(dir.filePath("lib.d/notes.txtc"), "user data");
    writeTestFile(dir.filePath("lib.d/notes.pyc"), importCacheBytes("x = 'decoy'\n", PyImport_GetMagicNumber(), 0));
    // Taken before loading, so that the comparison afterwards shows any cache file written for
    // these sources.
    const QStringList before = QDir(dir.filePath("lib.d")).entryList(QDir::Files);

    QCOMPARE(xOfFile(dir.filePath("lib.d/script")), QString("script"));
    QCOMPARE(xOfFile(dir.filePath("lib.d/notes.txt")), QString("notes"));
    QCOMPARE(QDir(dir.filePath("lib.d")).entryList(QDir::Files), before);
    QCOMPARE(readFile(dir.filePath("lib.d/notes.txtc")), QByteArray("user data"));
    // The same rule for the file functions of the runtime.
    QCOMPARE(TarnwickImport::cacheFileForSource("/a.b/c"), QString());
    // A cache name exists only for a source ending in .py; the path without an extension gives a
    // null string even though its directory contains a dot.
    QCOMPARE(TarnwickImport::cacheFileForSource("/a.b/c.py"), QString("/a.b/c.pyc"));
    // replaceExtension() considers the last path component only: c has no extension, so one is
    // added, and the dot in a.b is left alone.
    QCOMPARE(TarnwickImport::replaceExtension("/a.b/c", "pyc"), QString("/a.b/c.pyc"));
    QCOMPARE(TarnwickImport::replaceExtension("/a.b/c.txt", "pyc"), QString("/a.b/c.pyc"));
  }

  void cacheWriterReplacesSafely()
  {
    QTemporaryDir dir;
    // An existing read-only cache file is replaced.
    const QString readOnly = dir.filePath("ro.py");
    writeTestFile(readOnly, "x = 'ro'\n");
    writeTestFile(readOnly + "c", "old");
    // Without write permission the old file cannot be changed in place by an ordinary user, but a
    // new file can still take its name.
    QFile::setPermissions(readOnly + "c", QFileDevice::ReadOwner);
    QCOMPARE(xOfFile(readOnly), QString("ro"));
    QCOMPARE(stored(readFile(readOnly + "c"), 0), PyImport_GetMagicNumber());

    // A symlink planted as the cache file is replaced, never followed.
    const QString victim = dir.filePath("victim");
    writeTestFile(victim, "precious");
    const QString linked = dir.filePath("linked.py");
    writeTestFile(linked, "x = 'linked'\n");
    // If the writer opened the existing name, it would write through the link into victim.
    // Afterwards the link itself has to be gone and victim unchanged.
    QVERIFY(QFile::link(victim, linked + "c"));
    QCOMPARE(xOfFile(linked), QString("linked"));
    QCOMPARE(readFile(victim), QByteArray("precious"));
    QVERIFY(!QFileInfo(linked + "c").isSymLink());

    // A cache that cannot be put in place: the code is still returned, nothing is left behind.
    const QString blocked = dir.filePath("blocked.py");
    writeTestFile(blocked, "x = 'blocked'\n");
    // A directory with content occupies the cache name, so no file can be moved onto it. The load
    // has to succeed all the same.
    QVERIFY(QDir().mkpath(blocked + "c/inside"));
    QCOMPARE(xOfFile(blocked), QString("blocked"));
    QVERIFY(QFileInfo(blocked + "c").isDir());
    QCOMPARE(QDir(dir.path()).entryList({"*.tmp"}, QDir::Files).size(), 0);
  }

  void runtimeFileFunctionsUseTheCache()
  {
    QTemporaryDir dir;
    const QString source = dir.filePath("runme.py");
    writeTestFile(source, "y = 6 * 7\n");
    TarnwickObjectPtr module = Tarnwick::self()->createModuleFromFile("runme_module", source);
    QVERIFY(module);
    QCOMPARE(module.getVariable("y").toInt(), 42);
    // Creating a module from a file goes through the same cache as an import.
    QVERIFY(QFileInfo::exists(source + "c"));

    // A file that cannot be read sets the error flag and leaves no exception pending.
    TarnwickObjectPtr code = Tarnwick::self()->parseFile(dir.filePath("missing.py"));
    QVERIFY(!code);
    QVERIFY(Tarnwick::self()->hadError());
    QVERIFY(!PyErr_Occurred());

    // A syntax error writes no cache.
    const QString broken = dir.filePath("broken.py");
    writeTestFile(broken, "def (:\n");
    errors.clear();
    QVERIFY(!Tarnwick::self()->parseFile(broken));
    QVERIFY2(errors.contains("SyntaxError"), qPrintable(errors));
    // There is no code to store when compiling fails.
    QVERIFY(!QFileInfo::exists(broken + "c"));
  }

  // ---- the import hook

  void importsModulesAndPackages()
  {
    QTemporaryDir dir;
    writeTestFile(dir.filePath("hookpkg/__init__.py"), "x = 'package'\n");
    writeTestFile(dir.filePath("hookpkg/sub.py"), "x = 'sub'\n");
    writeTestFile(dir.filePath("hookmod.py"), "x = 'module'\n");
    // There is no source to compare with, so the stored time of 5 does not matter and the compiled
    // file is used as it is.
    writeTestFile(dir.filePath("hookraw.pyc"), importCacheBytes("x = 'sourceless'\n", PyImport_GetMagicNumber(), 5));
    main.addVariable("_dir", dir.path());
    // The directory is placed in front so that it is searched first. The finally part takes it out
    // again even if an import fails, which keeps later tests unaffected; the importer made for it
    // stays in sys.path_importer_cache and is fetched from there.
    run("sys.path.insert(0, _dir)\n"
        "try:\n"
        "    pkg = fresh_import('hookpkg')\n"
        "    sub = fresh_import('hookpkg.sub')\n"
        "    mod = fresh_import('hookmod')\n"
        "    raw = fresh_import('hookraw')\n"
        "finally:\n"
        "    sys.path.remove(_dir)\n"
        "_importer = sys.path_importer_cache[_dir]\n");
    QCOMPARE(value("type(_importer) is TarnwickImport.TarnwickImporter").toBool(), true);
    QCOMPARE(value("'|'.join([pkg.x, sub.x, mod.x, raw.x])").toString(), QString("package|sub|module|sourceless"));
    const QString d = dir.path();
    QCOMPARE(value("pkg.__file__").toString(), d + "/hookpkg/__init__.py");
    // A package's __path__ has to be a list. Joining it shows that it has the package directory as
    // its one entry.
    QCOMPARE(value("'|'.join(pkg.__path__) if isinstance(pkg.__path__, list) else None").toString(), d + "/hookpkg");
    QCOMPARE(value("pkg.__package__").toString(), QString("hookpkg"));
    QCOMPARE(value("pkg.__loader__ is _importer and pkg.__spec__.loader is _importer").toBool(), true);
    QCOMPARE(value("sub.__file__").toString(), d + "/hookpkg/sub.py");
    // The package directory is a search path of its own for submodules, so importing sub created a
    // second importer for it.
    QCOMPARE(value("type(sys.path_importer_cache[_dir + '/hookpkg']).__name__").toString(),
             QString("TarnwickImporter"));
    // A compiled file without its source: its file names the missing source.
    QCOMPARE(value("raw.__file__").toString(), d + "/hookraw.py");
    // __cached__ names the file that was really loaded, while __file__ keeps the name of a source.
    QCOMPARE(value("raw.__cached__").toString(), d + "/hookraw.pyc");
    // Sources imported through the hook get their cache files.
    QVERIFY(QFileInfo::exists(d + "/hookpkg/__init__.pyc"));
    QVERIFY(QFileInfo::exists(d + "/hookmod.pyc"));

    // The second import of the package takes the current compiled __init__ file.
    run("sys.path.insert(0, _dir)\n"
        "try:\n"
        "    pkg = fresh_import('hookpkg')\n"
        "finally:\n"
        "    sys.path.remove(_dir)\n");
    // __file__ remains the source even though the code now comes from the compiled file, which
    // __cached__ names.
    QCOMPARE(value("pkg.__file__").toString(), d + "/hookpkg/__init__.py");
    QCOMPARE(value("pkg.__cached__").toString(), d + "/hookpkg/__init__.pyc");

    // Reloading runs the module's current source again in the same module.
    writeTestFile(dir.filePath("hookmod.py"), "x = 'reloaded'\n");
    // Moves the source far ahead of the time stored by the first import, so the cache is outdated
    // without any waiting.
    setModificationTime(dir.filePath("hookmod.py"), 1800000000);
    run("_before = mod\n"
        "sys.path.insert(0, _dir)\n"
        "try:\n"
        "    with warnings.catch_warnings(record=True) as _caught:\n"
        "        warnings.simplefilter('always')\n"
        "        mod = importlib.reload(mod)\n"
        "finally:\n"
        "    sys.path.remove(_dir)\n"
        "assert not _caught\n");
    // A reload has to fill the existing module object; code that already holds the module then
    // sees the new value.
    QCOMPARE(value("mod.x if mod is _before else 'another module'").toString(), QString("reloaded"));
  }

  void staleCacheGoesOnToTheSource_data()
  {
    const long magic = PyImport_GetMagicNumber();
    QTest::addColumn<QByteArray>("cache");
    // The stored time is 100 seconds before the source's, well outside the tolerance of one
    // second.
    QTest::newRow("older time") << importCacheBytes("x = 'old'\n", magic, 1700000000);
    // The times agree, but the text with 'older' has 12 bytes against the 10 of the source.
    QTest::newRow("other size, same time") << importCacheBytes("x = 'older'\n", magic, 1700000100);
    // marshal.dumps(123) behind a current header.
    QTest::newRow("not code") << importCacheBytes("x = 'new'\n", magic, 1700000100).left(12) +
                                   QByteArray("i\x7b\0\0\0", 5);
  }
  void staleCacheGoesOnToTheSource()
  {
    QFETCH(QByteArray, cache);
    QTemporaryDir dir;
    writeTestFile(dir.filePath("stalemod.py"), "x = 'new'\n");
    setModificationTime(dir.filePath("stalemod.py"), 1700000100);
    writeTestFile(dir.filePath("stalemod.pyc"), cache);
    main.addVariable("_dir", dir.path());
    run("sys.path.insert(0, _dir)\n"
        "try:\n"
        "    m = fresh_import('stalemod')\n"
        "finally:\n"
        "    sys.path.remove(_dir)\n");
    QCOMPARE(value("m.x").toString(), QString("new"));
    // An empty __cached__ shows that the code came from the source: the package test above finds
    // the compiled file's name there when the cache is used.
    QCOMPARE(value("m.__cached__").toString(), QString());
    // The rejected file was replaced, so the next import can use the cache.
    QCOMPARE(stored(readFile(dir.filePath("stalemod.pyc")), 4), 1700000100L);
  }

  void pathAcceptance_data()
  {
    QTest::addColumn<QString>("entry");  // relative to a temporary directory
    QTest::addColumn<QString>("error");
    // An empty error means that the importer accepted the path. Otherwise the constructor raises
    // an ImportError subclass, which tells Python to offer the path to the next hook.
    QTest::newRow("directory") << "plain" << "";
    QTest::newRow("missing") << "nothere" << "TarnwickImportError: path does not exist error";
    QTest::newRow("egg file, upper case")
      << "lib.EGG" << "TarnwickImportError: path is an egg archive, which is unsupported by Tarnwick";
    // Only a file counts as an egg archive; a directory with that ending is served like others.
    // The row before shows that the case of the ending does not matter.
    QTest::newRow("egg directory") << "eggdir.egg" << "";
    QTest::newRow("ignored") << "ignored" << "TarnwickImportError: path ignored";
    // Ignored paths are matched as plain text prefixes: "ignored-sibling" begins with "ignored"
    // and is refused as well, although it is a different directory.
    QTest::newRow("ignored prefix, sibling") << "ignored-sibling" << "TarnwickImportError: path ignored";
    QTest::newRow("regular file") << "archive.zip" << "TarnwickImportError: path is not a directory";
  }
  void pathAcceptance()
  {
    QFETCH(QString, entry);
    QFETCH(QString, error);
    QTemporaryDir dir;
    QDir(dir.path()).mkpath("plain");
    QDir(dir.path()).mkpath("eggdir.egg");
    QDir(dir.path()).mkpath("ignored");
    QDir(dir.path()).mkpath("ignored-sibling");
    writeTestFile(dir.filePath("lib.EGG"), "egg");
    writeTestFile(dir.filePath("archive.zip"), "zip");
    const QStringList oldIgnored = Tarnwick::self()->getImporterIgnorePaths();
    // Adds to the existing list, so the interpreter's own directories stay ignored during the
    // attempt.
    Tarnwick::self()->setImporterIgnorePaths(oldIgnored + QStringList(dir.filePath("ignored")));
    const QString result = raised(QString("TarnwickImport.TarnwickImporter(%1)").arg(
      QString("'%1'").arg(dir.filePath(entry))));
    // Restored before the comparison, because a failing QCOMPARE leaves the function at once and
    // the changed list would reach the following tests.
    Tarnwick::self()->setImporterIgnorePaths(oldIgnored);
    QCOMPARE(result, error);
  }

  void zipArchivesAreLeftToOtherFinders()
  {
    QTemporaryDir dir;
    main.addVariable("_zip", dir.filePath("bundle.zip"));
    run("import zipfile\n"
        "with zipfile.ZipFile(_zip, 'w') as z:\n"
        "    z.writestr('zipped_mod.py', 'x = \"zipped\"\\n')\n"
        "sys.path.insert(0, _zip)\n"
        "try:\n"
        "    m = fresh_import('zipped_mod')\n"
        "finally:\n"
        "    sys.path.remove(_zip)\n");
    QCOMPARE(value("m.x").toString(), QString("zipped"));
    // The hook refuses a regular file, so Python's own zip importer gets the archive and is the
    // one remembered for the path.
    QCOMPARE(value("type(sys.path_importer_cache[_zip]).__name__").toString(), QString("zipimporter"));
  }

  void importerMethods()
  {
    QTemporaryDir dir;
    writeTestFile(dir.filePath("methmod.py"), "x = 'meth'\n");
    writeTestFile(dir.filePath("methpkg/__init__.py"), "");
    main.addVariable("_dir", dir.path());
    // Made directly rather than through sys.path, so its methods are tested without Python's
    // import machinery in between.
    run("imp = TarnwickImport.TarnwickImporter(_dir)\n");
    // Only the last part of a dotted name is looked for, in the importer's own directory.
    QCOMPARE(value("imp.find_module('a.b.methmod') is imp").toBool(), true);
    // The second argument is accepted for callers that pass a path, but has no influence on the
    // result.
    QCOMPARE(value("imp.find_module('methmod', ['ignored']) is imp").toBool(), true);
    QCOMPARE(value("imp.find_module('nothere') is None").toBool(), true);
    // Tracebacks take the file name from the code object, so it has to name the source and not the
    // cache file.
    QCOMPARE(value("imp.get_code('methmod').co_filename").toString(), dir.filePath("methmod.py"));
    // Sorted because the order in which modules are listed is not part of what is tested. A
    // directory with an __init__ file is listed as a package.
    QCOMPARE(value("' '.join(sorted(f'{name}:{ispkg}' for name, ispkg in imp.iter_modules()))").toString(),
             QString("methmod:False methpkg:True"));
    // pkgutil finds the importer for the directory by itself and passes the prefix on, which has
    // to appear in front of each name.
    QCOMPARE(value("' '.join(sorted(m.name for m in __import__('pkgutil').iter_modules([_dir], 'p.')))").toString(),
             QString("p.methmod p.methpkg"));
    QCOMPARE(raised("imp.load_module('nothere')"), QString("TarnwickImportError: can't find module 'nothere'"));
    QCOMPARE(raised("imp.get_code('nothere')"), QString("TarnwickImportError: can't find module 'nothere'"));
    QCOMPARE(raised("imp.find_module(3)").startsWith("TypeError: TarnwickImporter.find_module()"), true);
    QVERIFY(raised("imp.get_data('x')").startsWith("OSError"));
    QVERIFY(raised("imp.get_source('methmod')").startsWith("TarnwickImportError"));
    // Removes any earlier methmod, so that the module checked below was certainly made by this
    // load.
    run("sys.modules.pop('methmod', None)\nm = imp.load_module('methmod')\n");
    QCOMPARE(value("m.x").toString(), QString("meth"));
    QCOMPARE(value("sys.modules['methmod'] is m and m.__loader__ is imp").toBool(), true);
  }

  // Covers three ways to get an importer without a completed __init__: __new__ alone, a subclass
  // that does not call the base, and an __init__ that raised. Each method must raise a clear error
  // instead of using a path that was never set.
  void uninitialisedImporterRaises()
  {
    run("class Sub(TarnwickImport.TarnwickImporter):\n"
        "    def __init__(self):\n"
        "        pass\n"
        "bare = TarnwickImport.TarnwickImporter.__new__(TarnwickImport.TarnwickImporter)\n"
        "sub = Sub()\n"
        "failed = TarnwickImport.TarnwickImporter.__new__(TarnwickImport.TarnwickImporter)\n"
        "try:\n"
        "    failed.__init__('/no/such/dir')\n"
        "except ImportError:\n"
        "    pass\n");
    const QStringList calls = {"find_module('x')", "load_module('x')", "iter_modules()", "get_code('x')",
                               "find_spec('x')", "exec_module(sys)"};
    // Three objects times six calls give 18 combinations, each expecting the same message.
    for (const char* object : {"bare", "sub", "failed"}) {
      for (const QString& call : calls) {
        QCOMPARE(raised(QLatin1String(object) + "." + call),
                 QString("TarnwickImportError: TarnwickImporter object is not initialised"));
      }
    }
  }

  // As Python's own importer: no cache file while sys.dont_write_bytecode (set by
  // PYTHONDONTWRITEBYTECODE) is true, for imports and for a script run by evalFile.
  void cacheFilesFollowDontWriteBytecode()
  {
    QTemporaryDir dir;
    writeTestFile(dir.filePath("nocache_mod.py"), "x = 1\n");
    writeTestFile(dir.filePath("nocache_script.py"), "y = 2\n");
    writeTestFile(dir.filePath("cache_mod.py"), "x = 3\n");
    main.addVariable("_dir", dir.path());
    run("sys.dont_write_bytecode = True\n");
    // Runs while the flag is true, so the script must execute (y becomes 2) without leaving a .pyc
    // file.
    Tarnwick::self()->evalFile(main, dir.filePath("nocache_script.py"));
    // The flag is still true for the first import and false for the second, so the one run shows
    // both behaviours. The finally part resets it because other tests rely on cache files being
    // written.
    run("sys.path.insert(0, _dir)\n"
        "try:\n"
        "    fresh_import('nocache_mod')\n"
        "    sys.dont_write_bytecode = False\n"
        "    fresh_import('cache_mod')\n"
        "finally:\n"
        "    sys.dont_write_bytecode = False\n"
        "    sys.path.remove(_dir)\n");
    QCOMPARE(value("y").toInt(), 2);
    QVERIFY(!QFileInfo::exists(dir.filePath("nocache_script.pyc")));
    QVERIFY(!QFileInfo::exists(dir.filePath("nocache_mod.pyc")));
    QVERIFY(QFileInfo::exists(dir.filePath("cache_mod.pyc")));
  }

  void moduleErrorsReachTheImporter()
  {
    QTemporaryDir dir;
    writeTestFile(dir.filePath("raising_mod.py"), "raise ValueError('from module')\n");
    writeTestFile(dir.filePath("syntax_mod.py"), "def (:\n");
    // The explicit length of 42 keeps the NUL after x = 1. Stopping there would import a valid
    // module, and skipping the byte would raise ValueError; the SyntaxError expected below
    // excludes both.
    writeTestFile(dir.filePath("nul_mod.py"), QByteArray("x = 1\0\nraise ValueError('after the byte')\n", 42));
    main.addVariable("_dir", dir.path());
    run("sys.path.insert(0, _dir)\n");
    QCOMPARE(raised("fresh_import('raising_mod')"), QString("ValueError: from module"));
    // A module whose code raised must not stay registered, or the next import would return it half
    // filled.
    QCOMPARE(value("'raising_mod' in sys.modules").toBool(), false);
    QVERIFY(raised("fresh_import('syntax_mod')").startsWith("SyntaxError"));
    QVERIFY(!QFileInfo::exists(dir.filePath("syntax_mod.pyc")));
    // A NUL byte ends no source early: the module is refused whole.
    QVERIFY2(raised("fresh_import('nul_mod')").startsWith("SyntaxError: source code cannot contain null bytes"),
             qPrintable(raised("fresh_import('nul_mod')")));
    QVERIFY(!QFileInfo::exists(dir.filePath("nul_mod.pyc")));
    run("sys.path.remove(_dir)\n");
  }

  void verboseMessages()
  {
    QTemporaryDir dir;
    writeTestFile(dir.filePath("loud_mod.py"), "raise RuntimeError('loud')\n");
    writeTestFile(dir.filePath("short_mod.py"), "x = 1\n");
    // Nine bytes are less than the 12-byte header, so this file is bad whatever it contains.
    writeTestFile(dir.filePath("short_mod.pyc"), "123456789");
    main.addVariable("_dir", dir.path());
    // Replaces sys.flags by a copy with verbose set to 2 for two loads and then puts the original
    // back. The RuntimeError is caught in the script so that the restoring line is reached.
    run("_saved_flags = sys.flags\n"
        "sys.flags = with_flags(verbose=2)\n"
        "imp = TarnwickImport.TarnwickImporter(_dir)\n"
        "sys.modules.pop('loud_mod', None)\n"
        "try:\n"
        "    imp.load_module('loud_mod')\n"
        "except RuntimeError:\n"
        "    pass\n"
        "sys.modules.pop('short_mod', None)\n"
        "imp.load_module('short_mod')\n"
        "sys.flags = _saved_flags\n");
    const QString d = dir.path();
    // A package is looked for before a plain module, and compiled files before the source. Only
    // loud_mod.py exists, the last of the six candidates, so each of the others has to be tried
    // and reported first.
    for (const char* suffix : {"/__init__.pyc", "/__init__.pyo", "/__init__.py", ".pyc", ".pyo", ".py"}) {
      QVERIFY2(errors.contains("# trying " + d + "/loud_mod" + suffix + "\n"), suffix);
    }
    // Reported although the module's code raised afterwards.
    QVERIFY(errors.contains("import loud_mod # loaded from " + d + "/loud_mod.py\n"));
    QVERIFY(errors.contains("# " + d + "/short_mod.pyc has bad pyc data\n"));
    // After the bad file the source was compiled and the cache written anew.
    QVERIFY(errors.contains("# wrote " + d + "/short_mod.pyc\n"));

    // Without verbose only the bad data message is written.
    writeTestFile(dir.filePath("short_mod.pyc"), "123456789");
    run("sys.modules.pop('short_mod', None)\nimp.load_module('short_mod')\n");
    // run() cleared the text first, so an exact match shows that no search, load or write message
    // appears at normal verbosity.
    QCOMPARE(errors, "# " + d + "/short_mod.pyc has bad pyc data\n");
  }

  void cExtensionsInServedDirectories()
  {
    QTemporaryDir dir;
    run("import importlib.machinery, glob\n"
        "_ext = [p for p in glob.glob(os.path.join(sys.base_prefix, 'lib', 'python3.12', 'lib-dynload', "
        "'xxlimited_35.*')) if p.endswith(tuple(importlib.machinery.EXTENSION_SUFFIXES))]\n"
        "_ext = '\\n'.join(_ext)\n");
    const QStringList found = main.getVariable("_ext").toString().split('\n', Qt::SkipEmptyParts);
    // Not every Python installation ships this extension, so the test is skipped rather than
    // failed.
    if (found.isEmpty()) {
      QSKIP("the interpreter has no xxlimited_35 extension to copy");
    }
    // The copy keeps the complete file name, since Python recognises an extension module by its
    // suffix.
    QVERIFY(QFile::copy(found.first(), dir.filePath(QFileInfo(found.first()).fileName())));
    // A source of the same name that raises when run: the import succeeds only if the extension is
    // preferred.
    writeTestFile(dir.filePath("xxlimited_35.py"), "raise RuntimeError('the extension must win')\n");
    main.addVariable("_dir", dir.path());
    run("sys.path.insert(0, _dir)\n"
        "try:\n"
        "    ext = fresh_import('xxlimited_35')\n"
        "finally:\n"
        "    sys.path.remove(_dir)\n");
    QCOMPARE(QFileInfo(value("ext.__file__").toString()).absolutePath(), QFileInfo(dir.path()).absoluteFilePath());
    QCOMPARE(value("hasattr(ext, 'Xxo')").toBool(), true);
    // The legacy loading entry loads extensions too.
    run("sys.modules.pop('xxlimited_35')\n"
        "ext2 = TarnwickImport.TarnwickImporter(_dir).load_module('xxlimited_35')\n");
    // The module was removed from sys.modules before, so this load has to create and register a
    // new object rather than return ext.
    QCOMPARE(value("ext2 is sys.modules['xxlimited_35'] and ext2 is not ext and hasattr(ext2, 'Xxo')").toBool(),
             true);
  }

  // ---- a host's own file interface

  void hostInterfaceServesFromMemory()
  {
    // Lives on this function's stack, so the runtime must be given another interface before the
    // function ends.
    MemoryFiles memory;
    const QString root = "/tarnwick-memory-root";
    memory.files[root + "/mempkg/__init__.py"] = "from . import inner\nx = 'mem ' + inner.y\n";
    memory.files[root + "/mempkg/inner.py"] = "y = 'inner'\n";
    memory.files[root + "/memraise.py"] = "raise KeyError('mem')\n";
    // An outdated compiled file wins when the host says so: without an expected source time
    // neither the time nor the size (which differs here) is compared.
    memory.files[root + "/memcached.py"] = "x = 'source'\n";
    // The stored time of 1 is far from the interface's source time of 1700000000, so this file is
    // outdated by the usual rule.
    memory.files[root + "/memcached.pyc"] = importCacheBytes("x = 'old cache'\n", PyImport_GetMagicNumber(), 1);
    Tarnwick::self()->setImporter(&memory);
    main.addVariable("_root", root);
    run("sys.path.insert(0, _root)\n"
        "try:\n"
        "    pkg = fresh_import('mempkg')\n"
        "    stale = fresh_import('memcached')\n"
        "finally:\n"
        "    sys.path.remove(_root)\n");
    QCOMPARE(value("pkg.x").toString(), QString("mem inner"));
    // With ignoreUpdated still false the times are compared, and the source wins over the old
    // compiled file.
    QCOMPARE(value("stale.x").toString(), QString("source"));
    // Told after each module ran: the package's submodule finishes first.
    QCOMPARE(memory.imported, QStringList({"mempkg.inner", "mempkg", "memcached"}));

    // From here on the interface asks the hook to disregard newer sources. fresh_import() forgets
    // the module first, so the second import really goes through the hook again.
    memory.ignoreUpdated = true;
    run("sys.path.insert(0, _root)\n"
        "try:\n"
        "    stale = fresh_import('memcached')\n"
        "finally:\n"
        "    sys.path.remove(_root)\n");
    QCOMPARE(value("stale.x").toString(), QString("old cache"));

    // importedModule is told also when the module's code raised.
    memory.imported.clear();
    run("sys.path.insert(0, _root)\n");
    QCOMPARE(raised("fresh_import('memraise')"), QString("KeyError: 'mem'"));
    run("sys.path.remove(_root)\n");
    QCOMPARE(memory.imported, QStringList({"memraise"}));

    // Files run by the runtime go through the interface too.
    memory.files[root + "/script.py"] = "x = 'script from memory'\n";
    // The path does not exist on disk, so the text can come only from the interface.
    QCOMPARE(xOfFile(root + "/script.py"), QString("script from memory"));

    // Switches back to files on disk while memory still exists, so the runtime keeps no pointer to
    // a destroyed object.
    Tarnwick::self()->setImporter(nullptr);
    QVERIFY(Tarnwick::importInterface() != &memory);
    // The importers remembered for the invented directory are dropped too. The keys are gathered
    // in a list first, because a dictionary must not shrink while it is being iterated.
    run("for key in [k for k in sys.path_importer_cache if k.startswith(_root)]:\n"
        "    del sys.path_importer_cache[key]\n");
  }
};

QTEST_GUILESS_MAIN(TestImport)
#include "test_import.moc"
