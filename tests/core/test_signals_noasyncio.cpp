// With TARNWICK_DISABLE_ASYNCIO set at start-up, coroutine handlers are not scheduled.
#include "TarnwickPrivate.h"

#include "TestFixtureShell.h"
#include "TestFixtures.h"

#include <QtTest>

// Checks the runtime with asyncio switched off through the environment. A coroutine handler
// connected to a signal prints one message per emission and its body never starts, and a request
// for a future gives null with a message. Both tests capture standard error to read these texts.
class TestSignalsNoAsyncio : public QObject
{
  Q_OBJECT

private Q_SLOTS:
  void initTestCase()
  {
    // Set before init so that the variable is already in the environment when the runtime starts.
    qputenv("TARNWICK_DISABLE_ASYNCIO", "");
    Tarnwick::init(Tarnwick::CaptureOutput);
  }

  void coroutineIsDroppedWithAMessagePerEmission()
  {
    Tarnwick* rt = Tarnwick::self();
    TarnwickObjectPtr module = rt->createModuleFromScript("coroutines",
                                                          "started = []\n"
                                                          "async def handler(v): started.append(v)\n");
    TestFixtureVirtualObject sender;
    QVERIFY(rt->addSignalHandler(&sender, "2valueChanged(int)", rt->lookupObject(module, "handler")));
    CaptureStdErr err;
    emit sender.valueChanged(1);
    emit sender.valueChanged(2);
    QCOMPARE(QString::fromStdString(err.text()),
             QString("Tarnwick: ensure_future not initialized\nTarnwick: ensure_future not initialized\n"));
    // The handler's only statement would append the value, so an empty list shows that neither
    // coroutine body began to run.
    QCOMPARE(module.getVariable("started").toList(), QVariantList());
    // The dropped coroutines were never awaited; that warning is Python's own affair.
    PyErr_Clear();
  }

  void futureIsNotAvailable()
  {
    CaptureStdErr err;
    QVERIFY(!Tarnwick::self()->p()->createAsyncioFuture());
    QCOMPARE(QString::fromStdString(err.text()), QString("Tarnwick: _pyFutureClass not initialized\n"));
  }
};

QTEST_MAIN(TestSignalsNoAsyncio)
#include "test_signals_noasyncio.moc"
