"""Delegates, editor factories and the data widget mapper from Python: Python delegates that
paint, size and edit a view's items, the delegates' painting steps and hooks, creators and
factories that make editors and that Qt deletes, and a mapper whose index moves in Python."""
import gc
import unittest
import weakref

from qtcore_fixtures import as_bytes
from reports import reported
from Tarnwick.QtCore import QLocale, QMetaType, QRect, QSize, Qt
from Tarnwick.QtGui import (QAbstractItemDelegate, QDataWidgetMapper, QImage, QItemDelegate, QItemEditorCreatorBase,
                            QItemEditorFactory, QLabel, QPainter, QPalette, QPixmap, QStandardItem,
                            QStandardItemModel, QStyledItemDelegate, QStyleOptionViewItem, QTableView, QWidget)


STRING, INT, DOUBLE, DATE, BOOL = (QMetaType.type(name) for name in ("QString", "int", "double", "QDate", "bool"))


def collect():
    gc.collect()
    gc.collect()


def view_with(delegate, checkable=False):
    """A table view of a 2x2 model (the view's child), painted with the delegate."""
    view = QTableView()
    model = QStandardItemModel(2, 2, view)
    for row in range(2):
        for column in range(2):
            item = QStandardItem("r%dc%d" % (row, column))
            item.setCheckable(checkable)
            model.setItem(row, column, item)
    view.setModel(model)
    if delegate is not None:
        view.setItemDelegate(delegate)
    view.resize(200, 120)
    return view


class Delegates(unittest.TestCase):
    def test_python_delegate_without_paint_or_size(self):
        """The pure virtuals answer nothing drawn and the invalid size, without an error."""
        class Quiet(QAbstractItemDelegate):
            pass
        delegate = Quiet()
        view = view_with(delegate)
        view.grab()
        index = view.model().index(0, 0)
        self.assertEqual(delegate.sizeHint(QStyleOptionViewItem(), index), QSize())
        self.assertEqual(QAbstractItemDelegate().sizeHint(QStyleOptionViewItem(), index), QSize(-1, -1))
        self.assertEqual(QAbstractItemDelegate.EndEditHint.RevertModelCache, 4)

    def test_python_delegate_paints_sizes_and_edits(self):
        class Editing(QAbstractItemDelegate):
            log = []

            def paint(self, painter, option, index):
                Editing.log.append(("paint", index.data()))
                painter.drawText(option.rect, Qt.AlignLeft, index.data())

            def sizeHint(self, option, index):
                return QSize(50, 20) if index.row() == 0 else "big"

            def createEditor(self, parent, option, index):
                editor = QLabel(parent)
                editor.setObjectName("python editor")
                return editor

            def setEditorData(self, editor, index):
                editor.setText(index.data())
                Editing.log.append(("setEditorData", editor.text))
        view = view_with(Editing())
        collect()                                              # the view keeps its delegate
        view.grab()
        self.assertIn(("paint", "r1c1"), Editing.log)
        self.assertEqual(view.sizeHintForIndex(view.model().index(0, 0)), QSize(50, 20))
        size, text = reported(lambda: view.sizeHintForIndex(view.model().index(1, 0)))
        self.assertEqual((size, "virtual method sizeHint" in text), (QSize(), True))
        index = view.model().index(1, 1)
        view.openPersistentEditor(index)
        editor = view.indexWidget(index)
        self.assertEqual((editor.objectName, view.isPersistentEditorOpen(index)), ("python editor", True))
        self.assertIn(("setEditorData", "r1c1"), Editing.log)
        # The class's own createEditor makes none; the plain slot asks the Python method.
        self.assertIsNone(QAbstractItemDelegate.createEditor(view.itemDelegate(), view, QStyleOptionViewItem(), index))
        self.assertEqual(view.itemDelegate().createEditor(view, QStyleOptionViewItem(), index).objectName,
                         "python editor")

    def test_py_q_paint_of_the_abstract_delegate_paints_through_the_table(self):
        view = view_with(None)
        image = QImage(40, 20, QImage.Format_ARGB32)
        image.fill(Qt.white)
        painter = QPainter(image)
        option = QStyleOptionViewItem()
        option.rect = QRect(0, 0, 40, 20)
        QAbstractItemDelegate.paint(view.itemDelegate(), painter, option, view.model().index(0, 0))  # Qt's styled one
        painter.end()
        self.assertEqual(type(view.itemDelegate()), QStyledItemDelegate)

    def test_item_delegate_painting_steps(self):
        class Steps(QItemDelegate):
            checks, texts = [], []

            def drawCheck(self, painter, option, rect, state):
                Steps.checks.append(state)

            def drawDisplay(self, painter, option, rect, text):
                Steps.texts.append(text)
                self.py_q_drawDisplay(painter, option, rect, text)   # Qt's own, once
        view = view_with(Steps(), checkable=True)
        view.grab()
        self.assertEqual(len(Steps.checks), 4)
        self.assertEqual(sorted(Steps.texts), ["r0c0", "r0c1", "r1c0", "r1c1"])
        delegate = view.itemDelegate()
        option = QStyleOptionViewItem()
        adjusted = delegate.setOptions(view.model().index(0, 0), option)
        self.assertEqual((type(adjusted), option.displayAlignment), (QStyleOptionViewItem, option.displayAlignment))
        pixmap = QItemDelegate.selectedPixmap(QPixmap(4, 4), QPalette(), True)   # a static: no delegate
        self.assertEqual(pixmap.size(), QSize(4, 4))
        self.assertFalse(delegate.hasClipping() is None)

    def test_styled_delegate_text_and_option(self):
        class Styled(QStyledItemDelegate):
            def displayText(self, value, locale):
                return "<%s>" % value if value != "bad" else QSize(1, 2)

            def initStyleOption(self, option, index):
                QStyledItemDelegate.initStyleOption(self, option, index)   # Qt fills it, calling displayText
                option.text = option.text + "!"
        delegate = Styled()
        view = view_with(delegate)
        index = view.model().index(0, 1)
        option = QStyleOptionViewItem()
        delegate.initStyleOption(option, index)                # fills the option Python made, in place
        self.assertEqual(option.text, "<r0c1>!")
        self.assertEqual(delegate.py_q_displayText("x", QLocale()), "x")
        self.assertEqual(delegate.sizeHint(QStyleOptionViewItem(), index).width() > 0, True)
        view.grab()
        view.model().setData(index, "bad")
        option = QStyleOptionViewItem()
        text = reported(lambda: delegate.py_q_initStyleOption(option, index))[1]
        self.assertIn("virtual method displayText", text)
        self.assertEqual(option.text, "")


class Creator(QItemEditorCreatorBase):
    def createWidget(self, parent):
        label = QLabel(parent)
        label.setObjectName("created")
        return label


class Named(Creator):
    def __init__(self, name):
        super().__init__()
        self.name = name

    def valuePropertyName(self):
        return self.name


class EditorFactories(unittest.TestCase):
    def test_creators_belong_to_their_factory(self):
        """Qt deletes the creators registered in a factory: the factory takes them over, so one
        Python lets go of goes on making editors."""
        factory = QItemEditorFactory()
        factory.registerEditor(STRING, Creator())
        factory.registerEditor(INT, Named(b"text"))
        collect()
        parent = QWidget()
        editor = factory.createEditor(STRING, parent)
        self.assertEqual((editor.objectName, editor.parentWidget()), ("created", parent))
        # Without a Python valuePropertyName a creator names no property.
        self.assertEqual((as_bytes(factory.valuePropertyName(STRING)), as_bytes(factory.valuePropertyName(INT))),
                         (b"", b"text"))
        kept = Named(QSize(1, 2))
        factory.registerEditor(DOUBLE, kept)
        name, text = reported(lambda: factory.valuePropertyName(DOUBLE))
        self.assertEqual(as_bytes(name), b"")
        self.assertIn("expected C++ type 'QByteArray' as return value of virtual method valuePropertyName", text)
        with self.assertRaises(ValueError):                    # Qt would delete it twice
            factory.registerEditor(DATE, kept)
        factory.registerEditor(DATE, QItemEditorCreatorBase())   # makes no editor
        self.assertIsNone(factory.createEditor(DATE, parent))

    def test_python_factories(self):
        class Factory(QItemEditorFactory):
            def createEditor(self, user_type, parent):
                if user_type == BOOL:
                    return QLabel("yes or no", parent)
                return self.py_q_createEditor(user_type, parent)   # the registered creators
        factory = Factory()
        factory.registerEditor(STRING, Creator())
        delegate = QStyledItemDelegate()
        delegate.setItemEditorFactory(factory)
        del factory
        collect()                                              # the delegate keeps its factory
        model = QStandardItemModel(1, 2)
        model.setItem(0, 0, QStandardItem("name"))
        model.setData(model.index(0, 1), True)
        parent = QWidget()
        editors = [delegate.createEditor(parent, QStyleOptionViewItem(), model.index(0, c)) for c in (0, 1)]
        self.assertEqual([(e.objectName, e.text) for e in editors], [("created", ""), ("", "yes or no")])


    def test_the_default_factory(self):
        class Default(QItemEditorFactory):
            pass
        mine = Default()
        ref = weakref.ref(mine)
        QItemEditorFactory.setDefaultFactory(mine)
        del mine
        collect()                                              # Qt holds it, and its Python part
        self.assertIs(QItemEditorFactory.defaultFactory(), ref())
        with self.assertRaises(ValueError):                    # Qt would delete it before keeping it
            QItemEditorFactory.setDefaultFactory(ref())
        QItemEditorFactory.setDefaultFactory(None)             # Qt deletes it: its own again
        collect()
        self.assertIsNone(ref())
        self.assertIsNot(type(QItemEditorFactory.defaultFactory()), Default)


class Mappers(unittest.TestCase):
    def test_widgets_follow_the_mapper(self):
        class Stuck(QDataWidgetMapper):
            moves = True

            def setCurrentIndex(self, index):
                if self.moves:
                    QDataWidgetMapper.setCurrentIndex(self, index)
        model = QStandardItemModel(2, 2)
        for row in range(2):
            model.setItem(row, 0, QStandardItem("name %d" % row))
            model.setItem(row, 1, QStandardItem("value %d" % row))
        mapper = Stuck()
        mapper.setModel(model)
        name, value = QLabel(), QLabel()
        mapper.addMapping(name, 0, b"text")
        mapper.addMapping(value, 1)
        self.assertEqual((mapper.mappedSection(value), as_bytes(mapper.mappedPropertyName(name))), (1, b"text"))
        self.assertIsNone(mapper.mappedWidgetAt(5))
        mapper.toFirst()
        self.assertEqual(name.text, "name 0")
        mapper.moves = False
        mapper.toLast()                                        # Qt calls the override: nothing moves
        self.assertEqual((mapper.currentIndex, name.text), (0, "name 0"))
        mapper.py_q_setCurrentIndex(1)
        self.assertEqual((mapper.currentIndex, name.text), (1, "name 1"))
        mapper.setItemDelegate(QItemDelegate())
        collect()                                              # the mapper keeps its delegate
        mapper.revert()
        self.assertEqual(type(mapper.itemDelegate()), QItemDelegate)


if __name__ == "__main__":
    unittest.main()
