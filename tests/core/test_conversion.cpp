// Value conversion between Python objects and Qt values: the readers (strict and lenient),
// QVariant from Python (guessed and requested types), arguments of built-in parameter types,
// C++ values to Python, the converter registries and the object-handle converters.
#include "Tarnwick.h"
#include "TarnwickArgumentFrame.h"
#include "TarnwickConversion.h"
#include "TarnwickObjectPtr.h"
#include "TarnwickPrivate.h"
#include "TarnwickVariantObject.h"
#include "TestFixtures.h"

#include <QtTest>

#include <limits>

// A user type for the registry tests: filled from a Python int and shown as "Point(x)".
struct ConversionTestPoint
{
  // A fresh point holds 0, so a converter that fails before writing leaves a defined value behind.
  int x = 0;
  // Lets two points be compared by their one number.
  bool operator==(const ConversionTestPoint& other) const { return x == other.x; }
};
// Has to stand at global scope and ahead of the tests, because QVariant::fromValue and
// value<ConversionTestPoint>() need the meta type declared where they are used.
Q_DECLARE_METATYPE(ConversionTestPoint)

namespace {

// Run once by initTestCase() in the namespace that eval() uses, so the rows below can name these
// classes and values. nested(2) gives [[1]], so the argument is the number of lists around the 1.
// The loops close at different distances: self_list holds itself directly, while deep_cycle comes
// back to itself after two lists and a dict, and cycle_through_tuple after a tuple and a list.
const char* const kFixtures = R"(
class IntSub(int): pass
class FloatSub(float): pass
class StrSub(str): pass
class Index:
    def __index__(self): return 7
class BadStr:
    def __str__(self): raise ValueError('no str')
class BadRepr:
    def __repr__(self): raise ValueError('no repr')
class BadBool:
    def __bool__(self): raise ValueError('no bool')
class BadLen:
    def __len__(self): raise ValueError('no len')
    def __getitem__(self, i): return i
class Seq:
    def __len__(self): return 2
    def __getitem__(self, i):
        if i >= 2: raise IndexError(i)
        return i * 10
class HugeSeq:
    # Claims a billion items and has two: reading up to the claim would never end.
    def __len__(self): return 10**9
    def __getitem__(self, i):
        if i >= 2: raise IndexError(i)
        return i * 10
class RefusingSeq(HugeSeq):
    def __getitem__(self, i):
        if i >= 1: raise KeyError(i)
        return i
def gen():
    yield 1
def nested(depth):
    x = 1
    for _ in range(depth):
        x = [x]
    return x
self_list = []
self_list.append(self_list)
self_dict = {}
self_dict['me'] = self_dict
int_keyed_loop = {1: None}
int_keyed_loop[1] = int_keyed_loop
deep_cycle = [[{'a': None}]]
deep_cycle[0][0]['a'] = deep_cycle
cycle_tail = []
cycle_through_tuple = (cycle_tail,)
cycle_tail.append(cycle_through_tuple)
)";

// Raised by both Python-to-C++ converters below. The count lasts for the whole run, so a test that
// reads it sets it to 0 first.
int g_pointConverterCalls = 0;

// Registry converter for ConversionTestPoint. It hands its strictness on to the int reader, writes
// x only after a successful read, and returns false otherwise, so 12 fills the target with 12
// while 'x' leaves it as it was.
bool pointFromPython(PyObject* source, void* target, int, bool strict)
{
  g_pointConverterCalls++;
  bool ok;
  const int x = TarnwickConv::PyObjGetInt(source, strict, ok);
  if (ok) {
    static_cast<ConversionTestPoint*>(target)->x = x;
  }
  return ok;
}

// Gives a new reference, which the caller takes over. The text makes the result easy to tell from
// a plain number: x = 3 becomes the str "Point(3)".
PyObject* pointToPython(const void* source, int)
{
  return PyUnicode_FromFormat("Point(%d)", static_cast<const ConversionTestPoint*>(source)->x);
}

// Claims success without looking at the source or writing to the target. A test can therefore tell
// from the count and the type of the result whether the registry was asked, but not from the
// value.
bool acceptEverything(PyObject*, void*, int, bool)
{
  g_pointConverterCalls++;
  return true;
}

// Declining means leaving *result untouched. The comparison is by the whole class name, so the
// subclass-like fixtures HugeSeq and RefusingSeq are declined as well, and so is range.
void fixedListHook(QVariant* result, PyObject* sequence)
{
  // Answers for the fixture class Seq only; other sequences are declined.
  if (qstrcmp(Py_TYPE(sequence)->tp_name, "Seq") == 0) {
    *result = QVariantList{QStringLiteral("from hook")};
  }
}

//! Stands for the objects of a class without Python class by numbers, and takes the last
//! element out of a list as it wraps each one: what another thread may do to a list C++ hands
//! over while it is converted.
class ShrinkingFactory : public TarnwickForeignWrapperFactory
{
public:
  // Keeps a reference, not a copy: the list must outlive the factory, and it has to be the same
  // list that is given to the conversion for the shrinking to have an effect.
  explicit ShrinkingFactory(QList<void*>& list) : _list(list) {}
  PyObject* pythonObjectFor(const QByteArray& className, void* pointer) override
  {
    // Null means this factory has no answer, so it does not interfere with pointers of other
    // classes.
    if (className != "ConversionShrinkingThing") {
      return nullptr;
    }
    // Removing from an empty list is not allowed. With four elements the sizes after the calls are
    // 3, 2, 1 and 0, and a further call would find nothing to remove.
    if (!_list.isEmpty()) {
      _list.removeLast();
    }
    // The address as a Python int lets the test turn each item back into a pointer and compare it
    // with the element it came from.
    return PyLong_FromVoidPtr(pointer);
  }
  // This factory serves one direction only, from C++ to Python.
  void* cppPointerFor(const QByteArray&, PyObject*) override { return nullptr; }

private:
  QList<void*>& _list;
};

}  // namespace

// QTest calls the private slots as tests, and a slot ending in _data supplies the rows for the one
// with the same name without it. The tests share one interpreter, one fixture namespace, the
// global converter registries and the sequence hook, so a test that adds a name, a converter or a
// hook takes it out again before the next one runs.
class TestConversion : public QObject
{
  Q_OBJECT

private:
  // A borrowed reference: the dictionary belongs to the main module, so it is never released here.
  PyObject* _globals = nullptr;

  // The value of a Python expression, evaluated in the fixture namespace.
  TarnwickObjectPtr eval(const QString& expression) { return runPython(_globals, expression); }

  // Both ids are looked up through Tarnwick::self(), so they can be used only once initTestCase()
  // has called Tarnwick::init().
  int safeHandleId() const { return Tarnwick::self()->p()->_tarnwickSafeObjectPtrTypeId; }
  int handleId() const { return Tarnwick::self()->p()->_tarnwickObjectPtrTypeId; }

private Q_SLOTS:
  // QTest runs this once, ahead of the tests. The namespace is fetched after init(), because there
  // is no main module to ask for before that.
  void initTestCase()
  {
    Tarnwick::init(Tarnwick::CaptureOutput);
    _globals = PyModule_GetDict(Tarnwick::self()->getMainModule());
    TarnwickObjectPtr done;
    // Py_file_input runs the fixtures as a sequence of statements. Success gives a new reference
    // to None and an exception gives null, which is why the handle takes the result over and is
    // then tested.
    done.setNewRef(PyRun_String(kFixtures, Py_file_input, _globals, _globals));
    // A mistake in the fixtures would make nearly every later row fail for a secondary reason.
    // Printing the traceback first shows the real one, and QVERIFY then ends the run of this slot.
    if (!done) {
      PyErr_Print();
    }
    QVERIFY(done);
  }

  // QTest calls this after each data row too, so a leftover error is reported against the row that
  // caused it. A test that expects an error has to clear it before it returns.
  void cleanup()
  {
    // No test may leave a Python error behind for the next one.
    QVERIFY2(!PyErr_Occurred(), qPrintable(pythonErrorText()));
  }

  // ---------------------------------------------------------------- readers

  void readers_data()
  {
    // The expected value is a QVariant because the readers return different C++ types. Its type
    // counts as well as its value, hence the casts such as qlonglong(0) in the rows for failed
    // reads.
    QTest::addColumn<QString>("reader");
    QTest::addColumn<QString>("expression");
    QTest::addColumn<bool>("strict");
    QTest::addColumn<bool>("expectOk");
    QTest::addColumn<QVariant>("expected");

    // Builds the row's name from its own data, such as "int(2.7, strict)", so a failure shows the
    // reader, the expression and the pass.
    const auto row = [](const char* reader, const char* expression, bool strict, bool ok, const QVariant& value) {
      QTest::addRow("%s(%s, %s)", reader, expression, strict ? "strict" : "lenient")
          << QString::fromLatin1(reader) << QString::fromUtf8(expression) << strict << ok << value;
    };
    // A failed or empty read still gives a QString, so the expected value is a QVariant that holds
    // a null QString and not an invalid QVariant.
    const QVariant noString = QVariant(QString());

    row("string", "'abc'", true, true, QStringLiteral("abc"));
    row("string", "StrSub('sub')", true, true, QStringLiteral("sub"));
    row("string", "None", true, false, noString);
    row("string", "None", false, true, noString);   // the empty text, never "None"
    row("string", "42", true, false, noString);
    row("string", "42", false, true, QStringLiteral("42"));
    row("string", "BadStr()", false, false, noString);
    // The doubled backslash leaves the escape for Python to resolve, so the source text that
    // reaches eval() stays ASCII.
    row("string", "'h\\xe9llo'", true, true, QStringLiteral(u"h\u00e9llo"));
    row("string", "'\\U0001F600!'", true, true, QString::fromUtf8("\xF0\x9F\x98\x80!"));
    // A leading U+FEFF is an ordinary character of the text here. A decoder that took it for a
    // byte order mark would return "ab".
    row("string", "'\\ufeffab'", true, true, QStringLiteral(u"\uFEFFab"));
    // Python allows a single surrogate in a str, though it has no valid UTF-8 form. The reader has
    // to carry it over as one UTF-16 unit instead of failing or replacing it.
    row("string", "'\\ud800x'", true, true, QString(QChar(0xD800)) + QLatin1Char('x'));
    // U+1F600 takes two UTF-16 units, D83D and DE00, and the lone DC00 follows as a third. It must
    // not be merged with the pair in front of it.
    row("string", "'\\U0001F600\\udc00'", true, true,
        QString::fromUtf8("\xF0\x9F\x98\x80") + QString(QChar(0xDC00)));

    // An int that fits 64 bits is cut to its low 32 bits, even in the strict pass: 4294967301 -
    // 4294967296 = 5.
    row("int", "2**32 + 5", true, true, 5);
    row("int", "-7", true, true, -7);
    // Beyond 64 bits the read fails. Cutting 2**64 to 32 bits would also give 0, so only the ok
    // flag tells this failure from a real 0.
    row("int", "2**64", true, false, 0);
    row("int", "2**64", false, false, 0);
    // Python's bool is a subclass of int, so a plain int check would accept True. The strict pass
    // refuses it and the lenient pass reads it as 1.
    row("int", "True", true, false, 0);
    row("int", "True", false, true, 1);
    row("int", "IntSub(-4)", false, true, -4);
    row("int", "2.7", true, false, 0);
    row("int", "2.7", false, true, 2);
    // Floats are floored, not cut towards zero: 2.7 gives 2 and -2.5 gives -3.
    row("int", "-2.5", false, true, -3);
    // Neither 1e300 nor NaN has an integer value that could be returned, so even the lenient pass
    // reports a failure.
    row("int", "1e300", false, false, 0);
    row("int", "float('nan')", false, false, 0);
    // An object that has __index__ but is no int counts as a number in the lenient pass only.
    row("int", "Index()", true, false, 0);
    row("int", "Index()", false, true, 7);
    // Text is not parsed as a number in either pass.
    row("int", "'12'", false, false, 0);

    row("longlong", "2**63 - 1", true, true, std::numeric_limits<qlonglong>::max());
    // One more than the largest signed 64-bit value fails instead of wrapping to the smallest one.
    row("longlong", "2**63", false, false, qlonglong(0));
    row("longlong", "True", true, false, qlonglong(0));
    row("longlong", "True", false, true, qlonglong(1));
    row("longlong", "2.9", false, true, qlonglong(2));
    row("longlong", "'12'", false, false, qlonglong(0));

    row("ulonglong", "2**64 - 1", true, true, std::numeric_limits<qulonglong>::max());
    // A negative int is refused in both passes. The lenient read of an int subclass two rows down
    // differs: IntSub(-1) wraps to 2**64 - 1.
    row("ulonglong", "-1", true, false, qulonglong(0));
    row("ulonglong", "-1", false, false, qulonglong(0));
    row("ulonglong", "IntSub(-1)", false, true, std::numeric_limits<qulonglong>::max());
    row("ulonglong", "3.5", false, true, qulonglong(3));
    // Flooring gives -2, which is below the unsigned range, whereas 3.5 floors to 3 and is
    // accepted.
    row("ulonglong", "-1.5", false, false, qulonglong(0));

    row("double", "2.5", true, true, 2.5);
    // The strict pass takes an exact float only, so it refuses the int 3 and also a subclass of
    // float. The lenient pass accepts both.
    row("double", "3", true, false, 0.0);
    row("double", "3", false, true, 3.0);
    row("double", "True", false, true, 1.0);
    row("double", "FloatSub(1.5)", true, false, 0.0);
    row("double", "FloatSub(1.5)", false, true, 1.5);
    row("double", "Index()", false, true, 7.0);
    row("double", "'x'", false, false, 0.0);
    // An int beyond 64 bits is refused here too, although 2**70 is a value a double can hold.
    row("double", "2**70", false, false, 0.0);

    row("bool", "True", true, true, true);
    // Strict reading wants True or False. Lenient reading asks for Python's truth value, so [0] is
    // true because it has an item, and a __bool__ that raises makes the read fail.
    row("bool", "0", true, false, false);
    row("bool", "[]", false, true, false);
    row("bool", "[0]", false, true, true);
    row("bool", "BadBool()", false, false, false);

    // The explicit length of 3 keeps the zero byte in the middle. A QByteArray built from the bare
    // literal would stop at "a".
    row("bytes", "b'a\\x00b'", true, true, QByteArray("a\0b", 3));
    row("bytes", "bytearray(b'x\\xff')", true, true, QByteArray("x\xff"));
    // A slice of a memoryview starts inside its buffer and is still one contiguous run, so it can
    // be read. The step of 2 in the next row leaves gaps between the bytes, and that view is
    // refused.
    row("bytes", "memoryview(b'xy')[1:]", true, true, QByteArray("y"));
    row("bytes", "memoryview(b'abcd')[::2]", false, false, QByteArray());
    row("bytes", "'abc'", false, false, QByteArray());
    row("bytes", "None", false, false, QByteArray());

    row("bytesOrString", "b'xy'", true, true, QByteArray("xy"));
    // Text becomes its UTF-8 bytes, so the one character U+00E9 gives the two bytes C3 A9. That is
    // a conversion, which is why the strict pass refuses it.
    row("bytesOrString", "'\\xe9'", false, true, QByteArray("\xc3\xa9"));
    row("bytesOrString", "'\\xe9'", true, false, QByteArray());
    row("bytesOrString", "42", false, false, QByteArray());
    row("bytesOrString", "2.5", false, false, QByteArray());
    row("bytesOrString", "bytearray(b'ab')", true, true, QByteArray("ab"));
    // Lenient None means an empty array here, whereas the plain bytes reader above refuses None in
    // both passes.
    row("bytesOrString", "None", false, true, QByteArray());
    row("bytesOrString", "None", true, false, QByteArray());

    // Strictness applies to the container. Its items are turned into text even in the strict pass,
    // so the int 1 becomes "1".
    row("stringList", "(1, 'x')", true, true, QStringList{"1", "x"});
    // A str and bytes are sequences to Python, so without a special case 'ab' would become the
    // list "a", "b".
    row("stringList", "'ab'", true, false, QStringList());
    row("stringList", "'ab'", false, false, QStringList());   // a text is never a list
    row("stringList", "b'ab'", true, false, QStringList());
    row("stringList", "b'ab'", false, false, QStringList());
    row("stringList", "bytearray(b'ab')", false, false, QStringList());
    row("stringList", "[None, 'x']", false, true, QStringList{"", "x"});
    // One item without a text fails the whole read, and the result is an empty list instead of the
    // part read so far.
    row("stringList", "['x', BadStr()]", false, false, QStringList());
    row("stringList", "Seq()", true, true, QStringList{"0", "10"});
    // The IndexError at item 2 ends the sequence, whatever length it claims. RefusingSeq in the
    // next row raises a KeyError at item 1, which is not an end but a failure.
    row("stringList", "HugeSeq()", false, true, QStringList{"0", "10"});
    row("stringList", "RefusingSeq()", false, false, QStringList());
    row("stringList", "{'a': 1}", false, false, QStringList());
    row("stringList", "BadLen()", false, false, QStringList());
    row("stringList", "42", false, false, QStringList());
  }

  void readers()
  {
    QFETCH(QString, reader);
    QFETCH(QString, expression);
    QFETCH(bool, strict);
    QFETCH(bool, expectOk);
    QFETCH(QVariant, expected);

    TarnwickObjectPtr object = eval(expression);
    QVERIFY(object);
    // Starts as the opposite of the expected answer, so a reader that never sets ok fails the
    // comparison below.
    bool ok = !expectOk;
    QVariant value;
    if (reader == "string") {
      value = TarnwickConv::PyObjGetString(object, strict, ok);
    } else if (reader == "int") {
      value = TarnwickConv::PyObjGetInt(object, strict, ok);
    } else if (reader == "longlong") {
      // The cast fixes the type that the QVariant takes on, whichever 64-bit integer type the
      // reader returns.
      value = qlonglong(TarnwickConv::PyObjGetLongLong(object, strict, ok));
    } else if (reader == "ulonglong") {
      value = qulonglong(TarnwickConv::PyObjGetULongLong(object, strict, ok));
    } else if (reader == "double") {
      value = TarnwickConv::PyObjGetDouble(object, strict, ok);
    } else if (reader == "bool") {
      value = TarnwickConv::PyObjGetBool(object, strict, ok);
    } else if (reader == "bytes") {
      value = TarnwickConv::PyObjGetBytes(object, strict, ok);
    } else if (reader == "bytesOrString") {
      value = TarnwickConv::PyObjGetBytesAllowString(object, strict, ok);
    } else if (reader == "stringList") {
      value = TarnwickConv::PyObjToStringList(object, strict, ok);
    }
    // Readers report failure through ok only: no Python error is left behind.
    QVERIFY2(!PyErr_Occurred(), qPrintable(pythonErrorText()));
    // The flag is compared before the value, because a failed read and a real 0 or empty text look
    // the same in the value.
    QCOMPARE(ok, expectOk);
    // QVariant can call numbers of different types equal, such as an int 2 and a double 2.0.
    // Comparing the types first catches a reader that returns the wrong one.
    QCOMPARE(value.typeId(), expected.typeId());
    QCOMPARE(value, expected);
  }

  // A null pointer reads as the text "None" in both passes. That differs from the object None,
  // which the strict pass refuses and the lenient pass reads as an empty text.
  void stringReaderOfNullObject()
  {
    bool ok = false;
    QCOMPARE(TarnwickConv::PyObjGetString(nullptr, true, ok), QStringLiteral("None"));
    QVERIFY(ok);
    QCOMPARE(TarnwickConv::PyObjGetString(nullptr, false, ok), QStringLiteral("None"));
    QVERIFY(ok);
  }

  void typeNamesAndRepresentation_data()
  {
    QTest::addColumn<QString>("expression");
    QTest::addColumn<QByteArray>("typeName");
    QTest::newRow("float") << "float" << QByteArray("double");
    QTest::newRow("bool") << "bool" << QByteArray("bool");
    QTest::newRow("int") << "int" << QByteArray("qint64");
    QTest::newRow("str") << "str" << QByteArray("QString");
    QTest::newRow("list") << "list" << QByteArray("TarnwickSafeObjectPtr");
    // Only the exact type str maps to QString. A subclass has no Qt type of its own, so it is
    // named as an object handle, like list.
    QTest::newRow("str subclass") << "StrSub" << QByteArray("TarnwickSafeObjectPtr");
    // As a type name None stands for "no value", the way void does in a C++ signature.
    QTest::newRow("None") << "None" << QByteArray("void");
    // A type may also be given as text, which is brought to its normalized form: blanks go, and so
    // do const and the reference sign in the next row.
    QTest::newRow("spelled with blanks") << "'QList< int >'" << QByteArray("QList<int>");
    QTest::newRow("const reference") << "'const QString &'" << QByteArray("QString");
    // An object that is neither a type, None nor a text gives an empty name.
    QTest::newRow("not a type") << "42" << QByteArray();
  }

  void typeNamesAndRepresentation()
  {
    QFETCH(QString, expression);
    QFETCH(QByteArray, typeName);
    TarnwickObjectPtr object = eval(expression);
    QVERIFY(object);
    QCOMPARE(TarnwickConv::getCPPTypeName(object), typeName);
  }

  void representationAndStringType()
  {
    QCOMPARE(TarnwickConv::PyObjGetRepresentation(eval("'a'")), QStringLiteral("'a'"));
    QCOMPARE(TarnwickConv::PyObjGetRepresentation(eval("BadRepr()")), QString());
    // Clears whatever the failing __repr__ left behind, so that cleanup() does not report it.
    PyErr_Clear();
    QVERIFY(TarnwickConv::isStringType(&PyUnicode_Type));
    // The temporary handle is gone by the end of the statement, but the class stays alive in the
    // fixture namespace. Only str itself counts as the string type, not a class derived from it.
    QVERIFY(!TarnwickConv::isStringType(reinterpret_cast<PyTypeObject*>(eval("StrSub").object())));
    QVERIFY(!TarnwickConv::isStringType(&PyBytes_Type));
  }

  // ---------------------------------------------------------------- Python -> QVariant

  void guessedVariant_data()
  {
    QTest::addColumn<QString>("expression");
    QTest::addColumn<QVariant>("expected");
    // An int takes the first of int, qlonglong and qulonglong that can hold it: 5 stays an int,
    // 2**40 needs the signed 64-bit type, and 2**63 is one too many for that and becomes unsigned.
    QTest::newRow("small int") << "5" << QVariant(5);
    QTest::newRow("int beyond 32 bits") << "2**40" << QVariant(qlonglong(1) << 40);
    QTest::newRow("int beyond 63 bits") << "2**63" << QVariant(qulonglong(1) << 63);
    QTest::newRow("largest unsigned 64-bit int") << "2**64 - 1" << QVariant(std::numeric_limits<qulonglong>::max());
    QTest::newRow("smallest signed 64-bit int") << "-2**63" << QVariant(std::numeric_limits<qlonglong>::min());
    QTest::newRow("int subclass") << "IntSub(3)" << QVariant(3);
    QTest::newRow("bool") << "True" << QVariant(true);
    QTest::newRow("float") << "1.0" << QVariant(1.0);
    QTest::newRow("float subclass") << "FloatSub(2.5)" << QVariant(2.5);
    QTest::newRow("bytes") << "b'a\\x00'" << QVariant(QByteArray("a\0", 2));
    QTest::newRow("str") << "'x'" << QVariant(QStringLiteral("x"));
    // None becomes an invalid QVariant, both on its own and as an item of a list.
    QTest::newRow("None") << "None" << QVariant();
    QTest::newRow("empty dict") << "{}" << QVariant(QVariantMap());
    QTest::newRow("empty tuple") << "()" << QVariant(QVariantList());
    QTest::newRow("empty list") << "[]" << QVariant(QVariantList());
    QTest::newRow("bytearray") << "bytearray(b'\\x01\\x02')" << QVariant(QByteArray("\x01\x02"));
    QTest::newRow("mixed list") << "[1, None, 'a']" << QVariant(QVariantList{1, QVariant(), QStringLiteral("a")});
    // A key of a str subclass is still a text, so the dict can become a QVariantMap. A dict with
    // int keys cannot, see otherObjectsTravelAsHandles_data().
    QTest::newRow("text keys of a str subclass")
        << "{StrSub('k'): 1}" << QVariant(QVariantMap{{"k", 1}});
    QTest::newRow("nested")
        << "{'l': (1, [2.5]), 'm': {'k': 'v'}}"
        << QVariant(QVariantMap{{"l", QVariantList{1, QVariantList{2.5}}}, {"m", QVariantMap{{"k", QStringLiteral("v")}}}});
  }

  void guessedVariant()
  {
    QFETCH(QString, expression);
    QFETCH(QVariant, expected);
    TarnwickObjectPtr object = eval(expression);
    QVERIFY(object);
    const QVariant guessed = TarnwickConv::PyObjToQVariant(object);
    // The type needs its own check, since a guess of qlonglong for the value 5 could still compare
    // equal to the int.
    QCOMPARE(guessed.typeId(), expected.typeId());
    QCOMPARE(guessed, expected);
    // Requesting QVariant itself means guessing too.
    QCOMPARE(TarnwickConv::PyObjToQVariant(object, QMetaType::QVariant), expected);
  }

  void requestedVariant_data()
  {
    QTest::addColumn<QString>("expression");
    QTest::addColumn<int>("type");
    QTest::addColumn<QVariant>("expected");
    QTest::newRow("QString from int") << "42" << int(QMetaType::QString) << QVariant(QStringLiteral("42"));
    // A failed conversion gives an invalid QVariant, while None in the next row gives a valid one
    // that holds a null QString. The comparison of type ids in the test keeps the two apart.
    QTest::newRow("QString from bad str()") << "BadStr()" << int(QMetaType::QString) << QVariant();
    QTest::newRow("QString from None") << "None" << int(QMetaType::QString) << QVariant(QString());
    QTest::newRow("QByteArray from str") << "'abc'" << int(QMetaType::QByteArray) << QVariant(QByteArray("abc"));
    QTest::newRow("QByteArray from None") << "None" << int(QMetaType::QByteArray) << QVariant(QByteArray());
    QTest::newRow("QByteArray from int") << "42" << int(QMetaType::QByteArray) << QVariant();
    QTest::newRow("QByteArray from bytes") << "b'abc'" << int(QMetaType::QByteArray) << QVariant(QByteArray("abc"));
    // Requested integer types are cut to their width and not range-checked. So -1 as uint becomes
    // 4294967295, 70000 as short becomes 70000 - 65536 = 4464, and 300 as uchar becomes 300 - 256
    // = 44.
    QTest::newRow("int cut to 32 bits") << "2**32 + 5" << int(QMetaType::Int) << QVariant(5);
    QTest::newRow("int from float") << "2.9" << int(QMetaType::Int) << QVariant(2);
    QTest::newRow("int from str") << "'1'" << int(QMetaType::Int) << QVariant();
    QTest::newRow("uint from -1") << "-1" << int(QMetaType::UInt) << QVariant(uint(4294967295u));
    QTest::newRow("short cut to 16 bits") << "70000" << int(QMetaType::Short) << QVariant::fromValue(short(4464));
    QTest::newRow("ushort") << "65535" << int(QMetaType::UShort) << QVariant::fromValue(ushort(65535));
    QTest::newRow("char") << "65" << int(QMetaType::Char) << QVariant::fromValue(char('A'));
    QTest::newRow("uchar cut to 8 bits") << "300" << int(QMetaType::UChar) << QVariant::fromValue(uchar(44));
    // The value needs more than 32 bits, so this row relies on a platform where long has 64.
    QTest::newRow("long") << "-2**40" << int(QMetaType::Long) << QVariant::fromValue(long(-(1LL << 40)));
    QTest::newRow("ulong from -1") << "-1" << int(QMetaType::ULong)
                                   << QVariant::fromValue(std::numeric_limits<unsigned long>::max());
    QTest::newRow("qlonglong") << "-2**62" << int(QMetaType::LongLong) << QVariant(-(qlonglong(1) << 62));
    QTest::newRow("qulonglong") << "2**64 - 1" << int(QMetaType::ULongLong)
                                << QVariant(std::numeric_limits<qulonglong>::max());
    QTest::newRow("double from int") << "3" << int(QMetaType::Double) << QVariant(3.0);
    QTest::newRow("double from bool") << "True" << int(QMetaType::Double) << QVariant(1.0);
    QTest::newRow("double from str") << "'1.5'" << int(QMetaType::Double) << QVariant();
    QTest::newRow("float") << "2.5" << int(QMetaType::Float) << QVariant(2.5f);
    QTest::newRow("bool from empty list") << "[]" << int(QMetaType::Bool) << QVariant(false);
    // The truth value of a non-empty text, not a reading of its letters.
    QTest::newRow("bool from str") << "'x'" << int(QMetaType::Bool) << QVariant(true);
    QTest::newRow("QStringList from str") << "'abc'" << int(QMetaType::QStringList) << QVariant();
    QTest::newRow("QStringList from int") << "5" << int(QMetaType::QStringList) << QVariant();
    QTest::newRow("QVariantList from tuple") << "(1, 'a')" << int(QMetaType::QVariantList)
                                             << QVariant(QVariantList{1, QStringLiteral("a")});
    // Asking for a list makes the conversion read out a range or a custom sequence. Without the
    // request the same objects travel as handles.
    QTest::newRow("QVariantList from range") << "range(3)" << int(QMetaType::QVariantList)
                                             << QVariant(QVariantList{0, 1, 2});
    QTest::newRow("QVariantList from custom sequence") << "Seq()" << int(QMetaType::QVariantList)
                                                       << QVariant(QVariantList{0, 10});
    QTest::newRow("QVariantList from sequence claiming more items")
        << "HugeSeq()" << int(QMetaType::QVariantList) << QVariant(QVariantList{0, 10});
    QTest::newRow("QVariantList from sequence refusing an item")
        << "RefusingSeq()" << int(QMetaType::QVariantList) << QVariant();
    QTest::newRow("QVariantList from bytearray") << "bytearray(b'ab')" << int(QMetaType::QVariantList) << QVariant();
    // Keys are turned into text, so 1 and '1' both become "1". The dict is read in its insertion
    // order and the later entry wins, which leaves 'b'.
    QTest::newRow("QVariantMap with int keys") << "{1: 'a', '1': 'b', 2: 'c'}" << int(QMetaType::QVariantMap)
                                               << QVariant(QVariantMap{{"1", QStringLiteral("b")}, {"2", QStringLiteral("c")}});
    QTest::newRow("QVariantList from int") << "5" << int(QMetaType::QVariantList) << QVariant();
    QTest::newRow("QVariantList from str") << "'ab'" << int(QMetaType::QVariantList) << QVariant();
    QTest::newRow("QVariantHash") << "{'a': 1}" << int(QMetaType::QVariantHash) << QVariant(QVariantHash{{"a", 1}});
    QTest::newRow("QVariantMap from int") << "5" << int(QMetaType::QVariantMap) << QVariant();
    // QChar is refused for a one-letter text and for a number alike.
    // builtinTypesIgnoreTheRegistry() relies on this: a QChar result there could come only from
    // the registry.
    QTest::newRow("QChar from str") << "'a'" << int(QMetaType::QChar) << QVariant();
    QTest::newRow("QChar from int") << "65" << int(QMetaType::QChar) << QVariant();
    QTest::newRow("QDate") << "5" << int(QMetaType::QDate) << QVariant();
    QTest::newRow("unknown type") << "5" << int(QMetaType::UnknownType) << QVariant();
  }

  void requestedVariant()
  {
    QFETCH(QString, expression);
    QFETCH(int, type);
    QFETCH(QVariant, expected);
    TarnwickObjectPtr object = eval(expression);
    QVERIFY(object);
    const QVariant result = TarnwickConv::PyObjToQVariant(object, type);
    QCOMPARE(result.typeId(), expected.typeId());
    QCOMPARE(result, expected);
  }

  // ---------------------------------------------------------------- Python -> parameters

  // The built-in parameter types the slot-call tests do not reach, in both passes.
  void argumentsByParameterType_data()
  {
    // Parameters are range-checked where requestedVariant_data() shows values being cut: 2**15
    // does not convert to a short parameter even in the lenient pass, and neither does -1 to a
    // uchar.
    QTest::addColumn<QByteArray>("type");
    QTest::addColumn<QString>("expression");
    QTest::addColumn<bool>("strict");
    QTest::addColumn<QVariant>("expected");   // invalid: the object does not convert
    QTest::newRow("short lowest") << QByteArray("short") << "-2**15" << true << QVariant::fromValue(short(-32768));
    QTest::newRow("short beyond") << QByteArray("short") << "2**15" << false << QVariant();
    QTest::newRow("uchar highest") << QByteArray("uchar") << "255" << true << QVariant::fromValue(uchar(255));
    QTest::newRow("uchar below zero") << QByteArray("uchar") << "-1" << false << QVariant();
    QTest::newRow("uint from Index") << QByteArray("uint") << "Index()" << false << QVariant(7u);
    // An int is refused for a float parameter in the strict pass and accepted in the lenient one,
    // as the pair of rows shows.
    QTest::newRow("float strict from int") << QByteArray("float") << "1" << true << QVariant();
    QTest::newRow("float lenient from int") << QByteArray("float") << "1" << false << QVariant(1.0f);
    // Python's -2**63 equals the smallest long only where long has 64 bits. The row for ulong
    // below depends on that as well.
    QTest::newRow("long lowest") << QByteArray("long") << "-2**63" << true
                                 << QVariant::fromValue(std::numeric_limits<long>::min());
    // Floored like the int reader does it, so -2.5 gives -3.
    QTest::newRow("long floored") << QByteArray("long") << "-2.5" << false << QVariant::fromValue(long(-3));
    QTest::newRow("ulong highest") << QByteArray("ulong") << "2**64 - 1" << true
                                   << QVariant::fromValue(std::numeric_limits<unsigned long>::max());
    QTest::newRow("ulong below zero") << QByteArray("ulong") << "-1" << false << QVariant();
    QTest::newRow("qlonglong beyond") << QByteArray("qlonglong") << "2**63" << false << QVariant();
    QTest::newRow("bool strict from int") << QByteArray("bool") << "1" << true << QVariant();
    QTest::newRow("bool from BadBool") << QByteArray("bool") << "BadBool()" << false << QVariant();
    QTest::newRow("QString strict from int") << QByteArray("QString") << "5" << true << QVariant();
    QTest::newRow("QString lenient from int") << QByteArray("QString") << "5" << false << QVariant(QStringLiteral("5"));
    QTest::newRow("QStringList strict from str") << QByteArray("QStringList") << "'ab'" << true << QVariant();
    QTest::newRow("QByteArray strict from str") << QByteArray("QByteArray") << "'ab'" << true << QVariant();
    QTest::newRow("QVariant of a list") << QByteArray("QVariant") << "[1, 'a']" << true
                                        << QVariant(QVariantList{1, QStringLiteral("a")});
    QTest::newRow("QVariantMap from dict") << QByteArray("QVariantMap") << "{'a': 1}" << true
                                           << QVariant(QVariantMap{{"a", 1}});
  }

  // Converts one object the way an argument of a call is converted and copies the outcome into a
  // QVariant for comparison. A null pointer means the object does not fit the parameter, which
  // leaves the result invalid.
  void argumentsByParameterType()
  {
    QFETCH(QByteArray, type);
    QFETCH(QString, expression);
    QFETCH(bool, strict);
    QFETCH(QVariant, expected);
    TarnwickMethodInfo::ParameterInfo parameter;
    TarnwickMethodInfo::fillParameterInfo(parameter, type);
    TarnwickObjectPtr object = eval(expression);
    QVERIFY(object);
    // The frame provides the storage for the converted value, so argument may point into it. The
    // value has to be copied to result before deleteFrame() runs.
    TarnwickArgumentFrame* frame = TarnwickArgumentFrame::newFrame();
    const void* argument = TarnwickConv::ConvertPythonToQt(parameter, object, strict, nullptr, nullptr, frame);
    QVariant result;
    if (argument) {
      // For a QVariant parameter the argument already points to a QVariant, which is copied as it
      // is. For other types it points to a bare value, and the meta type says how to copy it.
      result = parameter.qtTypeId == TarnwickTypeId::VariantParameter ? *static_cast<const QVariant*>(argument)
                                                                     : QVariant(QMetaType(parameter.qtTypeId), argument);
    }
    TarnwickArgumentFrame::deleteFrame(frame);
    QCOMPARE(result.typeId(), expected.typeId());
    QCOMPARE(result, expected);
  }

  void requestedMapOfNonMappingLeavesItsError()
  {
    // A list passes the mapping check but has no items(): invalid, with Python's error.
    const QVariant result = TarnwickConv::PyObjToQVariant(eval("[('a', 1)]"), QMetaType::QVariantMap);
    QVERIFY(!result.isValid());
    QVERIFY(PyErr_ExceptionMatches(PyExc_AttributeError));
    // Needed for cleanup(), which would report the expected error. The int in
    // requestedVariant_data() fails without one, because 5 does not pass the mapping check at all.
    PyErr_Clear();
  }

  void otherObjectsTravelAsHandles_data()
  {
    QTest::addColumn<QString>("expression");
    QTest::newRow("generator") << "gen()";
    QTest::newRow("object") << "object()";
    QTest::newRow("set") << "{1, 2}";
    QTest::newRow("function") << "nested";
    // No Qt type holds these as they are: a QVariantMap's keys are texts, a QVariant's numbers
    // end at 64 bits, and a QVariantList would come back as a tuple, or as nothing.
    QTest::newRow("dict with int keys") << "{1: 'one', 2: 'two'}";
    // As a QVariantMap both entries would land under the key "1" and one would be lost.
    QTest::newRow("dict with int and text keys that have one text") << "{1: 'a', '1': 'b'}";
    QTest::newRow("dict with tuple keys") << "{(1, 2): 'a'}";
    // One above the largest unsigned 64-bit value. The row after it is one below the smallest
    // signed value, so the two mark both edges of what a QVariant number can hold.
    QTest::newRow("2**64") << "2**64";
    QTest::newRow("-2**63 - 1") << "-2**63 - 1";
    QTest::newRow("2**70 of an int subclass") << "IntSub(2**70)";
    QTest::newRow("range") << "range(3)";
    QTest::newRow("custom sequence") << "Seq()";
    QTest::newRow("sequence claiming more items") << "HugeSeq()";
    QTest::newRow("sequence refusing an item") << "RefusingSeq()";
    QTest::newRow("memoryview") << "memoryview(b'ab')";
  }

  void otherObjectsTravelAsHandles()
  {
    QFETCH(QString, expression);
    TarnwickObjectPtr object = eval(expression);
    QVERIFY(object);
    // Counted while object holds its own reference. The inner block then ends the lives of v and
    // back, so an equal count afterwards shows that each reference they took was given back.
    const Py_ssize_t references = Py_REFCNT(object.object());
    {
      const QVariant v = TarnwickConv::PyObjToQVariant(object);
      QCOMPARE(v.typeId(), safeHandleId());
      // Compares addresses, not values: the handle has to hold this very object and not an equal
      // copy.
      QCOMPARE(v.value<TarnwickSafeObjectPtr>().object(), object.object());

      TarnwickObjectPtr back;
      back.setNewRef(TarnwickConv::QVariantToPyObject(v));
      QCOMPARE(back.object(), object.object());
    }
    // The round trip keeps no reference of its own.
    QCOMPARE(Py_REFCNT(object.object()), references);
  }

  void containersKeepTheirQtTypeAroundAHandle()
  {
    // The outer dict and list stay a QVariantMap and a QVariantList for C++ readers; only the
    // value inside that no Qt type holds travels as itself.
    TarnwickObjectPtr inner = eval("{7: 'seven'}");
    TarnwickObjectPtr big = eval("2**70");
    // Puts the objects into the namespace by name, so the expressions below contain these exact
    // objects and the checks can compare addresses.
    PyDict_SetItemString(_globals, "conv_inner", inner);
    PyDict_SetItemString(_globals, "conv_big", big);
    const QVariant map = TarnwickConv::PyObjToQVariant(eval("{'rows': conv_inner, 'n': 1}"));
    QCOMPARE(map.typeId(), int(QMetaType::QVariantMap));
    QCOMPARE(map.toMap().value("n"), QVariant(1));
    QCOMPARE(map.toMap().value("rows").value<TarnwickSafeObjectPtr>().object(), inner.object());
    const QVariant list = TarnwickConv::PyObjToQVariant(eval("[1, [2, conv_big]]"));
    QCOMPARE(list.typeId(), int(QMetaType::QVariantList));
    // Item 1 of the outer list is the inner list, and item 1 of that is the big int.
    QCOMPARE(list.toList().value(1).toList().value(1).value<TarnwickSafeObjectPtr>().object(), big.object());
    QVERIFY(!PyErr_Occurred());

    TarnwickObjectPtr back;
    back.setNewRef(TarnwickConv::QVariantToPyObject(map));
    // PyDict_GetItemString() gives a borrowed reference, so there is nothing to release.
    QCOMPARE(PyDict_GetItemString(back, "rows"), inner.object());
    PyDict_DelItemString(_globals, "conv_inner");
    PyDict_DelItemString(_globals, "conv_big");
  }

  // ---------------------------------------------------------------- Qt forms of handles' values

  void cppReadersGetTheQtFormOfAHandle_data()
  {
    QTest::addColumn<QString>("expression");
    QTest::addColumn<QVariantMap>("map");
    QTest::addColumn<QVariantList>("list");
    // Keys become their text, and a QVariantMap sorts them, so the order of the dict does not
    // matter. The range inside the list is read out as 0 and 1.
    QTest::newRow("int keys") << "{2: 'two', 1: [range(2)]}"
                              << QVariantMap{{"1", QVariantList{QVariantList{0, 1}}}, {"2", QStringLiteral("two")}}
                              << QVariantList();
    // A tuple used as a key is named by its str(), "(1, 2)".
    QTest::newRow("int keys inside") << "{(1, 2): {3: 'x'}}"
                                     << QVariantMap{{"(1, 2)", QVariantMap{{"3", QStringLiteral("x")}}}} << QVariantList();
    QTest::newRow("range") << "range(3)" << QVariantMap() << QVariantList{0, 1, 2};
    QTest::newRow("custom sequence") << "Seq()" << QVariantMap() << QVariantList{0, 10};
    QTest::newRow("list holding int keys") << "[{1: 2}]" << QVariantMap() << QVariantList{QVariantMap{{"1", 2}}};
    // Where the object has no form as a map or as a list, both readers give an empty container and
    // no Python error is left behind.
    QTest::newRow("sequence refusing an item") << "RefusingSeq()" << QVariantMap() << QVariantList();
    QTest::newRow("object") << "object()" << QVariantMap() << QVariantList();
    QTest::newRow("int beyond 64 bits") << "2**70" << QVariantMap() << QVariantList();
  }

  void cppReadersGetTheQtFormOfAHandle()
  {
    // A delegate or host code reading a map or list of a value a script stored gets the one it
    // got before such values travelled as themselves.
    QFETCH(QString, expression);
    QFETCH(QVariantMap, map);
    QFETCH(QVariantList, list);
    // The handle is built directly, because PyObjToQVariant() would turn a plain list such as [{1:
    // 2}] into a QVariantList and this row would not test a handle at all.
    const QVariant stored = QVariant::fromValue(TarnwickSafeObjectPtr(eval(expression)));
    // canConvert() asks about the types, not the value, so it is true even for object(), which has
    // no map to give.
    QVERIFY(stored.canConvert<QVariantMap>() && stored.canConvert<QVariantList>());
    QCOMPARE(stored.toMap(), map);
    QCOMPARE(stored.toList(), list);
    QVariantMap converted;
    // The return value does depend on the object: it is true just where the row expects entries in
    // the map, and false for range(3), for instance.
    QCOMPARE(QMetaType::convert(stored.metaType(), stored.constData(), QMetaType::fromType<QVariantMap>(), &converted),
             !map.isEmpty());
  }

  void handlesStreamAsTheirQtForm_data()
  {
    QTest::addColumn<QString>("expression");
    QTest::addColumn<QString>("readBack");
    QTest::addColumn<QString>("warning");
    // What comes back has the Qt form: keys as texts and lists as tuples. 2**70 fits no Qt number
    // but still survives the stream with its value.
    QTest::newRow("int keys") << "{1: 'one', 2: {3: [4, 2**70]}}" << "{'1': 'one', '2': {'3': (4, 2**70)}}" << "";
    QTest::newRow("a map around int keys") << "{'a': {1: Seq()}}" << "{'a': {'1': (0, 10)}}" << "";
    QTest::newRow("int beyond 64 bits") << "-2**70" << "-2**70" << "";
    // The number is kept and its class is not: a plain int is read back.
    QTest::newRow("int beyond 64 bits of an int subclass") << "IntSub(2**64)" << "2**64" << "";
    QTest::newRow("range") << "range(2)" << "(0, 1)" << "";
    // The warning names the type of the value that could not be saved. When such a value sits
    // inside a dict, as in the next row, only its own place becomes None.
    QTest::newRow("object") << "object()" << "None" << "unable to save a Python object ";
    QTest::newRow("object inside") << "{1: object()}" << "{'1': None}" << "unable to save a Python object ";
    // A dict without an end cannot be written in part, so the whole value reads back as None.
    QTest::newRow("dict holding itself") << "int_keyed_loop" << "None" << "unable to save a Python dict ";
    QTest::newRow("sequence refusing an item") << "RefusingSeq()" << "None" << "unable to save a Python RefusingSeq ";
  }

  void handlesStreamAsTheirQtForm()
  {
    // What QSettings and an item's drag and drop write of a value a script stored, and read back.
    QFETCH(QString, expression);
    QFETCH(QString, readBack);
    QFETCH(QString, warning);
    const QVariant stored = TarnwickConv::PyObjToQVariant(eval(expression));
    // QSettings streams its values in Qt 4.0's format, an item's data in the current one.
    for (const QDataStream::Version version : {QDataStream::Qt_4_0, QDataStream::Qt_DefaultCompiledVersion}) {
      if (!warning.isEmpty()) {
        // QTest fails the test if an announced message does not come, so this also checks that the
        // warning appears once for each format. The text is escaped because it is matched as a
        // pattern.
        QTest::ignoreMessage(QtWarningMsg, QRegularExpression(QRegularExpression::escape(warning)));
      }
      QByteArray bytes;
      QDataStream out(&bytes, QIODevice::WriteOnly);
      out.setVersion(version);
      // The text written behind the value shows whether reading takes exactly the bytes that
      // writing produced. One byte too many or too few would garble it.
      out << stored << QStringLiteral("after");
      QDataStream in(bytes);
      in.setVersion(version);
      QVariant read;
      QString after;
      in >> read >> after;
      QCOMPARE(in.status(), QDataStream::Ok);
      QCOMPARE(after, QStringLiteral("after"));
      TarnwickObjectPtr back;
      back.setNewRef(TarnwickConv::QVariantToPyObject(read));
      // RichCompareBool gives -1 when the comparison itself raises, so the result is compared with
      // 1 and not taken as true or false.
      QVERIFY2(PyObject_RichCompareBool(back, eval(readBack), Py_EQ) == 1,
               qPrintable(TarnwickConv::PyObjGetRepresentation(back)));
    }
  }

  // Saves, loads and converts a handle while this thread does not hold the interpreter. Each
  // operation has to fall back to an empty result, since touching a Python object in that state is
  // not allowed.
  void handlesStreamNothingWherePythonCannotRun()
  {
    const auto save = [](const QVariant& value) {
      QByteArray bytes;
      QDataStream out(&bytes, QIODevice::WriteOnly);
      out << value;
      return bytes;
    };
    const auto load = [](const QByteArray& bytes) {
      QDataStream in(bytes);
      QVariant value;
      in >> value;
      return value;
    };
    // The handle and its proper bytes are made while Python still runs. They are the inputs for
    // the block below.
    const QVariant stored = TarnwickConv::PyObjToQVariant(eval("{1: 'one'}"));
    const QByteArray saved = save(stored);
    // Declared outside the block so the results can be checked after it, when Python objects can
    // be handled again.
    QByteArray savedWithoutPython;
    QVariant readWithoutPython;
    QVariantMap mapWithoutPython;
    {
      // Thread support is off: no lock scope takes the lock back here.
      TarnwickThreadStateSaver released;
      QTest::ignoreMessage(QtWarningMsg, QRegularExpression("saved as an invalid value: Python no longer runs"));
      savedWithoutPython = save(stored);
      QTest::ignoreMessage(QtWarningMsg, QRegularExpression("read as None: Python no longer runs"));
      readWithoutPython = load(saved);
      // No warning is announced for this conversion; it just gives an empty map.
      mapWithoutPython = stored.toMap();
    }
    QVERIFY(mapWithoutPython.isEmpty());
    // The type of the handle survives the load even though its object is missing.
    QCOMPARE(readWithoutPython.userType(), safeHandleId());
    QVERIFY(readWithoutPython.value<TarnwickSafeObjectPtr>().isNull());
    // These bytes were written without Python, so the value is not in them: they give an empty
    // handle even now that Python runs again.
    QVERIFY(load(savedWithoutPython).value<TarnwickSafeObjectPtr>().isNull());
    // With Python back, the same bytes read as the value.
    TarnwickObjectPtr back;
    back.setNewRef(TarnwickConv::QVariantToPyObject(load(saved)));
    QCOMPARE(PyObject_RichCompareBool(back, eval("{'1': 'one'}"), Py_EQ), 1);
  }

  // ---------------------------------------------------------------- values without a QVariant

  void valuesWithoutAVariantRaise_data()
  {
    QTest::addColumn<QString>("expression");
    QTest::addColumn<int>("type");
    // The type -1 asks for no particular type, so the conversion guesses.
    QTest::newRow("list holding itself") << "self_list" << -1;
    QTest::newRow("list holding itself, as QVariantList") << "self_list" << int(QMetaType::QVariantList);
    QTest::newRow("dict holding itself") << "self_dict" << -1;
    QTest::newRow("dict holding itself, as QVariantHash") << "self_dict" << int(QMetaType::QVariantHash);
    QTest::newRow("cycle through list, list, dict") << "deep_cycle" << -1;
    // The loop passes through a tuple and a list in turn, so a guard in the conversion of just one
    // of the two kinds would not be enough to describe what is expected here.
    QTest::newRow("cycle through a tuple") << "cycle_through_tuple" << -1;
    // One level more than the limit of 64. sixtyFourNestedListsConvert() covers the last depth
    // that still works.
    QTest::newRow("65 nested lists") << "nested(65)" << -1;
  }

  void valuesWithoutAVariantRaise()
  {
    QFETCH(QString, expression);
    QFETCH(int, type);
    TarnwickObjectPtr object = eval(expression);
    QVERIFY(object);
    // The failure shows in two ways: the result is invalid and a RecursionError stays set, so the
    // caller can tell it from a None.
    const QVariant result = TarnwickConv::PyObjToQVariant(object, type);
    QVERIFY(!result.isValid());
    QVERIFY(PyErr_ExceptionMatches(PyExc_RecursionError));
    QVERIFY2(pythonErrorText().contains("nested deeper than 64 levels or contains itself"),
             qPrintable(pythonErrorText()));
    // Has to be asked while the error is still pending, so it comes before PyErr_Clear().
    QVERIFY(TarnwickConv::conversionErrorStopsCall());
    PyErr_Clear();

    // The failure is per conversion: the next one starts from the top again.
    QCOMPARE(TarnwickConv::PyObjToQVariant(eval("[[1]]")), QVariant(QVariantList{QVariantList{1}}));
  }

  void sixtyFourNestedListsConvert()
  {
    QVariant v = TarnwickConv::PyObjToQVariant(eval("nested(64)"));
    QVERIFY(!PyErr_Occurred());
    int depth = 0;
    // Peels off one list per turn and counts them. The loop ends at the innermost item, which must
    // be the int 1, after 64 turns.
    while (v.typeId() == QMetaType::QVariantList) {
      v = v.toList().value(0);
      depth++;
    }
    QCOMPARE(depth, 64);
    QCOMPARE(v, QVariant(1));
  }

  // ---------------------------------------------------------------- C++ -> Python

  void toPython_data()
  {
    QTest::addColumn<QVariant>("value");
    QTest::addColumn<QString>("expected");
    QTest::newRow("invalid") << QVariant() << "None";
    // A QVariant that holds a null pointer is valid, unlike the one above it, and still means
    // None.
    QTest::newRow("null pointer (a JSON null)") << QVariant::fromValue(nullptr) << "None";
    QTest::newRow("bool") << QVariant(true) << "True";
    QTest::newRow("int") << QVariant(-5) << "-5";
    QTest::newRow("uint") << QVariant(4294967295u) << "4294967295";
    QTest::newRow("qlonglong") << QVariant(-(qlonglong(1) << 40)) << "-2**40";
    QTest::newRow("qulonglong") << QVariant(std::numeric_limits<qulonglong>::max()) << "2**64 - 1";
    QTest::newRow("long") << QVariant::fromValue(long(-7)) << "-7";
    QTest::newRow("ulong") << QVariant::fromValue(std::numeric_limits<unsigned long>::max()) << "2**64 - 1";
    QTest::newRow("short") << QVariant::fromValue(short(-3)) << "-3";
    QTest::newRow("ushort") << QVariant::fromValue(ushort(65535)) << "65535";
    QTest::newRow("char is signed") << QVariant::fromValue(char(-5)) << "-5";
    QTest::newRow("uchar") << QVariant::fromValue(uchar(200)) << "200";
    // A QChar becomes the number of its code unit, not a text of one letter.
    QTest::newRow("QChar") << QVariant(QChar(0x20AC)) << "0x20AC";
    QTest::newRow("double") << QVariant(1.5) << "1.5";
    QTest::newRow("float") << QVariant(0.25f) << "0.25";
    QTest::newRow("QString") << QVariant(QStringLiteral(u"h\u00e9llo")) << "'h\\xe9llo'";
    // A null QString is an empty str and not None, so the difference between a null and an empty
    // QString is lost on this way.
    QTest::newRow("null QString") << QVariant(QString()) << "''";
    // This row and the next few need different storage inside Python: ASCII, one byte up to
    // U+00FF, two bytes for U+20AC and four bytes for U+1F600.
    QTest::newRow("ASCII QString") << QVariant(QStringLiteral("item 12.7 of the tree")) << "'item 12.7 of the tree'";
    QTest::newRow("Latin-1 top") << QVariant(QStringLiteral(u"abc\u00ff")) << "'abc\\xff'";
    QTest::newRow("two-byte") << QVariant(QStringLiteral(u"a\u20ac")) << "'a\\u20ac'";
    QTest::newRow("astral") << QVariant(QString::fromUtf8("\xF0\x9F\x98\x80")) << "'\\U0001F600'";
    QTest::newRow("leading U+FEFF kept") << QVariant(QStringLiteral(u"\uFEFFab")) << "'\\ufeffab'";
    QTest::newRow("only U+FEFF") << QVariant(QStringLiteral(u"\uFEFF")) << "'\\ufeff'";
    QTest::newRow("lone high surrogate") << QVariant(QString(QChar(0xD800)) + QLatin1Char('x')) << "'\\ud800x'";
    QTest::newRow("lone low surrogate at end") << QVariant(QLatin1String("x") + QString(QChar(0xDC00)))
                                               << "'x\\udc00'";
    // A low surrogate followed by a high one forms no character. Both must arrive as two separate
    // code points.
    QTest::newRow("reversed pair") << QVariant(QString(QChar(0xDC00)) + QString(QChar(0xD800))) << "'\\udc00\\ud800'";
    // A QStringList becomes a tuple, as a QVariantList does, while stringListAsPythonList() covers
    // the call that makes a real list.
    QTest::newRow("QStringList") << QVariant(QStringList{"a", QStringLiteral(u"\uFEFF")}) << "('a', '\\ufeff')";
    QTest::newRow("QVariantList") << QVariant(QVariantList{1, QStringLiteral("a"), QVariant(), QVariantList{2.5}})
                                  << "(1, 'a', None, (2.5,))";
    QTest::newRow("QVariantMap") << QVariant(QVariantMap{{"a", 1}, {"b", QVariantMap{{"c", QStringList{"x"}}}}})
                                 << "{'a': 1, 'b': {'c': ('x',)}}";
    QTest::newRow("QVariantHash") << QVariant(QVariantHash{{"k", true}, {"", 2}}) << "{'k': True, '': 2}";
  }

  void toPython()
  {
    QFETCH(QVariant, value);
    QFETCH(QString, expected);
    TarnwickObjectPtr expectedObject = eval(expected);
    QVERIFY(expectedObject);
    TarnwickObjectPtr result;
    result.setNewRef(TarnwickConv::QVariantToPyObject(value));
    QVERIFY2(result, qPrintable(pythonErrorText()));
    // Python holds 1, 1.0 and True to be equal, so a comparison of the values alone would miss a
    // wrong type.
    QVERIFY2(Py_TYPE(result.object()) == Py_TYPE(expectedObject.object()), Py_TYPE(result.object())->tp_name);
    QVERIFY2(PyObject_RichCompareBool(result, expectedObject, Py_EQ) == 1,
             qPrintable(TarnwickConv::PyObjGetRepresentation(result)));
    if (PyUnicode_Check(result.object())) {
      // A str must have the narrowest form of its text, as Python makes it: strings of
      // another form compare unequal and hash apart as dictionary keys.
      QCOMPARE(PyUnicode_KIND(result.object()), PyUnicode_KIND(expectedObject.object()));
      // ASCII and Latin-1 texts have the same kind, one byte per character, so the ASCII flag
      // needs a check of its own.
      QCOMPARE(PyUnicode_IS_ASCII(result.object()), PyUnicode_IS_ASCII(expectedObject.object()));
    }
  }

  void stringListAsPythonList()
  {
    TarnwickObjectPtr list;
    list.setNewRef(TarnwickConv::QStringListToPyList({"a", "b"}));
    QVERIFY(PyList_CheckExact(list.object()));
    QVERIFY(PyObject_RichCompareBool(list, eval("['a', 'b']"), Py_EQ) == 1);
  }

  void unknownTypeIdIsReported()
  {
    // Has to exist before the conversion runs, so that the message goes into it.
    CaptureStdErr captured;
    TarnwickObjectPtr result;
    result.setNewRef(TarnwickConv::convertQtValueToPythonInternal(0, nullptr));
    // An unknown type is reported but gives None, not null, so no Python exception goes with it.
    QCOMPARE(result.object(), Py_None);
    // The whole message is compared, including the place it names at its end, so a change to any
    // part of the text has to be made here too.
    QCOMPARE(QString::fromStdString(captured.text()),
             QStringLiteral("Unknown type that can not be converted to Python: 0, in TarnwickConversion:230\n"));
  }

  // ---------------------------------------------------------------- round trips

  void variantRoundTrip_data()
  {
    // The values are chosen so that guessing leads back to the type they started with. A
    // QStringList would not fit in, because it reaches Python as a tuple and a tuple becomes a
    // QVariantList.
    QTest::addColumn<QVariant>("value");
    QTest::newRow("map of numbers, strings and maps")
        << QVariant(QVariantMap{{"i", 7},
                                {"big", qlonglong(1) << 50},
                                {"d", 0.125},
                                {"s", QStringLiteral(u"\u00e9\u20ac")},
                                {"m", QVariantMap{{"n", QVariantMap{{"deep", -1}}}, {"empty", QVariantMap()}}}});
    QTest::newRow("list") << QVariant(QVariantList{1, true, QStringLiteral("x"), QVariantList{2.5, QVariant()}});
    QTest::newRow("text with U+FEFF and lone surrogates")
        << QVariant(QString(QChar(0xFEFF)) + QChar(0xD800) + QLatin1String("mid") + QChar(0xDC00));
    QTest::newRow("astral text") << QVariant(QString::fromUtf8("\xF0\x9F\x98\x80"));
  }

  void variantRoundTrip()
  {
    QFETCH(QVariant, value);
    TarnwickObjectPtr object;
    object.setNewRef(TarnwickConv::QVariantToPyObject(value));
    QVERIFY(object);
    const QVariant back = TarnwickConv::PyObjToQVariant(object);
    QCOMPARE(back, value);
  }

  void pythonRoundTrip_data()
  {
    QTest::addColumn<QString>("expression");
    QTest::addColumn<QString>("expected");
    // A list is kept as a QVariantList, and a QVariantList is given to Python as a tuple, at each
    // level.
    QTest::newRow("lists come back as tuples") << "[1, [2, 'a']]" << "(1, (2, 'a'))";
    // The int key makes the outer dict travel as a handle, so the same dict comes back and nothing
    // inside it is converted.
    QTest::newRow("dict keys stay as they are") << "{1: None, 'x': {2: 2.5}}" << "{1: None, 'x': {2: 2.5}}";
    // Python holds bytes and a bytearray with the same content to be equal, so this row checks the
    // content, not which of the two types comes back.
    QTest::newRow("bytearray") << "bytearray(b'a\\x00')" << "bytearray(b'a\\x00')";
    QTest::newRow("int beyond 64 bits") << "[-2**70]" << "(-2**70,)";
    QTest::newRow("big int") << "-2**63" << "-2**63";
    // Functions are equal only to themselves, so the comparison succeeds only if the very same
    // function came back inside the dict.
    QTest::newRow("object inside a dict") << "{'f': nested}" << "{'f': nested}";
  }

  void pythonRoundTrip()
  {
    QFETCH(QString, expression);
    QFETCH(QString, expected);
    TarnwickObjectPtr back;
    back.setNewRef(TarnwickConv::QVariantToPyObject(TarnwickConv::PyObjToQVariant(eval(expression))));
    QVERIFY(back);
    QVERIFY2(PyObject_RichCompareBool(back, eval(expected), Py_EQ) == 1,
             qPrintable(TarnwickConv::PyObjGetRepresentation(back)));
  }

  // ---------------------------------------------------------------- registries and handles

  void objectHandleConvertersAreRegistered()
  {
    // An id without an entry would give a null function here, so a missing registration fails the
    // comparison. The next test uses these converters through the public calls.
    QVERIFY(TarnwickConv::_pythonToMetaTypeConverters.value(handleId()) == &TarnwickConv::convertToTarnwickObjectPtr);
    QVERIFY(TarnwickConv::_metaTypeToPythonConverters.value(handleId()) == &TarnwickConv::convertFromTarnwickObjectPtr);
    QVERIFY(TarnwickConv::_pythonToMetaTypeConverters.value(safeHandleId())
            == &TarnwickConv::convertToTarnwickSafeObjectPtr);
    QVERIFY(TarnwickConv::_metaTypeToPythonConverters.value(safeHandleId())
            == &TarnwickConv::convertFromTarnwickSafeObjectPtr);
  }

  void objectHandlesPassObjectsUnchanged_data()
  {
    QTest::addColumn<QString>("expression");
    QTest::addColumn<bool>("safe");
    QTest::newRow("None, plain handle") << "None" << false;
    QTest::newRow("int, plain handle") << "5" << false;
    QTest::newRow("list, safe handle") << "[1]" << true;
    QTest::newRow("None, safe handle") << "None" << true;
  }

  void objectHandlesPassObjectsUnchanged()
  {
    QFETCH(QString, expression);
    QFETCH(bool, safe);
    TarnwickObjectPtr object = eval(expression);
    const int type = safe ? safeHandleId() : handleId();
    // Requesting a handle type goes through the registry, in the strict pass.
    const QVariant v = TarnwickConv::PyObjToQVariant(object, type);
    QCOMPARE(v.typeId(), type);
    // The handle has to be taken out as the exact class that was stored, hence the two branches.
    // The address is read from it and compared at once, while v still keeps the object alive.
    PyObject* held = safe ? v.value<TarnwickSafeObjectPtr>().object() : v.value<TarnwickObjectPtr>().object();
    QCOMPARE(held, object.object());
    TarnwickObjectPtr back;
    back.setNewRef(TarnwickConv::QVariantToPyObject(v));
    QCOMPARE(back.object(), object.object());
  }

  // A handle without an object must not reach Python as a null pointer, which would mean an error
  // there. Both kinds give None instead.
  void emptyHandlesGiveNone()
  {
    TarnwickObjectPtr fromPlain;
    fromPlain.setNewRef(TarnwickConv::QVariantToPyObject(QVariant::fromValue(TarnwickObjectPtr())));
    QCOMPARE(fromPlain.object(), Py_None);
    TarnwickObjectPtr fromSafe;
    fromSafe.setNewRef(TarnwickConv::QVariantToPyObject(QVariant::fromValue(TarnwickSafeObjectPtr())));
    QCOMPARE(fromSafe.object(), Py_None);
  }

  void handleConverterReplacesHeldObject()
  {
    TarnwickObjectPtr first = eval("[1]");
    TarnwickObjectPtr second = eval("[2]");
    // Counted before the handle exists. With n references now, the handle makes it n + 1, and
    // replacing its object has to bring it back to n.
    const Py_ssize_t firstReferences = Py_REFCNT(first.object());
    TarnwickSafeObjectPtr handle(first.object());
    // The target is a handle that already holds something, so the converter has to release the old
    // object as well as take a reference to the new one.
    QVERIFY(TarnwickConv::convertToTarnwickSafeObjectPtr(second, &handle, safeHandleId(), true));
    QCOMPARE(handle.object(), second.object());
    // The previous object's reference was released.
    QCOMPARE(Py_REFCNT(first.object()), firstReferences);
  }

  void listOfPythonObjectsGivesTheObjects()
  {
    TarnwickMethodInfo::ParameterInfo parameter;
    TarnwickMethodInfo::fillParameterInfo(parameter, "QList<PyObject*>");
    TarnwickObjectPtr first = eval("[1]");
    TarnwickObjectPtr second = eval("'two'");
    // The list hands over one reference to each object it holds.
    Py_INCREF(first.object());
    Py_INCREF(second.object());
    // The null in the middle checks that it becomes None and keeps its place, so the third object
    // is still found at index 2.
    QList<void*> list{first.object(), nullptr, second.object()};
    TarnwickObjectPtr result;
    result.setNewRef(TarnwickConv::ConvertQListOfPointerTypeToPythonList(&list, parameter));
    QVERIFY(result && PyTuple_Check(result.object()) && PyTuple_GET_SIZE(result.object()) == 3);
    QCOMPARE(PyTuple_GET_ITEM(result.object(), 0), first.object());
    QCOMPARE(PyTuple_GET_ITEM(result.object(), 1), Py_None);
    QCOMPARE(PyTuple_GET_ITEM(result.object(), 2), second.object());
    // At this point the tuple holds one reference to the object. Dropping the tuple must release
    // just that one.
    const Py_ssize_t held = Py_REFCNT(first.object());
    result.setNewRef(nullptr);
    QCOMPARE(Py_REFCNT(first.object()), held - 1);
  }

  void aListOfPointersIsReadFromOneSnapshot()
  {
    TarnwickMethodInfo::ParameterInfo parameter;
    TarnwickMethodInfo::fillParameterInfo(parameter, "QList<ConversionShrinkingThing*>");
    // The numbers are never read. The array only supplies four different addresses.
    int things[4] = {};
    QList<void*> list{&things[0], &things[1], &things[2], &things[3]};
    // The factory and the conversion below work on the same list, so the list shrinks while it is
    // being converted.
    ShrinkingFactory factory(list);
    Tarnwick::self()->addWrapperFactory(&factory);
    TarnwickObjectPtr result;
    result.setNewRef(TarnwickConv::ConvertQListOfPointerTypeToPythonList(&list, parameter));
    // Comes before the checks, because a failed QVERIFY returns at once and would leave Tarnwick
    // with a pointer to a factory that no longer exists.
    Tarnwick::self()->removeWrapperFactory(&factory);
    QVERIFY(list.size() < 4);   // the wrapping took elements out
    // A conversion that looked at the live list would find two elements left after two items and
    // nothing at index 2. Four items in the tuple show that it worked on what the list held at the
    // start.
    QVERIFY(result && PyTuple_Check(result.object()) && PyTuple_GET_SIZE(result.object()) == 4);
    for (int i = 0; i < 4; i++) {
      PyObject* item = PyTuple_GET_ITEM(result.object(), i);
      QVERIFY2(item && PyLong_AsVoidPtr(item) == &things[i], qPrintable(QString::number(i)));
    }
  }

  void aGuardedObjectEqualsOnlyItsLiveSelf()
  {
    // Qt's setters skip a value equal to the one they keep. What they keep of an object gone
    // since still holds its address in front, which a new object may have taken.
    auto guarded = [](QObject* object) {
      QVariant value = QVariant::fromValue(object);
      // Changes the QVariant in place, so that it can notice later that its object is gone.
      TarnwickConv::guardObjectsIn(value);
      return value;
    };
    QObject* gone = new QObject;
    QVariant kept = guarded(gone);
    // Two guarded values made separately for one living object are equal, so a setter can still
    // skip a value that did not change.
    QCOMPARE(kept, guarded(gone));
    QObject* other = new QObject;
    QVERIFY(kept != guarded(other));
    delete gone;
    // Imitates a new object at the old address without depending on the allocator: the kept value
    // now shows the address of other, but its guard still belongs to the deleted object.
    static_cast<TarnwickVariantObject*>(kept.data())->object = other;   // other made in its memory
    QVERIFY(kept != guarded(other));
    // Reading the pointer out must respect the guard too, or the caller would get an unrelated
    // object.
    QVERIFY(kept.value<QObject*>() == nullptr);
    delete other;
  }

  void userTypesGoThroughTheRegistry()
  {
    const int pointId = qRegisterMetaType<ConversionTestPoint>("ConversionTestPoint");
    // Qt 6 numbers user types from 65536 up, and this test is about ids in that range.
    QVERIFY(pointId >= 65536);
    // The registries are global and consulted by id, so the entries take effect at once and are
    // removed again at the end.
    TarnwickConv::_pythonToMetaTypeConverters.insert(pointId, pointFromPython);
    TarnwickConv::_metaTypeToPythonConverters.insert(pointId, pointToPython);

    const QVariant point = TarnwickConv::PyObjToQVariant(eval("12"), pointId);
    QCOMPARE(point.typeId(), pointId);
    QCOMPARE(point.value<ConversionTestPoint>().x, 12);
    // A converter that refuses gives an invalid QVariant.
    QVERIFY(!TarnwickConv::PyObjToQVariant(eval("'x'"), pointId).isValid());

    TarnwickObjectPtr shown;
    shown.setNewRef(TarnwickConv::QVariantToPyObject(QVariant::fromValue(ConversionTestPoint{3})));
    bool ok = false;
    // The strict reader accepts only a real str, so this also shows that the converter's result
    // arrived unchanged.
    QCOMPARE(TarnwickConv::PyObjGetString(shown, true, ok), QStringLiteral("Point(3)"));
    // Inside a container too.
    shown.setNewRef(TarnwickConv::QVariantToPyObject(QVariantList{QVariant::fromValue(ConversionTestPoint{4})}));
    QVERIFY(PyObject_RichCompareBool(shown, eval("('Point(4)',)"), Py_EQ) == 1);

    TarnwickConv::_pythonToMetaTypeConverters.remove(pointId);
    TarnwickConv::_metaTypeToPythonConverters.remove(pointId);
  }

  void builtinTypesIgnoreTheRegistry()
  {
    // userTypesGoThroughTheRegistry() raises the count as well, so it has to start from 0 here.
    g_pointConverterCalls = 0;
    TarnwickConv::_pythonToMetaTypeConverters.insert(QMetaType::QChar, acceptEverything);
    const QVariant result = TarnwickConv::PyObjToQVariant(eval("'a'"), QMetaType::QChar);
    // Taken out before the checks, so a failed check cannot leave the entry behind for other
    // tests.
    TarnwickConv::_pythonToMetaTypeConverters.remove(QMetaType::QChar);
    QVERIFY(!result.isValid());
    // The invalid result alone would not prove much, as QChar refuses a text anyway. The count
    // shows that the registered converter was not called.
    QCOMPARE(g_pointConverterCalls, 0);

    // QByteArrayList (49) is the one built-in id that the registry serves.
    TarnwickConv::_pythonToMetaTypeConverters.insert(QMetaType::QByteArrayList, acceptEverything);
    const QVariant list = TarnwickConv::PyObjToQVariant(eval("[b'a']"), QMetaType::QByteArrayList);
    TarnwickConv::_pythonToMetaTypeConverters.remove(QMetaType::QByteArrayList);
    // The converter writes nothing to its target, so the type and the count are checked and the
    // content is not.
    QCOMPARE(list.typeId(), int(QMetaType::QByteArrayList));
    QCOMPARE(g_pointConverterCalls, 1);
  }

  void sequenceHookServesOtherSequences()
  {
    // One global pointer serves the whole process. It is set back to null before the first check,
    // so a failure here does not change how later tests convert sequences.
    TarnwickConv::_pythonSequenceToQVariantListCB = fixedListHook;
    // Without the hook a Seq object would travel as a handle, so a list can come only from the
    // hook.
    const QVariant fromHook = TarnwickConv::PyObjToQVariant(eval("Seq()"));
    const QVariant list = TarnwickConv::PyObjToQVariant(eval("[1]"));
    const QVariant declined = TarnwickConv::PyObjToQVariant(eval("range(2)"));
    TarnwickConv::_pythonSequenceToQVariantListCB = nullptr;
    QCOMPARE(fromHook, QVariant(QVariantList{QStringLiteral("from hook")}));
    QCOMPARE(list, QVariant(QVariantList{1}));
    // A sequence the hook declines travels as itself, as it does without a hook.
    QCOMPARE(declined.typeId(), safeHandleId());
  }

  // ---------------------------------------------------------------- host API on top

  void hostVariablesConvert()
  {
    TarnwickObjectPtr main = Tarnwick::self()->getMainModule();
    // The text starts with U+FEFF, and the length of 2 in the next line shows that Python received
    // that character and did not drop it.
    main.addVariable("conv_text", QString(QChar(0xFEFF)) + QLatin1String("x"));
    // Py_eval_input evaluates a single expression and gives its value, which comes back as a
    // QVariant by the same guessing as above.
    QCOMPARE(main.evalScript("len(conv_text)", Py_eval_input), QVariant(2));
    QCOMPARE(main.getVariable("conv_text"), QVariant(QString(QChar(0xFEFF)) + QLatin1String("x")));
    QCOMPARE(main.evalScript("{'a': [1, 2.5]}", Py_eval_input),
             QVariant(QVariantMap{{"a", QVariantList{1, 2.5}}}));
  }
};

// Supplies main(), which creates the application object and runs the slots of the class. The moc
// include has to follow, because the class with Q_OBJECT is defined in a source file and not in a
// header.
QTEST_MAIN(TestConversion)
#include "test_conversion.moc"
