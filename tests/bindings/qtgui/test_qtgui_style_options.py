"""Style options from Python: version and type of every class, the version constructors, fields
as attributes whose getters give the option's own fields, the read-only fields, the header's bit-fields, keys
named None, copies and assignment, and the complex options reaching QStyleOption's members."""
import gc
import unittest

from Tarnwick.QtCore import QLocale, QObject, QRect, QRectF, QSize, Qt
from Tarnwick.QtGui import (QColor, QPalette, QStandardItemModel, QStyleOption, QStyleOptionButton,
                            QStyleOptionComboBox, QStyleOptionDockWidget, QStyleOptionFocusRect, QStyleOptionFrame,
                            QStyleOptionGraphicsItem, QStyleOptionGroupBox, QStyleOptionHeader, QStyleOptionHeaderV2,
                            QStyleOptionMenuItem, QStyleOptionProgressBar, QStyleOptionRubberBand,
                            QStyleOptionSizeGrip, QStyleOptionSlider, QStyleOptionSpinBox, QStyleOptionTab,
                            QStyleOptionTabBarBase, QStyleOptionTabWidgetFrame, QStyleOptionTitleBar,
                            QStyleOptionToolBar, QStyleOptionToolBox, QStyleOptionToolButton, QStyleOptionViewItem,
                            QTransform)

# (class, type, version) of every option class Qt 6.4 has.
CLASSES = [
    (QStyleOptionFocusRect, 1, 1), (QStyleOptionButton, 2, 1), (QStyleOptionTab, 3, 1),
    (QStyleOptionMenuItem, 4, 1), (QStyleOptionFrame, 5, 1), (QStyleOptionProgressBar, 6, 1),
    (QStyleOptionToolBox, 7, 1), (QStyleOptionHeader, 8, 1), (QStyleOptionHeaderV2, 8, 2),
    (QStyleOptionDockWidget, 9, 1), (QStyleOptionViewItem, 10, 1), (QStyleOptionTabWidgetFrame, 11, 1),
    (QStyleOptionTabBarBase, 12, 1), (QStyleOptionRubberBand, 13, 1), (QStyleOptionToolBar, 14, 1),
    (QStyleOptionGraphicsItem, 15, 1), (QStyleOptionSlider, 0xF0001, 1), (QStyleOptionSpinBox, 0xF0002, 1),
    (QStyleOptionToolButton, 0xF0003, 1), (QStyleOptionComboBox, 0xF0004, 1), (QStyleOptionTitleBar, 0xF0005, 1),
    (QStyleOptionGroupBox, 0xF0006, 1), (QStyleOptionSizeGrip, 0xF0007, 1),
]


class Family(unittest.TestCase):
    def test_base_constructors(self):
        for args, expected in (((), (1, 0)), ((5,), (5, 0)), ((2, 3), (2, 3))):
            opt = QStyleOption(*args)
            self.assertEqual((opt.version, opt.type), expected, args)
        self.assertEqual((QStyleOption.Type, QStyleOption.Version), (0, 1))
        self.assertEqual((QStyleOption.SO_Complex, QStyleOption.SO_SizeGrip, QStyleOption.SO_CustomBase),
                         (0xF0000, 0xF0007, 0xF00))

    def test_every_class_made_with_its_type_and_version(self):
        for cls, type_, version in CLASSES:
            with self.subTest(cls.__name__):
                self.assertEqual((cls.Type, cls.Version), (type_, version))
                opt = cls()
                self.assertIsInstance(opt, QStyleOption)
                self.assertEqual((opt.version, opt.type), (version, type_))
                # The protected version constructor, reached through the shell.
                self.assertEqual((cls(7).version, cls(7).type), (7, type_))
                opt.rect = QRect(1, 2, 3, 4)
                copy = cls(opt)
                self.assertEqual((type(copy), copy.rect, copy.version, copy.type), (cls, QRect(1, 2, 3, 4), version, type_))
                # QStyleOption's members through the base names, the complex options' too.
                self.assertTrue(callable(opt.initFrom))
                self.assertEqual(opt.SO_Button, 2)

    def test_getters_give_the_options_own_fields(self):
        opt = QStyleOptionButton()
        opt.rect = QRect(0, 0, 5, 5)
        opt.rect.setWidth(10)
        self.assertEqual(opt.rect, QRect(0, 0, 10, 5))
        palette = opt.palette
        palette.setColor(QPalette.Window, QColor("#123456"))
        self.assertEqual(opt.palette.color(QPalette.Window).name(), "#123456")
        opt.palette = QPalette(QColor("#654321"))
        self.assertEqual(palette.color(QPalette.Button).name(), "#654321")   # the field, assigned anew
        opt.iconSize = QSize(16, 16)
        opt.iconSize.setWidth(1)
        self.assertEqual(opt.iconSize, QSize(1, 16))

    def test_fields_of_each_kind(self):
        cases = [
            (QStyleOptionButton(), "text", "OK"),
            (QStyleOptionFocusRect(), "backgroundColor", QColor("#ff0000")),
            (QStyleOptionDockWidget(), "closable", True), (QStyleOptionFrame(), "lineWidth", 3),
            (QStyleOptionGraphicsItem(), "exposedRect", QRectF(0.5, 0.5, 2, 2)),
            (QStyleOptionHeader(), "orientation", Qt.Vertical),
            (QStyleOptionHeader(), "position", QStyleOptionHeader.OnlyOneSection),
            (QStyleOptionMenuItem(), "menuItemType", QStyleOptionMenuItem.Separator),
            (QStyleOptionProgressBar(), "textAlignment", Qt.AlignRight | Qt.AlignVCenter),
            (QStyleOptionTab(), "cornerWidgets", QStyleOptionTab.LeftCornerWidget | QStyleOptionTab.RightCornerWidget),
            (QStyleOptionToolBar(), "positionOfLine", QStyleOptionToolBar.End),
            (QStyleOptionToolBox(), "selectedPosition", QStyleOptionToolBox.PreviousIsSelected),
            (QStyleOptionSlider(), "notchTarget", 3.5), (QStyleOptionSlider(), "keyboardModifiers", Qt.ShiftModifier),
            (QStyleOptionTitleBar(), "titleBarFlags", Qt.Tool | Qt.FramelessWindowHint),
            (QStyleOptionToolButton(), "features", QStyleOptionToolButton.Menu | QStyleOptionToolButton.HasMenu),
            (QStyleOptionSizeGrip(), "corner", Qt.BottomLeftCorner),
            (QStyleOptionViewItem(), "locale", QLocale("de_DE")),
            (QStyleOptionViewItem(), "viewItemPosition", QStyleOptionViewItem.OnlyOne),
        ]
        for opt, name, value in cases:
            with self.subTest(type(opt).__name__ + "." + name):
                setattr(opt, name, value)
                self.assertEqual(getattr(opt, name), value)
        with self.assertRaises(ValueError):
            QStyleOptionButton().iconSize = "large"

    def test_keys_named_none_take_an_underscore(self):
        for cls in (QStyleOptionButton, QStyleOptionFrame, QStyleOptionTab, QStyleOptionToolBar,
                    QStyleOptionToolButton, QStyleOptionViewItem):
            self.assertEqual(cls.None_, 0, cls.__name__)
        self.assertEqual(QStyleOptionHeader.SortIndicator.None_, 0)
        self.assertEqual(QStyleOptionViewItem.ViewItemFeature.HasDecoration, 16)
        self.assertEqual((QStyleOptionToolButton.Menu, QStyleOptionToolButton.MenuButtonPopup), (4, 4))
        opt = QStyleOptionButton()
        opt.features = QStyleOptionButton.Flat | QStyleOptionButton.DefaultButton
        self.assertEqual(int(opt.features), 5)
        opt.features = QStyleOptionButton.None_
        self.assertEqual(int(opt.features), 0)

    def test_assignment_copies_and_gives_the_object_back(self):
        source, target = QStyleOptionButton(), QStyleOptionButton(3)
        source.text, source.rect = "Apply", QRect(1, 1, 8, 8)
        self.assertIs(target.operator_assign(source), target)
        self.assertEqual((target.text, target.rect), ("Apply", QRect(1, 1, 8, 8)))
        source.text = "changed"
        self.assertEqual(target.text, "Apply")
        self.assertFalse(hasattr(QStyleOption(), "operator_assign"))

    def test_style_object_is_kept_while_the_option_points_at_it(self):
        opt = QStyleOption()
        self.assertIsNone(opt.styleObject)
        owner = QObject()
        owner.setObjectName("owner")
        opt.styleObject = owner
        self.assertIs(opt.styleObject, owner)
        del owner
        gc.collect()
        self.assertEqual(opt.styleObject.objectName, "owner")
        opt.styleObject = None
        self.assertIsNone(opt.styleObject)

    def test_python_subclass(self):
        class Marked(QStyleOptionSlider):
            pass

        opt = Marked()
        opt.mark = "mine"
        opt.maximum = 40
        self.assertEqual((opt.mark, opt.maximum, opt.type), ("mine", 40, QStyleOption.SO_Slider))
        with self.assertRaises(AttributeError):
            QStyleOptionSlider().mark = "not on a plain option"


class Fields(unittest.TestCase):
    def test_read_only_fields(self):
        header = QStyleOptionHeader()
        self.assertIsNone(header.sortIndicator)     # the field's address: no value for Python
        with self.assertRaises(AttributeError):
            header.sortIndicator = QStyleOptionHeader.SortUp
        item = QStyleOptionViewItem()
        self.assertIsNone(item.widget)
        with self.assertRaises(AttributeError):
            item.widget = None

    def test_header_bit_fields(self):
        opt = QStyleOptionHeaderV2()
        self.assertEqual(opt.version, 2)
        opt.textElideMode, opt.unused = Qt.ElideMiddle, -5
        opt.isSectionDragTarget = True
        self.assertEqual((opt.textElideMode, opt.isSectionDragTarget, opt.unused), (Qt.ElideMiddle, True, -5))
        for mode in (Qt.ElideLeft, Qt.ElideRight, Qt.ElideMiddle, Qt.ElideNone):
            opt.textElideMode = mode
            self.assertEqual((opt.textElideMode, opt.isSectionDragTarget, opt.unused), (mode, True, -5))
        opt.unused = 1 << 28            # 29 bits, signed: the top bit is the sign
        self.assertEqual((opt.unused, opt.textElideMode, opt.isSectionDragTarget), (-(1 << 28), Qt.ElideNone, True))
        opt.section = 4                  # the V1 class's fields through the base name
        self.assertEqual(opt.section, 4)

    def test_view_item_values(self):
        model = QStandardItemModel(2, 1)
        opt = QStyleOptionViewItem()
        self.assertFalse(opt.index.isValid())
        opt.index = model.index(1, 0)
        self.assertEqual((opt.index.row(), opt.index.model()), (1, model))
        font = opt.font
        font.setPointSize(31)
        self.assertEqual(opt.font.pointSize(), 31)
        opt.features = QStyleOptionViewItem.HasDisplay | QStyleOptionViewItem.WrapText
        self.assertEqual(int(opt.features), 9)

    def test_level_of_detail_is_a_class_function(self):
        self.assertEqual(QStyleOptionGraphicsItem.levelOfDetailFromTransform(QTransform()), 1.0)
        self.assertEqual(QStyleOptionGraphicsItem.levelOfDetailFromTransform(QTransform.fromScale(2, 2)), 2.0)

    def test_text_form_is_qt_text_of_the_base_option(self):
        # A release build of Qt 6.4 writes nothing for an option: str() then names the object.
        for opt in (QStyleOption(), QStyleOptionButton(), QStyleOptionSlider()):
            self.assertEqual(opt.py_toString(), "")
            self.assertTrue(str(opt).startswith(type(opt).__name__ + " (C++ Object 0x"), str(opt))


if __name__ == "__main__":
    unittest.main()
