"""Reference wrapper slot lists of the tool-tip, what's-this, action, shortcut, undo, drag and
tray-icon classes (written against Qt 6.11), and the differences the installed Qt 6.4.2
explains. Entries as in tests/bindings/qtcore/fidelity/expected_slots.py: a slot name, or
"name (n)" for n consecutive meta methods of that name."""

EXPECTED = {
    "QToolTip": [
        "delete_QToolTip", "static_QToolTip_font", "static_QToolTip_hideText", "static_QToolTip_isVisible",
        "static_QToolTip_palette", "static_QToolTip_setFont", "static_QToolTip_setPalette",
        "static_QToolTip_showText (4)", "static_QToolTip_text",
    ],
    "QWhatsThis": [
        "delete_QWhatsThis", "static_QWhatsThis_createAction (2)", "static_QWhatsThis_enterWhatsThisMode",
        "static_QWhatsThis_hideText", "static_QWhatsThis_inWhatsThisMode", "static_QWhatsThis_leaveWhatsThisMode",
        "static_QWhatsThis_showText (2)",
    ],
    "QAction": [
        "new_QAction (6)", "delete_QAction", "actionGroup", "activate", "associatedObjects", "autoRepeat", "data",
        "py_q_event", "font", "icon", "iconText", "isCheckable", "isChecked", "isEnabled", "isIconVisibleInMenu",
        "isSeparator", "isShortcutVisibleInContextMenu", "isVisible", "menuRole", "priority", "setActionGroup",
        "setAutoRepeat", "setCheckable", "setData", "setFont", "setIcon", "setIconText", "setIconVisibleInMenu",
        "setMenuRole", "setPriority", "setSeparator", "setShortcut", "setShortcutContext",
        "setShortcutVisibleInContextMenu", "setShortcuts (2)", "setStatusTip", "setText", "setToolTip",
        "setWhatsThis", "shortcut", "shortcutContext", "shortcuts", "showStatusText (2)", "statusTip", "text",
        "toolTip", "whatsThis", "py_toString",
    ],
    "QActionGroup": [
        "new_QActionGroup", "delete_QActionGroup", "actions", "addAction (3)", "checkedAction", "exclusionPolicy",
        "isEnabled", "isExclusive", "isVisible", "removeAction",
    ],
    "QWidgetAction": [
        "new_QWidgetAction", "delete_QWidgetAction", "createWidget", "py_q_createWidget", "createdWidgets",
        "defaultWidget", "deleteWidget", "py_q_deleteWidget", "py_q_event", "py_q_eventFilter", "releaseWidget",
        "requestWidget", "setDefaultWidget",
    ],
    "QShortcut": [
        "new_QShortcut (9)", "delete_QShortcut", "autoRepeat", "context", "py_q_event", "id", "isEnabled", "key",
        "keys", "setAutoRepeat", "setContext", "setEnabled", "setKey", "setKeys (2)", "setWhatsThis", "whatsThis",
    ],
    "QUndoCommand": [
        "new_QUndoCommand (4)", "delete_QUndoCommand", "actionText", "child", "childCount", "id", "py_q_id",
        "isObsolete", "mergeWith", "py_q_mergeWith", "redo", "py_q_redo", "setObsolete", "setText", "text", "undo",
        "py_q_undo",
    ],
    "QUndoGroup": [
        "new_QUndoGroup (2)", "delete_QUndoGroup", "activeStack", "addStack", "canRedo", "canUndo",
        "createRedoAction (2)", "createUndoAction (2)", "isClean", "redoText", "removeStack", "stacks", "undoText",
    ],
    "QUndoStack": [
        "new_QUndoStack (2)", "delete_QUndoStack", "beginMacro", "canRedo", "canUndo", "cleanIndex", "clear",
        "command", "count", "createRedoAction (2)", "createUndoAction (2)", "endMacro", "index", "isActive",
        "isClean", "push", "redoText", "setUndoLimit", "text", "undoLimit", "undoText",
    ],
    "QDrag": [
        "new_QDrag", "delete_QDrag", "static_QDrag_cancel", "defaultAction", "dragCursor", "exec (3)", "hotSpot",
        "mimeData", "pixmap", "setDragCursor", "setHotSpot", "setMimeData", "setPixmap", "source",
        "supportedActions", "target",
    ],
    "QSystemTrayIcon": [
        "new_QSystemTrayIcon (4)", "delete_QSystemTrayIcon", "contextMenu", "py_q_event", "geometry", "icon",
        "static_QSystemTrayIcon_isSystemTrayAvailable", "isVisible", "setContextMenu", "setIcon", "setToolTip",
        "static_QSystemTrayIcon_supportsMessages", "toolTip",
    ],
}

# Slot-level differences of the bindings from the reference.
QT64_DIFFERENCES = [
    # A Qt slot taking a pointer gets a wrapper slot, where None is refused unless the rules let it pass.
    ("QUndoGroup", "stacks", ["setActiveStack", "stacks"], "a Qt slot taking a pointer gets a wrapper slot"),
]

# Classes of the reference that the installed Qt lacks, with the reason; their rows are left
# out of the registration.
QT64_ABSENT = {
    "QAccessibilityHints": "QAccessibilityHints (and Qt::ContrastPreference) is newer than Qt 6.4",
}

# Shell overrides: (Python name, type names, fallback class) after the QObject virtual set,
# and the class whose event and eventFilter the shell falls back to.
QOBJECT_SET = [("event", ["bool", "QEvent*"]), ("eventFilter", ["bool", "QObject*", "QEvent*"]),
               ("timerEvent", ["", "QTimerEvent*"]), ("childEvent", ["", "QChildEvent*"]),
               ("customEvent", ["", "QEvent*"])]
QOBJECT_SHELLS = {
    # class: (event fallback, eventFilter fallback, further overrides)
    "QAction": ("QAction", "QObject", []),
    "QActionGroup": ("QObject", "QObject", []),
    "QWidgetAction": ("QWidgetAction", "QWidgetAction", [
        ("createWidget", ["QWidget*", "QWidget*"], "QWidgetAction"),
        ("deleteWidget", ["", "QWidget*"], "QWidgetAction"),
    ]),
    "QShortcut": ("QShortcut", "QObject", []),
    "QUndoStack": ("QObject", "QObject", []),
    "QUndoGroup": ("QObject", "QObject", []),
    "QDrag": ("QObject", "QObject", []),
    "QSystemTrayIcon": ("QSystemTrayIcon", "QObject", []),
}
UNDO_COMMAND_OVERRIDES = [
    ("undo", [""], "QUndoCommand"),
    ("redo", [""], "QUndoCommand"),
    ("id", ["int"], "QUndoCommand"),
    ("mergeWith", ["bool", "const QUndoCommand*"], "QUndoCommand"),
]

# Shell constructors: parameter types with their defaults, in the generator's order.
SHELL_CONSTRUCTORS = {
    "QAction": [[("QObject*", "nullptr")], [("const QString&", None), ("QObject*", "nullptr")],
                [("const QIcon&", None), ("const QString&", None), ("QObject*", "nullptr")]],
    "QActionGroup": [[("QObject*", None)]],   # no parentless form: QActionGroup(None) is one
    "QWidgetAction": [[("QObject*", None)]],
    "QShortcut": [
        [("QObject*", None)],
        [("const QKeySequence&", None), ("QObject*", None), ("const char*", "nullptr"), ("const char*", "nullptr"),
         ("Qt::ShortcutContext", "Qt::WindowShortcut")],
        [("QKeySequence::StandardKey", None), ("QObject*", None), ("const char*", "nullptr"),
         ("const char*", "nullptr"), ("Qt::ShortcutContext", "Qt::WindowShortcut")],
    ],
    "QUndoCommand": [[("QUndoCommand*", "nullptr")], [("const QString&", None), ("QUndoCommand*", "nullptr")]],
    "QUndoStack": [[("QObject*", "nullptr")]],
    "QUndoGroup": [[("QObject*", "nullptr")]],
    "QDrag": [[("QObject*", None)]],
    "QSystemTrayIcon": [[("QObject*", "nullptr")], [("const QIcon&", None), ("QObject*", "nullptr")]],
}

# Re-declared enums: class -> {enum: keys in value order from 0}.
ENUMS = {
    "QAction": {"ActionEvent": ["Trigger", "Hover"]},
    "QSystemTrayIcon": {"ActivationReason": ["Unknown", "Context", "DoubleClick", "Trigger", "MiddleClick"],
                        "MessageIcon": ["NoIcon", "Information", "Warning", "Critical"]},
}
