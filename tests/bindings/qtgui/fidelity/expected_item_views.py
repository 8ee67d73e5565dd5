"""Reference wrapper slot lists, shell overrides, re-declared enums and markers of the item
views: the abstract item view and the list, tree, table, header, column and undo views (written
against Qt 6.11), and the differences the installed Qt 6.4.2 explains. Entries as in
expected_actions.py: a slot name, or "name (n)" for n consecutive meta methods of that name
(overloads and default-argument clones)."""
from expected_main_windows import FALLBACK_CHAINS as CONTAINER_CHAINS, SCROLL_AREA_SET
from expected_widgets import WIDGET_SET as WIDGET_SHELL

EXPECTED = {
    "QAbstractItemView": [
        "new_QAbstractItemView (2)", "delete_QAbstractItemView", "alternatingRowColors", "autoScrollMargin",
        "py_q_closeEditor", "closePersistentEditor", "py_q_commitData", "py_q_currentChanged", "currentIndex",
        "py_q_dataChanged (2)", "defaultDropAction", "dirtyRegionOffset", "doAutoScroll", "py_q_doItemsLayout",
        "dragDropMode", "dragDropOverwriteMode", "dragEnabled", "py_q_dragEnterEvent", "py_q_dragLeaveEvent",
        "py_q_dragMoveEvent", "py_q_dropEvent", "dropIndicatorPosition", "edit", "py_q_edit", "editTriggers",
        "py_q_editorDestroyed", "py_q_event", "py_q_eventFilter", "executeDelayedItemsLayout", "py_q_focusInEvent",
        "py_q_focusNextPrevChild", "py_q_focusOutEvent", "hasAutoScroll", "horizontalOffset",
        "py_q_horizontalOffset", "horizontalScrollMode", "py_q_horizontalScrollbarAction",
        "py_q_horizontalScrollbarValueChanged", "iconSize", "indexAt", "py_q_indexAt", "indexWidget",
        "initViewItemOption", "py_q_initViewItemOption", "py_q_inputMethodEvent", "py_q_inputMethodQuery",
        "isIndexHidden", "py_q_isIndexHidden", "isPersistentEditorOpen", "itemDelegate (2)", "itemDelegateForColumn",
        "itemDelegateForIndex", "py_q_itemDelegateForIndex", "itemDelegateForRow", "py_q_keyPressEvent",
        "keyboardSearch", "py_q_keyboardSearch", "keyboardSearchFlags", "model", "py_q_mouseDoubleClickEvent",
        "py_q_mouseMoveEvent", "py_q_mousePressEvent", "py_q_mouseReleaseEvent", "moveCursor", "py_q_moveCursor",
        "openPersistentEditor", "py_q_reset", "resetHorizontalScrollMode", "resetVerticalScrollMode",
        "py_q_resizeEvent", "rootIndex", "py_q_rowsAboutToBeRemoved", "py_q_rowsInserted",
        "scheduleDelayedItemsLayout", "scrollDirtyRegion", "scrollTo (2)", "py_q_scrollTo (2)", "py_q_selectAll",
        "selectedIndexes", "py_q_selectedIndexes", "selectionBehavior", "py_q_selectionChanged",
        "selectionCommand (2)", "py_q_selectionCommand (2)", "selectionMode", "selectionModel",
        "setAlternatingRowColors", "setAutoScroll", "setAutoScrollMargin", "setDefaultDropAction", "setDirtyRegion",
        "setDragDropMode", "setDragDropOverwriteMode", "setDragEnabled", "setDropIndicatorShown", "setEditTriggers",
        "setHorizontalScrollMode", "setIconSize", "setIndexWidget", "setItemDelegate", "setItemDelegateForColumn",
        "setItemDelegateForRow", "setKeyboardSearchFlags", "setModel", "py_q_setModel", "py_q_setRootIndex",
        "setSelection", "py_q_setSelection", "setSelectionBehavior", "setSelectionMode", "setSelectionModel",
        "py_q_setSelectionModel", "setState", "setTabKeyNavigation", "setTextElideMode", "setUpdateThreshold",
        "setVerticalScrollMode", "showDropIndicator", "sizeHintForColumn", "py_q_sizeHintForColumn",
        "sizeHintForIndex", "sizeHintForRow", "py_q_sizeHintForRow", "startAutoScroll", "startDrag",
        "py_q_startDrag", "state", "stopAutoScroll", "tabKeyNavigation", "textElideMode", "py_q_timerEvent",
        "py_q_updateEditorData", "py_q_updateEditorGeometries", "py_q_updateGeometries", "updateThreshold",
        "verticalOffset", "py_q_verticalOffset", "verticalScrollMode", "py_q_verticalScrollbarAction",
        "py_q_verticalScrollbarValueChanged", "py_q_viewportEvent", "py_q_viewportSizeHint", "visualRect",
        "py_q_visualRect", "visualRegionForSelection", "py_q_visualRegionForSelection",
    ],
    "QListView": [
        "new_QListView (2)", "delete_QListView", "batchSize", "clearPropertyFlags", "contentsSize",
        "py_q_currentChanged", "py_q_dataChanged (2)", "py_q_doItemsLayout", "py_q_dragLeaveEvent",
        "py_q_dragMoveEvent", "py_q_dropEvent", "py_q_event", "flow", "gridSize", "py_q_horizontalOffset",
        "py_q_indexAt", "py_q_initViewItemOption", "py_q_isIndexHidden", "isRowHidden", "isSelectionRectVisible",
        "isWrapping", "itemAlignment", "layoutMode", "modelColumn", "py_q_mouseMoveEvent", "py_q_mouseReleaseEvent",
        "py_q_moveCursor", "movement", "py_q_paintEvent", "rectForIndex", "py_q_reset", "resizeContents",
        "py_q_resizeEvent", "resizeMode", "py_q_rowsAboutToBeRemoved", "py_q_rowsInserted", "py_q_scrollContentsBy",
        "py_q_scrollTo (2)", "py_q_selectedIndexes", "py_q_selectionChanged", "setBatchSize", "setFlow",
        "setGridSize", "setItemAlignment", "setLayoutMode", "setModelColumn", "setMovement", "setPositionForIndex",
        "setResizeMode", "py_q_setRootIndex", "setRowHidden", "py_q_setSelection", "setSelectionRectVisible",
        "setSpacing", "setUniformItemSizes", "setViewMode", "setWordWrap", "setWrapping", "spacing",
        "py_q_startDrag", "py_q_timerEvent", "uniformItemSizes", "py_q_updateGeometries", "py_q_verticalOffset",
        "viewMode", "py_q_viewportSizeHint", "py_q_visualRect", "py_q_visualRegionForSelection", "py_q_wheelEvent",
        "wordWrap",
    ],
    "QTreeView": [
        "new_QTreeView (2)", "delete_QTreeView", "allColumnsShowFocus", "autoExpandDelay", "py_q_changeEvent",
        "columnAt", "columnViewportPosition", "columnWidth", "py_q_currentChanged", "py_q_dataChanged (2)",
        "py_q_doItemsLayout", "py_q_dragMoveEvent", "drawBranches", "py_q_drawBranches", "drawRow", "py_q_drawRow",
        "drawTree", "expandsOnDoubleClick", "header", "py_q_horizontalOffset", "py_q_horizontalScrollbarAction",
        "indentation", "indexAbove", "py_q_indexAt", "indexBelow", "indexRowSizeHint", "isAnimated",
        "isColumnHidden", "isExpanded", "isFirstColumnSpanned", "isHeaderHidden", "py_q_isIndexHidden",
        "isRowHidden", "isSortingEnabled", "itemsExpandable", "py_q_keyPressEvent", "py_q_keyboardSearch",
        "py_q_mouseDoubleClickEvent", "py_q_mouseMoveEvent", "py_q_mousePressEvent", "py_q_mouseReleaseEvent",
        "py_q_moveCursor", "py_q_paintEvent", "py_q_reset", "resetIndentation", "rootIsDecorated", "rowHeight",
        "py_q_rowsAboutToBeRemoved", "py_q_rowsInserted", "py_q_scrollContentsBy", "py_q_scrollTo (2)",
        "py_q_selectAll", "py_q_selectedIndexes", "py_q_selectionChanged", "setAllColumnsShowFocus", "setAnimated",
        "setAutoExpandDelay", "setColumnHidden", "setColumnWidth", "setExpanded", "setExpandsOnDoubleClick",
        "setFirstColumnSpanned", "setHeader", "setHeaderHidden", "setIndentation", "setItemsExpandable",
        "py_q_setModel", "py_q_setRootIndex", "setRootIsDecorated", "setRowHidden", "py_q_setSelection",
        "py_q_setSelectionModel", "setSortingEnabled", "setTreePosition", "setUniformRowHeights", "setWordWrap",
        "py_q_sizeHintForColumn", "py_q_timerEvent", "treePosition", "uniformRowHeights", "py_q_updateGeometries",
        "py_q_verticalOffset", "py_q_verticalScrollbarValueChanged", "py_q_viewportEvent", "py_q_viewportSizeHint",
        "py_q_visualRect", "py_q_visualRegionForSelection", "wordWrap",
    ],
    "QTableView": [
        "new_QTableView (2)", "delete_QTableView", "clearSpans", "columnAt", "columnSpan", "columnViewportPosition",
        "columnWidth", "py_q_currentChanged", "py_q_doItemsLayout", "py_q_dropEvent", "gridStyle",
        "horizontalHeader", "py_q_horizontalOffset", "py_q_horizontalScrollbarAction", "py_q_indexAt",
        "py_q_initViewItemOption", "isColumnHidden", "isCornerButtonEnabled", "py_q_isIndexHidden", "isRowHidden",
        "isSortingEnabled", "py_q_moveCursor", "py_q_paintEvent", "rowAt", "rowHeight", "rowSpan",
        "rowViewportPosition", "py_q_scrollContentsBy", "py_q_scrollTo (2)", "py_q_selectedIndexes",
        "py_q_selectionChanged", "setColumnHidden", "setColumnWidth", "setCornerButtonEnabled", "setGridStyle",
        "setHorizontalHeader", "py_q_setModel", "py_q_setRootIndex", "setRowHeight", "setRowHidden",
        "py_q_setSelection", "py_q_setSelectionModel", "setSortingEnabled", "setSpan", "setVerticalHeader",
        "setWordWrap", "showGrid", "py_q_sizeHintForColumn", "py_q_sizeHintForRow", "py_q_timerEvent",
        "py_q_updateGeometries", "verticalHeader", "py_q_verticalOffset", "py_q_verticalScrollbarAction",
        "py_q_viewportSizeHint", "py_q_visualRect", "py_q_visualRegionForSelection", "wordWrap",
    ],
    "QHeaderView": [
        "new_QHeaderView (2)", "delete_QHeaderView", "cascadingSectionResizes", "count", "py_q_currentChanged",
        "py_q_dataChanged (2)", "defaultAlignment", "defaultSectionSize", "py_q_doItemsLayout", "py_q_event",
        "hiddenSectionCount", "hideSection", "highlightSections", "py_q_horizontalOffset", "py_q_indexAt",
        "initStyleOption", "py_q_initStyleOption", "initStyleOptionForIndex", "py_q_initStyleOptionForIndex",
        "initialize", "initializeSections (2)", "isFirstSectionMovable", "py_q_isIndexHidden", "isSectionHidden",
        "isSortIndicatorClearable", "isSortIndicatorShown", "length", "logicalIndex", "logicalIndexAt (3)",
        "maximumSectionSize", "minimumSectionSize", "py_q_mouseDoubleClickEvent", "py_q_mouseMoveEvent",
        "py_q_mousePressEvent", "py_q_mouseReleaseEvent", "py_q_moveCursor", "moveSection", "offset", "orientation",
        "py_q_paintEvent", "paintSection", "py_q_paintSection", "py_q_reset", "resetDefaultSectionSize",
        "resizeContentsPrecision", "resizeSection", "resizeSections", "restoreState", "py_q_rowsInserted",
        "saveState", "py_q_scrollContentsBy", "py_q_scrollTo", "sectionPosition", "sectionResizeMode", "sectionSize",
        "sectionSizeFromContents", "py_q_sectionSizeFromContents", "sectionSizeHint", "sectionViewportPosition",
        "sectionsClickable", "sectionsHidden", "sectionsMovable", "sectionsMoved", "setCascadingSectionResizes",
        "setDefaultAlignment", "setDefaultSectionSize", "setFirstSectionMovable", "setHighlightSections",
        "setMaximumSectionSize", "setMinimumSectionSize", "py_q_setModel", "setResizeContentsPrecision",
        "setSectionHidden", "setSectionResizeMode (2)", "setSectionsClickable", "setSectionsMovable",
        "py_q_setSelection", "setSortIndicator", "setSortIndicatorClearable", "setSortIndicatorShown",
        "setStretchLastSection", "py_q_setVisible", "showSection", "py_q_sizeHint", "sortIndicatorOrder",
        "sortIndicatorSection", "stretchLastSection", "stretchSectionCount", "swapSections", "py_q_updateGeometries",
        "py_q_verticalOffset", "py_q_viewportEvent", "visualIndex", "visualIndexAt", "py_q_visualRect",
        "py_q_visualRegionForSelection",
    ],
    "QColumnView": [
        "new_QColumnView (2)", "delete_QColumnView", "columnWidths", "createColumn", "py_q_createColumn",
        "py_q_currentChanged", "py_q_horizontalOffset", "py_q_indexAt", "initializeColumn", "isPreviewColumnVisible",
        "py_q_isIndexHidden", "py_q_moveCursor", "previewWidget", "py_q_resizeEvent", "resizeGripsVisible",
        "py_q_rowsInserted", "py_q_scrollContentsBy", "py_q_scrollTo (2)", "py_q_selectAll", "setColumnWidths",
        "py_q_setModel", "setPreviewColumnVisible", "setPreviewWidget", "setResizeGripsVisible", "py_q_setRootIndex",
        "py_q_setSelection", "py_q_setSelectionModel", "py_q_sizeHint", "py_q_verticalOffset", "py_q_visualRect",
        "py_q_visualRegionForSelection",
    ],
    "QUndoView": [
        "new_QUndoView (6)", "delete_QUndoView", "cleanIcon", "emptyLabel", "group", "setCleanIcon", "setEmptyLabel",
        "stack",
    ],}

# (class, reference entry, our entry or None, reason)
QT64_DIFFERENCES = [
    ("QAbstractItemView", "keyboardSearchFlags", None, "QAbstractItemView::keyboardSearchFlags is newer than Qt 6.4"),
    ("QAbstractItemView", "setKeyboardSearchFlags", None,
     "QAbstractItemView::setKeyboardSearchFlags is newer than Qt 6.4"),
    ("QAbstractItemView", "updateThreshold", None, "QAbstractItemView::updateThreshold is newer than Qt 6.4"),
    ("QAbstractItemView", "setUpdateThreshold", None, "QAbstractItemView::setUpdateThreshold is newer than Qt 6.4"),
    ("QTableView", "py_q_dropEvent", None, "Qt 6.4's QTableView has no dropEvent of its own"),
    ("QColumnView", "isPreviewColumnVisible", None, "QColumnView::isPreviewColumnVisible is newer than Qt 6.4"),
    ("QColumnView", "setPreviewColumnVisible", None, "QColumnView::setPreviewColumnVisible is newer than Qt 6.4"),
    # A Qt slot taking a pointer gets a wrapper slot, where None is refused unless the rules let it pass.
    ("QAbstractItemView", "py_q_closeEditor", ["closeEditor", "py_q_closeEditor"], "a Qt slot taking a pointer gets a wrapper slot"),
    ("QAbstractItemView", "py_q_commitData", ["commitData", "py_q_commitData"], "a Qt slot taking a pointer gets a wrapper slot"),
    ("QAbstractItemView", "py_q_editorDestroyed", ["editorDestroyed", "py_q_editorDestroyed"], "a Qt slot taking a pointer gets a wrapper slot"),
    ("QUndoView", "stack", ["setGroup", "setStack", "stack"], "a Qt slot taking a pointer gets a wrapper slot"),
]

# The virtuals every item view shell routes, in the order of QAbstractItemView's virtual table:
# the widget set, QFrame's style option, QAbstractScrollArea's four and QAbstractItemView's own
# (Python name, type names).
WIDGET_NAMES = [(name, types) for name, types, _ in WIDGET_SHELL]
VIEW_SET = WIDGET_NAMES + SCROLL_AREA_SET + [
    ("setModel", ["", "QAbstractItemModel*"]),
    ("setSelectionModel", ["", "QItemSelectionModel*"]),
    ("keyboardSearch", ["", "const QString&"]),
    ("visualRect", ["QRect", "const QModelIndex&"]),
    ("scrollTo", ["", "const QModelIndex&", "QAbstractItemView::ScrollHint"]),
    ("indexAt", ["QModelIndex", "const QPoint&"]),
    ("sizeHintForRow", ["int", "int"]),
    ("sizeHintForColumn", ["int", "int"]),
    ("itemDelegateForIndex", ["QAbstractItemDelegate*", "const QModelIndex&"]),
    ("reset", [""]),
    ("setRootIndex", ["", "const QModelIndex&"]),
    ("doItemsLayout", [""]),
    ("selectAll", [""]),
    ("dataChanged", ["", "const QModelIndex&", "const QModelIndex&", "const QList<int >&"]),
    ("rowsInserted", ["", "const QModelIndex&", "int", "int"]),
    ("rowsAboutToBeRemoved", ["", "const QModelIndex&", "int", "int"]),
    ("selectionChanged", ["", "const QItemSelection&", "const QItemSelection&"]),
    ("currentChanged", ["", "const QModelIndex&", "const QModelIndex&"]),
    ("updateEditorData", [""]),
    ("updateEditorGeometries", [""]),
    ("updateGeometries", [""]),
    ("verticalScrollbarAction", ["", "int"]),
    ("horizontalScrollbarAction", ["", "int"]),
    ("verticalScrollbarValueChanged", ["", "int"]),
    ("horizontalScrollbarValueChanged", ["", "int"]),
    ("closeEditor", ["", "QWidget*", "QAbstractItemDelegate::EndEditHint"]),
    ("commitData", ["", "QWidget*"]),
    ("editorDestroyed", ["", "QObject*"]),
    ("moveCursor", ["QModelIndex", "QAbstractItemView::CursorAction", "Qt::KeyboardModifiers"]),
    ("horizontalOffset", ["int"]),
    ("verticalOffset", ["int"]),
    ("isIndexHidden", ["bool", "const QModelIndex&"]),
    ("setSelection", ["", "const QRect&", "QItemSelectionModel::SelectionFlags"]),
    ("visualRegionForSelection", ["QRegion", "const QItemSelection&"]),
    ("selectedIndexes", ["QList<QModelIndex >"]),
    ("edit", ["bool", "const QModelIndex&", "QAbstractItemView::EditTrigger", "QEvent*"]),
    ("selectionCommand", ["QItemSelectionModel::SelectionFlags", "const QModelIndex&", "const QEvent*"]),
    ("startDrag", ["", "Qt::DropActions"]),
    ("initViewItemOption", ["", "QStyleOptionViewItem*"]),
]
# The pure virtuals of QAbstractItemView: its shell answers them with value-initialised results.
PURE = {"visualRect", "scrollTo", "indexAt", "moveCursor", "horizontalOffset", "verticalOffset", "isIndexHidden",
        "setSelection", "visualRegionForSelection"}

# What a shell routes beyond the view set: (Python name, type names). The header view's
# initStyleOption is its QStyleOptionHeader form: the QStyleOptionFrame one is private in it.
SHELL_TAILS = {
    "QTreeView": [("drawRow", ["", "QPainter*", "const QStyleOptionViewItem&", "const QModelIndex&"]),
                  ("drawBranches", ["", "QPainter*", "const QRect&", "const QModelIndex&"])],
    "QHeaderView": [("paintSection", ["", "QPainter*", "const QRect&", "int"]),
                    ("sectionSizeFromContents", ["QSize", "int"]),
                    ("initStyleOptionForIndex", ["", "QStyleOptionHeader*", "int"]),
                    ("initStyleOption", ["", "QStyleOptionHeader*"])],
    "QColumnView": [("createColumn", ["QAbstractItemView*", "const QModelIndex&"])],
}

# The virtuals each class implements itself (its py_q_ slots), nearest class first: a shell
# override runs the implementation of the nearest class that has one, else the widget shell's.
SCROLL_AREA_CHAIN = CONTAINER_CHAINS["QAbstractScrollArea"]   # the scroll area's and the frame's
_SCROLL_AREA, _FRAME = SCROLL_AREA_CHAIN
_VIEW = ("QAbstractItemView", {
    "closeEditor", "commitData", "currentChanged", "dataChanged", "doItemsLayout", "dragEnterEvent", "dragLeaveEvent",
    "dragMoveEvent", "dropEvent", "edit", "editorDestroyed", "event", "eventFilter", "focusInEvent",
    "focusNextPrevChild", "focusOutEvent", "horizontalOffset", "horizontalScrollbarAction",
    "horizontalScrollbarValueChanged", "indexAt", "initViewItemOption", "inputMethodEvent", "inputMethodQuery",
    "isIndexHidden", "itemDelegateForIndex", "keyPressEvent", "keyboardSearch", "mouseDoubleClickEvent",
    "mouseMoveEvent", "mousePressEvent", "mouseReleaseEvent", "moveCursor", "reset", "resizeEvent",
    "rowsAboutToBeRemoved", "rowsInserted", "scrollTo", "selectAll", "selectedIndexes", "selectionChanged",
    "selectionCommand", "setModel", "setRootIndex", "setSelection", "setSelectionModel", "sizeHintForColumn",
    "sizeHintForRow", "startDrag", "timerEvent", "updateEditorData", "updateEditorGeometries", "updateGeometries",
    "verticalOffset", "verticalScrollbarAction", "verticalScrollbarValueChanged", "viewportEvent",
    "viewportSizeHint", "visualRect", "visualRegionForSelection"})
_LIST = ("QListView", {
    "currentChanged", "dataChanged", "doItemsLayout", "dragLeaveEvent", "dragMoveEvent", "dropEvent", "event",
    "horizontalOffset", "indexAt", "initViewItemOption", "isIndexHidden", "mouseMoveEvent", "mouseReleaseEvent",
    "moveCursor", "paintEvent", "reset", "resizeEvent", "rowsAboutToBeRemoved", "rowsInserted", "scrollContentsBy",
    "scrollTo", "selectedIndexes", "selectionChanged", "setRootIndex", "setSelection", "startDrag", "timerEvent",
    "updateGeometries", "verticalOffset", "viewportSizeHint", "visualRect", "visualRegionForSelection",
    "wheelEvent"})
_TREE = ("QTreeView", {
    "changeEvent", "currentChanged", "dataChanged", "doItemsLayout", "dragMoveEvent", "drawBranches", "drawRow",
    "horizontalOffset", "horizontalScrollbarAction", "indexAt", "isIndexHidden", "keyPressEvent", "keyboardSearch",
    "mouseDoubleClickEvent", "mouseMoveEvent", "mousePressEvent", "mouseReleaseEvent", "moveCursor", "paintEvent",
    "reset", "rowsAboutToBeRemoved", "rowsInserted", "scrollContentsBy", "scrollTo", "selectAll", "selectedIndexes",
    "selectionChanged", "setModel", "setRootIndex", "setSelection", "setSelectionModel", "sizeHintForColumn",
    "timerEvent", "updateGeometries", "verticalOffset", "verticalScrollbarValueChanged", "viewportEvent",
    "viewportSizeHint", "visualRect", "visualRegionForSelection"})
# Qt 6.4's QTableView has no dropEvent of its own (the reference's has).
_TABLE = ("QTableView", {
    "currentChanged", "doItemsLayout", "horizontalOffset", "horizontalScrollbarAction", "indexAt",
    "initViewItemOption", "isIndexHidden", "moveCursor", "paintEvent", "scrollContentsBy", "scrollTo",
    "selectedIndexes", "selectionChanged", "setModel", "setRootIndex", "setSelection", "setSelectionModel",
    "sizeHintForColumn", "sizeHintForRow", "timerEvent", "updateGeometries", "verticalOffset",
    "verticalScrollbarAction", "viewportSizeHint", "visualRect", "visualRegionForSelection"})
FALLBACK_CHAINS = {
    "QAbstractItemView": [_VIEW, _SCROLL_AREA, _FRAME],
    "QListView": [_LIST, _VIEW, _SCROLL_AREA, _FRAME],
    "QTreeView": [_TREE, _VIEW, _SCROLL_AREA, _FRAME],
    "QTableView": [_TABLE, _VIEW, _SCROLL_AREA, _FRAME],
    "QHeaderView": [("QHeaderView", {
        "currentChanged", "dataChanged", "doItemsLayout", "event", "horizontalOffset", "indexAt", "initStyleOption",
        "initStyleOptionForIndex", "isIndexHidden", "mouseDoubleClickEvent", "mouseMoveEvent", "mousePressEvent",
        "mouseReleaseEvent", "moveCursor", "paintEvent", "paintSection", "reset", "rowsInserted", "scrollContentsBy",
        "scrollTo", "sectionSizeFromContents", "setModel", "setSelection", "setVisible", "sizeHint",
        "updateGeometries", "verticalOffset", "viewportEvent", "visualRect", "visualRegionForSelection"}),
        _VIEW, _SCROLL_AREA, _FRAME],
    "QColumnView": [("QColumnView", {
        "createColumn", "currentChanged", "horizontalOffset", "indexAt", "isIndexHidden", "moveCursor", "resizeEvent",
        "rowsInserted", "scrollContentsBy", "scrollTo", "selectAll", "setModel", "setRootIndex", "setSelection",
        "setSelectionModel", "sizeHint", "verticalOffset", "visualRect", "visualRegionForSelection"}),
        _VIEW, _SCROLL_AREA, _FRAME],
    "QUndoView": [("QUndoView", set()), _LIST, _VIEW, _SCROLL_AREA, _FRAME],
}

# Shell constructors: the parameter types of each, in declaration order.
SHELL_CONSTRUCTORS = {
    "QAbstractItemView": [["QWidget*"]],
    "QListView": [["QWidget*"]],
    "QTreeView": [["QWidget*"]],
    "QTableView": [["QWidget*"]],
    "QHeaderView": [["Qt::Orientation", "QWidget*"]],
    "QColumnView": [["QWidget*"]],
    "QUndoView": [["QWidget*"], ["QUndoStack*", "QWidget*"], ["QUndoGroup*", "QWidget*"]],
}

# Re-declared enums: class -> {enum: (keys, flag types)}; the other views re-declare none.
ENUMS = {
    "QAbstractItemView": {
        "CursorAction": ([("MoveUp", 0), ("MoveDown", 1), ("MoveLeft", 2), ("MoveRight", 3), ("MoveHome", 4),
                          ("MoveEnd", 5), ("MovePageUp", 6), ("MovePageDown", 7), ("MoveNext", 8),
                          ("MovePrevious", 9)], []),
        "DropIndicatorPosition": ([("OnItem", 0), ("AboveItem", 1), ("BelowItem", 2), ("OnViewport", 3)], []),
        "EditTrigger": ([("NoEditTriggers", 0), ("CurrentChanged", 1), ("DoubleClicked", 2), ("SelectedClicked", 4),
                         ("EditKeyPressed", 8), ("AnyKeyPressed", 16), ("AllEditTriggers", 31)], ["EditTriggers"]),
        "State": ([("NoState", 0), ("DraggingState", 1), ("DragSelectingState", 2), ("EditingState", 3),
                   ("ExpandingState", 4), ("CollapsingState", 5), ("AnimatingState", 6)], []),
    },
}

# Slots whose protected enum (CursorAction, State, DropIndicatorPosition) Python passes or
# receives as an int: (class, slot, parameter names taking an int, result is an int).
PROTECTED_ENUM_SLOTS = [
    ("QAbstractItemView", "dropIndicatorPosition", [], True),
    ("QAbstractItemView", "moveCursor", ["cursorAction"], False),
    ("QAbstractItemView", "py_q_moveCursor", ["cursorAction"], False),
    ("QAbstractItemView", "setState", ["state"], False),
    ("QAbstractItemView", "state", [], True),
    ("QListView", "py_q_moveCursor", ["cursorAction"], False),
    ("QTreeView", "py_q_moveCursor", ["cursorAction"], False),
    ("QTableView", "py_q_moveCursor", ["cursorAction"], False),
    ("QHeaderView", "py_q_moveCursor", ["arg__1"], False),
    ("QColumnView", "py_q_moveCursor", ["cursorAction"], False),
]

# Ownership markers: (class, slot, parameter, marker), in slot order.
OWNERSHIP = [("QAbstractItemView", "setIndexWidget", "widget", "cpp")]

# Pointer results of Python overrides that C++ goes on using: they pass to C++.
RESULT_TO_CPP = {"paintEngine", "redirected", "sharedPainter", "itemDelegateForIndex", "createColumn"}
