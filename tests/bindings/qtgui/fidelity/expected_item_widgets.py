"""Reference wrapper slot lists, shell overrides, re-declared enums and markers of the item
widgets and their items, the table selection range, the delegates, the item editor factory
and creator and the data widget mapper (written against Qt 6.11), and the differences the
installed Qt 6.4.2 and this binding explain. Entries as in expected_actions.py: a slot name, or
"name (n)" for n consecutive meta methods of that name (overloads and default-argument clones);
a hand-written slot counts once."""
from fidelity import QOBJECT_OVERRIDES, own_slots_of_reimplementations
from expected_item_views import VIEW_SET

EXPECTED = {
    "QListWidgetItem": [
        "new_QListWidgetItem (9)", "delete_QListWidgetItem", "background", "checkState", "clone", "py_q_clone",
        "data", "py_q_data", "flags", "font", "foreground", "icon", "isHidden", "isSelected", "listWidget", "read",
        "py_q_read", "setBackground", "setCheckState", "setData", "py_q_setData", "setFlags", "setFont",
        "setForeground", "setHidden", "setIcon", "setSelected", "setSizeHint", "setStatusTip", "setText",
        "setTextAlignment (3)", "setToolTip", "setWhatsThis", "sizeHint", "statusTip", "text", "textAlignment",
        "toolTip", "type", "whatsThis", "write", "py_q_write",
    ],
    "QListWidget": [
        "new_QListWidget (2)", "delete_QListWidget", "addItem (2)", "addItems", "closePersistentEditor", "count",
        "currentItem", "currentRow", "py_q_dropEvent", "dropMimeData", "py_q_dropMimeData", "editItem", "py_q_event",
        "findItems", "indexFromItem", "insertItem (2)", "insertItems", "isPersistentEditorOpen", "isSortingEnabled",
        "item", "itemAt (2)", "itemFromIndex", "itemWidget", "items", "mimeData", "py_q_mimeData", "mimeTypes",
        "py_q_mimeTypes", "openPersistentEditor", "removeItemWidget", "row", "selectedItems", "setCurrentItem (2)",
        "setCurrentRow (2)", "setItemWidget", "py_q_setSelectionModel", "setSortingEnabled",
        "setSupportedDragActions", "sortItems (2)", "supportedDragActions", "supportedDropActions",
        "py_q_supportedDropActions", "takeItem", "visualItemRect",
    ],
    "QTableWidgetItem": [
        "new_QTableWidgetItem (6)", "delete_QTableWidgetItem", "background", "checkState", "clone", "py_q_clone",
        "column", "data", "py_q_data", "flags", "font", "foreground", "icon", "isSelected", "read", "py_q_read",
        "row", "setBackground", "setCheckState", "setData", "py_q_setData", "setFlags", "setFont", "setForeground",
        "setIcon", "setSelected", "setSizeHint", "setStatusTip", "setText", "setTextAlignment (3)", "setToolTip",
        "setWhatsThis", "sizeHint", "statusTip", "tableWidget", "text", "textAlignment", "toolTip", "type",
        "whatsThis", "write", "py_q_write",
    ],
    "QTableWidgetSelectionRange": [
        "new_QTableWidgetSelectionRange (3)", "delete_QTableWidgetSelectionRange", "bottomRow", "columnCount",
        "leftColumn", "__ne__", "__eq__", "rightColumn", "rowCount", "topRow",
    ],
    "QTableWidget": [
        "new_QTableWidget (4)", "delete_QTableWidget", "cellWidget", "closePersistentEditor", "column",
        "columnCount", "currentColumn", "currentItem", "currentRow", "py_q_dropEvent", "dropMimeData",
        "py_q_dropMimeData", "editItem", "py_q_event", "findItems", "horizontalHeaderItem", "indexFromItem",
        "isPersistentEditorOpen", "item", "itemAt (2)", "itemFromIndex", "itemPrototype", "items", "mimeData",
        "py_q_mimeData", "mimeTypes", "py_q_mimeTypes", "openPersistentEditor", "removeCellWidget", "row",
        "rowCount", "selectedItems", "selectedRanges", "setCellWidget", "setColumnCount", "setCurrentCell (2)",
        "setCurrentItem (2)", "setHorizontalHeaderItem", "setHorizontalHeaderLabels", "setItem", "setItemPrototype",
        "setRangeSelected", "setRowCount", "setSupportedDragActions", "setVerticalHeaderItem",
        "setVerticalHeaderLabels", "sortItems (2)", "supportedDragActions", "supportedDropActions",
        "py_q_supportedDropActions", "takeHorizontalHeaderItem", "takeItem", "takeVerticalHeaderItem",
        "verticalHeaderItem", "visualColumn", "visualItemRect", "visualRow",
    ],
    "QTreeWidgetItem": [
        "new_QTreeWidgetItem (16)", "delete_QTreeWidgetItem", "addChild", "addChildren", "background", "checkState",
        "child", "childCount", "childIndicatorPolicy", "clone", "py_q_clone", "columnCount", "data", "py_q_data",
        "emitDataChanged", "flags", "font", "foreground", "icon", "indexOfChild", "insertChild", "insertChildren",
        "isDisabled", "isExpanded", "isFirstColumnSpanned", "isHidden", "isSelected", "parent", "read", "py_q_read",
        "removeChild", "setBackground", "setCheckState", "setChildIndicatorPolicy", "setData", "py_q_setData",
        "setDisabled", "setExpanded", "setFirstColumnSpanned", "setFlags", "setFont", "setForeground", "setHidden",
        "setIcon", "setSelected", "setSizeHint", "setStatusTip", "setText", "setTextAlignment (3)", "setToolTip",
        "setWhatsThis", "sizeHint", "sortChildren", "statusTip", "takeChild", "takeChildren", "text",
        "textAlignment", "toolTip", "treeWidget", "type", "whatsThis", "write", "py_q_write",
    ],
    "QTreeWidget": [
        "new_QTreeWidget (2)", "delete_QTreeWidget", "addTopLevelItem", "addTopLevelItems",
        "closePersistentEditor (2)", "columnCount", "currentColumn", "currentItem", "py_q_dropEvent", "dropMimeData",
        "py_q_dropMimeData", "editItem (2)", "py_q_event", "findItems (2)", "headerItem", "indexFromItem (2)",
        "indexOfTopLevelItem", "insertTopLevelItem", "insertTopLevelItems", "invisibleRootItem",
        "isPersistentEditorOpen (2)", "itemAbove", "itemAt (2)", "itemBelow", "itemFromIndex", "itemWidget",
        "mimeData", "py_q_mimeData", "mimeTypes", "py_q_mimeTypes", "openPersistentEditor (2)", "removeItemWidget",
        "selectedItems", "setColumnCount", "setCurrentItem (3)", "setHeaderItem", "setHeaderLabel",
        "setHeaderLabels", "setItemWidget", "py_q_setSelectionModel", "setSupportedDragActions", "sortColumn",
        "sortItems", "supportedDragActions", "supportedDropActions", "py_q_supportedDropActions", "takeTopLevelItem",
        "topLevelItem", "topLevelItemCount", "visualItemRect",
    ],
    "QAbstractItemDelegate": [
        "new_QAbstractItemDelegate (2)", "delete_QAbstractItemDelegate", "createEditor", "py_q_createEditor",
        "destroyEditor", "py_q_destroyEditor", "editorEvent", "py_q_editorEvent", "handleEditorEvent", "helpEvent",
        "py_q_helpEvent", "paint", "py_q_paint", "paintingRoles", "py_q_paintingRoles", "setEditorData",
        "py_q_setEditorData", "setModelData", "py_q_setModelData", "sizeHint", "py_q_sizeHint",
        "updateEditorGeometry", "py_q_updateEditorGeometry",
    ],
    "QItemDelegate": [
        "new_QItemDelegate (2)", "delete_QItemDelegate", "py_q_createEditor", "decoration", "doCheck",
        "drawBackground", "drawCheck", "py_q_drawCheck", "drawDecoration", "py_q_drawDecoration", "drawDisplay",
        "py_q_drawDisplay", "drawFocus", "py_q_drawFocus", "py_q_editorEvent", "py_q_eventFilter", "hasClipping",
        "itemEditorFactory", "py_q_paint", "rect", "static_QItemDelegate_selectedPixmap", "setClipping",
        "py_q_setEditorData", "setItemEditorFactory", "py_q_setModelData", "setOptions", "py_q_sizeHint",
        "textRectangle", "py_q_updateEditorGeometry",
    ],
    "QStyledItemDelegate": [
        "new_QStyledItemDelegate (2)", "delete_QStyledItemDelegate", "py_q_createEditor", "displayText",
        "py_q_displayText", "py_q_editorEvent", "py_q_eventFilter", "initStyleOption", "py_q_initStyleOption",
        "itemEditorFactory", "py_q_paint", "py_q_setEditorData", "setItemEditorFactory", "py_q_setModelData",
        "py_q_sizeHint", "py_q_updateEditorGeometry",
    ],
    "QItemEditorCreatorBase": [
        "new_QItemEditorCreatorBase", "delete_QItemEditorCreatorBase", "createWidget", "py_q_createWidget",
        "valuePropertyName", "py_q_valuePropertyName",
    ],
    "QItemEditorFactory": [
        "new_QItemEditorFactory", "delete_QItemEditorFactory", "createEditor", "py_q_createEditor",
        "static_QItemEditorFactory_defaultFactory", "registerEditor", "static_QItemEditorFactory_setDefaultFactory",
        "valuePropertyName", "py_q_valuePropertyName",
    ],
    "QDataWidgetMapper": [
        "new_QDataWidgetMapper (2)", "delete_QDataWidgetMapper", "addMapping (2)", "clearMapping", "currentIndex",
        "itemDelegate", "mappedPropertyName", "mappedSection", "mappedWidgetAt", "model", "orientation",
        "removeMapping", "rootIndex", "py_q_setCurrentIndex", "setItemDelegate", "setModel", "setOrientation",
        "setRootIndex", "setSubmitPolicy", "submitPolicy",
    ],}

# (class, reference entry, our entry or None, reason); None as reference entry appends.
QT64_DIFFERENCES = [
    # The items made of texts are shells, which learn of their end (hand-written, after the
    # generated slots; the list counts a hand-written slot once).
    ("QListWidget", "addItem (2)", "addItem", "hand-written: the item made of a text is a shell"),
    ("QListWidget", "addItems", None, "hand-written, after the generated slots"),
    ("QListWidget", "insertItem (2)", "insertItem", "hand-written: the item made of a text is a shell"),
    ("QListWidget", "insertItems", None, "hand-written, after the generated slots"),
    ("QListWidget", None, "addItem", "hand-written: the item made of a text is a shell"),
    ("QListWidget", None, "addItems", "hand-written: the items made of texts are shells"),
    ("QListWidget", None, "insertItem", "hand-written: the item made of a text is a shell"),
    ("QListWidget", None, "insertItems", "hand-written: the items made of texts are shells"),
    ("QTableWidget", "setHorizontalHeaderLabels", None, "hand-written, after the generated slots"),
    ("QTableWidget", "setVerticalHeaderLabels", None, "hand-written, after the generated slots"),
    ("QListWidget", "setSupportedDragActions", None, "QListWidget::setSupportedDragActions is newer than Qt 6.4"),
    ("QListWidget", "supportedDragActions", None, "QListWidget::supportedDragActions is newer than Qt 6.4"),
    ("QTableWidget", "setSupportedDragActions", None, "QTableWidget::setSupportedDragActions is newer than Qt 6.4"),
    ("QTableWidget", "supportedDragActions", None, "QTableWidget::supportedDragActions is newer than Qt 6.4"),
    ("QTreeWidget", "setSupportedDragActions", None, "QTreeWidget::setSupportedDragActions is newer than Qt 6.4"),
    ("QTreeWidget", "supportedDragActions", None, "QTreeWidget::supportedDragActions is newer than Qt 6.4"),
    ("QAbstractItemDelegate", "handleEditorEvent", None, "QAbstractItemDelegate::handleEditorEvent is newer than Qt 6.4"),
    ("QTableWidget", "isPersistentEditorOpen", ["isPersistentEditorOpen", "isSortingEnabled"],
     "Qt 6.4's QTableWidget declares isSortingEnabled again, beside QTableView's"),
    ("QTableWidget", "setRowCount", ["setRowCount", "setSortingEnabled"],
     "Qt 6.4's QTableWidget declares setSortingEnabled again, beside QTableView's"),
    # Slots the checks add: Qt removes a row or column computing the one after it.
    ("QTableWidget", "removeCellWidget", ["removeCellWidget", "removeColumn", "removeRow"],
     "checked Qt slots, found before the meta object's"),
    ("QTableWidget", None, "setHorizontalHeaderLabels", "hand-written: the header items made are shells"),
    ("QTableWidget", None, "setVerticalHeaderLabels", "hand-written: the header items made are shells"),
    # Only a child it takes out passes to Python (hand-written, after the generated slots).
    ("QTreeWidgetItem", "removeChild", None, "hand-written, after the generated slots"),
    ("QTreeWidgetItem", None, "removeChild", "hand-written: ownership moves only for a child"),
    # The header item replaced, which Qt may have made, lets go of its wrapper (hand-written).
    ("QTreeWidget", "setHeaderItem", None, "hand-written, after the generated slots"),
    ("QTreeWidget", None, "setHeaderItem", "hand-written: the replaced header item's wrapper lets go"),
    # The widget's own model, which it reads unchecked, is not Python's to delete (hand-written).
    ("QListWidget", None, "model", "hand-written: the widget's own model is refused to delete()"),
    ("QTableWidget", None, "model", "hand-written: the widget's own model is refused to delete()"),
    ("QTreeWidget", None, "model", "hand-written: the widget's own model is refused to delete()"),
    # A Qt slot taking a pointer gets a wrapper slot, where None is refused unless the rules let it pass.
    ("QListWidget", "selectedItems", ["scrollToItem (2)", "selectedItems"], "a Qt slot taking a pointer gets a wrapper slot"),
    ("QTableWidget", "selectedItems", ["scrollToItem (2)", "selectedItems"], "a Qt slot taking a pointer gets a wrapper slot"),
    ("QTreeWidget", "columnCount", ["collapseItem", "columnCount"], "a Qt slot taking a pointer gets a wrapper slot"),
    ("QTreeWidget", "findItems (2)", ["expandItem", "findItems (2)"], "a Qt slot taking a pointer gets a wrapper slot"),
    ("QTreeWidget", "selectedItems", ["scrollToItem (2)", "selectedItems"], "a Qt slot taking a pointer gets a wrapper slot"),
]

# What a widget shell routes: the view set less setModel (private in the item widgets), the
# tree view's row painting for the tree widget, then the widget's own four.
ITEM_WIDGET_SETS = {
    "QListWidget": [("mimeTypes", ["QStringList"]),
                    ("mimeData", ["QMimeData*", "const QList<QListWidgetItem* >&"]),
                    ("dropMimeData", ["bool", "int", "const QMimeData*", "Qt::DropAction"]),
                    ("supportedDropActions", ["Qt::DropActions"])],
    "QTableWidget": [("mimeTypes", ["QStringList"]),
                     ("mimeData", ["QMimeData*", "const QList<QTableWidgetItem* >&"]),
                     ("dropMimeData", ["bool", "int", "int", "const QMimeData*", "Qt::DropAction"]),
                     ("supportedDropActions", ["Qt::DropActions"])],
    "QTreeWidget": [("drawRow", ["", "QPainter*", "const QStyleOptionViewItem&", "const QModelIndex&"]),
                    ("drawBranches", ["", "QPainter*", "const QRect&", "const QModelIndex&"]),
                    ("mimeTypes", ["QStringList"]),
                    ("mimeData", ["QMimeData*", "const QList<QTreeWidgetItem* >&"]),
                    ("dropMimeData", ["bool", "QTreeWidgetItem*", "int", "const QMimeData*", "Qt::DropAction"]),
                    ("supportedDropActions", ["Qt::DropActions"])],
}
WIDGET_VIEWS = {"QListWidget": "QListView", "QTableWidget": "QTableView", "QTreeWidget": "QTreeView"}
WIDGET_SHELLS = {name: [row for row in VIEW_SET if row[0] != "setModel"] + tail
                 for name, tail in ITEM_WIDGET_SETS.items()}

# The item shells route exactly these (never operator<): (Python name, type names); their
# fallback is the item class's own.
ITEM_SHELLS = {
    "QListWidgetItem": [("clone", ["QListWidgetItem*"]), ("data", ["QVariant", "int"]),
                        ("setData", ["", "int", "const QVariant&"]), ("read", ["", "QDataStream&"]),
                        ("write", ["", "QDataStream&"])],
    "QTableWidgetItem": [("clone", ["QTableWidgetItem*"]), ("data", ["QVariant", "int"]),
                         ("setData", ["", "int", "const QVariant&"]), ("read", ["", "QDataStream&"]),
                         ("write", ["", "QDataStream&"])],
    "QTreeWidgetItem": [("clone", ["QTreeWidgetItem*"]), ("data", ["QVariant", "int", "int"]),
                        ("setData", ["", "int", "int", "const QVariant&"]), ("read", ["", "QDataStream&"]),
                        ("write", ["", "QDataStream&"])],
}

# Delegates: QObject's five, then the abstract delegate's set, then the class's own.
DELEGATE_SET = [
    ("paint", ["", "QPainter*", "const QStyleOptionViewItem&", "const QModelIndex&"]),
    ("sizeHint", ["QSize", "const QStyleOptionViewItem&", "const QModelIndex&"]),
    ("createEditor", ["QWidget*", "QWidget*", "const QStyleOptionViewItem&", "const QModelIndex&"]),
    ("destroyEditor", ["", "QWidget*", "const QModelIndex&"]),
    ("setEditorData", ["", "QWidget*", "const QModelIndex&"]),
    ("setModelData", ["", "QWidget*", "QAbstractItemModel*", "const QModelIndex&"]),
    ("updateEditorGeometry", ["", "QWidget*", "const QStyleOptionViewItem&", "const QModelIndex&"]),
    ("editorEvent", ["bool", "QEvent*", "QAbstractItemModel*", "const QStyleOptionViewItem&", "const QModelIndex&"]),
    ("helpEvent", ["bool", "QHelpEvent*", "QAbstractItemView*", "const QStyleOptionViewItem&", "const QModelIndex&"]),
    ("paintingRoles", ["QList<int >"]),
]
QOBJECT_SET = [(name, types) for name, types, _ in QOBJECT_OVERRIDES]
_OWN_DELEGATE = {"eventFilter", "paint", "sizeHint", "createEditor", "setEditorData", "setModelData",
                 "updateEditorGeometry", "editorEvent"}
OTHER_SHELLS = {
    # (Python name, type names, fallback); None: a pure virtual, value-initialised.
    "QAbstractItemDelegate": QOBJECT_OVERRIDES + [
        (n, t, None if n in ("paint", "sizeHint") else "QAbstractItemDelegate") for n, t in DELEGATE_SET],
    "QItemDelegate": [(n, t, "QItemDelegate" if n in _OWN_DELEGATE else "QObject") for n, t in QOBJECT_SET] + [
        (n, t, "QItemDelegate" if n in _OWN_DELEGATE else "QAbstractItemDelegate") for n, t in DELEGATE_SET] + [
        ("drawDisplay", ["", "QPainter*", "const QStyleOptionViewItem&", "const QRect&", "const QString&"],
         "QItemDelegate"),
        ("drawDecoration", ["", "QPainter*", "const QStyleOptionViewItem&", "const QRect&", "const QPixmap&"],
         "QItemDelegate"),
        ("drawFocus", ["", "QPainter*", "const QStyleOptionViewItem&", "const QRect&"], "QItemDelegate"),
        ("drawCheck", ["", "QPainter*", "const QStyleOptionViewItem&", "const QRect&", "Qt::CheckState"],
         "QItemDelegate")],
    "QStyledItemDelegate": [(n, t, "QStyledItemDelegate" if n in _OWN_DELEGATE else "QObject")
                            for n, t in QOBJECT_SET] + [
        (n, t, "QStyledItemDelegate" if n in _OWN_DELEGATE else "QAbstractItemDelegate") for n, t in DELEGATE_SET] + [
        ("displayText", ["QString", "const QVariant&", "const QLocale&"], "QStyledItemDelegate"),
        ("initStyleOption", ["", "QStyleOptionViewItem*", "const QModelIndex&"], "QStyledItemDelegate")],
    "QItemEditorCreatorBase": [("createWidget", ["QWidget*", "QWidget*"], None),
                               ("valuePropertyName", ["QByteArray"], None)],
    "QItemEditorFactory": [("createEditor", ["QWidget*", "int", "QWidget*"], "QItemEditorFactory"),
                           ("valuePropertyName", ["QByteArray", "int"], "QItemEditorFactory")],
    "QDataWidgetMapper": QOBJECT_OVERRIDES + [("setCurrentIndex", ["", "int"], "QDataWidgetMapper")],
}

# The virtuals each widget implements itself (its py_q_ slots).
WIDGET_OWN = {
    "QListWidget": {"dropEvent", "dropMimeData", "event", "mimeData", "mimeTypes", "setSelectionModel",
                    "supportedDropActions"},
    "QTableWidget": {"dropEvent", "dropMimeData", "event", "mimeData", "mimeTypes", "supportedDropActions"},
    "QTreeWidget": {"dropEvent", "dropMimeData", "event", "mimeData", "mimeTypes", "setSelectionModel",
                    "supportedDropActions"},
}

# Shell constructors: the parameter types of each, in declaration order (the items' copy
# constructors are Qt's internals: no slot, no shell form).
SHELL_CONSTRUCTORS = {
    "QListWidgetItem": [["QListWidget*", "int"], ["const QString&", "QListWidget*", "int"],
                        ["const QIcon&", "const QString&", "QListWidget*", "int"]],
    "QListWidget": [["QWidget*"]],
    "QTableWidgetItem": [["int"], ["const QString&", "int"], ["const QIcon&", "const QString&", "int"]],
    "QTableWidget": [["QWidget*"], ["int", "int", "QWidget*"]],
    "QTreeWidgetItem": [["int"], ["const QStringList&", "int"], ["QTreeWidget*", "int"],
                        ["QTreeWidget*", "const QStringList&", "int"], ["QTreeWidget*", "QTreeWidgetItem*", "int"],
                        ["QTreeWidgetItem*", "int"], ["QTreeWidgetItem*", "const QStringList&", "int"],
                        ["QTreeWidgetItem*", "QTreeWidgetItem*", "int"]],
    "QTreeWidget": [["QWidget*"]],
    "QAbstractItemDelegate": [["QObject*"]],
    "QItemDelegate": [["QObject*"]],
    "QStyledItemDelegate": [["QObject*"]],
    "QItemEditorCreatorBase": [[]],
    "QItemEditorFactory": [[]],
    "QDataWidgetMapper": [["QObject*"]],
}

# Re-declared enums: class -> {enum: (keys, flag types)}; the other classes re-declare none.
_ITEM_TYPE = {"ItemType": ([("Type", 0), ("UserType", 1000)], [])}
ENUMS = {
    "QListWidgetItem": _ITEM_TYPE,
    "QTableWidgetItem": _ITEM_TYPE,
    "QTreeWidgetItem": {"ChildIndicatorPolicy": ([("ShowIndicator", 0), ("DontShowIndicator", 1),
                                                  ("DontShowIndicatorWhenChildless", 2)], []), **_ITEM_TYPE},
    "QAbstractItemDelegate": {"EndEditHint": ([("NoHint", 0), ("EditNextItem", 1), ("EditPreviousItem", 2),
                                               ("SubmitModelCache", 3), ("RevertModelCache", 4)], [])},
}

# Ownership markers of parameters: (class, slot, parameter, marker), in slot order; of results:
# (class, slot, marker).
OWNERSHIP = [
    ("QListWidgetItem", "new_QListWidgetItem", "listview", "this"),
    ("QListWidgetItem", "new_QListWidgetItem", "listview", "this"),
    ("QListWidgetItem", "new_QListWidgetItem", "listview", "this"),
    ("QListWidget", "addItem", "item", "cpp"),
    ("QListWidget", "insertItem", "item", "cpp"),
    ("QListWidget", "setItemWidget", "widget", "cpp"),
    ("QTableWidget", "setCellWidget", "widget", "cpp"),
    ("QTableWidget", "setHorizontalHeaderItem", "item", "cpp"),
    ("QTableWidget", "setItem", "item", "cpp"),
    ("QTableWidget", "setItemPrototype", "item", "cpp"),
    ("QTableWidget", "setVerticalHeaderItem", "item", "cpp"),
    ("QTreeWidgetItem", "new_QTreeWidgetItem", "treeview", "this"),
    ("QTreeWidgetItem", "new_QTreeWidgetItem", "treeview", "this"),
    ("QTreeWidgetItem", "new_QTreeWidgetItem", "treeview", "this"),
    ("QTreeWidgetItem", "new_QTreeWidgetItem", "parent", "this"),
    ("QTreeWidgetItem", "new_QTreeWidgetItem", "parent", "this"),
    ("QTreeWidgetItem", "new_QTreeWidgetItem", "parent", "this"),
    ("QTreeWidgetItem", "addChild", "child", "cpp"),
    ("QTreeWidgetItem", "addChildren", "children", "cpp"),
    ("QTreeWidgetItem", "insertChild", "child", "cpp"),
    ("QTreeWidgetItem", "insertChildren", "children", "cpp"),
    ("QTreeWidget", "addTopLevelItem", "item", "cpp"),
    ("QTreeWidget", "addTopLevelItems", "items", "cpp"),
    ("QTreeWidget", "insertTopLevelItem", "item", "cpp"),
    ("QTreeWidget", "insertTopLevelItems", "items", "cpp"),
    # Qt deletes the creators and the default factory it holds (mended: the reference hands
    # them over with no marker, so Qt would delete what Python owns).
    ("QItemEditorFactory", "registerEditor", "creator", "cpp"),
    ("QItemEditorFactory", "static_QItemEditorFactory_setDefaultFactory", "factory", "cpp"),
]
RESULT_OWNERSHIP = [
    ("QListWidget", "mimeData", "python"),
    ("QListWidget", "py_q_mimeData", "python"),
    ("QListWidget", "takeItem", "python"),
    ("QTableWidget", "mimeData", "python"),
    ("QTableWidget", "py_q_mimeData", "python"),
    ("QTableWidget", "takeHorizontalHeaderItem", "python"),
    ("QTableWidget", "takeItem", "python"),
    ("QTableWidget", "takeVerticalHeaderItem", "python"),
    ("QTreeWidgetItem", "takeChild", "python"),
    ("QTreeWidgetItem", "takeChildren", "cpp"),
    ("QTreeWidget", "mimeData", "python"),
    ("QTreeWidget", "py_q_mimeData", "python"),
    ("QTreeWidget", "takeTopLevelItem", "python"),
]
# The delegates and mapper point at the factory and delegate they are given: they keep them alive.
# The widgets' views keep the selection model set through them (a Python subclass's call).
KEEP_ALIVE = [("QListWidget", "py_q_setSelectionModel", "selectionModel"),
              ("QTreeWidget", "py_q_setSelectionModel", "selectionModel"),
              ("QItemDelegate", "setItemEditorFactory", "factory"),
              ("QStyledItemDelegate", "setItemEditorFactory", "factory"),
              ("QDataWidgetMapper", "setItemDelegate", "delegate"),
              ("QDataWidgetMapper", "setModel", "model")]

# Pointer results of Python overrides that C++ goes on using: they pass to C++.
RESULT_TO_CPP = {"paintEngine", "redirected", "sharedPainter", "itemDelegateForIndex", "mimeData", "clone",
                 "createEditor", "createWidget"}

QT64_DIFFERENCES += own_slots_of_reimplementations([
    ("QItemDelegate", "eventFilter"),
    ("QItemDelegate", "updateEditorGeometry"),
    ("QStyledItemDelegate", "eventFilter"),
    ("QStyledItemDelegate", "updateEditorGeometry"),
])
