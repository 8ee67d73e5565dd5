// Class registration: class objects in package modules and the "Qt" package, nested
// classes, implicit base classes, further bases, lazy classes, global namespaces,
// context-manager classes and enum types.
#include "Tarnwick.h"
#include "TarnwickClassInfo.h"
#include "TarnwickBindingSupport.h"
#include "TarnwickClassWrapper.h"
#include "TarnwickInstanceWrapper.h"
#include "TarnwickPrivate.h"
#include "TarnwickProtocolFlags.h"
#include "TestFixtureObject.h"
#include "TestFixtures.h"

#include <QTemporaryDir>
#include <QTimer>
#include <QtTest>

// Registers classes, enums and namespaces, then checks what the class records, class objects and
// Python modules show for them. The QObject samples at the top serve as wrapper objects whose
// enums and specially named slots a registration has to publish. The tests share one registry and
// run in order of declaration after initTestCase(), so records, package contents and the
// newest-first order of enum lookups carry over from one to the next. New registrations therefore
// use names made up for their test, and a reused name refers to the same record as before.
class NamespaceSample : public QObject
{
  Q_OBJECT

public:
  enum Color { Red = 0, Green = 1 };
  Q_ENUM(Color)
  enum Keyword { None = 7 };
  // None is a reserved word in Python, so this key is expected in the module as None_.
  Q_ENUM(Keyword)
  enum class Scoped { Inside = 3 };
  // The type is published, but its key Inside is not put beside it in the module.
  Q_ENUM(Scoped)
  // Known to the meta object only through its flags, as Qt::MouseButton is.
  enum Style { Bold = 1, Italic = 2 };
  // Q_FLAG makes the meta object list Styles and not Style, so the module gets a type called
  // Styles, and a lookup of Style has to lead there.
  Q_DECLARE_FLAGS(Styles, Style)
  Q_FLAG(Styles)

public slots:
  // The prefix static_TestNs_ ties the slot to the name used at registration; what remains, hello,
  // is the function name in the module.
  int static_TestNs_hello() { return 1; }
};

// Has an enum with the same name as the first sample, so that a bare lookup of Color has two
// candidates.
class SecondNamespaceSample : public QObject
{
  Q_OBJECT

public:
  enum Color { Blue = 9 };
  Q_ENUM(Color)
};

// One static slot, one enum type and one key make three additions, and so three report lines when
// the target refuses them.
class RefusedNamespaceSample : public QObject
{
  Q_OBJECT

public:
  enum Shade { Dark = 1 };
  Q_ENUM(Shade)

public slots:
  int static_TestNsRefused_hello() { return 1; }
};

// Offers __enter__ without an __exit__, so the registration meets a lookup that finds nothing.
class ContextWrapperSample : public QObject
{
  Q_OBJECT

public slots:
  void __enter__(void* self) {}
};

namespace {

// Called by the lazily imported Python module. Registering the class is the side effect that lets
// the lookup which began the import succeed.
PyObject* registerLazyClassNow(PyObject*, PyObject*)
{
  Tarnwick::self()->p()->registerCPPClass("TestLazyResolved", "", "TestRegistration");
  Py_RETURN_NONE;
}

// PyCFunction_New() keeps a pointer to this definition, so it must outlive the function object;
// static storage sees to that.
PyMethodDef s_registerLazyDef = {"register_lazy_class", registerLazyClassNow, METH_NOARGS, nullptr};

}  // namespace

// _dir belongs to the test object, so the Python modules written there exist until the run is
// over.
class TestRegistration : public QObject
{
  Q_OBJECT

  QTemporaryDir _dir;

  TarnwickPrivate* priv() { return Tarnwick::self()->p(); }
  // Gives null for an unknown name. A name with a lazy entry gets its module imported by this
  // call.
  TarnwickClassInfo* info(const char* name) { return priv()->getClassInfo(QByteArray(name)); }
  // Asking a package module for a class that is registered but not yet made creates it, so this is
  // no passive look. Errors are cleared to keep them from later PyErr_Occurred() checks.
  static bool hasAttribute(PyObject* object, const char* name)
  {
    const bool result = PyObject_HasAttrString(object, name);
    PyErr_Clear();
    return result;
  }
  static QString stringAttribute(PyObject* object, const char* name)
  {
    TarnwickObjectPtr value;
    // The handle takes over the new reference. The text is copied into the QString before the
    // handle lets go; a missing attribute or one that is no string gives an empty result.
    value.setNewRef(PyObject_GetAttrString(object, name));
    return value && PyUnicode_Check(value) ? QString::fromUtf8(PyUnicode_AsUTF8(value)) : QString();
  }
  // Returns a borrowed pointer, or null if the attribute is missing. It is good for identity
  // checks while the owner still holds the attribute.
  static PyObject* attribute(PyObject* object, const char* name)
  {
    PyObject* value = PyObject_GetAttrString(object, name);
    Py_XDECREF(value);  // kept alive by its owner
    PyErr_Clear();
    return value;
  }

private slots:
  // The fixtures register with the instance that init() creates, so the order is fixed.
  void initTestCase()
  {
    Tarnwick::init(Tarnwick::CaptureOutput);
    registerTestFixtures();
  }

  void classObjectsLiveInTheirPackageModules()
  {
    TarnwickClassInfo* object = info("TestFixtureObject");
    PyObject* classObject = object->classWrapper();
    QVERIFY(classObject);
    // The cast on the next line relies on this: an object of another metatype would not have the
    // fields of TarnwickClassWrapper.
    QCOMPARE(Py_TYPE(classObject), &TarnwickClassWrapper_Type);
    auto* wrapper = reinterpret_cast<TarnwickClassWrapper*>(classObject);
    QCOMPARE(wrapper->wrappedClass, object);
    // Null marks the class object of the C++ class itself; classes derived in Python have it set,
    // as the last test shows.
    QVERIFY(!wrapper->subclassInfo);
    QCOMPARE(reinterpret_cast<PyTypeObject*>(classObject)->tp_base, &TarnwickInstanceWrapper_Type);
    QCOMPARE(stringAttribute(classObject, "__module__"), QString("Tarnwick.TestFixtures"));
    QCOMPARE(stringAttribute(classObject, "__name__"), QString("TestFixtureObject"));

    PyObject* package = priv()->packageByName(TEST_FIXTURES_PACKAGE);
    // The package is in sys.modules under its full dotted name, which is what makes it importable.
    QCOMPARE(package, PyDict_GetItemString(PyImport_GetModuleDict(), "Tarnwick.TestFixtures"));
    QCOMPARE(attribute(package, "TestFixtureObject"), classObject);
    QCOMPARE(attribute(priv()->_runtimeModule, TEST_FIXTURES_PACKAGE), package);
    QVERIFY(!hasAttribute(priv()->packageByName("Qt"), "TestFixtureObject"));  // package not "Qt..."
    QCOMPARE(priv()->getClassInfo(&TestFixtureObject::staticMetaObject), object);
    // A null and an empty package name lead to the same module, Tarnwick.private.
    QCOMPARE(priv()->packageByName(nullptr), priv()->packageByName(""));
    QCOMPARE(stringAttribute(priv()->packageByName(""), "__name__"), QString("Tarnwick.private"));
  }

  void classObjectsAreMadeOnFirstUse()
  {
    PyObject* package = priv()->packageByName(TEST_FIXTURES_PACKAGE);
    // Evaluates an expression that can refer to package. An exception counts as false, since the
    // result is then null, and it is cleared before returning.
    auto names = [&](const char* expression) {
      PyObject* globals = PyDict_New();
      PyDict_SetItemString(globals, "package", package);
      // Makes sure that dir() and vars() can be resolved in this otherwise empty namespace.
      PyDict_SetItemString(globals, "__builtins__", PyEval_GetBuiltins());
      PyObject* result = PyRun_String(expression, Py_eval_input, globals, globals);
      Py_DECREF(globals);
      const bool answer = result && PyObject_IsTrue(result);
      Py_XDECREF(result);
      PyErr_Clear();
      return answer;
    };

    // Registered, listed, but not made until Python asks for it by name.
    priv()->registerCPPClass("TestFixtureDeferred", "", TEST_FIXTURES_PACKAGE);
    TarnwickClassInfo* deferred = info("TestFixtureDeferred");
    QVERIFY(deferred->isRegistered());
    // existingClassWrapper() reports without creating. classWrapper() would make the class and
    // spoil the check.
    QVERIFY(!deferred->existingClassWrapper());
    QVERIFY(names("'TestFixtureDeferred' in dir(package)"));
    // vars() reads the module's dictionary directly and so does not set off the creation, unlike
    // attribute access.
    QVERIFY(names("'TestFixtureDeferred' not in vars(package)"));
    PyObject* made = attribute(package, "TestFixtureDeferred");
    QVERIFY(made);
    QCOMPARE(deferred->existingClassWrapper(), made);
    // After the first access the class sits in the dictionary like an ordinary attribute.
    QVERIFY(names("vars(package)['TestFixtureDeferred'].__name__ == 'TestFixtureDeferred'"));
    QCOMPARE(stringAttribute(made, "__module__"), QString("Tarnwick.TestFixtures"));

    // An object handed to Python makes its class; the module then answers with that class.
    priv()->registerClass(&QTimer::staticMetaObject, TEST_FIXTURES_PACKAGE);
    QVERIFY(!info("QTimer")->existingClassWrapper());
    QTimer timer;
    PyObject* wrapped = TarnwickBindingSupport::wrapPtr(&timer, "QTimer");
    QVERIFY(wrapped);
    QCOMPARE(reinterpret_cast<PyObject*>(Py_TYPE(wrapped)), info("QTimer")->existingClassWrapper());
    QCOMPARE(attribute(package, "QTimer"), reinterpret_cast<PyObject*>(Py_TYPE(wrapped)));
    // Drops the new reference from wrapPtr() while the timer on the stack still exists.
    Py_DECREF(wrapped);

    // A star import and a missing name behave as on any module.
    priv()->registerCPPClass("TestFixtureStarred", "", TEST_FIXTURES_PACKAGE);
    // The name is listed before its class is made; a star import goes by __all__ and would
    // otherwise miss it.
    QVERIFY(names("'TestFixtureStarred' in package.__all__"));
    QVERIFY(!names("package.TestFixtureNoSuchClass"));
    QVERIFY(!hasAttribute(package, "TestFixtureNoSuchClass"));
  }

  // Qt is the name of both a class and a package here: info() finds the class, packageByName() the
  // module that gathers the classes.
  void theQtClassIsInQtCoreAndQt()
  {
    PyObject* qt = info("Qt")->classWrapper();
    QVERIFY(qt);
    QCOMPARE(attribute(priv()->packageByName("QtCore"), "Qt"), qt);
    QCOMPARE(attribute(priv()->packageByName("Qt"), "Qt"), qt);
  }

  void qtPackagesFeedTheQtUnionUnlessAModuleIsGiven()
  {
    // The package name need not be a real Qt module; beginning with Qt is enough to be gathered in
    // the "Qt" package.
    priv()->registerCPPClass("TestInQtx", "", "Qtx");
    PyObject* qtxClass = info("TestInQtx")->classWrapper();
    QCOMPARE(attribute(priv()->packageByName("Qtx"), "TestInQtx"), qtxClass);
    QCOMPARE(attribute(priv()->packageByName("Qt"), "TestInQtx"), qtxClass);

    TarnwickObjectPtr module;
    module.setNewRef(PyModule_New("test_explicit_module"));
    // An explicit module takes precedence over the package name: the class goes there, __module__
    // follows it, and neither QtCore nor Qt receives the class.
    priv()->registerCPPClass("TestInModule", "", "QtCore", nullptr, nullptr, module, 0);
    QVERIFY(hasAttribute(module, "TestInModule"));
    QCOMPARE(stringAttribute(info("TestInModule")->classWrapper(), "__module__"), QString("test_explicit_module"));
    QVERIFY(!hasAttribute(priv()->packageByName("Qt"), "TestInModule"));
    QVERIFY(!hasAttribute(priv()->packageByName("QtCore"), "TestInModule"));

    priv()->registerCPPClass("TestPrivateClass", "", "");
    QVERIFY(hasAttribute(priv()->packageByName("private"), "TestPrivateClass"));
  }

  void nestedClassesAreMembersOfTheirOuterClass()
  {
    // The scope in the name also creates a record for TestNestA, which has not been registered
    // itself.
    priv()->registerCPPClass("TestNestA::B", "", "QtCore");
    TarnwickClassInfo* nested = info("TestNestA::B");
    QVERIFY(nested && nested->classWrapper());
    QCOMPARE(stringAttribute(nested->classWrapper(), "__name__"), QString("B"));
    QVERIFY(!hasAttribute(priv()->packageByName("QtCore"), "B"));
    QVERIFY(!hasAttribute(priv()->packageByName("QtCore"), "TestNestA::B"));
    // The "Qt" package lists the nested class under its full name, while QtCore has it neither as
    // B nor as TestNestA::B.
    QCOMPARE(attribute(priv()->packageByName("Qt"), "TestNestA::B"), nested->classWrapper());
    TarnwickClassInfo* outer = info("TestNestA");
    QVERIFY(outer && !outer->classWrapper());  // known only as the outer name so far
    QCOMPARE(outer->nestedClasses(), QList<TarnwickClassInfo*>{nested});
  }

  void implicitBaseClassesComeAlong()
  {
    TarnwickClassInfo* derived = info("TestFixtureImplicitDerived");
    TarnwickClassInfo* base = info("TestFixtureImplicitBase");
    QVERIFY(base && base->classWrapper());
    QVERIFY(base->isQObject());
    // The base that came along shows the same add and subtract flags as the derived class.
    QCOMPARE(base->protocolFlags(), int(ProtocolAdd | ProtocolSubtract));
    QCOMPARE(derived->protocolFlags(), int(ProtocolAdd | ProtocolSubtract));
    QCOMPARE(derived->parentClasses().size(), 1);
    QCOMPARE(derived->parentClasses().first().parentInfo, base);
    QCOMPARE(derived->parentClasses().first().upcastOffset, 0);
    QCOMPARE(attribute(priv()->packageByName(TEST_FIXTURES_PACKAGE), "TestFixtureImplicitBase"), base->classWrapper());
    // QObject was registered before with other flags and keeps them.
    QCOMPARE(info("QObject")->protocolFlags(), 0);
  }

  // A second registration with another package adds the existing class object there. The record,
  // the class object and the flags stay as first set, so ProtocolInvert has no effect.
  void registeringAgainKeepsTheRecordAndPublishesElsewhere()
  {
    TarnwickClassInfo* object = info("TestFixtureObject");
    PyObject* classObject = object->classWrapper();
    priv()->registerClass(&TestFixtureObject::staticMetaObject, "TestSecondPackage", nullptr, nullptr, nullptr,
                          ProtocolInvert);
    QCOMPARE(info("TestFixtureObject"), object);
    QCOMPARE(object->classWrapper(), classObject);
    QCOMPARE(object->protocolFlags(), 0);
    QCOMPARE(attribute(priv()->packageByName("TestSecondPackage"), "TestFixtureObject"), classObject);
  }

  void furtherBaseClasses()
  {
    // The derived class must be known already. The refusal must not leave a record behind, which
    // the next line checks.
    QVERIFY(!Tarnwick::self()->addParentClass("TestNeverRegistered", "TestFixtureShape", 0));
    QVERIFY(!info("TestNeverRegistered"));

    priv()->registerCPPClass("TestTwiceDerived", "TestFixtureShape", "TestRegistration");
    // Registering again with the same base adds that base a second time, hence the two equal
    // entries below.
    priv()->registerCPPClass("TestTwiceDerived", "TestFixtureShape", "TestRegistration");
    // This refers to the list inside the record, so it is not used again after addParentClass()
    // has extended that list.
    const auto& parents = info("TestTwiceDerived")->parentClasses();
    QCOMPARE(parents.size(), 2);
    QCOMPARE(parents.at(1).parentInfo, info("TestFixtureShape"));

    // A base may be named before its own registration.
    QVERIFY(Tarnwick::self()->addParentClass("TestTwiceDerived", "TestLaterBase", 24));
    TarnwickClassInfo* later = info("TestLaterBase");
    QVERIFY(later && !later->classWrapper());
    QCOMPARE(info("TestTwiceDerived")->parentClasses().last().upcastOffset, 24);
    priv()->registerCPPClass("TestLaterBase", "", "TestRegistration");
    // The registration fills the record made for the bare name and does not replace it, so the
    // parentInfo pointer stored before stays valid.
    QCOMPARE(info("TestLaterBase"), later);
    QVERIFY(later->classWrapper());

    // Attaching a handler is enough to create a record, but no class object comes with it.
    Tarnwick::self()->addPolymorphicHandler("TestOnlyAHook", [](const void*, TarnwickClassInfo**) -> void* {
      return nullptr;
    });
    QVERIFY(info("TestOnlyAHook") && !info("TestOnlyAHook")->classWrapper());
  }

  void lazyClassesImportTheirModule()
  {
    QVERIFY(_dir.isValid());
    QFile good(_dir.filePath("tarnwick_lazy_good.py"));
    QVERIFY(good.open(QIODevice::WriteOnly));
    // Importing this module calls back into C++ and registers the class. The second module imports
    // without error but registers nothing.
    good.write("import builtins\nbuiltins.register_lazy_class()\n");
    good.close();
    QFile bad(_dir.filePath("tarnwick_lazy_bad.py"));
    QVERIFY(bad.open(QIODevice::WriteOnly));
    bad.write("imported = True\n");
    bad.close();
    Tarnwick::self()->addSysPath(_dir.path());
    TarnwickObjectPtr function;
    function.setNewRef(PyCFunction_New(&s_registerLazyDef, nullptr));
    // Must happen before the first lazy lookup, because the module calls the function while it is
    // being imported. The attribute holds its own reference, so the handle may release its own.
    PyObject_SetAttrString(PyImport_AddModule("builtins"), "register_lazy_class", function);

    priv()->registerLazyClass("TestLazyResolved", "tarnwick_lazy_good");
    // Looks into the table directly, since getClassInfo() would start the import.
    QVERIFY(!priv()->_knownClassInfos.contains("TestLazyResolved"));
    TarnwickClassInfo* resolved = priv()->getClassInfo(QByteArray("TestLazyResolved"));
    QVERIFY(resolved && resolved->classWrapper());

    priv()->registerLazyClass("TestLazyMissing", "tarnwick_lazy_bad");
    std::string messages;
    {
      CaptureStdErr capture;
      QVERIFY(!priv()->getClassInfo(QByteArray("TestLazyMissing")));
      // Asked twice on purpose: a failed attempt does not remove the lazy entry, so the second
      // lookup reports again and the same line is expected two times.
      QVERIFY(!priv()->getClassInfo(QByteArray("TestLazyMissing")));
      messages = capture.text();
    }
    const std::string line = "Tarnwick lazy import tarnwick_lazy_bad did not resolve TestLazyMissing\n";
    QCOMPARE(QString::fromStdString(messages), QString::fromStdString(line + line));
    QVERIFY(!priv()->getClassInfo(QByteArray("TestNoLazyEntry")));
  }

  void globalNamespacesPublishEnums()
  {
    TarnwickObjectPtr module;
    module.setNewRef(PyModule_New("test_namespace_module"));
    {
      CaptureStdErr quiet;  // static functions need the class object's attribute access
      priv()->registerGlobalNamespace("TestNs", "TestRegistration", TarnwickCreateObject<NamespaceSample>,
                                      NamespaceSample::staticMetaObject, module);
    }
    PyObject* color = attribute(module, "Color");
    QVERIFY(color && PyType_Check(color));
    TarnwickObjectPtr green;
    green.setNewRef(PyObject_GetAttrString(module, "Green"));
    // The exact check rejects subclasses of int, and the enum types are such subclasses; the
    // module therefore holds plain numbers.
    QVERIFY(green && PyLong_CheckExact(green.object()));
    QCOMPARE(PyLong_AsLong(green), 1L);
    QVERIFY(hasAttribute(module, "None_"));
    QVERIFY(hasAttribute(module, "Scoped"));
    QVERIFY(!hasAttribute(module, "Inside"));  // keys of scoped enums stay in their type

    bool isUnscoped = false;
    // The flag tells that a bare name was found among the global namespaces. It starts as false
    // and turns true here, so the later checks for false show that it is reset by a qualified
    // lookup, failed ones included.
    QCOMPARE(TarnwickClassInfo::findEnumWrapper("Color", nullptr, &isUnscoped), color);
    QVERIFY(isUnscoped);
    // The scope in the name decides, not the unrelated class passed along.
    QCOMPARE(TarnwickClassInfo::findEnumWrapper("TestNs::Color", info("TestFixtureObject"), &isUnscoped), color);
    QVERIFY(!isUnscoped);
    QVERIFY(!TarnwickClassInfo::findEnumWrapper("NoSuchClass::Color", nullptr, &isUnscoped));
    QVERIFY(!isUnscoped);
    QVERIFY(!TarnwickClassInfo::findEnumWrapper("Mode", nullptr, nullptr));  // only with a scope
    // An enum without a type of its own takes the values of its flags type.
    PyObject* styles = attribute(module, "Styles");
    QVERIFY(styles && PyType_Check(styles));
    QVERIFY(!hasAttribute(module, "Style"));
    QCOMPARE(TarnwickClassInfo::findEnumWrapper("TestNs::Style", nullptr, nullptr), styles);

    TarnwickObjectPtr second;
    second.setNewRef(PyModule_New("test_namespace_module_2"));
    priv()->registerGlobalNamespace("TestNs2", "TestRegistration", TarnwickCreateObject<SecondNamespaceSample>,
                                    SecondNamespaceSample::staticMetaObject, second);
    PyObject* secondColor = attribute(second, "Color");
    QVERIFY(secondColor && secondColor != color);
    // Both namespaces have a Color; the bare name goes to the one registered last.
    QCOMPARE(TarnwickClassInfo::findEnumWrapper("Color", nullptr, nullptr), secondColor);  // newest first
  }

  // A target that refuses every addition: each name is reported as one line and skipped.
  void refusedNamespaceAdditionsAreReported()
  {
    // A dictionary stands where a module is expected, which makes the additions fail.
    TarnwickObjectPtr notAModule;
    notAModule.setNewRef(PyDict_New());
    CaptureStdErr capture;
    priv()->registerGlobalNamespace("TestNsRefused", "TestRegistration", TarnwickCreateObject<RefusedNamespaceSample>,
                                    RefusedNamespaceSample::staticMetaObject, notAModule);
    // The order is part of the expectation: the static function, then the enum type, then its key.
    QCOMPARE(QString::fromStdString(capture.text()), QString("failed to add hello to TestRegistration\n"
                                                             "failed to add Shade to TestRegistration\n"
                                                             "failed to add Dark to TestRegistration\n"));
    // A refused addition raises a Python error. It must be cleared after the report, or it would
    // surface in some later, unrelated call.
    QVERIFY(!PyErr_Occurred());
  }

  void enumTypesAreIntSubclasses()
  {
    PyObject* parent = info("TestFixtureObject")->classWrapper();
    TarnwickObjectPtr type;
    type.setNewRef(priv()->createNewTarnwickEnumWrapper("Sample", parent));
    QVERIFY(type && PyType_IsSubtype(reinterpret_cast<PyTypeObject*>(type.object()), &PyLong_Type));
    // The new type takes its module name from the class it is made for.
    QCOMPARE(stringAttribute(type, "__module__"), stringAttribute(parent, "__module__"));
    TarnwickObjectPtr value;
    value.setNewRef(priv()->createEnumValueInstance(type, 5));
    TarnwickObjectPtr five;
    five.setNewRef(PyLong_FromLong(5));
    // The comparison gives 1 for equal, 0 for different and -1 on error, so testing for 1 also
    // catches a failed comparison.
    QCOMPARE(PyObject_RichCompareBool(value, five, Py_EQ), 1);
    QCOMPARE(Py_TYPE(value.object()), reinterpret_cast<PyTypeObject*>(type.object()));
  }

  void contextManagerClassesLeaveNoErrorBehind()
  {
    priv()->registerCPPClass("TestContext", "", "TestRegistration", TarnwickCreateObject<ContextWrapperSample>,
                             nullptr, nullptr, ProtocolContextManager);
    // A method that is missing from the wrapper object must not leave its lookup error set once
    // the registration is done.
    QVERIFY(!PyErr_Occurred());
    QCOMPARE(info("TestContext")->protocolFlags(), int(ProtocolContextManager));
  }

  // Defining a class in Python goes through the metatype, which passes on the C++ record of the
  // base. SubSub has a Python class as its base and so checks this over two levels.
  void pythonSubclassesTakeTheirBasesClassInfo()
  {
    TarnwickObjectPtr main = Tarnwick::self()->getMainModule();
    PyObject* globals = PyModule_GetDict(main);
    PyDict_SetItemString(globals, "PointClass", info("TestFixturePoint")->classWrapper());
    Tarnwick::self()->evalScript(main,
                                 "class Sub(PointClass):\n  pass\n"
                                 "class SubSub(Sub):\n  pass\n");
    QVERIFY(!Tarnwick::self()->hadError());
    for (const char* name : {"Sub", "SubSub"}) {
      PyObject* sub = PyDict_GetItemString(globals, name);
      QVERIFY(sub);
      QCOMPARE(Py_TYPE(sub), &TarnwickClassWrapper_Type);
      auto* wrapper = reinterpret_cast<TarnwickClassWrapper*>(sub);
      QCOMPARE(wrapper->wrappedClass, info("TestFixturePoint"));
      QVERIFY(wrapper->subclassInfo);
      // The subclass information exists as soon as the class is defined, but without a dynamic
      // meta object.
      QVERIFY(!wrapper->subclassInfo->dynamicMetaObject);
    }
    // This value matters while a class object is being made. It must be null afterwards, so that
    // the next class definition does not start with a stale record.
    QVERIFY(!priv()->currentClassInfoForClassWrapperCreation());
  }
};

// Provides the application object that the tests run under; the moc include below supplies the
// meta objects of the sample classes and of the test itself.
QTEST_MAIN(TestRegistration)
#include "test_registration.moc"
