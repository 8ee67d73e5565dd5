"""A pointer argument takes None only where Qt tests the null pointer. Qt reads many of them only
in a prepared state (a laid-out text, a picture with contents, an item in a scene, a layout that
is shown): there None is refused at the call with ValueError naming it, and nothing reaches Qt.
The parameters the description lists as taking None beyond the rules do what Qt does with a
null one."""
import unittest

from prepared_objects import laid_out, painted_picture
from Tarnwick.QtCore import QBuffer, QCoreApplication, QEvent, QPoint, QPointF, QRect, Qt
from Tarnwick.QtGui import (QAbstractTextDocumentLayout, QActionGroup, QApplication, QColorDialog, QDragEnterEvent,
                            QFileDialog, QFocusFrame, QFontDialog, QFormLayout, QGraphicsRectItem, QGraphicsScene,
                            QGridLayout, QHBoxLayout, QHeaderView, QInputDialog, QLabel, QLineEdit, QMessageBox,
                            QProgressDialog, QPushButton, QStackedLayout, QStandardItemModel, QStyle,
                            QStyleOptionButton, QStyleOptionViewItem, QTextDocument, QTextDocumentWriter, QTreeView,
                            QVBoxLayout, QWidget)


def item_in_scene():
    scene = QGraphicsScene()
    item = QGraphicsRectItem(0, 0, 5, 5)
    scene.addItem(item)
    return scene, item


def with_model(view):
    model = QStandardItemModel(1, 1)
    view.setModel(model)
    return view, model


class Tree(QTreeView):
    """drawRow is protected: Python reaches it on an object it made."""


def draw_row():
    tree, model = with_model(Tree())
    tree.drawRow(None, QStyleOptionViewItem(), model.index(0, 0))


def document_layout_draw():
    document = QTextDocument()
    document.setPlainText("text")
    document.documentLayout().draw(None, QAbstractTextDocumentLayout.PaintContext())


class NoneRefusedWhereQtReadsIt(unittest.TestCase):
    def test_refused_with_the_calls_text(self):
        style = QApplication.style()
        cases = [
            ("drawControl", lambda: style.drawControl(QStyle.ControlElement.CE_PushButton, QStyleOptionButton(), None)),
            ("subElementRect", lambda: style.subElementRect(QStyle.SubElement.SE_CheckBoxIndicator, None)),
            ("draw", lambda: laid_out().draw(None, QPointF(0, 0))),
            ("draw", lambda: (lambda layout: layout.lineAt(0).draw(None, QPointF(0, 0)))(laid_out())),
            ("draw", document_layout_draw),
            ("play", lambda: painted_picture().play(None)),
            ("installSceneEventFilter", lambda: (lambda held: held[1].installSceneEventFilter(None))(item_in_scene())),
            ("removeSceneEventFilter", lambda: (lambda held: held[1].removeSceneEventFilter(None))(item_in_scene())),
            ("write", lambda: QTextDocumentWriter(QBuffer(), b"plaintext").write(None)),
            ("paintSection", lambda: with_model(QHeaderView(Qt.Horizontal))[0].paintSection(None, QRect(0, 0, 10, 10), 0)),
            ("drawRow", draw_row),
            ("QDragEnterEvent", lambda: QCoreApplication.sendEvent(QLineEdit(), QDragEnterEvent(
                QPoint(1, 1), Qt.DropAction.CopyAction, None, Qt.MouseButton.LeftButton, Qt.KeyboardModifier.NoModifier))),
        ]
        for name, call in cases:
            with self.subTest(name):
                with self.assertRaisesRegex(ValueError, r"\b%s\(" % name):
                    call()

    def test_a_null_compared_with_one_qt_then_reads(self):
        # The frame compares the watched object with its widget, which is null too, and then
        # reads the widget's palette: refused however the filter is reached.
        class Frame(QFocusFrame):
            def eventFilter(self, watched, event):
                return super().eventFilter(watched, event)

        for frame in (Frame(), QFocusFrame()):
            with self.subTest(type(frame).__name__):
                with self.assertRaisesRegex(ValueError, r"\beventFilter\(.*does not take None"):
                    frame.eventFilter(None, QEvent(QEvent.Type.PaletteChange))
                with self.assertRaisesRegex(ValueError, r"\beventFilter\(.*does not take None"):
                    QFocusFrame.eventFilter(frame, None, QEvent(QEvent.Type.PaletteChange))

    def test_the_refusal_names_the_one_overload_of_that_many_arguments(self):
        # The text every refusal of None gives, also where other overloads take other counts.
        refusal = "Called addWidget(QWidget* w) -> %s with wrong arguments: (None,): the parameter w does not take " \
                  "None (docs/none-for-pointers.md tells which pointer parameters do)"
        for layout, result in ((QGridLayout(), "void"), (QStackedLayout(), "int")):
            with self.subTest(type(layout).__name__):
                with self.assertRaises(ValueError) as raised:
                    layout.addWidget(None)
                self.assertEqual(str(raised.exception), refusal % result)

    def test_a_layout_shown_after_a_refused_item_is_whole(self):
        cases = [(QHBoxLayout, "addSpacerItem", lambda layout: layout.addSpacerItem(None)),
                 (QHBoxLayout, "insertItem", lambda layout: layout.insertItem(0, None)),
                 (QGridLayout, "addItem", lambda layout: layout.addItem(None, 0, 0))]
        for make, name, call in cases:
            with self.subTest(name):
                layout = make()
                with self.assertRaisesRegex(ValueError, r"\b%s\(" % name):
                    call(layout)
                widget = QWidget()
                widget.setLayout(layout)
                widget.show()
                self.assertFalse(widget.grab().isNull())
                self.assertEqual(layout.count(), 0)
                widget.hide()

    def test_a_text_overload_takes_the_none_its_pointer_twin_refuses(self):
        group = QActionGroup(None)
        action = group.addAction(None)          # the text form: None is the empty text
        self.assertEqual((action.text, group.actions()), ("", (action,)))


class ListedParametersTakeNone(unittest.TestCase):
    def test_a_dialog_opened_with_no_member_is_connected_to_nothing(self):
        for cls in (QColorDialog, QFileDialog, QFontDialog, QInputDialog, QMessageBox, QProgressDialog):
            with self.subTest(cls.__name__):
                dialog = cls()
                dialog.open(QLabel(), None)
                self.assertTrue(dialog.isVisible())
                dialog.reject()

    def test_form_positions_without_out_pointers(self):
        form = QFormLayout()
        inner = QVBoxLayout()
        form.addRow(QLabel("a"), QPushButton("b"))
        form.addRow("c", inner)
        self.assertIsNone(form.getItemPosition(0, None, None))
        self.assertIsNone(form.getLayoutPosition(inner, None, None))

    def test_an_item_maps_to_and_from_the_scene_for_none(self):
        scene, item = item_in_scene()
        item.setPos(5, 7)
        self.assertEqual(item.mapToItem(None, QPointF(1, 2)), item.mapToScene(QPointF(1, 2)))
        self.assertEqual(item.mapFromItem(None, QPointF(1, 2)), item.mapFromScene(QPointF(1, 2)))


if __name__ == "__main__":
    unittest.main()
