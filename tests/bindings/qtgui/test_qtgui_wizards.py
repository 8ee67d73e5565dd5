"""Wizards from Python: pages whose Python hooks decide completeness, validation and the next
page, and keep answering once the wizard holds them (added ones) or stop with their Python
object (set ones); the wizard's own hooks reached from Python overrides; page flow answers
that are not ids reported and read as 0; fields registered with a null property and signal;
page ids as tuples and the button layout as a list of buttons."""
import gc
import unittest

from reports import reported
from Tarnwick.QtGui import QCheckBox, QPushButton, QWizard, QWizardPage


class Completing(QWizardPage):
    """Complete once told so; records its initialisation."""

    def __init__(self, *args):
        super().__init__(*args)
        self.done = False
        self.initialised = 0

    def isComplete(self):
        return self.done

    def initializePage(self):
        self.initialised += 1
        QWizardPage.initializePage(self)


def wizard_of(*pages):
    wizard = QWizard()
    ids = [wizard.addPage(page) for page in pages]
    wizard.show()
    return wizard, ids


class Pages(unittest.TestCase):
    def test_python_is_complete_enables_finish(self):
        page = Completing()
        wizard, _ = wizard_of(page)
        finish = wizard.button(QWizard.FinishButton)
        self.assertFalse(finish.isEnabled())
        page.done = True
        page.completeChanged.emit()
        self.assertTrue(finish.isEnabled())
        self.assertEqual(page.initialised, 1)
        self.assertIs(page.wizard(), wizard)
        self.assertIsNone(QWizardPage().wizard())

    def test_pages_keep_their_hooks(self):
        """A page handed to addPage passes to the wizard with its Python part; one handed to
        setPage has the wizard as its parent, and keeps its Python part as long as it does."""
        wizard = QWizard()
        wizard.addPage(Completing())
        wizard.setPage(5, Completing())
        gc.collect()
        added, set_ = wizard.page(0), wizard.page(5)
        self.assertEqual((added.isComplete(), type(added).__name__), (False, "Completing"))
        self.assertEqual((set_.isComplete(), type(set_).__name__), (False, "Completing"))
        self.assertEqual(wizard.pageIds(), (0, 5))

    def test_raising_and_unconvertible_hooks_answer_their_defaults(self):
        """A page flow answer that is not an id is reported as a return value that does not
        convert, and reads as 0 (an id the wizard has met, so it stays); a raising validation
        keeps the wizard on its page without running the wizard's own."""
        class Lost(QWizard):
            answer = None

            def nextId(self):
                if isinstance(Lost.answer, Exception):
                    raise Lost.answer
                return Lost.answer

        class Refusing(QWizardPage):
            def validatePage(self):
                raise KeyError("refused")
        wizard = Lost()
        for page in (QWizardPage(), QWizardPage()):
            wizard.addPage(page)
        wizard.show()
        for answer, report in ((None, "Return value 'None' can not be converted to expected C++ type 'int' as "
                                      "return value of virtual method nextId"),
                               ("one", "Return value 'one' can not be converted"),
                               (KeyError("lost"), "KeyError: 'lost'")):
            Lost.answer = answer
            _, text = reported(wizard.next)
            self.assertIn(report, text)
            self.assertEqual(wizard.currentId, 0)
        Lost.answer = 1
        wizard.next()
        self.assertEqual((wizard.currentId, wizard.visitedIds()), (1, (0, 1)))
        refusing, _ = wizard_of(Refusing(), QWizardPage())
        _, text = reported(refusing.next)
        self.assertIn("KeyError: 'refused'", text)
        self.assertEqual(refusing.currentId, 0)

    def test_wizard_hooks_reach_the_wizards_own(self):
        class Skipping(QWizard):
            seen = []

            def nextId(self):
                return QWizard.nextId(self) + 1       # QWizard's own answer, no recursion

            def initializePage(self, id):
                Skipping.seen.append(id)
                QWizard.initializePage(self, id)

            def cleanupPage(self, id):
                Skipping.seen.append(-id)
                self.py_q_cleanupPage(id)
        wizard = Skipping()
        for _ in range(3):
            wizard.addPage(QWizardPage())
        wizard.show()
        wizard.next()
        self.assertEqual(wizard.currentId, 2)
        wizard.back()
        self.assertEqual((Skipping.seen, wizard.currentId), ([0, 2, -2], 0))


class Wizards(unittest.TestCase):
    def test_fields_registered_without_property_or_signal(self):
        """None is a null property and signal: the wizard takes the widget's default property
        (a check box's checked state), never one named "None"."""
        page = QWizardPage()
        box = QCheckBox(page)
        page.registerField("agreed", box, None, None)
        other = QCheckBox(page)
        page.registerField("other*", other)
        wizard, _ = wizard_of(page)
        box.setChecked(True)
        self.assertEqual((wizard.field("agreed"), page.field("other")), (True, False))
        wizard.setField("other", True)
        self.assertTrue(other.isChecked())

    def test_options_buttons_and_layout(self):
        wizard = QWizard()
        wizard.setOption(QWizard.NoCancelButton)
        self.assertTrue(wizard.testOption(QWizard.NoCancelButton))
        wizard.setOption(QWizard.NoCancelButton, False)
        self.assertFalse(wizard.testOption(QWizard.NoCancelButton))
        wizard.setButtonLayout([QWizard.Stretch, QWizard.BackButton, QWizard.NextButton, QWizard.FinishButton])
        wizard.setButtonLayout([])
        for layout in (QWizard.BackButton, ["back"]):
            with self.assertRaises(ValueError):
                wizard.setButtonLayout(layout)
        button = QPushButton("custom")
        wizard.setButton(QWizard.CustomButton1, button)
        del button
        gc.collect()
        self.assertEqual(wizard.button(QWizard.CustomButton1).text, "custom")   # the wizard's now
        self.assertEqual((QWizard.NoButton, QWizard.NStandardButtons, QWizard.NPixmaps), (-1, 6, 4))


if __name__ == "__main__":
    unittest.main()
