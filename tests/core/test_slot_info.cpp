// Slot infos: their text forms, argument lists, implementing classes and invocation
// through the meta-call interface with and without the interpreter lock.
#include "Tarnwick.h"
#include "TarnwickSlotInfo.h"
#include "TestFixtures.h"

#include <QDir>
#include <QPoint>
#include <QRect>
#include <QtTest>

// SlotSamples offers slots whose names and parameters cover the forms that slot infos treat
// specially, and TestSlotInfo builds infos from them by signature. The tests compare text forms,
// overload listings and the argument limit. They also invoke slots through invokeQtMethod, where
// the sample itself reports with 1 or 0 whether its thread held the interpreter lock.
class SlotSamples : public QObject
{
  Q_OBJECT

public slots:
  void setX(QPoint* theWrappedObject, int x) { theWrappedObject->setX(x); }
  QRect* new_QRect(int x, int y) { return new QRect(x, y, 1, 1); }
  void delete_QRect(QRect* obj) { delete obj; }
  QDir static_QDir_home() { return QDir::home(); }
  bool check(bool* ok) { return ok; }
  QObject* name(QObject* theWrappedObject, const char* name, const QString& text, int& count) { return nullptr; }
  void resize(int a) {}
  void resize(int a, int b) {}
  void pick(int a) {}
  void pick(QString a) {}
  // The prefix py_q_ is dropped from the Python name, so this slot is listed as event.
  void py_q_event() {}
  int lockHeld(int) { return PyGILState_Check(); }
  int lockHeldWithObject(PyObject*) { return PyGILState_Check(); }
  int __add__(int) { return PyGILState_Check(); }
};

class TestSlotInfo : public QObject
{
  Q_OBJECT

  SlotSamples _samples;

  // Null for a signature the samples lack: the caller's QVERIFY fails.
  TarnwickSlotInfo* make(const char* signature, TarnwickSlotInfo::SlotKind kind, bool onDecorator = true)
  {
    // A null decorator makes the info describe an ordinary slot of the object; otherwise the
    // samples object serves as the decorator.
    TarnwickSlotInfo* info = makeTestSlotInfo(&_samples, signature, kind, onDecorator ? &_samples : nullptr);
    if (info) {
      _made << info;
    }
    return info;
  }
  // Holds the infos that make returned until cleanupTestCase deletes them, so a test must not
  // delete them itself.
  QList<TarnwickSlotInfo*> _made;

private slots:
  void initTestCase() { Tarnwick::init(Tarnwick::CaptureOutput); }
  void cleanupTestCase() { qDeleteAll(_made); }

  void signatureTexts()
  {
    TarnwickSlotInfo* setX = make("setX(QPoint*,int)", TarnwickSlotInfo::InstanceDecoratorSlot);
    QVERIFY(setX);
    // The leading QPoint* is the wrapped object: it is left out of the text and of the argument
    // count, and its class becomes the implementing class.
    QCOMPARE(setX->fullSignature(), QString("setX(int x) -> void"));
    QCOMPARE(setX->arguments().size(), 1);
    QCOMPARE(setX->getImplementingClassName(), QByteArray("QPoint"));

    TarnwickSlotInfo* newRect = make("new_QRect(int,int)", TarnwickSlotInfo::ClassDecoratorSlot);
    QVERIFY(newRect);
    QCOMPARE(newRect->fullSignature(), QString("QRect(int x, int y) -> QRect"));
    // Only the signature text turns new_QRect into QRect; the class name and the slot name keep
    // the prefix.
    QCOMPARE(newRect->getImplementingClassName(), QByteArray("new_QRect"));
    QCOMPARE(newRect->slotName(true), QByteArray("new_QRect"));

    TarnwickSlotInfo* deleteRect = make("delete_QRect(QRect*)", TarnwickSlotInfo::ClassDecoratorSlot);
    QVERIFY(deleteRect);
    QVERIFY(deleteRect->fullSignature().startsWith("~QRect(QRect* obj)"));

    // Parameters as declared (moc makes a const reference the value), the result by its type.
    TarnwickSlotInfo* name = make("name(QObject*,const char*,QString,int&)", TarnwickSlotInfo::InstanceDecoratorSlot);
    QVERIFY(name);
    QCOMPARE(name->fullSignature(), QString("name(const char* name, QString text, int& count) -> QObject"));

    TarnwickSlotInfo* home = make("static_QDir_home()", TarnwickSlotInfo::ClassDecoratorSlot);
    QVERIFY(home);
    // The name static_QDir_home is split into the class QDir and the method home. Passing true to
    // fullSignature leaves off the result type.
    QCOMPARE(home->fullSignature(), QString("static home() -> QDir"));
    QCOMPARE(home->fullSignature(true), QString("static home()"));
    QCOMPARE(home->getImplementingClassName(), QByteArray("QDir"));
    QCOMPARE(home->slotName(true), QByteArray("home"));

    TarnwickSlotInfo* check = make("check(bool*)", TarnwickSlotInfo::MetaObjectSlot, false);
    QVERIFY(check);
    // A bool* parameter is shown as the Python type that stands in for it, while signature() keeps
    // the C++ form.
    QCOMPARE(check->fullSignature(), QString("check(Tarnwick.BoolResult ok) -> bool"));
    QCOMPARE(check->getImplementingClassName(), QByteArray("SlotSamples"));
    QCOMPARE(check->signature(), QByteArray("check(bool*)"));

    TarnwickSlotInfo* event = make("py_q_event()", TarnwickSlotInfo::MetaObjectSlot, false);
    QVERIFY(event);
    QCOMPARE(event->slotName(true), QByteArray("event"));
  }

  void overloadTexts()
  {
    TarnwickSlotInfo* one = make("resize(int)", TarnwickSlotInfo::MetaObjectSlot, false);
    QVERIFY(one);
    TarnwickSlotInfo* resizeTwo = make("resize(int,int)", TarnwickSlotInfo::MetaObjectSlot, false);
    QVERIFY(resizeTwo);
    // A heap copy is chained, so the infos in _made are never linked to each other. It is unlinked
    // before it is deleted, so that one does not point to a freed info.
    TarnwickSlotInfo* two = new TarnwickSlotInfo(*resizeTwo);
    one->setNextOverload(two);
    // The longer overload begins with the parameters of the shorter one, so the two share a line:
    // resize(int) and resize(int,int) become resize(int a [, int b]).
    QCOMPARE(one->overloads(), QStringList{"resize(int a [, int b]) -> void"});
    QCOMPARE(one->overloads(true), QStringList{"resize(int a [, int b])"});
    one->setNextOverload(nullptr);
    delete two;

    TarnwickSlotInfo* pickInt = make("pick(int)", TarnwickSlotInfo::MetaObjectSlot, false);
    QVERIFY(pickInt);
    TarnwickSlotInfo* pickText = make("pick(QString)", TarnwickSlotInfo::MetaObjectSlot, false);
    QVERIFY(pickText);
    TarnwickSlotInfo* pickString = new TarnwickSlotInfo(*pickText);
    pickInt->setNextOverload(pickString);
    // int and QString differ in the first position, so nothing can be merged and each overload
    // gets its own line.
    QCOMPARE(pickInt->overloads(), (QStringList{"pick(int a) -> void", "pick(QString a) -> void"}));
    pickInt->setNextOverload(nullptr);
    delete pickString;
  }

  void invocationReleasesTheLockOnlyWhenAllowed()
  {
    TarnwickSlotInfo* plain = make("lockHeld(int)", TarnwickSlotInfo::MetaObjectSlot, false);
    QVERIFY(plain);
    TarnwickSlotInfo* withObject = make("lockHeldWithObject(PyObject*)", TarnwickSlotInfo::MetaObjectSlot, false);
    QVERIFY(withObject);
    // An operator keeps the lock: a short computation, which the hand-off would cost more than.
    TarnwickSlotInfo* operation = make("__add__(int)", TarnwickSlotInfo::MetaObjectSlot, false);
    QVERIFY(operation);
    QVERIFY(plain->allowThreads());
    // A PyObject* parameter rules out giving up the lock, since the slot may work on the object.
    QVERIFY(!withObject->allowThreads());

    // Calls the slot through the argument array of Qt's meta-call: args[0] points to the result
    // and args[1] to the only parameter. Starting at -1 tells a slot that never ran from one that
    // reported 0 or 1.
    auto heldDuring = [this](TarnwickSlotInfo* slot) {
      int result = -1;
      // Wide enough for either parameter: an int or a PyObject*.
      quint64 argument = 0;
      void* args[2] = {&result, &argument};
      TarnwickSlotInfo::invokeQtMethod(&_samples, slot, args);
      return result;
    };
    QCOMPARE(heldDuring(plain), 1);  // switch off
    Tarnwick::setEnableThreadSupport(true);
    QVERIFY(TarnwickSlotInfo::getGlobalShouldAllowThreads());
    // With the switch on, only plain runs without the lock. The other two still report 1, so both
    // the switch and the slot have to permit the release.
    QCOMPARE(heldDuring(plain), 0);
    QCOMPARE(heldDuring(withObject), 1);
    QCOMPARE(heldDuring(operation), 1);
    // The switch is global and would otherwise stay on for the tests that follow.
    Tarnwick::setEnableThreadSupport(false);
    QCOMPARE(heldDuring(plain), 1);
    QCOMPARE(PyGILState_Check(), 1);
  }

  void callsWithTooManyParametersAreRefused()
  {
    QList<QByteArray> manyTypes;
    QByteArray signature = "many(";
    // A list of MaxInvocationArguments types is already one too many. Dropping one with mid(1)
    // gives the longest list that passes, so the two infos sit on either side of the limit.
    for (int i = 0; i < TarnwickSlotInfo::MaxInvocationArguments; i++) {
      manyTypes << "int";
      signature += i ? ",int" : "int";
    }
    signature += ")";
    const TarnwickMethodInfo many(QByteArray(), manyTypes);
    const TarnwickMethodInfo fitting(QByteArray(), manyTypes.mid(1));
    // Both infos share this method and still get different answers, so the check goes by the
    // parameter list they were given.
    const QMetaMethod anyMethod = _samples.metaObject()->method(_samples.metaObject()->indexOfMethod("resize(int)"));
    QVERIFY(anyMethod.isValid());
    TarnwickSlotInfo tooLong(many, 0, nullptr, TarnwickSlotInfo::MetaObjectSlot, anyMethod);
    TarnwickSlotInfo justFits(fitting, 0, nullptr, TarnwickSlotInfo::MetaObjectSlot, anyMethod);
    QVERIFY(justFits.checkInvocationArgumentCount());
    QVERIFY(!PyErr_Occurred());
    QVERIFY(!tooLong.checkInvocationArgumentCount());
    QVERIFY(PyErr_ExceptionMatches(PyExc_TypeError));
    // The refusal leaves a TypeError pending, which would disturb later Python calls in this
    // thread.
    PyErr_Clear();
  }
};

QTEST_MAIN(TestSlotInfo)
#include "test_slot_info.moc"
