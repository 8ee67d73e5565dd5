"""Reference wrapper slot lists and enums of the style option family (written against Qt 6.11),
and the differences the installed Qt 6.4.2 explains. Entries as in
tests/bindings/qtcore/fidelity/expected_slots.py: a slot name, or "name (n)" for n consecutive
meta methods of that name."""

# Fields of each option class in ASCII order; "get" marks a field read only.
FIELDS = {
    "QStyleOption": ["direction", "fontMetrics", "palette", "rect", "state", "styleObject", "type", "version"],
    "QStyleOptionButton": ["features", "icon", "iconSize", "text"],
    "QStyleOptionDockWidget": ["closable", "floatable", "movable", "title", "verticalTitleBar"],
    "QStyleOptionFocusRect": ["backgroundColor"],
    "QStyleOptionFrame": ["features", "frameShape", "lineWidth", "midLineWidth"],
    "QStyleOptionGraphicsItem": ["exposedRect"],
    "QStyleOptionHeader": ["icon", "iconAlignment", "orientation", "position", "section", "selectedPosition",
                           ("sortIndicator", "get"), "text", "textAlignment"],
    "QStyleOptionHeaderV2": ["isSectionDragTarget", "textElideMode", "unused"],
    "QStyleOptionMenuItem": ["checkType", "checked", "font", "icon", "maxIconWidth", "menuHasCheckableItems",
                             "menuItemType", "menuRect", "reservedShortcutWidth", "text"],
    "QStyleOptionProgressBar": ["bottomToTop", "invertedAppearance", "maximum", "minimum", "progress", "text",
                                "textAlignment", "textVisible"],
    "QStyleOptionRubberBand": ["opaque", "shape"],
    "QStyleOptionTab": ["cornerWidgets", "documentMode", "features", "icon", "iconSize", "leftButtonSize", "position",
                        "rightButtonSize", "row", "selectedPosition", "shape", "tabIndex", "text"],
    "QStyleOptionTabBarBase": ["documentMode", "selectedTabRect", "shape", "tabBarRect"],
    "QStyleOptionTabWidgetFrame": ["leftCornerWidgetSize", "lineWidth", "midLineWidth", "rightCornerWidgetSize",
                                   "selectedTabRect", "shape", "tabBarRect", "tabBarSize"],
    "QStyleOptionToolBar": ["features", "lineWidth", "midLineWidth", "positionOfLine", "positionWithinLine",
                            "toolBarArea"],
    "QStyleOptionToolBox": ["icon", "position", "selectedPosition", "text"],
    "QStyleOptionComboBox": ["currentIcon", "currentText", "editable", "frame", "iconSize", "popupRect",
                             "textAlignment"],
    "QStyleOptionGroupBox": ["features", "lineWidth", "midLineWidth", "text", "textAlignment", "textColor"],
    "QStyleOptionSizeGrip": ["corner"],
    "QStyleOptionSlider": ["dialWrapping", "keyboardModifiers", "maximum", "minimum", "notchTarget", "orientation",
                           "pageStep", "singleStep", "sliderPosition", "sliderValue", "tickInterval", "tickPosition",
                           "upsideDown"],
    "QStyleOptionSpinBox": ["buttonSymbols", "frame", "stepEnabled"],
    "QStyleOptionTitleBar": ["icon", "text", "titleBarFlags", "titleBarState"],
    "QStyleOptionToolButton": ["arrowType", "features", "font", "icon", "iconSize", "pos", "text", "toolButtonStyle"],
    "QStyleOptionViewItem": ["backgroundBrush", "checkState", "decorationAlignment", "decorationPosition",
                             "decorationSize", "displayAlignment", "features", "font", "icon", "index", "locale",
                             "showDecorationSelected", "text", "textElideMode", "viewItemPosition", ("widget", "get")],
}

COMPLEX = ["QStyleOptionComboBox", "QStyleOptionGroupBox", "QStyleOptionSizeGrip", "QStyleOptionSlider",
           "QStyleOptionSpinBox", "QStyleOptionTitleBar", "QStyleOptionToolButton"]
FIRST_BASES = {name: "QStyleOption" for name in FIELDS}
FIRST_BASES.update({name: "QStyleOptionComplex" for name in COMPLEX})
FIRST_BASES.update({"QStyleOption": "", "QStyleOptionHeaderV2": "QStyleOptionHeader"})


def _accessors(fields):
    out = []
    for f in fields:
        name, access = (f, "set") if isinstance(f, str) else f
        out += (["py_set_" + name] if access == "set" else []) + ["py_get_" + name]
    return out


def _slots(name):
    if name == "QStyleOption":
        return ["new_QStyleOption (4)", "delete_QStyleOption", "initFrom", "py_toString"] + _accessors(FIELDS[name])
    static = ["static_QStyleOptionGraphicsItem_levelOfDetailFromTransform"] \
        if name == "QStyleOptionGraphicsItem" else []
    return ["new_%s (3)" % name, "delete_" + name] + static + ["operator_assign"] + _accessors(FIELDS[name])


EXPECTED = {name: _slots(name) for name in FIELDS}

# (class, reference entry, generated entry or None, reason).
QT64_DIFFERENCES = []

QT64_ABSENT = {
    "QStyleOptionMenuItemV2": "QStyleOptionMenuItemV2 (menu items of version 2, with mouseDown) is newer than "
                              "Qt 6.4",
}

TYPE_VERSION = {
    "QStyleOption": (0, 1), "QStyleOptionFocusRect": (1, 1), "QStyleOptionButton": (2, 1), "QStyleOptionTab": (3, 1),
    "QStyleOptionMenuItem": (4, 1), "QStyleOptionFrame": (5, 1), "QStyleOptionProgressBar": (6, 1),
    "QStyleOptionToolBox": (7, 1), "QStyleOptionHeader": (8, 1), "QStyleOptionHeaderV2": (8, 2),
    "QStyleOptionDockWidget": (9, 1), "QStyleOptionViewItem": (10, 1), "QStyleOptionTabWidgetFrame": (11, 1),
    "QStyleOptionTabBarBase": (12, 1), "QStyleOptionRubberBand": (13, 1), "QStyleOptionToolBar": (14, 1),
    "QStyleOptionGraphicsItem": (15, 1), "QStyleOptionSlider": (0xF0001, 1), "QStyleOptionSpinBox": (0xF0002, 1),
    "QStyleOptionToolButton": (0xF0003, 1), "QStyleOptionComboBox": (0xF0004, 1), "QStyleOptionTitleBar": (0xF0005, 1),
    "QStyleOptionGroupBox": (0xF0006, 1), "QStyleOptionSizeGrip": (0xF0007, 1),
}

# Enums besides StyleOptionType and StyleOptionVersion: class -> [(name, keys, flags type or None)],
# in the wrapper's order (ASCII, the two family enums among them).
POSITIONS = [("Beginning", 0), ("Middle", 1), ("End", 2)]
ENUMS = {
    "QStyleOption": [("OptionType", [
        ("SO_Default", 0), ("SO_FocusRect", 1), ("SO_Button", 2), ("SO_Tab", 3), ("SO_MenuItem", 4), ("SO_Frame", 5),
        ("SO_ProgressBar", 6), ("SO_ToolBox", 7), ("SO_Header", 8), ("SO_DockWidget", 9), ("SO_ViewItem", 10),
        ("SO_TabWidgetFrame", 11), ("SO_TabBarBase", 12), ("SO_RubberBand", 13), ("SO_ToolBar", 14),
        ("SO_GraphicsItem", 15), ("SO_Complex", 0xF0000), ("SO_Slider", 0xF0001), ("SO_SpinBox", 0xF0002),
        ("SO_ToolButton", 0xF0003), ("SO_ComboBox", 0xF0004), ("SO_TitleBar", 0xF0005), ("SO_GroupBox", 0xF0006),
        ("SO_SizeGrip", 0xF0007), ("SO_CustomBase", 0xF00), ("SO_ComplexCustomBase", 0xF000000)], None)],
    "QStyleOptionButton": [("ButtonFeature", [("None", 0), ("Flat", 1), ("HasMenu", 2), ("DefaultButton", 4),
                                              ("AutoDefaultButton", 8), ("CommandLinkButton", 16)], "ButtonFeatures")],
    "QStyleOptionFrame": [("FrameFeature", [("None", 0), ("Flat", 1), ("Rounded", 2)], "FrameFeatures")],
    "QStyleOptionHeader": [
        ("SectionPosition", POSITIONS + [("OnlyOneSection", 3)], None),
        ("SelectedPosition", [("NotAdjacent", 0), ("NextIsSelected", 1), ("PreviousIsSelected", 2),
                              ("NextAndPreviousAreSelected", 3)], None),
        ("SortIndicator", [("None", 0), ("SortUp", 1), ("SortDown", 2)], None)],
    "QStyleOptionMenuItem": [
        ("CheckType", [("NotCheckable", 0), ("Exclusive", 1), ("NonExclusive", 2)], None),
        ("MenuItemType", [("Normal", 0), ("DefaultItem", 1), ("Separator", 2), ("SubMenu", 3), ("Scroller", 4),
                          ("TearOff", 5), ("Margin", 6), ("EmptyArea", 7)], None)],
    "QStyleOptionTab": [
        ("CornerWidget", [("NoCornerWidgets", 0), ("LeftCornerWidget", 1), ("RightCornerWidget", 2)],
         "CornerWidgets"),
        ("SelectedPosition", [("NotAdjacent", 0), ("NextIsSelected", 1), ("PreviousIsSelected", 2)], None),
        ("TabFeature", [("None", 0), ("HasFrame", 1), ("MinimumSizeHint", 2)], "TabFeatures"),
        ("TabPosition", POSITIONS + [("OnlyOneTab", 3), ("Moving", 4)], None)],
    "QStyleOptionToolBar": [
        ("ToolBarFeature", [("None", 0), ("Movable", 1)], "ToolBarFeatures"),
        ("ToolBarPosition", POSITIONS + [("OnlyOne", 3)], None)],
    "QStyleOptionToolBox": [
        ("SelectedPosition", [("NotAdjacent", 0), ("NextIsSelected", 1), ("PreviousIsSelected", 2)], None),
        ("TabPosition", POSITIONS + [("OnlyOneTab", 3)], None)],
    "QStyleOptionToolButton": [
        ("ToolButtonFeature", [("None", 0), ("Arrow", 1), ("Menu", 4), ("MenuButtonPopup", 4), ("PopupDelay", 8),
                               ("HasMenu", 16)], "ToolButtonFeatures")],
    "QStyleOptionViewItem": [
        ("Position", [("Left", 0), ("Right", 1), ("Top", 2), ("Bottom", 3)], None),
        ("ViewItemFeature", [("None", 0), ("WrapText", 1), ("Alternate", 2), ("HasCheckIndicator", 4),
                             ("HasDisplay", 8), ("HasDecoration", 16), ("IsDecoratedRootColumn", 32),
                             ("IsDecorationForRootColumn", 64)], "ViewItemFeatures"),
        ("ViewItemPosition", [("Invalid", 0), ("Beginning", 1), ("Middle", 2), ("End", 3), ("OnlyOne", 4)], None)],
}

# (class, enum, key): keys of the reference that the installed Qt 6.4.2 lacks.
QT64_ABSENT_KEYS = [
    ("QStyleOptionTab", "TabFeature", "MinimumSizeHint"),        # newer than Qt 6.4
    ("QStyleOptionTab", "TabPosition", "Moving"),                # newer than Qt 6.4
    ("QStyleOptionViewItem", "ViewItemFeature", "IsDecoratedRootColumn"),       # newer than Qt 6.4
    ("QStyleOptionViewItem", "ViewItemFeature", "IsDecorationForRootColumn"),   # newer than Qt 6.4
]
