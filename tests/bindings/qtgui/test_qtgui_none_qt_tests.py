"""None for a pointer whose null Qt's own code tests (rule 5: the table its source gives, or a
description entry where the source cannot be read mechanically): each call gives the answer
PyQt6 6.4.2 gives on the same Qt, and the object stays whole. The calls are those programs make
with a lookup's or a question's None (the current item when none is, the focus widget when no
widget has it), to clear, to append (before = None), to remove or add nothing, and where Qt
documents the null (a post without a body: test_qtnetwork_access.py)."""
import unittest

from modal import Modals
from Tarnwick.QtCore import (QAbstractListModel, QCoreApplication, QEvent, QModelIndex, QObject, QPoint, QPointF,
                             QRect, Qt)
from Tarnwick.QtGui import (QAbstractTableModel, QAction, QCommandLinkButton, QDialogButtonBox, QFileDialog,
                            QFileSystemModel, QFont, QFontDialog, QFontMetrics, QFontMetricsF, QFormLayout,
                            QGraphicsProxyWidget, QGraphicsScene, QGraphicsView, QGridLayout, QHBoxLayout,
                            QItemDelegate, QLabel, QLineEdit, QListView, QListWidget, QMainWindow, QMdiArea, QMenu,
                            QMenuBar, QOpenGLWidget, QProgressDialog, QPushButton, QScrollArea, QStackedWidget,
                            QStandardItem,
                            QStandardItemModel, QStatusBar, QStyledItemDelegate, QStyleOptionViewItem, QTableWidget,
                            QTableWidgetItem, QTabWidget, QToolBar, QTreeWidget, QTreeWidgetItem, QVBoxLayout,
                            QWidget)


def list_widget():
    widget = QListWidget()
    widget.addItem("a")
    return widget


def table():
    return QTableWidget(2, 2)


def tree():
    widget = QTreeWidget()
    widget.addTopLevelItem(QTreeWidgetItem(["a"]))
    return widget


def then(value, check):
    """Runs a call on value, then answers check(value): what the call left."""
    def run(call):
        call(value)
        return check(value)
    return run


def actions_after(call):
    """The texts of a widget's actions after an action "b" is there and call(widget) ran."""
    widget = QWidget()
    widget.addAction(QAction("b", widget))
    call(widget)
    return [a.text for a in widget.actions()]


def menu_after(make, call):
    """The texts of a menu's (or bar's, tool bar's) actions after "b" is there and call(menu) ran."""
    menu = make()
    menu.addAction("b")
    call(menu)
    return [a.text if not a.isSeparator() else "|" for a in menu.actions()]


def standard_model_after(call):
    model = QStandardItemModel(1, 1)
    model.setItem(0, 0, QStandardItem("x"))
    model.setHorizontalHeaderItem(0, QStandardItem("h"))
    model.setVerticalHeaderItem(0, QStandardItem("v"))
    call(model)
    return (model.rowCount(), model.item(0, 0), model.horizontalHeaderItem(0), model.verticalHeaderItem(0))


def standard_item_after(call):
    item = QStandardItem()
    item.setChild(0, 0, QStandardItem("x"))
    call(item)
    return (item.rowCount(), item.child(0, 0))


def table_after(call):
    widget = table()
    widget.setItem(0, 0, QTableWidgetItem("x"))
    widget.setHorizontalHeaderItem(0, QTableWidgetItem("h"))
    widget.setVerticalHeaderItem(0, QTableWidgetItem("v"))
    call(widget)
    return (widget.item(0, 0), widget.horizontalHeaderItem(0), widget.verticalHeaderItem(0))


def form_after(call):
    form = QFormLayout()
    call(form)
    return (form.rowCount(), form.itemAt(0, QFormLayout.LabelRole).widget().text, form.itemAt(0, QFormLayout.FieldRole))


def layout_after(make, call):
    """What a layout holding a button holds after call(layout), and whether its widget, shown
    with it, still paints."""
    layout = make()
    layout.addWidget(QPushButton("b"))
    call(layout)
    widget = QWidget()
    widget.setLayout(layout)
    widget.show()
    painted = not widget.grab().isNull()
    widget.hide()
    return layout.count(), painted


class OneRow(QAbstractListModel):
    def rowCount(self, parent=QModelIndex()):
        return 1

    def data(self, index, role=0):
        return None


class OneCell(QAbstractTableModel):
    def rowCount(self, parent=QModelIndex()):
        return 1

    def columnCount(self, parent=QModelIndex()):
        return 1

    def data(self, index, role=0):
        return None


def moved_to_no_thread():
    obj = QObject()
    obj.moveToThread(None)
    return obj.thread()


class NoneWhereQtTestsIt(unittest.TestCase):
    def test_the_answers_pyqt6_gives(self):
        cases = [
            # Looking an item up: nothing found.
            ("QListWidget.row", lambda: list_widget().row(None), -1),
            ("QTableWidget.row", lambda: table().row(None), -1),
            ("QTableWidget.column", lambda: table().column(None), -1),
            ("indexOfTopLevelItem", lambda: tree().indexOfTopLevelItem(None), -1),
            ("indexOfChild", lambda: QTreeWidgetItem().indexOfChild(None), -1),
            ("QListWidget.indexFromItem", lambda: list_widget().indexFromItem(None).isValid(), False),
            ("QTableWidget.indexFromItem", lambda: table().indexFromItem(None).isValid(), False),
            ("QTreeWidget.indexFromItem", lambda: tree().indexFromItem(None).isValid(), False),
            ("QListWidget.scrollToItem", lambda: list_widget().scrollToItem(None), None),
            ("QTableWidget.scrollToItem", lambda: table().scrollToItem(None), None),
            ("QTreeWidget.scrollToItem", lambda: tree().scrollToItem(None), None),
            ("QListWidget.editItem", lambda: list_widget().editItem(None), None),
            ("QTableWidget.editItem", lambda: table().editItem(None), None),
            ("QTreeWidget.editItem", lambda: tree().editItem(None), None),
            ("expandItem", lambda: tree().expandItem(None), None),
            ("collapseItem", lambda: tree().collapseItem(None), None),
            # Asking about a widget: none given.
            ("isAncestorOf", lambda: QWidget().isAncestorOf(None), False),
            ("isVisibleTo", lambda: QWidget().isVisibleTo(None), False),
            ("isEnabledTo", lambda: QWidget().isEnabledTo(None), True),
            ("setTabOrder", lambda: QWidget.setTabOrder(None, QWidget()), None),
            # Clearing: the cell's widget or item, a header item.
            ("setCellWidget", lambda: then(table(), lambda t: t.cellWidget(0, 0))(
                lambda t: (t.setCellWidget(0, 0, QLabel()), t.setCellWidget(0, 0, None))), None),
            ("QListWidget.setItemWidget", lambda: then(list_widget(), lambda w: w.itemWidget(w.item(0)))(
                lambda w: (w.setItemWidget(w.item(0), QLabel()), w.setItemWidget(w.item(0), None))), None),
            ("QTreeWidget.setItemWidget", lambda: then(tree(), lambda w: w.itemWidget(w.topLevelItem(0), 0))(
                lambda w: (w.setItemWidget(w.topLevelItem(0), 0, QLabel()),
                           w.setItemWidget(w.topLevelItem(0), 0, None))), None),
            ("QListWidget.removeItemWidget", lambda: list_widget().removeItemWidget(None), None),
            ("QTreeWidget.removeItemWidget", lambda: tree().removeItemWidget(None, 0), None),
            ("QTableWidget.setItem", lambda: table_after(lambda t: t.setItem(0, 0, None))[0], None),
            ("QTableWidget.setHorizontalHeaderItem", lambda: table_after(
                lambda t: t.setHorizontalHeaderItem(0, None))[1], None),
            ("QTableWidget.setVerticalHeaderItem", lambda: table_after(
                lambda t: t.setVerticalHeaderItem(0, None))[2], None),
            ("QStandardItemModel.setItem", lambda: standard_model_after(lambda m: m.setItem(0, 0, None))[1], None),
            ("QStandardItemModel.setItem(row)", lambda: standard_model_after(lambda m: m.setItem(0, None))[1], None),
            ("QStandardItemModel.setHorizontalHeaderItem", lambda: standard_model_after(
                lambda m: m.setHorizontalHeaderItem(0, None))[2], None),
            ("QStandardItemModel.setVerticalHeaderItem", lambda: standard_model_after(
                lambda m: m.setVerticalHeaderItem(0, None))[3], None),
            ("QStandardItem.setChild", lambda: standard_item_after(lambda i: i.setChild(0, 0, None)), (1, None)),
            ("setHeaderItem", lambda: then(tree(), lambda w: w.headerItem() is not None)(
                lambda w: w.setHeaderItem(None)), True),
            # Before = None appends.
            ("insertAction", lambda: actions_after(lambda w: w.insertAction(None, QAction("a", w))), ["b", "a"]),
            ("insertActions", lambda: actions_after(lambda w: w.insertActions(None, [QAction("a", w)])), ["b", "a"]),
            ("QMenu.insertMenu", lambda: menu_after(QMenu, lambda m: m.insertMenu(None, QMenu("s", m))), ["b", "s"]),
            ("QMenu.insertSeparator", lambda: menu_after(QMenu, lambda m: m.insertSeparator(None)), ["b", "|"]),
            ("QMenu.insertSection", lambda: menu_after(QMenu, lambda m: m.insertSection(None, "t")), ["b", "|"]),
            ("QMenuBar.insertMenu", lambda: menu_after(QMenuBar, lambda m: m.insertMenu(None, QMenu("s", m))),
             ["b", "s"]),
            ("QMenuBar.insertSeparator", lambda: menu_after(QMenuBar, lambda m: m.insertSeparator(None)), ["b", "|"]),
            ("QToolBar.insertWidget", lambda: menu_after(QToolBar, lambda t: t.insertWidget(None, QLabel("w", t))),
             ["b", ""]),
            ("QToolBar.insertSeparator", lambda: menu_after(QToolBar, lambda t: t.insertSeparator(None)), ["b", "|"]),
            # Removing or adding nothing.
            ("removeItem", lambda: QGraphicsScene().removeItem(None), None),
            ("removeAction", lambda: actions_after(lambda w: w.removeAction(None)), ["b"]),
            # The text overload: an action with no text, as PyQt6 adds.
            ("addAction", lambda: actions_after(lambda w: w.addAction(None)), ["b", ""]),
            ("removeToolBar", lambda: QMainWindow().removeToolBar(None), None),
            ("removeDockWidget", lambda: QMainWindow().removeDockWidget(None), None),
            ("QStatusBar.removeWidget", lambda: QStatusBar().removeWidget(None), None),
            ("removeButton", lambda: then(QDialogButtonBox(QDialogButtonBox.Ok), lambda b: len(b.buttons()))(
                lambda b: b.removeButton(None)), 1),
            ("QLayout.removeWidget", lambda: then(QVBoxLayout(), lambda l: l.count())(
                lambda l: (l.addWidget(QPushButton()), l.removeWidget(None))), 1),
            ("addChild", lambda: then(QTreeWidgetItem(), lambda i: i.childCount())(lambda i: i.addChild(None)), 0),
            ("QStandardItemModel.appendRow", lambda: standard_model_after(lambda m: m.appendRow(None))[0], 2),
            ("QStandardItemModel.insertRow", lambda: standard_model_after(lambda m: m.insertRow(0, None))[:2],
             (2, None)),
            ("QStandardItem.appendRow", lambda: standard_item_after(lambda i: i.appendRow(None)), (2, QStandardItem)),
            ("QStandardItem.insertRow", lambda: standard_item_after(lambda i: i.insertRow(0, None)), (2, None)),
            ("QFormLayout.addRow", lambda: form_after(lambda f: f.addRow("text", None)), (1, "text", None)),
            ("setLabel", lambda: then(QProgressDialog(), lambda d: (d.labelText, d.sizeHint.isValid()))(
                lambda d: d.setLabel(None)), ("", True)),
            # Reimplementations whose own source tests the null, called on the object as the class
            # and super() call them; an overload of another class (QLineEdit's own addAction).
            ("QLineEdit.addAction", lambda: then(QLineEdit(), lambda e: len(e.actions()))(
                lambda e: e.addAction(None, QLineEdit.ActionPosition.TrailingPosition)), 0),
            ("notify", lambda: QCoreApplication.instance().notify(None, QEvent(QEvent.Type.User)), True),
            ("QFormLayout.addItem", lambda: then(QFormLayout(), lambda f: f.count())(lambda f: f.addItem(None)), 0),
            ("setupViewport", lambda: QGraphicsView().setupViewport(None), None),
            # A class below the one whose function tests it, none below it reading it.
            ("QListView.setupViewport", lambda: QListView().setupViewport(None), None),
            ("QStandardItemModel.dropMimeData", lambda: QStandardItemModel(1, 1).dropMimeData(
                None, Qt.DropAction.CopyAction, 0, 0, QModelIndex()), False),
            # Passed on to a clearing setter: an action with no widget, a label with no buddy.
            ("QToolBar.addWidget", lambda: menu_after(QToolBar, lambda t: t.addWidget(None)), ["b", ""]),
            ("QFormLayout.insertRow", lambda: form_after(lambda f: f.insertRow(0, "text", None)), (1, "text", None)),
            ("QItemDelegate.updateEditorGeometry", lambda: QItemDelegate().updateEditorGeometry(
                None, QStyleOptionViewItem(), QModelIndex()), None),
            ("QStyledItemDelegate.updateEditorGeometry", lambda: QStyledItemDelegate().updateEditorGeometry(
                None, QStyleOptionViewItem(), QModelIndex()), None),
            ("QAbstractListModel.dropMimeData", lambda: OneRow().dropMimeData(
                None, Qt.DropAction.CopyAction, 0, 0, QModelIndex()), False),
            ("QAbstractTableModel.dropMimeData", lambda: OneCell().dropMimeData(
                None, Qt.DropAction.CopyAction, 0, 0, QModelIndex()), False),
            ("QWidget.redirected", lambda: QWidget().redirected(None), None),
            ("QOpenGLWidget.redirected", lambda: QOpenGLWidget().redirected(None), None),
            # The widget overload: no widget found (the layout's would match a widget's item).
            ("setAlignment", lambda: then(QVBoxLayout(), lambda l: l.setAlignment(None, Qt.AlignmentFlag.AlignLeft))(
                lambda l: l.addWidget(QPushButton())), False),
            # Documented nulls.
            ("moveToThread", moved_to_no_thread, None),
            ("QFontMetrics", lambda: QFontMetrics(QFont(), None).height() > 0, True),
            ("QFontMetricsF", lambda: QFontMetricsF(QFont(), None).height() > 0, True),
            ("installTranslator", lambda: QCoreApplication.installTranslator(None), False),
            ("removeTranslator", lambda: QCoreApplication.removeTranslator(None), False),
        ]
        for name, call, answer in cases:
            with self.subTest(name):
                result = call()
                if isinstance(answer, tuple) and any(isinstance(a, type) for a in answer):
                    self.assertEqual(result[0], answer[0])
                    self.assertIsInstance(result[1], answer[1])
                else:
                    self.assertEqual(result, answer)

    def test_a_mdi_area_s_viewport_set_up_with_none(self):
        # Qt gives its subwindows the null for a parent: they leave the area, which still paints.
        area = QMdiArea()
        sub = area.addSubWindow(QLabel("x"))
        area.show()
        area.setupViewport(None)
        self.assertEqual((sub.parent(), list(area.subWindowList())), (None, []))
        self.assertFalse(area.grab().isNull())
        sub.delete()

    def test_reimplementations_that_read_the_null_refuse_it(self):
        # Their class's function takes None, but a call on their objects would run their own,
        # which reads it (PyQt6 crashes in each): refused, however the call names the function,
        # but where it names the class's own (super()'s of a public one).
        dialog = QFileDialog()
        dialog.setOption(QFileDialog.Option.DontUseNativeDialog)
        side_bar = dialog.findChild(QListView, "sidebar").model()
        link = QCommandLinkButton("t")
        drop = (None, Qt.DropAction.CopyAction, 0, 0, QModelIndex())
        for name, call, reader in [
                ("the side bar's model", lambda: side_bar.dropMimeData(*drop), "QUrlModel"),
                ("QStandardItemModel's function", lambda: QStandardItemModel.dropMimeData(side_bar, *drop), None),
                ("a file system model", lambda: QFileSystemModel().dropMimeData(*drop), "QFileSystemModel"),
                ("a command link", lambda: link.initStyleOption(None), "QCommandLinkButton"),
                # A protected virtual's own function is reached through the object's.
                ("QPushButton's protected function", lambda: QPushButton.initStyleOption(link, None),
                 "QCommandLinkButton"),
                ("a proxy widget's paint", lambda: QGraphicsProxyWidget().paint(None, None), "QGraphicsProxyWidget")]:
            with self.subTest(name):
                if reader is None:
                    self.assertIs(call(), False)
                    continue
                with self.assertRaisesRegex(ValueError, "does not take None on a %s, whose \\w+ reads it" % reader):
                    call()
        for widget in (dialog, link):
            widget.show()
            self.assertFalse(widget.grab().isNull())
            widget.hide()

    def test_checks_one_call_down(self):
        # Qt tests the null in the function the call passes it to: a layout's check of what it
        # is given warns and adds nothing, a lookup only compares.
        cases = [
            ("QBoxLayout.addWidget", lambda: layout_after(QVBoxLayout, lambda l: l.addWidget(None)), (1, True)),
            ("QBoxLayout.insertWidget", lambda: layout_after(QHBoxLayout, lambda l: l.insertWidget(0, None)),
             (1, True)),
            ("QBoxLayout.addLayout", lambda: layout_after(QVBoxLayout, lambda l: l.addLayout(None)), (1, True)),
            ("QBoxLayout.addLayout(stretch)", lambda: layout_after(QVBoxLayout, lambda l: l.addLayout(None, 2)),
             (1, True)),
            ("QBoxLayout.insertLayout", lambda: layout_after(QHBoxLayout, lambda l: l.insertLayout(0, None)),
             (1, True)),
            ("QGridLayout.addLayout", lambda: layout_after(QGridLayout, lambda l: l.addLayout(None, 1, 0)), (1, True)),
            ("QGridLayout.addLayout(span)", lambda: layout_after(QGridLayout, lambda l: l.addLayout(None, 1, 0, 1, 2)),
             (1, True)),
            ("QGridLayout.addWidget", lambda: layout_after(QGridLayout, lambda l: l.addWidget(None, 1, 0)), (1, True)),
            ("QFormLayout.takeRow", lambda: layout_after(QFormLayout, lambda l: l.takeRow(None).labelItem),
             (1, True)),
            ("QFormLayout.isRowVisible", lambda: QFormLayout().isRowVisible(None), False),
            ("removeChild", lambda: then(QTreeWidgetItem(), lambda i: i.childCount())(
                lambda i: (i.addChild(QTreeWidgetItem(["a"])), i.removeChild(None))), 1),
            ("QStackedWidget.indexOf", lambda: then(QStackedWidget(), lambda w: w.indexOf(None))(
                lambda w: w.addWidget(QLabel())), -1),
            ("QTabWidget.indexOf", lambda: then(QTabWidget(), lambda w: w.indexOf(None))(
                lambda w: w.addTab(QLabel(), "t")), -1),
            ("QLayout.indexOf", lambda: then(QVBoxLayout(), lambda l: l.indexOf(None))(
                lambda l: l.addWidget(QLabel())), -1),
            ("ensureWidgetVisible", lambda: then(QScrollArea(), lambda a: a.ensureWidgetVisible(None))(
                lambda a: a.setWidget(QLabel("w"))), None),
            ("QMenu.actionGeometry", lambda: QMenu().actionGeometry(None), QRect()),
        ]
        for name, call, answer in cases:
            with self.subTest(name):
                self.assertEqual(call(), answer)

    def test_mapping_to_no_widget_leaves_the_point(self):
        # Qt maps through the widgets up to the one given; with none it leaves the point. A
        # widget that holds neither the object nor is it stays refused: Qt would walk past the
        # top for it.
        parent = QWidget()
        child = QWidget(parent)
        child.move(3, 4)
        self.assertEqual((child.mapTo(None, QPoint(1, 2)), child.mapFrom(None, QPoint(1, 2))),
                         (QPoint(1, 2), QPoint(1, 2)))
        self.assertEqual((child.mapTo(None, QPointF(1.5, 2)), child.mapFrom(None, QPointF(1.5, 2))),
                         (QPointF(1.5, 2), QPointF(1.5, 2)))
        self.assertEqual((child.mapTo(parent, QPoint(1, 2)), child.mapFrom(parent, QPoint(4, 6))),
                         (QPoint(4, 6), QPoint(1, 2)))
        for call in (lambda: child.mapTo(QWidget(), QPoint(1, 2)), lambda: parent.mapFrom(child, QPointF(1, 2))):
            with self.assertRaisesRegex(ValueError, "the widget is neither the object nor one holding it"):
                call()

    def test_the_font_dialog_without_its_flag(self):
        # getFont(ok, ...) with None for the flag: the font is answered all the same.
        font = QFont("Serif", 13)
        with Modals(lambda d: d.reject(), lambda d: d.reject()) as modals:
            self.assertIsInstance(QFontDialog.getFont(None), QFont)
            self.assertEqual(QFontDialog.getFont(None, font).pointSize(), 13)
        self.assertEqual((len(modals.seen), modals.hung), (2, []))



if __name__ == "__main__":
    unittest.main()
