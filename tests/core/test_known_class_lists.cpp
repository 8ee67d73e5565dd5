// Lists of a wrapped value class: Python sequences of wrappers into C++ lists of copies, and
// C++ lists back into tuples of wrappers that own their copies. The fixture classes stand in
// for the built-in value classes: TestFixturePoint (a plain value class) and TestFixtureShape
// (with the derived class TestFixtureCircle).
#include "Tarnwick.h"
#include "TarnwickConversion.h"
#include "TarnwickKnownClassListConverters.h"
#include "TarnwickPrivate.h"
#include "TestFixturePoint.h"
#include "TestFixtureShapes.h"
#include "TestFixtures.h"

#include <QtTest>

#include <vector>

// An element class no library registers.
struct UnregisteredValue
{
  int value = 0;
};

// An element class registered only after its list type has been converted once.
struct LateValue
{
  int value = 0;
};

class LateValueWrapper : public QObject
{
  Q_OBJECT

public slots:
  LateValue* new_LateValue(int value) { return new LateValue{value}; }
  void delete_LateValue(LateValue* self) { delete self; }
  int py_get_value(LateValue* self) { return self->value; }
};

namespace {

template <typename List, typename T>
int registerKnownClassList(const char* name)
{
  const int id = qRegisterMetaType<List>(name);
  TarnwickConv::_pythonToMetaTypeConverters.insert(id, TarnwickConvertPythonListToListOfKnownClass<List, T>);
  TarnwickConv::_metaTypeToPythonConverters.insert(id, TarnwickConvertListOfKnownClassToPythonList<List, T>);
  return id;
}

}  // namespace

class TestKnownClassLists : public QObject
{
  Q_OBJECT

private:
  PyObject* _globals = nullptr;
  int _pointList = 0;
  int _pointVector = 0;
  int _shapeList = 0;
  int _unregisteredList = 0;
  int _lateList = 0;

  TarnwickObjectPtr eval(const QString& expression) { return runPython(_globals, expression); }

  void run(const QString& statements) { QVERIFY(runPython(_globals, statements, Py_file_input)); }

private Q_SLOTS:
  void initTestCase()
  {
    Tarnwick::init(Tarnwick::CaptureOutput);
    registerTestFixtures();
    _pointList = registerKnownClassList<QList<TestFixturePoint>, TestFixturePoint>("QList<TestFixturePoint>");
    _pointVector =
      registerKnownClassList<std::vector<TestFixturePoint>, TestFixturePoint>("std::vector<TestFixturePoint>");
    _shapeList = registerKnownClassList<QList<TestFixtureShape>, TestFixtureShape>("QList<TestFixtureShape>");
    _unregisteredList =
      registerKnownClassList<QList<UnregisteredValue>, UnregisteredValue>("QList<UnregisteredValue>");
    _lateList = registerKnownClassList<QList<LateValue>, LateValue>("QList<LateValue>");
    _globals = PyModule_GetDict(Tarnwick::self()->getMainModule());
    run("from Tarnwick.TestFixtures import TestFixturePoint, TestFixtureCircle\n"
        "points = [TestFixturePoint(1, 2), TestFixturePoint(3, 4)]\n");
  }

  void cleanup()
  {
    QVERIFY(!PyErr_Occurred());
  }

  void sequencesOfWrappersBecomeListsOfCopies()
  {
    for (const QString& sequence : {QString("points"), QString("tuple(points)")}) {
      const QVariant list = TarnwickConv::PyObjToQVariant(eval(sequence), _pointList);
      QVERIFY2(list.isValid(), qPrintable(sequence));
      const auto points = list.value<QList<TestFixturePoint>>();
      QCOMPARE(points.size(), 2);
      QCOMPARE(points.at(1).x, 3);
      QCOMPARE(points.at(1).y, 4);
    }
    const auto vector = TarnwickConv::PyObjToQVariant(eval("points"), _pointVector).value<std::vector<TestFixturePoint>>();
    QCOMPARE(int(vector.size()), 2);
    QCOMPARE(vector.at(0).x, 1);
  }

  void derivedClassesAreAccepted()
  {
    const QVariant list = TarnwickConv::PyObjToQVariant(eval("[TestFixtureCircle()]"), _shapeList);
    QVERIFY(list.isValid());
    QCOMPARE(list.value<QList<TestFixtureShape>>().size(), 1);
  }

  void unusableElementsFailTheConversion_data()
  {
    QTest::addColumn<QString>("sequence");
    QTest::newRow("None") << "[points[0], None]";
    QTest::newRow("int") << "[3]";
    QTest::newRow("tuple for a value") << "[(1, 2)]";
    QTest::newRow("unrelated wrapper") << "[TestFixtureCircle()]";
    QTest::newRow("non-empty str") << "'ab'";
    QTest::newRow("not a sequence") << "5";
  }
  void unusableElementsFailTheConversion()
  {
    QFETCH(QString, sequence);
    TarnwickObjectPtr source = eval(sequence);
    QVERIFY(source);
    QList<TestFixturePoint> list;
    for (bool strict : {true, false}) {
      QVERIFY((!TarnwickConvertPythonListToListOfKnownClass<QList<TestFixturePoint>, TestFixturePoint>(
        source, &list, _pointList, strict)));
    }
  }

  void emptySequencesGiveEmptyLists()
  {
    for (const QString& empty : {QString("[]"), QString("''"), QString("()")}) {
      const QVariant list = TarnwickConv::PyObjToQVariant(eval(empty), _pointList);
      QVERIFY2(list.isValid(), qPrintable(empty));
      QVERIFY(list.value<QList<TestFixturePoint>>().isEmpty());
    }
  }

  // A wrapper whose C++ object was deleted has nothing to copy: the conversion fails with a
  // Python error instead of reading freed memory.
  void wrapperWithoutObjectFailsWithError()
  {
    run("gone = TestFixturePoint(5, 6)\ngone.delete()\n");
    QList<TestFixturePoint> list;
    QVERIFY((!TarnwickConvertPythonListToListOfKnownClass<QList<TestFixturePoint>, TestFixturePoint>(
      eval("[points[0], gone]"), &list, _pointList, false)));
    QVERIFY(PyErr_ExceptionMatches(PyExc_TypeError));
    QVERIFY2(pythonErrorText().contains("holds no C++ object"), "error text");
    PyErr_Clear();
  }

  void listsComeBackAsTuplesOfOwnedCopies()
  {
    const int destroyedBefore = TestFixturePoint::destroyedCount;
    {
      QList<TestFixturePoint> source{{7, 8}, {9, 10}, {7, 8}};
      TarnwickObjectPtr tuple;
      tuple.setNewRef(TarnwickConv::QVariantToPyObject(QVariant::fromValue(source)));
      QVERIFY(tuple && PyTuple_Check(tuple));
      QCOMPARE(PyTuple_GET_SIZE(tuple.object()), Py_ssize_t(3));
      PyDict_SetItemString(_globals, "returned", tuple);
      QCOMPARE(PyLong_AsLong(eval("returned[1].y")), 10L);
      // Equal elements are distinct objects, and changing one leaves the C++ list alone.
      QCOMPARE(PyObject_IsTrue(eval("returned[0] is not returned[2]")), 1);
      run("returned[0].x = 70\n");
      QCOMPARE(source.at(0).x, 7);
      const int destroyedWhileHeld = TestFixturePoint::destroyedCount;
      PyDict_DelItemString(_globals, "returned");
      tuple = TarnwickObjectPtr();
      // The three copies go with their wrappers.
      QCOMPARE(TestFixturePoint::destroyedCount - destroyedWhileHeld, 3);
    }
    QVERIFY(TestFixturePoint::destroyedCount - destroyedBefore >= 3);
    TarnwickObjectPtr empty;
    empty.setNewRef(TarnwickConv::QVariantToPyObject(QVariant::fromValue(std::vector<TestFixturePoint>())));
    QVERIFY(empty && PyTuple_Check(empty) && PyTuple_GET_SIZE(empty.object()) == 0);
  }

  // An element class that is not registered is reported on every call; an empty sequence still
  // converts, anything that needs the class fails with a Python error.
  void unknownElementClassIsReported()
  {
    for (int round = 0; round < 2; round++) {
      CaptureStdErr capture;
      QList<UnregisteredValue> list;
      QVERIFY((TarnwickConvertPythonListToListOfKnownClass<QList<UnregisteredValue>, UnregisteredValue>(
        eval("[]"), &list, _unregisteredList, true)));
      QVERIFY(!(TarnwickConvertPythonListToListOfKnownClass<QList<UnregisteredValue>, UnregisteredValue>(
        eval("points"), &list, _unregisteredList, true)));
      QVERIFY(PyErr_ExceptionMatches(PyExc_TypeError));
      PyErr_Clear();
      QVERIFY2(capture.text().find("TarnwickConvertPythonListToListOfKnownClass: unknown inner type for "
                                   "QList<UnregisteredValue>") != std::string::npos,
               capture.text().c_str());
    }
    CaptureStdErr capture;
    QList<UnregisteredValue> values{{1}};
    PyObject* result =
      TarnwickConvertListOfKnownClassToPythonList<QList<UnregisteredValue>, UnregisteredValue>(&values, _unregisteredList);
    QVERIFY(!result);
    QVERIFY(PyErr_ExceptionMatches(PyExc_TypeError));
    PyErr_Clear();
    QVERIFY(capture.text().find("TarnwickConvertListOfKnownClassToPythonList: unknown inner type for") !=
            std::string::npos);
  }

  // A miss is not kept: once a later registration gives the element class, the same
  // converters find it (a module whose lists were converted before it ran).
  void elementClassRegisteredLaterIsFound()
  {
    const QList<LateValue> values{{3}, {4}};
    {
      CaptureStdErr capture;
      QVERIFY(!(TarnwickConvertListOfKnownClassToPythonList<QList<LateValue>, LateValue>(&values, _lateList)));
      QVERIFY(PyErr_ExceptionMatches(PyExc_TypeError));
      PyErr_Clear();
      QList<LateValue> list;
      QVERIFY(!(TarnwickConvertPythonListToListOfKnownClass<QList<LateValue>, LateValue>(eval("points"), &list,
                                                                                           _lateList, false)));
      PyErr_Clear();
    }
    Tarnwick::self()->registerCPPClass("LateValue", "", "TestFixtures", TarnwickCreateObject<LateValueWrapper>);
    TarnwickObjectPtr tuple;
    tuple.setNewRef(TarnwickConvertListOfKnownClassToPythonList<QList<LateValue>, LateValue>(&values, _lateList));
    QVERIFY2(tuple, qPrintable(pythonErrorText()));
    PyDict_SetItemString(_globals, "late", tuple);
    QCOMPARE(PyLong_AsLong(eval("late[1].value")), 4L);
    const QVariant back = TarnwickConv::PyObjToQVariant(eval("list(late)"), _lateList);
    QVERIFY(back.isValid());
    QCOMPARE(back.value<QList<LateValue>>().at(0).value, 3);
    PyDict_DelItemString(_globals, "late");
  }

  // Qt's own byte-array list is served by the registry, though QByteArray is no wrapped class:
  // its elements are whatever a byte-array argument takes, and it converts without a word.
  void byteArrayListTakesWhatAByteArrayTakes()
  {
    CaptureStdErr capture;
    const QList<std::pair<const char*, QByteArrayList>> converts{
      {"[]", {}},
      {"()", {}},
      {"[b'a', bytearray(b'b'), memoryview(b'cd'), 'e', None]", {"a", "b", "cd", "e", ""}},
    };
    for (const auto& [expression, expected] : converts) {
      const QVariant value = TarnwickConv::PyObjToQVariant(eval(expression), QMetaType::QByteArrayList);
      QVERIFY2(value.isValid(), expression);
      QCOMPARE(value.value<QByteArrayList>(), expected);
    }
    for (const char* expression : {"'ab'", "[1]", "[object()]", "5"}) {
      QVERIFY2(!TarnwickConv::PyObjToQVariant(eval(expression), QMetaType::QByteArrayList).isValid(), expression);
      PyErr_Clear();
    }
    QCOMPARE(capture.text(), std::string());
  }

  // As results, byte-array lists become tuples of wrapped QByteArray copies, like a single
  // QByteArray result.
  void byteArrayListsReachPythonAsWrappedByteArrays()
  {
    const QByteArrayList list{"a", "bc"};
    const std::vector<QByteArray> vector{"a", "bc"};
    const QList<std::pair<int, const void*>> cases{{QMetaType::QByteArrayList, &list},
                                                   {qMetaTypeId<std::vector<QByteArray>>(), &vector}};
    CaptureStdErr capture;
    for (const auto& [typeId, value] : cases) {
      TarnwickObjectPtr result;
      result.setNewRef(
        TarnwickConv::ConvertQtValueToPython(TarnwickMethodInfo::getParameterInfoForMetaType(typeId), value));
      QVERIFY2(result, qPrintable(pythonErrorText()));
      QCOMPARE(PyDict_SetItemString(_globals, "converted", result), 0);
      TarnwickObjectPtr described = eval("repr([(type(c).__name__, str(c)) for c in converted]) "
                                         "if type(converted) is tuple else repr(converted)");
      bool ok = false;
      QCOMPARE(TarnwickConv::PyObjGetString(described, true, ok),
               QString("[('QByteArray', \"b'a'\"), ('QByteArray', \"b'bc'\")]"));
    }
    QCOMPARE(capture.text(), std::string());
  }
};

QTEST_MAIN(TestKnownClassLists)
#include "test_known_class_lists.moc"
