// Signature parsing into parameter descriptions, the shared method-info cache, type
// aliases, the allow-threads rule and the list and template name helpers.
#include "Tarnwick.h"
#include "TarnwickClassInfo.h"
#include "TarnwickMethodInfo.h"
#include "TarnwickPrivate.h"
#include "TestFixtureObject.h"
#include "TestFixtures.h"

#include <QtTest>

// Feeds C++ type texts to the signature parser and compares the parameter descriptions, cached
// method records and helper answers with fixed expectations. A slot ending in _data fills rows,
// and the slot it is named after runs once for each of them; the other tests parse their texts
// inline. initTestCase() comes first and sets up the interpreter and the fixture classes that the
// class, enum and meta method lookups rely on. Registered classes and aliases stay in place for
// the tests that follow, so what a test adds bears a name made up for it.
typedef TarnwickMethodInfo::ParameterInfo ParameterInfo;

namespace {
// Negative ids are expected results too, -1 for an unknown name and -2 for QVariant, so this
// marker has to differ from both.
const int kAnyId = -99;  // the row does not check the type id
}

// Qt Test runs the private slots in order of declaration; priv() stands outside that section and
// is not taken for a test.
class TestMethodInfo : public QObject
{
  Q_OBJECT

  TarnwickPrivate* priv() { return Tarnwick::self()->p(); }

private slots:
  // priv() goes through Tarnwick::self(), and the rows with fixture names need their classes
  // registered, so both steps must come before any parsing.
  void initTestCase()
  {
    Tarnwick::init(Tarnwick::CaptureOutput);
    registerTestFixtures();
  }

  // The columns must agree in order and type with the values streamed in row() and with the QFETCH
  // lines of parsesTypeTexts().
  void parsesTypeTexts_data()
  {
    QTest::addColumn<QByteArray>("text");
    QTest::addColumn<QByteArray>("plain");
    QTest::addColumn<int>("typeId");
    QTest::addColumn<int>("pointerDepth");
    QTest::addColumn<bool>("isConst");
    QTest::addColumn<bool>("byRef");
    QTest::addColumn<QByteArray>("templateArg");
    QTest::addColumn<int>("templateArgPointerDepth");
    QTest::addColumn<bool>("list");
    QTest::addColumn<int>("ownership");  // 1 to C++, 2 to Python, 3 new owner of callee

    // The defaults cover a type without template argument, list or marker, so a row spells out its
    // tail where it differs. The QByteArray conversions are needed because Qt Test checks the type
    // of a streamed value against its column, and a bare const char* would arrive as a QString.
    auto row = [](const char* name, const char* text, const char* plain, int id, int depth, bool isConst, bool byRef,
                  const char* templateArg = "", int templateDepth = 0, bool list = false, int ownership = 0) {
      QTest::newRow(name) << QByteArray(text) << QByteArray(plain) << id << depth << isConst << byRef
                          << QByteArray(templateArg) << templateDepth << list << ownership;
    };
    row("const reference", "const QString&", "QString", 10, 0, true, true);
    // Stars are counted into the depth and taken off the name: QObject** gives QObject with depth
    // 2.
    row("pointer to pointer", "QObject**", "QObject", kAnyId, 2, false, false);
    // Behind a reference the star stays in the name: QObject*& is a QObject* by reference with
    // depth 0, so the id is that of the pointer type.
    row("reference to pointer", "QObject*&", "QObject*", QMetaType::QObjectStar, 0, false, true);
    // With the star last it is counted as usual, giving the name int and depth 1, and the
    // reference before it is still noted.
    row("pointer after reference", "int&*", "int", 2, 1, false, true);
    // The marker is peeled off and its content parsed as the real type, hence QWidget with depth 1
    // and an empty template argument.
    row("to C++", "TarnwickPassOwnershipToCPP<QWidget*>", "QWidget", kAnyId, 1, false, false, "", 0, false, 1);
    row("to Python", "TarnwickPassOwnershipToPython<QObject*>", "QObject", kAnyId, 1, false, false, "", 0, false, 2);
    row("new owner", "TarnwickNewOwnerOfThis<const QObject*>", "QObject", kAnyId, 1, true, false, "", 0, false, 3);
    // A list keeps its whole text as name with depth 0. The element goes into the template
    // argument without its star, which is counted there as depth 1.
    row("object list", "QList<QObject*>", "QList<QObject*>", QMetaType::fromType<QList<QObject*>>().id(), 0, false,
        false, "QObject", 1, true);
    // The const of the element stays in the plain name but is dropped from the template argument.
    // isConst remains false because it speaks of the outer type.
    row("list of const pointers", "QList<const QObject*>", "QList<const QObject*>", kAnyId, 0, false, false,
        "QObject", 1, true);
    // Both spellings share one meta type id, yet the list flag is not set for the QVector one.
    row("vector is no list container", "QVector<int>", "QVector<int>", QMetaType::fromType<QList<int>>().id(), 0,
        false, false, "int", 0, false);
    // The id is that of char, not of a pointer type; the star shows in the depth alone.
    row("const char pointer", "const char*", "char", 34, 1, true, false);
    // The empty text means void, which is also how the argument lists further down write a missing
    // return value.
    row("void", "", "", 43, 0, false, false);
    row("QVariant", "QVariant", "QVariant", -2, 0, false, false);
    row("QVariantList", "QVariantList", "QVariantList", 9, 0, false, false);
    row("qint64", "qint64", "qint64", 4, 0, false, false);
    row("size_t", "size_t", "size_t", 5, 0, false, false);
    row("signed char maps to Char", "signed char", "signed char", 34, 0, false, false);
    row("QtMsgType maps to Int", "QtMsgType", "QtMsgType", 2, 0, false, false);
    row("QFont by table", "QFont", "QFont", 4096, 0, false, false);
    // An unknown name still yields a filled description: the name and depth are there, and the id
    // of -1 marks it.
    row("unknown", "NoSuchType*", "NoSuchType", -1, 1, false, false);
  }

  void parsesTypeTexts()
  {
    QFETCH(QByteArray, text);
    QFETCH(QByteArray, plain);
    QFETCH(int, typeId);
    QFETCH(int, pointerDepth);
    QFETCH(bool, isConst);
    QFETCH(bool, byRef);
    QFETCH(QByteArray, templateArg);
    QFETCH(int, templateArgPointerDepth);
    QFETCH(bool, list);
    QFETCH(int, ownership);

    // A new record for every row keeps leftovers of an earlier text out of the result; reuse has a
    // test of its own below.
    ParameterInfo info;
    TarnwickMethodInfo::fillParameterInfo(info, text);
    QCOMPARE(info.plainTypeName, plain);
    if (typeId != kAnyId) {
      QCOMPARE(info.qtTypeId, typeId);
    }
    QCOMPARE(int(info.pointerDepth), pointerDepth);
    QCOMPARE(info.constQualified, isConst);
    QCOMPARE(info.byReference, byRef);
    QCOMPARE(info.templateArgName, templateArg);
    QCOMPARE(int(info.templateArgPointerDepth), templateArgPointerDepth);
    QCOMPARE(info.listContainer, list);
    // One column codes three flags, so these comparisons also check that the other two stay false:
    // 1 expects true, false, false.
    QCOMPARE(info.givesOwnershipToCpp, ownership == 1);
    QCOMPARE(info.givesOwnershipToPython, ownership == 2);
    QCOMPARE(info.becomesOwnerOfCallee, ownership == 3);
    // No row names an enum of a wrapped class. QtMsgType is an enum in C++ but is described as a
    // plain int, without an enum type.
    QVERIFY(!info.enumType);
  }

  // The first text sets an ownership flag, the list flag and a template argument. Parsing int into
  // the same record must clear them all, or a plain number would seem to hand over ownership.
  void reusedRecordIsResetByEveryParse()
  {
    ParameterInfo info;
    TarnwickMethodInfo::fillParameterInfo(info, "TarnwickPassOwnershipToCPP<QList<QObject*>*>");
    QVERIFY(info.givesOwnershipToCpp && info.listContainer);
    TarnwickMethodInfo::fillParameterInfo(info, "int");
    QVERIFY(!info.givesOwnershipToCpp && !info.listContainer && info.templateArgName.isEmpty());
    QCOMPARE(int(info.templateArgPointerDepth), 0);
  }

  // An empty record column means that the lookup has to answer null, as for void, Python objects,
  // QString and unknown classes.
  void kindsAndClassRecords_data()
  {
    QTest::addColumn<QByteArray>("text");
    QTest::addColumn<int>("kind");
    QTest::addColumn<QByteArray>("record");   // of the class, or of the elements of a list of pointers
    auto row = [](const char* text, ParameterInfo::Kind kind, const char* record = "") {
      QTest::newRow(text) << QByteArray(text) << int(kind) << QByteArray(record);
    };
    row("", ParameterInfo::VoidKind);
    row("PyObject*", ParameterInfo::PythonObjectKind);
    row("TarnwickObjectPtr", ParameterInfo::ObjectPtrKind);
    row("const QString&", ParameterInfo::ValueKind);
    row("const QDate&", ParameterInfo::ValueKind, "QDate");   // a value class Qt has an id for
    row("TestFixtureObject*", ParameterInfo::ClassKind, "TestFixtureObject");
    row("TarnwickPassOwnershipToCPP<TestFixtureShape*>", ParameterInfo::ClassKind, "TestFixtureShape");
    row("QList<TestFixtureObject*>", ParameterInfo::PointerListKind, "TestFixtureObject");
    // ClassKind follows from the pointer to a name that is not otherwise known. It does not
    // promise that a class record exists.
    row("NoSuchType*", ParameterInfo::ClassKind);
  }

  void kindsAndClassRecords()
  {
    QFETCH(QByteArray, text);
    QFETCH(int, kind);
    QFETCH(QByteArray, record);
    ParameterInfo info;
    TarnwickMethodInfo::fillParameterInfo(info, text);
    QCOMPARE(int(info.kind), kind);
    TarnwickClassInfo* expected = record.isEmpty() ? nullptr : priv()->getClassInfo(record);
    // Without this check a misspelt record name would give null on both sides, and the row would
    // pass for the wrong reason.
    QVERIFY(record.isEmpty() || expected);
    // A list of pointers has its class on the elements; the other kinds have it on the type
    // itself.
    TarnwickClassInfo* found = kind == ParameterInfo::PointerListKind ? info.elementClass() : info.wrappedClass();
    QCOMPARE(found, expected);
  }

  void classRecordsFollowTheRegistry()
  {
    // A description made before its class is registered finds the class once it is.
    ParameterInfo info;
    TarnwickMethodInfo::fillParameterInfo(info, "TestMethodInfoLateClass*");
    QVERIFY(!info.wrappedClass());
    priv()->registerCPPClass("TestMethodInfoLateClass", "", "TestMethodInfo");
    TarnwickClassInfo* late = priv()->getClassInfo(QByteArrayLiteral("TestMethodInfoLateClass"));
    QVERIFY(late);
    // The text has not been parsed again: the description that answered null before the
    // registration now resolves, so a null answer must not be kept as final.
    QCOMPARE(info.wrappedClass(), late);
    // A reused description forgets the record of the type it described before.
    TarnwickMethodInfo::fillParameterInfo(info, "NoSuchType*");
    QVERIFY(!info.wrappedClass());
  }

  // Markers add up: each sets its own flag, while name, depth, const and reference come from the
  // innermost type.
  void markersNestInAnyOrder()
  {
    ParameterInfo info;
    TarnwickMethodInfo::fillParameterInfo(info,
                                          "TarnwickPassOwnershipToCPP<TarnwickNotNull<TarnwickKeepAlive<QEvent*>>>");
    QCOMPARE(info.plainTypeName, QByteArray("QEvent"));
    QCOMPARE(int(info.pointerDepth), 1);
    QVERIFY(info.givesOwnershipToCpp && info.refusesNull && info.keepsArgumentAlive);
    // The blank between the closing brackets must not reach the name, and givesOwnershipToCpp, set
    // by the text before, has to be false again.
    TarnwickMethodInfo::fillParameterInfo(info, "TarnwickKeepAlive<TarnwickNotNull<const char*> >");
    QCOMPARE(info.plainTypeName, QByteArray("char"));
    QVERIFY(info.constQualified && info.refusesNull && info.keepsArgumentAlive && !info.givesOwnershipToCpp);
    TarnwickMethodInfo::fillParameterInfo(info, "TarnwickKeepAlive<QObject&>");
    QVERIFY(info.keepsArgumentAlive && info.byReference && !info.refusesNull && !info.convertsStrictly);
    TarnwickMethodInfo::fillParameterInfo(info, "TarnwickNotNull<TarnwickStrict<const QString&>>");
    QCOMPARE(info.plainTypeName, QByteArray("QString"));
    QVERIFY(info.convertsStrictly && info.refusesNull && info.byReference && info.constQualified);
    // The keep flags are separate: keeping while set does not raise keepsArgumentAlive, nor does
    // releasing raise keepsArgumentWhileSet.
    TarnwickMethodInfo::fillParameterInfo(info, "TarnwickNotNull<TarnwickKeepWhileSet<QObject*>>");
    QVERIFY(info.keepsArgumentWhileSet && info.refusesNull && !info.keepsArgumentAlive && !info.releasesKeptArgument);
    TarnwickMethodInfo::fillParameterInfo(info, "TarnwickReleaseKept<QObject*>");
    QVERIFY(info.releasesKeptArgument && !info.keepsArgumentWhileSet && !info.refusesNull);
    QCOMPARE(info.plainTypeName, QByteArray("QObject"));
    // Only a whole marker counts: a class whose name merely begins like one is a class.
    TarnwickMethodInfo::fillParameterInfo(info, "TarnwickNotNullable*");
    QCOMPARE(info.plainTypeName, QByteArray("TarnwickNotNullable"));
    QVERIFY(!info.refusesNull && !info.keepsArgumentAlive);
  }

  // A qualified enum name resolves by itself, while a bare one needs the class passed as scope.
  void recognisesEnumsOfWrappedClasses()
  {
    TarnwickClassInfo* scope = Tarnwick::self()->p()->getClassInfo(QByteArray("TestFixtureObject"));
    QVERIFY(scope);
    ParameterInfo scoped;
    TarnwickMethodInfo::fillParameterInfo(scoped, "TestFixtureObject::Mode");
    QVERIFY(scoped.enumType);
    QCOMPARE(QByteArray(reinterpret_cast<PyTypeObject*>(scoped.enumType)->tp_name), QByteArray("Mode"));

    ParameterInfo unscopedWithScope;
    TarnwickMethodInfo::fillParameterInfo(unscopedWithScope, "Mode", scope);
    // Comparing pointers shows that both spellings lead to one Python type, not to two that look
    // alike.
    QCOMPARE(unscopedWithScope.enumType, scoped.enumType);

    ParameterInfo unscopedWithoutScope;
    TarnwickMethodInfo::fillParameterInfo(unscopedWithoutScope, "Mode");
    QVERIFY(!unscopedWithoutScope.enumType);

    // A meta method's parameters are parsed with its class as scope.
    const QMetaObject& meta = TestFixtureObject::staticMetaObject;
    // indexOfMethod() wants the exact normalised signature. A mismatch gives -1 and an invalid
    // method, which the next check catches.
    const QMetaMethod setMode = meta.method(meta.indexOfMethod("setMode(TestFixtureObject::Mode)"));
    QVERIFY(setMode.isValid());
    const TarnwickMethodInfo* info = TarnwickMethodInfo::getCachedMethodInfo(setMode, scope);
    // Entry 0 describes the return value, so the first parameter of setMode() is at 1.
    QCOMPARE(info->parameterInfos().at(1).enumType, scoped.enumType);
  }

  void cachesBySignatureText()
  {
    // The first text is the return type, so the count of 2 passed below covers void and one
    // parameter.
    const char* voidInt[] = {"", "int"};
    const char* voidConstIntRef[] = {"", "const int&"};
    const TarnwickMethodInfo* a = TarnwickMethodInfo::getCachedMethodInfoFromArgumentList(2, voidInt);
    const TarnwickMethodInfo* b = TarnwickMethodInfo::getCachedMethodInfoFromArgumentList(2, voidInt);
    const TarnwickMethodInfo* c = TarnwickMethodInfo::getCachedMethodInfoFromArgumentList(2, voidConstIntRef);
    QCOMPARE(a, b);
    // const int& and int are different texts and so get different records.
    QVERIFY(a != c);
    QCOMPARE(a->parameterCount(), 2);
    QCOMPARE(a->parameterInfos().at(0).qtTypeId, 43);

    const QMetaObject& meta = TestFixtureObject::staticMetaObject;
    const QMetaMethod addInt = meta.method(meta.indexOfMethod("add(int)"));
    const QMetaMethod twice = TestFixtureDerivedObject::staticMetaObject.method(
      TestFixtureDerivedObject::staticMetaObject.indexOfMethod("twice(int)"));
    QVERIFY(addInt.isValid() && twice.isValid());
    // Same return type and parameter types: one shared record, whatever the class.
    QCOMPARE(TarnwickMethodInfo::getCachedMethodInfo(addInt, nullptr),
             TarnwickMethodInfo::getCachedMethodInfo(twice, nullptr));
    QCOMPARE(TarnwickMethodInfo::getCachedMethodInfo(addInt, nullptr)->parameterInfos().at(0).qtTypeId, 2);
  }

  // The rule looks at the whole signature, return value included: one entry that touches Python
  // references without a lock of its own is enough for a no. The count passed must match the
  // array, since the callee gets a bare pointer.
  void allowThreadsRule()
  {
    const char* plain[] = {"int", "QString", "double"};
    const char* pyArg[] = {"", "PyObject*"};
    const char* handleResult[] = {"TarnwickObjectPtr"};
    const char* pyList[] = {"", "QList<PyObject*>"};
    const char* handleList[] = {"", "const QList<TarnwickObjectPtr>&"};
    // A safe handle changes references under its own lock scope.
    const char* safeHandle[] = {"TarnwickSafeObjectPtr", "int"};
    // A new parent: the children another Python thread reads change.
    const char* newOwner[] = {"", "TarnwickNewOwnerOfThis<QObject*>"};
    // ... unless the call waits for another thread that may run Python.
    const char* newOwnerWaiting[] = {"", "TarnwickWaitsForThreads<const QUrl&>", "TarnwickNewOwnerOfThis<QObject*>"};
    QVERIFY(TarnwickMethodInfo::getCachedMethodInfoFromArgumentList(3, plain)->allowThreads());
    QVERIFY(!TarnwickMethodInfo::getCachedMethodInfoFromArgumentList(2, pyArg)->allowThreads());
    QVERIFY(!TarnwickMethodInfo::getCachedMethodInfoFromArgumentList(1, handleResult)->allowThreads());
    QVERIFY(!TarnwickMethodInfo::getCachedMethodInfoFromArgumentList(2, pyList)->allowThreads());
    QVERIFY(!TarnwickMethodInfo::getCachedMethodInfoFromArgumentList(2, handleList)->allowThreads());
    QVERIFY(TarnwickMethodInfo::getCachedMethodInfoFromArgumentList(2, safeHandle)->allowThreads());
    QVERIFY(!TarnwickMethodInfo::getCachedMethodInfoFromArgumentList(2, newOwner)->allowThreads());
    // The waiting marker outweighs the new owner. Keeping the interpreter lock while waiting for a
    // thread that needs it would block both.
    QVERIFY(TarnwickMethodInfo::getCachedMethodInfoFromArgumentList(3, newOwnerWaiting)->allowThreads());
  }

  void aliasesAreNormalisedAndApplied()
  {
    TarnwickMethodInfo::addParameterTypeAlias("TestAliasReal", "double");
    ParameterInfo info;
    TarnwickMethodInfo::fillParameterInfo(info, "const TestAliasReal&");
    // const and the reference come off before the alias is looked up, so one entry serves const
    // TestAliasReal& as well.
    QCOMPARE(info.plainTypeName, QByteArray("double"));
    QCOMPARE(info.qtTypeId, 6);

    // Alias keys are stored with QVector as QList and QPair as std::pair.
    TarnwickMethodInfo::addParameterTypeAlias("QVector<TestAliasReal>", "QList<double>");
    // The text being parsed is not normalised: the key was stored as QList<TestAliasReal>, so the
    // QVector spelling misses it and keeps its name, while the QList spelling below finds it.
    TarnwickMethodInfo::fillParameterInfo(info, "QVector<TestAliasReal>");
    QCOMPARE(info.plainTypeName, QByteArray("QVector<TestAliasReal>"));
    TarnwickMethodInfo::fillParameterInfo(info, "QList<TestAliasReal>");
    QCOMPARE(info.plainTypeName, QByteArray("QList<double>"));
    QVERIFY(info.listContainer);

    TarnwickMethodInfo::addParameterTypeAlias("QPair<TestAliasReal,TestAliasReal>", "QPair<double,double>");
    TarnwickMethodInfo::fillParameterInfo(info, "std::pair<TestAliasReal,TestAliasReal>");
    // The target was also given with QPair, and comes back as std::pair.
    QCOMPARE(info.plainTypeName, QByteArray("std::pair<double,double>"));
  }

  void templateAndListNames()
  {
    QCOMPARE(TarnwickMethodInfo::getInnerListTypeName("QStringList"), QByteArray("QString"));
    // The element name comes without its star, although the list holds pointers.
    QCOMPARE(TarnwickMethodInfo::getInnerListTypeName("QObjectList"), QByteArray("QObject"));
    QCOMPARE(TarnwickMethodInfo::getInnerListTypeName("QList<QRect>"), QByteArray("QRect"));
    QCOMPARE(TarnwickMethodInfo::getInnerListTypeName("QRect"), QByteArray());
    // Nothing is left in front of the suffix, so there is no element to name.
    QCOMPARE(TarnwickMethodInfo::getInnerListTypeName("List"), QByteArray());
    // The arguments come back as one text, trimmed at the end but with the blank after the comma
    // kept.
    QCOMPARE(TarnwickMethodInfo::getInnerTemplateTypeName("QMap<int, QString >"), QByteArray("int, QString"));
    QCOMPARE(TarnwickMethodInfo::getInnerTemplateTypeName("<int>"), QByteArray());
    QCOMPARE(TarnwickMethodInfo::getInnerTemplateMetaType("QList<int>"), 2);
    // The two failures differ: 43 for a text that is no template, 0 for a template whose argument
    // is unknown.
    QCOMPARE(TarnwickMethodInfo::getInnerTemplateMetaType("QRect"), 43);
    QCOMPARE(TarnwickMethodInfo::getInnerTemplateMetaType("QList<NoSuchType>"), 0);
  }

  void describesBareMetaTypes()
  {
    const ParameterInfo& info = TarnwickMethodInfo::getParameterInfoForMetaType(QMetaType::QStringList);
    QCOMPARE(info.plainTypeName, QByteArray("QStringList"));
    QCOMPARE(info.qtTypeId, 11);
    // Equal addresses show that a repeated call hands out the same record.
    QCOMPARE(&TarnwickMethodInfo::getParameterInfoForMetaType(QMetaType::QStringList), &info);
    // An id without a known type falls back to the id expected for void above.
    QCOMPARE(TarnwickMethodInfo::getParameterInfoForMetaType(987654).qtTypeId, 43);
  }

  void typeTable()
  {
    QCOMPARE(TarnwickMethodInfo::nameToType("qreal"), 6);
    QCOMPARE(TarnwickMethodInfo::nameToType("GLboolean"), 37);
    QCOMPARE(TarnwickMethodInfo::nameToType("QSizePolicy"), 8192);
    QCOMPARE(TarnwickMethodInfo::nameToType("WId"), 5);
    // A class that the table lacks gives -1, the same answer as for a name that does not exist.
    QCOMPARE(TarnwickMethodInfo::nameToType("QObject"), -1);
  }
};

// Creates the application object before running the tests. The moc output is included below
// because the Q_OBJECT class is declared in a source file.
QTEST_MAIN(TestMethodInfo)
#include "test_method_info.moc"
