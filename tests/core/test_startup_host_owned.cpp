// Start-up inside an interpreter the host has started itself.
#include "Tarnwick.h"

#include <QtTest>

class TestStartupHostOwned : public QObject
{
  Q_OBJECT

private Q_SLOTS:
  void initTestCase()
  {
    Py_Initialize();
    Tarnwick::init(Tarnwick::HostOwnsInterpreter | Tarnwick::SkipSiteImport | Tarnwick::CaptureOutput, "Host");
    QVERIFY(Tarnwick::self());
  }

  void keepsTheHostsInterpreter()
  {
    TarnwickObjectPtr main = Tarnwick::self()->getMainModule();
    // site was imported by the host's own start; SkipSiteImport has no effect here.
    QCOMPARE(main.evalScript("__import__('sys').flags.no_site", Py_eval_input).toInt(), 0);
    QCOMPARE(main.evalScript("__import__('Host').__name__", Py_eval_input).toString(), QString("Host"));
    QCOMPARE(main.evalScript("__import__('sys').builtin_module_names[-1]", Py_eval_input).toString(), QString("Host"));
    QVERIFY(Tarnwick::self()->redirectStdOutCallbackEnabled());
  }
};

QTEST_GUILESS_MAIN(TestStartupHostOwned)
#include "test_startup_host_owned.moc"
