"""Reference wrapper slot lists, shell overrides and re-declared enums of the layouts and
layout items (written against Qt 6.11), and the differences the installed Qt 6.4.2 explains.
Entries as in expected_actions.py: a slot name, or "name (n)" for n consecutive meta methods
of that name (overloads and default-argument clones)."""
from fidelity import QOBJECT_OVERRIDES, own_slots_of_reimplementations

_ITEM_VIRTUALS = ["controlTypes", "expandingDirections", "geometry", "hasHeightForWidth", "heightForWidth",
                  "invalidate", "isEmpty", "layout", "maximumSize", "minimumHeightForWidth", "minimumSize"]

EXPECTED = {
    "QLayoutItem": ["new_QLayoutItem (2)", "delete_QLayoutItem", "alignment"] +
    [n for name in _ITEM_VIRTUALS for n in (name, "py_q_" + name)] +
    ["setAlignment", "setGeometry", "py_q_setGeometry", "sizeHint", "py_q_sizeHint", "spacerItem", "py_q_spacerItem",
     "widget", "py_q_widget", "__nonzero__"],
    "QSpacerItem": [
        "new_QSpacerItem (3)", "delete_QSpacerItem", "changeSize (3)", "py_q_expandingDirections", "py_q_geometry",
        "py_q_isEmpty", "py_q_maximumSize", "py_q_minimumSize", "py_q_setGeometry", "py_q_sizeHint", "sizePolicy",
        "py_q_spacerItem", "__nonzero__",
    ],
    "QWidgetItem": [
        "new_QWidgetItem", "delete_QWidgetItem", "py_q_controlTypes", "py_q_expandingDirections", "py_q_geometry",
        "py_q_hasHeightForWidth", "py_q_heightForWidth", "py_q_isEmpty", "py_q_maximumSize",
        "py_q_minimumHeightForWidth", "py_q_minimumSize", "py_q_setGeometry", "py_q_sizeHint", "py_q_widget",
        "__nonzero__",
    ],
    # Each py_q_indexOf follows the indexOf of its parameters.
    "QLayout": [
        "new_QLayout (2)", "delete_QLayout", "activate", "addChildLayout", "addChildWidget", "addItem", "py_q_addItem",
        "addWidget", "adoptLayout", "alignmentRect", "py_q_childEvent", "static_QLayout_closestAcceptableSize",
        "contentsMargins", "contentsRect", "py_q_controlTypes", "count", "py_q_count", "py_q_expandingDirections",
        "py_q_geometry", "horizontalSizeConstraint", "indexOf", "py_q_indexOf", "indexOf", "py_q_indexOf",
        "py_q_invalidate", "py_q_isEmpty", "isEnabled", "itemAt", "py_q_itemAt", "py_q_layout", "py_q_maximumSize",
        "menuBar", "py_q_minimumSize", "parentWidget", "removeItem", "removeWidget", "replaceWidget (2)",
        "py_q_replaceWidget (2)", "setAlignment (2)", "setContentsMargins (2)", "setEnabled", "py_q_setGeometry",
        "setHorizontalSizeConstraint", "setMenuBar", "setSizeConstraint", "setSizeConstraints", "setSpacing",
        "py_q_setSpacing", "setVerticalSizeConstraint", "sizeConstraint", "spacing", "py_q_spacing", "takeAt",
        "py_q_takeAt", "totalHeightForWidth", "totalMaximumSize", "totalMinimumHeightForWidth", "totalMinimumSize",
        "totalSizeHint", "unsetContentsMargins", "update", "verticalSizeConstraint", "widgetEvent", "__nonzero__",
    ],
    "QBoxLayout": [
        "new_QBoxLayout (2)", "delete_QBoxLayout", "py_q_addItem", "addLayout (2)", "addSpacerItem", "addSpacing",
        "addStretch (2)", "addStrut", "addWidget (3)", "py_q_count", "direction", "py_q_expandingDirections",
        "py_q_hasHeightForWidth", "py_q_heightForWidth", "insertItem", "insertLayout (2)", "insertSpacerItem",
        "insertSpacing", "insertStretch (2)", "insertWidget (3)", "py_q_invalidate", "py_q_itemAt",
        "py_q_maximumSize", "py_q_minimumHeightForWidth", "py_q_minimumSize", "setDirection", "py_q_setGeometry",
        "py_q_setSpacing", "setStretch", "setStretchFactor (2)", "py_q_sizeHint", "py_q_spacing", "stretch",
        "py_q_takeAt", "__nonzero__",
    ],
    "QHBoxLayout": ["new_QHBoxLayout (2)", "delete_QHBoxLayout", "__nonzero__"],
    "QVBoxLayout": ["new_QVBoxLayout (2)", "delete_QVBoxLayout", "__nonzero__"],
    # The class's own addItem(QLayoutItem*) stands before the public addItem of its cells.
    "QGridLayout": [
        "new_QGridLayout (2)", "delete_QGridLayout", "py_q_addItem", "addItem (4)", "addLayout (4)", "addWidget (4)",
        "cellRect", "columnCount", "columnMinimumWidth", "columnStretch", "py_q_count", "py_q_expandingDirections",
        "py_q_hasHeightForWidth", "py_q_heightForWidth", "horizontalSpacing", "py_q_invalidate", "py_q_itemAt",
        "itemAtPosition", "py_q_maximumSize", "py_q_minimumHeightForWidth", "py_q_minimumSize", "originCorner",
        "rowCount", "rowMinimumHeight", "rowStretch", "setColumnMinimumWidth", "setColumnStretch",
        "setDefaultPositioning", "py_q_setGeometry", "setHorizontalSpacing", "setOriginCorner",
        "setRowMinimumHeight", "setRowStretch", "py_q_setSpacing", "setVerticalSpacing", "py_q_sizeHint",
        "py_q_spacing", "py_q_takeAt", "verticalSpacing", "__nonzero__",
    ],
    "QFormLayout": [
        "new_QFormLayout (2)", "delete_QFormLayout", "py_q_addItem", "addRow (6)", "py_q_count",
        "py_q_expandingDirections", "fieldGrowthPolicy", "formAlignment", "getItemPosition", "getLayoutPosition",
        "getWidgetPosition", "py_q_hasHeightForWidth", "py_q_heightForWidth", "horizontalSpacing", "insertRow (6)",
        "py_q_invalidate", "isRowVisible (3)", "py_q_itemAt", "itemAt", "labelAlignment", "labelForField (2)",
        "py_q_minimumSize", "removeRow (3)", "rowCount", "rowWrapPolicy", "setFieldGrowthPolicy", "setFormAlignment",
        "py_q_setGeometry", "setHorizontalSpacing", "setItem", "setLabelAlignment", "setLayout", "setRowVisible (3)",
        "setRowWrapPolicy", "py_q_setSpacing", "setVerticalSpacing", "setWidget", "py_q_sizeHint", "py_q_spacing",
        "py_q_takeAt", "takeRow (3)", "verticalSpacing", "__nonzero__",
    ],
    # The field slots by field name, a setter before its getter.
    "QFormLayout::TakeRowResult": [
        "new_QFormLayout__TakeRowResult (2)", "delete_QFormLayout__TakeRowResult", "py_set_fieldItem",
        "py_get_fieldItem", "py_set_labelItem", "py_get_labelItem",
    ],
    "QStackedLayout": [
        "new_QStackedLayout (3)", "delete_QStackedLayout", "py_q_addItem", "addWidget", "py_q_count", "currentIndex",
        "currentWidget", "py_q_hasHeightForWidth", "py_q_heightForWidth", "insertWidget", "py_q_itemAt",
        "py_q_minimumSize", "py_q_setGeometry", "setStackingMode", "py_q_sizeHint", "stackingMode", "py_q_takeAt",
        "widget", "__nonzero__",
    ],
}

# (class, reference entry, our entry or None, reason)
QT64_DIFFERENCES = [
    ("QLayout", name, None, "QLayout::%s is newer than Qt 6.4" % name)
    for name in ("horizontalSizeConstraint", "setHorizontalSizeConstraint", "setSizeConstraints",
                 "setVerticalSizeConstraint", "verticalSizeConstraint")
] + [
    # A Qt slot taking a pointer gets a wrapper slot, where None is refused unless the rules let it pass.
    ("QStackedLayout", "py_q_setGeometry", ["setCurrentWidget", "py_q_setGeometry"], "a Qt slot taking a pointer gets a wrapper slot"),
] + [
    # The item deleted with the widget lets go of its wrapper (hand-written, after the generated
    # slots; it hands the widget to Python itself).
    ("QLayout", "removeWidget", None, "hand-written, after the generated slots"),
    ("QLayout", None, "removeWidget", "hand-written: the deleted item's wrapper lets go"),
]

# Shell constructors: [(type, default)] per constructor, in declaration order.
_PARENT = ("QWidget*", "nullptr")
_POLICY = ("QSizePolicy::Policy", "QSizePolicy::Minimum")
SHELL_CONSTRUCTORS = {
    "QLayoutItem": [[("Qt::Alignment", "Qt::Alignment()")]],
    "QSpacerItem": [[("int", None), ("int", None), _POLICY, _POLICY]],
    "QWidgetItem": [[("QWidget*", None)]],
    "QLayout": [[_PARENT]],
    "QBoxLayout": [[("QBoxLayout::Direction", None), _PARENT]],
    "QHBoxLayout": [[], [("QWidget*", None)]],
    "QVBoxLayout": [[], [("QWidget*", None)]],
    "QGridLayout": [[_PARENT]],
    "QFormLayout": [[_PARENT]],
    "QStackedLayout": [[], [("QWidget*", None)], [("QLayout*", None)]],
}

# Re-declared enums: name -> (keys, flag types). Down and Up are second names of 2 and 3.
ENUMS = {
    "QBoxLayout": {"Direction": ([("LeftToRight", 0), ("RightToLeft", 1), ("TopToBottom", 2), ("BottomToTop", 3),
                                  ("Down", 2), ("Up", 3)], [])},
}

# Ownership markers: (class, slot, parameter, marker); "return" for a result. The concrete
# layouts' own addItem and takeAt (their py_q_ slots) carry none.
OWNERSHIP = [
    ("QLayout", "addChildLayout", "l", "cpp"), ("QLayout", "addChildWidget", "w", "cpp"),
    ("QLayout", "addItem", "arg__1", "cpp"), ("QLayout", "py_q_addItem", "arg__1", "cpp"),
    ("QLayout", "addWidget", "w", "cpp"), ("QLayout", "removeItem", "arg__1", "python"),
    ("QLayout", "takeAt", "return", "python"),
    ("QLayout", "py_q_takeAt", "return", "python"),
    ("QBoxLayout", "addLayout", "layout", "cpp"), ("QBoxLayout", "addSpacerItem", "spacerItem", "cpp"),
    ("QBoxLayout", "addWidget", "arg__1", "cpp"), ("QBoxLayout", "insertItem", "arg__2", "cpp"),
    ("QBoxLayout", "insertLayout", "layout", "cpp"), ("QBoxLayout", "insertSpacerItem", "spacerItem", "cpp"),
    ("QBoxLayout", "insertWidget", "widget", "cpp"),
    ("QGridLayout", "addItem", "item", "cpp"), ("QGridLayout", "addLayout", "arg__1", "cpp"),
    ("QGridLayout", "addLayout", "arg__1", "cpp"), ("QGridLayout", "addWidget", "arg__1", "cpp"),
    ("QGridLayout", "addWidget", "arg__1", "cpp"),
    ("QFormLayout", "addRow", "layout", "cpp"), ("QFormLayout", "addRow", "label", "cpp"),
    ("QFormLayout", "addRow", "field", "cpp"), ("QFormLayout", "addRow", "label", "cpp"),
    ("QFormLayout", "addRow", "field", "cpp"), ("QFormLayout", "addRow", "widget", "cpp"),
    ("QFormLayout", "addRow", "field", "cpp"), ("QFormLayout", "addRow", "field", "cpp"),
    ("QFormLayout", "insertRow", "layout", "cpp"), ("QFormLayout", "insertRow", "label", "cpp"),
    ("QFormLayout", "insertRow", "field", "cpp"), ("QFormLayout", "insertRow", "label", "cpp"),
    ("QFormLayout", "insertRow", "field", "cpp"), ("QFormLayout", "insertRow", "widget", "cpp"),
    ("QFormLayout", "insertRow", "field", "cpp"), ("QFormLayout", "insertRow", "field", "cpp"),
    ("QFormLayout", "setItem", "item", "cpp"), ("QFormLayout", "setLayout", "layout", "cpp"),
    ("QFormLayout", "setWidget", "widget", "cpp"),
    # Both ways into a stacked layout hand the widget over (the reference leaves addWidget's
    # widget with Python, which deletes a widget the layout goes on showing).
    ("QStackedLayout", "addWidget", "w", "cpp"), ("QStackedLayout", "insertWidget", "w", "cpp"),
]

# The py_q_ slots of pure virtuals: through the vtable, guarded against the override that
# calls them for its own object.
GUARDED = {
    "QLayoutItem": ["py_q_expandingDirections", "py_q_geometry", "py_q_isEmpty", "py_q_maximumSize",
                    "py_q_minimumSize", "py_q_setGeometry", "py_q_sizeHint"],
    "QLayout": ["py_q_addItem", "py_q_count", "py_q_itemAt", "py_q_takeAt"],
}

# The layout item override table: (Python name, type names), in QLayoutItem's order.
ITEM_TABLE = [
    ("sizeHint", ["QSize"]), ("minimumSize", ["QSize"]), ("maximumSize", ["QSize"]),
    ("expandingDirections", ["Qt::Orientations"]), ("setGeometry", ["", "const QRect&"]), ("geometry", ["QRect"]),
    ("isEmpty", ["bool"]), ("hasHeightForWidth", ["bool"]), ("heightForWidth", ["int", "int"]),
    ("minimumHeightForWidth", ["int", "int"]), ("invalidate", [""]), ("widget", ["QWidget*"]),
    ("layout", ["QLayout*"]), ("spacerItem", ["QSpacerItem*"]), ("controlTypes", ["QSizePolicy::ControlTypes"]),
]
_ITEM_TYPES = dict(ITEM_TABLE)
_PURE_ITEM = ["sizeHint", "minimumSize", "maximumSize", "expandingDirections", "setGeometry", "geometry", "isEmpty"]


def _item_shell(own_class, own):
    return [(name, types, own_class if name in own else (None if name in _PURE_ITEM else "QLayoutItem"))
            for name, types in ITEM_TABLE]


# The layout override table. The QObject and QLayout rows come in the virtual table's order;
# the rows only QLayoutItem's table holds follow in QLayoutItem's declaration order (the
# reference lists those by name).
_LAYOUT_TABLE = [(name, types, "QLayout" if name == "childEvent" else fallback)
                 for name, types, fallback in QOBJECT_OVERRIDES] + [
    ("spacing", ["int"], "QLayout"), ("setSpacing", ["", "int"], "QLayout"), ("invalidate", [""], "QLayout"),
    ("geometry", ["QRect"], "QLayout"), ("addItem", ["", "QLayoutItem*"], None),
    ("expandingDirections", ["Qt::Orientations"], "QLayout"), ("minimumSize", ["QSize"], "QLayout"),
    ("maximumSize", ["QSize"], "QLayout"), ("setGeometry", ["", "const QRect&"], "QLayout"),
    ("itemAt", ["QLayoutItem*", "int"], None), ("takeAt", ["QLayoutItem*", "int"], None),
    ("indexOf", ["int", "const QWidget*"], "QLayout"), ("indexOf", ["int", "const QLayoutItem*"], "QLayout"),
    ("count", ["int"], None), ("isEmpty", ["bool"], "QLayout"),
    ("controlTypes", ["QSizePolicy::ControlTypes"], "QLayout"),
    ("replaceWidget", ["QLayoutItem*", "QWidget*", "QWidget*", "Qt::FindChildOptions"], "QLayout"),
    ("layout", ["QLayout*"], "QLayout"),
    ("sizeHint", ["QSize"], None),
    ("hasHeightForWidth", ["bool"], "QLayoutItem"), ("heightForWidth", ["int", "int"], "QLayoutItem"),
    ("minimumHeightForWidth", ["int", "int"], "QLayoutItem"), ("widget", ["QWidget*"], "QLayoutItem"),
    ("spacerItem", ["QSpacerItem*"], "QLayoutItem"),
]


def _layout_shell(own_class, own, without=()):
    """The layout table with the rows in `own` falling back to own_class."""
    return [(name, types, own_class if name in own else fallback) for name, types, fallback in _LAYOUT_TABLE
            if name not in without]


_BOX_OWN = ["addItem", "count", "itemAt", "sizeHint", "takeAt", "expandingDirections", "hasHeightForWidth",
            "heightForWidth", "invalidate", "maximumSize", "minimumHeightForWidth", "minimumSize", "setGeometry",
            "setSpacing", "spacing"]

# Shell overrides per class: (Python name, type names, fallback class or None for a pure virtual).
SHELLS = {
    "QLayoutItem": _item_shell(None, ()),
    "QSpacerItem": _item_shell("QSpacerItem", _PURE_ITEM + ["spacerItem"]),
    "QWidgetItem": _item_shell("QWidgetItem", _PURE_ITEM + ["hasHeightForWidth", "heightForWidth",
                                                            "minimumHeightForWidth", "widget", "controlTypes"]),
    "QLayout": _layout_shell(None, ()),
    "QBoxLayout": _layout_shell("QBoxLayout", _BOX_OWN),
    "QHBoxLayout": _layout_shell("QBoxLayout", _BOX_OWN),
    "QVBoxLayout": _layout_shell("QBoxLayout", _BOX_OWN),
    "QGridLayout": _layout_shell("QGridLayout", _BOX_OWN),
    "QFormLayout": _layout_shell("QFormLayout", [n for n in _BOX_OWN if n not in ("maximumSize",
                                                                                   "minimumHeightForWidth")]),
    # QStackedLayout's own widget(int) hides QLayoutItem::widget(): no Python widget() is asked.
    "QStackedLayout": _layout_shell("QStackedLayout", ["addItem", "count", "hasHeightForWidth", "heightForWidth",
                                                       "itemAt", "minimumSize", "setGeometry", "sizeHint", "takeAt"],
                                    without=("widget",)),
}
# Overrides whose results (pointers to wrapped objects) pass to C++ when Python owns them.
RESULT_TO_CPP = {"itemAt", "takeAt", "replaceWidget", "layout", "spacerItem", "widget"}

QT64_DIFFERENCES += own_slots_of_reimplementations([
    ("QFormLayout", "addItem"),
])
