// With optimisation switched on when the import hook is installed, the ".pyo" forms of
// modules and packages are tried before the ".pyc" forms. A process of its own: the hook
// is installed once per process.
#include "Tarnwick.h"
#include "TarnwickImport.h"

#include <QDir>
#include <QFile>
#include <QTemporaryDir>
#include <QtTest>

#include <marshal.h>

namespace {

void putLong(QByteArray& data, quint32 value)
{
  for (int i = 0; i < 4; i++) {
    data.append(char((value >> (8 * i)) & 0xff));
  }
}

// A cache file that is current whatever the source's time (no source beside it).
void writeCache(const QString& path, const QByteArray& source)
{
  QByteArray data;
  putLong(data, quint32(PyImport_GetMagicNumber()));
  putLong(data, 0);
  putLong(data, quint32(source.size()));
  PyObject* code = Py_CompileString(source.constData(), "cached", Py_file_input);
  PyObject* marshalled = PyMarshal_WriteObjectToString(code, 4);
  data.append(PyBytes_AsString(marshalled), int(PyBytes_Size(marshalled)));
  Py_DECREF(marshalled);
  Py_DECREF(code);
  QDir().mkpath(QFileInfo(path).absolutePath());
  QFile f(path);
  QVERIFY(f.open(QIODevice::WriteOnly));
  f.write(data);
}

}  // namespace

class TestImportOptimize : public QObject
{
  Q_OBJECT

private Q_SLOTS:
  void initTestCase()
  {
    Tarnwick::init(Tarnwick::CaptureOutput);
    TarnwickObjectPtr main = Tarnwick::self()->getMainModule();
    main.evalScript("import sys, types\n"
                    "_names = [n for n in dir(sys.flags) if not n.startswith('_') and not callable(getattr(sys.flags, n))]\n"
                    "_saved_flags = sys.flags\n"
                    "sys.flags = types.SimpleNamespace(**{n: getattr(sys.flags, n) for n in _names})\n"
                    "sys.flags.optimize = 1\n");
    Tarnwick::self()->setImporter(nullptr);
    main.evalScript("sys.flags = _saved_flags\n");
    QVERIFY(!Tarnwick::self()->hadError());
  }

  void pyoFormsComeFirst()
  {
    QCOMPARE(QByteArray(importer_searchorder[0].suffix), QByteArray("/__init__.pyo"));
    QCOMPARE(QByteArray(importer_searchorder[3].suffix), QByteArray(".pyo"));
    QCOMPARE(importer_searchorder[3].kindBits, qint32(SearchOrderEntry::CompiledBit));

    QTemporaryDir dir;
    writeCache(dir.filePath("optmod.pyc"), "x = 'pyc'\n");
    writeCache(dir.filePath("optmod.pyo"), "x = 'pyo'\n");
    writeCache(dir.filePath("optpkg/__init__.pyc"), "x = 'pyc'\n");
    writeCache(dir.filePath("optpkg/__init__.pyo"), "x = 'pyo'\n");
    TarnwickObjectPtr main = Tarnwick::self()->getMainModule();
    main.addVariable("_dir", dir.path());
    main.evalScript("sys.path.insert(0, _dir)\n"
                    "import optmod, optpkg\n"
                    "sys.path.remove(_dir)\n"
                    "_result = ' '.join([optmod.x, optmod.__cached__, optpkg.x, optpkg.__cached__])\n");
    QVERIFY(!Tarnwick::self()->hadError());
    QCOMPARE(main.getVariable("_result").toString(),
             QString("pyo %1/optmod.pyo pyo %1/optpkg/__init__.pyo").arg(dir.path()));
  }
};

QTEST_GUILESS_MAIN(TestImportOptimize)
#include "test_import_optimize.moc"
