"""Reference wrapper slot lists, shell overrides and re-declared enums of the paint engine,
picture, pixmap cache, image I/O, icon engine, movie, pixel format, 64-bit colour, colour
space and colour transform classes (written against Qt 6.11), and the differences the
installed Qt 6.4.2 and the hand-written slots explain. Entries as in
tests/bindings/qtcore/fidelity/expected_slots.py: a slot name, or "name (n)" for n
consecutive meta methods of that name."""

from fidelity import hashed_by_value

_DRAW = [s for name in ("drawEllipse", "drawEllipse", "drawImage (2)", "drawLines", "drawLines", "drawPath",
                        "drawPixmap", "drawPoints", "drawPoints", "drawPolygon", "drawPolygon", "drawRects",
                        "drawRects", "drawTextItem", "drawTiledPixmap")
         for s in (name, "py_q_" + name)]

EXPECTED = {
    "QPaintEngine": [
        "new_QPaintEngine (2)", "delete_QPaintEngine", "begin", "py_q_begin", "clearDirty", "coordinateOffset",
        "py_q_coordinateOffset", "createPixmap", "py_q_createPixmap", "createPixmapFromImage (2)",
        "py_q_createPixmapFromImage (2)", *_DRAW, "end", "py_q_end", "hasFeature", "isActive", "isExtended",
        "paintDevice", "painter", "setActive", "setDirty", "setSystemClip", "setSystemRect", "syncState",
        "systemClip", "systemRect", "testDirty", "type", "py_q_type", "updateState", "py_q_updateState",
    ],
    "QPaintEngineState": [
        "new_QPaintEngineState", "delete_QPaintEngineState", "backgroundBrush", "backgroundMode", "brush",
        "brushNeedsResolving", "brushOrigin", "clipOperation", "clipPath", "clipRegion", "compositionMode", "font",
        "isClipEnabled", "opacity", "painter", "pen", "penNeedsResolving", "renderHints", "state", "transform",
    ],
    "QPicture": [
        "new_QPicture (3)", "delete_QPicture", "boundingRect", "data", "py_q_devType", "isNull", "load (2)",
        "py_q_metric", "py_q_paintEngine", "play", "save (2)", "setBoundingRect", "size", "swap", "__nonzero__",
    ],
    "QPixmapCache": [
        "new_QPixmapCache", "delete_QPixmapCache", "static_QPixmapCache_cacheLimit", "static_QPixmapCache_clear",
        "static_QPixmapCache_find (2)", "static_QPixmapCache_insert (2)", "static_QPixmapCache_remove (2)",
        "static_QPixmapCache_replace", "static_QPixmapCache_setCacheLimit",
    ],
    "QPixmapCache::Key": [
        "new_QPixmapCache__Key (2)", "delete_QPixmapCache__Key", "isValid", "__ne__", "operator_assign", "__eq__",
        "swap", "__nonzero__",
    ],
    "QImageIOHandler": [
        "new_QImageIOHandler", "delete_QImageIOHandler", "static_QImageIOHandler_allocateImage", "canRead",
        "py_q_canRead", "currentImageNumber", "py_q_currentImageNumber", "currentImageRect",
        "py_q_currentImageRect", "device", "format", "imageCount", "py_q_imageCount", "jumpToImage",
        "py_q_jumpToImage", "jumpToNextImage", "py_q_jumpToNextImage", "loopCount", "py_q_loopCount",
        "nextImageDelay", "py_q_nextImageDelay", "option", "py_q_option", "read", "py_q_read", "setDevice",
        "setFormat", "setOption", "py_q_setOption", "supportsOption", "py_q_supportsOption", "write", "py_q_write",
    ],
    "QImageIOPlugin": [
        "new_QImageIOPlugin (2)", "delete_QImageIOPlugin", "capabilities", "py_q_capabilities", "create (2)",
        "py_q_create (2)",
    ],
    "QImageReader": [
        "new_QImageReader (5)", "delete_QImageReader", "static_QImageReader_allocationLimit",
        "autoDetectImageFormat", "autoTransform", "backgroundColor", "canRead", "clipRect", "currentImageNumber",
        "currentImageRect", "decideFormatFromContent", "device", "error", "errorString", "fileName", "format",
        "imageCount", "imageFormat", "static_QImageReader_imageFormat (2)",
        "static_QImageReader_imageFormatsForMimeType", "jumpToImage", "jumpToNextImage", "loopCount",
        "nextImageDelay", "quality", "read", "scaledClipRect", "scaledSize", "static_QImageReader_setAllocationLimit",
        "setAutoDetectImageFormat", "setAutoTransform", "setBackgroundColor", "setClipRect",
        "setDecideFormatFromContent", "setDevice", "setFileName", "setFormat", "setQuality", "setScaledClipRect",
        "setScaledSize", "size", "subType", "static_QImageReader_supportedImageFormats",
        "static_QImageReader_supportedMimeTypes", "supportedSubTypes", "supportsAnimation", "supportsOption",
        "text", "textKeys", "static_QImageReader_tr (3)",
    ],
    "QImageWriter": [
        "new_QImageWriter (4)", "delete_QImageWriter", "canWrite", "compression", "device", "error", "errorString",
        "fileName", "format", "static_QImageWriter_imageFormatsForMimeType", "optimizedWrite",
        "progressiveScanWrite", "quality", "setCompression", "setDevice", "setFileName", "setFormat",
        "setOptimizedWrite", "setProgressiveScanWrite", "setQuality", "setSubType", "setText", "subType",
        "static_QImageWriter_supportedImageFormats", "static_QImageWriter_supportedMimeTypes", "supportedSubTypes",
        "supportsOption", "static_QImageWriter_tr (3)", "write",
    ],
    "QIconEngine": [
        "new_QIconEngine (2)", "delete_QIconEngine", "actualSize", "py_q_actualSize", "addFile", "py_q_addFile",
        "addPixmap", "py_q_addPixmap", "availableSizes (3)", "py_q_availableSizes (3)", "clone", "py_q_clone",
        "iconName", "py_q_iconName", "isNull", "py_q_isNull", "key", "py_q_key", "paint", "py_q_paint", "pixmap",
        "py_q_pixmap", "read", "py_q_read", "scaledPixmap", "py_q_scaledPixmap", "write", "py_q_write",
        "__nonzero__",
    ],
    "QMovie": [
        "new_QMovie (8)", "delete_QMovie", "backgroundColor", "cacheMode", "currentFrameNumber", "currentImage",
        "currentPixmap", "device", "fileName", "format", "frameCount", "frameRect", "isValid", "jumpToFrame",
        "lastError", "lastErrorString", "loopCount", "nextFrameDelay", "scaledSize", "setBackgroundColor",
        "setCacheMode", "setDevice", "setFileName", "setFormat", "setScaledSize", "speed", "state",
        "static_QMovie_supportedFormats", "__nonzero__",
    ],
    "QPixelFormat": [
        "delete_QPixelFormat", "alphaPosition", "alphaSize", "alphaUsage", "bitsPerPixel", "blackSize", "blueSize",
        "brightnessSize", "byteOrder", "channelCount", "colorModel", "cyanSize", "greenSize", "hueSize",
        "lightnessSize", "magentaSize", "__ne__", "__eq__", "premultiplied", "redSize", "saturationSize", "subEnum",
        "typeInterpretation", "yellowSize", "yuvLayout", "py_toString",
    ],
    "QRgba64": [
        "new_QRgba64 (2)", "delete_QRgba64", "alpha", "alpha8", "blue", "blue8", "static_QRgba64_fromArgb32",
        "static_QRgba64_fromRgba", "static_QRgba64_fromRgba64 (2)", "green", "green8", "isOpaque", "isTransparent",
        "operator_assign", "premultiplied", "red", "red8", "setAlpha", "setBlue", "setGreen", "setRed", "toArgb32",
        "toRgb16", "unpremultiplied",
    ],
    "QColorSpace": [
        "new_QColorSpace (12)", "delete_QColorSpace", "colorModel", "description", "static_QColorSpace_fromIccProfile",
        "gamma", "iccProfile", "isValid", "isValidTarget", "__ne__", "operator_assign", "__eq__", "primaries",
        "primaryPoints", "setDescription", "setPrimaries (2)", "setPrimaryPoints", "setTransferFunction (2)",
        "setWhitePoint", "swap", "transferFunction", "transformModel", "transformationToColorSpace", "whitePoint",
        "withTransferFunction (2)", "py_toString", "__nonzero__",
    ],
    "QColorTransform": [
        "new_QColorTransform (2)", "delete_QColorTransform", "isIdentity", "map (3)", "__ne__", "operator_assign",
        "__eq__", "swap",
    ],
}

# Hand-written slots come after the generated ones.
HAND_WRITTEN = [
    ("QPicture", "data", None, "hand-written: all size() bytes of the picture"),
    ("QPicture", None, "data", "hand-written"),
    ("QPixmapCache", "static_QPixmapCache_replace", None, "hand-written: the caller's key names the new entry"),
    ("QPixmapCache", None, "static_QPixmapCache_replace", "hand-written"),
    ("QImageWriter", "static_QImageWriter_tr (3)", None, "hand-written: Qt declares tr by macro"),
    ("QImageWriter", None, "static_QImageWriter_tr (3)", "hand-written"),
]

# Slot-level differences of the installed Qt 6.4.2.
QT64_DIFFERENCES = [
    # Python compares these values as C++ does, by value (their operators are bound).
    ("QRgba64", "operator_assign", ["__ne__", "operator_assign", "__eq__"], "compares by value, as C++ does"),
    ("QPixelFormat", "py_toString", None, "Qt 6.4 has no QDebug operator for QPixelFormat"),
    # Qt 6.4 has neither QColorSpace::PrimaryPoints nor the constructors from a white point
    # alone and their slots, nor the colour model and transform model.
    ("QColorSpace", "new_QColorSpace (12)", "new_QColorSpace (8)", "no PrimaryPoints or white-point constructors"),
    ("QColorSpace", "colorModel", None, "newer than Qt 6.4"),
    ("QColorSpace", "isValidTarget", None, "newer than Qt 6.4"),
    ("QColorSpace", "primaryPoints", None, "newer than Qt 6.4"),
    ("QColorSpace", "setPrimaryPoints", None, "newer than Qt 6.4"),
    ("QColorSpace", "setWhitePoint", None, "newer than Qt 6.4"),
    ("QColorSpace", "transformModel", None, "newer than Qt 6.4"),
    ("QColorSpace", "whitePoint", None, "newer than Qt 6.4"),
]

# Qt 6.4's QColorSpace lacks these enums and keys.
QT64_ENUMS_ABSENT = {"ColorModel", "TransformModel"}
QT64_KEYS_ABSENT = {
    "NamedColorSpace": ["Bt2020", "Bt2100Pq", "Bt2100Hlg"],
    "Primaries": ["Bt2020"],
    "TransferFunction": ["Bt2020", "St2084", "Hlg"],
}

# Re-declared enums: class -> {enum: [(key, value)]}, flags types where Qt declares one.
ENUMS = {
    "QPaintEngine": {
        "DirtyFlag": ([("DirtyPen", 1), ("DirtyBrush", 2), ("DirtyBrushOrigin", 4), ("DirtyFont", 8),
                       ("DirtyBackground", 16), ("DirtyBackgroundMode", 32), ("DirtyTransform", 64),
                       ("DirtyClipRegion", 128), ("DirtyClipPath", 256), ("DirtyHints", 512),
                       ("DirtyCompositionMode", 1024), ("DirtyClipEnabled", 2048), ("DirtyOpacity", 4096),
                       ("AllDirty", 65535)], ["DirtyFlags"]),
        "PaintEngineFeature": ([("PrimitiveTransform", 1), ("PatternTransform", 2), ("PixmapTransform", 4),
                                ("PatternBrush", 8), ("LinearGradientFill", 16), ("RadialGradientFill", 32),
                                ("ConicalGradientFill", 64), ("AlphaBlend", 128), ("PorterDuff", 256),
                                ("PainterPaths", 512), ("Antialiasing", 1024), ("BrushStroke", 2048),
                                ("ConstantOpacity", 4096), ("MaskedBrush", 8192), ("PerspectiveTransform", 16384),
                                ("BlendModes", 32768), ("ObjectBoundingModeGradients", 65536),
                                ("RasterOpModes", 131072), ("PaintOutsidePaintEvent", 536870912),
                                ("AllFeatures", 0xffffffff)], ["PaintEngineFeatures"]),
        "PolygonDrawMode": ([("OddEvenMode", 0), ("WindingMode", 1), ("ConvexMode", 2), ("PolylineMode", 3)], []),
        "Type": ([(k, v) for v, k in enumerate(["X11", "Windows", "QuickDraw", "CoreGraphics", "MacPrinter",
                                                "QWindowSystem", "OpenGL", "Picture", "SVG", "Raster", "Direct3D",
                                                "Pdf", "OpenVG", "OpenGL2", "PaintBuffer", "Blitter", "Direct2D"])]
                 + [("User", 50), ("MaxUser", 100)], []),
    },
    "QImageIOHandler": {
        "ImageOption": ([(k, v) for v, k in enumerate([
            "Size", "ClipRect", "Description", "ScaledClipRect", "ScaledSize", "CompressionRatio", "Gamma",
            "Quality", "Name", "SubType", "IncrementalReading", "Endianness", "Animation", "BackgroundColor",
            "ImageFormat", "SupportedSubTypes", "OptimizedWrite", "ProgressiveScanWrite", "ImageTransformation"])],
            []),
        "Transformation": ([(k, v) for v, k in enumerate([
            "TransformationNone", "TransformationMirror", "TransformationFlip", "TransformationRotate180",
            "TransformationRotate90", "TransformationMirrorAndRotate90", "TransformationFlipAndRotate90",
            "TransformationRotate270"])], ["Transformations"]),
    },
    "QImageIOPlugin": {"Capability": ([("CanRead", 1), ("CanWrite", 2), ("CanReadIncremental", 4)],
                                      ["Capabilities"])},
    "QImageReader": {"ImageReaderError": ([(k, v) for v, k in enumerate([
        "UnknownError", "FileNotFoundError", "DeviceError", "UnsupportedFormatError", "InvalidDataError"])], [])},
    "QImageWriter": {"ImageWriterError": ([(k, v) for v, k in enumerate([
        "UnknownError", "DeviceError", "UnsupportedFormatError", "InvalidImageError"])], [])},
    "QIconEngine": {"IconEngineHook": ([("IsNullHook", 3), ("ScaledPixmapHook", 4)], [])},
    "QPixelFormat": {
        "AlphaPosition": ([("AtBeginning", 0), ("AtEnd", 1)], []),
        "AlphaPremultiplied": ([("NotPremultiplied", 0), ("Premultiplied", 1)], []),
        "AlphaUsage": ([("UsesAlpha", 0), ("IgnoresAlpha", 1)], []),
        "ByteOrder": ([("LittleEndian", 0), ("BigEndian", 1), ("CurrentSystemEndian", 2)], []),
        "ColorModel": ([(k, v) for v, k in enumerate(["RGB", "BGR", "Indexed", "Grayscale", "CMYK", "HSL", "HSV",
                                                      "YUV", "Alpha"])], []),
        "TypeInterpretation": ([("UnsignedInteger", 0), ("UnsignedShort", 1), ("UnsignedByte", 2),
                                ("FloatingPoint", 3)], []),
        "YUVLayout": ([(k, v) for v, k in enumerate(["YUV444", "YUV422", "YUV411", "YUV420P", "YUV420SP", "YV12",
                                                     "UYVY", "YUYV", "NV12", "NV21", "IMC1", "IMC2", "IMC3", "IMC4",
                                                     "Y8", "Y16"])], []),
    },
    "QColorSpace": {
        "ColorModel": ([("Undefined", 0), ("Rgb", 1), ("Gray", 2), ("Cmyk", 3)], []),
        "NamedColorSpace": ([(k, v + 1) for v, k in enumerate(["SRgb", "SRgbLinear", "AdobeRgb", "DisplayP3",
                                                               "ProPhotoRgb", "Bt2020", "Bt2100Pq", "Bt2100Hlg"])],
                            []),
        "Primaries": ([(k, v) for v, k in enumerate(["Custom", "SRgb", "AdobeRgb", "DciP3D65", "ProPhotoRgb",
                                                     "Bt2020"])], []),
        "TransferFunction": ([(k, v) for v, k in enumerate(["Custom", "Linear", "Gamma", "SRgb", "ProPhotoRgb",
                                                            "Bt2020", "St2084", "Hlg"])], []),
        "TransformModel": ([("ThreeComponentMatrix", 0), ("ElementListProcessing", 1)], []),
    },
}

# Shell overrides: (Python name, type names, fallback class or None for a pure virtual).
_E = "QPaintEngine"
SHELL_OVERRIDES = {
    "QPaintEngine": [
        ("begin", ["bool", "QPaintDevice*"], None), ("end", ["bool"], None),
        ("updateState", ["", "const QPaintEngineState&"], None),
        ("drawRects", ["", "const QRect*", "int"], _E), ("drawRects", ["", "const QRectF*", "int"], _E),
        ("drawLines", ["", "const QLine*", "int"], _E), ("drawLines", ["", "const QLineF*", "int"], _E),
        ("drawEllipse", ["", "const QRectF&"], _E), ("drawEllipse", ["", "const QRect&"], _E),
        ("drawPath", ["", "const QPainterPath&"], _E),
        ("drawPoints", ["", "const QPointF*", "int"], _E), ("drawPoints", ["", "const QPoint*", "int"], _E),
        ("drawPolygon", ["", "const QPointF*", "int", "QPaintEngine::PolygonDrawMode"], _E),
        ("drawPolygon", ["", "const QPoint*", "int", "QPaintEngine::PolygonDrawMode"], _E),
        ("drawPixmap", ["", "const QRectF&", "const QPixmap&", "const QRectF&"], None),
        ("drawTextItem", ["", "const QPointF&", "const QTextItem&"], _E),
        ("drawTiledPixmap", ["", "const QRectF&", "const QPixmap&", "const QPointF&"], _E),
        ("drawImage", ["", "const QRectF&", "const QImage&", "const QRectF&", "Qt::ImageConversionFlags"], _E),
        ("coordinateOffset", ["QPoint"], _E), ("type", ["QPaintEngine::Type"], None),
        ("createPixmap", ["QPixmap", "QSize"], _E),
        ("createPixmapFromImage", ["QPixmap", "QImage", "Qt::ImageConversionFlags"], _E),
    ],
    "QPicture": [
        ("devType", ["int"], "QPicture"), ("paintEngine", ["QPaintEngine*"], "QPicture"),
        ("metric", ["int", "QPaintDevice::PaintDeviceMetric"], "QPicture"),
        ("initPainter", ["", "QPainter*"], "QPaintDevice"), ("redirected", ["QPaintDevice*", "QPoint*"], "QPaintDevice"),
        ("sharedPainter", ["QPainter*"], "QPaintDevice"),
    ],
    "QIconEngine": [
        ("paint", ["", "QPainter*", "const QRect&", "QIcon::Mode", "QIcon::State"], None),
        ("actualSize", ["QSize", "const QSize&", "QIcon::Mode", "QIcon::State"], "QIconEngine"),
        ("pixmap", ["QPixmap", "const QSize&", "QIcon::Mode", "QIcon::State"], "QIconEngine"),
        ("addPixmap", ["", "const QPixmap&", "QIcon::Mode", "QIcon::State"], "QIconEngine"),
        ("addFile", ["", "const QString&", "const QSize&", "QIcon::Mode", "QIcon::State"], "QIconEngine"),
        ("key", ["QString"], "QIconEngine"), ("clone", ["QIconEngine*"], None),
        ("read", ["bool", "QDataStream&"], "QIconEngine"), ("write", ["bool", "QDataStream&"], "QIconEngine"),
        ("availableSizes", ["QList<QSize >", "QIcon::Mode", "QIcon::State"], "QIconEngine"),
        ("iconName", ["QString"], "QIconEngine"), ("isNull", ["bool"], "QIconEngine"),
        ("scaledPixmap", ["QPixmap", "const QSize&", "QIcon::Mode", "QIcon::State", "qreal"], "QIconEngine"),
    ],
    "QImageIOHandler": [
        ("canRead", ["bool"], None), ("read", ["bool", "QImage*"], None),
        ("write", ["bool", "const QImage&"], "QImageIOHandler"),
        ("option", ["QVariant", "QImageIOHandler::ImageOption"], "QImageIOHandler"),
        ("setOption", ["", "QImageIOHandler::ImageOption", "const QVariant&"], "QImageIOHandler"),
        ("supportsOption", ["bool", "QImageIOHandler::ImageOption"], "QImageIOHandler"),
        ("jumpToNextImage", ["bool"], "QImageIOHandler"), ("jumpToImage", ["bool", "int"], "QImageIOHandler"),
        ("loopCount", ["int"], "QImageIOHandler"), ("imageCount", ["int"], "QImageIOHandler"),
        ("nextImageDelay", ["int"], "QImageIOHandler"), ("currentImageNumber", ["int"], "QImageIOHandler"),
        ("currentImageRect", ["QRect"], "QImageIOHandler"),
    ],
}
# QObject classes: the QObject set (falling back to QObject), then these.
QOBJECT_SET = [("event", ["bool", "QEvent*"]), ("eventFilter", ["bool", "QObject*", "QEvent*"]),
               ("timerEvent", ["", "QTimerEvent*"]), ("childEvent", ["", "QChildEvent*"]),
               ("customEvent", ["", "QEvent*"])]
QOBJECT_SHELLS = {
    "QImageIOPlugin": [
        ("capabilities", ["QImageIOPlugin::Capabilities", "QIODevice*", "const QByteArray&"], None),
        ("create", ["QImageIOHandler*", "QIODevice*", "const QByteArray&"], None),
    ],
    "QMovie": [],
}
# Overrides whose result, an object a Python override may have made, passes to C++.
RESULTS_TO_CPP = {("QIconEngine", "clone"), ("QImageIOPlugin", "create")}

# Values C++ hashes hash so in Python too.
QT64_DIFFERENCES += hashed_by_value([
    ("QRgba64", "unpremultiplied"),
])
