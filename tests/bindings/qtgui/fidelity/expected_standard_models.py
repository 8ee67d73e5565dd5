"""Reference wrapper slot lists, shells and enums of the standard item and its model, the
file icon providers and the file system model (written against Qt 6.11), and the
differences the installed Qt 6.4.2 and this binding explain. Entries as in
tests/bindings/qtcore/fidelity/expected_slots.py: a slot name, or "name (n)" for n
consecutive meta methods of that name."""

EXPECTED = {
    "QStandardItem": [
        "new_QStandardItem (6)", "delete_QStandardItem", "accessibleDescription", "accessibleText",
        "appendColumn", "appendRow (2)", "appendRows", "background", "checkState", "child (2)", "clearData",
        "clone", "py_q_clone", "column", "columnCount", "data (2)", "py_q_data (2)", "emitDataChanged", "flags",
        "font", "foreground", "hasChildren", "icon", "index", "insertColumn", "insertColumns", "insertRow (2)",
        "insertRows (2)", "isAutoTristate", "isCheckable", "isDragEnabled", "isDropEnabled", "isEditable",
        "isEnabled", "isSelectable", "isUserTristate", "model", "multiData", "py_q_multiData", "parent", "read",
        "py_q_read", "removeColumn", "removeColumns", "removeRow", "removeRows", "row", "rowCount",
        "setAccessibleDescription", "setAccessibleText", "setAutoTristate", "setBackground", "setCheckState",
        "setCheckable", "setChild (2)", "setColumnCount", "setData (2)", "py_q_setData (2)", "setDragEnabled",
        "setDropEnabled", "setEditable", "setEnabled", "setFlags", "setFont", "setForeground", "setIcon",
        "setRowCount", "setSelectable", "setSizeHint", "setStatusTip", "setText", "setTextAlignment",
        "setToolTip", "setUserTristate", "setWhatsThis", "sizeHint", "sortChildren (2)", "statusTip",
        "takeChild (2)", "takeColumn", "takeRow", "text", "textAlignment", "toolTip", "type", "py_q_type",
        "whatsThis", "write", "py_q_write",
    ],
    "QStandardItemModel": [
        "new_QStandardItemModel (4)", "delete_QStandardItemModel", "appendColumn", "appendRow (2)", "clear",
        "py_q_clearItemData", "py_q_columnCount (2)", "py_q_data (2)", "dropMimeData", "py_q_dropMimeData", "findItems (3)",
        "py_q_flags", "py_q_hasChildren (2)", "py_q_headerData (2)", "horizontalHeaderItem", "py_q_index (2)",
        "indexFromItem", "insertColumn", "py_q_insertColumns (2)", "insertRow (2)", "py_q_insertRows (2)",
        "invisibleRootItem", "item (2)", "py_q_itemData", "itemFromIndex", "itemPrototype", "py_q_mimeData",
        "py_q_mimeTypes", "py_q_multiData", "py_q_parent", "py_q_removeColumns (2)", "py_q_removeRows (2)",
        "py_q_roleNames", "py_q_rowCount (2)", "setColumnCount", "py_q_setData (2)", "py_q_setHeaderData (2)",
        "setHorizontalHeaderItem", "setHorizontalHeaderLabels", "setItem (2)", "py_q_setItemData",
        "setItemPrototype", "setItemRoleNames", "setRowCount", "setSortRole", "setVerticalHeaderItem",
        "setVerticalHeaderLabels", "py_q_sort (2)", "sortRole", "py_q_supportedDropActions", "takeColumn",
        "takeHorizontalHeaderItem", "takeItem (2)", "takeRow", "takeVerticalHeaderItem", "verticalHeaderItem",
    ],
    "QAbstractFileIconProvider": [
        "new_QAbstractFileIconProvider", "delete_QAbstractFileIconProvider", "icon", "py_q_icon", "icon",
        "py_q_icon", "options", "py_q_options", "setOptions", "py_q_setOptions", "type", "py_q_type",
    ],
    "QFileIconProvider": ["new_QFileIconProvider", "delete_QFileIconProvider", "py_q_icon (2)"],
    "QFileSystemModel": [
        "new_QFileSystemModel (2)", "delete_QFileSystemModel", "py_q_canFetchMore", "py_q_columnCount (2)",
        "py_q_data (2)", "py_q_dropMimeData", "py_q_event", "py_q_fetchMore", "fileIcon", "fileInfo", "fileName",
        "filePath", "filter", "py_q_flags", "py_q_hasChildren (2)", "py_q_headerData (2)", "iconProvider",
        "index (2)", "py_q_index (2)", "isDir", "isReadOnly", "lastModified (2)", "py_q_mimeData",
        "py_q_mimeTypes", "mkdir", "myComputer (2)", "nameFilterDisables", "nameFilters", "options",
        "py_q_parent", "permissions", "remove", "resolveSymlinks", "rmdir", "py_q_roleNames", "rootDirectory",
        "rootPath", "py_q_rowCount (2)", "py_q_setData (2)", "setFilter", "setIconProvider",
        "setNameFilterDisables", "setNameFilters", "setOption (2)", "setOptions", "setReadOnly",
        "setResolveSymlinks", "setRootPath", "py_q_sibling", "size", "py_q_sort (2)",
        "py_q_supportedDropActions", "testOption", "py_q_timerEvent", "type",
    ],
}

# (class, reference entry, generated entry or None, reason); None as reference entry appends.
QT64_DIFFERENCES = [
    ("QFileSystemModel", "lastModified (2)", "lastModified",
     "Qt 6.4 has no QFileSystemModel::lastModified(const QModelIndex&, const QTimeZone&)"),
    # Qt's inline fileName reads the display role; the hand-written slots read the roles the
    # model keeps the name and icon under, and hand-written slots come last.
    ("QFileSystemModel", "fileIcon", None, "hand-written, after the generated slots"),
    ("QFileSystemModel", "fileName", None, "hand-written, after the generated slots"),
    ("QFileSystemModel", None, "fileIcon", "hand-written: the index's model answers role 1"),
    ("QFileSystemModel", None, "fileName", "hand-written: the index's model answers role 258"),
] + [
    # The header items made of texts are shells, which learn of their end (hand-written, last).
    ("QStandardItemModel", name, None, "hand-written, after the generated slots")
    for name in ("setHorizontalHeaderLabels", "setVerticalHeaderLabels")
] + [
    ("QStandardItemModel", None, name, "hand-written: the header items made are shells")
    for name in ("setHorizontalHeaderLabels", "setVerticalHeaderLabels")
] + [
    # A model made from Python makes shells of its own cells through a prototype Python does not
    # see, and clear() lets go of the root item's wrapper (hand-written, last; the list counts a
    # hand-written constructor once).
    ("QStandardItemModel", "new_QStandardItemModel (4)", "new_QStandardItemModel (2)", "hand-written constructors"),
] + [
    ("QStandardItemModel", name, None, "hand-written, after the generated slots")
    for name in ("clear", "itemPrototype", "setItemPrototype")
] + [
    ("QStandardItemModel", None, name, "hand-written: the model's shell prototype stays Python's secret")
    for name in ("itemPrototype", "setItemPrototype")
] + [
    ("QStandardItemModel", None, "clear", "hand-written: the replaced root item's wrapper lets go"),
]

# Re-declared enums: class -> {enum: [(key, value)]}; flags types: class -> {flags: enum}.
ENUMS = {
    "QStandardItem": {"ItemType": [("Type", 0), ("UserType", 1000)]},
    "QAbstractFileIconProvider": {
        "IconType": [("Computer", 0), ("Desktop", 1), ("Trashcan", 2), ("Network", 3), ("Drive", 4),
                     ("Folder", 5), ("File", 6)],
        "Option": [("DontUseCustomDirectoryIcons", 1)],
    },
    "QFileSystemModel": {
        "Option": [("DontWatchForChanges", 1), ("DontResolveSymlinks", 2), ("DontUseCustomDirectoryIcons", 4)],
        # The reference has FileInfoRole 252 second: Qt 6.4 lacks it.
        "Roles": [("FileIconRole", 1), ("FilePathRole", 257), ("FileNameRole", 258), ("FilePermissions", 259)],
    },
}
FLAGS_TYPES = {"QAbstractFileIconProvider": ["Options"], "QFileSystemModel": ["Options"]}

# The routed functions each model implements itself (its own fallback); the others fall back
# to QAbstractItemModel's, or QObject's for the QObject five.
OWN_IMPLEMENTATIONS = {
    "QStandardItemModel": {
        "index", "parent", "rowCount", "columnCount", "hasChildren", "data", "setData", "headerData",
        "setHeaderData", "itemData", "setItemData", "clearItemData", "mimeTypes", "mimeData", "dropMimeData",
        "supportedDropActions", "insertRows", "insertColumns", "removeRows", "removeColumns", "flags", "sort",
        "roleNames", "multiData",
    },
    "QFileSystemModel": {
        "event", "timerEvent", "index", "parent", "sibling", "rowCount", "columnCount", "hasChildren", "data",
        "setData", "headerData", "mimeTypes", "mimeData", "dropMimeData", "supportedDropActions", "fetchMore",
        "canFetchMore", "flags", "sort", "roleNames",
    },
}

STANDARD_ITEM_OVERRIDES = [
    ("data", ["QVariant", "int"]),
    ("multiData", ["", "QModelRoleDataSpan"]),
    ("setData", ["", "const QVariant&", "int"]),
    ("clone", ["QStandardItem*"]),
    ("type", ["int"]),
    ("read", ["", "QDataStream&"]),
    ("write", ["", "QDataStream&"]),
]

PROVIDER_OVERRIDES = [
    ("icon", ["QIcon", "QAbstractFileIconProvider::IconType"]),
    ("icon", ["QIcon", "const QFileInfo&"]),
    ("type", ["QString", "const QFileInfo&"]),
    ("setOptions", ["", "QAbstractFileIconProvider::Options"]),
    ("options", ["QAbstractFileIconProvider::Options"]),
]
