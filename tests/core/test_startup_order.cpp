// The order of start-up and what it leaves behind: container types are registered in a fixed
// order (Qt hands out meta type ids in registration order, so the ids show it), the converter
// registries hold exactly one entry per registered container type, a "QObjectList" type the
// host registered first stays, and the package modules hold the names start-up adds.
#include "Tarnwick.h"
#include "TarnwickConversion.h"
#include "TarnwickPrivate.h"
#include "TarnwickStringViews.h"

#include <QtTest>

#include <set>

namespace {

// A host type that claims the name "QObjectList" before the runtime starts.
struct HostObjectList
{
  int marker = 0;
};

// The id Qt gave the host's type, kept to show later that start-up did not rebind the name.
int g_hostObjectListId = 0;

// Container types in the order start-up registers them first, with the converters each
// has: both directions, or C++ -> Python only (the string views).
struct Registered
{
  const char* name;
  bool toCpp;
};

// The position in this array is the expected id order, so a new container type belongs where
// start-up registers it. The totals in registriesHoldOneEntryPerContainerType have to follow.
const Registered kRegistrationOrder[] = {
  // run 0
  {"TarnwickObjectPtr", true},
  {"TarnwickSafeObjectPtr", true},
  // run 1
  {"QStringView", false},
  {"QAnyStringView", false},
  {"QByteArrayView", false},
  {"QList<TarnwickObjectPtr>", true},
  {"QList<int>", true},
  {"std::vector<int>", true},
  {"QList<bool>", true},
  {"std::vector<bool>", true},
  {"QList<float>", true},
  {"std::vector<float>", true},
  {"QList<double>", true},
  {"std::vector<double>", true},
  {"QList<quint32>", true},
  {"std::vector<quint32>", true},
  {"QList<qint64>", true},
  {"std::vector<qint64>", true},
  {"QList<quint64>", true},
  {"std::vector<quint64>", true},
  {"QList<quint16>", true},
  {"std::vector<quint16>", true},
  {"QSet<QByteArray>", true},
  {"QPair<int,int>", true},
  {"QPair<float,float>", true},
  {"QPair<double,double>", true},
  {"QPair<QString,QString>", true},
  {"QPair<QByteArray,QByteArray>", true},
  {"QPair<double,QColor>", true},
  {"QPair<double,QPointF>", true},
  {"QPair<double,QVariant>", true},
  {"QPair<QString,QSizeF>", true},
  {"QVector<QPair<double,QVariant>>", true},
  {"QVector<QPair<double,QColor>>", true},
  {"QList<QPair<QByteArray,QByteArray>>", true},
  {"QList<QPair<QString,QString>>", true},
  {"QList<QPair<QString,QSizeF>>", true},
  {"QList<QPair<double,QPointF>>", true},
  {"QList<QPair<double,double>>", true},
  {"QMap<int, QByteArray>", true},
  {"QMap<int, QVariant>", true},
  {"QMap<int, QString>", true},
  {"QHash<int, QByteArray>", true},
  {"QHash<int, QVariant>", true},
  {"QHash<int, QString>", true},
  {"QMap<QDate,QTextCharFormat>", true},
  {"QMap<QByteArray,QVariant>", true},
  {"QMap<QByteArray,QByteArray>", true},
};

// Run 2: for each class, QList (= QVector) and std::vector.
const char* const kKnownClasses[] = {
  "QByteArray", "QDate",   "QTime",  "QDateTime", "QUrl",    "QLocale",     "QRect",        "QRectF",
  "QSize",      "QSizeF",  "QLine",  "QLineF",    "QPoint",  "QPointF",     "QRegularExpression", "QFont",
  "QPixmap",    "QBrush",  "QColor", "QPalette",  "QIcon",   "QImage",      "QPolygon",     "QRegion",
  "QBitmap",    "QCursor", "QSizePolicy", "QKeySequence", "QPen", "QTextLength", "QTextFormat"};

// An unknown name gives id 0. As the order test starts with previous at 0 and wants a greater id,
// a type that was never registered fails there too.
int typeIdOf(const QByteArray& name)
{
  return QMetaType::fromName(name).id();
}

}  // namespace

// The registries are shared by the whole process and filled once in initTestCase, so the order of
// the tests matters. secondInitRegistersNothing removes a converter and does not put it back, and
// therefore has to run after registriesHoldOneEntryPerContainerType, which compares the complete
// key sets.
class TestStartupOrder : public QObject
{
  Q_OBJECT

private:
  QVariant eval(const QString& expression)
  {
    return Tarnwick::self()->evalScript(Tarnwick::self()->getMainModule(), expression, Py_eval_input);
  }

private Q_SLOTS:
  void initTestCase()
  {
    // Has to come before init, so that the name is already taken when start-up reaches its own
    // object list.
    g_hostObjectListId = qRegisterMetaType<HostObjectList>("QObjectList");
    Tarnwick::init(Tarnwick::CaptureOutput);
  }

  void hostObjectListStays()
  {
    QCOMPARE(typeIdOf("QObjectList"), g_hostObjectListId);
    QVERIFY(typeIdOf("QList<void*>") != g_hostObjectListId);
    // The list of QObject pointers is still known to Qt under this second name, whoever owns
    // "QObjectList".
    QCOMPARE(typeIdOf("QList<void*>"), qMetaTypeId<QList<QObject*>>());
  }

  void containerTypesAreRegisteredInOrder()
  {
    int previous = 0;
    QByteArray previousName;
    for (const Registered& entry : kRegistrationOrder) {
      const int id = typeIdOf(entry.name);
      // Ids only have to rise, not follow one another directly, since other types may be
      // registered in between. The message names both neighbours, which shows where the order
      // broke.
      QVERIFY2(id > previous, qPrintable(QString("%1 (%2) not after %3 (%4)")
                                           .arg(entry.name)
                                           .arg(id)
                                           .arg(QString(previousName))
                                           .arg(previous)));
      previous = id;
      previousName = entry.name;
    }
    for (const char* className : kKnownClasses) {
      // QVector is left out because it is the same type as QList here: its id would equal the
      // previous one and fail the strict comparison.
      for (const QByteArray& container : {QByteArray("QList<"), QByteArray("std::vector<")}) {
        const QByteArray name = container + className + ">";
        const int id = typeIdOf(name);
        // This type has a fixed id inside Qt that says nothing about registration order, so it is
        // skipped and previous keeps its value.
        if (id == QMetaType::QByteArrayList) {
          continue;  // Qt's own byte-array list
        }
        QVERIFY2(id > previous, name.constData());
        previous = id;
      }
    }
  }

  void registriesHoldOneEntryPerContainerType()
  {
    // Sets, so that two names of one type count once: the QVector names below add nothing to the
    // QList ones.
    std::set<int> bothDirections;
    std::set<int> toPythonOnly;
    for (const Registered& entry : kRegistrationOrder) {
      (entry.toCpp ? bothDirections : toPythonOnly).insert(typeIdOf(entry.name));
    }
    for (const char* className : kKnownClasses) {
      for (const char* container : {"QList<", "QVector<", "std::vector<"}) {
        bothDirections.insert(typeIdOf(QByteArray(container) + className + ">"));
      }
    }
    // The array holds 45 entries with both directions, and the 31 known classes add a QList and a
    // std::vector each: 45 + 62 = 107. The 3 others are the string views.
    QCOMPARE(int(bothDirections.size()), 107);
    QCOMPARE(int(toPythonOnly.size()), 3);

    std::set<int> toCppKeys;
    for (int id : TarnwickConv::_pythonToMetaTypeConverters.keys()) {
      toCppKeys.insert(id);
    }
    std::set<int> toPythonKeys;
    for (int id : TarnwickConv::_metaTypeToPythonConverters.keys()) {
      toPythonKeys.insert(id);
    }
    std::set<int> allToPython = bothDirections;
    allToPython.insert(toPythonOnly.begin(), toPythonOnly.end());
    // Equality works both ways: a missing converter fails the test, and so does one that the
    // tables above do not list.
    QVERIFY(toCppKeys == bothDirections);
    QVERIFY(toPythonKeys == allToPython);

    // The object lists and size_t carry names only.
    QVERIFY(!TarnwickConv::_pythonToMetaTypeConverters.contains(qMetaTypeId<QList<QObject*>>()));
    QCOMPARE(typeIdOf("size_t"), int(QMetaType::ULongLong));
    // The byte-array list is the one built-in id the registries serve.
    QVERIFY(TarnwickConv::_pythonToMetaTypeConverters.contains(QMetaType::QByteArrayList));
  }

  void objectHandleIdsAreKept()
  {
    // The ids stored in the private object must be those that Qt finds by name.
    QCOMPARE(Tarnwick::self()->p()->_tarnwickObjectPtrTypeId, typeIdOf("TarnwickObjectPtr"));
    QCOMPARE(Tarnwick::self()->p()->_tarnwickSafeObjectPtrTypeId, typeIdOf("TarnwickSafeObjectPtr"));
  }

  void secondInitRegistersNothing()
  {
    const int sizeBefore = TarnwickConv::_pythonToMetaTypeConverters.size();
    // The removed entry serves as a probe: if the second init registered the converters again,
    // QList<int> would be back. The size, smaller by exactly one, shows that no other entry was
    // added or lost.
    TarnwickConv::_pythonToMetaTypeConverters.remove(typeIdOf("QList<int>"));
    Tarnwick::init(Tarnwick::CaptureOutput);
    QVERIFY(!TarnwickConv::_pythonToMetaTypeConverters.contains(typeIdOf("QList<int>")));
    QCOMPARE(TarnwickConv::_pythonToMetaTypeConverters.size(), sizeBefore - 1);
  }

  void packageModulesHoldStartupNames_data()
  {
    QTest::addColumn<QString>("expression");
    QTest::addColumn<QVariant>("expected");
    // __import__ with a dotted name returns the top package, so the submodule has to be named once
    // more. The trailing dot lets each row append the name it looks for.
    const QString qtCore = "__import__('Tarnwick.QtCore').QtCore.";
    const QString qt = "__import__('Tarnwick.Qt').Qt.";
    // The numbers are those of Qt's message type enum, where QtSystemMsg shares the value 2 with
    // QtCriticalMsg.
    QTest::newRow("QtCore message type") << qtCore + "QtSystemMsg" << QVariant(2);
    QTest::newRow("Qt message type") << qt + "QtWarningMsg" << QVariant(1);
    QTest::newRow("declaration types")
      << "[hasattr(__import__('Tarnwick.QtCore').QtCore, n) for n in ('Slot', 'Signal', 'Property')]"
      << QVariant(QVariantList{true, true, true});
    // Qt helper functions: static functions of the class "Qt", copied into both packages.
    QTest::newRow("qAbs in both packages") << QString("%1qAbs is %2qAbs").arg(qtCore, qt) << QVariant(true);
    // In the second package the function is reached through the class Qt inside the module Qt,
    // hence the doubled name in the expression.
    QTest::newRow("qVersion") << qtCore + "qVersion() == " + qt + "Qt.qVersion()" << QVariant(true);
    QTest::newRow("runtime BoolResult") << "hasattr(__import__('Tarnwick'), 'BoolResult')" << QVariant(true);
  }
  void packageModulesHoldStartupNames()
  {
    QFETCH(QString, expression);
    QFETCH(QVariant, expected);
    // If the expression raises an error, the result is an invalid variant, which equals none of
    // the expected values, so the row fails.
    QCOMPARE(eval(expression), expected);
  }
};

QTEST_MAIN(TestStartupOrder)
#include "test_startup_order.moc"
