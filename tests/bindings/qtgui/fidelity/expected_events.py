"""Reference wrapper slot lists of the input, pointer, key, window, drag-and-drop and other GUI
event classes and of the input devices (written against Qt 6.11), and the differences the
installed Qt 6.4.2 explains. Entries as in tests/bindings/qtcore/fidelity/expected_slots.py: a
slot name, or "name (n)" for n consecutive meta methods of that name."""

from fidelity import hashed_by_value


def small_event(name, *middle):
    """The slots of an event class made of a copy, its own constructors and accessors."""
    return ["new_%s (2)" % name, "delete_" + name, "py_q_clone", "operator_assign", *middle]


EXPECTED = {
    # Input and pointer event bases, the event point.
    "QInputEvent": [
        "new_QInputEvent (3)", "delete_QInputEvent", "py_q_clone", "device", "deviceType", "modifiers",
        "operator_assign", "setModifiers", "setTimestamp", "py_q_setTimestamp", "timestamp",
    ],
    "QPointerEvent": [
        "new_QPointerEvent (4)", "delete_QPointerEvent", "addPassiveGrabber", "allPointsAccepted",
        "allPointsGrabbed", "clearPassiveGrabbers", "py_q_clone", "exclusiveGrabber", "isBeginEvent",
        "py_q_isBeginEvent", "isEndEvent", "py_q_isEndEvent", "isUpdateEvent", "py_q_isUpdateEvent",
        "operator_assign", "point", "pointById", "pointCount", "pointerType", "pointingDevice", "points",
        "removePassiveGrabber", "py_q_setAccepted", "setExclusiveGrabber", "py_q_setTimestamp",
    ],
    "QSinglePointEvent": [
        "new_QSinglePointEvent (4)", "delete_QSinglePointEvent", "button", "buttons", "py_q_clone",
        "exclusivePointGrabber", "globalPosition", "py_q_isBeginEvent", "py_q_isEndEvent", "py_q_isUpdateEvent",
        "operator_assign", "position", "scenePosition", "setExclusivePointGrabber",
    ],
    "QEventPoint": [
        "new_QEventPoint (5)", "delete_QEventPoint", "device", "ellipseDiameters", "globalGrabPosition",
        "globalLastPosition", "globalPosition", "globalPressPosition", "grabPosition", "id", "isAccepted",
        "lastNormalizedPos", "lastPos", "lastPosition", "lastScenePos", "lastScreenPos", "lastTimestamp",
        "normalizedPos", "normalizedPosition", "__ne__", "operator_assign", "__eq__", "pos", "position",
        "pressPosition", "pressTimestamp", "pressure", "rotation", "sceneGrabPosition", "sceneLastPosition",
        "scenePos", "scenePosition", "scenePressPosition", "screenPos", "setAccepted (2)", "startNormalizedPos",
        "startPos", "startScenePos", "startScreenPos", "state", "swap", "timeHeld", "timestamp", "uniqueId",
        "velocity", "py_toString",
    ],
    # Mouse, hover and enter events.
    "QMouseEvent": [
        "new_QMouseEvent (9)", "delete_QMouseEvent", "py_q_clone", "flags", "globalPos", "globalX", "globalY",
        "localPos", "operator_assign", "pos", "screenPos", "source", "windowPos", "x", "y",
    ],
    "QHoverEvent": [
        "new_QHoverEvent (7)", "delete_QHoverEvent", "py_q_clone", "py_q_isUpdateEvent", "oldPos", "oldPosF",
        "operator_assign", "pos", "posF",
    ],
    "QEnterEvent": [
        "new_QEnterEvent (3)", "delete_QEnterEvent", "py_q_clone", "globalPos", "globalX", "globalY", "localPos",
        "operator_assign", "pos", "screenPos", "windowPos", "x", "y",
    ],
    # Wheel, tablet and touch events.
    "QWheelEvent": [
        "new_QWheelEvent (4)", "delete_QWheelEvent", "angleDelta", "py_q_clone", "hasPixelDelta", "inverted",
        "py_q_isBeginEvent", "py_q_isEndEvent", "isInverted", "py_q_isUpdateEvent", "operator_assign", "phase",
        "pixelDelta", "source",
    ],
    "QTabletEvent": [
        "new_QTabletEvent (2)", "delete_QTabletEvent", "py_q_clone", "globalPos", "globalPosF", "globalX",
        "globalY", "hiResGlobalX", "hiResGlobalY", "operator_assign", "pos", "posF", "pressure", "rotation",
        "tangentialPressure", "uniqueId", "x", "xTilt", "y", "yTilt", "z",
    ],
    "QTouchEvent": [
        "new_QTouchEvent (7)", "delete_QTouchEvent", "py_q_clone", "py_q_isBeginEvent", "py_q_isEndEvent",
        "py_q_isUpdateEvent", "operator_assign", "target", "touchPointStates", "touchPoints",
    ],
    "QTouchEvent::TouchPoint": ["new_QTouchEvent__TouchPoint (2)", "delete_QTouchEvent__TouchPoint"],
    # Input and pointing devices.
    "QInputDevice": [
        "new_QInputDevice (5)", "delete_QInputDevice", "availableVirtualGeometry", "capabilities",
        "static_QInputDevice_devices", "hasCapability", "name", "__eq__", "static_QInputDevice_primaryKeyboard (2)",
        "seatName", "static_QInputDevice_seatNames", "systemId", "type", "py_toString",
    ],
    "QPointingDevice": [
        "new_QPointingDevice (6)", "delete_QPointingDevice", "buttonCount", "maximumPoints", "__eq__",
        "pointerType", "static_QPointingDevice_primaryPointingDevice (2)", "setCapabilities",
        "setMaximumTouchPoints", "setType", "uniqueId", "py_toString",
    ],
    "QPointingDeviceUniqueId": [
        "new_QPointingDeviceUniqueId (2)", "delete_QPointingDeviceUniqueId",
        "static_QPointingDeviceUniqueId_fromNumericId", "isValid", "numericId", "__ne__", "__eq__", "__nonzero__",
    ],
    # Key, shortcut and input method events.
    "QKeyEvent": [
        "new_QKeyEvent (10)", "delete_QKeyEvent", "py_q_clone", "count", "isAutoRepeat", "key", "keyCombination",
        "matches", "modifiers", "nativeModifiers", "nativeScanCode", "nativeVirtualKey", "operator_assign", "text",
    ],
    "QShortcutEvent": [
        "new_QShortcutEvent (6)", "delete_QShortcutEvent", "py_q_clone", "isAmbiguous", "key", "operator_assign",
        "shortcutId",
    ],
    "QInputMethodEvent": [
        "new_QInputMethodEvent (3)", "delete_QInputMethodEvent", "attributes", "py_q_clone", "commitString",
        "operator_assign", "preeditString", "replacementLength", "replacementStart", "setCommitString (3)",
    ],
    "QInputMethodEvent::Attribute": [
        "new_QInputMethodEvent__Attribute (2)", "delete_QInputMethodEvent__Attribute", "__ne__", "__eq__",
        "py_set_length", "py_get_length", "py_set_start", "py_get_start", "py_set_type", "py_get_type",
        "py_set_value", "py_get_value",
    ],
    "QInputMethodQueryEvent": [
        "new_QInputMethodQueryEvent (2)", "delete_QInputMethodQueryEvent", "py_q_clone", "operator_assign",
        "queries", "setValue", "value",
    ],
    # Window and surface events (QExposeEvent, QPlatformSurfaceEvent and QShowEvent came with the
    # application classes).
    "QPaintEvent": ["new_QPaintEvent (3)", "delete_QPaintEvent", "py_q_clone", "operator_assign", "rect", "region"],
    "QMoveEvent": ["new_QMoveEvent (2)", "delete_QMoveEvent", "py_q_clone", "oldPos", "operator_assign", "pos"],
    "QResizeEvent": ["new_QResizeEvent (2)", "delete_QResizeEvent", "py_q_clone", "oldSize", "operator_assign",
                     "size"],
    "QHideEvent": small_event("QHideEvent"),
    "QCloseEvent": small_event("QCloseEvent"),
    "QIconDragEvent": small_event("QIconDragEvent"),
    "QWindowStateChangeEvent": [
        "new_QWindowStateChangeEvent (3)", "delete_QWindowStateChangeEvent", "py_q_clone", "isOverride",
        "oldState", "operator_assign",
    ],
    "QScreenOrientationChangeEvent": small_event("QScreenOrientationChangeEvent", "orientation", "screen"),
    # Drag and drop events.
    "QDropEvent": [
        "new_QDropEvent (3)", "delete_QDropEvent", "acceptProposedAction", "buttons", "py_q_clone", "dropAction",
        "keyboardModifiers", "mimeData", "modifiers", "mouseButtons", "operator_assign", "pos", "posF", "position",
        "possibleActions", "proposedAction", "setDropAction", "source",
    ],
    "QDragMoveEvent": [
        "new_QDragMoveEvent (3)", "delete_QDragMoveEvent", "accept", "answerRect", "py_q_clone", "ignore",
        "operator_assign",
    ],
    "QDragEnterEvent": small_event("QDragEnterEvent"),
    "QDragLeaveEvent": small_event("QDragLeaveEvent"),
    # Help, status tip, what's-this, tool bar change, action, file open, focus, context menu and
    # accessibility events.
    "QHelpEvent": [
        "new_QHelpEvent (2)", "delete_QHelpEvent", "py_q_clone", "globalPos", "globalX", "globalY",
        "operator_assign", "pos", "x", "y",
    ],
    "QStatusTipEvent": small_event("QStatusTipEvent", "tip"),
    "QWhatsThisClickedEvent": ["new_QWhatsThisClickedEvent (2)", "delete_QWhatsThisClickedEvent", "py_q_clone",
                               "href", "operator_assign"],
    "QToolBarChangeEvent": small_event("QToolBarChangeEvent", "toggle"),
    "QActionEvent": ["new_QActionEvent (3)", "delete_QActionEvent", "action", "before", "py_q_clone",
                     "operator_assign"],
    "QFileOpenEvent": ["new_QFileOpenEvent (3)", "delete_QFileOpenEvent", "py_q_clone", "file", "openFile",
                       "operator_assign", "url"],
    "QFocusEvent": ["new_QFocusEvent (3)", "delete_QFocusEvent", "py_q_clone", "gotFocus", "lostFocus",
                    "operator_assign", "reason"],
    "QContextMenuEvent": [
        "new_QContextMenuEvent (4)", "delete_QContextMenuEvent", "py_q_clone", "globalPos", "globalX", "globalY",
        "operator_assign", "pos", "reason", "x", "y",
    ],
    # Not a QEvent: an accessibility notification about an object.
    "QAccessibleEvent": ["new_QAccessibleEvent", "delete_QAccessibleEvent", "child", "object", "setChild", "type",
                         "py_toString"],
}

# Slot-level differences of Qt 6.4: (class, reference entry or None, our entry or None, reason).
QT64_DIFFERENCES = [
    ("QShortcutEvent", "new_QShortcutEvent (6)", "new_QShortcutEvent (3)",
     "Qt 6.4 has no QShortcutEvent constructors taking a QShortcut*"),
]

# Classes of the reference that the installed Qt lacks, with the reason.
QT64_ABSENT = {
    "QChildWindowEvent": "a later Qt's event (types 223 and 224)",
}


# Event shells: the overrides of the event family each shell carries, in vtable order, with the
# class whose implementation it falls back to. Every clone override's result passes to C++.
POINTER_FAMILY = ["setAccepted", "clone", "setTimestamp", "isBeginEvent", "isUpdateEvent", "isEndEvent"]
EVENT_FALLBACKS = {
    "QInputEvent": ["QEvent", "QInputEvent", "QInputEvent"],
    "QKeyEvent": ["QEvent", "QKeyEvent", "QInputEvent"],
    "QContextMenuEvent": ["QEvent", "QContextMenuEvent", "QInputEvent"],
    "QPointerEvent": ["QPointerEvent"] * 6,
    "QSinglePointEvent": ["QPointerEvent", "QSinglePointEvent", "QPointerEvent"] + ["QSinglePointEvent"] * 3,
    "QMouseEvent": ["QPointerEvent", "QMouseEvent", "QPointerEvent"] + ["QSinglePointEvent"] * 3,
    "QHoverEvent": ["QPointerEvent", "QHoverEvent", "QPointerEvent", "QSinglePointEvent", "QHoverEvent",
                    "QSinglePointEvent"],
    "QEnterEvent": ["QPointerEvent", "QEnterEvent", "QPointerEvent"] + ["QSinglePointEvent"] * 3,
    "QWheelEvent": ["QPointerEvent", "QWheelEvent", "QPointerEvent"] + ["QWheelEvent"] * 3,
    "QTabletEvent": ["QPointerEvent", "QTabletEvent", "QPointerEvent"] + ["QSinglePointEvent"] * 3,
    "QTouchEvent": ["QPointerEvent", "QTouchEvent", "QPointerEvent"] + ["QTouchEvent"] * 3,
    **{name: ["QEvent", name] for name in [
        "QShortcutEvent", "QInputMethodEvent", "QInputMethodQueryEvent", "QPaintEvent", "QMoveEvent",
        "QResizeEvent", "QHideEvent", "QCloseEvent", "QIconDragEvent", "QWindowStateChangeEvent",
        "QScreenOrientationChangeEvent", "QDropEvent", "QDragMoveEvent", "QDragEnterEvent", "QDragLeaveEvent",
        "QHelpEvent", "QStatusTipEvent", "QWhatsThisClickedEvent", "QToolBarChangeEvent", "QActionEvent",
        "QFileOpenEvent", "QFocusEvent"]},
}
FAMILY_TYPES = {"setAccepted": ["", "bool"], "setTimestamp": ["", "quint64"], "isBeginEvent": ["bool"],
                "isUpdateEvent": ["bool"], "isEndEvent": ["bool"]}

# Classes without virtuals: QEventPoint and QPointingDeviceUniqueId have no shell; the touch
# point and the input method attribute have one that overrides nothing, and so has the
# accessibility event (its one virtual gives an interface Python cannot see).
NO_SHELL = {"QEventPoint", "QPointingDeviceUniqueId"}
PLAIN_SHELLS = {"QTouchEvent::TouchPoint", "QInputMethodEvent::Attribute", "QAccessibleEvent"}

# Re-declared enums: class -> {enum: [(key, value)]}, and the flags type each has.
ENUMS = {
    "QEventPoint": {"State": [("Unknown", 0), ("Stationary", 4), ("Pressed", 1), ("Updated", 2), ("Released", 8)]},
    "QInputDevice": {
        "DeviceType": [("Unknown", 0), ("Mouse", 1), ("TouchScreen", 2), ("TouchPad", 4), ("Puck", 8), ("Stylus", 16),
                       ("Airbrush", 32), ("Keyboard", 4096), ("AllDevices", 2147483647)],
        "Capability": [("None", 0), ("Position", 1), ("Area", 2), ("Pressure", 4), ("Velocity", 8),
                       ("NormalizedPosition", 32), ("MouseEmulation", 64), ("PixelScroll", 128), ("Scroll", 256),
                       ("Hover", 512), ("Rotation", 1024), ("XTilt", 2048), ("YTilt", 4096),
                       ("TangentialPressure", 8192), ("ZPosition", 16384), ("All", 2147483647)],
    },
    "QPointingDevice": {"PointerType": [("Unknown", 0), ("Generic", 1), ("Finger", 2), ("Pen", 4), ("Eraser", 8),
                                        ("Cursor", 16), ("AllPointerTypes", 32767)]},
    "QInputMethodEvent": {"AttributeType": [("TextFormat", 0), ("Cursor", 1), ("Language", 2), ("Ruby", 3),
                                            ("Selection", 4), ("MimeData", 5)]},
    "QContextMenuEvent": {"Reason": [("Mouse", 0), ("Keyboard", 1), ("Other", 2)]},
}
FLAG_TYPES = {("QEventPoint", "State"): ["States"], ("QInputDevice", "DeviceType"): ["DeviceTypes"],
              ("QInputDevice", "Capability"): ["Capabilities"], ("QPointingDevice", "PointerType"): ["PointerTypes"]}
# Enum keys Qt 6.4 lacks: (class, enum) -> keys.
QT64_ENUM_KEYS = {("QInputMethodEvent", "AttributeType"): ["MimeData"]}   # QInputMethodEvent::MimeData is newer

# Values C++ hashes hash so in Python too.
QT64_DIFFERENCES += hashed_by_value([
    ("QPointingDeviceUniqueId", "__nonzero__"),
])
