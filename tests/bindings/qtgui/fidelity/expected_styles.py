"""Reference wrapper slot lists, shell overrides and re-declared enums of the style, common
style, proxy style and style painter classes (written against Qt 6.11), and the differences
the installed Qt 6.4.2 explains. Entries as in expected_actions.py."""

EXPECTED = {
    "QStyle": [
        "delete_QStyle", "static_QStyle_alignedRect", "combinedLayoutSpacing (3)", "drawComplexControl (2)",
        "py_q_drawComplexControl (2)", "drawControl (2)", "py_q_drawControl (2)", "drawItemPixmap",
        "py_q_drawItemPixmap", "drawItemText (2)", "py_q_drawItemText (2)", "drawPrimitive (2)",
        "py_q_drawPrimitive (2)", "generatedIconPixmap", "py_q_generatedIconPixmap", "hitTestComplexControl (2)",
        "py_q_hitTestComplexControl (2)", "itemPixmapRect", "py_q_itemPixmapRect", "layoutSpacing (3)",
        "py_q_layoutSpacing (3)", "name", "pixelMetric (3)", "py_q_pixelMetric (3)",
        "polish", "py_q_polish", "polish", "py_q_polish", "polish", "py_q_polish", "proxy",
        "sizeFromContents (2)", "py_q_sizeFromContents (2)", "static_QStyle_sliderPositionFromValue (2)",
        "static_QStyle_sliderValueFromPosition (2)", "standardIcon (3)", "py_q_standardIcon (3)", "standardPalette",
        "py_q_standardPalette", "standardPixmap (3)", "py_q_standardPixmap (3)", "styleHint (4)",
        "py_q_styleHint (4)", "subControlRect (2)", "py_q_subControlRect (2)", "subElementRect (2)",
        "py_q_subElementRect (2)", "unpolish", "py_q_unpolish", "unpolish", "py_q_unpolish",
        "static_QStyle_visualAlignment", "static_QStyle_visualPos", "static_QStyle_visualRect",
    ],
    "QCommonStyle": [
        "new_QCommonStyle", "delete_QCommonStyle", "py_q_drawComplexControl (2)", "py_q_drawControl (2)",
        "py_q_drawPrimitive (2)", "py_q_generatedIconPixmap", "py_q_hitTestComplexControl (2)",
        "py_q_layoutSpacing (3)", "py_q_pixelMetric (3)", "py_q_polish (3)", "py_q_sizeFromContents (2)",
        "py_q_standardIcon (3)", "py_q_standardPixmap (3)", "py_q_styleHint (4)", "py_q_subControlRect (2)",
        "py_q_subElementRect (2)", "py_q_unpolish (2)",
    ],
    "QProxyStyle": [
        "new_QProxyStyle (3)", "delete_QProxyStyle", "baseStyle", "py_q_drawComplexControl (2)",
        "py_q_drawControl (2)", "py_q_drawItemPixmap", "py_q_drawItemText (2)", "py_q_drawPrimitive (2)",
        "py_q_event", "py_q_generatedIconPixmap", "py_q_hitTestComplexControl (2)", "py_q_itemPixmapRect",
        "itemTextRect", "py_q_itemTextRect", "py_q_layoutSpacing (3)", "py_q_pixelMetric (3)", "py_q_polish (3)",
        "setBaseStyle", "py_q_sizeFromContents", "py_q_standardIcon (3)", "py_q_standardPalette",
        "py_q_standardPixmap (2)", "py_q_styleHint (4)", "py_q_subControlRect", "py_q_subElementRect",
        "py_q_unpolish (2)",
    ],
    "QStylePainter": [
        "new_QStylePainter (3)", "delete_QStylePainter", "begin (2)", "drawComplexControl", "drawControl",
        "drawItemPixmap", "drawItemText (2)", "drawPrimitive", "style",
    ],
}

# Signatures per class, as the reference counts them.
SIGNATURES = {"QStyle": 96, "QCommonStyle": 38, "QProxyStyle": 46, "QStylePainter": 13}

# Parameter names of the polish overloads' py_q_ slots, in slot order.
POLISH_NAMES = {
    "QCommonStyle": {"py_q_polish": ["app", "arg__1", "widget"], "py_q_unpolish": ["application", "widget"]},
    "QProxyStyle": {"py_q_polish": ["app", "pal", "widget"], "py_q_unpolish": ["app", "widget"]},
}

QT64_DIFFERENCES = []

_O = "const QStyleOption*"
_C = "const QStyleOptionComplex*"
_W = "const QWidget*"
# The style override family: (name, type strings, fallback of the common style's shell).
STYLE_OVERRIDES = [
    ("polish", ["", "QWidget*"], "QCommonStyle"),
    ("unpolish", ["", "QWidget*"], "QCommonStyle"),
    ("polish", ["", "QApplication*"], "QCommonStyle"),
    ("unpolish", ["", "QApplication*"], "QCommonStyle"),
    ("polish", ["", "QPalette&"], "QCommonStyle"),
    ("itemPixmapRect", ["QRect", "const QRect&", "int", "const QPixmap&"], "QStyle"),
    ("drawItemText", ["", "QPainter*", "const QRect&", "int", "const QPalette&", "bool", "const QString&",
                      "QPalette::ColorRole"], "QStyle"),
    ("drawItemPixmap", ["", "QPainter*", "const QRect&", "int", "const QPixmap&"], "QStyle"),
    ("standardPalette", ["QPalette"], "QStyle"),
    ("drawPrimitive", ["", "QStyle::PrimitiveElement", _O, "QPainter*", _W], "QCommonStyle"),
    ("drawControl", ["", "QStyle::ControlElement", _O, "QPainter*", _W], "QCommonStyle"),
    ("subElementRect", ["QRect", "QStyle::SubElement", _O, _W], "QCommonStyle"),
    ("drawComplexControl", ["", "QStyle::ComplexControl", _C, "QPainter*", _W], "QCommonStyle"),
    ("hitTestComplexControl", ["QStyle::SubControl", "QStyle::ComplexControl", _C, "const QPoint&", _W],
     "QCommonStyle"),
    ("subControlRect", ["QRect", "QStyle::ComplexControl", _C, "QStyle::SubControl", _W], "QCommonStyle"),
    ("pixelMetric", ["int", "QStyle::PixelMetric", _O, _W], "QCommonStyle"),
    ("sizeFromContents", ["QSize", "QStyle::ContentsType", _O, "const QSize&", _W], "QCommonStyle"),
    ("styleHint", ["int", "QStyle::StyleHint", _O, _W, "QStyleHintReturn*"], "QCommonStyle"),
    ("standardPixmap", ["QPixmap", "QStyle::StandardPixmap", _O, _W], "QCommonStyle"),
    ("standardIcon", ["QIcon", "QStyle::StandardPixmap", _O, _W], "QCommonStyle"),
    ("generatedIconPixmap", ["QPixmap", "QIcon::Mode", "const QPixmap&", _O], "QCommonStyle"),
    ("layoutSpacing", ["int", "QSizePolicy::ControlType", "QSizePolicy::ControlType", "Qt::Orientation", _O, _W],
     "QCommonStyle"),
]
# The proxy's one more member, after polish(QPalette&).
ITEM_TEXT_RECT = ("itemTextRect", ["QRect", "const QFontMetrics&", "const QRect&", "int", "bool", "const QString&"],
                  "QProxyStyle")

STATE_KEYS = [
    ("State_None", 0), ("State_Enabled", 0x1), ("State_Raised", 0x2), ("State_Sunken", 0x4), ("State_Off", 0x8),
    ("State_NoChange", 0x10), ("State_On", 0x20), ("State_DownArrow", 0x40), ("State_Horizontal", 0x80),
    ("State_HasFocus", 0x100), ("State_Top", 0x200), ("State_Bottom", 0x400), ("State_FocusAtBorder", 0x800),
    ("State_AutoRaise", 0x1000), ("State_MouseOver", 0x2000), ("State_UpArrow", 0x4000),
    ("State_Selected", 0x8000), ("State_Active", 0x10000), ("State_Window", 0x20000), ("State_Open", 0x40000),
    ("State_Children", 0x80000), ("State_Item", 0x100000), ("State_Sibling", 0x200000),
    ("State_Editing", 0x400000), ("State_KeyboardFocusChange", 0x800000), ("State_ReadOnly", 0x2000000),
    ("State_Small", 0x4000000), ("State_Mini", 0x8000000),
]
SUB_CONTROL_KEYS = [
    "SC_None", "SC_ScrollBarAddLine", "SC_ScrollBarSubLine", "SC_ScrollBarAddPage", "SC_ScrollBarSubPage",
    "SC_ScrollBarFirst", "SC_ScrollBarLast", "SC_ScrollBarSlider", "SC_ScrollBarGroove", "SC_SpinBoxUp",
    "SC_SpinBoxDown", "SC_SpinBoxFrame", "SC_SpinBoxEditField", "SC_ComboBoxFrame", "SC_ComboBoxEditField",
    "SC_ComboBoxArrow", "SC_ComboBoxListBoxPopup", "SC_SliderGroove", "SC_SliderHandle", "SC_SliderTickmarks",
    "SC_ToolButton", "SC_ToolButtonMenu", "SC_TitleBarSysMenu", "SC_TitleBarMinButton", "SC_TitleBarMaxButton",
    "SC_TitleBarCloseButton", "SC_TitleBarNormalButton", "SC_TitleBarShadeButton", "SC_TitleBarUnshadeButton",
    "SC_TitleBarContextHelpButton", "SC_TitleBarLabel", "SC_DialGroove", "SC_DialHandle", "SC_DialTickmarks",
    "SC_GroupBoxCheckBox", "SC_GroupBoxLabel", "SC_GroupBoxContents", "SC_GroupBoxFrame", "SC_MdiMinButton",
    "SC_MdiNormalButton", "SC_MdiCloseButton", "SC_CustomBase", "SC_All",
]
# Keys whose values restart at 0x1 for their control, and the two beyond int.
SUB_CONTROL_VALUES = {"SC_None": 0, "SC_ScrollBarAddLine": 1, "SC_SpinBoxUp": 1, "SC_ComboBoxFrame": 1,
                      "SC_SliderGroove": 1, "SC_ToolButton": 1, "SC_TitleBarSysMenu": 1, "SC_DialGroove": 1,
                      "SC_GroupBoxCheckBox": 1, "SC_MdiMinButton": 1, "SC_TitleBarLabel": 0x100,
                      "SC_CustomBase": 0xf0000000, "SC_All": 0xffffffff}
