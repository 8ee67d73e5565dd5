"""Reference wrapper slot lists, shell overrides and re-declared enums of the button and
slider classes (written against Qt 6.11), and the differences the installed Qt 6.4.2 explains.
Entries as in expected_actions.py: a slot name, or "name (n)" for n consecutive meta methods
of that name."""
from expected_widgets import WIDGET_SET

EXPECTED = {
    "QAbstractButton": [
        "new_QAbstractButton (2)", "delete_QAbstractButton", "autoExclusive", "autoRepeat", "autoRepeatDelay",
        "autoRepeatInterval", "py_q_changeEvent", "checkStateSet", "py_q_checkStateSet", "py_q_event",
        "py_q_focusInEvent", "py_q_focusOutEvent", "group", "hitButton", "py_q_hitButton", "icon", "iconSize",
        "isCheckable", "isChecked", "isDown", "py_q_keyPressEvent", "py_q_keyReleaseEvent", "py_q_mouseMoveEvent",
        "py_q_mousePressEvent", "py_q_mouseReleaseEvent", "nextCheckState", "py_q_nextCheckState", "py_q_paintEvent",
        "setAutoExclusive", "setAutoRepeat", "setAutoRepeatDelay", "setAutoRepeatInterval", "setCheckable", "setDown",
        "setIcon", "setShortcut", "setText", "shortcut", "text", "py_q_timerEvent",
    ],
    "QPushButton": [
        "new_QPushButton (6)", "delete_QPushButton", "autoDefault", "py_q_event", "py_q_focusInEvent",
        "py_q_focusOutEvent", "py_q_hitButton", "initStyleOption", "py_q_initStyleOption", "isDefault", "isFlat",
        "py_q_keyPressEvent", "menu", "py_q_minimumSizeHint", "py_q_mouseMoveEvent", "py_q_paintEvent",
        "setAutoDefault", "setDefault", "setFlat", "setMenu", "py_q_sizeHint",
    ],
    "QCheckBox": [
        "new_QCheckBox (4)", "delete_QCheckBox", "checkState", "py_q_checkStateSet", "py_q_event", "py_q_hitButton",
        "initStyleOption", "py_q_initStyleOption", "isTristate", "py_q_minimumSizeHint", "py_q_mouseMoveEvent",
        "py_q_nextCheckState", "py_q_paintEvent", "setCheckState", "setTristate (2)", "py_q_sizeHint",
    ],
    "QRadioButton": [
        "new_QRadioButton (4)", "delete_QRadioButton", "py_q_event", "py_q_hitButton", "initStyleOption",
        "py_q_initStyleOption", "py_q_minimumSizeHint", "py_q_mouseMoveEvent", "py_q_paintEvent", "py_q_sizeHint",
    ],
    "QCommandLinkButton": [
        "new_QCommandLinkButton (6)", "delete_QCommandLinkButton", "description", "py_q_event", "py_q_heightForWidth",
        "py_q_initStyleOption", "py_q_minimumSizeHint", "py_q_paintEvent", "setDescription", "py_q_sizeHint",
    ],
    "QButtonGroup": [
        "new_QButtonGroup (2)", "delete_QButtonGroup", "addButton (2)", "button", "buttons", "checkedButton",
        "checkedId", "exclusive", "id", "removeButton", "setExclusive", "setId",
    ],
    "QToolButton": [
        "new_QToolButton (2)", "delete_QToolButton", "py_q_actionEvent", "arrowType", "autoRaise", "py_q_changeEvent",
        "py_q_checkStateSet", "defaultAction", "py_q_enterEvent", "py_q_event", "py_q_hitButton", "initStyleOption",
        "py_q_initStyleOption", "py_q_leaveEvent", "menu", "py_q_minimumSizeHint", "py_q_mousePressEvent",
        "py_q_mouseReleaseEvent", "py_q_nextCheckState", "py_q_paintEvent", "popupMode", "setArrowType", "setAutoRaise",
        "setMenu", "setPopupMode", "py_q_sizeHint", "py_q_timerEvent", "toolButtonStyle",
    ],
    "QAbstractSlider": [
        "new_QAbstractSlider (2)", "delete_QAbstractSlider", "py_q_changeEvent", "py_q_event", "hasTracking",
        "invertedAppearance", "invertedControls", "isSliderDown", "py_q_keyPressEvent", "maximum", "minimum",
        "orientation", "pageStep", "repeatAction", "setInvertedAppearance", "setInvertedControls", "setMaximum",
        "setMinimum", "setPageStep", "setRepeatAction (3)", "setSingleStep", "setSliderDown", "setSliderPosition",
        "setTracking", "singleStep", "sliderChange", "py_q_sliderChange", "sliderPosition", "py_q_timerEvent",
        "triggerAction", "value", "py_q_wheelEvent",
    ],
    "QDial": [
        "new_QDial (2)", "delete_QDial", "py_q_event", "initStyleOption", "py_q_initStyleOption",
        "py_q_minimumSizeHint", "py_q_mouseMoveEvent", "py_q_mousePressEvent", "py_q_mouseReleaseEvent", "notchSize",
        "notchTarget", "notchesVisible", "py_q_paintEvent", "py_q_resizeEvent", "setNotchTarget", "py_q_sizeHint",
        "py_q_sliderChange", "wrapping",
    ],
    "QScrollBar": [
        "new_QScrollBar (4)", "delete_QScrollBar", "py_q_contextMenuEvent", "createStandardContextMenu", "py_q_event",
        "py_q_hideEvent", "initStyleOption", "py_q_initStyleOption", "py_q_mouseMoveEvent", "py_q_mousePressEvent",
        "py_q_mouseReleaseEvent", "py_q_paintEvent", "py_q_sizeHint", "py_q_sliderChange", "py_q_wheelEvent",
    ],
    "QSlider": [
        "new_QSlider (4)", "delete_QSlider", "py_q_event", "initStyleOption", "py_q_initStyleOption",
        "py_q_minimumSizeHint", "py_q_mouseMoveEvent", "py_q_mousePressEvent", "py_q_mouseReleaseEvent",
        "py_q_paintEvent", "setTickInterval", "setTickPosition", "py_q_sizeHint", "tickInterval", "tickPosition",
    ],
}

QT64_DIFFERENCES = [
    ("QScrollBar", "createStandardContextMenu", None, "QScrollBar::createStandardContextMenu is newer than Qt 6.4"),
    # A Qt slot taking a pointer gets a wrapper slot, where None is refused unless the rules let it pass.
    ("QToolButton", "setMenu", ["setDefaultAction", "setMenu"], "a Qt slot taking a pointer gets a wrapper slot"),
]

# The shell constructors' parameter types, in the headers' order.
SHELL_CONSTRUCTORS = {
    "QAbstractButton": [["QWidget*"]],
    "QPushButton": [["QWidget*"], ["const QString&", "QWidget*"], ["const QIcon&", "const QString&", "QWidget*"]],
    "QCheckBox": [["QWidget*"], ["const QString&", "QWidget*"]],
    "QRadioButton": [["QWidget*"], ["const QString&", "QWidget*"]],
    "QCommandLinkButton": [["QWidget*"], ["const QString&", "QWidget*"],
                           ["const QString&", "const QString&", "QWidget*"]],
    "QButtonGroup": [["QObject*"]],
    "QToolButton": [["QWidget*"]],
    "QAbstractSlider": [["QWidget*"]],
    "QDial": [["QWidget*"]],
    "QScrollBar": [["QWidget*"], ["Qt::Orientation", "QWidget*"]],
    "QSlider": [["QWidget*"], ["Qt::Orientation", "QWidget*"]],
}

# What each widget shell adds after the widget set: (name, type names).
BUTTON_SET = [("hitButton", ["bool", "const QPoint&"]), ("checkStateSet", [""]), ("nextCheckState", [""])]
BUTTON_OPTION = [("initStyleOption", ["", "QStyleOptionButton*"])]
SLIDER_CHANGE = [("sliderChange", ["", "QAbstractSlider::SliderChange"])]
SLIDER_OPTION = [("initStyleOption", ["", "QStyleOptionSlider*"])]
TAILS = {
    "QAbstractButton": BUTTON_SET,
    "QPushButton": BUTTON_SET + BUTTON_OPTION,
    "QCheckBox": BUTTON_SET + BUTTON_OPTION,
    "QRadioButton": BUTTON_SET + BUTTON_OPTION,
    "QCommandLinkButton": BUTTON_SET + BUTTON_OPTION,
    "QToolButton": BUTTON_SET + [("initStyleOption", ["", "QStyleOptionToolButton*"])],
    "QAbstractSlider": SLIDER_CHANGE,
    "QDial": SLIDER_CHANGE + SLIDER_OPTION,
    "QScrollBar": SLIDER_CHANGE + SLIDER_OPTION,
    "QSlider": SLIDER_CHANGE + SLIDER_OPTION,
}

# The class whose implementation a shell override runs without a Python method, where it
# differs from the widget shell's; None: the abstract button's pure paintEvent, which then
# does nothing.
_BUTTON_OWN = ["changeEvent", "event", "focusInEvent", "focusOutEvent", "keyPressEvent", "keyReleaseEvent",
               "mouseMoveEvent", "mousePressEvent", "mouseReleaseEvent", "timerEvent", "hitButton", "checkStateSet",
               "nextCheckState"]
FALLBACKS = {
    "QAbstractButton": {**dict.fromkeys(_BUTTON_OWN, "QAbstractButton"), "paintEvent": None},
    "QPushButton": {
        **dict.fromkeys(_BUTTON_OWN, "QAbstractButton"),
        **dict.fromkeys(["event", "focusInEvent", "focusOutEvent", "hitButton", "keyPressEvent", "minimumSizeHint",
                         "mouseMoveEvent", "paintEvent", "sizeHint", "initStyleOption"], "QPushButton"),
    },
    "QCheckBox": {
        **dict.fromkeys(_BUTTON_OWN, "QAbstractButton"),
        **dict.fromkeys(["event", "sizeHint", "minimumSizeHint", "mouseMoveEvent", "paintEvent", "hitButton",
                         "checkStateSet", "nextCheckState", "initStyleOption"], "QCheckBox"),
    },
    "QRadioButton": {
        **dict.fromkeys(_BUTTON_OWN, "QAbstractButton"),
        **dict.fromkeys(["event", "sizeHint", "minimumSizeHint", "mouseMoveEvent", "paintEvent", "hitButton",
                         "initStyleOption"], "QRadioButton"),
    },
    "QCommandLinkButton": {
        **dict.fromkeys(_BUTTON_OWN, "QAbstractButton"),
        **dict.fromkeys(["focusInEvent", "focusOutEvent", "keyPressEvent", "mouseMoveEvent", "hitButton"],
                        "QPushButton"),
        **dict.fromkeys(["event", "sizeHint", "minimumSizeHint", "heightForWidth", "paintEvent", "initStyleOption"],
                        "QCommandLinkButton"),
    },
    "QToolButton": {
        **dict.fromkeys(_BUTTON_OWN, "QAbstractButton"),
        **dict.fromkeys(["event", "timerEvent", "sizeHint", "minimumSizeHint", "mousePressEvent", "mouseReleaseEvent",
                         "enterEvent", "leaveEvent", "paintEvent", "actionEvent", "changeEvent", "hitButton",
                         "checkStateSet", "nextCheckState", "initStyleOption"], "QToolButton"),
    },
    "QAbstractSlider": dict.fromkeys(["event", "timerEvent", "wheelEvent", "keyPressEvent", "changeEvent",
                                      "sliderChange"], "QAbstractSlider"),
    "QDial": {
        **dict.fromkeys(["changeEvent", "keyPressEvent", "timerEvent", "wheelEvent"], "QAbstractSlider"),
        **dict.fromkeys(["event", "sizeHint", "minimumSizeHint", "mousePressEvent", "mouseMoveEvent",
                         "mouseReleaseEvent", "paintEvent", "resizeEvent", "sliderChange", "initStyleOption"], "QDial"),
    },
    "QScrollBar": {
        **dict.fromkeys(["changeEvent", "keyPressEvent", "timerEvent"], "QAbstractSlider"),
        **dict.fromkeys(["contextMenuEvent", "event", "hideEvent", "initStyleOption", "mouseMoveEvent",
                         "mousePressEvent", "mouseReleaseEvent", "paintEvent", "sizeHint", "sliderChange",
                         "wheelEvent"], "QScrollBar"),
    },
    "QSlider": {
        **dict.fromkeys(["changeEvent", "keyPressEvent", "sliderChange", "timerEvent", "wheelEvent"],
                        "QAbstractSlider"),
        **dict.fromkeys(["event", "initStyleOption", "minimumSizeHint", "mouseMoveEvent", "mousePressEvent",
                         "mouseReleaseEvent", "paintEvent", "sizeHint"], "QSlider"),
    },
}

# Shell overrides per class: (Python name, type names, fallback class).
SHELLS = {name: [(n, types, FALLBACKS[name].get(n, fallback)) for n, types, fallback in WIDGET_SET + [
    (n, types, None) for n, types in tail]] for name, tail in TAILS.items()}

SLIDER_ACTION_KEYS = ["SliderNoAction", "SliderSingleStepAdd", "SliderSingleStepSub", "SliderPageStepAdd",
                      "SliderPageStepSub", "SliderToMinimum", "SliderToMaximum", "SliderMove"]
SLIDER_CHANGE_KEYS = ["SliderRangeChange", "SliderOrientationChange", "SliderStepsChange", "SliderValueChange"]

# Slots taking the protected SliderChange, which the wrapper cannot name: an int.
INT_SLIDER_CHANGE = {"QAbstractSlider": ["sliderChange", "py_q_sliderChange"], "QDial": ["py_q_sliderChange"],
                     "QScrollBar": ["py_q_sliderChange"]}
