// Class info records: constructor order, inherited destructors and callbacks, casts up
// through offsets and down through hooks, copies, rich-compare probing and the
// meta type rule for QObject classes.
#include "Tarnwick.h"
#include "TarnwickClassInfo.h"
#include "TarnwickPrivate.h"
#include "TarnwickProtocolFlags.h"
#include "TarnwickSlotInfo.h"
#include "TestFixtureObject.h"
#include "TestFixturePoint.h"
#include "TestFixtureShapes.h"
#include "TestFixtures.h"

#include <QtTest>

class ConstructorSamples : public QObject
{
  Q_OBJECT

public slots:
  TestFixturePoint* c1() { return nullptr; }
  TestFixturePoint* c2(int) { return nullptr; }
  TestFixturePoint* c3(int, int) { return nullptr; }
  void destroy(TestFixturePoint*) {}
};

//! A QObject class whose name Qt knows as a meta type before it is registered.
class EarlyKnownObject : public QObject
{
  Q_OBJECT
};

namespace {
int s_refs = 0;
void countRef(void*) { s_refs++; }
void countUnref(void*) { s_refs--; }
void* neverCasts(const void*, TarnwickClassInfo**) { return nullptr; }
void* castsToCircle(const void* object, TarnwickClassInfo** classInfo)
{
  *classInfo = TarnwickClassRegistry::instance()->getClassInfo(QByteArrayLiteral("TestFixtureCircle"));
  return const_cast<void*>(object);
}
}  // namespace

class TestClassInfo : public QObject
{
  Q_OBJECT

  ConstructorSamples _samples;

  TarnwickPrivate* priv() { return Tarnwick::self()->p(); }
  TarnwickClassInfo* info(const char* name) { return priv()->getClassInfo(QByteArray(name)); }
  // Null for a signature the samples lack: the caller's QVERIFY fails.
  TarnwickSlotInfo* slot(const char* signature)
  {
    return makeTestSlotInfo(&_samples, signature, TarnwickSlotInfo::ClassDecoratorSlot, &_samples);
  }

private slots:
  void initTestCase()
  {
    Tarnwick::init(Tarnwick::CaptureOutput);
    registerTestFixtures();
  }

  void constructorsKeepTheFirstAndPutLaterOnesBehindIt()
  {
    TarnwickClassInfo record;
    record.setupCPPObject("StandaloneRecord");
    TarnwickSlotInfo* c1 = slot("c1()");
    TarnwickSlotInfo* c2 = slot("c2(int)");
    TarnwickSlotInfo* c3 = slot("c3(int,int)");
    QVERIFY(c1 && c2 && c3);
    record.addConstructor(c1);
    record.addConstructor(c2);
    record.addConstructor(c3);
    QCOMPARE(record.constructors(), c1);
    QCOMPARE(c1->nextOverload(), c3);
    QCOMPARE(c3->nextOverload(), c2);
    QVERIFY(!c2->nextOverload());
  }

  void destructorIsBorrowedFromTheFirstParent()
  {
    auto* parent = new TarnwickClassInfo();
    parent->setupCPPObject("DestructorParent");
    TarnwickSlotInfo* destroy = slot("destroy(TestFixturePoint*)");
    QVERIFY(destroy);
    parent->setDestructor(destroy);
    auto* child = new TarnwickClassInfo();
    child->setupCPPObject("DestructorChild");
    child->addParentClass(TarnwickClassInfo::ParentClassInfo(parent, 0));
    QCOMPARE(child->destructor(), destroy);
    delete child;  // must not delete the borrowed slot
    QCOMPARE(parent->destructor(), destroy);
    QCOMPARE(parent->destructor()->slotIndex(), destroy->slotIndex());
    delete parent;

    // The registered wrapper's "delete_" slot is the class's destructor.
    TarnwickSlotInfo* pointDestructor = info("TestFixturePoint")->destructor();
    QVERIFY(pointDestructor);
    QCOMPARE(pointDestructor->metaMethod().name(), QByteArray("delete_TestFixturePoint"));
  }

  void castsUpAddTheOffsetsOfThePath()
  {
    TarnwickClassInfo* circleInfo = info("TestFixtureCircle");
    QVERIFY(testFixtureCircleNamedOffset() > 0);
    TestFixtureCircle circle;
    void* ptr = &circle;
    QCOMPARE(circleInfo->castTo(ptr, info("TestFixtureNamed")),
             static_cast<void*>(static_cast<TestFixtureNamed*>(&circle)));
    QCOMPARE(circleInfo->castTo(ptr, info("TestFixtureShape")), ptr);
    QCOMPARE(circleInfo->castTo(ptr, circleInfo), ptr);
    QVERIFY(!circleInfo->castTo(ptr, info("QObject")));
    QVERIFY(!circleInfo->castTo(ptr, nullptr));
    QVERIFY(!circleInfo->castTo(nullptr, circleInfo));

    QVERIFY(circleInfo->inherits("TestFixtureCircle"));
    QVERIFY(circleInfo->inherits("TestFixtureNamed"));
    QVERIFY(!circleInfo->inherits("TestFixturePoint"));
    QVERIFY(circleInfo->inherits(info("TestFixtureShape")));
    QVERIFY(!info("TestFixtureShape")->inherits(circleInfo));
  }

  void castsDownThroughHooks()
  {
    TestFixtureCircle circle;
    TestFixtureShape plain;
    TarnwickClassInfo* shapeInfo = info("TestFixtureShape");
    TarnwickClassInfo* found = nullptr;
    QCOMPARE(shapeInfo->castDownIfPossible(static_cast<TestFixtureShape*>(&circle), &found),
             static_cast<void*>(&circle));
    QCOMPARE(found, info("TestFixtureCircle"));
    QCOMPARE(shapeInfo->castDownIfPossible(&plain, &found), static_cast<void*>(&plain));
    QCOMPARE(found, shapeInfo);

    // The circle class has no hooks of its own and borrows its first parent's.
    QCOMPARE(info("TestFixtureCircle")->castDownIfPossible(&circle, &found), static_cast<void*>(&circle));
    QCOMPARE(found, info("TestFixtureCircle"));
  }

  void hookInheritanceIsResolvedOnceAndOnlyFromTheFirstParent()
  {
    TarnwickClassInfo* first = priv()->lookupClassInfoAndCreateIfNotPresent("HookFirstParent");
    TarnwickClassInfo* second = priv()->lookupClassInfoAndCreateIfNotPresent("HookSecondParent");
    TarnwickClassInfo* child = priv()->lookupClassInfoAndCreateIfNotPresent("HookChild");
    child->addParentClass(TarnwickClassInfo::ParentClassInfo(first, 0));
    child->addParentClass(TarnwickClassInfo::ParentClassInfo(second, 8));
    priv()->addPolymorphicHandler("HookSecondParent", castsToCircle);

    int object = 0;
    TarnwickClassInfo* found = nullptr;
    QCOMPARE(child->castDownIfPossible(&object, &found), static_cast<void*>(&object));
    QCOMPARE(found, child);  // the second parent's hook is never inherited

    priv()->addPolymorphicHandler("HookFirstParent", castsToCircle);
    child->castDownIfPossible(&object, &found);
    QCOMPARE(found, child);  // inheritance was settled by the first cast-down

    // A hook that found no record gives its pointer with a null record.
    TarnwickClassInfo* lonely = priv()->lookupClassInfoAndCreateIfNotPresent("HookLonely");
    lonely->addPolymorphicHandler([](const void* o, TarnwickClassInfo** classInfo) -> void* {
      *classInfo = nullptr;
      return const_cast<void*>(o);
    });
    lonely->addPolymorphicHandler(neverCasts);
    QCOMPARE(lonely->castDownIfPossible(&object, &found), static_cast<void*>(&object));
    QVERIFY(!found);
  }

  void referenceCallbacksComeFromTheFirstParent()
  {
    TarnwickClassInfo* parent = priv()->lookupClassInfoAndCreateIfNotPresent("RefCountedParent");
    TarnwickClassInfo* child = priv()->lookupClassInfoAndCreateIfNotPresent("RefCountedChild");
    child->addParentClass(TarnwickClassInfo::ParentClassInfo(parent, 0));
    parent->setReferenceCounting(countRef, countUnref);
    QVERIFY(child->referenceCountingRefCB() == &countRef);
    QVERIFY(child->referenceCountingUnrefCB() == &countUnref);
    QVERIFY(!info("TestFixturePoint")->referenceCountingRefCB());
  }

  void copiesThroughTheCopyConstructor()
  {
    TarnwickClassInfo* pointInfo = info("TestFixturePoint");
    TarnwickSlotInfo* copyConstructor = pointInfo->getCopyConstructor();
    QVERIFY(copyConstructor);
    QCOMPARE(copyConstructor->signature(), QByteArray("new_TestFixturePoint(TestFixturePoint)"));

    TestFixturePoint original(3, -4);
    TarnwickClassInfo* copiedInfo = nullptr;
    auto* copy = static_cast<TestFixturePoint*>(pointInfo->copyWithCopyConstructor(&original, &copiedInfo));
    QVERIFY(copy && copy != &original);
    QCOMPARE(copy->x, 3);
    QCOMPARE(copy->y, -4);
    QCOMPARE(copiedInfo, pointInfo);
    delete copy;

    TestFixtureCircle circle;
    QVERIFY(!info("TestFixtureCircle")->getCopyConstructor());
    QVERIFY(!info("TestFixtureCircle")->copyWithCopyConstructor(&circle, &copiedInfo));
  }

  void richCompareIsProbedOnce()
  {
    TarnwickClassInfo* pointInfo = info("TestFixturePoint");
    QVERIFY(!(pointInfo->protocolFlags() & ProtocolRichCompare));
    QVERIFY(pointInfo->supportsRichCompare());  // the wrapper has __lt__
    QVERIFY(pointInfo->protocolFlags() & ProtocolRichCompare);
    QVERIFY(!info("TestFixtureObject")->supportsRichCompare());
    QVERIFY(!info("TestFixtureObject")->supportsRichCompare());
  }

  void classOfAProperty()
  {
    TarnwickClassInfo* objectInfo = info("TestFixtureObject");
    QCOMPARE(objectInfo->getClassInfoForProperty("peer"), info("QObject"));
    QCOMPARE(objectInfo->getPythonTypeForProperty("peer"), info("QObject")->classWrapper());
    QVERIFY(!objectInfo->getClassInfoForProperty("name"));  // QString is no wrapped class
    QVERIFY(!objectInfo->getClassInfoForProperty("nothing"));
    QVERIFY(!info("TestFixturePoint")->getClassInfoForProperty("x"));  // a field of type int
  }

  void qobjectClassesHaveNoValueMetaType()
  {
    // Qt numbers QObject classes lazily; the record must not depend on it.
    QVERIFY(QMetaType::fromType<EarlyKnownObject>().id() > 0);
    QVERIFY(QMetaType::fromName("EarlyKnownObject").isValid());
    // The record exists by name first, as when another class names it as parent.
    TarnwickClassInfo* byName = priv()->lookupClassInfoAndCreateIfNotPresent("EarlyKnownObject");
    priv()->registerClass(&EarlyKnownObject::staticMetaObject, "TestClassInfo");
    QCOMPARE(byName->qtTypeId(), -1);
    QVERIFY(byName->isQObject());
    QCOMPARE(info("TestFixtureObject")->qtTypeId(), -1);

    QCOMPARE(priv()->lookupClassInfoAndCreateIfNotPresent("QRect")->qtTypeId(), int(QMetaType::QRect));
    QCOMPARE(info("TestFixturePoint")->qtTypeId(), -1);
  }

  void names()
  {
    TarnwickClassInfo record;
    record.setupCPPObject("A::B::C");
    QCOMPARE(record.unscopedClassName(), QByteArray("B::C"));
    record.setupCPPObject("Plain");
    QCOMPARE(record.unscopedClassName(), QByteArray("Plain"));
    record.setupCPPObject("::Global");
    QCOMPARE(record.unscopedClassName(), QByteArray("::Global"));
    QCOMPARE(TarnwickClassInfo::findCharOffset("abc_d", '_'), 3);
    QCOMPARE(TarnwickClassInfo::findCharOffset("abc", '_'), 3);
    QCOMPARE(info("TestFixtureObject")->className(), QByteArray("TestFixtureObject"));
  }

  // Lookups are kept by the address of the name asked for: a buffer that holds another
  // name, or no class, at that address later must not get the first answer.
  void lookupsByAReusedAddressReadTheNameAgain()
  {
    TarnwickClassInfo* point = info("TestFixturePoint");
    TarnwickClassInfo* circle = info("TestFixtureCircle");
    QVERIFY(point && circle);
    char buffer[32] = "TestFixturePoint";
    const auto view = [&buffer] { return QByteArray::fromRawData(buffer, qstrlen(buffer)); };
    QCOMPARE(priv()->getClassInfo(view()), point);
    QCOMPARE(priv()->getClassInfo(view()), point);
    qstrcpy(buffer, "TestFixtureCircle");   // another name at the same address
    QCOMPARE(priv()->getClassInfo(view()), circle);
    qstrcpy(buffer, "TestFixtureCirclf");   // same length, another text
    QVERIFY(!priv()->getClassInfo(view()));
    qstrcpy(buffer, "TestFixtureCirc");     // a prefix of the name kept
    QVERIFY(!priv()->getClassInfo(view()));

    // An array that owns its text: changing it in place moves nothing while it is not shared.
    QByteArray owned("TestFixturePoint");
    owned.detach();
    QCOMPARE(priv()->getClassInfo(owned), point);
    owned.replace(11, 5, "Shape");
    QCOMPARE(priv()->getClassInfo(owned), info("TestFixtureShape"));
    QCOMPARE(priv()->getClassInfo(owned.left(7)), nullptr);

    // A meta object's name and a down-cast hook's name are found by their text too.
    QCOMPARE(priv()->getClassInfo(&TestFixtureObject::staticMetaObject), info("TestFixtureObject"));
    QCOMPARE(priv()->getClassInfo(&TestFixtureObject::staticMetaObject), info("TestFixtureObject"));
  }
};

QTEST_MAIN(TestClassInfo)
#include "test_class_info.moc"
