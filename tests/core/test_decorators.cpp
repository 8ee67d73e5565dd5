// The standard decorators called directly: their messages, the regular-expression search,
// QTimer.singleShot and the ownership effect of setParent.
#include "TarnwickPrivate.h"

#include "TarnwickInstanceWrapper.h"
#include "TarnwickStdDecorators.h"
#include "TestFixtureShell.h"
#include "TestFixtures.h"

#include <QPointer>
#include <QtTest>

class TestDecorators : public QObject
{
  Q_OBJECT

  Tarnwick* rt() { return Tarnwick::self(); }
  TarnwickObjectPtr _module;
  TarnwickStdDecorators _decorators;

  QVariant eval(const QString& expression) { return _module.evalScript(expression, Py_eval_input); }

private Q_SLOTS:
  void initTestCase()
  {
    Tarnwick::init(Tarnwick::CaptureOutput);
    registerTestFixtures();
    _module = rt()->createModuleFromScript("decorators", "calls = []\n"
                                                         "def handler(*args): calls.append(args)\n");
  }

  void init() { _module.evalScript("calls.clear()"); }

  void messages_data()
  {
    QTest::addColumn<int>("form");
    QTest::addColumn<QByteArray>("signal");
    QTest::addColumn<QByteArray>("slot");
    QTest::addColumn<QString>("message");
    QTest::newRow("connect callable, empty") << 0 << QByteArray() << QByteArray()
                                             << "Tarnwick: QObject::connect() signal is empty.\n";
    QTest::newRow("connect callable, missing")
      << 0 << QByteArray("nothing( int )") << QByteArray()
      << "Tarnwick: QObject::connect() signal 'nothing( int )' does not exist on TestFixtureVirtualObject\n";
    QTest::newRow("connect objects, empty signal") << 1 << QByteArray() << QByteArray("deleteLater()")
                                                   << "Tarnwick: QObject::connect() signal is empty.\n";
    QTest::newRow("connect objects, empty slot") << 1 << QByteArray("destroyed()") << QByteArray()
                                                 << "Tarnwick: QObject::connect() slot is empty.\n";
    QTest::newRow("disconnect callable, empty") << 2 << QByteArray() << QByteArray()
                                                << "Tarnwick: QObject::disconnect() signal is empty.\n";
    QTest::newRow("disconnect callable, missing")
      << 2 << QByteArray("2nothing()") << QByteArray()
      << "Tarnwick: QObject::disconnect() signal '2nothing()' does not exist on TestFixtureVirtualObject\n";
    QTest::newRow("disconnect callable, nothing connected") << 2 << QByteArray("valueChanged(int)") << QByteArray()
                                                            << "";
    QTest::newRow("disconnect objects, empty signal") << 3 << QByteArray() << QByteArray("deleteLater()")
                                                      << "Tarnwick: QObject::disconnect() signal is empty.\n";
    QTest::newRow("disconnect objects, empty slot") << 3 << QByteArray("destroyed()") << QByteArray()
                                                    << "Tarnwick: QObject::disconnect() slot is empty.\n";
  }

  void messages()
  {
    QFETCH(int, form);
    QFETCH(QByteArray, signal);
    QFETCH(QByteArray, slot);
    QFETCH(QString, message);
    TestFixtureVirtualObject sender;
    TestFixtureVirtualObject receiver;
    PyObject* handler = rt()->lookupObject(_module, "handler");
    CaptureStdErr err;
    bool result = true;
    switch (form) {
      case 0: result = _decorators.connect(&sender, signal, handler); break;
      case 1: result = _decorators.connect(&sender, signal, &receiver, slot); break;
      case 2: result = _decorators.disconnect(&sender, signal, handler); break;
      case 3: result = _decorators.disconnect(&sender, signal, &receiver, slot); break;
    }
    QVERIFY(!result);
    QCOMPARE(QString::fromStdString(err.text()), message);
  }

  void nullObjectsAreRefusedSilently()
  {
    TestFixtureVirtualObject object;
    CaptureStdErr err;
    QVERIFY(!_decorators.connect(nullptr, "valueChanged(int)", Py_None));
    QVERIFY(!_decorators.connect(&object, "destroyed()", nullptr, "deleteLater()"));
    QVERIFY(!_decorators.disconnect(nullptr, "valueChanged(int)", nullptr));
    QVERIFY(!_decorators.disconnect(&object, "destroyed()", nullptr, "deleteLater()"));
    QCOMPARE(QString::fromStdString(err.text()), QString());
  }

  void signalTextsKeepTheirCode()
  {
    TestFixtureVirtualObject sender;
    TestFixtureVirtualObject receiver;
    // "2"/"1" given explicitly and added automatically reach the same connection.
    QVERIFY(_decorators.connect(&receiver, &sender, "2objectNameChanged(QString)", "1deleteLater()"));
    QVERIFY(_decorators.static_QObject_disconnect(&sender, "objectNameChanged(QString)", &receiver, "deleteLater()"));
  }

  void findChildrenByRegularExpression()
  {
    TestFixtureVirtualObject root;
    auto* apple = new TestFixtureVirtualObject(&root);
    apple->setObjectName("apple");
    auto* plain = new TestFixtureVirtualObject(&root);
    auto* apricot = new TestFixtureVirtualChild(plain);
    apricot->setObjectName("apricot");
    auto* banana = new TestFixtureVirtualObject(apricot);
    banana->setObjectName("banana");
    // None is no criterion: nothing is searched.
    QVERIFY(_decorators.findChildren(&root, Py_None, QRegularExpression("^a")).isEmpty());
    TarnwickObjectPtr name;
    name.setNewRef(PyUnicode_FromString("TestFixtureVirtualObject"));
    QCOMPARE(_decorators.findChildren(&root, name, QRegularExpression("^a")), QList<QObject*>({apple, apricot}));
    QCOMPARE(_decorators.findChildren(&root, name, QRegularExpression("an")), QList<QObject*>({banana}));
  }

  void singleShotCallsOnceFromTheEventLoop()
  {
    _decorators.static_QTimer_singleShot(0, rt()->lookupObject(_module, "handler"));
    QCOMPARE(eval("len(calls)").toInt(), 0);
    QTRY_COMPARE(eval("len(calls)").toInt(), 1);
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    QTest::qWait(20);
    QCOMPARE(eval("len(calls)").toInt(), 1);
  }

  void singleShotTimerIsDeletedAfterRaising()
  {
    _module.evalScript("def fails(): raise RuntimeError('timer failed')\n");
    QStringList errors;
    auto connection = connect(rt(), &Tarnwick::pythonStdErr, this, [&errors](const QString& s) { errors << s; });
    auto* timer = new TarnwickSingleShotTimer(0, rt()->lookupObject(_module, "fails"));
    QPointer<QTimer> guard = timer;
    timer->start();
    QTRY_VERIFY(errors.join("").contains("RuntimeError: timer failed"));
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    QVERIFY(!guard);
    disconnect(connection);
    rt()->clearError();
  }

  // Through the ownership marker, a new parent makes C++ the owner and no parent Python.
  void setParentMovesOwnership()
  {
    _module.evalScript("from Tarnwick.TestFixtures import TestFixtureVirtualObject\n"
                       "parent = TestFixtureVirtualObject()\n"
                       "child = TestFixtureVirtualObject()\n");
    auto* child = reinterpret_cast<TarnwickInstanceWrapper*>(rt()->lookupObject(_module, "child").object());
    QVERIFY(child->ownedByRuntime);
    _module.evalScript("child.setParent(parent)\n");
    QVERIFY(!child->ownedByRuntime);
    _module.evalScript("child.setParent(None)\n");
    QVERIFY(child->ownedByRuntime);
  }
};

QTEST_MAIN(TestDecorators)
#include "test_decorators.moc"
