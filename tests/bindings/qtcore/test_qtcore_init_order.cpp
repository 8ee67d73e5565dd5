// A host that registers the bindings before starting the runtime: it is told the order, no
// class is registered and the process goes on; in the right order everything is there.
#include "Tarnwick.h"
#include "TarnwickFullset.h"
#include "TarnwickObjectPtr.h"

#include <QCoreApplication>
#include <QtTest>

class InitOrder : public QObject
{
  Q_OBJECT

private slots:
  void bindingsBeforeTheRuntimeWarnAndRegisterNothing()
  {
    QTest::ignoreMessage(QtWarningMsg, QRegularExpression("Tarnwick_Fullset::init\\(\\) called before Tarnwick::init\\(\\)"));
    Tarnwick_Fullset::init();
    // A module's own init, as a host calls the web engine's.
    QTest::ignoreMessage(QtWarningMsg, QRegularExpression("Tarnwick_init_QtCore: Tarnwick::init\\(\\) has not run"));
    Tarnwick_init_QtCore(nullptr);
  }

  void bindingsAfterTheRuntimeRegister()
  {
    Tarnwick::init();
    TarnwickObjectPtr module = Tarnwick::self()->createModuleFromScript("init_order");
    // The calls made before the runtime left no class of the bindings behind.
    const QString findTimer = QStringLiteral("try:\n"
                                             "  from Tarnwick.QtCore import QTimer\n"
                                             "  found = True\n"
                                             "except ImportError:\n"
                                             "  found = False\n");
    module.evalScript(findTimer);
    QCOMPARE(module.getVariable("found").toBool(), false);
    Tarnwick_Fullset::init();
    module.evalScript(findTimer);
    QCOMPARE(module.getVariable("found").toBool(), true);
    QCOMPARE(module.evalScript("QTimer.__name__", Py_eval_input).toString(), QStringLiteral("QTimer"));
    Tarnwick::cleanup();
  }
};

int main(int argc, char** argv)
{
  QCoreApplication app(argc, argv);
  InitOrder test;
  return QTest::qExec(&test, argc, argv);
}

#include "test_qtcore_init_order.moc"
