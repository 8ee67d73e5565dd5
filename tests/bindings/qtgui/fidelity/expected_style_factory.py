"""Reference wrapper slot lists, shells and re-declared enums of the style factory, the style
plugin, the style hints and the hint returns (written against Qt 6.11), and what the
installed Qt 6.4.2 lacks of them. Entries as in tests/bindings/qtcore/fidelity/expected_slots.py:
a slot name, or "name (n)" for n consecutive meta methods of that name."""

EXPECTED = {
    "QStyleFactory": [
        "new_QStyleFactory", "delete_QStyleFactory", "static_QStyleFactory_create", "static_QStyleFactory_keys",
    ],
    "QStylePlugin": ["new_QStylePlugin (2)", "delete_QStylePlugin", "create", "py_q_create"],
    "QStyleHints": [
        "delete_QStyleHints", "accessibility", "colorScheme", "contextMenuTrigger", "cursorFlashTime",
        "fontSmoothingGamma", "keyboardAutoRepeatRate", "keyboardAutoRepeatRateF", "keyboardInputInterval",
        "menuSelectionWraps", "mouseDoubleClickDistance", "mouseDoubleClickInterval", "mousePressAndHoldInterval",
        "mouseQuickSelectionThreshold", "passwordMaskCharacter", "passwordMaskDelay", "setColorScheme",
        "setContextMenuTrigger", "setCursorFlashTime", "setFocusOnTouchRelease", "setKeyboardInputInterval",
        "setMouseDoubleClickInterval", "setMousePressAndHoldInterval", "setMouseQuickSelectionThreshold",
        "setShowShortcutsInContextMenus", "setStartDragDistance", "setStartDragTime", "setTabFocusBehavior",
        "setUseHoverEffects", "setWheelScrollLines", "showIsFullScreen", "showIsMaximized",
        "showShortcutsInContextMenus", "singleClickActivation", "startDragDistance", "startDragTime",
        "startDragVelocity", "tabFocusBehavior", "touchDoubleTapDistance", "unsetColorScheme", "useHoverEffects",
        "useRtlExtensions", "wheelScrollLines",
    ],
    "QStyleHintReturn": [
        "new_QStyleHintReturn (3)", "delete_QStyleHintReturn", "py_set_type", "py_get_type", "py_set_version",
        "py_get_version",
    ],
    "QStyleHintReturnMask": [
        "new_QStyleHintReturnMask", "delete_QStyleHintReturnMask", "py_set_region", "py_get_region",
    ],
    "QStyleHintReturnVariant": [
        "new_QStyleHintReturnVariant", "delete_QStyleHintReturnVariant", "py_set_variant", "py_get_variant",
    ],
}

# (class, reference entry, ours, reason): what the installed Qt 6.4 lacks.
QT64_DIFFERENCES = [
    ("QStyleHints", "accessibility", None, "Qt 6.4 has no QAccessibilityHints"),
    ("QStyleHints", "colorScheme", None, "Qt 6.4 has no Qt::ColorScheme"),
    ("QStyleHints", "contextMenuTrigger", None, "Qt 6.4 has no Qt::ContextMenuTrigger"),
    ("QStyleHints", "keyboardAutoRepeatRateF", None, "newer than Qt 6.4 (the int rate only)"),
    ("QStyleHints", "menuSelectionWraps", None, "newer than Qt 6.4"),
    ("QStyleHints", "setColorScheme", None, "Qt 6.4 has no Qt::ColorScheme"),
    ("QStyleHints", "setContextMenuTrigger", None, "Qt 6.4 has no Qt::ContextMenuTrigger"),
    ("QStyleHints", "unsetColorScheme", None, "Qt 6.4 has no Qt::ColorScheme"),
]

# The plugin's shell routes the QObject set, then create: pure, so without a Python method it
# answers null, and what a Python create returns passes to C++.
PLUGIN_OVERRIDES = [("create", ["QStyle*", "const QString&"], None)]

# Shell constructors, (type, default) per parameter; the records and the factory override nothing.
SHELL_CONSTRUCTORS = {
    "QStyleHintReturn": [[("int", "QStyleOption::Version"), ("int", "QStyleHintReturn::SH_Default")]],
    "QStyleHintReturnMask": [[]],
    "QStyleHintReturnVariant": [[]],
    "QStyleFactory": [[]],
}

ENUMS = {
    "QStyleHintReturn": {
        "HintReturnType": [("SH_Default", 0xf000), ("SH_Mask", 0xf001), ("SH_Variant", 0xf002)],
        "StyleOptionType": [("Type", 0xf000)],
        "StyleOptionVersion": [("Version", 1)],
    },
    "QStyleHintReturnMask": {"StyleOptionType": [("Type", 0xf001)], "StyleOptionVersion": [("Version", 1)]},
    "QStyleHintReturnVariant": {"StyleOptionType": [("Type", 0xf002)], "StyleOptionVersion": [("Version", 1)]},
    "QStyleHints": {},
    "QStyleFactory": {},
    "QStylePlugin": {},
}
