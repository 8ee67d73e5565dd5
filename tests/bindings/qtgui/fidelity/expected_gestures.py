"""Reference wrapper slot lists, shells and enums of the gesture classes, the gesture event and
recogniser, the native gesture event, the scroller, its properties and its two events (written
against Qt 6.11), and the differences the installed Qt 6.4.2 or the generator's rules explain.
Entries as in tests/bindings/qtcore/fidelity/expected_slots.py: a slot name, or "name (n)" for
n consecutive meta methods of that name."""

GESTURES = ["QPanGesture", "QPinchGesture", "QSwipeGesture", "QTapGesture", "QTapAndHoldGesture"]

EXPECTED = {
    "QGesture": [
        "new_QGesture (2)", "delete_QGesture", "gestureCancelPolicy", "gestureType", "hasHotSpot", "hotSpot",
        "setGestureCancelPolicy", "setHotSpot", "state", "unsetHotSpot", "py_toString",
    ],
    "QGestureEvent": [
        "new_QGestureEvent", "delete_QGestureEvent", "accept (2)", "activeGestures", "canceledGestures", "gesture",
        "gestures", "ignore (2)", "isAccepted (2)", "mapToGraphicsScene", "setAccepted (2)", "setWidget", "widget",
        "py_toString",
    ],
    "QGestureRecognizer": [
        "new_QGestureRecognizer", "delete_QGestureRecognizer", "create", "py_q_create", "recognize",
        "py_q_recognize", "static_QGestureRecognizer_registerRecognizer", "reset", "py_q_reset",
        "static_QGestureRecognizer_unregisterRecognizer",
    ],
    "QPanGesture": [
        "new_QPanGesture (2)", "delete_QPanGesture", "acceleration", "delta", "lastOffset", "offset",
        "setAcceleration", "setLastOffset", "setOffset",
    ],
    "QPinchGesture": [
        "new_QPinchGesture (2)", "delete_QPinchGesture", "centerPoint", "changeFlags", "lastCenterPoint",
        "lastRotationAngle", "lastScaleFactor", "rotationAngle", "scaleFactor", "setCenterPoint", "setChangeFlags",
        "setLastCenterPoint", "setLastRotationAngle", "setLastScaleFactor", "setRotationAngle", "setScaleFactor",
        "setStartCenterPoint", "setTotalChangeFlags", "setTotalRotationAngle", "setTotalScaleFactor",
        "startCenterPoint", "totalChangeFlags", "totalRotationAngle", "totalScaleFactor",
    ],
    "QSwipeGesture": [
        "new_QSwipeGesture (2)", "delete_QSwipeGesture", "horizontalDirection", "setSwipeAngle", "swipeAngle",
        "verticalDirection",
    ],
    "QTapGesture": ["new_QTapGesture (2)", "delete_QTapGesture", "position", "setPosition"],
    "QTapAndHoldGesture": [
        "new_QTapAndHoldGesture (2)", "delete_QTapAndHoldGesture", "position", "setPosition",
        "static_QTapAndHoldGesture_setTimeout", "static_QTapAndHoldGesture_timeout",
    ],
    # The shorter form of the finger-count constructor passes the sequence id 2^64 - 1.
    "QNativeGestureEvent": [
        "new_QNativeGestureEvent (4)", "delete_QNativeGestureEvent", "py_q_clone", "delta", "fingerCount",
        "gestureType", "globalPos", "localPos", "operator_assign", "pos", "screenPos", "value", "windowPos",
    ],
    "QScroller": [
        "static_QScroller_activeScrollers", "finalPosition", "static_QScroller_grabGesture (2)",
        "static_QScroller_grabbedGesture", "handleInput (2)", "static_QScroller_hasScroller", "pixelPerMeter",
        "static_QScroller_scroller (2)", "scrollerProperties", "setSnapPositionsX (2)", "setSnapPositionsY (2)",
        "state", "stop", "target", "static_QScroller_ungrabGesture", "velocity",
    ],
    "QScrollerProperties": [
        "new_QScrollerProperties (2)", "delete_QScrollerProperties", "__ne__", "__eq__", "operator_assign",
        "scrollMetric", "static_QScrollerProperties_setDefaultScrollerProperties", "setScrollMetric",
        "static_QScrollerProperties_unsetDefaultScrollerProperties",
    ],
    "QScrollEvent": [
        "new_QScrollEvent (2)", "delete_QScrollEvent", "py_q_clone", "contentPos", "operator_assign",
        "overshootDistance", "scrollState",
    ],
    "QScrollPrepareEvent": [
        "new_QScrollPrepareEvent (2)", "delete_QScrollPrepareEvent", "py_q_clone", "contentPos", "contentPosRange",
        "operator_assign", "setContentPos", "setContentPosRange", "setViewportSize", "startPos", "viewportSize",
    ],
}

# Slot-level differences: (class, reference entry, generated entry or None, reason).
DIFFERENCES = [
    # Operator slots stand in the order of their C++ names (operator!=, operator=, operator==),
    # as QEventPoint's do; the three have different Python names, so no call changes.
    ("QScrollerProperties", "operator_assign", None, "operator slots in C++ name order"),
    ("QScrollerProperties", "__ne__", ["__ne__", "operator_assign"], "operator slots in C++ name order"),
]

# Shell overrides beyond the QObject set: (Python name, type names, fallback class or None
# for a pure virtual, whether a pointer result passes to C++).
EVENT_OVERRIDES = {
    # QGestureEvent does not reimplement clone: Qt's QEvent::clone copies the QEvent part only.
    # Its own setAccepted(QGesture*, bool) overloads make the name its own: QEvent's virtual
    # setAccepted(bool) is left to QEvent.
    "QGestureEvent": [("clone", ["QEvent*"], "QEvent", True)],
    "QScrollEvent": [("setAccepted", ["", "bool"], "QEvent", False),
                     ("clone", ["QScrollEvent*"], "QScrollEvent", True)],
    "QScrollPrepareEvent": [("setAccepted", ["", "bool"], "QEvent", False),
                            ("clone", ["QScrollPrepareEvent*"], "QScrollPrepareEvent", True)],
}
# The whole event shell family, with the fallbacks of the nearest Qt implementation.
NATIVE_GESTURE_OVERRIDES = [
    ("setAccepted", ["", "bool"], "QPointerEvent", False),
    ("clone", ["QNativeGestureEvent*"], "QNativeGestureEvent", True),
    ("setTimestamp", ["", "quint64"], "QPointerEvent", False),
    ("isBeginEvent", ["bool"], "QSinglePointEvent", False),
    ("isUpdateEvent", ["bool"], "QSinglePointEvent", False),
    ("isEndEvent", ["bool"], "QSinglePointEvent", False),
]
NATIVE_GESTURE_CONSTRUCTORS = [
    [("const QNativeGestureEvent&", None)],
    [("Qt::NativeGestureType", None), ("const QPointingDevice*", None), ("const QPointF&", None),
     ("const QPointF&", None), ("const QPointF&", None), ("double", None), ("quint64", None), ("quint64", None)],
    [("Qt::NativeGestureType", None), ("const QPointingDevice*", None), ("int", None), ("const QPointF&", None),
     ("const QPointF&", None), ("const QPointF&", None), ("double", None), ("const QPointF&", None),
     ("quint64", "UINT64_MAX")],
]
RECOGNIZER_OVERRIDES = [
    ("create", ["QGesture*", "QObject*"], "QGestureRecognizer", True),
    ("recognize", ["QGestureRecognizer::Result", "QGesture*", "QObject*", "QEvent*"], None, False),
    ("reset", ["", "QGesture*"], "QGestureRecognizer", False),
]

# Re-declared enums: class -> {enum: [(key, value)], flags types}.
ENUMS = {
    "QGesture": {"GestureCancelPolicy": ([("CancelNone", 0), ("CancelAllInContext", 1)], [])},
    "QGestureRecognizer": {"ResultFlag": ([
        ("Ignore", 1), ("MayBeGesture", 2), ("TriggerGesture", 4), ("FinishGesture", 8), ("CancelGesture", 16),
        ("ResultState_Mask", 255), ("ConsumeEventHint", 256), ("ResultHint_Mask", 65280)], ["Result"])},
    "QPinchGesture": {"ChangeFlag": ([("ScaleFactorChanged", 1), ("RotationAngleChanged", 2),
                                      ("CenterPointChanged", 4)], ["ChangeFlags"])},
    "QScroller": {"Input": ([("InputPress", 1), ("InputMove", 2), ("InputRelease", 3)], []),
                  "ScrollerGestureType": ([("TouchGesture", 0), ("LeftMouseButtonGesture", 1),
                                           ("RightMouseButtonGesture", 2), ("MiddleMouseButtonGesture", 3)], [])},
    "QScrollerProperties": {
        "FrameRates": ([("Standard", 0), ("Fps60", 1), ("Fps30", 2), ("Fps20", 3)], []),
        "OvershootPolicy": ([("OvershootWhenScrollable", 0), ("OvershootAlwaysOff", 1), ("OvershootAlwaysOn", 2)], []),
        "ScrollMetric": ([(k, v) for v, k in enumerate([
            "MousePressEventDelay", "DragStartDistance", "DragVelocitySmoothingFactor", "AxisLockThreshold",
            "ScrollingCurve", "DecelerationFactor", "MinimumVelocity", "MaximumVelocity",
            "MaximumClickThroughVelocity", "AcceleratingFlickMaximumTime", "AcceleratingFlickSpeedupFactor",
            "SnapPositionRatio", "SnapTime", "OvershootDragResistanceFactor", "OvershootDragDistanceFactor",
            "OvershootScrollDistanceFactor", "OvershootScrollTime", "HorizontalOvershootPolicy",
            "VerticalOvershootPolicy", "FrameRate", "ScrollMetricCount"])], []),
    },
    "QScrollEvent": {"ScrollState": ([("ScrollStarted", 0), ("ScrollUpdated", 1), ("ScrollFinished", 2)], [])},
    "QScrollPrepareEvent": {},
    "QNativeGestureEvent": {},
}
