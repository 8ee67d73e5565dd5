"""Print support from Python: page sizes, layouts and ranges as values (truth, comparison, text,
ranges as copies with their from field); PDF files written through the PDF writer and through a
printer, reaching the paged and paint device parts; Python subclasses of the writer and the
printer, and print engines written in Python with their defaults and their own keys; what the
writer, the printer, the dialogs and the preview keep alive; the print, page setup and preview
dialogs answered from inside their loops, and a preview painted by a Python handler. No
printer is assumed."""
import gc
import os
import tempfile
import unittest
import weakref

from modal import Modals
from reports import reported
from Tarnwick.QtCore import QBuffer, QIODevice, QMarginsF, QSize, QSizeF
from Tarnwick.QtGui import (QAbstractPrintDialog, QPageLayout, QPageRanges, QPageSetupDialog, QPageSize,
                            QPagedPaintDevice, QPaintDevice, QPaintEngine, QPainter, QPdfWriter, QPrintDialog,
                            QPrintEngine, QPrintPreviewDialog, QPrintPreviewWidget, QPrinter, QPrinterInfo, QWidget)


def pdf_pages(data):
    """The page objects of a PDF file's bytes."""
    return data.count(b"/Type /Page\n") + data.count(b"/Type /Page\r") + data.count(b"/Type /Page ") + \
        data.count(b"/Type /Page>")


def paint_pages(device, count):
    """Paints `count` pages on a paged device with a painter, a line of text on each."""
    painter = QPainter(device)
    for page in range(count):
        if page:
            device.newPage()
        painter.drawText(50, 50, "page %d" % (page + 1))
    painter.end()


class PageValues(unittest.TestCase):
    def test_truth_comparison_and_text(self):
        a4, letter = QPageSize(QPageSize.A4), QPageSize(QPageSize.Letter)
        layout = QPageLayout(a4, QPageLayout.Portrait, QMarginsF(10, 10, 10, 10))
        ranges = QPageRanges.fromString("2-5,9")
        cases = [(a4, True, 'QPageSize("A4", key="A4", 595x842pt, id=7)'),
                 (layout, True, 'QPageLayout("A4", Portrait, l:10 r:10 t:10 b:10 pt)'),
                 (ranges, True, "2-5,9"),
                 (QPageSize(), False, None), (QPageLayout(), False, None), (QPageRanges(), False, None)]
        for value, truth, text in cases:
            with self.subTest(text):
                self.assertIs(bool(value), truth)
                if text:
                    self.assertEqual(str(value).strip(), text)
        self.assertEqual(str(ranges), ranges.toString())
        self.assertTrue(a4 == QPageSize(QPageSize.A4) and a4 != letter and not a4 != QPageSize(QPageSize.A4))
        self.assertEqual(layout, QPageLayout(a4, QPageLayout.Portrait, QMarginsF(10, 10, 10, 10)))
        self.assertEqual(ranges, QPageRanges.fromString("2,3,4,5,9"))
        with self.assertRaises(TypeError):
            a4 < letter
        # Qt answers the units of an invalid or custom size with no unit: refused.
        self.assertEqual((a4.definitionUnits(), QPageSize.definitionUnits(QPageSize.Letter)),
                         (QPageSize.Millimeter, QPageSize.Inch))
        with self.assertRaises(RuntimeError):
            QPageSize().definitionUnits()
        with self.assertRaises(ValueError):
            QPageSize.definitionUnits(QPageSize.Custom)
        # The page size identifiers' aliases carry the values of the keys they repeat.
        self.assertEqual((QPageSize.AnsiA, QPageSize.LastPageSize, QPageSize.Custom),
                         (QPageSize.Letter, QPageSize.EnvelopeYou4, 31))

    def test_layout_defaults(self):
        """Three values make a layout in points without minimum margins; setPageSize with a size
        alone sets the minimum margins to zero, and a margin set without a policy is refused
        outside them."""
        layout = QPageLayout(QPageSize(QPageSize.A4), QPageLayout.Landscape, QMarginsF(5, 6, 7, 8))
        self.assertEqual((layout.units(), layout.minimumMargins()), (QPageLayout.Point, QMarginsF()))
        layout.setMinimumMargins(QMarginsF(4, 4, 4, 4))
        self.assertFalse(layout.setTopMargin(2))
        self.assertTrue(layout.setTopMargin(20))
        layout.setPageSize(QPageSize(QPageSize.A5))
        self.assertEqual((layout.minimumMargins(), layout.pageSize().id()), (QMarginsF(), QPageSize.A5))
        layout.setPageSize(QPageSize(QPageSize.A4), QMarginsF(3, 3, 3, 3))
        self.assertEqual(layout.minimumMargins(), QMarginsF(3, 3, 3, 3))
        # The matching forms take the fuzzy match.
        self.assertEqual(QPageSize.id(QSize(595, 842)), QPageSize.A4)
        self.assertEqual(QPageSize.id(QSizeF(210, 297), QPageSize.Millimeter), QPageSize.A4)
        self.assertEqual(QPageSize(QSize(595, 842)).id(), QPageSize.A4)

    def test_assignment_and_swap_keep_identities(self):
        a, b = QPageRanges.fromString("1-3"), QPageRanges.fromString("7")
        self.assertIs(a.operator_assign(b), a)
        self.assertEqual(str(a), "7")
        c = QPageRanges.fromString("4-5")
        a.swap(c)
        self.assertEqual((str(a), str(c)), ("4-5", "7"))

    def test_ranges_are_copies_with_a_from_field(self):
        ranges = QPageRanges()
        ranges.addRange(2, 5)
        ranges.addPage(9)
        listed = ranges.toRangeList()
        self.assertIsInstance(listed, tuple)
        first = listed[0]
        self.assertEqual((getattr(first, "from"), first.to, first.py_get_from()), (2, 5, 2))
        setattr(first, "from", 3)
        first.to = 4
        self.assertEqual((getattr(first, "from"), first.to), (3, 4))
        self.assertEqual(str(ranges), "2-5,9")                       # the list held copies
        fresh = QPageRanges.Range()
        self.assertEqual((getattr(fresh, "from"), fresh.to, fresh.contains(-1), fresh.contains(0)),
                         (-1, -1, True, False))
        self.assertEqual([first.contains(n) for n in (2, 3, 4, 5)], [False, True, True, False])   # both ends in
        copy = QPageRanges.Range(first)
        self.assertEqual((getattr(copy, "from"), copy.to), (3, 4))
        self.assertEqual((ranges.firstPage(), ranges.lastPage(), ranges.contains(4), ranges.contains(6)),
                         (2, 9, True, False))


class PdfWriter(unittest.TestCase):
    def setUp(self):
        self.folder = tempfile.TemporaryDirectory()
        self.path = os.path.join(self.folder.name, "out.pdf")

    def tearDown(self):
        self.folder.cleanup()

    def test_pages_written_through_the_device_parts(self):
        """The writer answers the paged device's and the paint device's slots on its own parts
        (behind its QObject part)."""
        writer = QPdfWriter(self.path)
        writer.setTitle("pages")
        writer.setResolution(72)
        self.assertTrue(writer.setPageSize(QPageSize(QPageSize.A5)))
        self.assertTrue(writer.setPageMargins(QMarginsF(10, 10, 10, 10)))           # millimetres
        self.assertEqual(writer.pageLayout().units(), QPageLayout.Millimeter)
        self.assertEqual(writer.pageLayout().pageSize().id(), QPageSize.A5)
        paint = writer.pageLayout().paintRectPixels(72)
        self.assertEqual((writer.width(), writer.height(), writer.logicalDpiX()),
                         (paint.width(), paint.height(), 72))
        writer.setPageRanges(QPageRanges.fromString("1-2"))
        self.assertEqual(str(writer.pageRanges()), "1-2")
        writer.addFileAttachment("notes.txt", b"attached")
        paint_pages(writer, 3)
        del writer
        with open(self.path, "rb") as f:
            data = f.read()
        self.assertTrue(data.startswith(b"%PDF"))
        self.assertEqual(pdf_pages(data), 3)

    def test_writer_keeps_its_device(self):
        device = QBuffer()
        device.open(QIODevice.WriteOnly)
        kept = weakref.ref(device)
        writer = QPdfWriter(device)
        del device
        gc.collect()
        paint_pages(writer, 1)
        self.assertTrue(str(kept().data()).startswith("b'%PDF"))   # the text of the bytes
        del writer
        gc.collect()
        self.assertIsNone(kept())

    def test_new_page_virtual_and_the_writers_own(self):
        """QPagedPaintDevice declares newPage without an implementation: its slot calls through
        the virtual table (to a Python override), guarded against the override calling it; the
        writer's class slot runs QPdfWriter's own."""
        class Counting(QPdfWriter):
            def __init__(self, path):
                super().__init__(path)
                self.calls = 0

            def newPage(self):
                self.calls += 1
                return QPdfWriter.newPage(self)

        class Looping(QPdfWriter):
            def newPage(self):
                return QPagedPaintDevice.newPage(self)

        writer = Counting(self.path)
        painter = QPainter(writer)
        self.assertTrue(QPagedPaintDevice.newPage(writer))    # the override, which runs the writer's
        self.assertTrue(QPdfWriter.newPage(writer))           # the writer's own, past the override
        self.assertTrue(writer.py_q_newPage())
        self.assertEqual(writer.calls, 1)
        painter.end()
        looping = Looping(os.path.join(self.folder.name, "loop.pdf"))
        result, text = reported(lambda: QPagedPaintDevice.newPage(looping))
        self.assertFalse(result)
        self.assertIn("QPagedPaintDevice::newPage is pure virtual", text)


class PrintEngine(QPrintEngine):
    """An engine that keeps the properties it is given."""

    def __init__(self):
        super().__init__()
        self.values = {}
        self.pages = 0
        self.state = QPrinter.Idle

    def setProperty(self, key, value):
        self.values[int(key)] = value

    def property(self, key):
        return self.values.get(int(key))

    def newPage(self):
        self.pages += 1
        return True

    def printerState(self):
        return self.state


class Printers(unittest.TestCase):
    def setUp(self):
        self.folder = tempfile.TemporaryDirectory()

    def tearDown(self):
        self.folder.cleanup()

    def test_printing_to_pdf(self):
        printer = QPrinter(QPrinter.HighResolution)
        self.assertTrue(printer)
        self.assertEqual(QPrinter().resolution(), QPrinter(QPrinter.ScreenResolution).resolution())
        path = os.path.join(self.folder.name, "printed.pdf")
        printer.setOutputFormat(QPrinter.PdfFormat)
        printer.setOutputFileName(path)
        self.assertTrue(printer.setPageSize(QPageSize(QPageSize.A5)))     # a paged device slot
        self.assertTrue(printer.setPageOrientation(QPageLayout.Landscape))
        self.assertEqual(printer.pageLayout().orientation(), QPageLayout.Landscape)
        self.assertEqual(printer.logicalDpiY(), 1200)                     # a paint device slot
        self.assertEqual(printer.pageRect(QPrinter.DevicePixel).width(), printer.width())
        paint_pages(printer, 2)
        with open(path, "rb") as f:
            self.assertEqual(pdf_pages(f.read()), 2)

    def test_printer_descriptions(self):
        printers = QPrinterInfo.availablePrinters()
        self.assertIsInstance(printers, tuple)
        self.assertEqual([p.printerName() for p in printers], list(QPrinterInfo.availablePrinterNames()))
        null = QPrinterInfo.printerInfo("no printer of this name")
        self.assertFalse(null)
        self.assertTrue(null.isNull())
        self.assertEqual(str(null).strip(), "QPrinterInfo(null)")
        self.assertEqual((null.supportedColorModes(), null.supportedDuplexModes(), null.supportedPageSizes()),
                         ((), (), ()))
        self.assertEqual(QPrinterInfo(QPrinter()).isNull(), not printers)

    def test_python_metric_reaches_the_printers_own(self):
        class Wide(QPrinter):
            def metric(self, m):
                if m == QPaintDevice.PdmWidth:
                    return 1234
                return QPrinter.metric(self, m)          # QPrinter's own, no recursion
        printer = Wide()
        self.assertEqual((printer.width(), printer.height()), (1234, QPrinter().height()))

    def test_engines_written_in_python(self):
        """Without overrides an engine answers its defaults; with them the printer drives it.
        Keys from PPK_CustomBase up pass; the printer keeps the engines it is given alive."""
        printer = QPrinter()
        printer.setEngines(QPrintEngine(), QPaintEngine())
        gc.collect()
        self.assertEqual((printer.newPage(), printer.abort(), printer.printerState(), printer.resolution(),
                          printer.printEngine().property(QPrintEngine.PPK_Creator)),
                         (False, False, QPrinter.Idle, 0, None))
        printer.setCreator("ignored")
        engine = PrintEngine()
        printer.setEngines(engine, QPaintEngine())
        del engine
        gc.collect()
        printer.setCreator("me")
        printer.setResolution(300)
        self.assertEqual((printer.creator(), printer.resolution()), ("me", 300))
        engine = printer.printEngine()                          # the Python object, alive
        engine.state = QPrinter.Active
        self.assertEqual(printer.printerState(), QPrinter.Active)
        self.assertTrue(printer.newPage())                      # asked of an active engine
        self.assertEqual(engine.pages, 1)
        custom = QPrintEngine.PPK_CustomBase + 7
        QPrintEngine.setProperty(engine, custom, "own")       # through C++ to the override
        self.assertEqual((engine.property(custom), engine.py_q_property(custom)), ("own", "own"))
        with self.assertRaises(ValueError):
            QPrintEngine.setProperty(engine, 0x10000, "past the keys' range")

    def test_pure_engine_function_called_from_its_override(self):
        class Looping(QPrintEngine):
            def abort(self):
                return QPrintEngine.abort(self)
        result, text = reported(lambda: Looping().abort())
        self.assertFalse(result)
        self.assertIn("QPrintEngine::abort is pure virtual", text)


class PrintDialogs(unittest.TestCase):
    def test_dialogs_keep_their_printer(self):
        for make in (QAbstractPrintDialog, QPrintDialog, QPageSetupDialog, QPrintPreviewWidget, QPrintPreviewDialog):
            with self.subTest(make.__name__):
                printer = QPrinter()
                kept = weakref.ref(printer)
                dialog = make(printer)
                del printer
                gc.collect()
                self.assertIsNotNone(kept())
                if make is not QPrintPreviewWidget:
                    self.assertIs(dialog.printer(), kept())
                self.assertIsNone(dialog.parent())
                del dialog
                gc.collect()
                self.assertIsNone(kept())
        # A dialog its parent owns outlives its Python object: its printer lives as long as it.
        parent = QWidget()
        printer = QPrinter()
        kept = weakref.ref(printer)
        QPrintDialog(printer, parent)
        del printer
        gc.collect()
        [dialog] = [c for c in parent.children() if c.inherits("QPrintDialog")]
        self.assertIs(dialog.printer(), kept())
        del dialog, parent
        gc.collect()
        self.assertIsNone(kept())
        # None is the parent of the forms without a printer, which make their own.
        for make in (QPrintDialog, QPageSetupDialog, QPrintPreviewDialog, QPrintPreviewWidget):
            self.assertIsNone(make(None).parent())
        own = QPrintDialog()
        self.assertTrue(own.printer())

    def test_print_dialog_options_and_range(self):
        dialog = QAbstractPrintDialog(QPrinter())
        dialog.setMinMax(2, 9)
        dialog.setFromTo(3, 4)
        dialog.setPrintRange(QAbstractPrintDialog.PageRange)
        dialog.setOptionTabs([QWidget()])
        self.assertEqual((dialog.minPage(), dialog.maxPage(), dialog.fromPage(), dialog.toPage(), dialog.printRange()),
                         (2, 9, 3, 4, QAbstractPrintDialog.PageRange))
        self.assertEqual(int(QAbstractPrintDialog.PrintToFile | QAbstractPrintDialog.PrintCurrentPage), 65)
        printing = QPrintDialog(QPrinter())
        printing.setOptions(QAbstractPrintDialog.PrintToFile)
        printing.setOption(QAbstractPrintDialog.PrintCurrentPage)
        self.assertTrue(printing.testOption(QAbstractPrintDialog.PrintCurrentPage))
        printing.setOption(QAbstractPrintDialog.PrintCurrentPage, False)
        self.assertEqual(int(printing.options), int(QAbstractPrintDialog.PrintToFile))

    def test_dialogs_answered_inside_their_loops(self):
        class Counted(QPrintDialog):
            calls = 0

            def exec(self):
                Counted.calls += 1
                return self.py_q_exec()                  # QPrintDialog's own loop
        for dialog in (Counted(QPrinter()), QPageSetupDialog(QPrinter()), QPrintPreviewDialog(QPrinter())):
            with self.subTest(type(dialog).__name__):
                with Modals(lambda d: d.done(7)) as modals:
                    self.assertEqual(dialog.exec(), 7)
                self.assertEqual((modals.seen, modals.hung), ([dialog], []))
        self.assertEqual(Counted.calls, 1)

    def test_preview_painted_by_python(self):
        widget = QPrintPreviewWidget(QPrinter())
        printers = []

        def paint(printer):
            printers.append(printer)
            paint_pages(printer, 3)
        widget.paintRequested.connect(paint)
        widget.updatePreview()
        self.assertEqual((widget.pageCount(), len(printers)), (3, 1))
        self.assertEqual(widget.orientation(), QPageLayout.Portrait)
        widget.setViewMode(QPrintPreviewWidget.FacingPagesView)
        self.assertEqual(widget.viewMode(), QPrintPreviewWidget.FacingPagesView)
        dialog = QPrintPreviewDialog()
        dialog.paintRequested.connect(paint)
        with Modals() as modals:
            dialog.exec()
        self.assertEqual(len(printers), 2)
        self.assertEqual(modals.hung, [])


if __name__ == "__main__":
    unittest.main()
