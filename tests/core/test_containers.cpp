// Container converters registered at start-up: value-type lists, pairs, lists of pairs,
// integer maps, object-handle lists and string views, reached through the converter
// registries as a parameter or result conversion reaches them; the parameter type aliases;
// and the frame pointers and views that live as long as an argument frame.
#include "Tarnwick.h"
#include "TarnwickArgumentFrame.h"
#include "TarnwickContainerConverters.h"
#include "TarnwickConversion.h"
#include "TarnwickMethodInfo.h"
#include "TarnwickObjectPtr.h"
#include "TarnwickPrivate.h"
#include "TarnwickStringViews.h"
#include "TarnwickUtils.h"
#include "TestFixtures.h"

#include <QtTest>

#include <vector>

namespace {

// Helpers for the conversion rows: BadItems is a real dict whose items() raises, so it passes as a
// mapping but fails while being read; Index is no number itself but converts to 7 through
// __index__.
const char* const kFixtures = R"(
class BadItems(dict):
    def items(self): raise ValueError('no items')
class Index:
    def __index__(self): return 7
)";

// A name Qt does not know gives an invalid meta type with id 0, so two unknown names would compare
// equal; roundTrips() therefore checks the id before it uses it.
int typeIdOf(const char* name)
{
  return QMetaType::fromName(name).id();
}

}  // namespace

// Sends values through the converters in both directions and compares the Python repr() of what
// comes back, so element types and the tuple or list form are checked along with the values. The
// data tables name container types as text, which is turned into a meta type id at run time.
// Expressions are evaluated in the main module's namespace, where initTestCase() first defines the
// helper classes. The later tests cover type name lookup, string views and the lifetime of values
// kept in an argument frame.
class TestContainers : public QObject
{
  Q_OBJECT

private:
  // Borrowed from the main module, which keeps the dictionary alive; it is never released here.
  PyObject* _globals = nullptr;

  TarnwickObjectPtr eval(const QString& expression) { return runPython(_globals, expression); }

  // repr() of a Python object (consumed), or "<null>".
  static QString reprOf(PyObject* object)
  {
    // A failed conversion may leave a Python error set. It is cleared here so that the mismatch
    // shows up as "<null>" in the comparison and cleanup() does not report it a second time.
    if (!object) {
      PyErr_Clear();
      return QStringLiteral("<null>");
    }
    const QString text = TarnwickConv::PyObjGetRepresentation(object);
    Py_DECREF(object);
    return text;
  }

private Q_SLOTS:
  void initTestCase()
  {
    Tarnwick::init(Tarnwick::CaptureOutput);
    _globals = PyModule_GetDict(Tarnwick::self()->getMainModule());
    TarnwickObjectPtr done;
    // Py_file_input is needed because the text holds class statements, which are no expressions.
    // On success the result is None, so a null handle means the script raised.
    done.setNewRef(PyRun_String(kFixtures, Py_file_input, _globals, _globals));
    QVERIFY(done);
  }

  // Runs after each test function and data row, so a Python error left pending fails the test that
  // caused it instead of disturbing a later one.
  void cleanup() { QVERIFY(!PyErr_Occurred()); }

  // Python value -> registered container type -> Python value. An empty "back" means the
  // Python value is refused (invalid QVariant).
  void roundTrips_data()
  {
    QTest::addColumn<QByteArray>("type");
    QTest::addColumn<QString>("python");
    QTest::addColumn<QString>("back");
    QTest::newRow("int list from list") << QByteArray("QList<int>") << "[1, 2, 3]" << "(1, 2, 3)";
    QTest::newRow("int list from range") << QByteArray("QList<int>") << "range(3)" << "(0, 1, 2)";
    // 2.5 becomes 2, and Index() becomes 7 through its __index__ method.
    QTest::newRow("int list floors floats") << QByteArray("QList<int>") << "(1, 2.5, Index())" << "(1, 2, 7)";
    QTest::newRow("int list empty") << QByteArray("QList<int>") << "[]" << "()";
    QTest::newRow("int list refuses str item") << QByteArray("QList<int>") << "['12']" << "";
    // A str is a sequence too, but it is refused here as a whole, while the list of object handles
    // further down accepts one and splits it into characters.
    QTest::newRow("int list refuses str") << QByteArray("QList<int>") << "'12'" << "";
    QTest::newRow("int list refuses number") << QByteArray("QList<int>") << "5" << "";
    QTest::newRow("vector of int") << QByteArray("std::vector<int>") << "(4, -5)" << "(4, -5)";
    // Items are taken by their truth value, so 1 gives True and the empty list gives False.
    QTest::newRow("vector of bool") << QByteArray("std::vector<bool>") << "[True, 0, 1, []]"
                                    << "(True, False, True, False)";
    QTest::newRow("bool list") << QByteArray("QList<bool>") << "[False, True]" << "(False, True)";
    QTest::newRow("double list") << QByteArray("QList<double>") << "[1, 2.5]" << "(1.0, 2.5)";
    QTest::newRow("float vector") << QByteArray("std::vector<float>") << "[0.5]" << "(0.5,)";
    // 4000000000 is above 2147483647, the largest signed 32-bit value, so it comes back unchanged
    // only if the conversion stays unsigned both ways.
    QTest::newRow("quint32 list") << QByteArray("QList<quint32>") << "[4000000000]" << "(4000000000,)";
    // Python reads this as -(2**40), which needs more than 32 bits.
    QTest::newRow("qint64 vector") << QByteArray("std::vector<qint64>") << "[-2**40]" << "(-1099511627776,)";
    // The largest 64-bit value; a signed step on the way would turn it into -1 or overflow.
    QTest::newRow("quint64 list") << QByteArray("QList<quint64>") << "[2**64 - 1]" << "(18446744073709551615,)";
    QTest::newRow("pair from tuple") << QByteArray("QPair<int,int>") << "(1, 2)" << "(1, 2)";
    QTest::newRow("pair from list") << QByteArray("QPair<int,int>") << "[1, 2]" << "(1, 2)";
    QTest::newRow("pair of three refused") << QByteArray("QPair<int,int>") << "(1, 2, 3)" << "";
    QTest::newRow("pair from number refused") << QByteArray("QPair<int,int>") << "5" << "";
    QTest::newRow("string pair") << QByteArray("QPair<QString,QString>") << "('a', 'b')" << "('a', 'b')";
    QTest::newRow("float pair") << QByteArray("QPair<float,float>") << "(1, 0.25)" << "(1.0, 0.25)";
    // The list inside the variant comes back as a tuple, as the outer containers do.
    QTest::newRow("variant pair") << QByteArray("QPair<double,QVariant>") << "(1, [1, 'x'])" << "(1.0, (1, 'x'))";
    QTest::newRow("variant pair refuses None") << QByteArray("QPair<double,QVariant>") << "(0.5, None)" << "";
    QTest::newRow("list of pairs") << QByteArray("QList<QPair<double,double>>") << "[(0, 1), [2, 3.5]]"
                                   << "((0.0, 1.0), (2.0, 3.5))";
    QTest::newRow("list of pairs refuses triple") << QByteArray("QList<QPair<double,double>>") << "[(0, 1, 2)]"
                                                  << "";
    QTest::newRow("list of string pairs") << QByteArray("QList<QPair<QString,QString>>") << "(('k', 'v'),)"
                                          << "(('k', 'v'),)";
    QTest::newRow("variant pair vector") << QByteArray("QVector<QPair<double,QVariant>>") << "[(0.5, 'x')]"
                                         << "((0.5, 'x'),)";
    // The key 2.9 is cut to 2. QMap keeps its keys sorted, so 1 comes first in the result although
    // it was given second.
    QTest::newRow("int map") << QByteArray("QMap<int, QString>") << "{2.9: 'b', 1: 'a'}" << "{1: 'a', 2: 'b'}";
    QTest::newRow("int map refuses str key") << QByteArray("QMap<int, QString>") << "{'1': 'a'}" << "";
    QTest::newRow("int map refuses non-mapping") << QByteArray("QMap<int, QString>") << "5" << "";
    QTest::newRow("int hash of variants") << QByteArray("QHash<int, QVariant>") << "{3: [1, 'x']}" << "{3: (1, 'x')}";
    // An empty mapping is a valid result, shown as "{}"; only an empty expected string stands for
    // a refusal.
    QTest::newRow("int hash of strings") << QByteArray("QHash<int, QString>") << "{}" << "{}";
    // A mapping whose items() raises is a failed conversion, not an empty map.
    QTest::newRow("int map with broken items") << QByteArray("QMap<int, QVariant>") << "BadItems(a=1)" << "";
    QTest::newRow("handle list from str") << QByteArray("QList<TarnwickObjectPtr>") << "'ab'" << "('a', 'b')";
    // The handles refer to the original objects, so the inner list is still a list and None is
    // kept, unlike in the variant rows.
    QTest::newRow("handle list keeps objects") << QByteArray("QList<TarnwickObjectPtr>") << "[None, 1, []]"
                                               << "(None, 1, [])";
    QTest::newRow("handle list refuses number") << QByteArray("QList<TarnwickObjectPtr>") << "3" << "";
  }
  void roundTrips()
  {
    QFETCH(QByteArray, type);
    QFETCH(QString, python);
    QFETCH(QString, back);
    // The type has to be a registered one with a converter of its own; otherwise a refusal row
    // could pass just because nothing handles the type.
    const int id = typeIdOf(type.constData());
    QVERIFY2(id >= QMetaType::User, type.constData());
    QVERIFY(TarnwickConv::_pythonToMetaTypeConverters.contains(id));
    TarnwickObjectPtr value = eval(python);
    QVERIFY(value);
    const QVariant converted = TarnwickConv::PyObjToQVariant(value, id);
    // Holds for refused values as well: the ValueError raised by BadItems.items() must be gone by
    // the time the conversion returns.
    QVERIFY(!PyErr_Occurred());
    if (back.isEmpty()) {
      QVERIFY2(!converted.isValid(), qPrintable(python));
      return;
    }
    QVERIFY2(converted.isValid(), qPrintable(python));
    // The variant has to hold exactly the requested container, not some other list type that
    // happens to print the same.
    QCOMPARE(converted.userType(), id);
    QCOMPARE(reprOf(TarnwickConv::QVariantToPyObject(converted)), back);
  }

  void cppValuesComeBackAsPythonValues()
  {
    // std::vector<bool> packs its elements and hands out proxy objects instead of bool references,
    // so it gets a check of its own.
    QCOMPARE(reprOf(TarnwickConv::QVariantToPyObject(QVariant::fromValue(std::vector<bool>{true, false}))),
             QString("(True, False)"));
    QCOMPARE(reprOf(TarnwickConv::QVariantToPyObject(QVariant::fromValue(QList<double>{}))), QString("()"));
    QHash<int, QString> hash{{5, "five"}};
    QCOMPARE(reprOf(TarnwickConv::QVariantToPyObject(QVariant::fromValue(hash))), QString("{5: 'five'}"));
    QList<std::pair<QString, QString>> pairs{{"a", "b"}};
    QCOMPARE(reprOf(TarnwickConv::QVariantToPyObject(QVariant::fromValue(pairs))), QString("(('a', 'b'),)"));
  }

  void handlesKeepTheSameObjects()
  {
    TarnwickObjectPtr list = eval("[object(), object()]");
    const int id = typeIdOf("QList<TarnwickObjectPtr>");
    const QVariant converted = TarnwickConv::PyObjToQVariant(list, id);
    const auto handles = converted.value<QList<TarnwickObjectPtr>>();
    QCOMPARE(handles.size(), 2);
    // Compares addresses, not values: the handle has to refer to the very object in the list.
    // PyList_GET_ITEM returns a borrowed reference, so there is nothing to release.
    QCOMPARE(handles.at(0).object(), PyList_GET_ITEM(list.object(), 0));
    // The tuple is a new reference and is released below, after its borrowed items have been
    // compared.
    PyObject* back = TarnwickConv::QVariantToPyObject(converted);
    QVERIFY(PyTuple_Check(back));
    QCOMPARE(PyTuple_GET_ITEM(back, 1), PyList_GET_ITEM(list.object(), 1));
    Py_DECREF(back);
    // An empty handle comes back as None.
    QCOMPARE(reprOf(TarnwickConv::QVariantToPyObject(QVariant::fromValue(QList<TarnwickObjectPtr>{{}}))),
             QString("(None,)"));
  }

  // A container whose element type Qt does not know says so on every conversion and
  // converts no element. (An instance of its own: each instance keeps the element type its
  // first call found.)
  void unknownElementTypeIsReported()
  {
    struct Opaque
    {
    };
    const int id = qRegisterMetaType<QList<Opaque*>>("QList<NoSuchElementType>");
    for (int round = 0; round < 2; round++) {
      // Made anew in each round, so the second round cannot pass on the message printed by the
      // first.
      CaptureStdErr capture;
      QList<short> target;
      TarnwickObjectPtr items = eval("[1]");
      const bool converted = TarnwickConvertPythonListToListOfValueType<QList<short>, short>(items, &target, id, true);
      QVERIFY(!converted);
      QVERIFY(target.isEmpty());
      QVERIFY2(capture.text().find("TarnwickConvertPythonListToListOfValueType: unknown inner type QList<") !=
                 std::string::npos,
               capture.text().c_str());
    }
  }

  void aliasesResolveToRegisteredContainers_data()
  {
    QTest::addColumn<QByteArray>("written");
    QTest::addColumn<QByteArray>("registered");
    QTest::newRow("qreal") << QByteArray("QList<qreal>") << QByteArray("QList<double>");
    QTest::newRow("unsigned int") << QByteArray("QList<unsigned int>") << QByteArray("QList<quint32>");
    QTest::newRow("uint") << QByteArray("QList<uint>") << QByteArray("QList<quint32>");
    QTest::newRow("GLuint") << QByteArray("QList<GLuint>") << QByteArray("QList<quint32>");
    QTest::newRow("GLint") << QByteArray("QList<GLint>") << QByteArray("QList<int>");
    QTest::newRow("GLint64") << QByteArray("QList<GLint64>") << QByteArray("QList<qint64>");
    QTest::newRow("GLuint64") << QByteArray("QList<GLuint64>") << QByteArray("QList<quint64>");
    // QLocale::Country is a 16-bit enum and Qt::DayOfWeek an int-sized one, so the integer lists
    // they resolve to differ in width.
    QTest::newRow("countries") << QByteArray("QList<QLocale::Country>") << QByteArray("QList<quint16>");
    QTest::newRow("week days") << QByteArray("QList<Qt::DayOfWeek>") << QByteArray("QList<int>");
    QTest::newRow("qreal pair") << QByteArray("std::pair<qreal,qreal>") << QByteArray("QPair<double,double>");
    QTest::newRow("texture filters") << QByteArray("std::pair<QOpenGLTexture::Filter,QOpenGLTexture::Filter>")
                                     << QByteArray("QPair<int,int>");
    QTest::newRow("gradient stops") << QByteArray("QList<std::pair<qreal,QColor>>")
                                    << QByteArray("QVector<QPair<double,QColor>>");
    QTest::newRow("qreal point pairs") << QByteArray("QList<std::pair<qreal,QPointF>>")
                                       << QByteArray("QList<QPair<double,QPointF>>");
    QTest::newRow("request attributes") << QByteArray("QHash<QNetworkRequest::Attribute,QVariant>")
                                        << QByteArray("QHash<int, QVariant>");
    QTest::newRow("object list") << QByteArray("QObjectList") << QByteArray("QList<QObject*>");
    QTest::newRow("size_t") << QByteArray("size_t") << QByteArray("quint64");
  }
  void aliasesResolveToRegisteredContainers()
  {
    QFETCH(QByteArray, written);
    QFETCH(QByteArray, registered);
    TarnwickMethodInfo::ParameterInfo info;
    TarnwickMethodInfo::fillParameterInfo(info, written);
    // Compares ids, so an alias has to lead to the same meta type as the registered name, not
    // merely to a compatible one.
    QCOMPARE(info.qtTypeId, typeIdOf(registered.constData()));
  }

  void oneTypeHasOneEntry()
  {
    // QVector and QList name one type; std::vector is a type of its own.
    QCOMPARE(typeIdOf("QVector<int>"), typeIdOf("QList<int>"));
    QCOMPARE(typeIdOf("QList<qint32>"), typeIdOf("QList<int>"));
    QVERIFY(typeIdOf("std::vector<int>") != typeIdOf("QList<int>"));
    // The two are different C++ types, but the name with void* is expected to lead to the id of
    // the QObject pointer list.
    QCOMPARE(typeIdOf("QList<void*>"), typeIdOf("QList<QObject*>"));
    QCOMPARE(TarnwickUtils::metaTypeIdFromTypeName("QList<void*>"), typeIdOf("QList<QObject*>"));
    // An unknown or empty name gives 0, the id of Qt's unknown type.
    QCOMPARE(TarnwickUtils::metaTypeIdFromTypeName("NoCodeRegisteredThis"), 0);
    QCOMPARE(TarnwickUtils::metaTypeIdFromTypeName(""), 0);
  }

  void stringViewsComeBackAsText()
  {
    QVERIFY(TarnwickConv::stringViewTypeId >= QMetaType::User);
    QCOMPARE(typeIdOf("QStringView"), TarnwickConv::stringViewTypeId);
    QCOMPARE(typeIdOf("QAnyStringView"), TarnwickConv::anyStringViewTypeId);
    QCOMPARE(typeIdOf("QByteArrayView"), TarnwickConv::byteArrayViewTypeId);
    // Views are made from Python by the parameter conversion itself, never by the registry.
    QVERIFY(!TarnwickConv::_pythonToMetaTypeConverters.contains(TarnwickConv::stringViewTypeId));

    // The last character lies outside the 16-bit range: it takes two code units in this string and
    // four bytes in the UTF-8 copy below, and has to come back as one character from both.
    const QString text = QStringLiteral("gr\u00fc\u00df \U0001F600");
    QCOMPARE(reprOf(TarnwickConv::QVariantToPyObject(QVariant::fromValue(QStringView(text)))),
             QString("'gr\u00fc\u00df \U0001F600'"));
    // A null view becomes an empty str, not None.
    QCOMPARE(reprOf(TarnwickConv::QVariantToPyObject(QVariant::fromValue(QStringView()))), QString("''"));
    // Any encoding the view carries.
    const QByteArray utf8 = text.toUtf8();
    QCOMPARE(reprOf(TarnwickConv::QVariantToPyObject(QVariant::fromValue(QAnyStringView(utf8)))),
             QString("'gr\u00fc\u00df \U0001F600'"));
    QCOMPARE(reprOf(TarnwickConv::QVariantToPyObject(QVariant::fromValue(QAnyStringView(QLatin1String("l1"))))),
             QString("'l1'"));
  }

  void persistentPointersLiveWithTheFrame()
  {
    // The pointers obtained without storage point into this frame, so it may be deleted only after
    // the last of them has been read.
    TarnwickArgumentFrame* frame = TarnwickArgumentFrame::newFrame();
    QString source = QStringLiteral("persistent");

    // Without storage: the value lives in a frame slot.
    auto* string = static_cast<QString*>(frame->establishPersistentPtr(nullptr, source));
    QCOMPARE(*string, source);
    QStringList list{"a", "b"};
    auto* strings = static_cast<QStringList*>(frame->establishPersistentPtr(nullptr, list));
    QCOMPARE(*strings, list);
    // With storage: the storage is assigned and returned.
    QByteArray storage;
    // Given storage, the call returns that same address, and no frame slot is used for the value.
    QCOMPARE(frame->establishPersistentPtr(&storage, QByteArray("bytes")), static_cast<void*>(&storage));
    QCOMPARE(storage, QByteArray("bytes"));

    // A view points into a frame copy, so it outlives the owner it was made from.
    auto* view = static_cast<QStringView*>(
      frame->establishPersistentViewPtr<QString, QStringView>(nullptr, QStringLiteral("temporary text")));
    QByteArrayView bytesStorage;
    // Storage is given for the view object alone. The bytes it refers to come from a temporary, so
    // they still need an owner in the frame.
    void* bytes = frame->establishPersistentViewPtr<QByteArray, QByteArrayView>(&bytesStorage, QByteArray("raw"));
    QCOMPARE(bytes, static_cast<void*>(&bytesStorage));
    auto* any = static_cast<QAnyStringView*>(
      frame->establishPersistentViewPtr<QString, QAnyStringView>(nullptr, QStringLiteral("any")));
    source = QStringLiteral("changed");  // detaches from the frame's copy
    QCOMPARE(view->toString(), QString("temporary text"));
    QCOMPARE(bytesStorage.toByteArray(), QByteArray("raw"));
    QCOMPARE(any->toString(), QString("any"));
    QCOMPARE(*string, QString("persistent"));
    // Texts live in string slots (the value and the two view owners); the list and the byte
    // array owner in QVariants.
    QCOMPARE(frame->stringSlotsInUse(), 3);
    // The list and the "raw" bytes make two; "bytes" went into the caller's storage and is not
    // counted.
    QCOMPARE(frame->variantSlotsInUse(), 2);
    TarnwickArgumentFrame::deleteFrame(frame);
  }
};

QTEST_MAIN(TestContainers)
#include "test_containers.moc"
