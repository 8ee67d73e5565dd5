"""Reference wrapper slot lists, shell overrides and re-declared enums of the widget base and
the display widgets (written against Qt 6.11), and the differences the installed Qt 6.4.2
explains. Entries as in expected_actions.py: a slot name, or "name (n)" for n consecutive meta
methods of that name (overloads and default-argument clones)."""
from fidelity import QOBJECT_OVERRIDES, own_slots_of_reimplementations

EXPECTED = {
    "QWidget": [
        "new_QWidget (3)", "delete_QWidget", "acceptDrops", "accessibleDescription", "accessibleIdentifier",
        "accessibleName", "actionEvent", "py_q_actionEvent", "actions", "activateWindow", "addAction (13)",
        "addActions", "adjustSize", "autoFillBackground", "backgroundRole", "backingStore", "baseSize",
        "changeEvent", "py_q_changeEvent", "childAt (3)", "childrenRect", "childrenRegion", "clearFocus",
        "clearMask", "closeEvent", "py_q_closeEvent", "contentsMargins", "contentsRect", "contextMenuEvent",
        "py_q_contextMenuEvent", "contextMenuPolicy", "createWinId", "static_QWidget_createWindowContainer (3)",
        "cursor", "destroy (3)", "py_q_devType", "dragEnterEvent", "py_q_dragEnterEvent", "dragLeaveEvent",
        "py_q_dragLeaveEvent", "dragMoveEvent", "py_q_dragMoveEvent", "dropEvent", "py_q_dropEvent",
        "effectiveWinId", "ensurePolished", "enterEvent", "py_q_enterEvent", "py_q_event", "focusInEvent",
        "py_q_focusInEvent", "focusNextChild", "focusNextPrevChild", "py_q_focusNextPrevChild", "focusOutEvent",
        "py_q_focusOutEvent", "focusPolicy", "focusPreviousChild", "focusProxy", "focusWidget", "font", "fontInfo",
        "fontMetrics", "foregroundRole", "frameGeometry", "frameSize", "geometry", "grab (2)", "grabGesture (2)",
        "grabKeyboard", "grabMouse (2)", "grabShortcut (2)", "graphicsEffect", "graphicsProxyWidget", "hasFocus",
        "hasHeightForWidth", "py_q_hasHeightForWidth", "hasMouseTracking", "hasTabletTracking", "height",
        "heightForWidth", "py_q_heightForWidth", "hideEvent", "py_q_hideEvent", "py_q_initPainter",
        "inputMethodEvent", "py_q_inputMethodEvent", "inputMethodHints", "inputMethodQuery",
        "py_q_inputMethodQuery", "insertAction", "insertActions", "isActiveWindow", "isAncestorOf", "isEnabled",
        "isEnabledTo", "isFullScreen", "isHidden", "isLeftToRight", "isMaximized", "isMinimized", "isModal",
        "isRightToLeft", "isVisible", "isVisibleTo", "isWindow", "isWindowModified", "keyPressEvent",
        "py_q_keyPressEvent", "keyReleaseEvent", "py_q_keyReleaseEvent", "static_QWidget_keyboardGrabber",
        "layout", "layoutDirection", "leaveEvent", "py_q_leaveEvent", "locale", "mapFrom (2)", "mapFromGlobal (2)",
        "mapFromParent (2)", "mapTo (2)", "mapToGlobal (2)", "mapToParent (2)", "mask", "maximumHeight",
        "maximumSize", "maximumWidth", "py_q_metric", "minimumHeight", "minimumSize", "minimumSizeHint",
        "py_q_minimumSizeHint", "minimumWidth", "mouseDoubleClickEvent", "py_q_mouseDoubleClickEvent",
        "static_QWidget_mouseGrabber", "mouseMoveEvent", "py_q_mouseMoveEvent", "mousePressEvent",
        "py_q_mousePressEvent", "mouseReleaseEvent", "py_q_mouseReleaseEvent", "move (2)", "moveEvent",
        "py_q_moveEvent", "nativeEvent", "py_q_nativeEvent", "nativeParentWidget", "nextInFocusChain",
        "normalGeometry", "overrideWindowFlags", "overrideWindowState", "py_q_paintEngine", "paintEvent",
        "py_q_paintEvent", "palette", "parentWidget", "pos", "previousInFocusChain", "rect", "py_q_redirected",
        "releaseKeyboard", "releaseMouse", "releaseShortcut", "removeAction", "render (8)", "repaint (3)",
        "resize (2)", "resizeEvent", "py_q_resizeEvent", "restoreGeometry", "saveGeometry", "screen", "scroll (2)",
        "setAcceptDrops", "setAccessibleDescription", "setAccessibleIdentifier", "setAccessibleName",
        "setAttribute (2)", "setAutoFillBackground", "setBackgroundRole", "setBaseSize (2)",
        "setContentsMargins (2)", "setContextMenuPolicy", "setCursor", "setFixedHeight", "setFixedSize (2)",
        "setFixedWidth", "setFocus", "setFocusPolicy", "setFocusProxy", "setFont", "setForegroundRole",
        "setGeometry (2)", "setGraphicsEffect", "setInputMethodHints", "setLayout", "setLayoutDirection",
        "setLocale", "setMask (2)", "setMaximumHeight", "setMaximumSize (2)", "setMaximumWidth", "setMinimumHeight",
        "setMinimumSize (2)", "setMinimumWidth", "setMouseTracking", "setPalette", "setParent (2)", "setScreen",
        "setShortcutAutoRepeat (2)", "setShortcutEnabled (2)", "setSizeIncrement (2)", "setSizePolicy (2)",
        "setStatusTip", "setStyle", "static_QWidget_setTabOrder", "setTabletTracking", "setToolTip",
        "setToolTipDuration", "setUpdatesEnabled", "py_q_setVisible", "setWhatsThis", "setWindowFilePath",
        "setWindowFlag (2)", "setWindowFlags", "setWindowIcon", "setWindowIconText", "setWindowModality",
        "setWindowOpacity", "setWindowRole", "setWindowState", "py_q_sharedPainter", "showEvent",
        "py_q_showEvent", "size", "sizeHint", "py_q_sizeHint", "sizeIncrement", "sizePolicy", "stackUnder",
        "statusTip", "style", "styleSheet", "tabletEvent", "py_q_tabletEvent", "testAttribute", "toolTip",
        "toolTipDuration", "underMouse", "ungrabGesture", "unsetCursor", "unsetLayoutDirection", "unsetLocale",
        "update (3)", "updateGeometry", "updatesEnabled", "visibleRegion", "whatsThis", "wheelEvent",
        "py_q_wheelEvent", "width", "winId", "window", "windowFilePath", "windowFlags", "windowHandle",
        "windowIcon", "windowIconText", "windowModality", "windowOpacity", "windowRole", "windowState",
        "windowTitle", "windowType", "x", "y", "py_toString",
    ],
    "QFrame": [
        "new_QFrame (3)", "delete_QFrame", "py_q_changeEvent", "drawFrame", "py_q_event", "frameRect", "frameShadow",
        "frameShape", "frameStyle", "frameWidth", "initStyleOption", "py_q_initStyleOption", "lineWidth",
        "midLineWidth", "py_q_paintEvent", "setFrameRect", "setFrameShadow", "setFrameShape", "setFrameStyle",
        "setLineWidth", "setMidLineWidth", "py_q_sizeHint",
    ],
    "QLabel": [
        "new_QLabel (6)", "delete_QLabel", "alignment", "buddy", "py_q_changeEvent", "py_q_contextMenuEvent",
        "py_q_event", "py_q_focusInEvent", "py_q_focusNextPrevChild", "py_q_focusOutEvent", "hasScaledContents",
        "hasSelectedText", "py_q_heightForWidth", "indent", "py_q_keyPressEvent", "margin", "py_q_minimumSizeHint",
        "py_q_mouseMoveEvent", "py_q_mousePressEvent", "py_q_mouseReleaseEvent", "movie", "openExternalLinks",
        "py_q_paintEvent", "picture", "pixmap", "selectedText", "selectionStart", "setAlignment", "setBuddy",
        "setIndent", "setMargin", "setOpenExternalLinks", "setScaledContents", "setSelection", "setTextFormat",
        "setTextInteractionFlags", "setWordWrap", "py_q_sizeHint", "text", "textFormat", "textInteractionFlags",
        "wordWrap",
    ],
    "QLCDNumber": [
        "new_QLCDNumber (4)", "delete_QLCDNumber", "checkOverflow (2)", "digitCount", "py_q_event", "intValue",
        "mode", "py_q_paintEvent", "segmentStyle", "setDigitCount", "setMode", "setSegmentStyle", "py_q_sizeHint",
        "smallDecimalPoint", "value",
    ],
    "QProgressBar": [
        "new_QProgressBar (2)", "delete_QProgressBar", "alignment", "py_q_event", "format", "initStyleOption",
        "py_q_initStyleOption", "invertedAppearance", "isTextVisible", "maximum", "minimum", "py_q_minimumSizeHint",
        "orientation", "py_q_paintEvent", "resetFormat", "setAlignment", "setFormat", "setInvertedAppearance",
        "setTextDirection", "setTextVisible", "py_q_sizeHint", "text", "py_q_text", "textDirection", "value",
    ],
    "QFocusFrame": [
        "new_QFocusFrame (2)", "delete_QFocusFrame", "py_q_event", "py_q_eventFilter", "initStyleOption",
        "py_q_initStyleOption", "py_q_paintEvent", "setWidget", "widget",
    ],
    "QRubberBand": [
        "new_QRubberBand (2)", "delete_QRubberBand", "py_q_changeEvent", "py_q_event", "initStyleOption",
        "py_q_initStyleOption", "move (2)", "py_q_moveEvent", "py_q_paintEvent", "resize (2)", "py_q_resizeEvent",
        "setGeometry (2)", "shape", "py_q_showEvent",
    ],
    "QSizeGrip": [
        "new_QSizeGrip", "delete_QSizeGrip", "py_q_event", "py_q_eventFilter", "py_q_hideEvent", "py_q_mouseMoveEvent",
        "py_q_mousePressEvent", "py_q_mouseReleaseEvent", "py_q_moveEvent", "py_q_paintEvent", "py_q_setVisible",
        "py_q_showEvent", "py_q_sizeHint",
    ],
    "QSplashScreen": [
        "new_QSplashScreen (6)", "delete_QSplashScreen", "drawContents", "py_q_drawContents", "py_q_event",
        "finish", "message", "py_q_mousePressEvent", "pixmap", "setPixmap",
    ],
}

# (class, reference entry, our entry or None, reason)
QT64_DIFFERENCES = [
    ("QWidget", "accessibleIdentifier", None, "QWidget::accessibleIdentifier is newer than Qt 6.4"),
    ("QWidget", "setAccessibleIdentifier", None, "QWidget::setAccessibleIdentifier is newer than Qt 6.4"),
    ("QWidget", "childAt (3)", "childAt (2)", "QWidget::childAt(const QPointF&) is newer than Qt 6.4"),
    # A Qt slot taking a pointer gets a wrapper slot, where None is refused unless the rules let it pass.
    ("QLabel", "setOpenExternalLinks", ["setMovie", "setOpenExternalLinks"], "a Qt slot taking a pointer gets a wrapper slot"),
]

# The widget virtual set every widget shell routes, in the order of QWidget's virtual table:
# (Python name, type names, fallback of the widget shell).
WIDGET_SET = [("event", ["bool", "QEvent*"], "QWidget")] + QOBJECT_OVERRIDES[1:] + [
    ("devType", ["int"], "QWidget"),
    ("setVisible", ["", "bool"], "QWidget"),
    ("sizeHint", ["QSize"], "QWidget"),
    ("minimumSizeHint", ["QSize"], "QWidget"),
    ("heightForWidth", ["int", "int"], "QWidget"),
    ("hasHeightForWidth", ["bool"], "QWidget"),
    ("paintEngine", ["QPaintEngine*"], "QWidget"),
    ("mousePressEvent", ["", "QMouseEvent*"], "QWidget"),
    ("mouseReleaseEvent", ["", "QMouseEvent*"], "QWidget"),
    ("mouseDoubleClickEvent", ["", "QMouseEvent*"], "QWidget"),
    ("mouseMoveEvent", ["", "QMouseEvent*"], "QWidget"),
    ("wheelEvent", ["", "QWheelEvent*"], "QWidget"),
    ("keyPressEvent", ["", "QKeyEvent*"], "QWidget"),
    ("keyReleaseEvent", ["", "QKeyEvent*"], "QWidget"),
    ("focusInEvent", ["", "QFocusEvent*"], "QWidget"),
    ("focusOutEvent", ["", "QFocusEvent*"], "QWidget"),
    ("enterEvent", ["", "QEnterEvent*"], "QWidget"),
    ("leaveEvent", ["", "QEvent*"], "QWidget"),
    ("paintEvent", ["", "QPaintEvent*"], "QWidget"),
    ("moveEvent", ["", "QMoveEvent*"], "QWidget"),
    ("resizeEvent", ["", "QResizeEvent*"], "QWidget"),
    ("closeEvent", ["", "QCloseEvent*"], "QWidget"),
    ("contextMenuEvent", ["", "QContextMenuEvent*"], "QWidget"),
    ("tabletEvent", ["", "QTabletEvent*"], "QWidget"),
    ("actionEvent", ["", "QActionEvent*"], "QWidget"),
    ("dragEnterEvent", ["", "QDragEnterEvent*"], "QWidget"),
    ("dragMoveEvent", ["", "QDragMoveEvent*"], "QWidget"),
    ("dragLeaveEvent", ["", "QDragLeaveEvent*"], "QWidget"),
    ("dropEvent", ["", "QDropEvent*"], "QWidget"),
    ("showEvent", ["", "QShowEvent*"], "QWidget"),
    ("hideEvent", ["", "QHideEvent*"], "QWidget"),
    ("nativeEvent", ["bool", "const QByteArray&", "void*", "qintptr*"], "QWidget"),
    ("changeEvent", ["", "QEvent*"], "QWidget"),
    ("metric", ["int", "QPaintDevice::PaintDeviceMetric"], "QWidget"),
    ("initPainter", ["", "QPainter*"], "QWidget"),
    ("redirected", ["QPaintDevice*", "QPoint*"], "QWidget"),
    ("sharedPainter", ["QPainter*"], "QWidget"),
    ("inputMethodEvent", ["", "QInputMethodEvent*"], "QWidget"),
    ("inputMethodQuery", ["QVariant", "Qt::InputMethodQuery"], "QWidget"),
    ("focusNextPrevChild", ["bool", "bool"], "QWidget"),
]


def widget_set(own_class=None, own=(), **fallbacks):
    """The widget virtual set of a shell: the functions in `own` fall back to own_class, any
    other given by keyword (name=class) to that class, the rest as in the widget shell."""
    fallbacks.update(dict.fromkeys(own, own_class))
    return [(name, types, fallbacks.get(name, fallback)) for name, types, fallback in WIDGET_SET]


# Results a Python override creates that C++ goes on using: they pass to C++.
RESULT_TO_CPP = {"paintEngine", "redirected", "sharedPainter"}

# Shell constructors: [(type, default)] per constructor, in declaration order.
_PARENT = ("QWidget*", "nullptr")
_FLAGS = ("Qt::WindowFlags", "Qt::WindowFlags()")
SHELL_CONSTRUCTORS = {
    "QWidget": [[_PARENT, _FLAGS]],
    "QFrame": [[_PARENT, _FLAGS]],
    "QLabel": [[_PARENT, _FLAGS], [("const QString&", None), _PARENT, _FLAGS]],
    "QLCDNumber": [[_PARENT], [("uint", None), _PARENT]],
    "QProgressBar": [[_PARENT]],
    "QFocusFrame": [[_PARENT]],
    "QRubberBand": [[("QRubberBand::Shape", None), _PARENT]],
    "QSizeGrip": [[("QWidget*", None)]],
    "QSplashScreen": [[("const QPixmap&", "QPixmap()"), _FLAGS],
                      [("QScreen*", None), ("const QPixmap&", "QPixmap()"), _FLAGS]],
}

# Re-declared enums: name -> (keys, flag types).
ENUMS = {
    "QWidget": {"RenderFlag": ([("DrawWindowBackground", 1), ("DrawChildren", 2), ("IgnoreMask", 4)],
                               ["RenderFlags"])},
    "QFrame": {"StyleMask": ([("Shadow_Mask", 0xf0), ("Shape_Mask", 0x0f)], [])},
    "QRubberBand": {"Shape": ([("Line", 0), ("Rectangle", 1)], [])},
}

# Ownership markers: (class, slot, parameter, marker).
OWNERSHIP = [
    # Not in the reference binding: the widget deletes the effect it is given, which Python
    # must then no longer delete (nor let go of with the effect's last reference).
    ("QWidget", "setGraphicsEffect", "effect", "cpp"),
    ("QWidget", "setLayout", "arg__1", "cpp"),
    ("QWidget", "setParent", "parent", "this"),
    ("QWidget", "setParent", "parent", "this"),
]

# Static slots of QWidget, and the slots whose C++ method builds QRect(x, y, w, h) in int.
STATICS = {"QWidget": ["static_QWidget_createWindowContainer", "static_QWidget_keyboardGrabber",
                       "static_QWidget_mouseGrabber", "static_QWidget_setTabOrder"]}
INT_RECTANGLES = {"QWidget": ["repaint", "setGeometry", "update"], "QRubberBand": ["move", "resize", "setGeometry"]}

# Shell overrides per class: (Python name, type names, fallback class).
SHELLS = {
    "QWidget": WIDGET_SET,
    "QFrame": widget_set("QFrame", ["event", "changeEvent", "paintEvent", "sizeHint"]) +
    [("initStyleOption", ["", "QStyleOptionFrame*"], "QFrame")],
    "QLabel": widget_set("QLabel", ["event", "changeEvent", "contextMenuEvent", "focusInEvent", "focusOutEvent",
                                    "focusNextPrevChild", "heightForWidth", "keyPressEvent", "minimumSizeHint",
                                    "mouseMoveEvent", "mousePressEvent", "mouseReleaseEvent", "paintEvent",
                                    "sizeHint"]) +
    [("initStyleOption", ["", "QStyleOptionFrame*"], "QFrame")],
    "QLCDNumber": widget_set("QLCDNumber", ["event", "paintEvent", "sizeHint"], changeEvent="QFrame") +
    [("initStyleOption", ["", "QStyleOptionFrame*"], "QFrame")],
    "QProgressBar": widget_set("QProgressBar", ["event", "sizeHint", "minimumSizeHint", "paintEvent"]) +
    [("text", ["QString"], "QProgressBar"), ("initStyleOption", ["", "QStyleOptionProgressBar*"], "QProgressBar")],
    "QFocusFrame": widget_set("QFocusFrame", ["event", "eventFilter", "paintEvent"]) +
    [("initStyleOption", ["", "QStyleOption*"], "QFocusFrame")],
    "QRubberBand": widget_set("QRubberBand", ["changeEvent", "event", "moveEvent", "paintEvent", "resizeEvent",
                                              "showEvent"]) +
    [("initStyleOption", ["", "QStyleOptionRubberBand*"], "QRubberBand")],
    "QSizeGrip": widget_set("QSizeGrip", ["event", "eventFilter", "setVisible", "sizeHint", "mousePressEvent",
                                          "mouseReleaseEvent", "mouseMoveEvent", "paintEvent", "moveEvent",
                                          "showEvent", "hideEvent"]),
    "QSplashScreen": widget_set("QSplashScreen", ["event", "mousePressEvent"]) +
    [("drawContents", ["", "QPainter*"], "QSplashScreen")],
}

QT64_DIFFERENCES += own_slots_of_reimplementations([
    ("QWidget", "redirected"),
])
