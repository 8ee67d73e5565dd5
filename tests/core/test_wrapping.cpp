// Wrapping C++ objects from the host side: one wrapper per object, classes registered on
// the fly, host factories and hooks, memory views, deletion counts, dynamic properties,
// class help and member lists, and the profiling hook.
#include "Tarnwick.h"
#include "TarnwickClassInfo.h"
#include "TarnwickInstanceWrapper.h"
#include "TarnwickObjectLife.h"
#include "TarnwickPrivate.h"
#include "TestFixtureCallee.h"
#include "TestFixtureObject.h"
#include "TestFixturePoint.h"
#include "TestFixtureShapes.h"
#include "TestFixtureShell.h"
#include "TestFixtures.h"

#include <QtTest>

//! A QObject class that no binding registers.
class WrappingUnregisteredBase : public QObject
{
  Q_OBJECT
};

// Two unregistered levels, so that wrapping an instance has to bring in the base class as well as
// the class itself.
class WrappingUnregistered : public WrappingUnregisteredBase
{
  Q_OBJECT
};

//! A plain class served by a host's wrapper factory.
struct WrappingHostThing
{
  int value = 7;
};

//! The per-object wrapper a host factory makes: it knows its object.
class WrappingHostThingWrapper : public QObject
{
  Q_OBJECT

public:
  // Keeps the bare pointer without owning it: the thing must live as long as Python may call
  // value().
  explicit WrappingHostThingWrapper(WrappingHostThing* thing) : _thing(thing) {}

public slots:
  int value() { return _thing->value; }

private:
  WrappingHostThing* _thing;
};

// Answers for one class name and returns null for any other, which says that this factory has no
// wrapper to offer.
class HostFactory : public TarnwickCppWrapperFactory
{
public:
  QObject* wrapperObjectFor(const QByteArray& className, void* pointer) override
  {
    return className == "WrappingHostThing"
             ? new WrappingHostThingWrapper(static_cast<WrappingHostThing*>(pointer))
             : nullptr;
  }
};

//! A plain class with a decorator provider that a host factory later serves as well.
struct WrappingLateThing
{
  int value = 5;
};

class WrappingLateThingDecorators : public QObject
{
  Q_OBJECT

public slots:
  // A decorator slot: the object arrives as the first parameter, so Python calls late.twice()
  // without arguments. With the default value of 5 it returns 10.
  int twice(WrappingLateThing* self) { return 2 * self->value; }
};

class WrappingLateThingWrapper : public QObject
{
  Q_OBJECT

public:
  explicit WrappingLateThingWrapper(WrappingLateThing* thing) : _thing(thing) {}

public slots:
  int value() { return _thing->value; }

private:
  WrappingLateThing* _thing;
};

// Serves a class that already has decorators. The wrapper's value() and the decorator's twice()
// must then both work on the same object.
class LateHostFactory : public TarnwickCppWrapperFactory
{
public:
  QObject* wrapperObjectFor(const QByteArray& className, void* pointer) override
  {
    return className == "WrappingLateThing" ? new WrappingLateThingWrapper(static_cast<WrappingLateThing*>(pointer))
                                            : nullptr;
  }
};

// Maps a pointer to a Python int holding its address and back again, so no wrapper instance is
// involved in either direction.
class ForeignFactory : public TarnwickForeignWrapperFactory
{
public:
  PyObject* pythonObjectFor(const QByteArray& className, void* pointer) override
  {
    if (className != "ForeignThing") {
      return nullptr;
    }
    // Returns a new reference, which the caller of wrapPtr() in hostFactories() releases.
    return PyLong_FromVoidPtr(pointer);
  }
  void* cppPointerFor(const QByteArray& className, PyObject* object) override
  {
    // The type check comes first because PyLong_AsVoidPtr() sets a Python exception when given
    // something that is not an int.
    return className == "ForeignThing" && PyLong_Check(object) ? PyLong_AsVoidPtr(object) : nullptr;
  }
};

namespace {

// The hooks are plain functions without a context argument, so what they record goes into
// file-level lists. These outlive a test, which is why a test clears them before it relies on
// their contents.
QList<QObject*> s_wrapped;
QList<QObject*> s_released;
QList<QByteArray> s_profiled;

void onWrapped(QObject* object)
{
  s_wrapped << object;
}

// Records the address without using the object.
void onReleased(QObject* object)
{
  s_released << object;
}

// The text ends up behind the runtime's own AttributeError message, hence the leading space.
QString onMissing(QObject*, const QString& name)
{
  return " (host: no " + name + ")";
}

// A begin is recorded as class and method, any other state as "end", so that a test can check that
// the two balance.
void onProfile(Tarnwick::ProfilingCallbackState state, const char* className, const char* method, PyObject*)
{
  s_profiled << (state == Tarnwick::CallBegins ? QByteArray(className) + " " + method : QByteArray("end"));
}

// Keeps every argument tuple it is shown, as a hook that logs calls later might.
QList<PyObject*> s_keptArguments;

// The tuple is borrowed for the duration of the call, so keeping it takes a reference of its own;
// profilingHookKeepsArgumentsItWasShown() gives it back. The null check lets through calls that
// show no arguments.
void onProfileKeepingArguments(Tarnwick::ProfilingCallbackState state, const char*, const char*, PyObject* args)
{
  if (state == Tarnwick::CallBegins && args) {
    Py_INCREF(args);
    s_keptArguments << args;
  }
}

TarnwickPrivate* priv()
{
  return Tarnwick::self()->p();
}

// Runs Python source in __main__ and returns the variable "result" converted.
QVariant run(const QString& source)
{
  TarnwickObjectPtr main = Tarnwick::self()->getMainModule();
  // Starts from a clear error state, so an earlier script's failure is not taken for this one's.
  Tarnwick::self()->clearError();
  // The source becomes the body of a try block. Trimming drops the outer line ends, and every
  // further line is indented by four spaces, so "a = 1\nresult = a" stays one block and nested try
  // statements keep their shape. An exception turns into a "raised: ..." string, which shows up in
  // the failed comparison. Names the source defines stay in __main__ for later calls.
  main.evalScript("result = None\ntry:\n" + QString("    " + source.trimmed()).replace("\n", "\n    ") +
                  "\nexcept Exception as error:\n    result = 'raised: ' + repr(error)\n");
  return main.getVariable("result");
}

}  // namespace

// Tests make wrappers through the private interface and then use them from Python under a name in
// __main__. A wrapper returned to C++ carries a reference the test must release, and
// PyDict_SetItemString() takes one of its own; after both steps the name alone keeps the wrapper.
// Names for objects on the stack are deleted before the function ends, since __main__ outlives
// them.
class TestWrapping : public QObject
{
  Q_OBJECT

private slots:
  void initTestCase()
  {
    Tarnwick::init(Tarnwick::CaptureOutput);
    registerTestFixtures();
  }

  void oneWrapperPerObjectAndStaleEntries()
  {
    auto* object = new TestFixtureObject();
    PyObject* first = priv()->wrapQObject(object);
    // The same wrapper comes back with one more reference, so releasing second leaves first valid.
    PyObject* second = priv()->wrapQObject(object);
    QCOMPARE(first, second);
    QCOMPARE(QByteArray(Py_TYPE(first)->tp_name), QByteArray("TestFixtureObject"));
    Py_DECREF(second);
    // The wrapper is still referenced and outlives its object. From here on the address serves as
    // a lookup key and is not dereferenced.
    delete object;
    // The dead wrapper is not handed out again, and its map entry goes on the lookup.
    QVERIFY(!priv()->findWrapperAndRemoveUnused(object));
    auto* other = new TestFixtureObject();
    PyObject* fresh = priv()->wrapQObject(other);
    // The comparison means something because first is still held: its memory cannot have been
    // reused for the new wrapper, even if the new object got the old one's address.
    QVERIFY(fresh != first);
    QVERIFY(!reinterpret_cast<TarnwickInstanceWrapper*>(first)->holdsObject());
    Py_DECREF(first);
    Py_DECREF(fresh);
    delete other;

    // A null object becomes None, returned as a reference to release like any other.
    PyObject* none = priv()->wrapQObject(nullptr);
    QCOMPARE(none, Py_None);
    Py_DECREF(none);
  }

  void madeByPythonWhicheverWrapperStandsForIt()
  {
    // Python made the first child and let its wrapper go while its parent keeps it; C++ made the
    // second. The first is Python's while no wrapper stands for it, and under the next one made.
    auto* parent = new TestFixtureVirtualObject();
    // Made before the Python child, so the Python child is the last entry in children().
    auto* cppChild = new TestFixtureVirtualObject(parent);
    TarnwickObjectPtr main = Tarnwick::self()->getMainModule();
    PyObject* wrapper = priv()->wrapQObject(parent);
    PyDict_SetItemString(PyModule_GetDict(main), "parent", wrapper);
    Py_DECREF(wrapper);
    // The new object is not assigned to a name, so its wrapper goes away as soon as the statement
    // ends, while the C++ parent keeps the object itself.
    QCOMPARE(run("from Tarnwick.TestFixtures import TestFixtureVirtualObject\n"
                 "TestFixtureVirtualObject(parent)\nresult = True"),
             QVariant(true));
    QCOMPARE(parent->children().size(), 2);
    QObject* pythonChild = parent->children().constLast();
    // Confirms that no wrapper is left, so the answer of madeByPython() below comes from what is
    // kept about the object and not from a wrapper.
    QVERIFY(!priv()->findWrapperAndRemoveUnused(pythonChild));
    QVERIFY(TarnwickObjectLife::madeByPython(pythonChild));
    QVERIFY(!TarnwickObjectLife::madeByPython(cppChild));
    PyObject* again = priv()->wrapQObject(pythonChild);
    QVERIFY(TarnwickObjectLife::madeByPython(pythonChild));
    Py_DECREF(again);
    // The name goes before the parent is deleted, which also deletes both children.
    PyDict_DelItemString(PyModule_GetDict(main), "parent");
    delete parent;
    // A C++ object at the address later is C++'s.
    auto* later = new TestFixtureVirtualObject();
    PyObject* laterWrapper = priv()->wrapQObject(later);
    QVERIFY(!TarnwickObjectLife::madeByPython(later));
    Py_DECREF(laterWrapper);
    delete later;
  }

  void whatTheEntryKnowsIsTheObjectsAlone()
  {
    using TarnwickObjectLife::Asked;
    // A delete() put off once Python let go of the object: a wrapper made for it meanwhile takes
    // up the deletion, and the methods of the object are called no more.
    auto* object = new QObject();
    // The request is recorded while the object has no wrapper; the one made next has to find it.
    TarnwickObjectLife::deletionRequested(object, Asked{TarnwickDeletionRoute::Delete});
    PyObject* wrapper = priv()->wrapQObject(object);
    QVERIFY(TarnwickObjectLife::goneForPython(object));
    Asked asked;
    // Taking the request hands over its route and removes it, so deletionAsked() is false
    // afterwards.
    QVERIFY(TarnwickObjectLife::takeDeletionRequest(object, &asked));
    QCOMPARE(asked.route, TarnwickDeletionRoute::Delete);
    QVERIFY(!TarnwickObjectLife::deletionAsked(object));
    Py_DECREF(wrapper);
    delete object;
    // An object made at the address of one gone is not asked what that one's entry said.
    alignas(QObject) unsigned char storage[sizeof(QObject)];
    // Placement new into one buffer guarantees that both objects have the same address, which two
    // heap allocations would not.
    QObject* first = new (storage) QObject();
    TarnwickObjectLife::deleteLaterNamedByScript(first);
    TarnwickObjectLife::deletionRequested(first, Asked{TarnwickDeletionRoute::DeleteLater});
    QVERIFY(TarnwickObjectLife::deleteLaterNamed(first) && TarnwickObjectLife::deletionAsked(first));
    // The storage is not from the heap, so the destructor is called directly and nothing is freed.
    first->~QObject();
    QObject* second = new (storage) QObject();
    QVERIFY(!TarnwickObjectLife::deleteLaterNamed(second));
    QVERIFY(!TarnwickObjectLife::deletionAsked(second));
    // Asked again with a wrapper in place, because making one must not revive the marks of the
    // first object either.
    PyObject* secondWrapper = priv()->wrapQObject(second);
    QVERIFY(!TarnwickObjectLife::goneForPython(second));
    QVERIFY(!TarnwickObjectLife::beingDestroyed(second));
    Py_DECREF(secondWrapper);
    second->~QObject();
  }

  void unregisteredClassesGoToPrivate()
  {
    WrappingUnregistered object;
    PyObject* wrapper = priv()->wrapQObject(&object);
    QCOMPARE(QByteArray(Py_TYPE(wrapper)->tp_name), QByteArray("WrappingUnregistered"));
    Py_DECREF(wrapper);
    // Both levels must be in Tarnwick.private, although an object of the derived class was the one
    // wrapped.
    QCOMPARE(run("import Tarnwick.private as p\nresult = [hasattr(p, 'WrappingUnregistered'), "
                 "hasattr(p, 'WrappingUnregisteredBase')]\n")
               .toList(),
             QVariantList({true, true}));
  }

  void wrapPtrChoosesTheMostDerivedClass()
  {
    TestFixtureCallee object;
    // The name passed is just the static type; the object's meta object leads to the class really
    // used.
    PyObject* wrapper = priv()->wrapPtr(&object, "QObject", false);
    QCOMPARE(QByteArray(Py_TYPE(wrapper)->tp_name), QByteArray("TestFixtureCallee"));
    Py_DECREF(wrapper);

    // 12345 is outside the range of small ints that CPython shares, so the same pointer coming
    // back means the object itself was passed through.
    PyObject* pythonObject = PyLong_FromLong(12345);
    QCOMPARE(priv()->wrapPtr(pythonObject, "PyObject", false), pythonObject);
    Py_DECREF(pythonObject);

    // A down-cast hook names the most derived plain class.
    auto* circle = new TestFixtureCircle();
    // The last argument makes the runtime the owner. The test therefore has no delete for circle:
    // releasing the last reference disposes of it.
    PyObject* shape = priv()->wrapPtr(static_cast<TestFixtureShape*>(circle), "TestFixtureShape", true);
    QCOMPARE(QByteArray(Py_TYPE(shape)->tp_name), QByteArray("TestFixtureCircle"));
    QVERIFY(reinterpret_cast<TarnwickInstanceWrapper*>(shape)->ownedByRuntime);
    // Passing false for an object that is already wrapped returns the existing wrapper and does
    // not take its ownership away.
    PyObject* again = priv()->wrapPtr(circle, "TestFixtureCircle", false);
    QCOMPARE(again, shape);
    QVERIFY(reinterpret_cast<TarnwickInstanceWrapper*>(again)->ownedByRuntime);
    Py_DECREF(again);
    Py_DECREF(shape);
  }

  void hostFactories()
  {
    HostFactory factory;
    Tarnwick::self()->addWrapperFactory(&factory);
    WrappingHostThing thing;
    PyObject* wrapper = priv()->wrapPtr(&thing, "WrappingHostThing", false);
    // The factory lives on the stack and must be removed before it goes out of scope. The wrapper
    // it made keeps working, since value() runs on the wrapper object and does not need the
    // factory.
    Tarnwick::self()->removeWrapperFactory(&factory);
    TarnwickObjectPtr main = Tarnwick::self()->getMainModule();
    PyDict_SetItemString(PyModule_GetDict(main), "thing", wrapper);
    QCOMPARE(run("result = thing.value()"), QVariant(7));
    PyDict_DelItemString(PyModule_GetDict(main), "thing");
    Py_DECREF(wrapper);

    ForeignFactory foreign;
    Tarnwick::self()->addWrapperFactory(&foreign);
    int target = 3;
    PyObject* foreignObject = priv()->wrapPtr(&target, "ForeignThing", false);
    QVERIFY(PyLong_Check(foreignObject));
    // A full round trip: the address goes out as a Python int and must come back as the same
    // pointer.
    QCOMPARE(priv()->unwrapForeignWrapper("ForeignThing", foreignObject), static_cast<void*>(&target));
    Py_DECREF(foreignObject);
    Tarnwick::self()->removeWrapperFactory(&foreign);
  }

  void heldMethodsOutliveARebuiltMemberCache()
  {
    priv()->registerCPPClass("WrappingLateThing", "", nullptr, TarnwickCreateObject<WrappingLateThingDecorators>);
    WrappingLateThing first;
    TarnwickObjectPtr main = Tarnwick::self()->getMainModule();
    PyObject* wrapper = priv()->wrapPtr(&first, "WrappingLateThing", false);
    PyDict_SetItemString(PyModule_GetDict(main), "late", wrapper);
    Py_DECREF(wrapper);
    // Keeps one method bound to the object and one taken from the type, because both have to
    // survive the change of meta object below.
    QCOMPARE(run("held = late.twice\nheldUnbound = type(late).twice\nresult = held()"), QVariant(10));

    // The first object served by the host factory brings the class a new meta object,
    // and with it a new member cache; the methods Python holds keep working.
    LateHostFactory factory;
    Tarnwick::self()->addWrapperFactory(&factory);
    WrappingLateThing second;
    // A value other than the default tells the two objects apart in the results: 9 and 18 for
    // second, 10 for first.
    second.value = 9;
    PyObject* served = priv()->wrapPtr(&second, "WrappingLateThing", false);
    Tarnwick::self()->removeWrapperFactory(&factory);
    // Proves that the class really switched to the factory's meta object; without that the calls
    // below would not test held methods against a new cache.
    QCOMPARE(priv()->getClassInfo(QByteArray("WrappingLateThing"))->classMetaObject(),
             &WrappingLateThingWrapper::staticMetaObject);
    PyDict_SetItemString(PyModule_GetDict(main), "served", served);
    Py_DECREF(served);
    // The first three results go through the decorator on first, 2 * 5 = 10. served.value() comes
    // from the factory's wrapper and gives 9, and served.twice() still finds the decorator and
    // gives 18.
    QCOMPARE(run("result = [held(), heldUnbound(late), late.twice(), served.value(), served.twice()]").toList(),
             QVariantList({10, 10, 10, 9, 18}));
    // These names refer to first and second, which are on the stack and end with this function.
    run("del held, heldUnbound, late, served");
  }

  void hooks()
  {
    Tarnwick::self()->setQObjectWrappedCallback(onWrapped);
    Tarnwick::self()->setQObjectNoLongerWrappedCallback(onReleased);
    Tarnwick::setQObjectMissingAttributeCallback(onMissing);
    s_wrapped.clear();
    s_released.clear();

    auto* parentless = new TestFixtureCallee();
    auto* child = new TestFixtureCallee(parentless);
    PyObject* wrapper = priv()->wrapQObject(parentless);
    PyObject* childWrapper = priv()->wrapQObject(child);
    // Both objects were wrapped, but the hook reports just the one without a parent.
    QCOMPARE(s_wrapped, QList<QObject*>{parentless});
    Py_DECREF(childWrapper);
    // Releasing the child's wrapper is not reported either.
    QVERIFY(s_released.isEmpty());

    TarnwickObjectPtr main = Tarnwick::self()->getMainModule();
    PyDict_SetItemString(PyModule_GetDict(main), "hooked", wrapper);
    // From here the name in __main__ holds the last reference, so deleting it further down frees
    // the wrapper and sets off the release hook.
    Py_DECREF(wrapper);
    QCOMPARE(run("try:\n    hooked.absent\nexcept AttributeError as e:\n    result = str(e)\n"),
             QVariant("TestFixtureCallee has no attribute named 'absent' (host: no absent)"));
    PyDict_DelItemString(PyModule_GetDict(main), "hooked");
    // The wrapper did not own the parentless object: the host hears of its release.
    QCOMPARE(s_released, QList<QObject*>{parentless});

    // Objects Python made and owns are deleted, without the hooks.
    s_wrapped.clear();
    s_released.clear();
    const int before = TestFixtureCallee::liveCount;
    run("import Tarnwick.TestFixtures as TestFixtures\no = TestFixtures.TestFixtureCallee()\ndel o\n");
    QCOMPARE(TestFixtureCallee::liveCount, before);
    QVERIFY(s_wrapped.isEmpty());
    QVERIFY(s_released.isEmpty());

    // The hooks are global to the runtime; left in place they would go on recording during the
    // tests that follow.
    Tarnwick::self()->setQObjectWrappedCallback(nullptr);
    Tarnwick::self()->setQObjectNoLongerWrappedCallback(nullptr);
    Tarnwick::setQObjectMissingAttributeCallback(nullptr);
    delete parentless;
  }

  void plainObjectIsDestroyedOnce()
  {
    const int before = TestFixturePoint::destroyedCount;
    // delete() destroys the point while p still refers to the wrapper; dropping p afterwards must
    // not destroy it a second time, so the count rises by one.
    run("import Tarnwick.TestFixtures as TestFixtures\np = TestFixtures.TestFixturePoint(1, 2)\np.delete()\n"
        "del p\n");
    QCOMPARE(TestFixturePoint::destroyedCount, before + 1);
    const int unrefBefore = TestFixtureCounted::unrefCalls;
    // TestFixtures is still in __main__ from the script before. Dropping the one reference must
    // give exactly one unref call.
    run("c = TestFixtures.TestFixtureCounted()\ndel c\n");
    QCOMPARE(TestFixtureCounted::unrefCalls, unrefBefore + 1);
  }

  // A value's destructor runs with the interpreter lock kept, through its delete slot as
  // through its meta type: thread support hands the lock off around calls, not destructors.
  void destructorKeepsTheLock()
  {
    // Thread support has to be on here, since without it there is no lock hand-off that could
    // reach a destructor.
    Tarnwick::setEnableThreadSupport(true);
    const int before = TestFixturePoint::destroyedCount;
    const int withoutLockBefore = TestFixturePoint::destroyedWithoutLock;
    run("import Tarnwick.TestFixtures as TestFixtures\np = TestFixtures.TestFixturePoint(1, 2)\ndel p\n"
        "q = TestFixtures.TestFixturePoint(3, 4)\nq.delete()\n");
    // Switched off before the checks, because a failing QCOMPARE returns at once and would leave
    // it on for the tests after this one.
    Tarnwick::setEnableThreadSupport(false);
    // Two points are destroyed by two routes: p by losing its last reference, q by its delete()
    // call.
    QCOMPARE(TestFixturePoint::destroyedCount, before + 2);
    QCOMPARE(TestFixturePoint::destroyedWithoutLock, withoutLockBefore);
  }

  void memoryViews()
  {
    char data[4] = {'a', 'b', 'c', 'd'};
    TarnwickObjectPtr main = Tarnwick::self()->getMainModule();
    // The constness of the pointer decides the access: const void* gives a read-only view, void* a
    // writable one.
    PyObject* readOnly = priv()->wrapMemoryAsBuffer(static_cast<const void*>(data), 4);
    PyObject* writable = priv()->wrapMemoryAsBuffer(static_cast<void*>(data), 4);
    PyDict_SetItemString(PyModule_GetDict(main), "ro", readOnly);
    PyDict_SetItemString(PyModule_GetDict(main), "rw", writable);
    Py_DECREF(readOnly);
    Py_DECREF(writable);
    // Both views share the array, so the 'x' written through rw is read through ro. The write to
    // ro raises TypeError and leaves the 'b' alone, which makes "xbcd". The views are deleted in
    // the script because data ends with this function.
    QCOMPARE(run("rw[0] = ord('x')\ntry:\n    ro[1] = 1\n    result = 'written'\nexcept TypeError:\n"
                 "    result = bytes(ro)\ndel ro, rw\n")
               .toByteArray(),
             QByteArray("xbcd"));
  }

  void dynamicProperties()
  {
    TestFixtureCallee object;
    // The class does not declare this name, so Qt stores it as a dynamic property of this one
    // object.
    object.setProperty("extra", 5);
    TarnwickObjectPtr main = Tarnwick::self()->getMainModule();
    PyObject* wrapper = priv()->wrapQObject(&object);
    PyDict_SetItemString(PyModule_GetDict(main), "dyn", wrapper);
    Py_DECREF(wrapper);
    QCOMPARE(run("result = dyn.extra").toInt(), 5);
    // A dynamic property has no fixed type: the int 5 is replaced by a string, and the C++ side
    // sees the change.
    run("dyn.extra = 'text'");
    QCOMPARE(object.property("extra").toString(), QStringLiteral("text"));
    QCOMPARE(run("result = dyn.__dict__['extra']").toString(), QStringLiteral("text"));
    QCOMPARE(run("try:\n    dyn.extra = None\nexcept AttributeError as e:\n    result = str(e)\n").toString(),
             QStringLiteral("Dynamic property 'extra' does not accept an object of type NoneType (None)"));
    run("del dyn");
  }

  void classHelpAndLists()
  {
    TarnwickClassInfo* point = priv()->getClassInfo(QByteArray("TestFixturePoint"));
    const QString pointHelp = point->help();
    QVERIFY(pointHelp.startsWith("--- TestFixturePoint ---\nConstructors:\n"));
    QVERIFY(pointHelp.contains("Slots:\nQString help()\nQString className()\n"));
    // Together with the next check: the help ends in exactly one line end.
    QVERIFY(pointHelp.endsWith("\n"));
    QVERIFY(!pointHelp.endsWith("\n\n"));

    TarnwickClassInfo* object = priv()->getClassInfo(QByteArray("TestFixtureObject"));
    const QString help = object->help();
    QVERIFY(help.contains("Properties:\nobjectName (QString )\nvalue (int )\n"));
    QVERIFY(help.contains("deleteLater()"));
    QVERIFY(help.contains("Enums:\nMode {Off, On }\n"));
    QVERIFY(help.contains("Signals:\ndestroyed(QObject*)\n"));

    const QStringList members = object->memberList();
    QVERIFY(members.contains("None"));
    QVERIFY(members.contains("add"));
    QCOMPARE(members.count("add"), 1);
    QVERIFY(members.contains("Mode"));

    TarnwickClassInfo* vector = priv()->getClassInfo(QByteArray("TestFixtureVector"));
    QStringList properties = vector->propertyList();
    // Sorted so that the check does not depend on the order in which the class lists its
    // properties.
    properties.sort();
    QCOMPARE(properties, QStringList({"x", "y"}));
    const QStringList pointMembers = point->memberList();
    // A static method is listed under its Python name. Neither the slot name that carries it nor
    // the constructor slot may appear.
    QVERIFY(pointMembers.contains("origin"));
    QVERIFY(!pointMembers.contains("static_TestFixturePoint_origin"));
    QVERIFY(!pointMembers.contains("new_TestFixturePoint"));
  }

  void profilingHook()
  {
    s_profiled.clear();
    Tarnwick::self()->setProfilingCallback(onProfile);
    run("import Tarnwick.TestFixtures as TestFixtures\nc = TestFixtures.TestFixtureCallee()\nc.addOne(1)\nc.count\n"
        "c.count = 2\ndel c\n");
    Tarnwick::self()->setProfilingCallback(nullptr);
    QVERIFY(s_profiled.contains("TestFixtureCallee addOne(int)"));
    QVERIFY(s_profiled.contains("TestFixtureCallee getProperty('count')"));
    QVERIFY(s_profiled.contains("TestFixtureCallee setProperty('count')"));
    // Each begin adds one entry and each end adds one, so the ends must make up half of the list:
    // no call may be left open.
    QCOMPARE(s_profiled.count("end"), s_profiled.size() / 2);
  }

  void profilingHookKeepsArgumentsItWasShown()
  {
    // Calls reuse their argument tuples; one a hook kept must keep its items through the
    // calls after it.
    Tarnwick::self()->setProfilingCallback(onProfileKeepingArguments);
    run("import Tarnwick.TestFixtures as TestFixtures\nc = TestFixtures.TestFixtureCallee()\n"
        "c.addOne(1)\nc.addOne(2)\nc.pick('x', 3)\nc.addOne(4)\n");
    // The hook is off during the next script, so addOne(5) does not appear among the kept tuples.
    Tarnwick::self()->setProfilingCallback(nullptr);
    // The collector stops tracking the idle tuple, which holds only None; kept with a list
    // in it, it must be tracked again, or a cycle through it would never be collected.
    run("import gc\nc.addOne(5)\ngc.collect()\n");
    Tarnwick::self()->setProfilingCallback(onProfileKeepingArguments);
    // The list argument matters: a tuple that holds a list can be part of a reference cycle, so
    // the collector has to know about it.
    run("c.takeStringList(['y'])\n");
    Tarnwick::self()->setProfilingCallback(nullptr);

    QStringList texts;
    // The test uses the Python C API directly from here on, which requires holding the interpreter
    // lock.
    const PyGILState_STATE state = PyGILState_Ensure();
    // Read before the loop releases the tuples. The last one kept is (['y'],), the call with the
    // list; the check for an empty list guards last().
    const bool listTracked = !s_keptArguments.isEmpty() && PyObject_GC_IsTracked(s_keptArguments.last());
    for (PyObject* args : qAsConst(s_keptArguments)) {
      PyObject* text = PyObject_Repr(args);
      texts << QString::fromUtf8(PyUnicode_AsUTF8(text));
      Py_DECREF(text);
      // Gives back the reference the hook took.
      Py_DECREF(args);
    }
    PyGILState_Release(state);
    // The entries are no longer owned after the loop. Clearing them and giving up the lock come
    // before the checks, since a failing QCOMPARE leaves the function at once.
    s_keptArguments.clear();
    // The constructor's empty arguments first.
    QCOMPARE(texts, QStringList({"()", "(1,)", "(2,)", "('x', 3)", "(4,)", "(['y'],)"}));
    QVERIFY(listTracked);
  }

  void addObjectWrapsTheQObject()
  {
    TestFixtureCallee object;
    TarnwickObjectPtr main = Tarnwick::self()->getMainModule();
    Tarnwick::self()->addObject(main, "added", &object);
    QCOMPARE(run("result = added.text()").toString(), QStringLiteral("text"));
    // The object is on the stack, so the name must not stay behind in __main__.
    run("del added");
  }
};

QTEST_MAIN(TestWrapping)
#include "test_wrapping.moc"
