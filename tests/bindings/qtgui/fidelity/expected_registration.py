"""The reference QtGui registration table (written against Qt 6.11): protocol flag words,
first bases, classes without shell binder, further bases, the QtGui QEvent down-cast table;
and what the installed Qt 6.4.2 lacks of them.

Rows land with the issue that binds their class: the tests compare every row the build
registers with these tables."""

# Non-zero protocolFlags words; every other row registers 0.
FLAGS = {
    **dict.fromkeys([
        "QColorTransform", "QConicalGradient", "QEventPoint", "QFontMetrics", "QFontMetricsF", "QGradient",
        "QInputDevice", "QInputMethodEvent::Attribute", "QLinearGradient", "QListWidgetItem",
        "QOpenGLFramebufferObjectFormat", "QPainterPath::Element", "QPixelFormat", "QPointingDevice",
        "QRadialGradient", "QScrollerProperties", "QStandardItem", "QStaticText", "QSurfaceFormat",
        "QTableWidgetItem", "QTableWidgetSelectionRange", "QTextOption::Tab", "QTouchEvent::TouchPoint",
        "QTreeWidgetItem",
        # Values Python compares as C++ does, by value.
        "QPageRanges::Range", "QTextLayout::FormatRange",
    ], 0x40000000),
    # Values C++ compares and hashes (QRgba64 by its 64-bit value).
    **dict.fromkeys(["QRgba64"], 0x41000000),
    **dict.fromkeys(["QOpenGLVersionProfile", "QPointingDeviceUniqueId", "QRawFont"], 0xc1000000),
    **dict.fromkeys([
        "QBoxLayout", "QColorSpace::PrimaryPoints", "QFormLayout", "QGraphicsAnchorLayout",
        "QGraphicsGridLayout", "QGraphicsLayout", "QGraphicsLayoutItem", "QGraphicsLinearLayout",
        "QGraphicsProxyWidget", "QGraphicsWidget", "QGridLayout", "QHBoxLayout", "QIconEngine", "QLayout",
        "QLayoutItem", "QMenu", "QMovie", "QOffscreenSurface", "QOpenGLContext", "QOpenGLFramebufferObject",
        "QOpenGLWidget", "QOpenGLWindow", "QPicture", "QPrinter", "QPrinterInfo", "QSpacerItem",
        "QStackedLayout", "QTextDocument", "QTextDocumentFragment", "QTextInlineObject", "QTextLine",
        "QVBoxLayout", "QWidgetItem",
    ], 0x80000000),
    **dict.fromkeys([
        "QItemSelection",
    ], 0x80000401),
    **dict.fromkeys([
        "QPolygonF",
    ], 0x80000405),
    **dict.fromkeys([
        "QColorSpace", "QFont::Tag", "QItemSelectionRange", "QPageLayout",
        "QPageRanges", "QPageSize", "QPixmapCache::Key", "QTextBlock",
        "QTextBlockFormat", "QTextCharFormat", "QTextCursor", "QTextFragment", "QTextFrameFormat",
        "QTextImageFormat", "QTextListFormat", "QTextTableCell", "QTextTableCellFormat", "QTextTableFormat",
    ], 0xc0000000),
    **dict.fromkeys([
        "QGlyphRun",
    ], 0xc0000401),
    **dict.fromkeys([
        "QQuaternion", "QVector2D", "QVector3D", "QVector4D",
    ], 0xc0003c0f),
    **dict.fromkeys([
        "QMargins",
    ], 0xc0003c4f),
    **dict.fromkeys([
        "QPainterPath",
    ], 0xc0018c67),
    # The QOpenGLWindow row registers QPaintDeviceWindow and QWindow first, with its truth flag;
    # their own rows carry it too, so a deleted window tests false whatever rows have landed.
    "QPaintDeviceWindow": 0x80000000, "QWindow": 0x80000000,
}

# First wrapped base of the C++ rows that have one ("" for the others). "QEvent" is QtCore's,
# "QTextFormat" the core library's; nothing registers "QStyleOptionComplex".
FIRST_BASES = {
    **dict.fromkeys([
        "QActionEvent", "QChildWindowEvent", "QCloseEvent", "QDragLeaveEvent", "QDropEvent", "QExposeEvent",
        "QFileOpenEvent", "QFocusEvent", "QGestureEvent", "QGraphicsSceneEvent", "QHelpEvent", "QHideEvent",
        "QIconDragEvent", "QInputEvent", "QInputMethodEvent", "QInputMethodQueryEvent", "QMoveEvent",
        "QPaintEvent", "QPlatformSurfaceEvent", "QResizeEvent", "QScreenOrientationChangeEvent", "QScrollEvent",
        "QScrollPrepareEvent", "QShortcutEvent", "QShowEvent", "QStatusTipEvent", "QToolBarChangeEvent",
        "QWhatsThisClickedEvent", "QWindowStateChangeEvent",
    ], "QEvent"),
    **dict.fromkeys([
        "QContextMenuEvent", "QKeyEvent", "QPointerEvent",
    ], "QInputEvent"),
    **dict.fromkeys([
        "QSinglePointEvent", "QTouchEvent",
    ], "QPointerEvent"),
    **dict.fromkeys([
        "QEnterEvent", "QHoverEvent", "QMouseEvent", "QNativeGestureEvent", "QTabletEvent", "QWheelEvent",
    ], "QSinglePointEvent"),
    **dict.fromkeys([
        "QDragMoveEvent",
    ], "QDropEvent"),
    **dict.fromkeys([
        "QDragEnterEvent",
    ], "QDragMoveEvent"),
    **dict.fromkeys([
        "QTouchEvent::TouchPoint",
    ], "QEventPoint"),
    **dict.fromkeys([
        "QGraphicsSceneContextMenuEvent", "QGraphicsSceneDragDropEvent", "QGraphicsSceneHelpEvent",
        "QGraphicsSceneHoverEvent", "QGraphicsSceneMouseEvent", "QGraphicsSceneMoveEvent",
        "QGraphicsSceneResizeEvent", "QGraphicsSceneWheelEvent",
    ], "QGraphicsSceneEvent"),
    **dict.fromkeys([
        "QGraphicsEllipseItem", "QGraphicsPathItem", "QGraphicsPolygonItem", "QGraphicsRectItem",
        "QGraphicsSimpleTextItem",
    ], "QAbstractGraphicsShapeItem"),
    **dict.fromkeys([
        "QGraphicsAnchorLayout", "QGraphicsGridLayout", "QGraphicsLinearLayout",
    ], "QGraphicsLayout"),
    **dict.fromkeys([
        "QConicalGradient", "QLinearGradient", "QRadialGradient",
    ], "QGradient"),
    **dict.fromkeys([
        "QFileIconProvider",
    ], "QAbstractFileIconProvider"),
    **dict.fromkeys([
        "QStylePainter",
    ], "QPainter"),
    **dict.fromkeys([
        "QStyleHintReturnMask", "QStyleHintReturnVariant",
    ], "QStyleHintReturn"),
    **dict.fromkeys([
        "QStyleOptionButton", "QStyleOptionDockWidget", "QStyleOptionFocusRect", "QStyleOptionFrame",
        "QStyleOptionGraphicsItem", "QStyleOptionHeader", "QStyleOptionMenuItem", "QStyleOptionProgressBar",
        "QStyleOptionRubberBand", "QStyleOptionTab", "QStyleOptionTabBarBase", "QStyleOptionTabWidgetFrame",
        "QStyleOptionToolBar", "QStyleOptionToolBox", "QStyleOptionViewItem",
    ], "QStyleOption"),
    **dict.fromkeys([
        "QStyleOptionComboBox", "QStyleOptionGroupBox", "QStyleOptionSizeGrip", "QStyleOptionSlider",
        "QStyleOptionSpinBox", "QStyleOptionTitleBar", "QStyleOptionToolButton",
    ], "QStyleOptionComplex"),
    **dict.fromkeys([
        "QStyleOptionHeaderV2",
    ], "QStyleOptionHeader"),
    **dict.fromkeys([
        "QStyleOptionMenuItemV2",
    ], "QStyleOptionMenuItem"),
    **dict.fromkeys([
        "QTextBlockFormat", "QTextCharFormat", "QTextFrameFormat", "QTextListFormat",
    ], "QTextFormat"),
    **dict.fromkeys([
        "QTextImageFormat", "QTextTableCellFormat",
    ], "QTextCharFormat"),
    **dict.fromkeys([
        "QTextTableFormat",
    ], "QTextFrameFormat"),
}

# Rows without shell binder: classes without a new_ slot, and C++ classes whose constructors
# make plain objects.
NO_SHELL = {
    "QAccessible", "QApplication", "QClipboard", "QGraphicsAnchor", "QGuiApplication", "QInputMethod", "QOpenGLContextGroup",
    "QPaintDeviceWindow", "QScreen", "QScroller", "QSessionManager", "QStyle", "QStyleHints",
    "QPagedPaintDevice", "QPixelFormat", "QToolTip", "QWhatsThis", "QBackingStore", "QColorSpace",
    "QColorTransform", "QConicalGradient", "QEventPoint", "QFontDatabase", "QFontInfo", "QFontMetrics",
    "QFontMetricsF", "QFontVariableAxis", "QFont::Tag", "QGlyphRun", "QGradient", "QImageReader",
    "QImageWriter", "QItemSelection", "QItemSelectionRange", "QLinearGradient", "QMargins", "QOpenGLBuffer",
    "QOpenGLFramebufferObjectFormat", "QOpenGLTexture", "QOpenGLTextureBlitter", "QOpenGLVersionProfile",
    "QPageLayout", "QPageRanges", "QPageSize", "QPainter", "QPainterPath", "QPainterPathStroker",
    "QPainterStateGuard", "QPdfOutputIntent", "QPixmapCache::Key", "QPointingDeviceUniqueId", "QPolygonF",
    "QPrinterInfo", "QQuaternion", "QRadialGradient", "QRawFont", "QRgba64", "QStaticText", "QStylePainter",
    "QSurfaceFormat", "QTableWidgetSelectionRange", "QTextBlock", "QTextCursor", "QTextDocumentFragment",
    "QTextDocumentWriter", "QTextFragment", "QTextInlineObject", "QTextLayout", "QTextLine", "QTextOption",
    "QTextTableCell", "QVector2D", "QVector3D", "QVector4D",
}

# Further bases (addParentClass after the class's row), in order, with their offsets in the
# 64-bit Qt 6 layout; the init computes them with static_cast.
FURTHER_BASES = {
    "QAbstractGraphicsShapeItem": [("QGraphicsItem", 0)],
    "QGraphicsItemGroup": [("QGraphicsItem", 0)],
    "QGraphicsLayout": [("QGraphicsLayoutItem", 0)],
    "QGraphicsLineItem": [("QGraphicsItem", 0)],
    "QGraphicsObject": [("QGraphicsItem", 16)],
    "QGraphicsPixmapItem": [("QGraphicsItem", 0)],
    "QGraphicsWidget": [("QGraphicsLayoutItem", 32)],
    "QLayout": [("QLayoutItem", 16)],
    "QOffscreenSurface": [("QSurface", 16)],
    "QOpenGLPaintDevice": [("QPaintDevice", 0)],
    "QPagedPaintDevice": [("QPaintDevice", 0)],
    "QPaintDeviceWindow": [("QPaintDevice", 40)],
    "QPdfWriter": [("QPagedPaintDevice", 16), ("QPaintDevice", 16)],
    "QPicture": [("QPaintDevice", 0)],
    "QPrinter": [("QPagedPaintDevice", 0), ("QPaintDevice", 0)],
    "QSpacerItem": [("QLayoutItem", 0)],
    "QWidget": [("QPaintDevice", 16)],
    "QWidgetItem": [("QLayoutItem", 0)],
    "QWindow": [("QSurface", 16)],
}

# polymorphicHandler_QtGui_QEvent: the class each event type number is named as.
EVENT_TYPES = {
    2: "QMouseEvent", 3: "QMouseEvent", 4: "QMouseEvent", 5: "QMouseEvent",
    6: "QKeyEvent", 7: "QKeyEvent", 51: "QKeyEvent", 8: "QFocusEvent", 9: "QFocusEvent", 10: "QEnterEvent",
    12: "QPaintEvent", 13: "QMoveEvent", 14: "QResizeEvent", 17: "QShowEvent", 18: "QHideEvent", 19: "QCloseEvent",
    31: "QWheelEvent", 60: "QDragEnterEvent", 61: "QDragMoveEvent", 62: "QDragLeaveEvent", 63: "QDropEvent",
    82: "QContextMenuEvent", 83: "QInputMethodEvent",
    87: "QTabletEvent", 92: "QTabletEvent", 93: "QTabletEvent", 171: "QTabletEvent", 172: "QTabletEvent",
    96: "QIconDragEvent", 105: "QWindowStateChangeEvent", 110: "QHelpEvent", 111: "QHelpEvent",
    112: "QStatusTipEvent", 113: "QActionEvent", 114: "QActionEvent", 115: "QActionEvent", 116: "QFileOpenEvent",
    117: "QShortcutEvent", 118: "QWhatsThisClickedEvent", 120: "QToolBarChangeEvent",
    127: "QHoverEvent", 128: "QHoverEvent", 129: "QHoverEvent",
    155: "QGraphicsSceneMouseEvent", 156: "QGraphicsSceneMouseEvent", 157: "QGraphicsSceneMouseEvent",
    158: "QGraphicsSceneMouseEvent", 159: "QGraphicsSceneContextMenuEvent", 160: "QGraphicsSceneHoverEvent",
    161: "QGraphicsSceneHoverEvent", 162: "QGraphicsSceneHoverEvent", 163: "QGraphicsSceneHelpEvent",
    164: "QGraphicsSceneDragDropEvent", 165: "QGraphicsSceneDragDropEvent", 166: "QGraphicsSceneDragDropEvent",
    167: "QGraphicsSceneDragDropEvent", 168: "QGraphicsSceneWheelEvent", 181: "QGraphicsSceneResizeEvent",
    182: "QGraphicsSceneMoveEvent", 194: "QTouchEvent", 195: "QTouchEvent", 196: "QTouchEvent",
    197: "QNativeGestureEvent", 198: "QGestureEvent", 202: "QGestureEvent", 204: "QScrollPrepareEvent",
    205: "QScrollEvent", 206: "QExposeEvent", 207: "QInputMethodQueryEvent", 208: "QScreenOrientationChangeEvent",
    217: "QPlatformSurfaceEvent", 223: "QChildWindowEvent", 224: "QChildWindowEvent",
}

ALIASES = [("QList<QFontDatabase::WritingSystem>", "QList<int>"), ("QList<QPrinter::ColorMode>", "QList<int>"),
           ("QList<QPrinter::DuplexMode>", "QList<int>"), ("QList<QWizard::WizardButton>", "QList<int>"),
           # The gradient slots spell the stop list by Qt's typedef.
           ("QGradientStops", "QVector<QPair<double,QColor>>"),
           # Not in the reference table, whose timer queries fail after the wait: their results.
           ("GLuint64", "quint64"),
           # An item animation's pair lists as moc spells them, which the reference table lacks.
           ("QList<std::pair<qreal,QPointF>>", "QList<QPair<double,QPointF>>"),
           ("QList<std::pair<qreal,qreal>>", "QList<QPair<double,double>>")]

# Element classes of the list converters, in registration order.
LIST_CONVERTERS = [
    "QEventPoint", "QFontVariableAxis", "QGlyphRun", "QInputMethodEvent::Attribute", "QItemSelectionRange",
    "QKeyCombination", "QModelIndex", "QPageRanges::Range", "QPageSize", "QPersistentModelIndex", "QPolygonF",
    "QPrinterInfo", "QTableWidgetSelectionRange", "QTextBlock", "QTextEdit::ExtraSelection",
    "QTextLayout::FormatRange", "QTextOption::Tab",
]

# Wrapper slot lists of the classes this part of the registration binds ("name (n)": n
# consecutive meta methods of that name).
EXPECTED = {
    "QExposeEvent": ["new_QExposeEvent (2)", "delete_QExposeEvent", "py_q_clone", "operator_assign", "region"],
    "QPlatformSurfaceEvent": ["new_QPlatformSurfaceEvent (2)", "delete_QPlatformSurfaceEvent", "py_q_clone",
                              "operator_assign", "surfaceEventType"],
    "QShowEvent": ["new_QShowEvent (2)", "delete_QShowEvent", "py_q_clone", "operator_assign"],
}

# What Qt 6.4.2 lacks of the tables: classes it does not declare, so no row, handler case or
# converter names them.
QT64_DIFFERENCES = {
    "QAccessibilityHints": "a later Qt's class (with Qt::ContrastPreference)",
    "QChildWindowEvent": "a later Qt's event: types 223 and 224 stay QEvent",
    "QFontVariableAxis": "a later Qt's class: no QList<QFontVariableAxis> converter",
    "QFont::Tag": "a later Qt's class",
    "QColorSpace::PrimaryPoints": "a later Qt's class",
    "QQuaternion::Axes": "a later Qt's class",
    "QQuaternion::Axis": "a later Qt's class",
    "QPainterStateGuard": "a later Qt's class",
    "QPdfOutputIntent": "a later Qt's class",
    "QStyleOptionMenuItemV2": "a later Qt's class: no style-option case for menu items of version 2",
}
