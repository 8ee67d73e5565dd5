"""Reference wrapper slot lists, shell overrides, shell constructors, re-declared enums and
the arguments kept alive of the print support classes: page descriptions, paged paint
devices, the PDF writer, printers, print engines, the print dialogs and the preview (written
against Qt 6.11), and the differences the installed Qt 6.4.2 explains. Entries as in
expected_actions.py."""
from expected_dialogs import dialog_set
from expected_widgets import widget_set
from fidelity import QOBJECT_OVERRIDES

EXPECTED = {
    "QPageLayout": [
        "new_QPageLayout (5)", "delete_QPageLayout", "fullRect (2)", "fullRectPixels", "fullRectPoints",
        "isEquivalentTo", "isValid", "margins (2)", "marginsPixels", "marginsPoints", "maximumMargins",
        "minimumMargins", "mode", "__ne__", "operator_assign", "__eq__", "orientation", "pageSize", "paintRect (2)",
        "paintRectPixels", "paintRectPoints", "setBottomMargin (2)", "setLeftMargin (2)", "setMargins (2)",
        "setMinimumMargins", "setMode", "setOrientation", "setPageSize (2)", "setRightMargin (2)",
        "setTopMargin (2)", "setUnits", "swap", "units", "py_toString", "__nonzero__",
    ],
    "QPageSize": [
        "new_QPageSize (9)", "delete_QPageSize", "definitionSize", "static_QPageSize_definitionSize",
        "definitionUnits", "static_QPageSize_definitionUnits", "id", "static_QPageSize_id (5)", "isEquivalentTo",
        "isValid", "key", "static_QPageSize_key", "name", "static_QPageSize_name", "__ne__", "operator_assign",
        "__eq__", "rect", "rectPixels", "rectPoints", "static_QPageSize_size", "size", "static_QPageSize_sizePixels",
        "sizePixels", "sizePoints", "static_QPageSize_sizePoints", "swap", "windowsId", "static_QPageSize_windowsId",
        "py_toString", "__nonzero__",
    ],
    "QPageRanges": [
        "new_QPageRanges (2)", "delete_QPageRanges", "addPage", "addRange", "clear", "contains", "firstPage",
        "static_QPageRanges_fromString", "isEmpty", "lastPage", "__ne__", "operator_assign", "__eq__", "swap",
        "toRangeList", "toString", "py_toString", "__nonzero__",
    ],
    "QPageRanges::Range": [
        "new_QPageRanges__Range (2)", "delete_QPageRanges__Range", "contains", "py_set_from", "py_get_from",
        "py_set_to", "py_get_to",
    ],
    "QPagedPaintDevice": [
        "delete_QPagedPaintDevice", "newPage", "py_q_newPage", "pageLayout", "pageRanges", "setPageLayout",
        "py_q_setPageLayout", "setPageMargins (2)", "py_q_setPageMargins (2)", "setPageOrientation",
        "py_q_setPageOrientation", "setPageRanges", "py_q_setPageRanges", "setPageSize", "py_q_setPageSize",
    ],
    "QPdfWriter": [
        "new_QPdfWriter (2)", "delete_QPdfWriter", "addFileAttachment (2)", "author", "colorModel", "creator",
        "documentId", "documentXmpMetadata", "py_q_metric", "py_q_newPage", "outputIntent", "py_q_paintEngine",
        "pdfVersion", "resolution", "setAuthor", "setColorModel", "setCreator", "setDocumentId",
        "setDocumentXmpMetadata", "setOutputIntent", "setPdfVersion", "setResolution", "setTitle", "title",
    ],
    "QPrinter": [
        "new_QPrinter (4)", "delete_QPrinter", "abort", "collateCopies", "colorMode", "copyCount", "creator",
        "py_q_devType", "docName", "duplex", "fontEmbeddingEnabled", "fromPage", "fullPage", "isValid", "py_q_metric",
        "py_q_newPage", "outputFileName", "outputFormat", "pageOrder", "pageRect", "py_q_paintEngine", "paperRect",
        "paperSource", "pdfVersion", "printEngine", "printProgram", "printRange", "printerName", "printerState",
        "resolution", "setCollateCopies", "setColorMode", "setCopyCount", "setCreator", "setDocName", "setDuplex",
        "setEngines", "setFontEmbeddingEnabled", "setFromTo", "setFullPage", "setOutputFileName", "setOutputFormat",
        "setPageOrder", "setPaperSource", "setPdfVersion", "setPrintProgram", "setPrintRange", "setPrinterName",
        "setResolution", "supportedResolutions", "supportsMultipleCopies", "toPage", "__nonzero__",
    ],
    "QPrinterInfo": [
        "new_QPrinterInfo (3)", "delete_QPrinterInfo", "static_QPrinterInfo_availablePrinterNames",
        "static_QPrinterInfo_availablePrinters", "defaultColorMode", "defaultDuplexMode", "defaultPageSize",
        "static_QPrinterInfo_defaultPrinter", "static_QPrinterInfo_defaultPrinterName", "description", "isDefault",
        "isNull", "isRemote", "location", "makeAndModel", "maximumPhysicalPageSize", "minimumPhysicalPageSize",
        "static_QPrinterInfo_printerInfo", "printerName", "state", "supportedColorModes", "supportedDuplexModes",
        "supportedPageSizes", "supportedResolutions", "supportsCustomPageSizes", "py_toString", "__nonzero__",
    ],
    "QPrintEngine": [
        "new_QPrintEngine", "delete_QPrintEngine", "abort", "py_q_abort", "metric", "py_q_metric", "newPage",
        "py_q_newPage", "printerState", "py_q_printerState", "property", "py_q_property", "setProperty",
        "py_q_setProperty",
    ],
    "QAbstractPrintDialog": [
        "new_QAbstractPrintDialog (2)", "delete_QAbstractPrintDialog", "fromPage", "maxPage", "minPage", "printRange",
        "printer", "setFromTo", "setMinMax", "setOptionTabs", "setPrintRange", "toPage",
    ],
    "QPrintDialog": [
        "new_QPrintDialog (4)", "delete_QPrintDialog", "py_q_accept", "py_q_done", "py_q_exec", "open", "options",
        "setOption (2)", "setOptions", "py_q_setVisible", "testOption",
    ],
    "QPageSetupDialog": [
        "new_QPageSetupDialog (4)", "delete_QPageSetupDialog", "py_q_done", "py_q_exec", "open", "printer",
    ],
    "QPrintPreviewWidget": [
        "new_QPrintPreviewWidget (6)", "delete_QPrintPreviewWidget", "currentPage", "orientation", "pageCount",
        "py_q_setVisible", "viewMode", "zoomFactor", "zoomMode",
    ],
    "QPrintPreviewDialog": [
        "new_QPrintPreviewDialog (6)", "delete_QPrintPreviewDialog", "py_q_done", "open", "printer",
        "py_q_setVisible",
    ],
}

_NEWER = "%s is newer than Qt 6.4"
_POLICY = "the OutOfBoundsPolicy overload of QPageLayout::%s is newer than Qt 6.4"
# (class, reference entry, our entry or None, reason). QPdfOutputIntent is a later Qt's class
# (expected_registration.py).
QT64_DIFFERENCES = [
    ("QPageLayout", "%s (2)" % name, name, _POLICY % name)
    for name in ("setBottomMargin", "setLeftMargin", "setMargins", "setRightMargin", "setTopMargin")
] + [
    ("QPdfWriter", name, None, _NEWER % ("QPdfWriter::" + name))
    for name in ("author", "colorModel", "documentId", "outputIntent", "setAuthor", "setColorModel",
                 "setDocumentId", "setOutputIntent")
]
# Python compares these values as C++ does, by value (their operators are bound).
QT64_DIFFERENCES += [
    ("QPageRanges::Range", "py_set_from", ["__ne__", "__eq__", "py_set_from"], "compares by value, as C++ does"),
]

_PAINT_DEVICE = [("initPainter", ["", "QPainter*"], "QPaintDevice"),
                 ("redirected", ["QPaintDevice*", "QPoint*"], "QPaintDevice"),
                 ("sharedPainter", ["QPainter*"], "QPaintDevice")]
_PAGED = [("setPageLayout", ["bool", "const QPageLayout&"], "QPagedPaintDevice"),
          ("setPageSize", ["bool", "const QPageSize&"], "QPagedPaintDevice"),
          ("setPageOrientation", ["bool", "QPageLayout::Orientation"], "QPagedPaintDevice"),
          ("setPageMargins", ["bool", "const QMarginsF&", "QPageLayout::Unit"], "QPagedPaintDevice"),
          ("setPageRanges", ["", "const QPageRanges&"], "QPagedPaintDevice")]

# Shell overrides in the order of each class's virtual table: (name, type names, fallback);
# None: a pure virtual, whose override answers its default without a Python method.
SHELLS = {
    # The writer's own declarations come after QObject's, then what only its paint-device
    # bases' tables hold.
    "QPdfWriter": QOBJECT_OVERRIDES + [
        ("newPage", ["bool"], "QPdfWriter"), ("paintEngine", ["QPaintEngine*"], "QPdfWriter"),
        ("metric", ["int", "QPaintDevice::PaintDeviceMetric"], "QPdfWriter"), ("devType", ["int"], "QPaintDevice"),
    ] + _PAINT_DEVICE + _PAGED,
    "QPrinter": [
        ("devType", ["int"], "QPrinter"), ("paintEngine", ["QPaintEngine*"], "QPrinter"),
        ("metric", ["int", "QPaintDevice::PaintDeviceMetric"], "QPrinter"),
    ] + _PAINT_DEVICE + [("newPage", ["bool"], "QPrinter")] + _PAGED,
    "QPrintEngine": [
        ("setProperty", ["", "QPrintEngine::PrintEnginePropertyKey", "const QVariant&"], None),
        ("property", ["QVariant", "QPrintEngine::PrintEnginePropertyKey"], None),
        ("newPage", ["bool"], None), ("abort", ["bool"], None),
        ("metric", ["int", "QPaintDevice::PaintDeviceMetric"], None),
        ("printerState", ["QPrinter::PrinterState"], None),
    ],
    "QPageRanges::Range": [],
    "QAbstractPrintDialog": dialog_set(with_open=True),
    "QPrintDialog": dialog_set("QPrintDialog", ["setVisible", "exec", "done", "accept"]),
    "QPageSetupDialog": dialog_set("QPageSetupDialog", ["exec", "done"]),
    "QPrintPreviewWidget": widget_set("QPrintPreviewWidget", ["setVisible"]),
    "QPrintPreviewDialog": dialog_set("QPrintPreviewDialog", ["setVisible", "done"]),
}

# Overrides whose Python result passes to C++ (an object C++ goes on using).
RESULT_TO_CPP = {"paintEngine", "redirected", "sharedPainter"}

# The shell constructors' parameter types, in the headers' order.
SHELL_CONSTRUCTORS = {
    "QPdfWriter": [["const QString&"], ["QIODevice*"]],
    "QPrinter": [["QPrinter::PrinterMode"], ["const QPrinterInfo&", "QPrinter::PrinterMode"]],
    "QPrintEngine": [[]],
    "QPageRanges::Range": [[], ["QPageRanges::Range"]],
    "QAbstractPrintDialog": [["QPrinter*", "QWidget*"]],
    "QPrintDialog": [["QPrinter*", "QWidget*"], ["QWidget*"]],
    "QPageSetupDialog": [["QPrinter*", "QWidget*"], ["QWidget*"]],
    "QPrintPreviewWidget": [["QPrinter*", "QWidget*", "Qt::WindowFlags"], ["QWidget*", "Qt::WindowFlags"]],
    "QPrintPreviewDialog": [["QWidget*", "Qt::WindowFlags"], ["QPrinter*", "QWidget*", "Qt::WindowFlags"]],
}

_UNITS = ["Millimeter", "Point", "Inch", "Pica", "Didot", "Cicero"]


def _counted(*keys):
    return [(key, i) for i, key in enumerate(keys)]


_PPK = ["CollateCopies", "ColorMode", "Creator", "DocumentName", "FullPage", "NumberOfCopies", "Orientation",
        "OutputFileName", "PageOrder", "PageRect", "PageSize", "PaperRect", "PaperSource", "PrinterName",
        "PrinterProgram", "Resolution", "SelectionOption", "SupportedResolutions", "WindowsPageSize",
        "FontEmbedding", "Duplex", "PaperSources", "CustomPaperSize", "PageMargins", "CopyCount",
        "SupportsMultipleCopies", "PaperName", "QPageSize", "QPageMargins", "QPageLayout"]

# Re-declared enums: class -> {enum: (keys, flag types)}; the page size identifiers are
# checked by their count, ends and aliases.
ENUMS = {
    "QPageLayout": {
        "Mode": (_counted("StandardMode", "FullPageMode"), []),
        "Orientation": (_counted("Portrait", "Landscape"), []),
        "OutOfBoundsPolicy": (_counted("Reject", "Clamp"), []),
        "Unit": (_counted(*_UNITS), []),
    },
    "QPageSize": {
        "SizeMatchPolicy": (_counted("FuzzyMatch", "FuzzyOrientationMatch", "ExactMatch"), []),
        "Unit": (_counted(*_UNITS), []),
    },
    "QPagedPaintDevice": {
        "PdfVersion": (_counted("PdfVersion_1_4", "PdfVersion_A1b", "PdfVersion_1_6", "PdfVersion_X4"), []),
    },
    "QPrinter": {
        "ColorMode": (_counted("GrayScale", "Color"), []),
        "DuplexMode": (_counted("DuplexNone", "DuplexAuto", "DuplexLongSide", "DuplexShortSide"), []),
        "OutputFormat": (_counted("NativeFormat", "PdfFormat"), []),
        "PageOrder": (_counted("FirstPageFirst", "LastPageFirst"), []),
        "PaperSource": (_counted("OnlyOne", "Lower", "Middle", "Manual", "Envelope", "EnvelopeManual", "Auto",
                                 "Tractor", "SmallFormat", "LargeFormat", "LargeCapacity", "Cassette", "FormSource",
                                 "MaxPageSource", "CustomSource") + [("LastPaperSource", 14), ("Upper", 0)], []),
        "PrintRange": (_counted("AllPages", "Selection", "PageRange", "CurrentPage"), []),
        "PrinterMode": (_counted("ScreenResolution", "PrinterResolution", "HighResolution"), []),
        "PrinterState": (_counted("Idle", "Active", "Aborted", "Error"), []),
        "Unit": (_counted(*_UNITS, "DevicePixel"), []),
    },
    "QPrintEngine": {
        "PrintEnginePropertyKey": (_counted(*["PPK_" + key for key in _PPK]) +
                                   [("PPK_PaperSize", 10), ("PPK_CustomBase", 0xff00)], []),
    },
    "QAbstractPrintDialog": {
        "PrintDialogOption": ([("PrintToFile", 1), ("PrintSelection", 2), ("PrintPageRange", 4),
                               ("PrintShowPageSize", 8), ("PrintCollateCopies", 16), ("PrintCurrentPage", 64)],
                              ["PrintDialogOptions"]),
        "PrintRange": (_counted("AllPages", "Selection", "PageRange", "CurrentPage"), []),
    },
    "QPrintPreviewWidget": {
        "ViewMode": (_counted("SinglePageView", "FacingPagesView", "AllPagesView"), []),
        "ZoomMode": (_counted("CustomZoom", "FitToWidth", "FitInView"), []),
    },
}

# Keys the installed Qt lacks: (class, enum, keys, reason).
QT64_ENUM_DIFFERENCES = [
    ("QPageLayout", "OutOfBoundsPolicy", ["Reject", "Clamp"], "QPageLayout::OutOfBoundsPolicy is newer than Qt 6.4"),
    ("QPagedPaintDevice", "PdfVersion", ["PdfVersion_X4"], "PdfVersion_X4 is newer than Qt 6.4"),
]

# QPageSize::PageSizeId: 119 values from Letter (0) to EnvelopeYou4 (118), Custom 31 among
# them, then six aliases.
PAGE_SIZE_IDS = {"count": 125, "first": ("Letter", 0), "last": ("EnvelopeYou4", 118), "custom": ("Custom", 31),
                 "aliases": [("LastPageSize", 118), ("AnsiA", 0), ("AnsiB", 29), ("EnvelopeC5", 25),
                             ("EnvelopeDL", 27), ("Envelope10", 26)]}

# Arguments the object goes on pointing to: (class, slot, parameter). Qt's printer uses the
# engines it is given, and the dialogs and the preview the printer.
KEEP_ALIVE = [
    ("QPdfWriter", "new_QPdfWriter", "device"),
    ("QPrinter", "setEngines", "printEngine"), ("QPrinter", "setEngines", "paintEngine"),
    ("QAbstractPrintDialog", "new_QAbstractPrintDialog", "printer"),
    ("QPrintDialog", "new_QPrintDialog", "printer"),
    ("QPageSetupDialog", "new_QPageSetupDialog", "printer"),
    ("QPrintPreviewWidget", "new_QPrintPreviewWidget", "printer"),
    ("QPrintPreviewDialog", "new_QPrintPreviewDialog", "printer"),
]

# Slots of the pure virtuals: a virtual call guarded against the override that made it.
GUARDED = {
    "QPrintEngine": ["py_q_abort", "py_q_metric", "py_q_newPage", "py_q_printerState", "py_q_property",
                     "py_q_setProperty"],
    "QPagedPaintDevice": ["py_q_newPage"],
}
