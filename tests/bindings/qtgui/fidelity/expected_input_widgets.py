"""Reference wrapper slot lists, shell overrides and re-declared enums of the input widgets:
spin boxes, validators, date and time edits, the calendar, combo boxes, line edits, key
sequence edits and completers (written against Qt 6.11), and the differences the installed
Qt 6.4.2 explains. Entries as in expected_actions.py: a slot name, or "name (n)" for n
consecutive meta methods of that name (overloads and default-argument clones)."""
from fidelity import QOBJECT_OVERRIDES, own_slots_of_reimplementations
from expected_widgets import widget_set

EXPECTED = {
    "QAbstractSpinBox": [
        "new_QAbstractSpinBox (2)", "delete_QAbstractSpinBox", "alignment", "buttonSymbols", "py_q_changeEvent",
        "py_q_clear", "py_q_closeEvent", "py_q_contextMenuEvent", "correctionMode", "py_q_event", "fixup",
        "py_q_fixup", "py_q_focusInEvent", "py_q_focusOutEvent", "hasAcceptableInput", "hasFrame", "py_q_hideEvent",
        "initStyleOption", "py_q_initStyleOption", "py_q_inputMethodQuery", "interpretText", "isAccelerated",
        "isGroupSeparatorShown", "isReadOnly", "py_q_keyPressEvent", "py_q_keyReleaseEvent", "keyboardTracking",
        "lineEdit", "py_q_minimumSizeHint", "py_q_mouseMoveEvent", "py_q_mousePressEvent", "py_q_mouseReleaseEvent",
        "py_q_paintEvent", "py_q_resizeEvent", "setAccelerated", "setAlignment", "setButtonSymbols",
        "setCorrectionMode", "setFrame", "setGroupSeparatorShown", "setKeyboardTracking", "setLineEdit",
        "setReadOnly", "setSpecialValueText", "setWrapping", "py_q_showEvent", "py_q_sizeHint", "specialValueText",
        "stepBy", "py_q_stepBy", "stepEnabled", "py_q_stepEnabled", "text", "py_q_timerEvent", "validate",
        "py_q_validate", "py_q_wheelEvent", "wrapping",
    ],
    "QSpinBox": [
        "new_QSpinBox (2)", "delete_QSpinBox", "cleanText", "displayIntegerBase", "py_q_event", "py_q_fixup",
        "maximum", "minimum", "prefix", "setDisplayIntegerBase", "setMaximum", "setMinimum", "setPrefix", "setRange",
        "setSingleStep", "setStepType", "setSuffix", "singleStep", "stepType", "suffix", "textFromValue",
        "py_q_textFromValue", "py_q_validate", "value", "valueFromText", "py_q_valueFromText",
    ],
    "QDoubleSpinBox": [
        "new_QDoubleSpinBox (2)", "delete_QDoubleSpinBox", "cleanText", "decimals", "py_q_fixup", "maximum",
        "minimum", "prefix", "setDecimals", "setMaximum", "setMinimum", "setPrefix", "setRange", "setSingleStep",
        "setStepType", "setSuffix", "singleStep", "stepType", "suffix", "textFromValue", "py_q_textFromValue",
        "py_q_validate", "value", "valueFromText", "py_q_valueFromText",
    ],
    "QValidator": [
        "new_QValidator (2)", "delete_QValidator", "fixup", "py_q_fixup", "locale", "setLocale", "validate",
        "py_q_validate",
    ],
    "QIntValidator": [
        "new_QIntValidator (4)", "delete_QIntValidator", "bottom", "py_q_fixup", "setBottom", "setRange", "setTop",
        "top", "py_q_validate",
    ],
    "QDoubleValidator": [
        "new_QDoubleValidator (4)", "delete_QDoubleValidator", "bottom", "decimals", "py_q_fixup", "notation",
        "setBottom", "setDecimals", "setNotation", "setRange (2)", "setTop", "top", "py_q_validate",
    ],
    "QRegularExpressionValidator": [
        "new_QRegularExpressionValidator (4)", "delete_QRegularExpressionValidator", "regularExpression",
        "py_q_validate",
    ],
    "QDateTimeEdit": [
        "new_QDateTimeEdit (8)", "delete_QDateTimeEdit", "calendar", "calendarPopup", "calendarWidget", "py_q_clear",
        "clearMaximumDate", "clearMaximumDateTime", "clearMaximumTime", "clearMinimumDate", "clearMinimumDateTime",
        "clearMinimumTime", "currentSection", "currentSectionIndex", "date", "dateTime", "dateTimeFromText",
        "py_q_dateTimeFromText", "displayFormat", "displayedSections", "py_q_event", "py_q_fixup",
        "py_q_focusInEvent", "py_q_focusNextPrevChild", "py_q_initStyleOption", "py_q_keyPressEvent",
        "maximumDate", "maximumDateTime", "maximumTime", "minimumDate", "minimumDateTime", "minimumTime",
        "py_q_mousePressEvent", "py_q_paintEvent", "sectionAt", "sectionCount", "sectionText", "setCalendar",
        "setCalendarPopup", "setCalendarWidget", "setCurrentSection", "setCurrentSectionIndex", "setDateRange",
        "setDateTimeRange", "setDisplayFormat", "setMaximumDate", "setMaximumDateTime", "setMaximumTime",
        "setMinimumDate", "setMinimumDateTime", "setMinimumTime", "setSelectedSection", "setTimeRange",
        "setTimeSpec", "setTimeZone", "py_q_sizeHint", "py_q_stepBy", "py_q_stepEnabled", "textFromDateTime",
        "py_q_textFromDateTime", "time", "timeSpec", "timeZone", "py_q_validate", "py_q_wheelEvent",
    ],
    "QDateEdit": ["new_QDateEdit (4)", "delete_QDateEdit"],
    "QTimeEdit": ["new_QTimeEdit (4)", "delete_QTimeEdit"],
    "QCalendarWidget": [
        "new_QCalendarWidget (2)", "delete_QCalendarWidget", "calendar", "clearMaximumDate", "clearMinimumDate",
        "dateEditAcceptDelay", "dateTextFormat (2)", "py_q_event", "py_q_eventFilter", "firstDayOfWeek",
        "headerTextFormat", "horizontalHeaderFormat", "isDateEditEnabled", "isGridVisible", "isNavigationBarVisible",
        "py_q_keyPressEvent", "maximumDate", "minimumDate", "py_q_minimumSizeHint", "monthShown",
        "py_q_mousePressEvent", "paintCell", "py_q_paintCell", "py_q_resizeEvent", "selectedDate", "selectionMode",
        "setCalendar", "setDateEditAcceptDelay", "setDateEditEnabled", "setDateTextFormat", "setFirstDayOfWeek",
        "setHeaderTextFormat", "setHorizontalHeaderFormat", "setMaximumDate", "setMinimumDate", "setSelectionMode",
        "setVerticalHeaderFormat", "setWeekdayTextFormat", "py_q_sizeHint", "updateCell", "updateCells",
        "verticalHeaderFormat", "weekdayTextFormat", "yearShown", "focusProxy",
    ],
    "QComboBox": [
        "new_QComboBox (2)", "delete_QComboBox", "addItem (4)", "addItems", "py_q_changeEvent", "completer",
        "py_q_contextMenuEvent", "count", "currentData (2)", "currentIndex", "currentText", "duplicatesEnabled",
        "py_q_event", "findData (3)", "findText (2)", "py_q_focusInEvent", "py_q_focusOutEvent", "hasFrame",
        "py_q_hideEvent", "hidePopup", "py_q_hidePopup", "iconSize", "initStyleOption", "py_q_initStyleOption",
        "py_q_inputMethodEvent", "py_q_inputMethodQuery", "inputMethodQuery", "insertItem (4)", "insertItems",
        "insertPolicy", "insertSeparator", "isEditable", "itemData (2)", "itemDelegate", "itemIcon", "itemText",
        "py_q_keyPressEvent", "py_q_keyReleaseEvent", "labelDrawingMode", "lineEdit", "maxCount", "maxVisibleItems",
        "minimumContentsLength", "py_q_minimumSizeHint", "model", "modelColumn", "py_q_mousePressEvent",
        "py_q_mouseReleaseEvent", "py_q_paintEvent", "placeholderText", "removeItem", "py_q_resizeEvent",
        "rootModelIndex", "setCompleter", "setDuplicatesEnabled", "setEditable", "setFrame", "setIconSize",
        "setInsertPolicy", "setItemData (2)", "setItemDelegate", "setItemIcon", "setItemText",
        "setLabelDrawingMode", "setLineEdit", "setMaxCount", "setMaxVisibleItems", "setMinimumContentsLength",
        "setModel", "py_q_setModel", "setModelColumn", "setPlaceholderText", "setRootModelIndex",
        "setSizeAdjustPolicy", "setValidator", "setView", "py_q_showEvent", "showPopup", "py_q_showPopup",
        "sizeAdjustPolicy", "py_q_sizeHint", "validator", "view", "py_q_wheelEvent",
    ],
    "QFontComboBox": [
        "new_QFontComboBox (2)", "delete_QFontComboBox", "currentFont", "py_q_event", "fontFilters",
        "sampleTextForFont", "sampleTextForSystem", "setDisplayFont", "setFontFilters", "setSampleTextForFont",
        "setSampleTextForSystem", "setWritingSystem", "py_q_sizeHint", "writingSystem",
    ],
    "QLineEdit": [
        "new_QLineEdit (4)", "delete_QLineEdit", "addAction (2)", "alignment", "backspace", "py_q_changeEvent",
        "completer", "py_q_contextMenuEvent", "createStandardContextMenu", "cursorBackward (2)", "cursorForward (2)",
        "cursorMoveStyle", "cursorPosition", "cursorPositionAt", "cursorRect", "cursorWordBackward",
        "cursorWordForward", "del", "deselect", "displayText", "dragEnabled", "py_q_dragEnterEvent",
        "py_q_dragLeaveEvent", "py_q_dragMoveEvent", "py_q_dropEvent", "echoMode", "end", "py_q_event",
        "py_q_focusInEvent", "py_q_focusOutEvent", "hasAcceptableInput", "hasFrame", "hasSelectedText", "home",
        "initStyleOption", "py_q_initStyleOption", "inputMask", "py_q_inputMethodEvent", "py_q_inputMethodQuery",
        "inputMethodQuery", "insert", "isClearButtonEnabled", "isModified", "isReadOnly", "isRedoAvailable",
        "isUndoAvailable", "py_q_keyPressEvent", "py_q_keyReleaseEvent", "maxLength", "py_q_minimumSizeHint",
        "py_q_mouseDoubleClickEvent", "py_q_mouseMoveEvent", "py_q_mousePressEvent", "py_q_mouseReleaseEvent",
        "py_q_paintEvent", "placeholderText", "selectedText", "selectionEnd", "selectionLength", "selectionStart",
        "setAlignment", "setClearButtonEnabled", "setCompleter", "setCursorMoveStyle", "setCursorPosition",
        "setDragEnabled", "setEchoMode", "setFrame", "setInputMask", "setMaxLength", "setModified",
        "setPlaceholderText", "setReadOnly", "setSelection", "setTextMargins (2)", "setValidator", "py_q_sizeHint",
        "text", "textMargins", "py_q_timerEvent", "validator",
    ],
    "QKeySequenceEdit": [
        "new_QKeySequenceEdit (4)", "delete_QKeySequenceEdit", "py_q_event", "finishingKeyCombinations",
        "py_q_focusOutEvent", "isClearButtonEnabled", "py_q_keyPressEvent", "py_q_keyReleaseEvent", "keySequence",
        "maximumSequenceLength", "setClearButtonEnabled", "setFinishingKeyCombinations", "py_q_timerEvent",
    ],
    "QCompleter": [
        "new_QCompleter (6)", "delete_QCompleter", "caseSensitivity", "completionColumn", "completionCount",
        "completionMode", "completionModel", "completionPrefix", "completionRole", "currentCompletion",
        "currentIndex", "currentRow", "py_q_event", "py_q_eventFilter", "filterMode", "maxVisibleItems", "model",
        "modelSorting", "pathFromIndex", "py_q_pathFromIndex", "popup", "setCaseSensitivity", "setCompletionColumn",
        "setCompletionMode", "setCompletionRole", "setCurrentRow", "setFilterMode", "setMaxVisibleItems",
        "setModel", "setModelSorting", "setPopup", "setWidget", "splitPath", "py_q_splitPath", "widget",
        "wrapAround",
    ],
}

# (class, reference entry, our entry or None, reason)
QT64_DIFFERENCES = [
    ("QCalendarWidget", "clearMaximumDate", None, "QCalendarWidget::clearMaximumDate is newer than Qt 6.4"),
    ("QCalendarWidget", "clearMinimumDate", None, "QCalendarWidget::clearMinimumDate is newer than Qt 6.4"),
    ("QDateTimeEdit", "setTimeZone", None, "QDateTimeEdit::setTimeZone is newer than Qt 6.4"),
    ("QDateTimeEdit", "timeZone", None, "QDateTimeEdit::timeZone is newer than Qt 6.4"),
    ("QComboBox", "labelDrawingMode", None, "QComboBox::LabelDrawingMode and its accessors are newer than Qt 6.4"),
    ("QComboBox", "setLabelDrawingMode", None, "QComboBox::LabelDrawingMode and its accessors are newer than Qt 6.4"),
    ("QKeySequenceEdit", "finishingKeyCombinations", None,
     "QKeySequenceEdit::finishingKeyCombinations is newer than Qt 6.4"),
    ("QKeySequenceEdit", "maximumSequenceLength", None, "QKeySequenceEdit::maximumSequenceLength is newer than Qt 6.4"),
    ("QKeySequenceEdit", "setFinishingKeyCombinations", None,
     "QKeySequenceEdit::setFinishingKeyCombinations is newer than Qt 6.4"),
    ("QCompleter", "completionColumn", ["complete (2)", "completionColumn"],
     "the complete() slot refuses a completer without a widget, which Qt would read"),
]

# Shell constructors: [(type, default)] per constructor, in declaration order.
_PARENT = ("QWidget*", "nullptr")
_OBJECT_PARENT = ("QObject*", "nullptr")
SHELL_CONSTRUCTORS = {
    "QAbstractSpinBox": [[_PARENT]],
    "QSpinBox": [[_PARENT]],
    "QDoubleSpinBox": [[_PARENT]],
    "QValidator": [[_OBJECT_PARENT]],
    "QIntValidator": [[_OBJECT_PARENT], [("int", None), ("int", None), _OBJECT_PARENT]],
    "QDoubleValidator": [[_OBJECT_PARENT], [("double", None), ("double", None), ("int", None), _OBJECT_PARENT]],
    "QRegularExpressionValidator": [[_OBJECT_PARENT], [("const QRegularExpression&", None), _OBJECT_PARENT]],
    "QDateTimeEdit": [[_PARENT], [("const QDateTime&", None), _PARENT], [("QDate", None), _PARENT],
                      [("QTime", None), _PARENT]],
    "QDateEdit": [[_PARENT], [("QDate", None), _PARENT]],
    "QTimeEdit": [[_PARENT], [("QTime", None), _PARENT]],
    "QCalendarWidget": [[_PARENT]],
    "QComboBox": [[_PARENT]],
    "QFontComboBox": [[_PARENT]],
    "QLineEdit": [[_PARENT], [("const QString&", None), _PARENT]],
    "QKeySequenceEdit": [[_PARENT], [("const QKeySequence&", None), _PARENT]],
    "QCompleter": [[_OBJECT_PARENT], [("QAbstractItemModel*", None), _OBJECT_PARENT],
                   [("const QStringList&", None), _OBJECT_PARENT]],
}

# Re-declared enums: name -> (keys, flag types).
ENUMS = {
    "QAbstractSpinBox": {"StepEnabledFlag": ([("StepNone", 0), ("StepUpEnabled", 1), ("StepDownEnabled", 2)],
                                             ["StepEnabled"])},
    "QDateTimeEdit": {"Section": ([("NoSection", 0), ("AmPmSection", 1), ("MSecSection", 2), ("SecondSection", 4),
                                   ("MinuteSection", 8), ("HourSection", 16), ("DaySection", 256),
                                   ("MonthSection", 512), ("YearSection", 1024), ("TimeSections_Mask", 31),
                                   ("DateSections_Mask", 1792)], ["Sections"])},
    "QFontComboBox": {"FontFilter": ([("AllFonts", 0), ("ScalableFonts", 1), ("NonScalableFonts", 2),
                                      ("MonospacedFonts", 4), ("ProportionalFonts", 8)], ["FontFilters"])},
}

# Ownership markers: (class, slot, parameter, marker). A completer takes its model and popup.
OWNERSHIP = [
    ("QCompleter", "setModel", "c", "cpp"),
    ("QCompleter", "setPopup", "popup", "cpp"),
]

# The py_q_ slots of pure virtuals: through the vtable, guarded against the override that
# calls them for its own object.
GUARDED = {"QValidator": ["py_q_validate"]}

# Shell overrides per class: (Python name, type names, fallback class or None for a pure
# virtual). Texts and numbers by non-const reference reach Python as values (IN_OUT).
_SPIN_OWN = ["event", "timerEvent", "sizeHint", "minimumSizeHint", "mousePressEvent", "mouseReleaseEvent",
             "mouseMoveEvent", "wheelEvent", "keyPressEvent", "keyReleaseEvent", "focusInEvent", "focusOutEvent",
             "paintEvent", "resizeEvent", "closeEvent", "contextMenuEvent", "showEvent", "hideEvent", "changeEvent",
             "inputMethodQuery"]


def _spin_box(**fallbacks):
    """The spin box family's set: the widget set and the spin box's six, falling back to
    QAbstractSpinBox unless given (name=class)."""
    own = {name: "QAbstractSpinBox" for name in _SPIN_OWN + ["validate", "fixup", "stepBy", "clear",
                                                                "initStyleOption", "stepEnabled"]}
    own.update(fallbacks)
    return widget_set(**{n: c for n, c in own.items() if n in _SPIN_OWN or n in fallbacks}) + [
        ("validate", ["QValidator::State", "QString&", "int&"], own["validate"]),
        ("fixup", ["", "QString&"], own["fixup"]),
        ("stepBy", ["", "int"], own["stepBy"]),
        ("clear", [""], own["clear"]),
        ("initStyleOption", ["", "QStyleOptionSpinBox*"], own["initStyleOption"]),
        ("stepEnabled", ["QAbstractSpinBox::StepEnabled"], own["stepEnabled"]),
    ]


_DATE_TIME_EDIT = _spin_box(**dict.fromkeys(
    ["mousePressEvent", "wheelEvent", "keyPressEvent", "focusInEvent", "paintEvent", "fixup", "stepBy", "clear",
     "initStyleOption", "event", "sizeHint", "focusNextPrevChild", "validate", "stepEnabled"], "QDateTimeEdit")) + [
    ("dateTimeFromText", ["QDateTime", "const QString&"], "QDateTimeEdit"),
    ("textFromDateTime", ["QString", "const QDateTime&"], "QDateTimeEdit"),
]


def _validator(fallback, fixup):
    return QOBJECT_OVERRIDES + [("validate", ["QValidator::State", "QString&", "int&"], fallback),
                                ("fixup", ["", "QString&"], fixup)]


_LINE_EDIT_OWN = ["changeEvent", "contextMenuEvent", "dragEnterEvent", "dragLeaveEvent", "dragMoveEvent", "dropEvent",
                  "event", "focusInEvent", "focusOutEvent", "inputMethodEvent", "inputMethodQuery", "keyPressEvent",
                  "keyReleaseEvent", "minimumSizeHint", "mouseDoubleClickEvent", "mouseMoveEvent", "mousePressEvent",
                  "mouseReleaseEvent", "paintEvent", "sizeHint", "timerEvent"]
_COMBO_BOX_OWN = ["event", "sizeHint", "minimumSizeHint", "wheelEvent", "keyPressEvent", "keyReleaseEvent",
                  "focusInEvent", "focusOutEvent", "mousePressEvent", "mouseReleaseEvent", "paintEvent", "resizeEvent",
                  "contextMenuEvent", "showEvent", "hideEvent", "changeEvent", "inputMethodEvent", "inputMethodQuery"]
_COMBO_BOX_OWN_VIRTUALS = [("setModel", ["", "QAbstractItemModel*"]), ("showPopup", [""]), ("hidePopup", [""]),
                           ("initStyleOption", ["", "QStyleOptionComboBox*"])]

SHELLS = {
    "QAbstractSpinBox": _spin_box(),
    "QSpinBox": _spin_box(event="QSpinBox", validate="QSpinBox", fixup="QSpinBox") + [
        ("valueFromText", ["int", "const QString&"], "QSpinBox"), ("textFromValue", ["QString", "int"], "QSpinBox")],
    "QDoubleSpinBox": _spin_box(validate="QDoubleSpinBox", fixup="QDoubleSpinBox") + [
        ("valueFromText", ["double", "const QString&"], "QDoubleSpinBox"),
        ("textFromValue", ["QString", "double"], "QDoubleSpinBox")],
    "QValidator": _validator(None, "QValidator"),
    "QIntValidator": _validator("QIntValidator", "QIntValidator"),
    "QDoubleValidator": _validator("QDoubleValidator", "QDoubleValidator"),
    "QRegularExpressionValidator": _validator("QRegularExpressionValidator", "QValidator"),
    "QDateTimeEdit": _DATE_TIME_EDIT,
    "QDateEdit": _DATE_TIME_EDIT,
    "QTimeEdit": _DATE_TIME_EDIT,
    "QCalendarWidget": widget_set("QCalendarWidget", ["event", "eventFilter", "sizeHint", "minimumSizeHint",
                                                      "keyPressEvent", "mousePressEvent", "resizeEvent"]) + [
        ("paintCell", ["", "QPainter*", "const QRect&", "QDate"], "QCalendarWidget")],
    "QComboBox": widget_set("QComboBox", _COMBO_BOX_OWN) + [(n, t, "QComboBox") for n, t in _COMBO_BOX_OWN_VIRTUALS],
    "QFontComboBox": widget_set(**dict(dict.fromkeys(_COMBO_BOX_OWN, "QComboBox"), event="QFontComboBox",
                                       sizeHint="QFontComboBox")) + [
        (n, t, "QComboBox") for n, t in _COMBO_BOX_OWN_VIRTUALS],
    "QLineEdit": widget_set("QLineEdit", _LINE_EDIT_OWN) + [("initStyleOption", ["", "QStyleOptionFrame*"],
                                                             "QLineEdit")],
    "QKeySequenceEdit": widget_set("QKeySequenceEdit", ["event", "focusOutEvent", "keyPressEvent", "keyReleaseEvent",
                                                        "timerEvent"]),
    "QCompleter": [("event", ["bool", "QEvent*"], "QCompleter"),
                   ("eventFilter", ["bool", "QObject*", "QEvent*"], "QCompleter")] + QOBJECT_OVERRIDES[2:] + [
        ("pathFromIndex", ["QString", "const QModelIndex&"], "QCompleter"),
        ("splitPath", ["QStringList", "const QString&"], "QCompleter")],
}

# Overrides whose texts and numbers by non-const reference reach Python as values, handed
# back in the result: {name: positions among the parameters}.
IN_OUT = {"validate": [0, 1], "fixup": [0]}

QT64_DIFFERENCES += own_slots_of_reimplementations([
    ("QDateTimeEdit", "initStyleOption"),
])
