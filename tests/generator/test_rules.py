"""The generator's rules on a small made-up header: slot order, constructor keys, moc
clones of default arguments, qualified defaults, arg__N names, where plain and py_q_ slots
go, what shells override, the type spellings of overrides, the derived truth value and
protocol flags, and the C++ the emitter prints from the slot models."""
import os
import re
import sys
import tempfile
import unittest

HERE = os.path.dirname(os.path.abspath(__file__))
sys.path.insert(0, os.path.join(os.path.dirname(os.path.dirname(HERE)), "generator"))

from tarnwickgen import checktext, cppmodel, emit, nulltable, slottext  # noqa: E402
from tarnwickgen.bound import SlotKind  # noqa: E402
from tarnwickgen.rules import Binder  # noqa: E402
from tarnwickgen.description import ClassRule, Description, PolymorphicCase, PolymorphicHandler  # noqa: E402
from tarnwickgen.module import QtFlags  # noqa: E402

SOURCE = r"""
#include <QtCore/qobject.h>
#include <QtCore/qvariant.h>
#include <QtCore/qabstractitemmodel.h>

class Shape {
public:
    enum Kind { Round, Square };
    Shape();
    Shape(int w, int h = 3);
    Shape(double h11, double h12, double h21);
    Shape(double h11, double h12, double h13, double h14);
    virtual ~Shape();
    void resize(Kind k = Round, const QString& s = QString());
    int area() const;
    void area(int scale);
    virtual int sides() const = 0;
    virtual void draw(int);
    static int count(int unused = 0);
    bool operator==(const Shape& o) const;
    Shape& operator+=(const Shape& o);
    operator bool() const;
    void beta();
    void Alpha();
    int width;
    int height;
    virtual QMap<int, QVariant> roles(const QList<QModelIndex>& indexes) const;
protected:
    void helper();
    void helper(int level) const;
    virtual void paint();
    static int secret();
};

int operator+(const Shape& a, const Shape& b);
int operator*(int factor, const Shape& s);           // scalar first: not a slot of Shape
inline bool operator<(const Shape& a, const Shape& b) { return false; }

class Label {
public:
    Label(const QString& text);
    Label(QStringView text);                           // string-view twin: left out
    void setText(const QString& text);
    void setText(const char* text);                    // twin: left out
    void setText(QStringView text, int start);         // no QString twin: kept
};

class Circle : public Shape {
public:
    Circle();
    int sides() const override;
    void draw(int) override;
private:
    void paint() override;
};

class Widget : public QObject {
    Q_OBJECT
public:
    explicit Widget(QObject* parent = nullptr);
    void plain();
public Q_SLOTS:
    void aSlot();
    virtual void vSlot();
    static void sSlot();
Q_SIGNALS:
    void changed();
};
"""

# Every slot of a class in declaration order: (name, parameters without the wrapped object).
EXPECTED_SLOTS = {
    "Shape": [
        ("new_Shape", ""),
        ("new_Shape", "double h11, double h12, double h13, double h14"),  # h13 < h21: names are in the key
        ("new_Shape", "double h11, double h12, double h21"),
        ("new_Shape", "int w, int h"),
        ("delete_Shape", ""),
        ("Alpha", ""),                      # plain ASCII order: upper case first
        ("area", ""),
        ("area", "int scale"),
        ("beta", ""),
        ("static_Shape_count", "int unused"),  # statics sort by their bare name
        ("draw", "int arg__1"),
        ("py_q_draw", "int arg__1"),        # py_q_ right after its plain slot
        ("helper", ""),                     # protected, through the access class
        ("helper", "int level"),
        ("operator_cast_bool", ""),         # "operator bool" sorts before "operator+="
        ("__add__", "const Shape& b"),      # free operators whose first operand is the class
        ("__iadd__", "const Shape& o"),
        ("__lt__", "const Shape& b"),
        ("__eq__", "const Shape& o"),
        ("paint", ""),
        ("py_q_paint", ""),
        ("resize", "Shape::Kind k, const QString& s"),
        ("roles", "const QList<QModelIndex>& indexes"),
        ("py_q_roles", "const QList<QModelIndex>& indexes"),
        ("static_Shape_secret", ""),        # a protected static, through the access class
        ("sides", ""),
        ("py_q_sides", ""),
        ("py_set_height", "int height"),    # fields last, by name: setter, then getter
        ("py_get_height", ""),
        ("py_set_width", "int width"),
        ("py_get_width", ""),
    ],
    "Label": [("new_Label", "const QString& text"), ("delete_Label", ""),
              ("setText", "QStringView text, int start"), ("setText", "const QString& text")],
    # Reimplemented virtuals get only py_q_ slots; the private override none.
    "Circle": [("new_Circle", ""), ("delete_Circle", ""), ("py_q_draw", "int arg__1"),
               ("py_q_sides", "")],
    # A QObject class repeats none of its Qt signals and slots; a virtual Qt slot keeps its py_q_,
    # and a static one its static slot (the meta object's needs an object).
    "Widget": [("new_Widget", "QObject* parent"), ("delete_Widget", ""), ("plain", ""),
               ("static_Widget_sSlot", ""), ("py_q_vSlot", "")],
}

# Shell overrides: (name, overrideArgumentTypes, class whose implementation is the fallback).
EXPECTED_OVERRIDES = {
    "Shape": [("sides", ["int"], None), ("draw", ["", "int"], "Shape"), ("roles", [
        "QMap<int , QVariant >", "const QList<QModelIndex >&"], "Shape"), ("paint", [""], "Shape")],
    "Circle": [("sides", ["int"], "Circle"), ("draw", ["", "int"], "Circle"),
               ("roles", ["QMap<int , QVariant >", "const QList<QModelIndex >&"], "Shape")],
}


def _qt_flag_arguments():
    flags = QtFlags.read(os.environ["TARNWICK_QT_FLAGS"])
    return {"include_dirs": flags.include_dirs, "defines": flags.defines}


def parse_with_qt(source):
    """The made-up header, read with the Qt include folders and definitions the build wrote."""
    return cppmodel.parse([], extra_source=source, **_qt_flag_arguments())


class Rules(unittest.TestCase):
    @classmethod
    def setUpClass(cls):
        model = parse_with_qt(SOURCE)
        rules = {n: ClassRule(name=n, shell=True) for n in ("Shape", "Circle", "Widget", "Label")}
        handler = PolymorphicHandler("Shape", "sides", [PolymorphicCase([3], "Shape"), PolymorphicCase([1, 2], "Circle"),
                                                        PolymorphicCase([9], "Unbound")])
        d = Description(path="test.toml", module="Test", package="Test", headers=["QtCore/qobject.h"],
                        export_macro="EXPORT", export_header="Export.h",
                        pending_classes=["QModelIndex", "QObject", "QEvent", "QTimerEvent", "QChildEvent"],
                        classes=rules, global_enums=[], polymorphic_handlers=[handler],
                        list_converters=["Unbound", "Label", "Shape"], aliases=[("QList<Kind>", "QList<int>")])
        binder = Binder(model, d)
        cls.description, cls.binder = d, binder
        cls.bound = {n: binder.bind(r) for n, r in rules.items()}
        ordered = [cls.bound[n] for n in sorted(rules, key=lambda n: "TarnwickWrapper_" + n)]
        cls.init = emit.ModuleWriter(d, ordered, [], "test.toml", down_casts=binder.down_casts(ordered)).init_source()

    def slot(self, cls, name, index=0):
        return [s for s in self.bound[cls].slots if s.name == name][index]

    def test_slot_order_and_parameters(self):
        for cls, expected in EXPECTED_SLOTS.items():
            actual = [(s.name, s.param_key()) for s in self.bound[cls].slots]
            self.assertEqual(actual, expected, cls)

    def test_checked_qt_slot_gets_a_wrapper_slot(self):
        # A Qt slot is reached through the meta object, where its check would not run.
        checked = self.binder.bind(ClassRule(name="Widget", shell=True, checks={"aSlot": "requires:isReady"}))
        self.assertEqual([(s.name, [c.kind for c in s.checks]) for s in checked.slots if "Slot" in s.name],
                         [("aSlot", ["requires"]), ("static_Widget_sSlot", []), ("py_q_vSlot", [])])

    def test_default_arguments(self):
        cases = [
            # (class, slot, overload, defaults of the parameters after the wrapped object, meta methods)
            ("Shape", "new_Shape", 3, [None, "3"], 2),
            ("Shape", "resize", 0, ["Shape::Round", "QString()"], 3),
            ("Shape", "static_Shape_count", 0, ["0"], 2),
            ("Widget", "new_Widget", 0, ["nullptr"], 2),
        ]
        for cls, name, index, defaults, count in cases:
            s = self.slot(cls, name, index)
            self.assertEqual([p.default for p in s.params], defaults, name)
            self.assertEqual(s.meta_count(), count, name)

    def test_bodies(self):
        cases = [
            ("Shape", "py_q_sides", "theWrappedObject->sides()"),      # pure: through the vtable,
            ("Shape", "py_q_sides", 'TarnwickPureVirtualGuard(theWrappedObject, "Shape::sides")'),  # not re-entered
            ("Shape", "py_q_draw", "theWrappedObject->Shape::draw(arg__1)"),
            ("Circle", "py_q_sides", "theWrappedObject->Circle::sides()"),
            # Protected members: a pointer to the member of the exact overload, named through
            # the access class and applied to the object itself; the base call of a protected
            # virtual is marked for the shell.
            ("Shape", "helper", "return (theWrappedObject->*static_cast<void (Shape::*)()>"
                                "(&TarnwickProtectedAccess_Shape::helper))();"),
            ("Shape", "helper", "static_cast<void (Shape::*)(int) const>(&TarnwickProtectedAccess_Shape::helper))"
                                "(level);", 1),
            ("Shape", "py_q_paint", '(TarnwickBaseCall(theWrappedObject, "paint"), (theWrappedObject->*'
                                    'static_cast<void (Shape::*)()>(&TarnwickProtectedAccess_Shape::paint))())'),
            ("Shape", "static_Shape_secret", "return TarnwickProtectedAccess_Shape::secret();"),
            ("Shape", "new_Shape", "new TarnwickShell_Shape()"),
            ("Shape", "__iadd__", "return theWrappedObject;"),
        ]
        for cls, name, fragment, *index in cases:
            self.assertIn(fragment, slottext.body(self.bound[cls], self.slot(cls, name, *index)), name)

    def test_protected_access_class_and_shell(self):
        header = emit.ModuleWriter(self.description, [], [], "test.toml").class_header(self.bound["Shape"])
        self.assertIn("class TarnwickProtectedAccess_Shape : public Shape\n{\n"
                      "  friend class TarnwickWrapper_Shape;\n};", header)
        self.assertNotIn("*)theWrappedObject", header)      # no cast of the object to another class
        # Only the override of the protected virtual gives way to a marked base call.
        overrides = {o.name: o for o in self.bound["Shape"].shell_overrides}
        self.assertEqual({n for n, o in overrides.items() if o.honours_base_call}, {"paint"})
        writer = emit.ModuleWriter(self.description, [], [], "test.toml")
        self.assertIn('if (TarnwickBaseCall::take(this, "paint") || !tarnwickSite.call(',
                      writer.override_definition(self.bound["Shape"], overrides["paint"]))

    def test_shell_overrides(self):
        for cls, expected in EXPECTED_OVERRIDES.items():
            actual = [(o.name, o.argument_types, o.fallback) for o in self.bound[cls].shell_overrides]
            self.assertEqual(actual, expected, cls)
        self.assertTrue(self.bound["Widget"].is_qobject)
        self.assertEqual([o.name for o in self.bound["Widget"].shell_overrides],
                         ["event", "eventFilter", "timerEvent", "childEvent", "customEvent", "vSlot"])


    def test_meta_type_registered_before_its_row(self):
        """A value class copied through its Qt meta type has the init register it first."""
        label = self.binder.bind(ClassRule(name="Label", meta_type=True))
        init = emit.ModuleWriter(self.description, [label], [], "test.toml").init_source()
        self.assertIn('  QMetaType::fromType<Label>().id();\n  TarnwickBindingSupport::registerCPPClass("Label"', init)
        self.assertNotIn("QMetaType::fromType<Label>", self.init)

    def test_init(self):
        lines = [line.strip() for line in self.init.splitlines()]
        calls = [line for line in lines if line.startswith(("Tarnwick::", "TarnwickBindingSupport::", "int listTypeId"))]
        expected_prefixes = [
            'TarnwickBindingSupport::registerCPPClass("Circle", "Shape", "Test"',   # ASCII order of wrapper names
            'TarnwickBindingSupport::registerCPPClass("Label", "", "Test"',
            'TarnwickBindingSupport::registerCPPClass("Shape", "", "Test"',
            'TarnwickBindingSupport::registerClass(&Widget::staticMetaObject, "Test"',
            # No module-level enums: no namespace. Handlers, aliases and converters follow.
            'Tarnwick::self()->addPolymorphicHandler("Shape", polymorphicHandler_Test_Shape)',
            'TarnwickBindingSupport::addParameterTypeAlias("QList<Kind>", "QList<int>")',
            'int listTypeId1 = qRegisterMetaType<QList<Label>>("QList<Label>")',  # unbound classes left out
            "TarnwickBindingSupport::detail::addKnownClassListConverters<QList<Label>, Label>(listTypeId1)",
            'int listTypeId2 = qRegisterMetaType<QList<Shape>>("QList<Shape>")',
            "TarnwickBindingSupport::detail::addKnownClassListConverters<QList<Shape>, Shape>(listTypeId2)",
        ]
        self.assertEqual(len(calls), len(expected_prefixes), "\n".join(calls))
        for call, prefix in zip(calls, expected_prefixes):
            self.assertTrue(call.startswith(prefix), "%s\n  does not start with\n%s" % (call, prefix))
        handler = self.init[self.init.index("polymorphicHandler_Test_Shape("):]
        # A subclass is named only for an object of it, whatever its discriminator says; the
        # base itself needs no test.
        self.assertIn('case 1:\n  case 2:\n    if (const Circle* derived = dynamic_cast<const Circle*>(base)) {\n'
                      '      *classInfo = classRecord_Circle;\n      return const_cast<Circle*>(derived);\n    }\n'
                      '    return nullptr;\n', handler)
        self.assertIn('case 3:\n    *classInfo = classRecord_Shape;\n    return const_cast<void*>(object);', handler)
        # The handler answers with records the init finds once, before it registers the handler.
        records = ('  classRecord_Circle = TarnwickBindingSupport::classInfo("Circle");\n'
                   '  classRecord_Shape = TarnwickBindingSupport::classInfo("Shape");\n'
                   '  Tarnwick::self()->addPolymorphicHandler("Shape"')
        self.assertIn(records, self.init)
        self.assertNotIn("Unbound", handler)


# Handlers beyond one switch on a method: an item asked its virtual type in turn with a
# fallback, whose QObject-based classes hold the item part behind another base, and an
# option without a virtual table told apart by its public fields.
HANDLER_SOURCE = r"""
class Item {
public:
    virtual ~Item();
    virtual int type() const;
    bool isWidget() const;
};
class Ellipse : public Item {};
class Front { public: virtual ~Front(); };
class Text : public Front, public Item {};
class Panel : public Text {};

struct Option {
    int version;
    int type;
};
struct Button : Option {};
struct Header : Option {};
struct HeaderV2 : Header {};
struct Extra { int tag; };
struct Tagged : Extra, Option {};
"""


class DownCastHandlers(unittest.TestCase):
    @classmethod
    def setUpClass(cls):
        cls.model = parse_with_qt(HANDLER_SOURCE)

    def init(self, *handlers):
        names = ["Item", "Ellipse", "Front", "Text", "Panel", "Option", "Button", "Header", "HeaderV2", "Tagged"]
        rules = {n: ClassRule(name=n) for n in names}
        d = Description(path="test.toml", module="Test", package="Test", headers=[], export_macro="EXPORT",
                        export_header="Export.h", classes=rules, global_enums=[],
                        polymorphic_handlers=list(handlers), list_converters=[], aliases=[])
        binder = Binder(self.model, d)
        ordered = [binder.bind(rules[n]) for n in sorted(names)]
        return emit.ModuleWriter(d, ordered, [], "test.toml", down_casts=binder.down_casts(ordered)).init_source()

    def test_ordered_cases_and_fallback(self):
        init = self.init(PolymorphicHandler(
            "Item", "type", [PolymorphicCase([4], "Ellipse"), PolymorphicCase([8, 9], "Text", moves=True),
                             PolymorphicCase([5], "Unbound")],
            ordered=True, fallback=PolymorphicCase([], "Panel", moves=True, test="isWidget")))
        handler = init[init.index("polymorphicHandler_Test_Item("):init.index("EXPORT void")]
        # In the description's order, type() called anew for each comparison; the confirming
        # cast returns the object's start, before the item part of a Text.
        self.assertEqual(handler.split("{\n", 1)[1], (
            "  const Item* base = static_cast<const Item*>(object);\n"
            "  if (quint32(base->type()) == 4) {\n"
            "    if (const Ellipse* derived = dynamic_cast<const Ellipse*>(base)) {\n"
            '      *classInfo = classRecord_Ellipse;\n      return const_cast<Ellipse*>(derived);\n    }\n'
            "    return nullptr;\n  }\n"
            "  if (quint32(base->type()) == 8 || quint32(base->type()) == 9) {\n"
            "    if (const Text* derived = dynamic_cast<const Text*>(base)) {\n"
            '      *classInfo = classRecord_Text;\n      return const_cast<Text*>(derived);\n    }\n'
            "    return nullptr;\n  }\n"
            "  if (base->isWidget()) {\n"
            "    if (const Panel* derived = dynamic_cast<const Panel*>(base)) {\n"
            '      *classInfo = classRecord_Panel;\n      return const_cast<Panel*>(derived);\n    }\n'
            "    return nullptr;\n  }\n"
            "  return nullptr;\n}\n\n"))

    def test_case_that_tests_a_member_comes_in_its_place(self):
        init = self.init(PolymorphicHandler(
            "Item", "type", [PolymorphicCase([], "Panel", moves=True, test="isWidget"), PolymorphicCase([4], "Ellipse")],
            ordered=True))
        handler = init[init.index("polymorphicHandler_Test_Item("):init.index("EXPORT void")]
        self.assertLess(handler.index("  if (base->isWidget()) {\n    if (const Panel* derived"),
                        handler.index("  if (quint32(base->type()) == 4) {"))
        # A switch has no place for it.
        with self.assertRaisesRegex(ValueError, "needs ordered"):
            self.init(PolymorphicHandler("Item", "type", [PolymorphicCase([], "Panel", moves=True, test="isWidget")]))

    def test_fields_with_guards(self):
        init = self.init(PolymorphicHandler("Option", "type", [
            PolymorphicCase([0], "Option"),
            PolymorphicCase([2], "Button", where={"version": 1}),
            PolymorphicCase([8], "Header", where={"version": 1}),
            PolymorphicCase([8], "HeaderV2", where={"version": 2}),
            PolymorphicCase([0xF0001], "Tagged", where={"version": 1}, moves=True),
        ]))
        handler = init[init.index("polymorphicHandler_Test_Option("):init.index("EXPORT void")]
        self.assertNotIn("type()", handler)
        self.assertNotIn("version()", handler)
        self.assertNotIn("dynamic_cast", handler)
        self.assertIn("  switch (quint32(base->type)) {\n"
                      '  case 0:\n    *classInfo = classRecord_Option;\n    return const_cast<void*>(object);\n'
                      "  case 2:\n    if (base->version == 1) {\n"
                      '      *classInfo = classRecord_Button;\n      return const_cast<void*>(object);\n    }\n'
                      "    return nullptr;\n"
                      # Cases of one value share its label, each with its own guard.
                      "  case 8:\n    if (base->version == 1) {\n"
                      '      *classInfo = classRecord_Header;\n      return const_cast<void*>(object);\n    }\n'
                      "    if (base->version == 2) {\n"
                      '      *classInfo = classRecord_HeaderV2;\n      return const_cast<void*>(object);\n    }\n'
                      "    return nullptr;\n"
                      "  case 983041:\n    if (base->version == 1) {\n"
                      '      *classInfo = classRecord_Tagged;\n'
                      "      return const_cast<Tagged*>(static_cast<const Tagged*>(base));\n    }\n"
                      "    return nullptr;\n"
                      "  default:\n    return nullptr;\n  }\n}\n", handler)

    def test_description_errors(self):
        cases = [
            # A class reached through a further base said to start at the given address, and the reverse.
            PolymorphicHandler("Item", "type", [PolymorphicCase([8], "Text")]),
            PolymorphicHandler("Item", "type", [PolymorphicCase([4], "Ellipse", moves=True)]),
            PolymorphicHandler("Item", "kind", [PolymorphicCase([4], "Ellipse")]),
            PolymorphicHandler("Option", "type", [PolymorphicCase([2], "Button", where={"level": 1})]),
            # Values shared with an earlier case that is not next to it.
            PolymorphicHandler("Option", "type", [PolymorphicCase([2, 8], "Button"), PolymorphicCase([0], "Option"),
                                                  PolymorphicCase([8], "Header")]),
        ]
        for handler in cases:
            with self.assertRaises(ValueError, msg=handler):
                self.init(handler)


# Rules a core library module's value types need: namespaces, template bases, reference
# results, further parents, argument checks, tag types and macro defaults.
VALUE_SOURCE = r"""
#include <climits>
#include <QtCore/qvariant.h>
#include <QtCore/qnamespace.h>

class Device {
public:
    virtual ~Device();
    int depth() const;
};

namespace Tools {
    Q_NAMESPACE
    QString shout(const QString& text);
    class Stream;
    Stream& pass(Stream& s);
    int qt_getEnumName(int);
}
namespace Tools { QString shout(const QString& text); }   // declared again

template <typename T> class Box {
public:
    using parameter_type = const T&;
    T& front();
    const T& front() const;
    void put(parameter_type t);
    void putAll(const Box<T>& other);
    T take(int i);
    int size() const;
    Box<T>& operator+=(const Box<T>& other);
    void hidden();
};

class Item { public: int v; };
class Tray : public Item, public Device {};

class Crate : public Box<Item>, public Device {
public:
    Crate();
    Crate(Qt::Initialization);
    void hidden(int level);
    int& rx();
    Crate& grow();
    void setAt(int i, int value);
    Crate operator/(double c) const;
    void detach();
    operator QVariant() const;
    void limit(unsigned short a = USHRT_MAX);
    enum Option { Plain = 0, Fancy = 1 };
    typedef QFlags<Option> Options;
    void style(Options options = Options(Fancy), Options extra = {});
};
"""


class ValueTypeRules(unittest.TestCase):
    @classmethod
    def setUpClass(cls):
        cls.model = parse_with_qt(VALUE_SOURCE)
        cls.rules = {
            "Crate": ClassRule(name="Crate", parents=["Device"],
                               checks={"setAt": "index:i", "operator/": "divisor:c", "front": "nonempty"}),
            "Tools": ClassRule(name="Tools"),
        }
        cls.description = Description(
            path="test.toml", module="TestBuiltin", package="Test", headers=[], export_macro="EXPORT",
            export_header="Export.h", pending_classes=["Device", "Item", "Box", "Tools::Stream"], classes=cls.rules,
            global_enums=[], polymorphic_handlers=[], list_converters=["Item", "Missing"], aliases=[],
            core_library=True)
        binder = Binder(cls.model, cls.description)
        cls.bound = {n: binder.bind(r) for n, r in cls.rules.items()}

    def slot(self, cls, name, index=0):
        return [s for s in self.bound[cls].slots if s.name == name][index]

    def test_slots(self):
        crate = self.bound["Crate"]
        self.assertEqual([(s.name, slottext.result_type(crate, s), s.param_key()) for s in crate.slots], [
            ("new_Crate", "Crate*", ""),                      # no Qt::Initialization constructor
            ("delete_Crate", "void", ""),
            ("front", "Item", ""),                            # T& of an element: a copy
            ("grow", "Crate*", ""),                           # a reference to the object: the object
            ("hidden", "void", "int level"),                  # hides the template's hidden()
            ("limit", "void", "unsigned short a"),
            ("__iadd__", "Crate*", "const Box<Item>& other"),   # "operator+=" before "operator/"
            ("__div__", "Crate", "double c"),                 # refuses 0 with ZeroDivisionError
            ("put", "void", "const Item& t"),                 # parameter_type: one element
            ("putAll", "void", "const Box<Item>& other"),
            ("setAt", "void", "int i, int value"),
            ("size", "int", ""),
            ("style", "void", "Crate::Options options, Crate::Options extra"),
            ("take", "Item", "int i"),
        ])                                                    # no rx, detach, QVariant cast
        self.assertEqual(self.slot("Crate", "limit").params[0].default, "USHRT_MAX")
        self.assertEqual([p.default for p in self.slot("Crate", "style").params],
                         ["Crate::Options(Crate::Fancy)", "{}"])
        self.assertEqual(self.bound["Crate"].base_name, "")   # a further parent, not the first base
        self.assertEqual(self.bound["Crate"].further_bases, ["Device"])

    def test_further_bases_from_the_headers(self):
        # A second C++ base is entered once an init registers it; a pending class would leave
        # the runtime an empty class of that name.
        tray = ClassRule(name="Tray")
        self.assertEqual(Binder(self.model, self.description).bind(tray).further_bases, [])
        bound = Binder(self.model, self.description, other_bound=["Device"]).bind(tray)
        self.assertEqual((bound.base_name, bound.further_bases), ("Item", ["Device"]))

    def test_namespace(self):
        tools = self.bound["Tools"]
        self.assertEqual([(s.name, slottext.result_type(tools, s)) for s in tools.slots],
                         [("static_Tools_pass", "Tools::Stream*"), ("static_Tools_shout", "QString")])
        self.assertEqual(slottext.body(tools, self.slot("Tools", "static_Tools_pass")), "return &(Tools::pass(s));")

    def test_checks(self):
        cases = [
            ("setAt", 'if (i < 0 || i >= theWrappedObject->size()) {\n    '
                      'throw TarnwickRefusal(PyExc_IndexError, "setAt(int, int): index out of range");'),
            ("__div__", 'if (!(c < 0 || c > 0)) {\n    throw TarnwickRefusal(PyExc_ZeroDivisionError, "division by zero");\n'
                        "  }\n  return (*theWrappedObject) / c;"),
            ("front", 'if (theWrappedObject->isEmpty()) {\n    throw TarnwickRefusal(PyExc_IndexError, "front(): the object is empty");'),
        ]
        for name, start in cases:
            body = slottext.body(self.bound["Crate"], self.slot("Crate", name))
            self.assertTrue(body.startswith(start), body)
        bad = ClassRule(name="Crate", checks={"setAt": "index:j"})
        with self.assertRaises(ValueError):
            Binder(self.model, self.description).bind(bad)

    def test_named_checks(self):
        """A named check calls its compiled test (with the object first where the test takes
        it) or writes out a short one, and fails as a C++ precondition does; a span check is
        the fits check of its ends."""
        cases = [
            ("cells:i,value", 'if (!(TarnwickBindingChecks::cellCountFits(i, value))) {\n    '
                              'throw TarnwickRefusal(PyExc_ValueError, "setAt(int, int): argument out of range");'),
            ("tree_child:i else no cycle", 'if (!(TarnwickBindingChecks::treeItemCanTake(theWrappedObject, i))) {\n    '
                                           'throw TarnwickRefusal(PyExc_ValueError, "setAt(int, int): no cycle");'),
            ("sort_column:i", 'if (!(i >= -1)) {\n    '
                               'throw TarnwickRefusal(PyExc_ValueError, "setAt(int, int): argument out of range");'),
            ("end:i,1", 'if (!TarnwickIntGeometry::fits(qint64(i) + 1)) {\n    '
                        'throw TarnwickRefusal(PyExc_OverflowError, "setAt(int, int): integer overflow");\n  }\n  return theWrappedObject'),
            ("edges:i,value", 'if (!TarnwickIntGeometry::fits(qint64(i) + value)) {\n    '
                              'throw TarnwickRefusal(PyExc_OverflowError, "setAt(int, int): integer overflow");\n  }\n  '
                              'if (!TarnwickIntGeometry::fits(qint64(i) + value - 1)) {'),
            ("deletable", "TarnwickBindingSupport::deletionDeferred(theWrappedObject);\n  return theWrappedObject"),
        ]
        for text, start in cases:
            rule = ClassRule(name="Crate", checks={"setAt": text})
            setter = [s for s in Binder(self.model, self.description).bind(rule).slots if s.name == "setAt"][0]
            body = slottext.body(self.bound["Crate"], setter)
            self.assertTrue(body.startswith(start), body)
        # A written check names members the class must have: Crate has no count().
        for text in ("cells:i,j", "end:i", "python_owned:", "edges:i,value else why", "sort_column:i,value",
                     "insert_index:i", "deletable:i"):
            with self.assertRaises(ValueError, msg=text):
                Binder(self.model, self.description).bind(ClassRule(name="Crate", checks={"setAt": text}))

    def test_check_with_a_lambda_or_a_loop_is_refused(self):
        texts = [
            "holds:[](int n) { return n > 0; }(i)",
            "holds:[&] { return i > 0; }()",
            "holds:[=]() { return i > 0; }()",
            "holds:[role](const QModelRoleData& d) { return d.role() == role; }",
            "holds:[i, &value] { return i > value; }()",
            "holds:i > 0; fits:[&i]{ return qint64(i) + 1; }()",
            "requires:[&] { for (int k = 0; k < i; ++k) {} return true; }() else never",
            "fits:({ qint64 n = 0; while (n < i) ++n; n; })",
            "holds:({ for (int k : {1, 2}) {} true; })",
        ]
        for text in texts:
            with self.assertRaisesRegex(ValueError, "lambda or a loop", msg=text):
                Binder(self.model, self.description).bind(ClassRule(name="Crate", checks={"setAt": text}))
        with self.assertRaisesRegex(ValueError, "calls it self"):
            Binder(self.model, self.description).bind(
                ClassRule(name="Crate", checks={"setAt": "within:i,theWrappedObject->size()"}))

    def test_module_that_names_a_check_includes_their_header(self):
        from dataclasses import replace
        named = {"Crate": ClassRule(name="Crate", checks={"setAt": "cells:i,value"})}
        plain = emit.ModuleWriter(replace(self.description, core_library=False), [], [], "test.toml")
        self.assertNotIn("TarnwickBindingChecks.h", plain.includes_header())
        writer = emit.ModuleWriter(replace(self.description, classes=named, core_library=False), [], [], "test.toml")
        self.assertIn('#include "TarnwickBindingChecks.h"\n', writer.includes_header())
        # The core library does not link the binding library that compiles the tests.
        with self.assertRaises(ValueError):
            emit.ModuleWriter(replace(self.description, classes=named), [], [], "test.toml").includes_header()

    def test_core_library_init(self):
        writer = emit.ModuleWriter(self.description, [self.bound["Crate"], self.bound["Tools"]], [], "test.toml")
        init = writer.init_source()
        self.assertNotIn("registerGlobalNamespace", init)
        self.assertIn('registerCPPClass("Crate", "", "Test"', init)
        self.assertIn('Tarnwick::self()->addParentClass("Crate", "Device"', init)
        self.assertIn('registerCPPClass("Tools", "", "Test", TarnwickCreateObject<TarnwickWrapper_Tools>, nullptr',
                      init)
        # A namespace with its own meta object (Q_NAMESPACE) gets it: its enums become the
        # class's enum types. Crate is no namespace, so no other class is given one.
        self.assertIn('module, 0x0);\n  TarnwickBindingSupport::setClassMetaObject("Tools", '
                      '&Tools::staticMetaObject);\n', init)
        self.assertEqual(init.count("setClassMetaObject"), 1)
        self.assertNotIn("TarnwickWrapper_TestBuiltin.h", writer.files())


# Enums of a base class nobody binds (an enum-only base), an unsigned enum spelled through a
# typedef, and a rejected call operator.
ENUM_BASE_SOURCE = r"""
#include <QtCore/qflags.h>

typedef unsigned char byte_t;

class FlagBase {
public:
    enum ModeFlag : byte_t { None = 0, High = 0x80 };
    Q_DECLARE_FLAGS(Mode, ModeFlag)
protected:
    FlagBase() = default;
};

class Port : public FlagBase {
public:
    Port();
    bool open(FlagBase::Mode mode);
    Port& operator()();
};

class Pipe : public FlagBase {
public:
    Pipe(FlagBase::Mode mode);
};

namespace Codes {
    enum Level { Low = 1, Top = 2 };
    Q_DECLARE_FLAGS(Levels, Level)
}

class Link {
public:
    virtual ~Link();
    virtual bool attach(int where);
    virtual void flush();
};

class Wire : public Link {
public:
    Wire();
    using Link::attach;
    bool attach(const char* name);   // the class's own: the virtual stays Link's
};

class Gauge {
public:
    virtual ~Gauge();
protected:
    enum Step { Coarse = 1, Fine = 2, Exact = 4 };
    enum Phase { Rising, Falling };
    virtual void stepped(Step step, int count);
    void phase(Phase phase);
    Phase currentPhase() const;
};

class Meter : public Gauge {
protected:
    void stepped(Gauge::Step step, int count) override;
};
"""


class EnumBaseRules(unittest.TestCase):
    def test_enum_of_unbound_base_lives_in_the_class_that_declares_it_again(self):
        model = parse_with_qt(ENUM_BASE_SOURCE)
        rules = {"Port": ClassRule(name="Port", enums=["ModeFlag"], reject=["operator()"]),
                 "Pipe": ClassRule(name="Pipe")}
        d = Description(path="test.toml", module="Test", package="Test", headers=[], export_macro="EXPORT",
                        export_header="Export.h", pending_classes=[], classes=rules, global_enums=[],
                        polymorphic_handlers=[], list_converters=[], aliases=[])
        binder = Binder(model, d)
        port, pipe = binder.bind(rules["Port"]), binder.bind(rules["Pipe"])
        [(name, enum, flags)] = port.enums
        self.assertEqual((name, enum.keys, flags), ("ModeFlag", [("None", 0), ("High", 128)], ["Mode"]))
        self.assertEqual([(s.name, s.param_key()) for s in port.slots],
                         [("new_Port", ""), ("delete_Port", ""), ("open", "Port::Mode mode")])
        self.assertEqual([(s.name, s.param_key()) for s in pipe.slots if s.name.startswith("new_")],
                         [("new_Pipe", "Port::Mode mode")])

    def test_enum_home_in_a_module_depended_on(self):
        model = parse_with_qt(ENUM_BASE_SOURCE)
        rules = {"Pipe": ClassRule(name="Pipe")}
        d = Description(path="test.toml", module="Test", package="Test", headers=[], export_macro="EXPORT",
                        export_header="Export.h", pending_classes=[], classes=rules, global_enums=[],
                        polymorphic_handlers=[], list_converters=[], aliases=[])
        binder = Binder(model, d, other_known={"Port"}, other_bound={"Port"},
                        other_rules=[ClassRule(name="Port", enums=["ModeFlag"])])
        pipe = binder.bind(rules["Pipe"])
        self.assertEqual([(s.name, s.param_key()) for s in pipe.slots if s.name.startswith("new_")],
                         [("new_Pipe", "Port::Mode mode")])
        self.assertEqual(pipe.enums, [])     # re-declared by its home only

    def test_namespace_flags_and_hidden_virtuals(self):
        model = parse_with_qt(ENUM_BASE_SOURCE)
        rules = {"Codes": ClassRule(name="Codes", enums=["Level"]), "Link": ClassRule(name="Link", shell=True),
                 "Wire": ClassRule(name="Wire", shell=True)}
        d = Description(path="test.toml", module="Test", package="Test", headers=[], export_macro="EXPORT",
                        export_header="Export.h", pending_classes=[], classes=rules, global_enums=[],
                        polymorphic_handlers=[], list_converters=[], aliases=[])
        binder = Binder(model, d)
        [(name, enum, flags)] = binder.bind(rules["Codes"]).enums
        self.assertEqual((name, enum.keys, flags), ("Level", [("Low", 1), ("Top", 2)], ["Levels"]))
        overrides = lambda n: [(o.name, o.fallback) for o in binder.bind(rules[n]).shell_overrides]  # noqa: E731
        self.assertEqual(overrides("Link"), [("attach", "Link"), ("flush", "Link")])
        self.assertEqual(overrides("Wire"), [("flush", "Link")])   # a Python attach never reaches C++ callers


    def test_protected_enum_parameters_are_ints_of_its_values(self):
        """A protected enum can be re-declared, and a protected member taking one takes an int
        the wrapper hands on as the enum, named through the access class, once the value is
        one of the enum's (one returning it gives its int); the shell, a subclass, names it as
        declared."""
        model = parse_with_qt(ENUM_BASE_SOURCE)
        rules = {"Gauge": ClassRule(name="Gauge", shell=True, enums=["Step"]),
                 "Meter": ClassRule(name="Meter", shell=True)}
        d = Description(path="test.toml", module="Test", package="Test", headers=[], export_macro="EXPORT",
                        export_header="Export.h", pending_classes=[], classes=rules, global_enums=[],
                        polymorphic_handlers=[], list_converters=[], aliases=[])
        binder = Binder(model, d)
        gauge, meter = binder.bind(rules["Gauge"]), binder.bind(rules["Meter"])
        [(name, enum, flags)] = gauge.enums
        self.assertEqual((name, enum.keys), ("Step", [("Coarse", 1), ("Fine", 2), ("Exact", 4)]))
        slots = {s.name: s for s in gauge.slots}
        self.assertEqual([(p.type, p.protected_enum) for p in slots["stepped"].params], [("int", "Step"), ("int", None)])
        self.assertEqual([c.names for c in slots["stepped"].checks], [["step == 1 || step == 2 || step == 4"]])
        self.assertEqual([c.names for c in slots["phase"].checks], [["phase >= 0 && phase <= 1"]])
        self.assertIn("static_cast<void (Gauge::*)(TarnwickProtectedAccess_Gauge::Step, int)>(&TarnwickProtectedAccess_"
                      "Gauge::stepped))(static_cast<TarnwickProtectedAccess_Gauge::Step>(step), count)",
                      slottext.body(gauge, slots["stepped"]))
        [base_call] = [s for s in meter.slots if s.name == "py_q_stepped"]
        self.assertIn("(static_cast<TarnwickProtectedAccess_Meter::Step>(step), count)", slottext.body(meter, base_call))
        self.assertEqual([(o.name, o.argument_types, [p.type for p in o.params]) for o in meter.shell_overrides],
                         [("stepped", ["", "Gauge::Step", "int"], ["Gauge::Step", "int"])])
        # A protected enum result reaches Python as its int value.
        current = slots["currentPhase"]
        self.assertEqual((slottext.result_type(gauge, current), current.result.protected_enum), ("int", "Phase"))
        self.assertIn("return int((theWrappedObject->*static_cast<TarnwickProtectedAccess_Gauge::Phase (Gauge::*)() "
                      "const>(&TarnwickProtectedAccess_Gauge::currentPhase))());", slottext.body(gauge, current))


# A QObject class whose Qt slot and property setter a description checks.
CHECKED_QOBJECT_SOURCE = r"""
#include <QtCore/qobject.h>
class Grid : public QObject {
    Q_OBJECT
    Q_PROPERTY(int rows READ rows WRITE setRows)
    Q_PROPERTY(int columns READ columns WRITE setColumns)
    Q_PROPERTY(QString title READ title)
public:
    struct Cell { Q_GADGET Q_PROPERTY(int size READ size WRITE setSize) public: int size() const; void setSize(int); };
    int rows() const;
    void setRows(int rows);
    int columns() const;
    void setColumns(int columns);
    QString title() const;
public Q_SLOTS:
    void removeRow(int row);
    void clear();
};
"""


class CheckedQObjectRules(unittest.TestCase):
    def test_checked_qt_slots_get_slots_and_properties_name_their_accessors(self):
        """A Qt slot the description checks gets a wrapper slot (found before the meta
        object's); each property records the getter and setter its READ and WRITE name, which
        the runtime calls for a read or write of it (their checks are theirs): no slot of its own."""
        model = parse_with_qt(CHECKED_QOBJECT_SOURCE)
        self.assertEqual(model.classes["Grid"].properties, {"rows": "setRows", "columns": "setColumns", "title": ""})
        self.assertEqual(model.classes["Grid"].property_readers, {"rows": "rows", "columns": "columns", "title": "title"})
        rule = ClassRule(name="Grid", checks={"removeRow": "holds:row < int.max", "setRows": "holds:rows < 100",
                                              "title": "requires:isWindowType"})
        d = Description(path="test.toml", module="Test", package="Test", headers=[], export_macro="EXPORT",
                        export_header="Export.h", pending_classes=[], classes={"Grid": rule}, global_enums=[],
                        polymorphic_handlers=[], list_converters=[], aliases=[])
        grid = Binder(model, d).bind(rule)
        slots = {s.name: s for s in grid.slots}
        self.assertNotIn("clear", slots)                    # unchecked: Qt's meta object serves it
        self.assertEqual([[checktext.cpp(n) for n in c.names] for c in slots["removeRow"].checks], [["row < INT_MAX"]])
        self.assertEqual([[checktext.cpp(n) for n in c.names] for c in slots["setRows"].checks], [["rows < 100"]])
        self.assertFalse([n for n in slots if n.startswith(("py_set_", "py_get_"))])
        self.assertEqual([(p.name, p.getter, p.setter) for p in grid.property_accessors],
                         [("columns", "columns", "setColumns"), ("rows", "rows", "setRows"), ("title", "title", "")])
        # The init hands them over as one static table of the class.
        init = emit.ModuleWriter(d, [grid], [], "test.toml").init_source()
        self.assertIn('static const char* const propertyAccessors_Test_Grid[] = {\n'
                      '  "columns", "columns", "setColumns",\n  "rows", "rows", "setRows",\n  "title", "title", "",\n};',
                      init)
        self.assertEqual(init.count("addPropertyAccessors("), 1)
        self.assertIn("addPropertyAccessors(&Grid::staticMetaObject, propertyAccessors_Test_Grid, 3);", init)


# A class Qt declares only as a member alias of another.
ALIAS_SOURCE = r"""
class Point {
public:
    Point(int id = -1);
    int id() const;
};

class Touch {
public:
    using TouchPoint = Point;
    typedef Point OldPoint;
};
"""


class AliasClassRules(unittest.TestCase):
    def test_an_alias_the_description_names_is_a_class_over_its_target(self):
        model = parse_with_qt(ALIAS_SOURCE)
        self.assertEqual(model.class_aliases, {"Touch::TouchPoint": "Point", "Touch::OldPoint": "Point"})
        rules = {n: ClassRule(name=n, shell=True, implicit_copy=True) for n in ("Point", "Touch::TouchPoint")}
        d = Description(path="test.toml", module="Test", package="Test", headers=[], export_macro="EXPORT",
                        export_header="Export.h", pending_classes=[], classes=rules, global_enums=[],
                        polymorphic_handlers=[], list_converters=[], aliases=[])
        binder = Binder(model, d)
        touch = binder.bind(rules["Touch::TouchPoint"])
        self.assertEqual(touch.base_name, "Point")
        # C++'s implicit members: a default and a copy constructor, the destructor; the
        # target's members reach Python through the base.
        self.assertEqual([(s.name, s.param_key()) for s in touch.slots],
                         [("new_Touch__TouchPoint", ""), ("new_Touch__TouchPoint", "Touch::TouchPoint other"),
                          ("delete_Touch__TouchPoint", "")])
        self.assertIn("class TarnwickShell_Touch__TouchPoint : public Touch::TouchPoint",
                      emit.ModuleWriter(d, [], [], "test.toml").class_header(touch))
        self.assertNotIn("Touch::OldPoint", model.classes)    # an alias nobody names stays one


# Byte buffers handed over with their length, to slots and to Python overrides.
BUFFER_SOURCE = r"""
#include <QtCore/qglobal.h>

class Sink {
public:
    Sink();
    virtual ~Sink();
    bool get(char* c);
    virtual qint64 pull(char* data, qint64 maxlen);
    virtual qint64 push(const char* data, qint64 len) = 0;
};
"""


class BufferRules(unittest.TestCase):
    def test_buffers_of_slots_and_overrides(self):
        model = parse_with_qt(BUFFER_SOURCE)
        rule = ClassRule(name="Sink", shell=True, checks={"get": "buffer:c,1", "pull": "buffer:data,maxlen",
                                                          "push": "buffer:data,len"})
        d = Description(path="test.toml", module="Test", package="Test", headers=[], export_macro="EXPORT",
                        export_header="Export.h", pending_classes=[], classes={"Sink": rule}, global_enums=[],
                        polymorphic_handlers=[], list_converters=[], aliases=[])
        sink = Binder(model, d).bind(rule)
        get = [s for s in sink.slots if s.name == "get"][0]
        self.assertEqual(slottext.declared(get.params)[0].type, "PyObject*")
        self.assertEqual(slottext.result_type(sink, get), "bool")   # the function's own: the buffer throws
        body = slottext.body(sink, get)
        self.assertIn("TarnwickByteBuffer tarnwickBuffer_c(c, true);", body)   # writable bytes only
        self.assertIn('tarnwickBuffer_c.requireLength(1, "get(char*)");', body)
        self.assertIn("theWrappedObject->get(tarnwickBuffer_c.data())", body)
        push = [s for s in sink.slots if s.name == "py_q_push"][0]
        self.assertIn("TarnwickByteBuffer tarnwickBuffer_data(data, false);", slottext.body(sink, push))
        writer = emit.ModuleWriter(d, [], [], "test.toml")
        overrides = {o.name: o for o in sink.shell_overrides}
        self.assertEqual((overrides["pull"].buffer, overrides["push"].buffer), (0, 0))
        pull = writer.override_definition(sink, overrides["pull"])
        self.assertIn("tarnwickTypes, false, nullptr, nullptr, 1, true};", pull)   # a writable view
        self.assertIn("? qBound<qint64>(-1, tarnwickResult, maxlen) : Sink::pull(data, maxlen);", pull)
        self.assertIn("tarnwickTypes, false, nullptr, nullptr, 1, false};",
                      writer.override_definition(sink, overrides["push"]))   # bytes

    def test_rejected_virtual_stays_cpp_in_the_shell(self):
        model = parse_with_qt(BUFFER_SOURCE.replace("bool get(char* c);", "bool get(char* c);\n"
                                                    "    virtual void hook(int id, void* data);"))
        rule = ClassRule(name="Sink", shell=True, reject=["hook", "pull(char*, qint64)"])
        d = Description(path="test.toml", module="Test", package="Test", headers=[], export_macro="EXPORT",
                        export_header="Export.h", pending_classes=[], classes={"Sink": rule}, global_enums=[],
                        polymorphic_handlers=[], list_converters=[], aliases=[])
        sink = Binder(model, d).bind(rule)
        self.assertEqual([o.name for o in sink.shell_overrides], ["push"])
        self.assertFalse({"hook", "pull", "py_q_hook", "py_q_pull"} & {s.name for s in sink.slots})

    def test_virtual_rejected_in_a_base_stays_cpp_until_declared_again(self):
        """A subclass's shell leaves the base's rejected virtual to C++; a class that declares it
        again makes it its own, with a plain slot and an override."""
        model = parse_with_qt(BUFFER_SOURCE + "class Tap : public Sink { public: Tap(); };\n"
                              "class Valve : public Sink { public: Valve();\n"
                              "    qint64 pull(char* data, qint64 maxlen) override; };\n")
        rules = {n: ClassRule(name=n, shell=True) for n in ("Tap", "Valve")}
        rules["Sink"] = ClassRule(name="Sink", shell=True, reject=["pull"])
        d = Description(path="test.toml", module="Test", package="Test", headers=[], export_macro="EXPORT",
                        export_header="Export.h", pending_classes=[], classes=rules, global_enums=[],
                        polymorphic_handlers=[], list_converters=[], aliases=[])
        binder = Binder(model, d)
        self.assertEqual([o.name for o in binder.bind(rules["Tap"]).shell_overrides], ["push"])
        valve = binder.bind(rules["Valve"])
        self.assertEqual([(o.name, o.fallback) for o in valve.shell_overrides], [("pull", "Valve"), ("push", None)])
        self.assertEqual([s.name for s in valve.slots if "pull" in s.name], ["pull", "py_q_pull"])

    def test_guarded_fallback_returns_when_entered_again(self):
        model = parse_with_qt(BUFFER_SOURCE.replace("bool get(char* c);", "bool get(char* c);\n"
                                                    "    virtual void hook(int id);"))
        rule = ClassRule(name="Sink", shell=True, guard_fallback=["hook"])
        d = Description(path="test.toml", module="Test", package="Test", headers=[], export_macro="EXPORT",
                        export_header="Export.h", pending_classes=[], classes={"Sink": rule}, global_enums=[],
                        polymorphic_handlers=[], list_converters=[], aliases=[])
        sink = Binder(model, d).bind(rule)
        writer = emit.ModuleWriter(d, [], [], "test.toml")
        overrides = {o.name: o for o in sink.shell_overrides}
        hook = writer.override_definition(sink, overrides["hook"])
        self.assertIn("if (tarnwickInFallback == this) {\n      return;\n    }\n", hook)
        self.assertLess(hook.index("tarnwickInFallback = this;"), hook.index("Sink::hook(id);"))
        self.assertNotIn("tarnwickInFallback", writer.override_definition(sink, overrides["pull"]))


    def test_value_without_constructor_slots_registers_its_meta_type(self):
        model = parse_with_qt("class Format { public: Format(); int bits() const; private: int b; };\n"
                              "class Sealed { public: Sealed(int); private: int s; };\n"
                              "class Face { public: int bits() const; };\n")   # reads a subclass's data
        rules = {n: ClassRule(name=n, constructors=False) for n in ("Format", "Sealed", "Face")}
        d = Description(path="test.toml", module="Test", package="Test", headers=[], export_macro="EXPORT",
                        export_header="Export.h", pending_classes=[], classes=rules, global_enums=[],
                        polymorphic_handlers=[], list_converters=[], aliases=[])
        binder = Binder(model, d)
        bound = [binder.bind(r) for r in rules.values()]
        # Sealed has no default constructor, a copy of Face would hold nothing.
        self.assertEqual([b.registers_meta_type for b in bound], [True, False, False])
        self.assertFalse([s for b in bound for s in b.slots if s.name.startswith("new_")])
        init = emit.ModuleWriter(d, bound, [], "test.toml").init_source()
        self.assertIn("(void)QMetaType::fromType<Format>().id();", init)
        self.assertEqual(init.count("QMetaType::fromType"), 1)

    def test_pending_qobject_classes_are_named_to_the_runtime(self):
        """Objects of a QObject class no init registers yet reach Python through pointers of
        that name: the runtime must know them as QObjects to wrap them by their meta object."""
        model = parse_with_qt("#include <QtCore/qabstractitemmodel.h>\n"
                              "class Panel : public QAbstractListModel { public: Panel(); };\n"
                              "class Item { public: Panel* panel() const; QModelIndex index() const; };\n")
        rules = {"Item": ClassRule(name="Item")}
        d = Description(path="test.toml", module="Test", package="Test", headers=[], export_macro="EXPORT",
                        export_header="Export.h", pending_classes=["QModelIndex", "Panel", "QAbstractItemModel"],
                        classes=rules, global_enums=[], polymorphic_handlers=[], list_converters=[], aliases=[])
        binder = Binder(model, d)
        bound = [binder.bind(rules["Item"])]
        self.assertEqual(binder.pending_qobjects(), ["Panel", "QAbstractItemModel"])
        init = emit.ModuleWriter(d, bound, [], "test.toml", pending_qobjects=binder.pending_qobjects()).init_source()
        line = 'Tarnwick::self()->registerQObjectClassNames(QStringList{"Panel", "QAbstractItemModel"});'
        self.assertLess(init.index(line), init.index('registerCPPClass("Item"'))



# A factory whose caller cannot do without the object it asks for.
FACTORY_SOURCE = r"""
#include <QtCore/qobject.h>

class Maker : public QObject {
public:
    Maker();
    virtual QObject* make(int kind);
    virtual QObject* build(int kind) = 0;
    virtual int count();
};
"""


class NullFallbackRules(unittest.TestCase):
    def bind(self, rule, others=None):
        model = parse_with_qt(FACTORY_SOURCE)
        d = Description(path="test.toml", module="Test", package="Test", headers=[], export_macro="EXPORT",
                        export_header="Export.h", pending_classes=[], classes=dict(others or {}, Maker=rule),
                        global_enums=[], polymorphic_handlers=[], list_converters=[], aliases=[])
        return d, Binder(model, d, other_known=["QObject"]).bind(rule)

    def test_a_null_python_result_runs_the_cpp_implementation(self):
        d, maker = self.bind(ClassRule(name="Maker", shell=True, null_falls_back=["make"]))
        overrides = {o.name: o for o in maker.shell_overrides}
        self.assertEqual((overrides["make"].null_falls_back, overrides["count"].null_falls_back), (True, False))
        text = emit.ModuleWriter(d, [], [], "test.toml").override_definition(maker, overrides["make"])
        self.assertIn("tarnwickTypes, true, nullptr, nullptr};", text)   # the result passes to C++
        self.assertIn("tarnwickSite.call(_instanceWrapper, tarnwickArgs, tarnwickResult) && tarnwickResult) {\n"
                      "    return tarnwickResult;\n  }\n  return Maker::make(kind);\n", text)

    def test_a_null_item_below_the_count_gets_a_stand_in(self):
        d, maker = self.bind(ClassRule(name="Maker", shell=True, counted_by={"make": "count"}),
                             {"QObject": ClassRule(name="QObject", shell=True)})   # the stand-in's class
        overrides = {o.name: o for o in maker.shell_overrides}
        self.assertEqual((overrides["make"].counted_by, overrides["build"].counted_by), (("count", "kind", "QObject"),
                                                                                          None))
        text = emit.ModuleWriter(d, [], [], "test.toml").override_definition(maker, overrides["make"])
        self.assertIn("    if (tarnwickResult || kind < 0 || kind >= this->count()) {\n      return tarnwickResult;\n"
                      "    }\n    TarnwickBindingSupport::reportNullBelowCount(\"make\", \"count\", kind);\n"
                      "    static TarnwickShell_QObject tarnwickStandIn;\n    return &tarnwickStandIn;\n  }\n"
                      "  return Maker::make(kind);\n", text)

    def test_only_pointer_results_with_an_implementation(self):
        for name in ("count", "build"):
            with self.subTest(name), self.assertRaisesRegex(ValueError, "null_falls_back names %s" % name):
                self.bind(ClassRule(name="Maker", shell=True, null_falls_back=[name]))


# Texts and numbers by non-const reference; an object a base's slot hands to C++.
ARGUMENT_SOURCE = r"""
#include <QtCore/qstring.h>

class Item { public: virtual ~Item(); };
class Checker {
public:
    Checker();
    virtual ~Checker();
    virtual int check(QString& text, int& pos, const QString& name, QPalette& palette) const;
    virtual void tidy(QString& text) const;
    virtual bool ask(const QString& question, QString* answer);
    virtual void add(Item* item) = 0;
};
class Pile : public Checker {
public:
    Pile();
    void add(Item* thing) override;
};
"""


class ArgumentRules(unittest.TestCase):
    def test_in_out_and_taken_arguments_of_overrides(self):
        model = parse_with_qt(ARGUMENT_SOURCE.replace("QPalette&", "Item&"))
        rules = {"Checker": ClassRule(name="Checker", shell=True, ownership={"add.item": "cpp"}),
                 "Pile": ClassRule(name="Pile", shell=True), "Item": ClassRule(name="Item")}
        d = Description(path="test.toml", module="Test", package="Test", headers=[], export_macro="EXPORT",
                        export_header="Export.h", pending_classes=[], classes=rules, global_enums=[],
                        polymorphic_handlers=[], list_converters=[], aliases=[])
        binder = Binder(model, d)
        checker, pile = binder.bind(rules["Checker"]), binder.bind(rules["Pile"])
        # Only texts and numbers Python cannot change in place are in-out; the types stay as declared.
        found = {o.name: (o.argument_types, o.in_out, o.taken) for o in checker.shell_overrides}
        self.assertEqual(found["check"], (["int", "QString&", "int&", "const QString&", "Item&"], [0, 1], []))
        self.assertEqual(found["tidy"], (["", "QString&"], [0], []))
        # The item the introducing class's slot hands over is taken in every shell, whatever
        # the implementing class names the parameter.
        self.assertEqual(found["add"][2], [0])
        self.assertEqual([(o.name, o.taken) for o in pile.shell_overrides if o.taken], [("add", [0])])
        writer = emit.ModuleWriter(d, [], [], "test.toml")
        overrides = {o.name: o for o in checker.shell_overrides}
        self.assertIn("tarnwickTypes, false, nullptr, nullptr, 0, false, 0x6u};",
                      writer.override_definition(checker, overrides["check"]))
        self.assertIn("tarnwickTypes, false, nullptr, nullptr, 0, false, 0x0u, 0x2u};",
                      writer.override_definition(checker, overrides["add"]))
        # A text written through a pointer is no argument of Python's: it comes back with the result.
        self.assertEqual(overrides["ask"].out, [1])
        self.assertIn("tarnwickTypes, false, nullptr, nullptr, 0, false, 0x0u, 0x0u, 0x4u};",
                      writer.override_definition(checker, overrides["ask"]))
        for name in ("ask", "py_q_ask"):
            ask = [s for s in checker.slots if s.name == name][0]
            self.assertEqual([p.name for p in slottext.declared(ask.params)], ["question"])
            self.assertTrue(ask.result.through_python)
            self.assertIn("tarnwickResultWithTexts(", slottext.body(checker, ask))


# Overrides of a class below a class with a further base (QRasterWindow below
# QPaintDeviceWindow, which is also a QPaintDevice); statics of a nested class.
VTABLE_SOURCE = r"""
class Canvas {
public:
    virtual ~Canvas();
    virtual int depth() const;
    virtual int metric(int m) const;
    virtual int dpi() const;
};
class Frame { public: virtual ~Frame(); virtual void show(); };
class Pane : public Frame, public Canvas { protected: int metric(int m) const override; };
class Board : public Pane { protected: int dpi() const override; virtual void glow(); };
class Sheet { public: class Cell { public: static Cell make(int n = 1); }; };
"""


class NestingRules(unittest.TestCase):
    def test_further_base_entries_follow_the_whole_primary_chain(self):
        model = parse_with_qt(VTABLE_SOURCE)
        rule = ClassRule(name="Board", shell=True)
        d = Description(path="test.toml", module="Test", package="Test", headers=[], export_macro="EXPORT",
                        export_header="Export.h", pending_classes=[], classes={"Board": rule}, global_enums=[],
                        polymorphic_handlers=[], list_converters=[], aliases=[])
        board = Binder(model, d).bind(rule)
        # Frame's entries, Pane's and Board's own (overrides of Canvas's among them), then
        # what only Canvas's table holds.
        self.assertEqual([(o.name, o.fallback) for o in board.shell_overrides],
                         [("show", "Frame"), ("metric", "Pane"), ("dpi", "Board"), ("glow", "Board"),
                          ("depth", "Canvas")])

    def test_static_of_a_nested_class(self):
        model = parse_with_qt(VTABLE_SOURCE)
        rule = ClassRule(name="Sheet::Cell")
        d = Description(path="test.toml", module="Test", package="Test", headers=[], export_macro="EXPORT",
                        export_header="Export.h", pending_classes=[], classes={"Sheet::Cell": rule}, global_enums=[],
                        polymorphic_handlers=[], list_converters=[], aliases=[])
        cell = Binder(model, d).bind(rule)
        # The runtime reads the class name's "__" as the nested class's "::".
        self.assertIn(("static_Sheet__Cell_make", 2), [(s.name, s.meta_count()) for s in cell.slots])


# A value pointing into a QObject it does not own, and calls Qt requires in pairs.
LIFETIME_SOURCE = r"""
#include <QtCore/qobject.h>

class Board : public QObject {
public:
    Board();
    void beginEdit();
    bool beginMove(int to);
    void endEdit();
    void endMove();
    int size() const;
};

class Cursor {
public:
    Cursor();
    const Board* board() const;
    int position() const;
};
"""


class LifetimeRules(unittest.TestCase):
    @classmethod
    def setUpClass(cls):
        cls.model = parse_with_qt(LIFETIME_SOURCE)

    def bind(self, init_includes=(), **rules):
        rules = {n: ClassRule(name=n, **keys) for n, keys in rules.items()}
        d = Description(path="test.toml", module="Test", package="Test", headers=[], export_macro="EXPORT",
                        export_header="Export.h", pending_classes=["QObject"], classes=rules, global_enums=[],
                        polymorphic_handlers=[], list_converters=[], aliases=[], init_includes=list(init_includes))
        binder = Binder(self.model, d)
        bound = [binder.bind(r) for r in rules.values()]
        return {b.name: b for b in bound}, emit.ModuleWriter(d, bound, [], "test.toml").init_source()

    def test_a_watch_function_of_an_init_include(self):
        _, init = self.bind(init_includes=["test/Holding.h"], Cursor={"watch": "Holding::boardOf"})
        self.assertIn('#include "test/Holding.h"\n', init)
        self.assertIn("static QObject* watchedObject_Test_Cursor(const void* value)\n{\n  return const_cast<QObject*>("
                      "static_cast<const QObject*>(Holding::boardOf(*static_cast<const Cursor*>(value))));\n}", init)
        with self.assertRaisesRegex(ValueError, "init_includes"):
            self.bind(Cursor={"watch": "Holding::boardOf"})

    def test_watched_object_and_paired_calls(self):
        pairs = {"beginEdit": "opens", "beginMove": "opens", "endEdit": "closes:beginEdit",
                 "endMove": "closes:beginMove"}
        bound, init = self.bind(Board={"checks": pairs}, Cursor={"watch": "board",
                                                                 "checks": {"position": "requires:isValid|isNull"}})
        self.assertIn("static QObject* watchedObject_Test_Cursor(const void* value)\n{\n  return const_cast<QObject*>("
                      "static_cast<const QObject*>(static_cast<const Cursor*>(value)->board()));\n}", init)
        self.assertIn('registerCPPClass("Cursor", "", "Test", TarnwickCreateObject<TarnwickWrapper_Cursor>, nullptr, '
                      'module, 0x0);\n  TarnwickBindingSupport::setWatchedObjectCallback("Cursor", '
                      'watchedObject_Test_Cursor);', init)
        self.assertEqual(init.count("setWatchedObjectCallback"), 1)
        board = bound["Board"]
        bodies = {s.name: slottext.body(board, s) for s in board.slots}
        self.assertEqual(bodies["beginEdit"], 'theWrappedObject->beginEdit();\n  '
                                              'TarnwickPairedCalls::open(theWrappedObject, "beginEdit");')
        self.assertEqual(bodies["beginMove"], 'const bool tarnwickOpened = theWrappedObject->beginMove(to);\n  '
                                              'if (tarnwickOpened) {\n    TarnwickPairedCalls::open('
                                              'theWrappedObject, "beginMove");\n  }\n  return tarnwickOpened;')
        cursor = bound["Cursor"]
        [position] = [s for s in cursor.slots if s.name == "position"]
        self.assertEqual(slottext.body(cursor, position),
                         'if (!(theWrappedObject->isValid() || theWrappedObject->isNull())) {\n    throw TarnwickRefusal(PyExc_RuntimeError, '
                         '"position(): not allowed while isValid() or isNull() is false");\n  }\n  '
                         'return theWrappedObject->position();')
        self.assertEqual(bodies["endMove"], 'TarnwickPairedCalls::close(theWrappedObject, "beginMove", "endMove()");'
                                            '\n  return theWrappedObject->endMove();')

    def test_description_errors(self):
        wrong = [
            {"Cursor": {"watch": "position"}},          # not a pointer
            {"Cursor": {"watch": "missing"}},
            {"Board": {"watch": "size"}},               # a QObject watches itself
            {"Board": {"checks": {"size": "opens"}}},   # an opener returns void or bool
            {"Board": {"checks": {"endEdit": "closes"}}},
            {"Board": {"checks": {"size": "requires:is Valid"}}},
            {"Board": {"checks": {"size": "holds:"}}},
            {"Board": {"checks": {"size": "fits:qint64(1),"}}},
        ]
        for rules in wrong:
            with self.subTest(rules=rules):
                with self.assertRaises(ValueError):
                    self.bind(**rules)


# The truth value and the protocol flags a class gets without the description naming them.
PROTOCOL_SOURCE = r"""
class Bag {
public:
    bool isEmpty(int filter = 0) const;   // a defaulted parameter still makes a test
    bool isValid() const;
    bool isNull() const;
    Bag& operator-=(const Bag& o);
    bool operator<(const Bag& o) const;
    Bag operator~() const;
};
class Stamp { public: bool isNull() const; bool isValid() const; };
class Mark : public Stamp {};             // inherits its test
class Dial { public: bool isEmpty(int filter) const; int isValid() const; };   // neither is a test
class Lock { public: void unlock(); };
class Stroke {                            // made without its source, it holds nothing to read
public:
    bool isValid() const;
    double width() const;
    void setWidth(double w);
    static Stroke make();
    int kept;
    int hidden;
};
"""


class ProtocolRules(unittest.TestCase):
    def test_truth_value_and_flags(self):
        model = cppmodel.parse([], extra_source=PROTOCOL_SOURCE)
        with tempfile.TemporaryDirectory() as folder:
            with open(os.path.join(folder, "Lock.h"), "w") as f:
                f.write("  PyObject* __enter__(Lock* lock) { return nullptr; }\n"
                        "  void __exit__(Lock* lock, PyObject* a, PyObject* b, PyObject* c) {}\n")
            cases = [
                # (class, description keys, test behind __nonzero__, protocolFlags)
                ("Bag", {}, "isEmpty", 0xe0000800),
                ("Bag", {"nonzero": "isNull"}, "isNull", 0xe0000800),
                ("Bag", {"nonzero": False, "flags": 0x2}, None, 0x2),
                ("Stamp", {}, "isValid", 0x80000000),
                ("Mark", {}, "isValid", 0x80000000),
                ("Dial", {}, None, 0x0),
                ("Lock", {"hand_written": "Lock.h"}, None, 0x800000),
            ]
            for name, keys, test, flags in cases:
                rule = ClassRule(name=name, to_string="none", **keys)
                d = Description(path=os.path.join(folder, "test.toml"), module="Test", package="Test", headers=[],
                                export_macro="EXPORT", export_header="Export.h", pending_classes=[],
                                classes={name: rule}, global_enums=[], polymorphic_handlers=[], list_converters=[],
                                aliases=[])
                b = Binder(model, d).bind(rule)
                truth = [s for s in b.slots if s.name == "__nonzero__"]
                self.assertEqual(truth[0].member if truth else None, test, (name, keys))
                self.assertEqual(b.flags, flags, (name, keys))
        stamp = Binder(model, d).bind(ClassRule(name="Stamp"))
        bag = Binder(model, d).bind(ClassRule(name="Bag", to_string="none"))
        self.assertEqual([slottext.body(x, x.slots[-1]) for x in (stamp, bag)],
                         ["return obj->isValid();", "return !obj->isEmpty();"])
        with self.assertRaises(ValueError):
            Binder(model, d).bind(ClassRule(name="Bag", nonzero="!obj->isEmpty()"))

    def test_inert_members_and_rejected_fields(self):
        model = cppmodel.parse([], extra_source=PROTOCOL_SOURCE)
        rule = ClassRule(name="Stroke", to_string="none", inert_unless="isValid", reject=["py_get_hidden"])
        d = Description(path="test.toml", module="Test", package="Test", headers=[], export_macro="EXPORT",
                        export_header="Export.h", pending_classes=[], classes={"Stroke": rule}, global_enums=[],
                        polymorphic_handlers=[], list_converters=[], aliases=[])
        b = Binder(model, d).bind(rule)
        bodies = {s.name: slottext.body(b, s) for s in b.slots}
        guard = "if (!(theWrappedObject->isValid())) {\n    %s\n  }\n  "
        self.assertEqual(bodies["width"], guard % "return {};" + "return theWrappedObject->width();")
        self.assertEqual(bodies["setWidth"], guard % "return;" + "return theWrappedObject->setWidth(w);")
        self.assertEqual(bodies["isValid"], "return theWrappedObject->isValid();")   # the test itself
        self.assertEqual(bodies["static_Stroke_make"], "return Stroke::make();")   # no object
        # One member alone, by the test or a C++ test of the object.
        one = ClassRule(name="Stroke", to_string="none",
                        checks={"width": "inert:not self.kept", "setWidth": "inert:isValid"})
        b = Binder(model, d).bind(one)
        bodies = {s.name: slottext.body(b, s) for s in b.slots}
        self.assertTrue(bodies["width"].startswith("if (!(!theWrappedObject->kept)) {\n    return {};\n  }"))
        self.assertTrue(bodies["setWidth"].startswith(guard % "return;"))
        self.assertEqual(bodies["static_Stroke_make"], "return Stroke::make();")
        b = Binder(model, d).bind(rule)
        # A field's getter is left out by its slot name, as its setter is.
        self.assertEqual([s.name for s in b.slots if s.name.startswith("py_")],
                         ["py_set_hidden", "py_set_kept", "py_get_kept"])

    def test_text_forms(self):
        model = parse_with_qt(TEXT_SOURCE)
        d = Description(path="test.toml", module="Test", package="Test", headers=[], export_macro="EXPORT",
                        export_header="Export.h", pending_classes=[], classes={}, global_enums=[],
                        polymorphic_handlers=[], list_converters=[], aliases=[])
        cases = [
            # (class, to_string, what py_toString streams into the QDebug, or None for no slot)
            ("Tag", None, "*obj"),
            ("Note", None, "obj"),       # only a pointer operator: the typed pointer goes through it
            ("Item", None, "obj"),       # a pointer operator without const counts too
            ("Note", "qdebug", "obj"),
            ("Note", "none", None),
            ("Note", "pointer", "static_cast<const void*>(obj)"),
            ("Bare", None, None),
        ]
        for name, how, shown in cases:
            b = Binder(model, d).bind(ClassRule(name=name, to_string=how))
            text = [slottext.body(b, s) for s in b.slots if s.name == "py_toString"]
            self.assertEqual(text, [] if shown is None else ["QString result;\n  {\n    QDebug d(&result);\n"
                                                              "    d << %s;\n  }\n  return result;" % shown], name)
        with self.assertRaises(ValueError):
            Binder(model, d).bind(ClassRule(name="Bare", to_string="qdebug"))
        # A text Qt can give only in some state: outside it the slot answers no text, for which
        # the runtime shows its generic one.
        b = Binder(model, d).bind(ClassRule(name="Tag", checks={"py_toString": "inert:self.ready()"}))
        text = [slottext.body(b, s) for s in b.slots if s.name == "py_toString"]
        self.assertEqual(text[0].split("QString result;")[0], "if (!(obj->ready())) {\n    return {};\n  }\n  ")
        with self.assertRaises(ValueError):
            Binder(model, d).bind(ClassRule(name="Tag", checks={"py_toString": "index:i"}))


# A class whose checks the description writes in the check notation.
NOTATION_SOURCE = """
#include <QtCore/qstring.h>
class Dial {
public:
    enum Mode { Off, On };
    int count() const;
    Dial* next() const;
    void setRange(int first, int last, const QString& label, Dial* other, Mode mode, double scale);
    int limit;
protected:
    bool busy() const;
};
"""


class CheckNotation(unittest.TestCase):
    """A check's test is parsed and its names resolved against the headers when the module is
    generated; the emitter prints the C++."""

    @classmethod
    def setUpClass(cls):
        cls.model = parse_with_qt(NOTATION_SOURCE)

    def bind(self, text, path="dial.toml"):
        rule = ClassRule(name="Dial", checks={"setRange": text})
        d = Description(path=path, module="Test", package="Test", headers=[], export_macro="EXPORT",
                        export_header="Export.h", pending_classes=[], classes={"Dial": rule}, global_enums=[],
                        polymorphic_handlers=[], list_converters=[], aliases=[])
        b = Binder(self.model, d).bind(rule)
        return slottext.body(b, next(s for s in b.slots if s.name == "setRange"))

    def test_tests_print_as_cpp(self):
        cases = [
            ("holds:0 <= first and first <= last and last < self.count()",
             "0 <= first && first <= last && last < theWrappedObject->count()"),
            # A pointer's members through ->, null, not around what is not a single operand.
            ("holds:not other or (other.next() != self and other.next() != null)",
             "!other || (other->next() != theWrappedObject && other->next() != nullptr)"),
            ("holds:not (first > last) and not self.busy()",
             "!(first > last) && !(theWrappedObject->*&TarnwickProtectedAccess_Dial::busy)()"),
            ("holds:mode == Dial.On and label.size() <= (1 << 16)", "mode == Dial::On && label.size() <= (1 << 16)"),
            ("holds:last < int.max and first != int.min and self.limit > max(first, 1)",
             "last < INT_MAX && first != INT_MIN && theWrappedObject->limit > qMax(first, 1)"),
            # Arithmetic is computed in qint64, unless floating or of literals alone.
            ("holds:first + last - 1 <= 2 * last and scale * 2 > first and last << 2 > 1 << 40",
             "qint64(first) + last - 1 <= qint64(2) * last && scale * 2 > first && qint64(last) << 2 > qint64(1) << 40"),
            ("holds:layout_item(self, other)", "TarnwickBindingChecks::layoutCanTakeItem(theWrappedObject, other)"),
        ]
        for text, cpp in cases:
            with self.subTest(text):
                self.assertTrue(self.bind(text).startswith("if (!(%s)) {" % cpp), self.bind(text))
        self.assertIn("if (!TarnwickIntGeometry::fits(qint64(first) + (qint64(last) - first) - 1))",
                      self.bind("rect:first, last, last - first, 4"))

    def test_unknown_names_and_cpp_are_refused(self):
        cases = [
            ("holds:count > 0", "names count, which is neither a parameter"),
            ("holds:self.size() > first", "Dial has no member size"),
            ("holds:other.count(first) > 0", "Dial has no member count taking 1"),
            ("holds:label.width() > 0", "QString has no member width"),
            ("holds:first.x() > 0", "knows no members of int"),
            ("holds:mode == Dial.Sideways", "Dial has no enum value Sideways"),
            ("holds:mode == Gauge.On", "Gauge names no class"),
            ("holds:first < last < 3", "do not chain"),
            ("holds:unknown(first)", "no named check"),
            ("within:first,self.size()", "Dial has no member size"),
            # C++ is not of the notation: lambdas of any capture list, loops, casts, strings.
            ("holds:[role](const QModelRoleData& d) { return d.role() == role; }", "lambda or a loop"),
            ("holds:[&first]{ return first > 0; }()", "lambda or a loop"),
            ("holds:first > 0 && last > 0", "not of the check notation"),
            ("holds:other->next()", "unexpected '>'"),
            ("holds:static_cast<int>(scale) > 0", "names static_cast"),
            ('holds:self.inherits("QObject")', "not of the check notation"),
            ("holds:(self.busy(), first > 0)", "expected"),
        ]
        for text, message in cases:
            with self.subTest(text):
                with self.assertRaisesRegex(ValueError, message) as raised:
                    self.bind(text)
                if "lambda" not in message:
                    self.assertIn("dial.toml: class Dial, check %r for setRange(" % text, str(raised.exception))

    def test_an_unknown_name_names_the_line_of_its_description(self):
        with tempfile.TemporaryDirectory() as folder:
            path = os.path.join(folder, "dial.toml")
            with open(path, "w") as f:
                f.write('[class.Dialer]\n[class.Dialer.checks]\nsetRange = "holds:count > 0 else a count"\n\n'
                        '[class.Dial]\nshell = true\n[class.Dial.checks]\n# a comment\n'
                        'setRange = "holds:count > 0 else a count"\n')
            with self.assertRaisesRegex(ValueError, re.escape("%s:9: class Dial, check" % path)):
                self.bind("holds:count > 0 else a count", path)


# Text forms: Qt's debug operator for values, or only for pointers (as for QAction, and for
# QQuickItem without const).
TEXT_SOURCE = r"""
#include <QtCore/qdebug.h>

class Tag {
public:
    bool ready() const;
};
QDebug operator<<(QDebug, const Tag&);
class Note {};
QDebug operator<<(QDebug, const Note*);
class Item {};
QDebug operator<<(QDebug, Item*);
class Bare {};
"""


# Checks the headers call for: the arithmetic of an int-only value type, divisions whose
# definition asserts on the divisor (x /= d taking the assertion of x / d), and bounds the
# description gives for sizes, also on a constructor.
ARITHMETIC_SOURCE = r"""
#include <QtCore/qglobal.h>

class Spot {
public:
    Spot(int x, int y);
    Spot& operator+=(const Spot& o);
    Spot& operator/=(double d);
    void resize(int n);
    void shift(int dx);
    void clear();
    bool isOpen() const;
    friend Spot operator-(const Spot& s);
    friend Spot operator+(const Spot& s);
    friend bool operator==(const Spot& a, const Spot& b);
private:
    int xp;
    int yp;
};

class SpotF {
public:
    SpotF& operator/=(double d);
    friend inline SpotF operator/(const SpotF& s, double divisor) { Q_ASSERT(divisor < 0 || divisor > 0); return s; }
    friend inline SpotF operator*(const SpotF& s, double f) { return s; }
    SpotF operator/(const SpotF& by) const;
    SpotF operator+(const Spot& s) const;
    Spot toSpot() const;
private:
    double xp;
};
inline SpotF& SpotF::operator/=(double c) { return *this = *this / c; }

class Ratio {
public:
    Ratio& operator/=(double d);
private:
    double v;
};
inline Ratio& Ratio::operator/=(double d) { if (d == 0) return *this; v /= d; return *this; }
"""


class HeaderChecks(unittest.TestCase):
    @classmethod
    def setUpClass(cls):
        model = parse_with_qt(ARITHMETIC_SOURCE)
        rules = {"Spot": ClassRule(name="Spot", checks={"Spot(int, int)": "size:x,100", "resize": "atmost:n,7",
                                                           "shift": "holds:-dx < 1 << 20; fits:dx * 2, max(dx, 1) + 1",
                                                           "clear": "requires:self.isOpen() else the spot is fixed"}),
                 # A divisor of the class's own kind, tested component by component.
                 "SpotF": ClassRule(name="SpotF", checks={"operator/(const SpotF&)": "divisor:by.x(),by.y()"}),
                 "Ratio": ClassRule(name="Ratio")}
        d = Description(path="test.toml", module="Test", package="Test", headers=[], export_macro="EXPORT",
                        export_header="Export.h", pending_classes=[], classes=rules, global_enums=[],
                        polymorphic_handlers=[], list_converters=[], aliases=[])
        binder = Binder(model, d)
        cls.bound = {n: binder.bind(r) for n, r in rules.items()}

    def checks(self, cls):
        return [(s.name, s.param_key(), [(c.kind, c.operator) for c in s.checks]) for s in self.bound[cls].slots
                if s.kind != "destroy"]

    def test_checks_from_the_headers(self):
        self.assertEqual(self.checks("Spot"), [
            ("new_Spot", "int x, int y", [("size", "")]),
            ("clear", "", [("requires", "")]),
            ("isOpen", "", []),
            ("__add__", "", []),                              # unary plus copies
            ("__iadd__", "const Spot& o", [("overflow", "+")]),
            ("__sub__", "", [("overflow", "-")]),             # -INT_MIN does not fit
            ("__idiv__", "double d", [("overflow", "/")]),    # no assertion: no divisor check
            ("__eq__", "const Spot& b", []),
            ("resize", "int n", [("atmost", "")]),
            ("shift", "int dx", [("holds", ""), ("fits", "")]),
        ])
        self.assertEqual(self.checks("SpotF"), [
            ("new_SpotF", "", []),
            ("__mul__", "double f", []),
            ("__add__", "const Spot& s", []),                 # not an int-only type
            ("__div__", "const SpotF& by", [("divisor", "")]),
            ("__div__", "double divisor", [("divisor", "")]),
            ("__idiv__", "double d", [("divisor", "")]),      # asserted through x / d
            ("toSpot", "", [("fits", "")]),                   # rounds into the int twin
        ])
        self.assertEqual(self.checks("Ratio"), [("new_Ratio", "", []), ("__idiv__", "double d", [])])

    def test_check_text(self):
        spot = self.bound["Spot"]
        slot = {s.name + " " + s.param_key(): s for s in spot.slots}
        cases = [
            # A check with a Python exception of its own throws a refusal naming it: the slot keeps
            # the function's result, a constructor its object, an in-place operator the object.
            ("new_Spot int x, int y", "Spot*", 'if (x < 0 || x > 100) {\n    throw TarnwickRefusal(PyExc_ValueError, '
             '"Spot(int, int): size out of range");\n  }\n  return new Spot(x, y);'),
            ("__iadd__ const Spot& o", "Spot*", "if (!TarnwickIntGeometry::fits(TarnwickIntGeometry::wide("
             "*theWrappedObject) + TarnwickIntGeometry::wide(o))) {\n    throw TarnwickRefusal(PyExc_OverflowError, "
             '"operator+=(const Spot&): integer overflow");\n  }\n  (*theWrappedObject) += o;\n  return theWrappedObject;'),
            ("__sub__ ", "Spot", "if (!TarnwickIntGeometry::fits(-TarnwickIntGeometry::wide(*theWrappedObject)))"),
            ("resize int n", "void", 'if (n > 7) {\n    throw TarnwickRefusal(PyExc_ValueError, "resize(int): value too '
             'large");\n  }\n  return theWrappedObject->resize(n);'),
            # C++ checks throw, so the slot keeps its result; `self` is the object.
            ("shift int dx", "void", 'if (!(-dx < 1 << 20)) {\n    throw TarnwickRefusal(PyExc_ValueError, "shift(int): argument out '
             'of range");\n  }\n  if (!TarnwickIntGeometry::fits(qint64(dx) * 2)) {\n    throw TarnwickRefusal(PyExc_OverflowError, '
             '"shift(int): integer overflow");\n  }\n  if (!TarnwickIntGeometry::fits(qint64(qMax(dx, 1)) + 1)) '
             '{\n    throw TarnwickRefusal(PyExc_OverflowError, "shift(int): integer overflow");\n  }\n  return theWrappedObject->shift(dx);'),
            # A precondition may say what is missing.
            ("clear ", "void", 'if (!(theWrappedObject->isOpen())) {\n    throw TarnwickRefusal(PyExc_RuntimeError, "clear(): the spot is '
             'fixed");\n  }\n  return theWrappedObject->clear();'),
        ]
        for key, result, start in cases:
            with self.subTest(key):
                self.assertEqual(slottext.result_type(spot, slot[key]), result)
                self.assertTrue(slottext.body(spot, slot[key]).startswith(start), slottext.body(spot, slot[key]))
        spot_f = self.bound["SpotF"]
        [by] = [s for s in spot_f.slots if s.name == "__div__" and s.param_key() == "const SpotF& by"]
        self.assertTrue(slottext.body(spot_f, by).startswith(
            'if (!(by.x() < 0 || by.x() > 0)) {\n    throw TarnwickRefusal(PyExc_ZeroDivisionError, "division by zero");\n'
            '  }\n  if (!(by.y() < 0 || by.y() > 0)) {'), slottext.body(spot_f, by))


POINTER_SOURCE = r"""
#include <QtCore/qobject.h>
#include <QtCore/qcoreevent.h>

class Holder : public QObject {
    Q_OBJECT
public:
    explicit Holder(QObject* parent = nullptr);
    Holder(QObject* target, QObject* parent);
    void watch(QObject* target);
    void setTarget(QObject* target);
    QObject* target() const;
    void setSource(const QObject* source, int role = 0);
    QObject* source(int role = 0) const;
    void setSink(QObject* sink);
    int sink() const;
    void count(QObject* receiver, int* total);
    void reparent(QObject* parent);
    void adopt(QObject* owner);
    void label(const char* text, const char* hint = nullptr);
    virtual void attach(QObject* to = nullptr);
    virtual void drop(QObject* item);
    static void global(QObject* o);
    static Holder* make(QObject* parent);
    void give(const QList<QObject*>& items);
    void give(const QStringList& items);
    QList<QObject*> takeAll();
    QObject* current() const;
    void handle(QTimerEvent* event, QEvent* other);
    QObject* field;
public Q_SLOTS:
    void show(QObject* on);
    void hide(int delay);
};

class Watcher : public Holder {
public:
    explicit Watcher(QObject* target);
    virtual void watch(QObject* target);
    void watch(int target);
    void label(const char* caption, const char* hint = nullptr);
    void label(int size, const char* hint = nullptr);
    void attach(QObject* other) override;
    void drop(QObject* item) override;
};

class Item {
public:
    virtual ~Item();
    virtual int type() const;
    virtual bool operator<(const Item& other) const;
};
"""


class PointerRules(unittest.TestCase):
    """Which pointer parameters take None, which arguments the object keeps, and the
    signature text that tells the runtime."""

    @classmethod
    def setUpClass(cls):
        cls.model = parse_with_qt(POINTER_SOURCE)

    def description(self, *rules):
        return Description(path="test.toml", module="Test", package="Test", headers=[], export_macro="EXPORT",
                           export_header="Export.h", pending_classes=["QObject", "QEvent", "QTimerEvent"],
                           classes={r.name: r for r in rules}, global_enums=[], polymorphic_handlers=[],
                           list_converters=[], aliases=[])

    def bind(self, name="Holder", **keys):
        ownership = {"adopt.owner": "this", "give.items": "cpp", "takeAll.return": "python"}
        rule = ClassRule(name=name, ownership=ownership, **keys)
        return Binder(self.model, self.description(rule)).bind(rule)

    @staticmethod
    def declared(b):
        return {(s.name, s.param_key()): ", ".join(slottext.param_type(p) for p in s.params)
                for s in b.slots if s.params}

    def test_markers(self):
        # None is a null pointer only with evidence that Qt tests it: a null default, a clearing
        # setter with its getter, a QObject's parent, or the description's accepts_none.
        b = self.bind(accepts_none={"count.receiver": "counts nothing"}, refuses_none=["setTarget.target"],
                      keep_alive=["Holder.target", "watch.target"])
        self.assertEqual(self.declared(b), {
            ("new_Holder", "QObject* parent"): "QObject*",
            ("new_Holder", "QObject* target, QObject* parent"):
                "TarnwickNotNull<TarnwickKeepAlive<QObject*>>, QObject*",
            ("watch", "QObject* target"): "TarnwickNotNull<TarnwickKeepAlive<QObject*>>",
            # A clearing setter Qt reads all the same, listed; one whose getter takes its other,
            # defaulted, argument; none without a getter of its type.
            ("setTarget", "QObject* target"): "TarnwickNotNull<QObject*>",
            ("setSource", "const QObject* source, int role"): "const QObject*, int",
            ("setSink", "QObject* sink"): "TarnwickNotNull<QObject*>",
            ("source", "int role"): "int",
            ("count", "QObject* receiver, int* total"): "QObject*, TarnwickNotNull<int*>",
            ("reparent", "QObject* parent"): "QObject*",
            ("adopt", "QObject* owner"): "TarnwickNewOwnerOfThis<TarnwickNotNull<QObject*>>",
            ("label", "const char* text, const char* hint"): "TarnwickNotNull<const char*>, const char*",
            ("attach", "QObject* to"): "QObject*",
            ("py_q_attach", "QObject* to"): "QObject*",
            ("drop", "QObject* item"): "TarnwickNotNull<QObject*>",
            ("py_q_drop", "QObject* item"): "TarnwickNotNull<QObject*>",
            ("static_Holder_global", "QObject* o"): "TarnwickNotNull<QObject*>",
            ("static_Holder_make", "QObject* parent"): "QObject*",
            # An event refuses None, whatever its class.
            ("handle", "QTimerEvent* event, QEvent* other"): "TarnwickNotNull<QTimerEvent*>, TarnwickNotNull<QEvent*>",
            ("py_set_field", "QObject* field"): "TarnwickKeepAlive<QObject*>",  # a field stores it
            # A Qt slot taking a pointer gets a wrapper slot, where the rules hold; others do not.
            ("show", "QObject* on"): "TarnwickNotNull<QObject*>",
            # A list of pointers changes hands element by element; the holder wraps the list
            # itself, as the runtime stores it. A list of values has nothing to own.
            ("give", "const QList<QObject*>& items"): "TarnwickPassOwnershipToCPP<QList<QObject*>>",
            ("give", "const QStringList& items"): "const QStringList&",
        })
        reasons = sorted((s.name, p.name, p.takes_none) for s in b.slots for p in s.params if p.takes_none)
        self.assertEqual(reasons, [
            ("attach", "to", "null default"), ("count", "receiver", "listed"), ("label", "hint", "null default"),
            ("new_Holder", "parent", "null default"), ("new_Holder", "parent", "parent"),
            ("py_q_attach", "to", "null default"), ("reparent", "parent", "parent"),
            ("setSource", "source", "clearing setter"), ("static_Holder_make", "parent", "parent")])
        take = next(s for s in b.slots if s.name == "takeAll")
        self.assertEqual(slottext.result_type(b, take), "TarnwickPassOwnershipToPython<QList<QObject*>>")
        self.assertEqual(b.skipped, [])
        # A result that points into the object keeps it.
        b = self.bind(keep_alive=["current.return", "takeAll.return"])
        results = {s.name: slottext.result_type(b, s) for s in b.slots if s.name in ("current", "takeAll")}
        self.assertEqual(results, {"current": "TarnwickKeepAlive<QObject*>",
                                   "takeAll": "TarnwickKeepAlive<TarnwickPassOwnershipToPython<QList<QObject*>>>"})

    def test_marks_hold_for_reimplementations(self):
        """A base's refusal or listing holds for the same function and parameter of the classes
        below, also declared again under another name, and for another overload of that name
        not at all, whatever its parameter is called; a constructor's stays the base's. So does a
        base's null default."""
        base = ClassRule(name="Holder", refuses_none=["label.hint"], accepts_none={"watch.target": "watches nothing"})
        below = ClassRule(name="Watcher", shell=True)
        b = Binder(self.model, self.description(base, below)).bind(below)
        self.assertEqual(self.declared(b), {
            ("new_Watcher", "QObject* target"): "TarnwickNotNull<QObject*>",
            ("watch", "QObject* target"): "QObject*",
            ("py_q_watch", "QObject* target"): "QObject*",
            ("watch", "int target"): "int",
            # Declared again under other names: the marked position still refuses.
            ("label", "const char* caption, const char* hint"):
                "TarnwickNotNull<const char*>, TarnwickNotNull<const char*>",
            # Another overload's parameter of the listed name follows its own rules.
            ("label", "int size, const char* hint"): "int, const char*",
            # The override leaves the default out: the base's declaration still has it.
            ("py_q_attach", "QObject* other"): "QObject*",
            ("py_q_drop", "QObject* item"): "TarnwickNotNull<QObject*>",
        })

    def test_entries_the_rules_make_pointless_are_refused(self):
        for keys, says in (({"refuses_none": ["watch.target"]}, "refuses_none watch.target: the parameter refuses None"),
                           ({"accepts_none": {"reparent.parent": "x"}}, "accepts_none reparent.parent: the parameter takes"),
                           ({"accepts_none": {"handle.event": "x"}}, "accepts_none handle.event names an event"),
                           ({"accepts_none": {"watch.target": "x"}, "refuses_none": ["watch.target"]},
                            "watch.target both in refuses_none and accepts_none")):
            with self.subTest(keys):
                with self.assertRaisesRegex(ValueError, says):
                    self.bind(**keys)

    def test_parameters_qt_s_source_tests(self):
        """Rule 5: the table of Qt's source lets a parameter take None, the class's own function's
        only (not a reimplementation's); the description's refuses_none wins over it. An entry
        the rules make pointless, or one naming no pointer parameter of the class, is an error."""
        table = {"Holder::watch(QObject*).target": "tested  qtbase/src/holder.cpp:10",
                 "Holder::Holder(QObject*, QObject*).target": "documented  qtbase/src/holder.cpp:4",
                 "Holder::count(QObject*, int*).total": "tested  qtbase/src/holder.cpp:20"}

        def bind(name="Holder", table=table, **keys):
            rules = [ClassRule(name="Holder", **(keys if name == "Holder" else {})), ClassRule(name="Watcher")]
            description = self.description(*rules)
            description.null_tested = dict(table)
            return Binder(self.model, description).bind(description.classes[name])

        # A reimplementation the table names gets a plain slot of its own beside its py_q_ slot:
        # the object's method takes what its class's function takes.
        watcher = bind("Watcher", table=dict(table, **{"Watcher::drop(QObject*).item": "tested  x.cpp:1"}))
        self.assertEqual([(s.name, slottext.param_type(s.params[0])) for s in watcher.slots if s.member == "drop"],
                         [("drop", "QObject*"), ("py_q_drop", "QObject*")])
        self.assertEqual([s.name for s in bind("Watcher").slots if s.member == "drop"], ["py_q_drop"])
        b = bind(refuses_none=["count.total"])
        reasons = {(s.name, p.name): p.takes_none or p.refuses_why for s in b.slots for p in s.params
                   if p.type.endswith("*") and p.name != "parent" and s.name in ("watch", "new_Holder", "count")}
        self.assertEqual(reasons, {("watch", "target"): "Qt's source", ("new_Holder", "target"): "Qt's source",
                                   ("count", "receiver"): "no evidence", ("count", "total"): "refuses_none"})
        self.assertEqual({s.name: slottext.param_type(s.params[0]) for s in bind("Watcher").slots
                          if s.name == "watch" and s.params[0].type == "QObject*"}, {"watch": "TarnwickNotNull<QObject*>"})
        for keys, entry, says in (
                ({}, "Holder::attach(QObject*).to", "names Holder::attach.*, which takes None without it"),
                ({}, "Holder::handle(QTimerEvent*, QEvent*).event", "which refuses None as an event"),
                ({}, "Holder::watch(QObject*).gone", "names Holder::watch\\(QObject\\*\\).gone, no pointer parameter"),
                ({"accepts_none": {"watch.target": "watches nothing"}}, "Holder::watch(QObject*).target",
                 "accepts_none watch.target: the parameter takes None without the entry")):
            with self.subTest(entry):
                with self.assertRaisesRegex(ValueError, says):
                    bind(table={entry: "tested  x.cpp:1"}, **keys)

    def test_reimplementations_below_that_read_a_source_tested_null(self):
        """A table entry naming the reimplementations below that read the null: the object's
        method refuses None on their objects, told by their meta object, with ValueError; what
        super() calls, the class's own function, takes it on any object."""
        description = self.description(ClassRule(name="Holder"), ClassRule(name="Watcher"))
        description.null_tested = {"Watcher::drop(QObject*).item": "tested  x.cpp:1" +
                                   nulltable.read_by_note("SideBar::drop", "y.cpp:2")}
        b = Binder(self.model, description).bind(description.classes["Watcher"])
        drops = {s.name: s for s in b.slots if s.member == "drop"}
        self.assertEqual({name: slottext.param_type(s.params[0]) for name, s in drops.items()},
                         {"drop": "QObject*", "py_q_drop": "QObject*"})
        self.assertEqual(drops["py_q_drop"].checks, [])
        [check] = drops["drop"].checks
        self.assertEqual((check.kind, check.names, check.where), (
            "holds", ['item || !theWrappedObject->inherits("SideBar")'], "drop(QObject*)"))
        self.assertEqual(check.reason, "the parameter item does not take None on a SideBar, whose drop reads it")

    def test_refusals_the_table_being_made_may_need(self):
        """While --null-tested makes the table anew, a refuses_none entry of a parameter the rules
        1-3 give no evidence is no error: the table it reads may name the parameter, which the
        entry then refuses all the same."""
        rule = ClassRule(name="Holder", refuses_none=["watch.target"])
        description = self.description(rule)
        description.null_tested_read = False
        b = Binder(self.model, description).bind(rule)
        self.assertEqual([p.refuses_why for s in b.slots if s.name == "watch" for p in s.params],
                         ["refuses_none over Qt's source"])

    def test_a_hand_written_slot_s_none_is_listed(self):
        """An accepts_none entry may name a parameter of a function the class rejects and writes
        by hand: it lists what that slot takes, and is an error where the slot refuses None."""
        with tempfile.TemporaryDirectory() as folder:
            def bind(declared, **keys):
                with open(os.path.join(folder, "Holder.h"), "w") as f:
                    f.write("  void watch(Holder* self, %s target)\n  {\n    self->watch(target);\n  }\n" % declared)
                rule = ClassRule(name="Holder", reject=["watch"], hand_written="Holder.h", **keys)
                description = self.description(rule)
                description.path = os.path.join(folder, "test.toml")
                return Binder(self.model, description).bind(rule)

            b = bind("QObject*", accepts_none={"watch.target": "watches nothing"})
            self.assertEqual((b.skipped, [s.name for s in b.slots if s.name == "watch"]), ([], []))
            with self.assertRaisesRegex(ValueError, "accepts_none watch.target names a parameter its hand-written "
                                                    "slot declares TarnwickNotNull"):
                bind("TarnwickNotNull<QObject*>", accepts_none={"watch.target": "watches nothing"})
            # A parameter the hand-written slot does not have is missing, as one of a generated slot.
            self.assertEqual(bind("QObject*", accepts_none={"watch.other": "x"}).skipped,
                             ["Holder: parameter watch.other (keep_alive, refuses_none, accepts_none, strict or "
                              "unwatched) missing from the installed headers"])

    def test_unwatched_kept_arguments(self):
        b = self.bind(keep_alive=["Holder.target", "watch.target"], unwatched=["watch.target"])
        declared = {s.name: slottext.param_type(s.params[0]) for s in b.slots if s.name in ("watch", "new_Holder")
                    and len(s.params) == 1 + (s.name == "new_Holder")}
        self.assertEqual(declared, {"watch": "TarnwickNotNull<TarnwickUnwatched<TarnwickKeepAlive<QObject*>>>",
                                    "new_Holder": "TarnwickNotNull<TarnwickKeepAlive<QObject*>>"})
        with self.assertRaisesRegex(ValueError, "unwatched setTarget.target not in keep_alive"):
            self.bind(unwatched=["setTarget.target"])

    def test_parts_a_setter_gives(self):
        """A setter whose getter answers a part the object uses unwatched gives it that part, whoever
        made it, kept or not."""
        b = self.bind(unwatched=["target.return"])
        declared = {s.name: (slottext.result_type(b, s), ", ".join(slottext.param_type(p) for p in s.params))
                    for s in b.slots if s.name in ("setTarget", "target", "watch", "current")}
        self.assertEqual(declared, {"setTarget": ("void", "TarnwickUnwatched<QObject*>"),
                                    "target": ("TarnwickUnwatched<QObject*>", ""),
                                    "watch": ("void", "TarnwickNotNull<QObject*>"),
                                    "current": ("QObject*", "")})
        b = self.bind(keep_alive=["setTarget.target"], unwatched=["target.return"])
        setter = next(s for s in b.slots if s.name == "setTarget")
        self.assertEqual(slottext.param_type(setter.params[0]), "TarnwickUnwatched<TarnwickKeepWhileSet<QObject*>>")

    def test_operators_are_not_routed(self):
        # No Python method bears an operator's name, and a Python comparison must not change
        # how Qt sorts: the shell leaves operator< to the class.
        self.assertEqual([o.name for o in self.bind("Item", shell=True).shell_overrides], ["type"])

    def test_strict_parameters(self):
        """A listed parameter converts strictly in both passes: its marker nests inside the others."""
        b = self.bind(strict=["label.text", "Holder.target"])
        declared = {(s.name, s.param_key()): ", ".join(slottext.param_type(p) for p in s.params)
                    for s in b.slots if s.name in ("label", "new_Holder")}
        self.assertEqual(declared, {
            ("new_Holder", "QObject* parent"): "QObject*",
            ("new_Holder", "QObject* target, QObject* parent"): "TarnwickNotNull<TarnwickStrict<QObject*>>, QObject*",
            ("label", "const char* text, const char* hint"): "TarnwickNotNull<TarnwickStrict<const char*>>, const char*",
        })

    def test_parameters_with_which_a_call_waits_for_threads(self):
        """A listed parameter carries the marker with which the runtime gives the interpreter lock up
        for the call; one the headers lack is reported."""
        b = self.bind(waits_for_threads=["label.text", "Holder.gone"])
        declared = {s.param_key(): ", ".join(slottext.param_type(p) for p in s.params) for s in b.slots
                    if s.name == "label"}
        self.assertEqual(declared, {"const char* text, const char* hint":
                                    "TarnwickNotNull<TarnwickWaitsForThreads<const char*>>, const char*"})
        self.assertEqual(b.skipped, ["Holder: parameter Holder.gone (waits_for_threads) missing from the installed "
                                     "headers"])

    def test_description_errors(self):
        b = self.bind(keep_alive=["watch.gone"], refuses_none=["missing.x"], strict=["label.gone"],
                      accepts_none={"missing.y": "x"})
        self.assertEqual(sorted(b.skipped), ["Holder: parameter %s (keep_alive, refuses_none, accepts_none, strict or "
                                             "unwatched) missing from the installed headers" % key
                                             for key in ("label.gone", "missing.x", "missing.y", "watch.gone")])
        with self.assertRaises(ValueError):
            self.bind(keep_alive=["global.o"])   # no object could keep it


PAINTER_SOURCE = r"""
class QPaintDevice { public: virtual ~QPaintDevice(); };
class QImage : public QPaintDevice {};
class QPainter { public: QPainter(); explicit QPainter(QPaintDevice* device); bool begin(QPaintDevice* device); };

class Sketch : public QPainter {
public:
    Sketch();
    Sketch(int layers, QImage* image, QPaintDevice* device);
    bool begin(int layer, QPaintDevice* device);
    void fill(QPaintDevice* device);
};

class Recorder {
public:
    explicit Recorder(QPaintDevice* device);
    bool begin(QPaintDevice* device);
};
"""


class PainterRules(unittest.TestCase):
    """The device a painter begins on, which the runtime ends the painter with when it is a widget."""

    def test_the_first_device_of_a_painters_constructors_and_begin(self):
        model = parse_with_qt(PAINTER_SOURCE)
        rules = {n: ClassRule(name=n) for n in ("QPaintDevice", "QImage", "QPainter", "Sketch", "Recorder")}
        d = Description(path="test.toml", module="Test", package="Test", headers=[], export_macro="EXPORT",
                        export_header="Export.h", pending_classes=[], classes=rules, global_enums=[],
                        polymorphic_handlers=[], list_converters=[], aliases=[])
        binder = Binder(model, d)
        marked = {(b.name, s.name, p.name) for b in map(binder.bind, rules.values()) for s in b.slots
                  for p in s.params if "TarnwickPaintsOn<" in slottext.param_type(p)}
        # Only a painter's: a device given to another call, or a second one, is not begun on.
        self.assertEqual(marked, {("QPainter", "new_QPainter", "device"), ("QPainter", "begin", "device"),
                                  ("Sketch", "new_Sketch", "image"), ("Sketch", "begin", "device")})


KEEP_SOURCE = r"""
#include <QtCore/qobject.h>

class Viewer : public QObject {
    Q_OBJECT
public:
    explicit Viewer(QObject* source, QObject* parent = nullptr);
    virtual void setModel(QObject* model);
    void setDelegateFor(int column, QObject* delegate);
    void addHook(QObject* hook);
    void removeHook(QObject* hook);
    void removeHook(int index);
    void setHook(QObject* hook);
};

class ListViewer : public Viewer {
    Q_OBJECT
public:
    void setModel(QObject* model) override;
};
"""


class KeepRules(unittest.TestCase):
    """How long the object holds what it keeps: a setter until it is given another, an
    addition until its removal, a constructor's and a plain call's argument for good."""

    @classmethod
    def setUpClass(cls):
        model = parse_with_qt(KEEP_SOURCE)
        viewer = ClassRule(name="Viewer", keep_alive=["Viewer.source", "setModel.model", "setDelegateFor.delegate",
                                                      "addHook.hook", "setHook.hook"], setters_that_add=["setHook"])
        lister = ClassRule(name="ListViewer")
        d = Description(path="test.toml", module="Test", package="Test", headers=[], export_macro="EXPORT",
                        export_header="Export.h", pending_classes=["QObject"],
                        classes={"Viewer": viewer, "ListViewer": lister},
                        global_enums=[], polymorphic_handlers=[], list_converters=[], aliases=[])
        binder = Binder(model, d)
        cls.bound = {name: binder.bind(rule) for name, rule in d.classes.items()}

    def declared(self, name):
        return {(s.name, s.param_key()): ", ".join(slottext.param_type(p) for p in s.params)
                for s in self.bound[name].slots if s.params}

    def test_markers(self):
        self.maxDiff = None
        self.assertEqual(self.declared("Viewer"), {
            ("new_Viewer", "QObject* source, QObject* parent"): "TarnwickNotNull<TarnwickKeepAlive<QObject*>>, QObject*",
            ("setModel", "QObject* model"): "TarnwickNotNull<TarnwickKeepWhileSet<QObject*>>",
            ("py_q_setModel", "QObject* model"): "TarnwickNotNull<TarnwickKeepWhileSet<QObject*>>",
            ("setDelegateFor", "int column, QObject* delegate"): "int, TarnwickNotNull<TarnwickKeepWhileSet<QObject*>>",
            ("addHook", "QObject* hook"): "TarnwickNotNull<TarnwickKeepAlive<QObject*>>",
            # Only the removal of what the addition kept lets go of it.
            ("removeHook", "QObject* hook"): "TarnwickNotNull<TarnwickReleaseKept<QObject*>>",
            ("removeHook", "int index"): "int",
            ("setHook", "QObject* hook"): "TarnwickNotNull<TarnwickKeepAlive<QObject*>>",   # adds
        })
        # A reimplementation below keeps what the base's function keeps.
        self.assertEqual(self.declared("ListViewer"), {
            ("py_q_setModel", "QObject* model"): "TarnwickNotNull<TarnwickKeepWhileSet<QObject*>>"})


TYPEDEF_SOURCE = r"""
#include <QtCore/qbytearray.h>
#include <QtCore/qlist.h>

class Dice {
public:
    typedef quint64 result_type;
    enum Face { One, Two };
    using Side = Face;
    typedef QList<result_type> Rolls;
    enum Option { Fair = 1 };
    Q_DECLARE_FLAGS(Options, Option)
    typedef const int* const_iterator;
    struct Cup { int size; };
    typedef Cup Holder;

    static result_type max();
    Side side(const Side& preferred) const;
    Rolls rolls() const;
    void setOptions(Options options);
    const_iterator begin() const;
    static int type(const ::QByteArray& name);
    Holder holder() const;
};
"""


class TypedefSpelling(unittest.TestCase):
    """Signatures spell the typedefs a class declares as the types they name, which the runtime
    knows, and keep flag types, pointers (iterators) and the names the description binds."""

    def test_member_typedefs_are_resolved(self):
        model = cppmodel.parse([], extra_source=TYPEDEF_SOURCE, kept_typedefs={"Dice::Holder"},
                               **_qt_flag_arguments())
        spelled = {f.name: (f.result, [p.type for p in f.params]) for f in model.classes["Dice"].functions
                   if f.kind == "method"}
        self.assertEqual(spelled, {
            "max": ("quint64", []),
            "side": ("Dice::Face", ["const Dice::Face&"]),
            "rolls": ("QList<unsigned long long>", []),     # a template: its canonical form
            "setOptions": ("void", ["Dice::Options"]),      # a flag type stays
            "begin": ("Dice::const_iterator", []),          # a pointer stays
            "type": ("int", ["const QByteArray&"]),         # no global qualifier
            "holder": ("Dice::Holder", []),                 # a name the description binds
        })


ORDER_SOURCE = r"""
#include <QtCore/qstring.h>

class Tile {
public:
    Tile(int n);
    Tile(double d, int scale = 1);
    Tile(const QString& text);
    Tile(const char* text);              // a string view twin, bound only when ordered
};
"""


class ConstructorOrder(unittest.TestCase):
    """Constructors a description orders are declared after all others, the first listed last:
    the runtime tries the first declared one first and the others from the last declared back."""

    def test_ordered_constructors_come_last_in_reverse(self):
        model = parse_with_qt(ORDER_SOURCE)
        rule = ClassRule(name="Tile", constructor_order=["Tile(const QString&)", "Tile(const char*)",
                                                         "Tile(QStringView)"])
        d = Description(path="test.toml", module="Test", package="Test", headers=[], export_macro="EXPORT",
                        export_header="Export.h", classes={"Tile": rule}, global_enums=[],
                        polymorphic_handlers=[], list_converters=[], aliases=[])
        b = Binder(model, d).bind(rule)
        self.assertEqual([s.param_key() for s in b.slots if s.kind == "construct"],
                         ["double d, int scale", "int n", "const char* text", "const QString& text"])
        self.assertEqual(b.skipped, ["Tile: constructor Tile(QStringView) (constructor_order) missing from the "
                                     "installed headers"])
        # Unordered, the twin stays out and the constructors keep their text order.
        rule = ClassRule(name="Tile")
        plain = Binder(model, d).bind(rule)
        self.assertEqual([s.param_key() for s in plain.slots if s.kind == "construct"],
                         ["const QString& text", "double d, int scale", "int n"])


ENTRY_SOURCE = r"""
class Record { public: Record(int v = 1); int version; int kind; };
class Group : public Record { public: int subs; };   // an intermediate base without a row
class Knob : public Group { public: int turns; int spin; Record* inner(); Record* other(); };
class Plate : public Record {};
class Stack : public Plate {};
"""


class BaseEntryRules(unittest.TestCase):
    """A base no row registers: named as its classes' base, linked to its parent by the init;
    and a field whose getter gives its address."""

    @classmethod
    def setUpClass(cls):
        cls.model = parse_with_qt(ENTRY_SOURCE)

    def build(self, entries, names=("Knob", "Record"), **keys):
        rules = {n: ClassRule(name=n, **(keys if n == "Knob" else {})) for n in names}
        d = Description(path="test.toml", module="Test", package="Test", headers=[], export_macro="EXPORT",
                        export_header="Export.h", classes=rules, global_enums=[], polymorphic_handlers=[],
                        list_converters=[], aliases=[], base_entries=entries)
        binder = Binder(self.model, d)
        bound = [binder.bind(rules[n]) for n in sorted(names)]
        return bound, emit.ModuleWriter(d, bound, [], "test.toml", base_entries=binder.base_entries(bound)).init_source()

    def test_entry_is_the_base_and_gets_its_parent_after_the_rows(self):
        bound, init = self.build({"Group": "Record"})
        self.assertEqual([b.base_name for b in bound], ["Group", ""])
        link = '  Tarnwick::self()->addParentClass("Group", "Record", 0);\n'
        self.assertEqual(init.count(link), 1)
        self.assertGreater(init.index(link), init.rindex("registerCPPClass("))
        self.assertNotIn('"Group", "",', init)            # no row of its own
        # Without a class naming it, the entry has no record to link.
        bound, init = self.build({"Group": "Record"}, names=("Record",))
        self.assertNotIn("addParentClass", init)
        # Unlisted, the nearest bound base is the first base.
        bound, _ = self.build({})
        self.assertEqual(bound[0].base_name, "Record")

    def test_field_cast_names_the_deepest_class_first(self):
        names = ("Knob", "Plate", "Record", "Stack")
        rules = {n: ClassRule(name=n, field_cast="record_cast" if n == "Record" else None) for n in names}
        d = Description(path="test.toml", module="Test", package="Test", headers=[], export_macro="EXPORT",
                        export_header="Export.h", classes=rules, global_enums=[], polymorphic_handlers=[],
                        list_converters=[], aliases=[], base_entries={"Group": "Record"})
        binder = Binder(self.model, d)
        bound = [binder.bind(rules[n]) for n in names]
        init = emit.ModuleWriter(d, bound, [], "test.toml", base_entries=binder.base_entries(bound)).init_source()
        # Classes below others first, the base entry among them; the class itself last.
        self.assertIn('static const char* fieldCast_Test_Record(const void* object)\n{\n'
                      '  const Record* base = static_cast<const Record*>(object);\n'
                      '  if (record_cast<const Knob*>(base)) {\n    return "Knob";\n  }\n'
                      '  if (record_cast<const Stack*>(base)) {\n    return "Stack";\n  }\n'
                      '  if (record_cast<const Group*>(base)) {\n    return "Group";\n  }\n'
                      '  if (record_cast<const Plate*>(base)) {\n    return "Plate";\n  }\n'
                      '  return "Record";\n}\n', init)
        self.assertEqual(init.count("setFieldCastCallback"), 1)
        self.assertIn('TarnwickBindingSupport::setFieldCastCallback("Record", fieldCast_Test_Record);', init)

    def test_parent_must_be_the_entry_first_base(self):
        with self.assertRaises(ValueError):
            self.build({"Group": "Plate"})

    def test_results_that_are_addresses_into_the_object(self):
        bound, _ = self.build({}, return_address=["turns", "inner"], reject=["py_set_turns"])
        knob = bound[0]
        slots = {s.name: s for s in knob.slots}
        self.assertNotIn("py_set_turns", slots)
        # A field's getter gives its address, a pointer result stays itself; both tell the
        # runtime that the result depends on the object.
        for name, result, body in [
                ("py_get_turns", "TarnwickPartOfThis<const int*>", "return &(theWrappedObject->turns);"),
                ("inner", "TarnwickPartOfThis<Record*>", "return theWrappedObject->inner();"),
                ("py_get_spin", "int", "return theWrappedObject->spin;"),   # the others are copies
                ("other", "Record*", "return theWrappedObject->other();")]:
            with self.subTest(name):
                self.assertEqual(slottext.result_type(knob, slots[name]), result)
                self.assertEqual(slottext.body(knob, slots[name]), body)
        self.assertIn("py_set_spin", slots)


# An item whose parent Qt must get as it offered it, margins written through pointers, and
# arrays of objects as parameters.
GRAPHICS_SOURCE = r"""
#include <QtCore/qvariant.h>
class Node {
public:
    enum Change { Moved, Parented, Scened };
    virtual ~Node();
    virtual QVariant change(Change change, const QVariant& value);
    virtual void margins(qreal* left, qreal* top) const;
    virtual void spacing(qreal* gap) const = 0;
    virtual void drawAll(int count, Node* nodes[], const QVariant options[]);
    void named(const char* const names[]);
protected:
    enum Hook { UserHook = 0x80000000 };
    virtual bool supports(Hook hook) const;
};
class Leaf : public Node {
public:
    void spacing(qreal* gap) const override;
};
"""


class GraphicsRules(unittest.TestCase):
    @classmethod
    def setUpClass(cls):
        cls.model = parse_with_qt(GRAPHICS_SOURCE)

    def bind(self, offered=("Parented", "Scened"), open_enums=()):
        rules = {"Node": ClassRule(name="Node", shell=True, keeps_offered={"change": list(offered)}),
                 "Leaf": ClassRule(name="Leaf", shell=True)}
        d = Description(path="test.toml", module="Test", package="Test", headers=[], export_macro="EXPORT",
                        export_header="Export.h", classes=rules, global_enums=[], polymorphic_handlers=[],
                        list_converters=[], aliases=[], open_enums=list(open_enums))
        binder = Binder(self.model, d)
        return d, {n: binder.bind(r) for n, r in rules.items()}

    def override(self, bound, cls, name):
        d, b = bound
        o = next(o for o in b[cls].shell_overrides if o.name == name)
        return o, emit.ModuleWriter(d, [], [], "test.toml").override_definition(b[cls], o)

    def test_offered_values_reach_qt_whatever_python_answers(self):
        bound = self.bind()
        for cls in ("Node", "Leaf"):   # the rule holds in the shells of the classes below too
            o, text = self.override(bound, cls, "change")
            self.assertEqual(o.keeps_offered, ("change", ["Node::Parented", "Node::Scened"], "value"))
            self.assertIn("tarnwickSite.call(_instanceWrapper, tarnwickArgs, tarnwickResult)) {\n"
                          "    // Qt gets what it offered for these, whatever the Python method answered.\n"
                          "    return change == Node::Parented || change == Node::Scened ? value : tarnwickResult;\n"
                          "  }\n  return Node::change(change, value);\n", text)
        self.assertIsNone(self.override(bound, "Node", "supports")[0].keeps_offered)
        with self.assertRaisesRegex(ValueError, "Adopted"):
            self.bind(offered=["Adopted"])

    def test_number_outputs_hold_the_cpp_values_before_python_runs(self):
        bound = self.bind()
        o, text = self.override(bound, "Node", "margins")
        self.assertTrue(o.fills_outputs)
        self.assertIn("  Node::margins(left, top);\n  tarnwickSite.call(_instanceWrapper, tarnwickArgs);\n}", text)
        # Without a C++ implementation the outputs are zeroed.
        o, text = self.override(bound, "Node", "spacing")
        self.assertIn("  if (gap) {\n    *gap = 0;\n  }\n  tarnwickSite.call(_instanceWrapper, tarnwickArgs);\n}", text)
        o, text = self.override(bound, "Leaf", "spacing")
        self.assertIn("  Leaf::spacing(gap);\n", text)
        self.assertFalse(self.override(bound, "Node", "change")[0].fills_outputs)

    def test_arrays_of_objects_are_pointers_to_their_first_element(self):
        _, bound = self.bind()
        node = bound["Node"]
        [draw] = [s for s in node.slots if s.name == "drawAll"]
        self.assertEqual([p.type for p in draw.params], ["int", "Node**", "const QVariant*"])
        o = next(o for o in node.shell_overrides if o.name == "drawAll")
        self.assertEqual(o.argument_types, ["", "int", "Node**", "const QVariant*"])
        # An array of texts stays an array, which no slot takes.
        self.assertNotIn("named", [s.name for s in node.slots])

    def test_open_protected_enum_takes_any_int(self):
        _, bound = self.bind()
        [slot] = [s for s in bound["Node"].slots if s.name == "supports"]
        self.assertEqual([c.names for c in slot.checks], [["hook >= 2147483648 && hook <= 2147483648"]])
        _, bound = self.bind(open_enums=["Node::Hook"])
        [slot] = [s for s in bound["Node"].slots if s.name == "supports"]
        self.assertEqual(([p.type for p in slot.params], slot.checks), (["int"], []))


# Values C++ compares by operators the classes do not declare themselves.
COMPARISON_SOURCE = r"""
#include <QtCore/qlist.h>

struct Dot { int x; friend bool operator==(const Dot& a, const Dot& b) { return a.x == b.x; } };
struct Mark { int x; };
class Trail : public QList<Dot> {};       // QList's == and != of Dot
class Marks : public QList<Mark> {};      // QList's need Mark's ==, which it lacks
class Tone { public: operator int() const; };
class Lock { public: friend bool operator==(const Lock&, const Lock&); };
class Latch : public Lock {};             // bound below: its own base's slot compares
class Bolt : public Lock {};              // bound without Lock: its own slots compare
class Knob { public: operator int() const; };
"""


class ValueComparisons(unittest.TestCase):
    def test_comparisons_the_compiler_finds_become_slots(self):
        names = ["Trail", "Marks", "Tone", "Lock", "Latch", "Bolt", "Knob"]
        model = cppmodel.parse([], extra_source=COMPARISON_SOURCE, compared=names, **_qt_flag_arguments())
        rules = {n: ClassRule(name=n) for n in names if n != "Bolt"}
        rules["Knob"] = ClassRule(name="Knob", reject=["operator=="])
        d = Description(path="test.toml", module="Test", package="Test", headers=[], export_macro="EXPORT",
                        export_header="Export.h", pending_classes=[], classes=rules, global_enums=[],
                        polymorphic_handlers=[], list_converters=[], aliases=[])
        bound = {n: Binder(model, d).bind(r) for n, r in rules.items()}
        d.classes = {n: r for n, r in rules.items() if n != "Lock"}
        d.classes["Bolt"] = ClassRule(name="Bolt")
        bound["Bolt"] = Binder(model, d).bind(d.classes["Bolt"])
        cases = {"Trail": ["__ne__", "__eq__"], "Marks": [], "Tone": ["__ne__", "__eq__"], "Lock": ["__eq__"],
                 "Latch": [], "Bolt": ["__eq__"], "Knob": ["__ne__"]}
        for name, expected in cases.items():
            with self.subTest(name):
                slots = [s for s in bound[name].slots if s.kind == SlotKind.COMPARE]
                self.assertEqual([s.name for s in slots], expected)
                self.assertTrue(all(s.params[0].type == "const %s&" % name for s in slots if name != "Lock"))


# Values C++ hashes with qHash, and flag types over two enums.
HASH_SOURCE = r"""
#include <QtCore/qlist.h>
#include <QtCore/qhashfunctions.h>

struct Pin { int x; friend bool operator==(const Pin& a, const Pin& b) { return a.x == b.x; }
             friend size_t qHash(const Pin& p, size_t seed) { return qHash(p.x, seed); } };
struct Nib { int x; friend bool operator==(const Nib& a, const Nib& b) { return a.x == b.x; } };
struct Tag { int x; };
size_t qHash(const Tag& t, size_t seed = 0);      // a hash, but compared by identity
struct Knob { int x; friend bool operator==(const Knob&, const Knob&); };
size_t qHash(Knob, size_t seed = 0) = delete;
class Pins : public QList<Pin> {};                // QList's qHash of elements that hash
class Nibs : public QList<Nib> {};                // elements without one: none

template <typename A, typename B> class Both {
    int i;
public:
    Both(A a); Both(B b);
    operator int() const;
};
template <typename A, typename B> class Pair { public: Pair(A a); };   // no flags: no int
class Link {
public:
    enum Part { Head = 1, Tail = 2 };
    enum Style { Bold = 0x100 };
    typedef Both<Part, Style> Options;
    typedef Pair<Part, Style> Ends;
};
"""


class ValueHashes(unittest.TestCase):
    @classmethod
    def setUpClass(cls):
        cls.names = ["Pin", "Nib", "Tag", "Knob", "Pins", "Nibs", "Link"]
        cls.model = cppmodel.parse([], extra_source=HASH_SOURCE, compared=cls.names, **_qt_flag_arguments())

    def bind(self, rules):
        d = Description(path="test.toml", module="Test", package="Test", headers=[], export_macro="EXPORT",
                        export_header="Export.h", pending_classes=[], classes=rules, global_enums=[],
                        polymorphic_handlers=[], list_converters=[], aliases=[])
        return d, {n: Binder(self.model, d).bind(r) for n, r in rules.items()}

    def test_values_compared_and_hashed_get_a_hash_slot(self):
        _, bound = self.bind({n: ClassRule(name=n, to_string="none") for n in self.names[:-1]})
        for name, hashes in {"Pin": True, "Nib": False, "Tag": False, "Knob": False, "Pins": True,
                             "Nibs": False}.items():
            with self.subTest(name):
                b = bound[name]
                slots = [s for s in b.slots if s.name == "__hash__"]
                self.assertEqual(bool(slots), hashes)
                self.assertEqual(bool(b.flags & 0x1000000), hashes)
                if slots:
                    self.assertEqual((slottext.result_type(b, slots[0]), slottext.body(b, slots[0])),
                                     ("quint64", "return quint64(qHash(*obj, size_t(0)));"))

    def test_flag_type_over_two_enums_takes_both(self):
        link = self.model.classes["Link"]
        self.assertEqual((link.flags, link.further_flag_enums), ({"Options": "Part"}, {"Options": ["Style"]}))
        d, bound = self.bind({"Link": ClassRule(name="Link", enums=["Part", "Style"])})
        self.assertEqual([(name, flags) for name, _, flags in bound["Link"].enums], [("Part", ["Options"]),
                                                                                     ("Style", [])])
        init = emit.ModuleWriter(d, [bound["Link"]], [], "test.toml").init_source()
        self.assertIn('addFlagsEnum("Link::Options", "Style");', init)
        # Without its further enum the flag type takes its first enum's values alone, and says so.
        _, bound = self.bind({"Link": ClassRule(name="Link", enums=["Part"])})
        self.assertEqual(bound["Link"].combined_flags, [])
        self.assertIn("Link: flag type Options combines Style, which the class does not re-declare; it takes "
                      "only Part", bound["Link"].skipped)


if __name__ == "__main__":
    unittest.main()
