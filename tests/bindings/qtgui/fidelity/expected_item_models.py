"""Reference wrapper slot lists of the selection, table, proxy and string list model classes
(written against Qt 6.11), their shells' own virtuals beyond the model set, and the
differences the installed Qt 6.4.2 explains. Entries as in
tests/bindings/qtcore/fidelity/expected_slots.py: a slot name, or "name (n)" for n
consecutive meta methods of that name."""

from fidelity import list_element_members, own_slots_of_reimplementations

EXPECTED = {
    "QItemSelectionRange": [
        "new_QItemSelectionRange (4)", "delete_QItemSelectionRange", "bottom", "bottomRight", "contains (2)",
        "height", "indexes", "intersected", "intersects", "isEmpty", "isValid", "left", "model", "__ne__", "__eq__",
        "parent", "right", "swap", "top", "topLeft", "width", "py_toString", "__nonzero__",
    ],
    "QItemSelection": [
        "new_QItemSelection", "delete_QItemSelection", "append", "capacity", "clear", "constFirst", "constLast",
        "contains", "count", "empty", "first (2)", "static_QItemSelection_fromVector", "indexes", "isEmpty",
        "isSharedWith", "last (2)", "length", "static_QItemSelection_maxSize", "max_size", "merge", "mid (2)", "move",
        "pop_back", "pop_front", "remove (2)", "removeAt", "removeFirst", "removeLast", "reserve", "resize",
        "resizeForOverwrite", "select", "shrink_to_fit", "size", "sliced (2)", "static_QItemSelection_split",
        "squeeze", "swap", "swapItemsAt", "takeAt", "toList", "toVector", "value", "__nonzero__",
    ],
    "QItemSelectionModel": [
        "new_QItemSelectionModel (3)", "delete_QItemSelectionModel", "py_q_clear", "py_q_clearCurrentIndex",
        "columnIntersectsSelection (2)", "currentIndex", "emitSelectionChanged", "hasSelection",
        "isColumnSelected (2)", "isRowSelected (2)", "isSelected", "model", "py_q_reset",
        "rowIntersectsSelection (2)", "py_q_select (2)", "selectedColumns (2)", "selectedIndexes",
        "selectedRows (2)", "selection", "py_q_setCurrentIndex", "setModel",
    ],
    "QAbstractTableModel": [
        "new_QAbstractTableModel (2)", "delete_QAbstractTableModel", "py_q_dropMimeData", "py_q_flags",
        "py_q_index (2)", "py_q_sibling",
    ],
    "QAbstractProxyModel": [
        "new_QAbstractProxyModel (2)", "delete_QAbstractProxyModel", "py_q_buddy", "py_q_canDropMimeData",
        "py_q_canFetchMore", "py_q_clearItemData", "createSourceIndex", "py_q_data (2)", "py_q_dropMimeData",
        "py_q_fetchMore", "py_q_flags", "py_q_hasChildren (2)", "py_q_headerData (2)", "py_q_itemData",
        "mapFromSource", "py_q_mapFromSource", "mapSelectionFromSource", "py_q_mapSelectionFromSource",
        "mapSelectionToSource", "py_q_mapSelectionToSource", "mapToSource", "py_q_mapToSource", "py_q_mimeData",
        "py_q_mimeTypes", "py_q_revert", "py_q_roleNames", "py_q_setData (2)", "py_q_setHeaderData (2)",
        "py_q_setItemData", "setSourceModel", "py_q_setSourceModel", "py_q_sibling", "py_q_sort (2)",
        "sourceModel", "py_q_span", "py_q_submit", "py_q_supportedDragActions", "py_q_supportedDropActions",
    ],
    "QSortFilterProxyModel": [
        "new_QSortFilterProxyModel (2)", "delete_QSortFilterProxyModel", "autoAcceptChildRows", "beginFilterChange",
        "py_q_buddy", "py_q_canFetchMore", "py_q_columnCount (2)", "py_q_data (2)", "py_q_dropMimeData",
        "dynamicSortFilter", "py_q_fetchMore", "filterAcceptsColumn", "py_q_filterAcceptsColumn",
        "filterAcceptsRow", "py_q_filterAcceptsRow", "filterCaseSensitivity", "filterKeyColumn",
        "filterRegularExpression", "filterRole", "py_q_flags", "py_q_hasChildren (2)", "py_q_headerData (2)",
        "py_q_index (2)", "py_q_insertColumns (2)", "py_q_insertRows (2)", "invalidateColumnsFilter",
        "invalidateFilter", "invalidateRowsFilter", "isRecursiveFilteringEnabled", "isSortLocaleAware", "lessThan",
        "py_q_lessThan", "py_q_mapFromSource", "py_q_mapSelectionFromSource", "py_q_mapSelectionToSource",
        "py_q_mapToSource", "py_q_match (3)", "py_q_mimeData", "py_q_mimeTypes", "py_q_parent",
        "py_q_removeColumns (2)", "py_q_removeRows (2)", "py_q_rowCount (2)", "setAutoAcceptChildRows",
        "py_q_setData (2)", "setDynamicSortFilter", "setFilterCaseSensitivity", "setFilterKeyColumn",
        "setFilterRole", "py_q_setHeaderData (2)", "setRecursiveFilteringEnabled", "setSortCaseSensitivity",
        "setSortLocaleAware", "setSortRole", "py_q_setSourceModel", "py_q_sibling", "py_q_sort (2)",
        "sortCaseSensitivity", "sortColumn", "sortOrder", "sortRole", "py_q_span", "py_q_supportedDropActions",
    ],
    "QConcatenateTablesProxyModel": [
        "new_QConcatenateTablesProxyModel (2)", "delete_QConcatenateTablesProxyModel", "addSourceModel",
        "py_q_canDropMimeData", "py_q_columnCount (2)", "py_q_data (2)", "py_q_dropMimeData", "py_q_flags",
        "py_q_headerData (2)", "py_q_index (2)", "py_q_itemData", "mapFromSource", "mapToSource", "py_q_mimeData",
        "py_q_mimeTypes", "py_q_parent", "removeSourceModel", "py_q_roleNames", "py_q_rowCount (2)",
        "py_q_setData (2)", "py_q_setItemData", "sourceModels", "py_q_span",
    ],
    "QTransposeProxyModel": [
        "new_QTransposeProxyModel (2)", "delete_QTransposeProxyModel", "py_q_columnCount (2)",
        "py_q_headerData (2)", "py_q_index (2)", "py_q_insertColumns (2)", "py_q_insertRows (2)", "py_q_itemData",
        "py_q_mapFromSource", "py_q_mapToSource", "py_q_moveColumns", "py_q_moveRows", "py_q_parent",
        "py_q_removeColumns (2)", "py_q_removeRows (2)", "py_q_rowCount (2)", "py_q_setHeaderData (2)",
        "py_q_setItemData", "py_q_setSourceModel", "py_q_sort (2)", "py_q_span",
    ],
    "QStringListModel": [
        "new_QStringListModel (4)", "delete_QStringListModel", "py_q_clearItemData", "py_q_data (2)", "py_q_flags",
        "py_q_insertRows (2)", "py_q_itemData", "py_q_moveRows", "py_q_removeRows (2)", "py_q_rowCount (2)",
        "py_q_setData (2)", "py_q_setItemData", "setStringList", "py_q_sibling", "py_q_sort (2)", "stringList",
        "py_q_supportedDropActions",
    ],
}

# The model shells' overrides are QtCore's model set (ITEM_MODEL_OVERRIDES) less the virtuals
# the class makes private, followed by these of the class's own (or a proxy's).
PRIVATE = {
    "QAbstractTableModel": ["parent", "hasChildren"],
    "QStringListModel": ["parent", "columnCount", "hasChildren"],
}
PROXY_OWN = [
    ("setSourceModel", ["", "QAbstractItemModel*"]),
    ("mapToSource", ["QModelIndex", "const QModelIndex&"]),
    ("mapFromSource", ["QModelIndex", "const QModelIndex&"]),
    ("mapSelectionToSource", ["QItemSelection", "const QItemSelection&"]),
    ("mapSelectionFromSource", ["QItemSelection", "const QItemSelection&"]),
]
OWN_OVERRIDES = {
    "QAbstractTableModel": [],
    "QStringListModel": [],
    "QConcatenateTablesProxyModel": [],
    "QAbstractProxyModel": PROXY_OWN,
    "QTransposeProxyModel": PROXY_OWN,
    "QSortFilterProxyModel": PROXY_OWN + [
        ("filterAcceptsRow", ["bool", "int", "const QModelIndex&"]),
        ("filterAcceptsColumn", ["bool", "int", "const QModelIndex&"]),
        ("lessThan", ["bool", "const QModelIndex&", "const QModelIndex&"]),
    ],
}
# The pure virtuals each shell answers with a default value when Python has no method.
PURE = {
    "QAbstractTableModel": ["rowCount", "columnCount", "data"],
    "QAbstractProxyModel": ["index", "parent", "rowCount", "columnCount", "mapToSource", "mapFromSource"],
}
SELECTION_MODEL_OVERRIDES = [
    ("setCurrentIndex", ["", "const QModelIndex&", "QItemSelectionModel::SelectionFlags"]),
    ("select", ["", "const QModelIndex&", "QItemSelectionModel::SelectionFlags"]),
    ("select", ["", "const QItemSelection&", "QItemSelectionModel::SelectionFlags"]),
    ("clear", [""]),
    ("reset", [""]),
    ("clearCurrentIndex", [""]),
]
SELECTION_FLAG_KEYS = [
    ("NoUpdate", 0), ("Clear", 1), ("Select", 2), ("Deselect", 4), ("Toggle", 8), ("Current", 16), ("Rows", 32),
    ("Columns", 64), ("SelectCurrent", 18), ("ToggleCurrent", 24), ("ClearAndSelect", 3),
]

# (class, reference entry, generated entry or None, reason).
QT64_DIFFERENCES = [
    ("QItemSelection", "static_QItemSelection_maxSize", None, "QList::maxSize is newer than Qt 6.4"),
    ("QItemSelection", "max_size", None, "QList::max_size is newer than Qt 6.4"),
    ("QItemSelection", "resizeForOverwrite", None, "QList::resizeForOverwrite is newer than Qt 6.4"),
    ("QSortFilterProxyModel", "beginFilterChange", None, "newer than Qt 6.4 (with the Direction enum)"),
    ("QConcatenateTablesProxyModel", "py_q_roleNames", None, "Qt 6.4's class does not reimplement roleNames"),
]
# Lists take one element where QList does, and compare by value as C++ does.
QT64_DIFFERENCES += list_element_members("QItemSelection", [
    ("append", "append (2)"),
    ("move", ["move", "__ne__", "__eq__"]),
    ("pop_front", ["pop_front", "prepend", "push_back", "push_front"]),
    ("value", "value (2)"),
])

QT64_DIFFERENCES += own_slots_of_reimplementations([
    ("QAbstractTableModel", "dropMimeData"),
])
