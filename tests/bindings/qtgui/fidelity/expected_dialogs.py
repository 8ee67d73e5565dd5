"""Reference wrapper slot lists, shell overrides, shell constructors, re-declared enums and
ownership markers of the dialog classes (written against Qt 6.11), and the differences the
installed Qt 6.4.2 explains. Entries as in expected_actions.py: a slot name, or "name (n)" for
n consecutive meta methods of that name."""
from expected_widgets import WIDGET_SET, widget_set

EXPECTED = {
    "QDialog": [
        "new_QDialog (3)", "delete_QDialog", "py_q_accept", "adjustPosition", "py_q_closeEvent",
        "py_q_contextMenuEvent", "py_q_done", "py_q_eventFilter", "py_q_exec", "isSizeGripEnabled",
        "py_q_keyPressEvent", "py_q_minimumSizeHint", "py_q_open", "py_q_reject", "py_q_resizeEvent", "result",
        "setModal", "setResult", "setSizeGripEnabled", "py_q_setVisible", "py_q_showEvent", "py_q_sizeHint",
    ],
    "QDialogButtonBox": [
        "new_QDialogButtonBox (8)", "delete_QDialogButtonBox", "addButton (3)", "button", "buttonRole", "buttons",
        "centerButtons", "py_q_changeEvent", "clear", "py_q_event", "orientation", "removeButton", "setCenterButtons",
        "setOrientation", "setStandardButtons", "standardButton", "standardButtons",
    ],
    "QFileDialog": [
        "new_QFileDialog (6)", "delete_QFileDialog", "py_q_accept", "acceptMode", "py_q_changeEvent", "defaultSuffix",
        "directory", "directoryUrl", "py_q_done", "fileMode", "filter", "static_QFileDialog_getExistingDirectory (5)",
        "static_QFileDialog_getExistingDirectoryUrl (6)", "static_QFileDialog_getOpenFileName (7)",
        "static_QFileDialog_getOpenFileNames (7)", "static_QFileDialog_getOpenFileUrl (8)",
        "static_QFileDialog_getOpenFileUrls (8)", "static_QFileDialog_getSaveFileName (7)",
        "static_QFileDialog_getSaveFileUrl (8)", "history", "iconProvider", "itemDelegate", "labelText",
        "mimeTypeFilters", "nameFilters", "open", "options", "proxyModel", "restoreState",
        "static_QFileDialog_saveFileContent (2)", "saveState", "selectFile", "selectMimeTypeFilter",
        "selectNameFilter", "selectUrl", "selectedFiles", "selectedMimeTypeFilter", "selectedNameFilter",
        "selectedUrls", "setAcceptMode", "setDefaultSuffix", "setDirectory (2)", "setDirectoryUrl", "setFileMode",
        "setFilter", "setHistory", "setIconProvider", "setItemDelegate", "setLabelText", "setMimeTypeFilters",
        "setNameFilter", "setNameFilters", "setOption (2)", "setOptions", "setProxyModel", "setSidebarUrls",
        "setSupportedSchemes", "setViewMode", "py_q_setVisible", "sidebarUrls", "supportedSchemes", "testOption",
        "viewMode",
    ],
    "QInputDialog": [
        "new_QInputDialog (3)", "delete_QInputDialog", "cancelButtonText", "comboBoxItems", "py_q_done",
        "doubleDecimals", "doubleMaximum", "doubleMinimum", "doubleStep", "doubleValue",
        "static_QInputDialog_getDouble (8)", "static_QInputDialog_getInt (7)", "static_QInputDialog_getItem (6)",
        "static_QInputDialog_getMultiLineText (5)", "static_QInputDialog_getText (6)", "inputMode", "intMaximum",
        "intMinimum", "intStep", "intValue", "isComboBoxEditable", "labelText", "py_q_minimumSizeHint",
        "okButtonText", "open", "options", "setCancelButtonText", "setComboBoxEditable", "setComboBoxItems",
        "setDoubleDecimals", "setDoubleMaximum", "setDoubleMinimum", "setDoubleRange", "setDoubleStep",
        "setDoubleValue", "setInputMode", "setIntMaximum", "setIntMinimum", "setIntRange", "setIntStep",
        "setIntValue", "setLabelText", "setOkButtonText", "setOption (2)", "setOptions", "setTextEchoMode",
        "setTextValue", "py_q_setVisible", "py_q_sizeHint", "testOption", "textEchoMode", "textValue",
    ],
    "QMessageBox": [
        "new_QMessageBox (6)", "delete_QMessageBox", "static_QMessageBox_about", "static_QMessageBox_aboutQt (2)",
        "addButton (3)", "button", "buttonRole", "buttons", "py_q_changeEvent", "checkBox", "clickedButton",
        "py_q_closeEvent", "static_QMessageBox_critical (4)", "defaultButton", "detailedText", "escapeButton",
        "py_q_event", "icon", "iconPixmap", "static_QMessageBox_information (5)", "informativeText",
        "py_q_keyPressEvent", "open", "options", "static_QMessageBox_question (4)", "removeButton",
        "py_q_resizeEvent", "setCheckBox", "setDefaultButton (2)", "setDetailedText", "setEscapeButton (2)",
        "setIcon", "setIconPixmap", "setInformativeText", "setOption (2)", "setOptions", "setStandardButtons",
        "setText", "setTextFormat", "setTextInteractionFlags", "py_q_showEvent", "standardButton",
        "standardButtons", "testOption", "text", "textFormat", "textInteractionFlags",
        "static_QMessageBox_warning (4)",
    ],
    "QColorDialog": [
        "new_QColorDialog (4)", "delete_QColorDialog", "py_q_changeEvent", "currentColor",
        "static_QColorDialog_customColor", "static_QColorDialog_customCount", "py_q_done",
        "static_QColorDialog_getColor (5)", "open", "options", "selectedColor", "setCurrentColor",
        "static_QColorDialog_setCustomColor", "setOption (2)", "setOptions", "static_QColorDialog_setStandardColor",
        "py_q_setVisible", "static_QColorDialog_standardColor", "testOption",
    ],
    "QFontDialog": [
        "new_QFontDialog (4)", "delete_QFontDialog", "py_q_changeEvent", "currentFont", "py_q_done",
        "py_q_eventFilter", "static_QFontDialog_getFont (6)", "open", "options", "selectedFont", "setCurrentFont",
        "setOption (2)", "setOptions", "py_q_setVisible", "testOption",
    ],
    "QErrorMessage": [
        "new_QErrorMessage (2)", "delete_QErrorMessage", "py_q_changeEvent", "py_q_done",
        "static_QErrorMessage_qtHandler",
    ],
    "QProgressDialog": [
        "new_QProgressDialog (6)", "delete_QProgressDialog", "autoClose", "autoReset", "py_q_changeEvent",
        "py_q_closeEvent", "labelText", "maximum", "minimum", "minimumDuration", "open", "py_q_resizeEvent",
        "setAutoClose", "setAutoReset", "setBar", "setCancelButton", "setLabel", "py_q_showEvent", "py_q_sizeHint",
        "value", "wasCanceled",
    ],
    "QWizard": [
        "new_QWizard (3)", "delete_QWizard", "addPage", "button", "buttonText", "cleanupPage", "py_q_cleanupPage",
        "currentId", "currentPage", "py_q_done", "py_q_event", "field", "hasVisitedPage", "initializePage",
        "py_q_initializePage", "nextId", "py_q_nextId", "options", "page", "pageIds", "py_q_paintEvent", "pixmap",
        "removePage", "py_q_resizeEvent", "setButton", "setButtonLayout", "setButtonText", "setField",
        "setOption (2)", "setOptions", "setPage", "setPixmap", "setSideWidget", "setStartId", "setSubTitleFormat",
        "setTitleFormat", "py_q_setVisible", "setWizardStyle", "sideWidget", "py_q_sizeHint", "startId",
        "subTitleFormat", "testOption", "titleFormat", "validateCurrentPage", "py_q_validateCurrentPage",
        "visitedIds", "wizardStyle",
    ],
    "QWizardPage": [
        "new_QWizardPage (2)", "delete_QWizardPage", "buttonText", "cleanupPage", "py_q_cleanupPage", "field",
        "initializePage", "py_q_initializePage", "isCommitPage", "isComplete", "py_q_isComplete", "isFinalPage",
        "nextId", "py_q_nextId", "pixmap", "registerField (3)", "setButtonText", "setCommitPage", "setField",
        "setFinalPage", "setPixmap", "setSubTitle", "setTitle", "subTitle", "title", "validatePage",
        "py_q_validatePage", "wizard",
    ],
}

# (class, reference entry, our entry or None, reason)
QT64_DIFFERENCES = [
    ("QMessageBox", "options", None, "QMessageBox::options is newer than Qt 6.4"),
    ("QMessageBox", "setOption (2)", None, "QMessageBox::setOption is newer than Qt 6.4"),
    ("QMessageBox", "setOptions", None, "QMessageBox::setOptions is newer than Qt 6.4"),
    ("QMessageBox", "testOption", None, "QMessageBox::testOption is newer than Qt 6.4"),
    ("QMessageBox", "open", None, "hand-written, after the generated slots"),
    ("QMessageBox", None, "open", "hand-written: the guards of buttonClicked()'s button go ahead of Qt's connection"),
]

# Parameters whose Qt 6.4 form differs without changing the slot count: (class, slot, the
# parameter types of each meta method, reason).
QT64_PARAMETERS = [
    ("QFileDialog", "static_QFileDialog_saveFileContent", [["const QByteArray&", "const QString&"],
                                                          ["const QByteArray&"]],
     "QFileDialog::saveFileContent takes no parent in Qt 6.4: (content, name hint) and (content)"),
]

# The dialog override set: the widget virtual set with QDialog's fallbacks, then QDialog's
# five, open() only in the shells of classes without an open(receiver, member) of their own.
_DIALOG_OWN = ["eventFilter", "setVisible", "sizeHint", "minimumSizeHint", "keyPressEvent", "resizeEvent",
               "closeEvent", "contextMenuEvent", "showEvent"]
_DIALOG_ROWS = [("open", [""]), ("exec", ["int"]), ("done", ["", "int"]), ("accept", [""]), ("reject", [""])]


def dialog_set(own_class=None, own=(), with_open=False):
    """The shell overrides of a QDialog subclass: the functions in `own` fall back to
    own_class, the others as in the QDialog shell."""
    fallbacks = dict.fromkeys(_DIALOG_OWN + [name for name, _ in _DIALOG_ROWS], "QDialog")
    fallbacks.update(dict.fromkeys(own, own_class))
    rows = [(name, types, fallbacks.get(name, fallback)) for name, types, fallback in WIDGET_SET]
    return rows + [(name, types, fallbacks[name]) for name, types in _DIALOG_ROWS if with_open or name != "open"]


SHELLS = {
    "QDialog": dialog_set(with_open=True),
    "QDialogButtonBox": widget_set("QDialogButtonBox", ["event", "changeEvent"]),
    "QFileDialog": dialog_set("QFileDialog", ["accept", "done", "setVisible", "changeEvent"]),
    "QInputDialog": dialog_set("QInputDialog", ["done", "minimumSizeHint", "setVisible", "sizeHint"]),
    "QMessageBox": dialog_set("QMessageBox", ["changeEvent", "closeEvent", "event", "keyPressEvent", "resizeEvent",
                                              "showEvent"]),
    "QColorDialog": dialog_set("QColorDialog", ["changeEvent", "done", "setVisible"]),
    "QFontDialog": dialog_set("QFontDialog", ["changeEvent", "done", "eventFilter", "setVisible"]),
    "QErrorMessage": dialog_set("QErrorMessage", ["changeEvent", "done"], with_open=True),
    "QProgressDialog": dialog_set("QProgressDialog", ["sizeHint", "resizeEvent", "closeEvent", "showEvent",
                                                      "changeEvent"]),
    "QWizard": dialog_set("QWizard", ["done", "event", "paintEvent", "resizeEvent", "setVisible", "sizeHint"],
                          with_open=True) + [
        ("validateCurrentPage", ["bool"], "QWizard"), ("nextId", ["int"], "QWizard"),
        ("initializePage", ["", "int"], "QWizard"), ("cleanupPage", ["", "int"], "QWizard")],
    "QWizardPage": WIDGET_SET + [
        ("initializePage", [""], "QWizardPage"), ("cleanupPage", [""], "QWizardPage"),
        ("validatePage", ["bool"], "QWizardPage"), ("isComplete", ["bool"], "QWizardPage"),
        ("nextId", ["int"], "QWizardPage")],
}

# The shell constructors' parameter types, in the headers' order.
_PARENT, _FLAGS = "QWidget*", "Qt::WindowFlags"
SHELL_CONSTRUCTORS = {
    "QDialog": [[_PARENT, _FLAGS]],
    "QDialogButtonBox": [[_PARENT], ["Qt::Orientation", _PARENT], ["QDialogButtonBox::StandardButtons", _PARENT],
                         ["QDialogButtonBox::StandardButtons", "Qt::Orientation", _PARENT]],
    "QFileDialog": [[_PARENT, _FLAGS], [_PARENT, "const QString&", "const QString&", "const QString&"]],
    "QInputDialog": [[_PARENT, _FLAGS]],
    "QMessageBox": [[_PARENT], ["QMessageBox::Icon", "const QString&", "const QString&",
                                "QMessageBox::StandardButtons", _PARENT, _FLAGS]],
    "QColorDialog": [[_PARENT], ["const QColor&", _PARENT]],
    "QFontDialog": [[_PARENT], ["const QFont&", _PARENT]],
    "QErrorMessage": [[_PARENT]],
    "QProgressDialog": [[_PARENT, _FLAGS], ["const QString&", "const QString&", "int", "int", _PARENT, _FLAGS]],
    "QWizard": [[_PARENT, _FLAGS]],
    "QWizardPage": [[_PARENT]],
}

_BUTTONS = ["Ok", "Save", "SaveAll", "Open", "Yes", "YesToAll", "No", "NoToAll", "Abort", "Retry", "Ignore", "Close",
            "Cancel", "Discard", "Help", "Apply", "Reset", "RestoreDefaults"]
STANDARD_BUTTONS = [("NoButton", 0)] + [(key, 0x400 << i) for i, key in enumerate(_BUTTONS)] + \
    [("FirstButton", 0x400), ("LastButton", 0x8000000)]
BUTTON_ROLES = [("InvalidRole", -1)] + [(key, i) for i, key in enumerate(
    ["AcceptRole", "RejectRole", "DestructiveRole", "ActionRole", "HelpRole", "YesRole", "NoRole", "ResetRole",
     "ApplyRole", "NRoles"])]
_WIZARD_OPTIONS = ["IndependentPages", "IgnoreSubTitles", "ExtendedWatermarkPixmap", "NoDefaultButton",
                   "NoBackButtonOnStartPage", "NoBackButtonOnLastPage", "DisabledBackButtonOnLastPage",
                   "HaveNextButtonOnLastPage", "HaveFinishButtonOnEarlyPages", "NoCancelButton", "CancelButtonOnLeft",
                   "HaveHelpButton", "HelpButtonOnRight", "HaveCustomButton1", "HaveCustomButton2",
                   "HaveCustomButton3", "NoCancelButtonOnLastPage", "StretchBanner"]

# Re-declared enums: class -> {enum: (keys, flag types)}.
ENUMS = {
    "QDialogButtonBox": {
        "ButtonLayout": ([("WinLayout", 0), ("MacLayout", 1), ("KdeLayout", 2), ("GnomeLayout", 3),
                          ("AndroidLayout", 4)], []),
        "ButtonRole": (BUTTON_ROLES, []),
        "StandardButton": (STANDARD_BUTTONS, ["StandardButtons"]),
    },
    "QFileDialog": {
        "DialogLabel": ([("LookIn", 0), ("FileName", 1), ("FileType", 2), ("Accept", 3), ("Reject", 4)], []),
        "Option": ([("ShowDirsOnly", 0x1), ("DontResolveSymlinks", 0x2), ("DontConfirmOverwrite", 0x4),
                    ("DontUseNativeDialog", 0x8), ("ReadOnly", 0x10), ("HideNameFilterDetails", 0x20),
                    ("DontUseCustomDirectoryIcons", 0x40)], ["Options"]),
    },
    "QInputDialog": {
        "InputDialogOption": ([("NoButtons", 0x1), ("UseListViewForComboBoxItems", 0x2),
                               ("UsePlainTextEditForTextInput", 0x4)], ["InputDialogOptions"]),
        "InputMode": ([("TextInput", 0), ("IntInput", 1), ("DoubleInput", 2)], []),
    },
    "QMessageBox": {
        "Option": ([("DontUseNativeDialog", 0x1)], ["Options"]),
        "StandardButton": (STANDARD_BUTTONS + [("YesAll", 0x8000), ("NoAll", 0x20000), ("Default", 0x100),
                                               ("Escape", 0x200), ("FlagMask", 0x300), ("ButtonMask", -769)],
                           ["StandardButtons"]),
    },
    "QColorDialog": {
        "ColorDialogOption": ([("ShowAlphaChannel", 1), ("NoButtons", 2), ("DontUseNativeDialog", 4),
                               ("NoEyeDropperButton", 8)], ["ColorDialogOptions"]),
    },
    "QFontDialog": {
        "FontDialogOption": ([("NoButtons", 1), ("DontUseNativeDialog", 2), ("ScalableFonts", 4),
                              ("NonScalableFonts", 8), ("MonospacedFonts", 16), ("ProportionalFonts", 32)],
                             ["FontDialogOptions"]),
    },
    "QWizard": {
        "WizardButton": ([(key, i) for i, key in enumerate(
            ["BackButton", "NextButton", "CommitButton", "FinishButton", "CancelButton", "HelpButton",
             "CustomButton1", "CustomButton2", "CustomButton3", "Stretch"])] +
            [("NoButton", -1), ("NStandardButtons", 6), ("NButtons", 9)], []),
        "WizardOption": ([(key, 1 << i) for i, key in enumerate(_WIZARD_OPTIONS)], ["WizardOptions"]),
        "WizardPixmap": ([("WatermarkPixmap", 0), ("LogoPixmap", 1), ("BannerPixmap", 2), ("BackgroundPixmap", 3),
                          ("NPixmaps", 4)], []),
    },
}

# Enums Qt 6.4 declares without Q_ENUM, re-declared so that their keys reach Python.
QT64_ENUMS = {
    "QDialog": {"DialogCode": ([("Rejected", 0), ("Accepted", 1)], [])},
    "QMessageBox": {"ButtonRole": (BUTTON_ROLES, [])},
}

# Keys the installed Qt lacks: (class, enum, keys, reason).
QT64_ENUM_DIFFERENCES = [
    ("QMessageBox", "Option", ["DontUseNativeDialog"], "QMessageBox::Option is newer than Qt 6.4"),
    ("QColorDialog", "ColorDialogOption", ["NoEyeDropperButton"], "NoEyeDropperButton is newer than Qt 6.4"),
    ("QWizard", "WizardOption", ["StretchBanner"], "StretchBanner is newer than Qt 6.4"),
]

# Ownership markers: (class, slot, parameter, marker). The message box's addButton and
# removeButton and the wizard's setPage carry none.
OWNERSHIP = [
    ("QDialogButtonBox", "addButton", "button", "cpp"),
    ("QDialogButtonBox", "removeButton", "button", "python"),
    ("QWizard", "addPage", "page", "cpp"),
    ("QWizard", "setButton", "button", "cpp"),
    ("QWizard", "setSideWidget", "widget", "cpp"),
]

# Arguments the object goes on pointing to: (class, slot, parameter).
KEEP_ALIVE = [("QFileDialog", "setIconProvider", "provider"), ("QFileDialog", "setItemDelegate", "delegate"),
              ("QFileDialog", "setProxyModel", "model")]
