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
