"""Reference wrapper slot lists, shell overrides and re-declared enums of the OpenGL classes
(windows, widgets, paint devices, contexts, shaders, textures, buffers, framebuffer objects,
vertex arrays, timer queries) and of the vectors and quaternions, written against Qt 6.11, and
the differences the installed Qt 6.4.2 and the generator's rules explain. Entries as in
expected_actions.py: a slot name, or "name (n)" for n consecutive meta methods of that name."""
from expected_application import WINDOW_OVERRIDES
from expected_widgets import widget_set
from fidelity import QOBJECT_OVERRIDES, hashed_by_value, own_slots_of_reimplementations

_VECTOR_OPERATORS = ["__ne__", "__mul__ (2)", "__imul__ (2)", "__add__", "__iadd__", "__sub__ (2)", "__isub__",
                     "__div__ (2)", "__idiv__ (2)", "__eq__", "operator_subscript"]
_TIMED = ["create", "destroy"]

EXPECTED = {
    "QOpenGLWindow": [
        "new_QOpenGLWindow (6)", "delete_QOpenGLWindow", "context", "defaultFramebufferObject", "doneCurrent",
        "grabFramebuffer", "initializeGL", "py_q_initializeGL", "isValid", "makeCurrent", "py_q_metric",
        "py_q_paintEvent", "paintGL", "py_q_paintGL", "paintOverGL", "py_q_paintOverGL", "paintUnderGL",
        "py_q_paintUnderGL", "py_q_redirected", "py_q_resizeEvent", "resizeGL", "py_q_resizeGL", "shareContext",
        "updateBehavior", "__nonzero__",
    ],
    "QOpenGLWidget": [
        "new_QOpenGLWidget (3)", "delete_QOpenGLWidget", "context", "currentTargetBuffer",
        "defaultFramebufferObject (2)", "doneCurrent", "py_q_event", "format", "grabFramebuffer (2)", "initializeGL",
        "py_q_initializeGL", "isValid", "makeCurrent (2)", "py_q_metric", "py_q_paintEngine", "py_q_paintEvent",
        "paintGL", "py_q_paintGL", "py_q_redirected", "py_q_resizeEvent", "resizeGL", "py_q_resizeGL", "setFormat",
        "setTextureFormat", "setUpdateBehavior", "textureFormat", "updateBehavior", "__nonzero__",
    ],
    "QOpenGLPaintDevice": [
        "new_QOpenGLPaintDevice (3)", "delete_QOpenGLPaintDevice", "context", "py_q_devType", "dotsPerMeterX",
        "dotsPerMeterY", "ensureActiveTarget", "py_q_ensureActiveTarget", "py_q_metric", "py_q_paintEngine",
        "paintFlipped", "setDevicePixelRatio", "setDotsPerMeterX", "setDotsPerMeterY", "setPaintFlipped", "setSize",
        "size",
    ],
    "QOpenGLContext": [
        "new_QOpenGLContext (2)", "delete_QOpenGLContext", "static_QOpenGLContext_areSharing", "create",
        "static_QOpenGLContext_currentContext", "defaultFramebufferObject", "doneCurrent", "extensions", "format",
        "functions", "static_QOpenGLContext_globalShareContext", "hasExtension", "isOpenGLES", "isValid",
        "makeCurrent", "static_QOpenGLContext_openGLModuleType", "resolveInterface", "screen", "setFormat",
        "setScreen", "setShareContext", "shareContext", "shareGroup", "static_QOpenGLContext_supportsThreadedOpenGL",
        "surface", "swapBuffers", "py_toString", "__nonzero__",
    ],
    "QOpenGLContextGroup": [
        "delete_QOpenGLContextGroup", "static_QOpenGLContextGroup_currentContextGroup", "shares", "py_toString",
    ],
    "QOpenGLVersionProfile": [
        "new_QOpenGLVersionProfile (3)", "delete_QOpenGLVersionProfile", "hasProfiles", "isLegacyVersion", "isValid",
        "__ne__", "operator_assign", "__eq__", "profile", "setProfile", "setVersion", "version", "py_toString",
        "__nonzero__",
    ],
    "QOpenGLVersionFunctionsFactory": ["new_QOpenGLVersionFunctionsFactory", "delete_QOpenGLVersionFunctionsFactory"],
    "QOpenGLShader": [
        "new_QOpenGLShader (2)", "delete_QOpenGLShader", "compileSourceCode (3)", "compileSourceFile",
        "static_QOpenGLShader_hasOpenGLShaders (2)", "isCompiled", "log", "shaderId", "shaderType", "sourceCode",
    ],
    "QOpenGLShaderProgram": [
        "new_QOpenGLShaderProgram (2)", "delete_QOpenGLShaderProgram", "addCacheableShaderFromSourceCode (3)",
        "addCacheableShaderFromSourceFile", "addShader", "addShaderFromSourceCode (3)", "addShaderFromSourceFile",
        "attributeLocation (3)", "bind", "bindAttributeLocation (3)", "create", "defaultInnerTessellationLevels",
        "defaultOuterTessellationLevels", "disableAttributeArray (2)", "enableAttributeArray (2)",
        "static_QOpenGLShaderProgram_hasOpenGLShaderPrograms (2)", "isLinked", "link", "py_q_link", "log",
        "maxGeometryOutputVertices", "patchVertexCount", "programId", "release", "removeAllShaders", "removeShader",
        "setAttributeArray (20)", "setAttributeBuffer (4)", "setAttributeValue (18)",
        "setDefaultInnerTessellationLevels", "setDefaultOuterTessellationLevels", "setPatchVertexCount",
        "setUniformValue (32)", "setUniformValueArray (14)", "shaders", "uniformLocation (3)",
    ],
    "QOpenGLTexture": [
        "new_QOpenGLTexture (3)", "delete_QOpenGLTexture", "allocateStorage (2)", "bind (3)", "borderColor (4)",
        "static_QOpenGLTexture_boundTextureId (2)", "comparisonFunction", "comparisonMode", "create",
        "createTextureView", "depth", "depthStencilMode", "destroy", "faces", "format", "generateMipMaps (3)",
        "static_QOpenGLTexture_hasFeature", "height", "isAutoMipMapGenerationEnabled", "isBound (2)", "isCreated",
        "isFixedSamplePositions", "isStorageAllocated", "isTextureView", "layers", "levelOfDetailRange",
        "levelofDetailBias", "magnificationFilter", "maximumAnisotropy", "maximumLevelOfDetail", "maximumMipLevels",
        "minMagFilters", "minificationFilter", "minimumLevelOfDetail", "mipBaseLevel", "mipLevelRange", "mipLevels",
        "mipMaxLevel", "release (3)", "samples", "setAutoMipMapGenerationEnabled", "setBorderColor (4)",
        "setComparisonFunction", "setComparisonMode", "setData (2)", "setDepthStencilMode",
        "setFixedSamplePositions", "setFormat", "setLayers", "setLevelOfDetailRange", "setLevelofDetailBias",
        "setMagnificationFilter", "setMaximumAnisotropy", "setMaximumLevelOfDetail", "setMinMagFilters",
        "setMinificationFilter", "setMinimumLevelOfDetail", "setMipBaseLevel", "setMipLevelRange", "setMipLevels",
        "setMipMaxLevel", "setSamples", "setSize (3)", "setSwizzleMask (2)", "setWrapMode (2)", "swizzleMask",
        "target", "textureId", "width", "wrapMode", "py_toString",
    ],
    "QOpenGLTextureBlitter": [
        "new_QOpenGLTextureBlitter", "delete_QOpenGLTextureBlitter", "bind (2)", "blit", "create", "destroy",
        "isCreated", "release", "setOpacity", "setRedBlueSwizzle", "supportsExternalOESTarget",
        "supportsRectangleTarget", "static_QOpenGLTextureBlitter_targetTransform",
    ],
    "QOpenGLBuffer": [
        "new_QOpenGLBuffer (3)", "delete_QOpenGLBuffer", "allocate (2)", "bind", "bufferId", "create", "destroy",
        "isCreated", "map", "operator_assign", "read", "release", "static_QOpenGLBuffer_release", "setUsagePattern",
        "size", "swap", "type", "unmap", "usagePattern", "write",
    ],
    "QOpenGLFramebufferObject": [
        "new_QOpenGLFramebufferObject (12)", "delete_QOpenGLFramebufferObject", "addColorAttachment (4)",
        "attachment", "bind", "static_QOpenGLFramebufferObject_bindDefault",
        "static_QOpenGLFramebufferObject_blitFramebuffer (8)", "format", "handle",
        "static_QOpenGLFramebufferObject_hasOpenGLFramebufferBlit",
        "static_QOpenGLFramebufferObject_hasOpenGLFramebufferObjects", "height", "isBound", "isValid", "release",
        "setAttachment", "size", "sizes", "takeTexture (2)", "texture", "textures", "toImage (3)", "width",
        "__nonzero__",
    ],
    "QOpenGLFramebufferObjectFormat": [
        "new_QOpenGLFramebufferObjectFormat (2)", "delete_QOpenGLFramebufferObjectFormat", "attachment",
        "internalTextureFormat", "mipmap", "__ne__", "operator_assign", "__eq__", "samples", "setAttachment",
        "setInternalTextureFormat", "setMipmap", "setSamples", "setTextureTarget", "textureTarget",
    ],
    "QOpenGLVertexArrayObject": [
        "new_QOpenGLVertexArrayObject (2)", "delete_QOpenGLVertexArrayObject", "bind", "create", "destroy",
        "isCreated", "objectId", "release",
    ],
    "QOpenGLTimerQuery": [
        "new_QOpenGLTimerQuery (2)", "delete_QOpenGLTimerQuery", "begin", "create", "destroy", "end", "isCreated",
        "isResultAvailable", "objectId", "recordTimestamp", "waitForResult", "waitForTimestamp",
    ],
    "QOpenGLTimeMonitor": [
        "new_QOpenGLTimeMonitor (2)", "delete_QOpenGLTimeMonitor", "create", "destroy", "isCreated",
        "isResultAvailable", "objectIds", "recordSample", "reset", "sampleCount", "setSampleCount", "waitForIntervals",
        "waitForSamples",
    ],
    "QVector2D": [
        "new_QVector2D (7)", "delete_QVector2D", "distanceToLine", "distanceToPoint", "static_QVector2D_dotProduct",
        "isNull", "length", "lengthSquared", "normalize", "normalized"] + _VECTOR_OPERATORS + [
        "setX", "setY", "toPoint", "toPointF", "toVector3D", "toVector4D", "x", "y", "py_toString", "__nonzero__",
    ],
    "QVector3D": [
        "new_QVector3D (8)", "delete_QVector3D", "static_QVector3D_crossProduct", "distanceToLine",
        "distanceToPlane (2)", "distanceToPoint", "static_QVector3D_dotProduct", "isNull", "length", "lengthSquared",
        "static_QVector3D_normal (2)", "normalize", "normalized", "__ne__", "__mul__ (3)", "__imul__ (2)", "__add__",
        "__iadd__", "__sub__ (2)", "__isub__", "__div__ (2)", "__idiv__ (2)", "__eq__", "operator_subscript",
        "project", "setX", "setY", "setZ", "toPoint", "toPointF", "toVector2D", "toVector4D", "unproject", "x", "y",
        "z", "py_toString", "__nonzero__",
    ],
    "QVector4D": [
        "new_QVector4D (9)", "delete_QVector4D", "static_QVector4D_dotProduct", "isNull", "length", "lengthSquared",
        "normalize", "normalized", "__ne__", "__mul__ (3)", "__imul__ (2)", "__add__", "__iadd__", "__sub__ (2)",
        "__isub__", "__div__ (2)", "__idiv__ (2)", "__eq__", "operator_subscript", "setW", "setX", "setY", "setZ",
        "toPoint", "toPointF", "toVector2D", "toVector2DAffine", "toVector3D", "toVector3DAffine", "w", "x", "y", "z",
        "py_toString", "__nonzero__",
    ],
    "QQuaternion": [
        "new_QQuaternion (5)", "delete_QQuaternion", "conjugated", "static_QQuaternion_dotProduct",
        "static_QQuaternion_fromAxes (2)", "static_QQuaternion_fromAxisAndAngle (2)",
        "static_QQuaternion_fromDirection", "static_QQuaternion_fromEulerAngles", "getAxes", "getAxisAndAngle (2)",
        "getEulerAngles", "inverted", "isIdentity", "isNull", "length", "lengthSquared", "static_QQuaternion_nlerp",
        "normalize", "normalized", "__ne__", "__mul__ (3)", "__imul__ (2)", "__add__", "__iadd__", "__sub__ (2)",
        "__isub__", "__div__", "__idiv__", "__eq__", "rotatedVector", "static_QQuaternion_rotationTo", "scalar",
        "setScalar", "setVector (2)", "setX", "setY", "setZ", "static_QQuaternion_slerp", "toAxes", "toEulerAngles",
        "toVector4D", "vector", "x", "y", "z", "py_toString", "__nonzero__",
    ],
}

_TWIN = "the const char* form repeats the QString one: Python passes the same str to both"
# (class, reference entry, our entry or None, reason)
QT64_DIFFERENCES = [
    ("QOpenGLWidget", "currentTargetBuffer", None, "QOpenGLWidget::TargetBuffer is newer than Qt 6.4"),
    ("QOpenGLWidget", "defaultFramebufferObject (2)", "defaultFramebufferObject", "(the TargetBuffer overload)"),
    ("QOpenGLWidget", "grabFramebuffer (2)", "grabFramebuffer", "(the TargetBuffer overload)"),
    ("QOpenGLWidget", "makeCurrent (2)", "makeCurrent", "(the TargetBuffer overload)"),
    ("QQuaternion", "static_QQuaternion_fromAxes (2)", "static_QQuaternion_fromAxes",
     "QQuaternion::Axes is newer than Qt 6.4"),
    ("QQuaternion", "toAxes", None, "QQuaternion::Axes is newer than Qt 6.4"),
    ("QOpenGLBuffer", "swap", None, "Qt 6.4 has no QOpenGLBuffer::swap: hand-written, after the generated slots"),
    ("QOpenGLBuffer", None, "swap", "(the hand-written swap)"),
    ("QOpenGLTimerQuery", "new_QOpenGLTimerQuery (2)", "new_QOpenGLTimerQuery",
     "hand-written without a parent: Qt 6.4 destroys a query only while its own context is current, so the "
     "constructor gives it a parent that keeps it for the process's life (and makes it, created, only in a "
     "desktop OpenGL 3.3 context, since Qt frees its 3.3 functions unless create() set them)"),
    ("QOpenGLTimeMonitor", "new_QOpenGLTimeMonitor (2)", "new_QOpenGLTimeMonitor", "(as QOpenGLTimerQuery's)"),
    ("QOpenGLContext", "functions", None,
     "left out: QOpenGLFunctions, the context's table of GL functions, is not bound (its calls take raw pointers)"),
    ("QOpenGLShader", "compileSourceCode (3)", "compileSourceCode (2)", _TWIN),
    ("QOpenGLShaderProgram", "addCacheableShaderFromSourceCode (3)", "addCacheableShaderFromSourceCode (2)", _TWIN),
    ("QOpenGLShaderProgram", "addShaderFromSourceCode (3)", "addShaderFromSourceCode (2)", _TWIN),
    ("QOpenGLShaderProgram", "attributeLocation (3)", "attributeLocation (2)", _TWIN),
    ("QOpenGLShaderProgram", "bindAttributeLocation (3)", "bindAttributeLocation (2)", _TWIN),
    ("QOpenGLShaderProgram", "uniformLocation (3)", "uniformLocation (2)", _TWIN),
]

# Classes of the reference that Qt 6.4 lacks: QQuaternion's nested Axes and Axis.
QT64_MISSING_CLASSES = ["QQuaternion::Axes", "QQuaternion::Axis"]

_OWN_WINDOW = {"event": "QPaintDeviceWindow", "exposeEvent": "QPaintDeviceWindow", "resizeEvent": "QOpenGLWindow",
               "paintEvent": "QOpenGLWindow"}
_GL_HOOKS = [("initializeGL", [""]), ("resizeGL", ["", "int", "int"]), ("paintGL", [""])]

# Shell overrides per class: (Python name, type names, fallback class).
SHELLS = {
    "QOpenGLWindow": [(n, t, _OWN_WINDOW.get(n, f)) for n, t, f in WINDOW_OVERRIDES] + [
        ("metric", ["int", "QPaintDevice::PaintDeviceMetric"], "QOpenGLWindow")] + [
        (n, t, "QOpenGLWindow") for n, t in _GL_HOOKS + [("paintUnderGL", [""]), ("paintOverGL", [""])]] + [
        ("redirected", ["QPaintDevice*", "QPoint*"], "QOpenGLWindow"),
        ("devType", ["int"], "QPaintDevice"),                   # the inherited answer, 0
        ("initPainter", ["", "QPainter*"], "QPaintDevice"),
        ("sharedPainter", ["QPainter*"], "QPaintDevice"),
    ],
    "QOpenGLWidget": widget_set("QOpenGLWidget", ["event", "paintEngine", "paintEvent", "resizeEvent", "metric",
                                                  "redirected"]) + [(n, t, "QOpenGLWidget") for n, t in _GL_HOOKS],
    "QOpenGLPaintDevice": [
        ("devType", ["int"], "QOpenGLPaintDevice"),              # the constant 11
        ("paintEngine", ["QPaintEngine*"], "QOpenGLPaintDevice"),
        ("metric", ["int", "QPaintDevice::PaintDeviceMetric"], "QOpenGLPaintDevice"),
        ("initPainter", ["", "QPainter*"], "QPaintDevice"),
        ("redirected", ["QPaintDevice*", "QPoint*"], "QPaintDevice"),
        ("sharedPainter", ["QPainter*"], "QPaintDevice"),
        ("ensureActiveTarget", [""], "QOpenGLPaintDevice"),
    ],
    "QOpenGLContext": QOBJECT_OVERRIDES,
    "QOpenGLShader": QOBJECT_OVERRIDES,
    "QOpenGLShaderProgram": QOBJECT_OVERRIDES + [("link", ["bool"], "QOpenGLShaderProgram")],
    "QOpenGLVertexArrayObject": QOBJECT_OVERRIDES,
    "QOpenGLTimerQuery": QOBJECT_OVERRIDES,
    "QOpenGLTimeMonitor": QOBJECT_OVERRIDES,
    # Shells that only carry the Python object.
    "QOpenGLFramebufferObject": [],
    "QOpenGLVersionFunctionsFactory": [],
}

# Shell constructors: [(type, default)] per constructor, in declaration order.
_TARGET = ("GLenum", "GL_TEXTURE_2D")
SHELL_CONSTRUCTORS = {
    "QOpenGLWindow": [[("QOpenGLWindow::UpdateBehavior", "QOpenGLWindow::NoPartialUpdate"), ("QWindow*", "nullptr")],
                      [("QOpenGLContext*", None), ("QOpenGLWindow::UpdateBehavior", "QOpenGLWindow::NoPartialUpdate"),
                       ("QWindow*", "nullptr")]],
    "QOpenGLWidget": [[("QWidget*", "nullptr"), ("Qt::WindowFlags", "Qt::WindowFlags()")]],
    "QOpenGLPaintDevice": [[], [("const QSize&", None)], [("int", None), ("int", None)]],
    "QOpenGLFramebufferObject": [
        [("const QSize&", None), _TARGET], [("int", None), ("int", None), _TARGET],
        [("const QSize&", None), ("QOpenGLFramebufferObject::Attachment", None), _TARGET, ("GLenum", "0")],
        [("int", None), ("int", None), ("QOpenGLFramebufferObject::Attachment", None), _TARGET, ("GLenum", "0")],
        [("const QSize&", None), ("const QOpenGLFramebufferObjectFormat&", None)],
        [("int", None), ("int", None), ("const QOpenGLFramebufferObjectFormat&", None)]],
    "QOpenGLShader": [[("QOpenGLShader::ShaderType", None), ("QObject*", "nullptr")]],
}

# Re-declared enums: class -> {enum: (key names, flag types)}.
ENUMS = {
    "QOpenGLWindow": {"UpdateBehavior": (["NoPartialUpdate", "PartialUpdateBlit", "PartialUpdateBlend"], [])},
    # Qt 6.4 declares it without Q_ENUM (later versions' meta object has it).
    "QOpenGLWidget": {"UpdateBehavior": (["NoPartialUpdate", "PartialUpdate"], [])},
    "QOpenGLContext": {"OpenGLModuleType": (["LibGL", "LibGLES"], [])},
    "QOpenGLShader": {"ShaderTypeBit": (["Vertex", "Fragment", "Geometry", "TessellationControl",
                                         "TessellationEvaluation", "Compute"], ["ShaderType"])},
    "QOpenGLTextureBlitter": {"Origin": (["OriginBottomLeft", "OriginTopLeft"], [])},
    # Qt declares the range flags' flag type, which the reference leaves out; no slot takes it.
    "QOpenGLBuffer": {
        "Access": (["ReadOnly", "WriteOnly", "ReadWrite"], []),
        "RangeAccessFlag": (["RangeRead", "RangeWrite", "RangeInvalidate", "RangeInvalidateBuffer",
                             "RangeFlushExplicit", "RangeUnsynchronized"], ["RangeAccessFlags"]),
        "Type": (["VertexBuffer", "IndexBuffer", "PixelPackBuffer", "PixelUnpackBuffer"], []),
        "UsagePattern": (["StreamDraw", "StreamRead", "StreamCopy", "StaticDraw", "StaticRead", "StaticCopy",
                          "DynamicDraw", "DynamicRead", "DynamicCopy"], []),
    },
    "QOpenGLFramebufferObject": {
        "Attachment": (["NoAttachment", "CombinedDepthStencil", "Depth"], []),
        "FramebufferRestorePolicy": (["DontRestoreFramebufferBinding", "RestoreFramebufferBindingToDefault",
                                      "RestoreFrameBufferBinding"], []),
    },
}

# QOpenGLTexture's nineteen enums (Features the flag type of Feature), by their number of keys.
TEXTURE_ENUMS = {
    "BindingTarget": 11, "ComparisonFunction": 9, "ComparisonMode": 2, "CoordinateDirection": 3, "CubeMapFace": 6,
    "DepthStencilMode": 2, "Feature": 17, "Filter": 6, "MipMapGeneration": 2, "PixelFormat": 19, "PixelType": 26,
    "SwizzleComponent": 4, "SwizzleValue": 6, "Target": 11, "TextureFormat": 126, "TextureFormatClass": 18,
    "TextureUnitReset": 2, "WrapMode": 4,
}

# Checks: the pointer-and-count uniform arrays read count objects where Python passes one;
# a vector's component index.
UNIFORM_ARRAYS = ["const QMatrix4x4*", "const QVector2D*", "const QVector3D*", "const QVector4D*"]
SUBSCRIPT_BOUNDS = {"QVector2D": "2", "QVector3D": "3", "QVector4D": "4"}

# Values C++ hashes hash so in Python too.
QT64_DIFFERENCES += hashed_by_value([
    ("QOpenGLVersionProfile", "__nonzero__"),
])

QT64_DIFFERENCES += own_slots_of_reimplementations([
    ("QOpenGLWidget", "redirected"),
])
