#!/usr/bin/python3
"""The reading of Qt's sources for tests of a pointer's null (nulltests.py, qtsource.py) on small
made-up definitions: a test before any use, a use before the test, a test in one branch only,
a passing on to a function that tests it, a store, an assertion, a reference comment saying
what a null does, and preprocessor branches."""
import os
import sys
import unittest
from unittest import mock

ROOT = os.path.dirname(os.path.dirname(os.path.dirname(os.path.abspath(__file__))))
sys.path.insert(0, os.path.join(ROOT, "generator"))
from tarnwickgen import nulltable, nulltests  # noqa: E402
from tarnwickgen.qtsource import Configuration, SourceFile, SourceIndex  # noqa: E402

SOURCE = r"""
QT_BEGIN_NAMESPACE

/*!
    Returns the row of \a item, or -1.
*/
int View::row(const Item *item) const
{
    Q_D(const View);
    if (!item)
        return -1;
    return d->items.indexOf(item) + item->offset();
}

int View::column(const Item *item) const
{
    const int base = item->column();
    if (!item)
        return -1;
    return base;
}

void View::select(Item *item, bool on)
{
    if (on) {
        if (!item)
            return;
        item->select();
    } else {
        item->deselect();
    }
}

void View::clear(Item *item)
{
    if (item && item->view() == this) {
        item->clear();
    } else if (Q_UNLIKELY(item)) {
        qWarning("View::clear: not an item of this view");
    }
    d->count = item ? item->count() : 0;
}

bool View::holds(const Item *item) const
{
    return item == d->current || d->items.contains(item);
}

bool View::filter(Item *watched, Event *e)
{
    if (watched == d->current) {
        if (e->type() == Event::Palette)
            setPalette(d->current->palette());
    }
    return false;
}

void View::follow(Item *item)
{
    if (item != currentItem())
        return;
    currentItem()->show();
}

bool View::owns(Item *item) const
{
    return item == d->current && d->current->owner() == this;
}

void View::forget(Item *item)
{
    if (item == d->current)
        d->current = nullptr;
    if (item == d->hovered || !d->hovered)
        return;
    d->hovered->leave();
    if (item == this)
        d->count = 0;
}

void View::align(Item *item, Qt::Alignment alignment)
{
    if (item)
        item->align(alignment);
}

void View::align(View *view, Qt::Alignment alignment)
{
    view->align(alignment);
}

void View::scrollTo(const Item *item)
{
    scrollToIndex(index(item));
}

QModelIndex View::index(const Item *item_) const
{
    Item *item = const_cast<Item *>(item_);
    if (!item || item->view != this)
        return QModelIndex();
    return createIndex(item->row, 0, item);
}

void View::keep(Item *item)
{
    d->kept = item;
}

void View::expand(Item *item)
{
    Q_ASSERT(item);
    d->expanded.insert(item);
}

void View::walk(const Item *item)
{
    for (const Item *i = item; i; i = i->parent())
        d->visit(i);
}

/*!
    Inserts \a action before the item \a before. If \a before is \nullptr, the
    action is appended.
*/
void View::insert(Item *before, Item *action)
{
    d->insertBefore(before, action);
}

/*!
    Sets the owner: \a owner must not be \nullptr. If \a owner is \nullptr, nothing happens.
*/
void View::own(Item *owner)
{
    d->own(owner);
}

/*!
    \fn bool View::isVisibleTo(const Item *ancestor) const

    isVisibleTo(0) is identical to isVisible().
*/

#if QT_CONFIG(dragging)
void View::drag(Item *item)
{
    if (!item)
        return;
    d->drag(item);
}
#endif

void View::drop(Item *item)
{
#if QT_CONFIG(unknown_feature)
    if (!item)
        return;
#endif
    d->drop(item);
}

QT_END_NAMESPACE
"""

HEADER = r"""
class View : public QObject
{
    Q_OBJECT
    Q_PROPERTY(int count READ count)
public:
    explicit View(QObject *parent = nullptr);
    bool isVisibleTo(const Item *ancestor) const { return ancestor ? ancestor->shown() : isVisible(); }
    inline void cancel(Item *item) { if (item) item->cancel(); }
Q_SIGNALS:
    void changed();
};
"""


class Reading(unittest.TestCase):
    @classmethod
    def setUpClass(cls):
        config = Configuration(features={"dragging": False})
        cls.index = SourceIndex.of_files([SourceFile(SOURCE, "view.cpp", config), SourceFile(HEADER, "view.h", config)])
        cls.reader = nulltests.Reader(cls.index)

    def evidence(self, qualified, param):
        [d] = self.index.of(qualified)
        position = [p.name for p in d.params].index(param)
        return self.reader.evidence(d, position)

    def test_tests_before_any_use(self):
        for qualified, param, how in [
                ("View::row", "item", "tested"),            # if (!item) return first
                ("View::clear", "item", "tested"),          # every use under a test of it
                ("View::holds", "item", "tested"),          # compared and looked up only
                ("View::index", "item_", "tested"),         # a cast of it tested under another name
                ("View::walk", "item", "tested"),           # a loop the null never enters
                ("View::forget", "item", "tested"),         # compared, the others not used where equal
                ("View::scrollTo", "item", "forwarded"),    # passed to View::index, which tests it
                ("View::isVisibleTo", "ancestor", "tested"),   # defined in the class
                ("View::cancel", "item", "tested")]:
            with self.subTest(qualified):
                evidence = self.evidence(qualified, param)
                self.assertIsNotNone(evidence)
                self.assertEqual(evidence.how, how)
        self.assertEqual(self.evidence("View::scrollTo", "item").via, "View::index")
        self.assertRegex(self.evidence("View::row", "item").note(), r"^tested  view\.cpp:7$")

    def test_uses_the_null_may_reach(self):
        for qualified, param, reason in [
                ("View::column", "item", "used: .*item -> column"),   # a use before the test
                ("View::select", "item", "used: .*item -> deselect"),  # tested in one branch only
                ("View::keep", "item", "it is stored: d -> kept"),
                ("View::expand", "item", "asserted"),                  # an assertion is no test
                # A pointer compared equal to it holds the null too, which its use reads: in the
                # branch, after the branch that leaves, and in the rest of a condition.
                ("View::filter", "watched", r"used: .*<d -> current> -> palette"),
                ("View::follow", "item", r"used: .*<currentItem \( \)> -> show"),
                ("View::owns", "item", r"used: .*<d -> current> -> owner"),
                ("View::insert", "action", "passed to insertBefore, whose definition is not read")]:
            with self.subTest(qualified):
                self.assertIsNone(self.evidence(qualified, param))
                [d] = self.index.of(qualified)
                self.assertRegex(self.reader.why_not(d, [p.name for p in d.params].index(param)), reason)

    def test_reference_comments(self):
        # A sentence saying what a null does, or the call with a null in the parameter's place;
        # never where a sentence says it must not be null.
        self.assertEqual(self.evidence("View::insert", "before").how, "documented")
        self.assertIsNone(self.evidence("View::own", "owner"))
        [d] = self.index.of("View::isVisibleTo")
        self.assertEqual(nulltests.documented(d, 0), "isVisibleTo(0)")

    def test_overloads_by_their_types_as_the_headers_spell_them(self):
        # The sources' qualified names come as tokens (Qt :: Alignment): the same type.
        [d] = nulltests.definitions_of(self.index, "View", "align", ["View*", "Qt::Alignment"])
        self.assertEqual(d.params[0].name, "view")
        self.assertIsNotNone(self.reader.evidence(
            nulltests.definitions_of(self.index, "View", "align", ["Item*", "Qt::Alignment"])[0], 0))

    def test_preprocessor_branches(self):
        # A feature the configuration turns off leaves its code out; an unknown one marks what
        # it reaches into, which gives no evidence.
        self.assertEqual(self.index.of("View::drag"), [])
        [drop] = self.index.of("View::drop")
        self.assertTrue(drop.uncertain)
        self.assertIsNone(self.reader.evidence(drop, 0))
        self.assertEqual(self.index.of("View::changed"), [])   # a declaration only

    def test_every_reimplementation_tests_a_virtual_s_parameter(self):
        source = SOURCE + r"""
void ListView::scrollTo(const Item *item)
{
    item->scroll();
}
"""
        index = SourceIndex.of_files([SourceFile(source, "view.cpp")])
        [base] = index.of("View::scrollTo")
        self.assertEqual(sorted(d.qualified for d in nulltests.reimplementations(index, base)),
                         ["ListView::scrollTo", "View::scrollTo"])

    def test_reimplementations_reading_the_null_that_a_call_tells_apart(self):
        # A QObject class declaring Q_OBJECT is told by its meta object: the evidence names it.
        # One that does not, or a class that is no QObject, leaves the virtual without evidence.
        classes = HEADER + r"""
class ListView : public View
{
    Q_OBJECT
};
class TreeView : public View
{
};
"""
        def evidence(reimplemented, qobject=True):
            source = SOURCE + "".join("void %s::scrollTo(const Item *item)\n{\n    item->scroll();\n}\n" % c
                                      for c in reimplemented)
            index = SourceIndex.of_files([SourceFile(source, "view.cpp"), SourceFile(classes, "view.h")])
            reader = nulltests.Reader(index)
            [base] = index.of("View::scrollTo")
            return nulltests.virtual_evidence(reader, base, 0, reader.evidence(base, 0), qobject)

        self.assertEqual(evidence([]).read_by, ())
        found = evidence(["ListView"])
        self.assertEqual([d.qualified for d in found.read_by], ["ListView::scrollTo"])
        self.assertEqual(nulltable.read_by(found.note()), ["ListView"])
        self.assertRegex(found.note(), r"^forwarded to View::index, which tests it  view\.cpp:\d+; "
                                       r"read by ListView::scrollTo  view\.cpp:\d+$")
        for reimplemented, qobject in ((["TreeView"], True), (["ListView", "TreeView"], True), (["ListView"], False)):
            with self.subTest(reimplemented, qobject=qobject):
                self.assertIsNone(evidence(reimplemented, qobject))

    def test_a_parameter_the_headers_declare_taking_a_null(self):
        # Passing the null on to a function that stores it is a use, unless the headers declare
        # that parameter taking a null (a clearing setter here).
        source = SOURCE + r"""
void View::adopt(Item *item)
{
    d->holder->setItem(item);
}

void Holder::setItem(Item *item)
{
    d->item = item;
}
"""
        index = SourceIndex.of_files([SourceFile(source, "view.cpp")])
        [adopt] = index.of("View::adopt")
        self.assertRegex(nulltests.Reader(index).why_not(adopt, 0), r"passed to Holder::setItem .*which does not test")
        declared = lambda d, position: "clearing setter" if (d.qualified, position) == ("Holder::setItem", 0) else None
        evidence = nulltests.Reader(index, declared=declared).evidence(adopt, 0)
        self.assertEqual((evidence.how, evidence.via), ("forwarded", "Holder::setItem (clearing setter)"))


# A guard one call down (a check answering false for a null), and calls whose object's class
# tells which definitions they reach: a class beside it defining a function of that name that
# reads the pointer is none of them.
LAYOUTS = r"""
class LayoutPrivate : public ObjectPrivate
{
public:
    bool checkWidget(Widget *widget) const;
    bool checkAny(Widget *widget) const;
    bool accepts(Widget *widget) const;
    QList<Widget *> list;
};

class StackPrivate : public FramePrivate
{
public:
    StackLayout *layout;
};

class TabsPrivate : public WidgetPrivate
{
public:
    Stack *stack;
};

class Layout : public Object
{
};

class StackLayout : public Layout
{
};

class Stack : public Frame
{
};

class Tabs : public Widget
{
};

class Dock : public Object
{
};

bool LayoutPrivate::checkWidget(Widget *widget) const
{
    if (Q_UNLIKELY(!widget)) {
        qWarning("Layout: Cannot add a null widget");
        return false;
    }
    return widget != q_func()->parentWidget();
}

bool LayoutPrivate::checkAny(Widget *widget) const
{
    if (!widget)
        return count > 0;
    return true;
}

bool LayoutPrivate::accepts(Widget *widget) const
{
    if (!widget)
        return true;
    return widget->isVisible();
}

void Layout::insertWidget(int index, Widget *widget)
{
    Q_D(Layout);
    if (!d->checkWidget(widget))
        return;
    addChildWidget(widget);
}

void Layout::addWidget(Widget *widget)
{
    insertWidget(-1, widget);
}

void Layout::appendWidget(Widget *widget)
{
    Q_D(Layout);
    if (!d->checkAny(widget))
        return;
    widget->show();
}

void Layout::takeWidget(Widget *widget)
{
    Q_D(Layout);
    if (d->accepts(widget))
        widget->hide();
}

int Layout::indexOf(const Widget *widget) const
{
    for (int i = 0; i < count(); ++i) {
        if (itemAt(i)->widget() == widget)
            return i;
    }
    return -1;
}

int Layout::position(const Widget *widget) const
{
    Q_D(const Layout);
    return d->list.indexOf(widget);
}

void Layout::addChildWidget(Widget *w)
{
    w->setParent(parentWidget());
}

int Stack::indexOf(const Widget *widget) const
{
    return d_func()->layout->indexOf(widget);
}

int Tabs::indexOf(const Widget *w) const
{
    Q_D(const Tabs);
    return d->stack->indexOf(w);
}

int Dock::indexOf(const Widget *widget) const
{
    return widget->dockIndex();
}

void Dock::raise(Widget *widget)
{
    Q_D(Dock);
    const int at = d->dock->indexOf(widget);
    d->raiseAt(at);
}
"""


class CallsOneDown(unittest.TestCase):
    @classmethod
    def setUpClass(cls):
        cls.index = SourceIndex.of_files([SourceFile(LAYOUTS, "layouts.cpp", Configuration())])
        cls.reader = nulltests.Reader(cls.index)

    def evidence(self, qualified, position=0):
        [d] = self.index.of(qualified)
        return self.reader.evidence(d, position)

    def why_not(self, qualified, position=0):
        [d] = self.index.of(qualified)
        return self.reader.why_not(d, position)

    def test_a_guard_in_a_callee_stops_the_null(self):
        # The check answers false on every path a null takes: the caller returns before its use.
        self.assertIs(self.evidence("LayoutPrivate::checkWidget").answers, False)
        evidence = self.evidence("Layout::insertWidget", 1)
        self.assertEqual((evidence.how, evidence.via), ("forwarded", "LayoutPrivate::checkWidget"))
        self.assertEqual(self.evidence("Layout::addWidget").via, "Layout::insertWidget")
        # An answer that does not follow from the null, or one that lets it on, stops nothing.
        self.assertIsNone(self.evidence("LayoutPrivate::checkAny").answers)
        self.assertRegex(self.why_not("Layout::appendWidget"), r"used: .*widget -> show")
        self.assertIs(self.evidence("LayoutPrivate::accepts").answers, True)
        self.assertRegex(self.why_not("Layout::takeWidget"), r"used: .*widget -> hide")

    def test_a_call_reaches_the_definitions_of_its_object_s_class(self):
        # d_func()->layout is a StackLayout: Layout::indexOf, which only compares; the tab
        # widget's stack a Stack. Dock::indexOf, which reads the widget, is of neither.
        self.assertEqual(self.evidence("Stack::indexOf").via, "Layout::indexOf")
        self.assertEqual(self.evidence("Tabs::indexOf").via, "Stack::indexOf")
        self.assertEqual(self.evidence("Layout::position").how, "tested")   # a container's lookup
        # Where the object's class is unknown, every definition of the name counts.
        self.assertRegex(self.why_not("Dock::raise"), r"passed to Dock::indexOf .*, which does not test it")

    def test_classes_and_their_members(self):
        self.assertEqual(self.index.ancestors("StackLayout"), ["StackLayout", "Layout", "Object"])
        self.assertEqual(self.index.descendants("Layout"), {"StackLayout"})
        self.assertEqual(self.index.member_type("TabsPrivate", "stack"), ["Stack", "*"])
        self.assertEqual(self.index.member_type("LayoutPrivate", "list"), ["QList", "<", "Widget", "*", ">"])
        # A virtual function's reimplementations are its class's and those of the classes below.
        [layout_index] = [d for d in self.index.of("Layout::indexOf")]
        self.assertEqual(sorted(d.qualified for d in nulltests.reimplementations(self.index, layout_index)),
                         ["Layout::indexOf"])


class Tables(unittest.TestCase):
    def test_round_trip(self):
        entries = {nulltable.key("QListWidget", "row", ["const QListWidgetItem*"], "item"):
                   "forwarded to QListModel::index, which tests it  qtbase/src/widgets/itemviews/qlistwidget.cpp:1459",
                   nulltable.key("QFontMetrics", "QFontMetrics", ["const QFont&", "const QPaintDevice*"], "pd"):
                   "tested  qtbase/src/gui/text/qfontmetrics.cpp:138"}
        with mock.patch("builtins.open", mock.mock_open(read_data=nulltable.text(entries))), \
                mock.patch("os.path.exists", return_value=True):
            self.assertEqual(nulltable.read("bindings/qtgui/qtgui.toml"), entries)
        self.assertEqual(nulltable.class_of("QTextLayout::FormatRange::f(int*).p"), "QTextLayout::FormatRange")
        self.assertEqual(nulltable.path_for("bindings/qtgui/qtgui.toml"), "bindings/qtgui/qtgui_null_tested.txt")


if __name__ == "__main__":
    unittest.main()
