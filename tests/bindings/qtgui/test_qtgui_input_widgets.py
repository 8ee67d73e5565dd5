"""Input widgets from Python: spin boxes and their step, text and validation virtuals, the
re-declared step, section and font filter flags, validators written in Python (their text and
position as str and int, their new text and position handed back), date and time edits, the
calendar's cell painting, combo boxes and their defaults, line edits, key sequence edits,
completers and the spin box style option's fields."""
import gc
import unittest

from reports import reported
from Tarnwick.QtCore import QCoreApplication, QDate, QDateTime, QEvent, QLocale, QModelIndex, QRect, QTime, Qt
from Tarnwick.QtGui import (QAbstractSpinBox, QCalendarWidget, QComboBox, QCompleter, QDateEdit, QDateTimeEdit,
                            QDoubleSpinBox, QDoubleValidator, QFontComboBox, QIcon, QImage, QIntValidator, QKeyEvent,
                            QKeySequence, QKeySequenceEdit, QLineEdit, QPainter, QPixmap, QRegularExpressionValidator,
                            QSpinBox, QStringListModel, QStyleOptionSpinBox, QTextCharFormat, QTimeEdit, QValidator,
                            QWidget)

QLocale.setDefault(QLocale.c())


def key(widget, code, modifiers=Qt.NoModifier, text=""):
    QCoreApplication.sendEvent(widget, QKeyEvent(QEvent.KeyPress, code, modifiers, text))


class SpinBoxes(unittest.TestCase):
    def test_step_by_override_and_class_call(self):
        class Stepping(QSpinBox):
            calls = []

            def stepBy(self, steps):
                Stepping.calls.append(steps)
                QSpinBox.stepBy(self, steps)      # QAbstractSpinBox's stepping, once
        box = Stepping()
        box.setRange(0, 10)
        box.stepUp()
        box.stepBy(3)
        self.assertEqual((box.value, Stepping.calls), (4, [1, 3]))
        box.py_q_stepBy(2)                        # the C++ stepping alone
        self.assertEqual((box.value, Stepping.calls), (6, [1, 3]))

    def test_text_and_value_conversions_from_python(self):
        class Bracketed(QSpinBox):
            def textFromValue(self, value):
                return "<%d>" % value

            def valueFromText(self, text):
                return int(text.strip("<>")) * 2

            def validate(self, text, pos):
                return QValidator.Acceptable
        box = Bracketed()
        box.setRange(0, 100)
        box.setValue(5)
        self.assertEqual(box.text, "<5>")
        self.assertEqual((box.textFromValue(7), box.py_q_textFromValue(7), QSpinBox.textFromValue(box, 7)),
                         ("<7>", "7", "7"))
        self.assertEqual((box.valueFromText("<4>"), box.py_q_valueFromText("4")), (8, 4))
        box.lineEdit().setText("<21>")
        box.interpretText()
        self.assertEqual(box.value, 42)
        double = QDoubleSpinBox()
        double.setDecimals(1)
        self.assertEqual((double.textFromValue(2.5), double.valueFromText("1.5")), ("2.5", 1.5))

    def test_failing_conversions_give_defaults(self):
        class Broken(QSpinBox):
            def textFromValue(self, value):
                raise ValueError("no text")

            def valueFromText(self, text):
                return "many"
        box = Broken()
        box.setRange(0, 9)
        _, report = reported(lambda: box.setValue(3))       # Qt asks for the value's text
        self.assertEqual((box.value, box.text), (3, ""))
        self.assertIn("ValueError: no text", report)
        box.lineEdit().setText("5")
        _, report = reported(box.interpretText)
        self.assertEqual(box.value, 0)
        self.assertIn("virtual method valueFromText", report)

    def test_step_enabled_flags(self):
        class Arrows(QSpinBox):
            answer = QAbstractSpinBox.StepUpEnabled | QAbstractSpinBox.StepDownEnabled

            def stepEnabled(self):
                return self.answer
        box = Arrows()
        flags = box.stepEnabled()
        self.assertIsInstance(flags, QAbstractSpinBox.StepEnabled)
        self.assertEqual(int(flags), 3)
        self.assertEqual(box.py_q_stepEnabled(), QAbstractSpinBox.StepUpEnabled)   # Qt's, at the minimum
        box.answer = "both"
        option = QStyleOptionSpinBox()
        flags, report = reported(lambda: box.initStyleOption(option))
        self.assertIn("virtual method stepEnabled", report)
        self.assertEqual(int(option.stepEnabled), int(QAbstractSpinBox.StepNone))

    def test_redeclared_flags(self):
        self.assertEqual([int(QAbstractSpinBox.StepNone), int(QAbstractSpinBox.StepUpEnabled),
                          int(QAbstractSpinBox.StepDownEnabled)], [0, 1, 2])
        sections = QDateTimeEdit.DaySection | QDateTimeEdit.MonthSection | QDateTimeEdit.YearSection
        self.assertIsInstance(sections, QDateTimeEdit.Sections)
        self.assertEqual(int(sections), int(QDateTimeEdit.DateSections_Mask))
        time_sections = (QDateTimeEdit.AmPmSection | QDateTimeEdit.MSecSection | QDateTimeEdit.SecondSection |
                         QDateTimeEdit.MinuteSection | QDateTimeEdit.HourSection)
        self.assertEqual(int(time_sections), int(QDateTimeEdit.TimeSections_Mask))
        combo = QFontComboBox()
        combo.setFontFilters(QFontComboBox.ScalableFonts | QFontComboBox.MonospacedFonts)
        self.assertIsInstance(QFontComboBox.ScalableFonts | QFontComboBox.MonospacedFonts, QFontComboBox.FontFilters)
        self.assertEqual(int(combo.fontFilters), 5)
        self.assertGreater(combo.count, 0)        # the test machine's fonts

    def test_style_option_fields(self):
        box = QSpinBox()
        box.setRange(0, 5)
        box.setValue(5)
        box.setButtonSymbols(QAbstractSpinBox.PlusMinus)
        option = QStyleOptionSpinBox()
        box.initStyleOption(option)
        self.assertEqual(option.buttonSymbols, QAbstractSpinBox.PlusMinus)
        self.assertEqual(option.stepEnabled, QAbstractSpinBox.StepDownEnabled)
        option.stepEnabled = QAbstractSpinBox.StepUpEnabled | QAbstractSpinBox.StepDownEnabled
        option.buttonSymbols = QAbstractSpinBox.NoButtons
        self.assertEqual((int(option.stepEnabled), option.buttonSymbols), (3, QAbstractSpinBox.NoButtons))


class Validators(unittest.TestCase):
    def test_qt_validators(self):
        digit = QIntValidator(0, 9)
        cases = [("5", QValidator.Acceptable), ("", QValidator.Intermediate), ("a", QValidator.Invalid),
                 ("10", QValidator.Invalid), ("-1", QValidator.Invalid)]
        self.assertEqual([digit.validate(text, 0) for text, _ in cases], [state for _, state in cases])
        self.assertEqual((QValidator().validate("x", 0), QValidator(None).validate("", 0)),
                         (QValidator.Invalid, QValidator.Invalid))
        double = QDoubleValidator()
        double.setDecimals(2)
        double.setRange(0.0, 5.0)
        self.assertEqual((double.bottom, double.top, double.decimals), (0.0, 5.0, 2))
        double.setRange(1.0, 4.0, 3)
        self.assertEqual((double.bottom, double.top, double.decimals), (1.0, 4.0, 3))
        regex = QRegularExpressionValidator(QRegularExpressionValidator().regularExpression)
        self.assertEqual(regex.validate("anything", 0), QValidator.Acceptable)

    def test_python_validator_sees_text_and_position_and_writes_them_back(self):
        seen = []

        class Upper(QValidator):
            def validate(self, text, pos):
                seen.append((text, pos))
                return QValidator.Intermediate, text.upper(), len(text)

            def fixup(self, text):
                return None
        edit = QLineEdit()
        edit.setValidator(Upper())
        edit.insert("ab")
        self.assertEqual((edit.text, edit.cursorPosition), ("AB", 2))
        self.assertIn(("ab", 2), seen)
        self.assertTrue(all(type(text) is str and type(pos) is int for text, pos in seen))
        self.assertFalse(edit.hasAcceptableInput())

    def test_python_validator_decides_acceptable_input_and_fixes_up(self):
        class Fixed(QValidator):
            def validate(self, text, pos):
                return QValidator.Acceptable if text == "fixed" else QValidator.Intermediate

            def fixup(self, text):
                return "fixed" if text == "broken" else None
        edit = QLineEdit()
        edit.setValidator(Fixed())
        for text, acceptable, after_return in (("fixed", True, "fixed"), ("other", False, "other"),
                                               ("broken", False, "fixed")):
            with self.subTest(text):
                edit.setText(text)
                self.assertEqual(edit.hasAcceptableInput(), acceptable)
                key(edit, Qt.Key_Return)          # Qt fixes an unacceptable text up
                self.assertEqual(edit.text, after_return)

    def test_failing_python_validators(self):
        class Bad(QValidator):
            answer = None

            def validate(self, text, pos):
                return self.answer

        bad = Bad()
        edit = QLineEdit("kept")
        edit.setValidator(bad)
        # A tuple of the wrong length is no state; a new value that does not convert is
        # reported and left out, the state still counts.
        for answer, acceptable, named in (((QValidator.Acceptable, "two"), False, "virtual method validate"),
                                          ("no state", False, "virtual method validate"),
                                          ((QValidator.Acceptable, "text", "x"), True, "of argument 2")):
            bad.answer = answer
            with self.subTest(answer=answer):
                state, report = reported(edit.hasAcceptableInput)
                self.assertEqual(state, acceptable)
                self.assertIn(named, report)

    def test_class_level_calls(self):
        class Loop(QValidator):
            def validate(self, text, pos):
                return QValidator.validate(self, text, pos)     # no implementation of QValidator's own

        class Digits(QIntValidator):
            calls = 0

            def validate(self, text, pos):
                Digits.calls += 1
                return QIntValidator.validate(self, text, pos)
        state, report = reported(lambda: QValidator.validate(Loop(), "a", 0))
        self.assertEqual(state, QValidator.Invalid)
        self.assertIn("RuntimeError: QValidator::validate is pure virtual", report)
        digits = Digits(0, 9)
        self.assertEqual((digits.validate("7", 0), digits.py_q_validate("x", 0), Digits.calls),
                         (QValidator.Acceptable, QValidator.Invalid, 1))


class DateTimeEdits(unittest.TestCase):
    def test_constructors_in_chain_order(self):
        day, hour = QDate(2024, 2, 29), QTime(13, 14)
        self.assertEqual(QDateTimeEdit(day).date, day)
        self.assertEqual(QDateTimeEdit(hour).time, hour)
        self.assertEqual(QDateTimeEdit(QDateTime(day, hour)).dateTime, QDateTime(day, hour))
        parent = QWidget()
        self.assertIs(QDateTimeEdit(parent).parentWidget(), parent)
        self.assertIsNone(QDateTimeEdit().parentWidget())
        self.assertEqual(QDateEdit(day).date, day)
        self.assertEqual(QTimeEdit(hour).time, hour)
        self.assertIs(QTimeEdit(parent).parentWidget(), parent)

    def test_text_from_date_time_override(self):
        class Shouting(QDateEdit):
            def textFromDateTime(self, value):
                return QDateTimeEdit.textFromDateTime(self, value).upper() + "!"
        edit = Shouting(QDate(2024, 3, 1))
        edit.setDisplayFormat("d MMM yyyy")
        self.assertEqual(edit.text, "1 MAR 2024!")
        self.assertEqual(edit.py_q_textFromDateTime(QDateTime(QDate(2024, 3, 1), QTime())), "1 Mar 2024")
        self.assertEqual(edit.sectionCount, 3)


class Calendar(unittest.TestCase):
    def test_python_paints_each_cell(self):
        class Marked(QCalendarWidget):
            cells = []

            def paintCell(self, painter, rect, date):
                Marked.cells.append((type(painter), type(rect), date))
                QCalendarWidget.paintCell(self, painter, rect, date)
        calendar = Marked()
        calendar.setSelectedDate(QDate(2024, 5, 15))
        calendar.resize(400, 300)
        calendar.grab()
        dates = [date for _, _, date in Marked.cells]
        self.assertEqual(len(dates), 42)          # six weeks of seven days
        self.assertEqual(len(set(d.toJulianDay() for d in dates)), 42)
        self.assertIn(QDate(2024, 5, 15), dates)
        self.assertEqual({(p, r) for p, r, _ in Marked.cells}, {(QPainter, QRect)})
        # The plain slot reaches the override, py_q_paintCell only Qt's drawing.
        image = QImage(20, 20, QImage.Format_ARGB32)
        painter = QPainter(image)
        Marked.cells.clear()
        calendar.paintCell(painter, QRect(0, 0, 20, 20), QDate(2024, 1, 1))
        calendar.py_q_paintCell(painter, QRect(0, 0, 20, 20), QDate(2024, 1, 2))
        painter.end()
        self.assertEqual([d for _, _, d in Marked.cells], [QDate(2024, 1, 1)])

    def test_date_text_formats_of_every_date(self):
        calendar = QCalendarWidget()
        self.assertEqual(calendar.dateTextFormat(), {})
        for day, weight in ((3, 75), (1, 25)):
            marked = QTextCharFormat()
            marked.setFontWeight(weight)
            calendar.setDateTextFormat(QDate(2024, 5, day), marked)
        formats = calendar.dateTextFormat()                 # the whole table, as a dict in date order
        self.assertIsInstance(formats, dict)
        self.assertEqual([(date, f.fontWeight()) for date, f in formats.items()],
                         [(QDate(2024, 5, 1), 25), (QDate(2024, 5, 3), 75)])
        self.assertTrue(all(type(f) is QTextCharFormat for f in formats.values()))
        self.assertEqual(calendar.dateTextFormat(QDate(2024, 5, 3)).fontWeight(), 75)


class ComboBoxes(unittest.TestCase):
    def test_add_item_forms_and_defaults(self):
        combo = QComboBox()
        icon = QIcon(QPixmap(4, 4))
        combo.addItem("text")
        combo.addItem("data", "user")
        combo.addItem(icon, "icon")
        combo.addItem(icon, "icon data", 7)
        self.assertEqual([combo.itemText(i) for i in range(4)], ["text", "data", "icon", "icon data"])
        self.assertEqual([combo.itemData(i) for i in range(4)], [None, "user", None, 7])
        self.assertEqual([combo.itemIcon(i).isNull() for i in range(4)], [True, True, False, False])
        self.assertEqual(combo.itemData(1, Qt.DisplayRole), "data")
        combo.setItemData(0, "set")                # the user role
        combo.setCurrentIndex(0)
        self.assertEqual(combo.currentData, "set")  # the property, of the user role
        # Exact, case-sensitive matching on the user role (findData) and the text (findText).
        self.assertEqual((combo.findData("user"), combo.findData("USER"), combo.findData("data", Qt.DisplayRole)),
                         (1, -1, 1))
        self.assertEqual((combo.findText("icon"), combo.findText("ICON"), combo.findText("ico")), (2, -1, -1))
        self.assertEqual(combo.findText("ICON", Qt.MatchFixedString), 2)

    def test_popup_overrides(self):
        class Tracking(QComboBox):
            shown = 0

            def showPopup(self):
                Tracking.shown += 1
                QComboBox.showPopup(self)         # Qt's popup, without coming back here

            def hidePopup(self):
                Tracking.shown -= 10
        combo = Tracking()
        combo.addItems(["a", "b"])
        combo.show()
        combo.showPopup()
        key(combo, Qt.Key_F4)                     # Qt opens the popup through the virtual
        combo.hidePopup()
        self.assertEqual(Tracking.shown, 2 - 10)
        combo.py_q_hidePopup()
        combo.hide()


class LineEdits(unittest.TestCase):
    def test_editing_slots(self):
        edit = QLineEdit("hello")
        self.assertIsNone(edit.parentWidget())
        edit.setCursorPosition(0)
        edit.del_()                               # Python's name of del
        self.assertEqual(edit.text, "ello")
        edit.cursorForward(True)                  # one step, marking
        self.assertEqual((edit.selectedText, edit.cursorPosition), ("e", 1))
        edit.cursorForward(False, 2)
        edit.cursorBackward(True)
        self.assertEqual(edit.selectedText, "l")
        parent = QWidget()
        self.assertIs(QLineEdit("x", parent).parentWidget(), parent)
        # Qt takes the steps one at a time: more than any text can hold are refused.
        for move in (edit.cursorForward, edit.cursorBackward):
            for steps in (-2**31, 2**31 - 1, edit.maxLength + 1):
                with self.subTest(move=move, steps=steps), self.assertRaises(ValueError):
                    move(True, steps)
        edit.cursorForward(False, edit.maxLength)
        self.assertEqual(edit.cursorPosition, 4)

    def test_key_override_and_class_call(self):
        class Doubling(QLineEdit):
            def keyPressEvent(self, event):
                QLineEdit.keyPressEvent(self, event)
                QLineEdit.keyPressEvent(self, event)
        edit = Doubling()
        key(edit, Qt.Key_A, text="a")
        self.assertEqual(edit.text, "aa")


class KeySequenceEdits(unittest.TestCase):
    def test_constructors_and_recording_through_the_class(self):
        self.assertEqual(QKeySequenceEdit(QKeySequence("Ctrl+A")).keySequence, QKeySequence("Ctrl+A"))
        self.assertIsNone(QKeySequenceEdit(QKeySequence("Ctrl+A")).parentWidget())

        class Recording(QKeySequenceEdit):
            presses = 0

            def keyPressEvent(self, event):
                Recording.presses += 1
                QKeySequenceEdit.keyPressEvent(self, event)
        edit = Recording()
        key(edit, Qt.Key_B, Qt.ControlModifier)
        self.assertEqual((Recording.presses, edit.keySequence.toString()), (1, "Ctrl+B"))


class Completers(unittest.TestCase):
    def test_completions_and_handed_over_model(self):
        words = QCompleter(["apple", "apricot", "banana"])
        self.assertIsNone(words.parent())
        words.setCompletionPrefix("ap")
        self.assertEqual((words.completionCount(), words.currentCompletion()), (2, "apple"))
        completer = QCompleter()
        model = QStringListModel(["one", "two"])
        completer.setModel(model)                 # C++ takes the model over
        del model
        gc.collect()
        self.assertEqual(completer.model().rowCount(), 2)
        with self.assertRaises(ValueError):
            completer.setPopup(None)              # Qt needs a view
        other = QCompleter(["x"])
        with self.assertRaises(ValueError):
            completer.setPopup(other.popup())     # another completer's: it would be deleted twice
        with self.assertRaises(RuntimeError):
            completer.complete()                  # Qt places the popup by the widget it has not got
        edit = QLineEdit()
        edit.setCompleter(words)
        words.complete()                          # with a widget it shows the popup

    def test_python_split_path_and_path_from_index(self):
        class Dotted(QCompleter):
            answer = None

            def splitPath(self, path):
                return self.answer if self.answer is not None else path.split(".")[-1:]

            def pathFromIndex(self, index):
                return "<%s>" % QCompleter.pathFromIndex(self, index)
        completer = Dotted(["apple", "banana"])
        completer.setCompletionPrefix("x.ba")      # Qt filters by what the Python method splits off
        self.assertEqual((completer.completionCount(), completer.currentCompletion()), (1, "<banana>"))
        self.assertEqual(completer.py_q_splitPath("x.ba"), ("x.ba",))
        self.assertEqual(completer.py_q_pathFromIndex(completer.model().index(1, 0)), "banana")
        completer.answer = 5
        _, report = reported(lambda: completer.setCompletionPrefix("a"))
        self.assertIn("virtual method splitPath", report)
        self.assertEqual(completer.completionCount(), 2)   # an empty path: everything

if __name__ == "__main__":
    unittest.main()
