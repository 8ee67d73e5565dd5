// A host that leaves thread support off (the runtime's default) and runs Python runnables in a
// thread pool: their run() does not enter Python on the pool's thread (one error line naming
// it), and the pool deleting them there leaves their Python objects to this thread, which lets
// them go at its next event.
#include "Tarnwick.h"
#include "TarnwickFullset.h"
#include "TarnwickObjectPtr.h"
#include "TestFixtureCapturedStdErr.h"

#include <QCoreApplication>
#include <QtTest>

#include <cstdio>

namespace {

const char* const script = R"(
from Tarnwick.QtCore import QRunnable, QThreadPool

released = []

class Job(QRunnable):
    def run(self):
        pass

    def __del__(self):
        released.append(True)

pool = QThreadPool()
pool.setMaxThreadCount(2)
for _ in range(4):
    pool.start(Job())
pool.waitForDone()
)";


}  // namespace

class PoolWithoutThreadSupport : public QObject
{
  Q_OBJECT

private slots:
  void runnablesDeletedByThePoolAreLetGoHere()
  {
    TarnwickObjectPtr module = Tarnwick::self()->createModuleFromScript("pool_without_thread_support");
    TestFixtureCapturedStdErr err;
    module.evalScript(script);
    const QString text = err.take();
    QVERIFY2(text.contains("override of run was called on a thread other than the interpreter's"), qPrintable(text));
    QVERIFY(!module.evalScript("pool.activeThreadCount()", Py_eval_input).toInt());
    QTRY_COMPARE(module.evalScript("len(released)", Py_eval_input).toInt(), 4);
  }
};

int main(int argc, char** argv)
{
  QCoreApplication app(argc, argv);
  Tarnwick::init();
  Tarnwick_Fullset::init();
  PoolWithoutThreadSupport test;
  return QTest::qExec(&test, argc, argv);
}

#include "test_qtcore_pool_without_thread_support.moc"
