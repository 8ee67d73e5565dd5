// With optimisation switched on when the import hook is installed, the ".pyo" forms of
// modules and packages are tried before the ".pyc" forms. A process of its own: the hook
// is installed once per process.
#include "Tarnwick.h"
#include "TarnwickImport.h"
#include "TestFixtures.h"

#include <QTemporaryDir>
#include <QtTest>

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
    // A cache file is current whatever its time word when no source lies beside it.
    auto writeCache = [&dir](const char* name, const QByteArray& source) {
      writeTestFile(dir.filePath(name), importCacheBytes(source, PyImport_GetMagicNumber(), 0));
    };
    writeCache("optmod.pyc", "x = 'pyc'\n");
    writeCache("optmod.pyo", "x = 'pyo'\n");
    writeCache("optpkg/__init__.pyc", "x = 'pyc'\n");
    writeCache("optpkg/__init__.pyo", "x = 'pyo'\n");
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
