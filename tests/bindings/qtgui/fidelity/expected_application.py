"""Reference wrapper slot lists of the application, window, surface, screen, clipboard and
desktop-services classes of QtGui, and the differences the installed Qt 6.4.2 explains.

A list entry is a slot name, or "name (n)" for n consecutive meta methods of that name
(C++ overloads plus the clones moc makes for default arguments).
"""
from fidelity import QOBJECT_OVERRIDES, own_slots_of_reimplementations

EXPECTED = {
    "QGuiApplication": [
        "delete_QGuiApplication", "static_QGuiApplication_allWindows", "static_QGuiApplication_applicationDisplayName",
        "static_QGuiApplication_applicationState", "static_QGuiApplication_changeOverrideCursor",
        "static_QGuiApplication_clipboard", "static_QGuiApplication_desktopFileName",
        "static_QGuiApplication_desktopSettingsAware", "devicePixelRatio", "py_q_event", "static_QGuiApplication_exec",
        "static_QGuiApplication_focusObject", "static_QGuiApplication_focusWindow", "static_QGuiApplication_font",
        "static_QGuiApplication_highDpiScaleFactorRoundingPolicy", "static_QGuiApplication_inputMethod",
        "static_QGuiApplication_isLeftToRight", "static_QGuiApplication_isRightToLeft", "isSavingSession",
        "isSessionRestored", "static_QGuiApplication_keyboardModifiers", "static_QGuiApplication_layoutDirection",
        "static_QGuiApplication_modalWindow", "static_QGuiApplication_mouseButtons", "py_q_notify",
        "static_QGuiApplication_overrideCursor", "static_QGuiApplication_palette", "static_QGuiApplication_platformName",
        "static_QGuiApplication_primaryScreen", "static_QGuiApplication_queryKeyboardModifiers",
        "static_QGuiApplication_quitOnLastWindowClosed", "resolveInterface",
        "static_QGuiApplication_restoreOverrideCursor", "static_QGuiApplication_screenAt",
        "static_QGuiApplication_screens", "sessionId", "sessionKey", "static_QGuiApplication_setApplicationDisplayName",
        "setBadgeNumber", "static_QGuiApplication_setDesktopFileName", "static_QGuiApplication_setDesktopSettingsAware",
        "static_QGuiApplication_setFont", "static_QGuiApplication_setHighDpiScaleFactorRoundingPolicy",
        "static_QGuiApplication_setLayoutDirection", "static_QGuiApplication_setOverrideCursor",
        "static_QGuiApplication_setPalette", "static_QGuiApplication_setQuitOnLastWindowClosed",
        "static_QGuiApplication_setWindowIcon", "static_QGuiApplication_styleHints", "static_QGuiApplication_sync",
        "static_QGuiApplication_topLevelAt", "static_QGuiApplication_topLevelWindows",
        "static_QGuiApplication_windowIcon",
    ],
    "QApplication": [
        "delete_QApplication", "static_QApplication_aboutQt", "static_QApplication_activeModalWidget",
        "static_QApplication_activePopupWidget",
        "static_QApplication_activeWindow", "static_QApplication_alert (2)", "static_QApplication_allWidgets",
        "autoSipEnabled", "static_QApplication_beep", "static_QApplication_closeAllWindows",
        "static_QApplication_cursorFlashTime",
        "static_QApplication_doubleClickInterval", "py_q_event", "static_QApplication_exec",
        "static_QApplication_focusWidget", "static_QApplication_font (2)", "static_QApplication_fontMetrics",
        "static_QApplication_isEffectEnabled", "static_QApplication_keyboardInputInterval", "py_q_notify",
        "static_QApplication_palette", "resolveInterface", "static_QApplication_setActiveWindow",
        "static_QApplication_setCursorFlashTime", "static_QApplication_setDoubleClickInterval",
        "static_QApplication_setEffectEnabled (2)", "static_QApplication_setFont (2)",
        "static_QApplication_setKeyboardInputInterval", "static_QApplication_setPalette (2)",
        "static_QApplication_setStartDragDistance", "static_QApplication_setStartDragTime",
        "static_QApplication_setStyle (2)", "static_QApplication_setWheelScrollLines",
        "static_QApplication_startDragDistance", "static_QApplication_startDragTime", "static_QApplication_style",
        "styleSheet", "static_QApplication_topLevelAt (2)", "static_QApplication_topLevelWidgets",
        "static_QApplication_wheelScrollLines", "static_QApplication_widgetAt (2)",
    ],
    "QSessionManager": [
        "allowsErrorInteraction", "allowsInteraction", "cancel", "discardCommand", "isPhase2", "release",
        "requestPhase2", "restartCommand", "restartHint", "sessionId", "sessionKey", "setDiscardCommand",
        "setManagerProperty (2)", "setRestartCommand", "setRestartHint",
    ],
    "QInputMethod": [
        "anchorRectangle", "cursorRectangle", "inputDirection", "inputItemClipRectangle", "inputItemRectangle",
        "inputItemTransform", "isAnimating", "isVisible", "keyboardRectangle", "locale",
        "static_QInputMethod_queryFocusObject", "setInputItemRectangle", "setInputItemTransform", "setVisible",
    ],
    "QWindow": [
        "new_QWindow (3)", "delete_QWindow", "baseSize", "closeEvent", "py_q_closeEvent", "contentOrientation",
        "create", "cursor", "destroy", "devicePixelRatio", "py_q_event", "exposeEvent", "py_q_exposeEvent",
        "filePath", "flags", "focusInEvent", "py_q_focusInEvent", "focusObject", "py_q_focusObject",
        "focusOutEvent", "py_q_focusOutEvent", "py_q_format", "frameGeometry", "frameMargins", "framePosition",
        "static_QWindow_fromWinId", "geometry", "height", "hideEvent", "py_q_hideEvent", "icon", "isActive",
        "isAncestorOf (2)", "isExposed", "isModal", "isTopLevel", "isVisible", "keyPressEvent",
        "py_q_keyPressEvent", "keyReleaseEvent", "py_q_keyReleaseEvent", "mapFromGlobal (2)", "mapToGlobal (2)",
        "mask", "maximumHeight", "maximumSize", "maximumWidth", "minimumHeight", "minimumSize", "minimumWidth",
        "modality", "mouseDoubleClickEvent", "py_q_mouseDoubleClickEvent", "mouseMoveEvent", "py_q_mouseMoveEvent",
        "mousePressEvent", "py_q_mousePressEvent", "mouseReleaseEvent", "py_q_mouseReleaseEvent", "moveEvent",
        "py_q_moveEvent", "nativeEvent", "py_q_nativeEvent", "opacity", "paintEvent", "py_q_paintEvent",
        "parent (2)", "position", "reportContentOrientationChange", "requestedFormat", "resize (2)", "resizeEvent",
        "py_q_resizeEvent", "resolveInterface", "safeAreaMargins", "screen", "setBaseSize", "setCursor",
        "setFilePath", "setFlag (2)", "setFlags", "setFormat", "setFramePosition", "setIcon",
        "setKeyboardGrabEnabled", "setMask", "setMaximumSize", "setMinimumSize", "setModality",
        "setMouseGrabEnabled", "setOpacity", "setParent", "setPosition (2)", "setScreen", "setSizeIncrement",
        "setSurfaceType", "setTransientParent", "setVisibility", "setWindowState", "setWindowStates", "showEvent",
        "py_q_showEvent", "py_q_size", "sizeIncrement", "py_q_surfaceType", "tabletEvent", "py_q_tabletEvent",
        "title", "touchEvent", "py_q_touchEvent", "transientParent", "type", "unsetCursor", "visibility",
        "wheelEvent", "py_q_wheelEvent", "width", "winId", "windowState", "windowStates", "x", "y", "py_toString",
    ],
    "QSurface": [
        "new_QSurface", "delete_QSurface", "format", "py_q_format", "size", "py_q_size", "supportsOpenGL",
        "surfaceClass", "surfaceHandle", "py_q_surfaceHandle", "surfaceType", "py_q_surfaceType",
    ],
    "QOffscreenSurface": [
        "new_QOffscreenSurface (3)", "delete_QOffscreenSurface", "create", "destroy", "py_q_format", "isValid",
        "requestedFormat", "resolveInterface", "screen", "setFormat", "setScreen", "py_q_size", "py_q_surfaceType",
        "__nonzero__",
    ],
    "QSurfaceFormat": [
        "new_QSurfaceFormat (3)", "delete_QSurfaceFormat", "alphaBufferSize", "blueBufferSize", "colorSpace",
        "static_QSurfaceFormat_defaultFormat", "depthBufferSize", "greenBufferSize", "hasAlpha", "majorVersion",
        "minorVersion", "__ne__", "operator_assign", "__eq__", "options", "profile", "redBufferSize",
        "renderableType", "samples", "setAlphaBufferSize", "setBlueBufferSize", "setColorSpace (2)",
        "static_QSurfaceFormat_setDefaultFormat", "setDepthBufferSize", "setGreenBufferSize", "setMajorVersion",
        "setMinorVersion", "setOption (2)", "setOptions", "setProfile", "setRedBufferSize", "setRenderableType",
        "setSamples", "setStencilBufferSize", "setStereo", "setSwapBehavior", "setSwapInterval", "setVersion",
        "stencilBufferSize", "stereo", "swapBehavior", "swapInterval", "testOption", "version", "py_toString",
    ],
    "QScreen": [
        "delete_QScreen", "angleBetween", "availableGeometry", "availableSize", "availableVirtualGeometry",
        "availableVirtualSize", "depth", "devicePixelRatio", "geometry", "grabWindow (6)", "isLandscape",
        "isPortrait", "logicalDotsPerInch", "logicalDotsPerInchX", "logicalDotsPerInchY", "manufacturer",
        "mapBetween", "model", "name", "nativeOrientation", "orientation", "physicalDotsPerInch",
        "physicalDotsPerInchX", "physicalDotsPerInchY", "physicalSize", "primaryOrientation", "refreshRate",
        "resolveInterface", "serialNumber", "size", "transformBetween", "virtualGeometry", "virtualSiblingAt",
        "virtualSiblings", "virtualSize", "py_toString",
    ],
    "QClipboard": [
        "clear (2)", "image (2)", "mimeData (2)", "ownsClipboard", "ownsFindBuffer", "ownsSelection", "pixmap (2)",
        "setImage (2)", "setMimeData (2)", "setPixmap (2)", "setText (2)", "supportsFindBuffer", "supportsSelection",
        "text (4)",
    ],
    "QDesktopServices": [
        "new_QDesktopServices", "delete_QDesktopServices", "static_QDesktopServices_openUrl",
        "static_QDesktopServices_setUrlHandler", "static_QDesktopServices_unsetUrlHandler",
    ],
}

# (class, reference entry or None to add, our entry or None to drop, why)
QT64_DIFFERENCES = [
    ("QGuiApplication", "setBadgeNumber", None, "QGuiApplication::setBadgeNumber is newer than Qt 6.4"),
    ("QWindow", "safeAreaMargins", None, "QWindow::safeAreaMargins is newer than Qt 6.4"),
    ("QSurface", "surfaceHandle", None,
     "left out: QPlatformSurface is Qt's platform-plugin class, which no binding makes known to Python"),
    ("QSurface", "py_q_surfaceHandle", None, "(as surfaceHandle)"),
]

WINDOW_EVENT_HANDLERS = [
    ("exposeEvent", "QExposeEvent*"), ("resizeEvent", "QResizeEvent*"), ("paintEvent", "QPaintEvent*"),
    ("moveEvent", "QMoveEvent*"), ("focusInEvent", "QFocusEvent*"), ("focusOutEvent", "QFocusEvent*"),
    ("showEvent", "QShowEvent*"), ("hideEvent", "QHideEvent*"), ("closeEvent", "QCloseEvent*"),
    ("keyPressEvent", "QKeyEvent*"), ("keyReleaseEvent", "QKeyEvent*"), ("mousePressEvent", "QMouseEvent*"),
    ("mouseReleaseEvent", "QMouseEvent*"), ("mouseDoubleClickEvent", "QMouseEvent*"),
    ("mouseMoveEvent", "QMouseEvent*"), ("wheelEvent", "QWheelEvent*"), ("touchEvent", "QTouchEvent*"),
    ("tabletEvent", "QTabletEvent*"),
]

# QWindow's shell, in the order of its vtable: QObject's virtuals (event is QWindow's own),
# QSurface's as QWindow declares them, then QWindow's new ones.
WINDOW_OVERRIDES = [("event", ["bool", "QEvent*"], "QWindow")] + QOBJECT_OVERRIDES[1:] + [
    ("surfaceType", ["QSurface::SurfaceType"], "QWindow"),
    ("format", ["QSurfaceFormat"], "QWindow"),
    ("size", ["QSize"], "QWindow"),
    ("focusObject", ["QObject*"], "QWindow"),
] + [(name, ["", event], "QWindow") for name, event in WINDOW_EVENT_HANDLERS] + [
    ("nativeEvent", ["bool", "const QByteArray&", "void*", "qintptr*"], "QWindow"),
]

QT64_DIFFERENCES += own_slots_of_reimplementations([
    ("QApplication", "notify"),
])
