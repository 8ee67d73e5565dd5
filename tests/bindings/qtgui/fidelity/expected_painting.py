"""Reference wrapper slot lists of the painter, path, gradient, paint device, raster window,
floating-point polygon, margins and tile rules classes (written against Qt 6.11), and the
differences the installed Qt 6.4.2 explains. Entries as in
tests/bindings/qtcore/fidelity/expected_slots.py: a slot name, or "name (n)" for n consecutive
meta methods of that name."""

from fidelity import POLYGON_ELEMENT_MEMBERS, list_element_members

EXPECTED = {
    "QPainter": [
        "new_QPainter (2)", "delete_QPainter", "background", "backgroundMode", "begin", "beginNativePainting",
        "boundingRect (5)", "brush", "brushOrigin", "brushOriginF", "clipBoundingRect", "clipPath", "clipRegion",
        "combinedTransform", "compositionMode", "device", "deviceTransform", "drawArc (3)", "drawChord (3)",
        "drawConvexPolygon (2)", "drawEllipse (5)", "drawGlyphRun", "drawImage (18)", "drawLine (5)",
        "drawLines (4)", "drawPath", "drawPicture (3)", "drawPie (3)", "drawPixmap (11)",
        "drawPixmapFragments (2)", "drawPoint (3)", "drawPoints (2)", "drawPolygon (4)", "drawPolyline (2)",
        "drawRect (3)", "drawRects (2)", "drawRoundedRect (6)", "drawStaticText (3)", "drawText (11)",
        "drawTextItem (3)", "drawTiledPixmap (7)", "end", "endNativePainting", "eraseRect (3)", "fillPath",
        "fillRect (15)", "font", "fontInfo", "fontMetrics", "hasClipping", "isActive", "layoutDirection",
        "opacity", "paintEngine", "pen", "renderHints", "resetTransform", "restore", "rotate", "save", "scale",
        "setBackground", "setBackgroundMode", "setBrush (3)", "setBrushOrigin (3)", "setClipPath (2)",
        "setClipRect (6)", "setClipRegion (2)", "setClipping", "setCompositionMode", "setFont",
        "setLayoutDirection", "setOpacity", "setPen (3)", "setRenderHint (2)", "setRenderHints (2)",
        "setTransform (2)", "setViewTransformEnabled", "setViewport (2)", "setWindow (2)",
        "setWorldMatrixEnabled", "setWorldTransform (2)", "shear", "strokePath", "testRenderHint", "transform",
        "translate (3)", "viewTransformEnabled", "viewport", "window", "worldMatrixEnabled", "worldTransform",
    ],
    "QPainter::PixmapFragment": [
        "new_QPainter__PixmapFragment (2)", "delete_QPainter__PixmapFragment",
        "static_QPainter__PixmapFragment_create (5)",
        "py_set_height", "py_get_height", "py_set_opacity", "py_get_opacity", "py_set_rotation", "py_get_rotation",
        "py_set_scaleX", "py_get_scaleX", "py_set_scaleY", "py_get_scaleY", "py_set_sourceLeft",
        "py_get_sourceLeft", "py_set_sourceTop", "py_get_sourceTop", "py_set_width", "py_get_width", "py_set_x",
        "py_get_x", "py_set_y", "py_get_y",
    ],
    "QPainterPath": [
        "new_QPainterPath (3)", "delete_QPainterPath", "addEllipse (3)", "addPath", "addPolygon", "addRect (2)",
        "addRegion", "addRoundedRect (4)", "addText (2)", "angleAtPercent", "arcMoveTo (2)", "arcTo (2)",
        "boundingRect", "capacity", "clear", "closeSubpath", "connectPath", "contains (3)", "controlPointRect",
        "cubicTo (2)", "currentPosition", "elementAt", "elementCount", "fillRule", "intersected",
        "intersects (2)", "isCachingEnabled", "isEmpty", "length", "lineTo (2)", "moveTo (2)", "__ne__", "__and__",
        "__iand__", "__mul__", "__add__", "__iadd__", "__sub__", "__isub__", "__eq__", "__or__", "__ior__",
        "percentAtLength", "pointAtPercent", "quadTo (2)", "reserve", "setCachingEnabled", "setElementPositionAt",
        "setFillRule", "simplified", "slopeAtPercent", "subtracted", "swap", "toFillPolygon (2)",
        "toFillPolygons (2)", "toReversed", "toSubpathPolygons (2)", "translate (2)", "translated (2)",
        "trimmed (2)", "united", "py_toString", "__nonzero__",
    ],
    "QPainterPath::Element": [
        "new_QPainterPath__Element (2)", "delete_QPainterPath__Element", "isCurveTo", "isLineTo", "isMoveTo",
        "operator_cast_QPointF", "__ne__", "__eq__", "py_set_type", "py_get_type", "py_set_x", "py_get_x",
        "py_set_y", "py_get_y",
    ],
    "QPainterPathStroker": [
        "new_QPainterPathStroker (2)", "delete_QPainterPathStroker", "capStyle", "createStroke", "curveThreshold",
        "dashOffset", "dashPattern", "joinStyle", "miterLimit", "setCapStyle", "setCurveThreshold",
        "setDashOffset", "setDashPattern (2)", "setJoinStyle", "setMiterLimit", "setWidth", "width",
    ],
    "QGradient": [
        "new_QGradient (3)", "delete_QGradient", "coordinateMode", "__ne__", "__eq__", "setColorAt",
        "setCoordinateMode", "setSpread", "setStops", "spread", "stops", "type",
    ],
    "QLinearGradient": [
        "new_QLinearGradient (4)", "delete_QLinearGradient", "finalStop", "setFinalStop (2)", "setStart (2)",
        "start",
    ],
    "QRadialGradient": [
        "new_QRadialGradient (8)", "delete_QRadialGradient", "center", "centerRadius", "focalPoint",
        "focalRadius", "radius", "setCenter (2)", "setCenterRadius", "setFocalPoint (2)", "setFocalRadius",
        "setRadius",
    ],
    "QConicalGradient": [
        "new_QConicalGradient (4)", "delete_QConicalGradient", "angle", "center", "setAngle", "setCenter (2)",
    ],
    "QPaintDevice": [
        "new_QPaintDevice", "delete_QPaintDevice", "colorCount", "depth", "devType", "py_q_devType",
        "devicePixelRatio", "devicePixelRatioF", "static_QPaintDevice_devicePixelRatioFScale",
        "static_QPaintDevice_encodeMetricF", "getDecodedMetricF", "height", "heightMM", "initPainter",
        "py_q_initPainter", "logicalDpiX", "logicalDpiY", "metric", "py_q_metric", "paintEngine",
        "py_q_paintEngine", "paintingActive", "physicalDpiX", "physicalDpiY", "redirected", "py_q_redirected",
        "sharedPainter", "py_q_sharedPainter", "width", "widthMM",
    ],
    "QPaintDeviceWindow": [
        "delete_QPaintDeviceWindow", "py_q_event", "py_q_exposeEvent", "py_q_metric", "py_q_paintEvent",
        "update (2)",
    ],
    "QRasterWindow": [
        "new_QRasterWindow (2)", "delete_QRasterWindow", "py_q_metric", "py_q_redirected", "py_q_resizeEvent",
    ],
    "QBackingStore": [
        "new_QBackingStore", "delete_QBackingStore", "beginPaint", "endPaint", "flush (3)", "hasStaticContents",
        "paintDevice", "resize", "scroll", "setStaticContents", "size", "staticContents", "window",
    ],
    "QPolygonF": [
        "new_QPolygonF (5)", "delete_QPolygonF", "append", "boundingRect", "capacity", "clear", "constFirst",
        "constLast", "containsPoint", "count", "empty", "first (2)", "static_QPolygonF_fromVector", "intersected",
        "intersects", "isClosed", "isEmpty", "isSharedWith", "last (2)", "length", "static_QPolygonF_maxSize",
        "max_size", "mid (2)", "move", "__mul__", "__iadd__", "pop_back", "pop_front", "remove (2)", "removeAt",
        "removeFirst", "removeLast", "reserve", "resize", "resizeForOverwrite", "shrink_to_fit", "size",
        "sliced (2)", "squeeze", "subtracted", "swap", "swapItemsAt", "takeAt", "toList", "toPolygon",
        "toVector", "translate (2)", "translated (2)", "united", "value", "py_toString", "__nonzero__",
    ],
    "QMargins": [
        "new_QMargins (3)", "delete_QMargins", "bottom", "isNull", "left", "__ne__ (2)", "__mul__ (2)",
        "__imul__ (2)", "__add__ (4)", "__iadd__ (2)", "__sub__ (3)", "__isub__ (2)", "__div__ (2)",
        "__idiv__ (2)", "__eq__ (2)", "__or__", "right", "setBottom", "setLeft", "setRight", "setTop",
        "toMarginsF", "top", "py_toString", "__nonzero__",
    ],
    "QTileRules": [
        "new_QTileRules (3)", "delete_QTileRules", "py_set_horizontal", "py_get_horizontal", "py_set_vertical",
        "py_get_vertical",
    ],
}

# (class, reference entry, generated entry or None, reason): what the installed Qt 6.4.2 lacks,
# and where a hand-written slot stands last (hand-written slots follow the generated ones).
QT64_DIFFERENCES = [
    ("QPainter", "brushOriginF", None, "QPainter::brushOriginF is newer than Qt 6.4"),
    ("QPainter", "setBrush (3)", "setBrush (2)", "Qt 6.4 declares setBrush(QBrush) and setBrush(Qt::BrushStyle)"),
    ("QPainter", None, "setBrush (2)", "the QColor and Qt::GlobalColor forms, hand-written through QBrush"),
    ("QPainterPath", "isCachingEnabled", None, "newer than Qt 6.4"),
    ("QPainterPath", "setCachingEnabled", None, "newer than Qt 6.4"),
    ("QPainterPath", "trimmed (2)", None, "newer than Qt 6.4"),
    ("QPaintDevice", "static_QPaintDevice_encodeMetricF", None, "newer than Qt 6.4"),
    ("QPaintDevice", "getDecodedMetricF", None, "newer than Qt 6.4"),
    ("QRasterWindow", "py_q_resizeEvent", None, "Qt 6.4's QRasterWindow has no resizeEvent of its own: "
                                                "the qualified call reaches QWindow's"),
    ("QPolygonF", "static_QPolygonF_maxSize", None, "QList::maxSize is newer than Qt 6.4"),
    ("QPolygonF", "max_size", None, "QList::max_size is newer than Qt 6.4"),
    ("QPolygonF", "resizeForOverwrite", None, "QList::resizeForOverwrite is newer than Qt 6.4"),
    ("QMargins", "__ne__ (2)", "__ne__", "Qt 6.4 compares QMargins with QMarginsF only through a conversion: "
                                         "that form is hand-written"),
    ("QMargins", "__div__ (2)", None, "both divisions are hand-written (a zero divisor gives zero margins)"),
    ("QMargins", "__idiv__ (2)", None, "hand-written with the divisions"),
    ("QMargins", "__eq__ (2)", "__eq__", "the QMarginsF form is hand-written"),
    ("QMargins", None, "__div__ (2)", "hand-written: int and floating divisor"),
    ("QMargins", None, "__idiv__ (2)", "hand-written: int and floating divisor"),
    ("QMargins", None, "__eq__", "hand-written: compared as QMarginsF"),
    ("QMargins", None, "__ne__", "hand-written: compared as QMarginsF"),
]
# Lists take one element where QList does, and compare by value as C++ does.
QT64_DIFFERENCES += list_element_members("QPolygonF", POLYGON_ELEMENT_MEMBERS)

# Re-declared enums: (name, keys with values, flags type or None).
ENUMS = {
    "QPaintDevice": [("PaintDeviceMetric", [
        ("PdmWidth", 1), ("PdmHeight", 2), ("PdmWidthMM", 3), ("PdmHeightMM", 4), ("PdmNumColors", 5),
        ("PdmDepth", 6), ("PdmDpiX", 7), ("PdmDpiY", 8), ("PdmPhysicalDpiX", 9), ("PdmPhysicalDpiY", 10),
        ("PdmDevicePixelRatio", 11), ("PdmDevicePixelRatioScaled", 12)], None)],
    "QPainterPath": [("ElementType", [("MoveToElement", 0), ("LineToElement", 1), ("CurveToElement", 2),
                                      ("CurveToDataElement", 3)], None)],
    "QGradient": [
        ("CoordinateMode", [("LogicalMode", 0), ("StretchToDeviceMode", 1), ("ObjectBoundingMode", 2),
                            ("ObjectMode", 3)], None),
        ("Spread", [("PadSpread", 0), ("ReflectSpread", 1), ("RepeatSpread", 2)], None),
        ("Type", [("LinearGradient", 0), ("RadialGradient", 1), ("ConicalGradient", 2), ("NoGradient", 3)], None),
    ],
}
# Qt 6.4 lacks the encoded device pixel ratio keys of PaintDeviceMetric
# (PdmDevicePixelRatioF_EncodedA 13, PdmDevicePixelRatioF_EncodedB 14) and QPainter's
# NCompositionModes; the table above holds what it has.
COMPOSITION_MODES = 38   # CompositionMode_SourceOver 0 ... RasterOp_NotDestination 37
PRESET_GAPS = [27, 39, 40, 45, 71, 74, 105, 111, 119, 130, 135, 141]   # no key; NumPresets is 181

# Shell overrides of the raster window after the QObject virtual set: (name, types, fallback).
RASTER_WINDOW_OVERRIDES = [
    ("surfaceType", ["QSurface::SurfaceType"], "QWindow"), ("format", ["QSurfaceFormat"], "QWindow"),
    ("size", ["QSize"], "QWindow"), ("focusObject", ["QObject*"], "QWindow"),
    ("exposeEvent", ["", "QExposeEvent*"], "QPaintDeviceWindow"),
    ("resizeEvent", ["", "QResizeEvent*"], "QWindow"),   # QRasterWindow's own in later Qt
    ("paintEvent", ["", "QPaintEvent*"], "QPaintDeviceWindow"), ("moveEvent", ["", "QMoveEvent*"], "QWindow"),
    ("focusInEvent", ["", "QFocusEvent*"], "QWindow"), ("focusOutEvent", ["", "QFocusEvent*"], "QWindow"),
    ("showEvent", ["", "QShowEvent*"], "QWindow"), ("hideEvent", ["", "QHideEvent*"], "QWindow"),
    ("closeEvent", ["", "QCloseEvent*"], "QWindow"), ("keyPressEvent", ["", "QKeyEvent*"], "QWindow"),
    ("keyReleaseEvent", ["", "QKeyEvent*"], "QWindow"), ("mousePressEvent", ["", "QMouseEvent*"], "QWindow"),
    ("mouseReleaseEvent", ["", "QMouseEvent*"], "QWindow"),
    ("mouseDoubleClickEvent", ["", "QMouseEvent*"], "QWindow"), ("mouseMoveEvent", ["", "QMouseEvent*"], "QWindow"),
    ("wheelEvent", ["", "QWheelEvent*"], "QWindow"), ("touchEvent", ["", "QTouchEvent*"], "QWindow"),
    ("tabletEvent", ["", "QTabletEvent*"], "QWindow"),
    ("nativeEvent", ["bool", "const QByteArray&", "void*", "qintptr*"], "QWindow"),
    ("metric", ["int", "QPaintDevice::PaintDeviceMetric"], "QRasterWindow"),
    ("redirected", ["QPaintDevice*", "QPoint*"], "QRasterWindow"),
    ("devType", ["int"], "QPaintDevice"), ("initPainter", ["", "QPainter*"], "QPaintDevice"),
    ("sharedPainter", ["QPainter*"], "QPaintDevice"),
]

PAINT_DEVICE_OVERRIDES = [
    ("devType", ["int"], "QPaintDevice"), ("paintEngine", ["QPaintEngine*"], None),
    ("metric", ["int", "QPaintDevice::PaintDeviceMetric"], "QPaintDevice"),
    ("initPainter", ["", "QPainter*"], "QPaintDevice"), ("redirected", ["QPaintDevice*", "QPoint*"], "QPaintDevice"),
    ("sharedPainter", ["QPainter*"], "QPaintDevice"),
]
