// Member lookup: the fixed search order, overload chains through parents with their
// offsets, enum values and types, nested classes, the trailing "_" rule and the cache.
#include "Tarnwick.h"
#include "TarnwickClassInfo.h"
#include "TarnwickPrivate.h"
#include "TarnwickSlotInfo.h"
#include "TestFixtureObject.h"
#include "TestFixturePoint.h"
#include "TestFixtureShapes.h"
#include "TestFixtures.h"

#include <QTimer>
#include <QtTest>

typedef TarnwickMemberInfo M;

class TimerWrapperSample : public QObject
{
  Q_OBJECT

public slots:
  void static_QTimer_singleShot(int msec, QObject* receiver, const char* member) {}
};

class LateDecorator : public QObject
{
  Q_OBJECT

public slots:
  int lateMethod(TestFixturePoint* self) { return 7; }
  TestFixturePoint* new_TestFixturePoint(int x, int y, int z) { return nullptr; }
  QString static_TestFixturePoint_lateStatic() { return QString(); }
  TestFixturePoint new_TestFixturePoint(double byValue) { return TestFixturePoint(); }
  int notAnInstanceMethod(TestFixturePoint& self) { return 0; }
  int notAnInstanceMethodEither(TestFixturePoint** self) { return 0; }

signals:
  void signalIsNoDecorator(TestFixturePoint* self);
};

//! Decorators whose slots lie in two classes of one object: each is found at its own index.
class LateBaseDecorator : public QObject
{
  Q_OBJECT

public slots:
  int fromBase(TestFixturePoint* self) { return 10 + self->x; }
};

class LateDerivedDecorator : public LateBaseDecorator
{
  Q_OBJECT

public slots:
  int fromDerived(TestFixturePoint* self) { return 20 + self->x; }
  int fromDerivedToo(TestFixturePoint* self, int add) { return 30 + self->x + add; }
};

//! A QObject class whose wrapper takes some of its meta methods: a checked form, a static
//! form and one with the enum spelled with its scope, beside an overload it leaves alone.
class CoveredSlotsSample : public QObject
{
  Q_OBJECT

public:
  enum Level { Low, High };
  Q_ENUM(Level)

public slots:
  void refuse() {}
  static void shared() {}
  void setLevel(Level) {}
  void setLevel(const QString&) {}
  void plain(int) {}
};

class CoveredSlotsSampleWrapper : public QObject
{
  Q_OBJECT

public slots:
  void refuse(CoveredSlotsSample* self) {}
  void static_CoveredSlotsSample_shared() {}
  void setLevel(CoveredSlotsSample* self, CoveredSlotsSample::Level level) {}
  void plain(CoveredSlotsSample* self, double value) {}
};

//! Keys of a scoped and an unscoped enum of one class sharing names, the scoped ones declared last.
class EnumKeysWrapperSample : public QObject
{
  Q_OBJECT

public:
  enum Named { Both = 1, OnlyNamed = 2 };
  Q_ENUM(Named)
  enum class Curve { Both = 3, OnlyCurve = 4 };
  Q_ENUM(Curve)
  enum class Shape { Flat = 5, OnlyShape = 6 };
  Q_ENUM(Shape)
  enum class Edge { Flat = 7 };
  Q_ENUM(Edge)
};

class OuterWrapperSample : public QObject
{
  Q_OBJECT

public:
  enum Inner { InnerValue = 5 };
  Q_ENUM(Inner)
};

class TestMemberLookup : public QObject
{
  Q_OBJECT

  TarnwickPrivate* priv() { return Tarnwick::self()->p(); }
  TarnwickClassInfo* info(const char* name) { return priv()->getClassInfo(QByteArray(name)); }

  static QList<TarnwickSlotInfo*> chain(const M& member)
  {
    QList<TarnwickSlotInfo*> list;
    for (TarnwickSlotInfo* s = member.slot; s; s = s->nextOverload()) {
      list << s;
    }
    return list;
  }
  static long intValue(const M& member) { return PyLong_AsLong(member.enumValue); }

private slots:
  void initTestCase()
  {
    Tarnwick::init(Tarnwick::CaptureOutput);
    registerTestFixtures();
  }

  void propertiesComeBeforeMethods()
  {
    TarnwickClassInfo* object = info("TestFixtureObject");
    M value = object->member("value");
    QCOMPARE(value.kind, M::PropertyMember);
    QCOMPARE(QByteArray(value.property.name()), QByteArray("value"));
    // Any class other than QTimer keeps its property "singleShot".
    QCOMPARE(object->member("singleShot").kind, M::PropertyMember);
  }

  void overloadsOfOneClassInIndexOrder()
  {
    const M add = info("TestFixtureObject")->member("add");
    QCOMPARE(add.kind, M::MethodMember);
    const QList<TarnwickSlotInfo*> overloads = chain(add);
    QCOMPARE(overloads.size(), 3);
    QCOMPARE(overloads.at(0)->signature(), QByteArray("add(int)"));
    QCOMPARE(overloads.at(1)->signature(), QByteArray("add(int,int)"));
    QCOMPARE(overloads.at(2)->signature(), QByteArray("add(QString)"));
    for (TarnwickSlotInfo* s : overloads) {
      QCOMPARE(s->slotKind(), TarnwickSlotInfo::MetaObjectSlot);
      QVERIFY(!s->decoratorObject());
    }
    QCOMPARE(info("TestFixtureObject")->member("valueChanged").kind, M::SignalMember);
    QCOMPARE(info("TestFixtureObject")->member("hidden").kind, M::MissingMember);
  }

  void derivedChainsPutWrapperSlotsFirstThenTheParents()
  {
    TarnwickClassInfo* derived = info("TestFixtureDerivedObject");
    const QList<TarnwickSlotInfo*> overloads = chain(derived->member("add"));
    QCOMPARE(overloads.size(), 4);
    QCOMPARE(overloads.at(0)->slotKind(), TarnwickSlotInfo::InstanceDecoratorSlot);
    QCOMPARE(overloads.at(0)->decoratorObject(), derived->decorator());
    QCOMPARE(overloads.at(1)->signature(), QByteArray("add(int)"));

    const M describe = derived->member("describe");
    QCOMPARE(describe.kind, M::MethodMember);
    QCOMPARE(describe.slot->slotKind(), TarnwickSlotInfo::ClassDecoratorSlot);
    QCOMPARE(describe.slot->signature(), QByteArray("static_TestFixtureDerivedObject_describe()"));
    QCOMPARE(derived->member("twice").slot->slotKind(), TarnwickSlotInfo::MetaObjectSlot);
  }

  void parentOverloadsCarryTheirUpcastOffset()
  {
    const QList<TarnwickSlotInfo*> overloads = chain(info("TestFixtureCircle")->member("describe"));
    QCOMPARE(overloads.size(), 2);
    QCOMPARE(overloads.at(0)->getImplementingClassName(), QByteArray("TestFixtureShape"));
    QCOMPARE(overloads.at(0)->baseOffset(), 0);
    QCOMPARE(overloads.at(1)->getImplementingClassName(), QByteArray("TestFixtureNamed"));
    QCOMPARE(overloads.at(1)->baseOffset(), testFixtureCircleNamedOffset());
    QCOMPARE(info("TestFixtureCircle")->member("label").slot->baseOffset(), testFixtureCircleNamedOffset());
  }

  void slotOfAClassBelowStandsForItsBasesOfTheSameArguments()
  {
    // The class's own name() takes what the shape's takes: one overload, the class's. Two bases'
    // slots of one name (describe, above) both stay.
    const QList<TarnwickSlotInfo*> overloads = chain(info("TestFixtureCircle")->member("name"));
    QCOMPARE(overloads.size(), 1);
    QCOMPARE(overloads.at(0)->getImplementingClassName(), QByteArray("TestFixtureCircle"));
    QCOMPARE(chain(info("TestFixtureShape")->member("name")).size(), 1);
  }

  void enumValuesAndTypes()
  {
    TarnwickClassInfo* object = info("TestFixtureObject");
    const M on = object->member("On");
    QCOMPARE(on.kind, M::EnumValueMember);
    QCOMPARE(intValue(on), 1L);
    QCOMPARE(QByteArray(Py_TYPE(on.enumValue.object())->tp_name), QByteArray("Mode"));

    QCOMPARE(object->member("None").kind, M::MissingMember);
    QCOMPARE(object->member("None_").kind, M::EnumValueMember);
    QCOMPARE(intValue(object->member("True_")), 1L);
    // Only a reserved key takes the "_"; a name one character off any key is no key.
    for (const char* name : {"On_", "O", "Onn", "True__", "Tru"}) {
      QCOMPARE(object->member(name).kind, M::MissingMember);
    }
    QCOMPARE(intValue(object->member("Shared")), 2L);  // the later enum wins

    const M mode = object->member("Mode");
    QCOMPARE(mode.kind, M::EnumTypeMember);
    QVERIFY(PyType_IsSubtype(reinterpret_cast<PyTypeObject*>(mode.pythonType), &PyLong_Type));
    QCOMPARE(object->member("Modes").kind, M::EnumTypeMember);
    TarnwickObjectPtr modesOn;
    modesOn.setNewRef(PyObject_GetAttrString(object->member("Modes").pythonType, "On"));
    QVERIFY(modesOn);
    QCOMPARE(PyLong_AsLong(modesOn), 1L);
    TarnwickObjectPtr trueKey;
    trueKey.setNewRef(PyObject_GetAttrString(object->member("Answer").pythonType, "True_"));
    QVERIFY(trueKey);
    TarnwickObjectPtr moduleOfEnum;
    moduleOfEnum.setNewRef(PyObject_GetAttrString(mode.pythonType, "__module__"));
    QCOMPARE(QString::fromUtf8(PyUnicode_AsUTF8(moduleOfEnum)), QString("Tarnwick." TEST_FIXTURES_PACKAGE));

    // The inherited enum is made once, on its class, and found through the parent.
    TarnwickClassInfo* derived = info("TestFixtureDerivedObject");
    QCOMPARE(derived->member("Mode").pythonType, mode.pythonType);
    QCOMPARE(intValue(derived->member("On")), 1L);
    for (const TarnwickObjectPtr& type : derived->enumTypes()) {
      QVERIFY(QByteArray(reinterpret_cast<PyTypeObject*>(type.object())->tp_name) != "Mode");
    }

    // Enums of the wrapper object.
    TarnwickClassInfo* point = info("TestFixturePoint");
    QCOMPARE(intValue(point->member("Second")), 2L);
    QCOMPARE(point->member("Quadrant").kind, M::EnumTypeMember);
  }

  void qtimerPrefersItsStaticSingleShot()
  {
    priv()->registerClass(&QTimer::staticMetaObject, "TestMemberLookup", TarnwickCreateObject<TimerWrapperSample>);
    const M singleShot = info("QTimer")->member("singleShot");
    QCOMPARE(singleShot.kind, M::MethodMember);
    QCOMPARE(singleShot.slot->signature(), QByteArray("static_QTimer_singleShot(int,QObject*,const char*)"));
  }

  // One C++ function is one overload: a meta method the class's wrapper also takes is reached
  // through the wrapper slot alone; other overloads of the name stay.
  void wrapperSlotsTakeTheMetaMethodsTheyCover()
  {
    priv()->registerClass(&CoveredSlotsSample::staticMetaObject, "TestMemberLookup",
                          TarnwickCreateObject<CoveredSlotsSampleWrapper>);
    TarnwickClassInfo* sample = info("CoveredSlotsSample");
    const struct
    {
      const char* name;
      QList<QByteArray> signatures;
    } cases[] = {
      {"refuse", {"refuse(CoveredSlotsSample*)"}},
      {"shared", {"static_CoveredSlotsSample_shared()"}},
      {"setLevel", {"setLevel(CoveredSlotsSample*,CoveredSlotsSample::Level)", "setLevel(QString)"}},
      {"plain", {"plain(CoveredSlotsSample*,double)", "plain(int)"}},
    };
    for (const auto& c : cases) {
      QList<QByteArray> signatures;
      for (TarnwickSlotInfo* s : chain(sample->member(c.name))) {
        signatures << s->signature();
      }
      QCOMPARE(signatures, c.signatures);
    }
  }

  // The class's name resolves to the unscoped enum's key, as in C++; a scoped key without such a
  // rival stays a name of the class, the last scoped enum winning among scoped ones.
  void unscopedEnumKeysWinOverScopedOnes()
  {
    priv()->registerCPPClass("TestEnumKeys", "", "TestMemberLookup", TarnwickCreateObject<EnumKeysWrapperSample>);
    TarnwickClassInfo* keys = info("TestEnumKeys");
    const struct
    {
      const char* name;
      long value;
    } cases[] = {{"Both", 1}, {"OnlyNamed", 2}, {"OnlyCurve", 4}, {"Flat", 7}, {"OnlyShape", 6}};
    for (const auto& c : cases) {
      const M value = keys->member(c.name);
      QCOMPARE(value.kind, M::EnumValueMember);
      QCOMPARE(intValue(value), c.value);
    }
  }

  void nestedClassWinsOverAnEnumTypeOfTheSameName()
  {
    priv()->registerCPPClass("TestOuter", "", "TestMemberLookup", TarnwickCreateObject<OuterWrapperSample>);
    TarnwickClassInfo* outer = info("TestOuter");
    QCOMPARE(outer->member("InnerValue").kind, M::EnumValueMember);
    priv()->registerCPPClass("TestOuter::Inner", "", "TestMemberLookup");
    const M inner = outer->member("Inner");
    QCOMPARE(inner.kind, M::NestedClassMember);
    QCOMPARE(inner.pythonType, info("TestOuter::Inner")->classWrapper());
  }

  void trailingUnderscoreReachesTheMethod()
  {
    TarnwickClassInfo* object = info("TestFixtureObject");
    const M print = object->member("print_");
    QCOMPARE(print.kind, M::MethodMember);
    QCOMPARE(print.slot->signature(), QByteArray("print()"));
    QCOMPARE(object->member("print_").slot, print.slot);  // answered from the cache

    // "value" is a property and a method: the underscored name gives the method and
    // must leave the property in place, whichever is asked first.
    QCOMPARE(object->member("value").kind, M::PropertyMember);
    QCOMPARE(object->member("value_").kind, M::MethodMember);
    QCOMPARE(object->member("value").kind, M::PropertyMember);
    TarnwickClassInfo* derived = info("TestFixtureDerivedObject");
    QCOMPARE(derived->member("value_").kind, M::MethodMember);
    QCOMPARE(derived->member("value").kind, M::PropertyMember);

    QCOMPARE(object->member("name_").kind, M::MissingMember);  // a property is no method
    QCOMPARE(object->member("a_").kind, M::MissingMember);
    QCOMPARE(object->member("add__").kind, M::MissingMember);
  }

  void missingNamesStayMissingUntilTheirEntriesAreCleared()
  {
    TarnwickClassInfo* point = info("TestFixturePoint");
    QCOMPARE(point->member("lateMethod").kind, M::MissingMember);
    QCOMPARE(point->member("lateStatic").kind, M::MissingMember);
    QCOMPARE(point->member("manhattanLength").kind, M::MethodMember);
    TarnwickSlotInfo* manhattan = point->member("manhattanLength").slot;

    Tarnwick::self()->addDecorators(new LateDecorator());
    QCOMPARE(point->member("lateMethod").kind, M::MissingMember);
    Tarnwick::self()->clearNotFoundCachedMembers();
    const M late = point->member("lateMethod");
    QCOMPARE(late.kind, M::MethodMember);
    QCOMPARE(late.slot->slotKind(), TarnwickSlotInfo::InstanceDecoratorSlot);
    QCOMPARE(point->member("lateStatic").slot->slotKind(), TarnwickSlotInfo::ClassDecoratorSlot);
    QCOMPARE(point->member("manhattanLength").slot, manhattan);  // found entries are kept

    // Only pointer-to-class first parameters make instance methods; by-value results
    // make no constructors; signals are never decorators.
    QCOMPARE(point->member("notAnInstanceMethod").kind, M::MissingMember);
    QCOMPARE(point->member("notAnInstanceMethodEither").kind, M::MissingMember);
    QCOMPARE(point->member("signalIsNoDecorator").kind, M::MissingMember);
    int constructors = 0;
    for (TarnwickSlotInfo* c = point->constructors(); c; c = c->nextOverload()) {
      QVERIFY(c->signature() != "new_TestFixturePoint(double)");
      constructors++;
    }
    QCOMPARE(constructors, 4);
  }

  void slotsOfADecoratorsBaseClassAreCalled()
  {
    Tarnwick::self()->addDecorators(new LateDerivedDecorator());
    Tarnwick::self()->clearNotFoundCachedMembers();
    TarnwickObjectPtr main = Tarnwick::self()->getMainModule();
    main.evalScript("import Tarnwick.TestFixtures as TestFixtures\nlatePoint = TestFixtures.TestFixturePoint(1, 2)\n");
    const QVariant answers =
      main.evalScript("(latePoint.fromBase(), latePoint.fromDerived(), latePoint.fromDerivedToo(3))", Py_eval_input);
    QCOMPARE(answers.toList(), QVariantList({11, 21, 34}));
  }

  void pythonNamesKeepTheirAnswersWhileTheCacheGrows()
  {
    // Names read in turn, many more than are remembered at once, with the cache growing
    // (and moving its entries) between reads of the same names.
    TarnwickClassInfo* object = info("TestFixtureObject");
    QList<QByteArray> names = {"value", "objectName", "deleteLater", "destroyed", "setValue"};
    for (int i = 0; i < 300; i++) {
      names << "missing_" + QByteArray::number(i);
    }
    QList<PyObject*> pythonNames;
    for (const QByteArray& name : names) {
      pythonNames << PyUnicode_InternFromString(name.constData());
    }
    for (int round = 0; round < 2; round++) {
      for (int i = 0; i < names.size(); i++) {
        for (int j : {0, 1, 2, 3, 4, i}) {
          const M* answer = object->memberForPythonName(pythonNames.at(j));
          const M expected = object->member(names.at(j).constData());
          QCOMPARE(answer->kind, expected.kind);
          QCOMPARE(answer->slot, expected.slot);
        }
      }
    }
    for (PyObject* name : pythonNames) {
      Py_DECREF(name);
    }
  }

  void lookupNeverAnswersNoMember()
  {
    for (const char* name : {"", "x", "__eq__", "py_get_x", "destroyed"}) {
      QVERIFY(info("TestFixturePoint")->member(name).kind != M::NoMember);
      QVERIFY(info("TestFixtureObject")->member(name).kind != M::NoMember);
    }
    QCOMPARE(info("TestFixtureObject")->member("destroyed").kind, M::SignalMember);
    QCOMPARE(info("TestFixturePoint")->member("py_get_x").kind, M::MethodMember);
  }
};

QTEST_MAIN(TestMemberLookup)
#include "test_member_lookup.moc"
