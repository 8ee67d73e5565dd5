// sys.path handling, package search paths and the importer settings.
#include "Tarnwick.h"
#include "TarnwickImportFileInterface.h"
#include "TarnwickQFileImporter.h"

#include <QDir>
#include <QTemporaryDir>
#include <QtTest>

class TestImportPaths : public QObject
{
  Q_OBJECT

  Tarnwick* rt() { return Tarnwick::self(); }
  TarnwickObjectPtr _main;

  QStringList sysPath() { return _main.evalScript("__import__('sys').path", Py_eval_input).toStringList(); }

private Q_SLOTS:
  void initTestCase()
  {
    Tarnwick::init(Tarnwick::CaptureOutput);
    _main = rt()->getMainModule();
  }

  void addSysPathInsertsAtTheFront()
  {
    rt()->addSysPath("/some/where");
    rt()->addSysPath("/other");
    rt()->addSysPath("/some/where");
    const QStringList path = sysPath();
    QCOMPARE(path.mid(0, 3), QStringList() << "/some/where" << "/other" << "/some/where");
  }

  void overwriteSysPath()
  {
    const QStringList saved = sysPath();
    rt()->overwriteSysPath(QStringList() << "/a" << "/b/c");
    QCOMPARE(sysPath(), QStringList() << QDir::toNativeSeparators("/a") << QDir::toNativeSeparators("/b/c"));
    rt()->overwriteSysPath(QStringList());
    QCOMPARE(_main.evalScript("__import__('sys').path == []", Py_eval_input).toBool(), true);
    rt()->overwriteSysPath(saved);
  }

  void packageSearchPath()
  {
    QTemporaryDir dir;
    QDir(dir.path()).mkdir("pkg");
    QFile init(dir.filePath("pkg/__init__.py"));
    QVERIFY(init.open(QIODevice::WriteOnly));
    init.close();
    rt()->addSysPath(dir.path());
    TarnwickObjectPtr package = rt()->importModule("pkg");
    QVERIFY(package);
    rt()->setModuleImportPath(package, QStringList() << "/x" << "/y");
    QCOMPARE(package.evalScript("type(__path__).__name__", Py_eval_input).toString(), QString("list"));
    QCOMPARE(package.evalScript("__path__ == ['/x', '/y']", Py_eval_input).toBool(), true);
    QCOMPARE(package.evalScript("__spec__.submodule_search_locations == ('/x', '/y')", Py_eval_input).toBool(), true);

    // A module the runtime made has no spec: __path__ is set, the spec step fails quietly.
    TarnwickObjectPtr made = rt()->createModuleFromScript("made_here", "");
    rt()->setModuleImportPath(made, QStringList() << "/z");
    PyErr_Clear();
    QCOMPARE(made.evalScript("__path__", Py_eval_input).toStringList(), QStringList() << "/z");
  }

  void importerSettings()
  {
    TarnwickImportFileInterface* defaultInterface = Tarnwick::importInterface();
    QVERIFY(dynamic_cast<TarnwickQFileImporter*>(defaultInterface));
    rt()->setImporter(nullptr);
    QCOMPARE(Tarnwick::importInterface(), defaultInterface);
    TarnwickQFileImporter own;
    rt()->setImporter(&own);
    QCOMPARE(Tarnwick::importInterface(), static_cast<TarnwickImportFileInterface*>(&own));
    rt()->setImporter(nullptr);

    rt()->setImporterIgnorePaths(QStringList() << "/ignored");
    QCOMPARE(rt()->getImporterIgnorePaths(), QStringList() << "/ignored");
    rt()->setImporterIgnorePaths(QStringList());
  }
};

QTEST_GUILESS_MAIN(TestImportPaths)
#include "test_import_paths.moc"
