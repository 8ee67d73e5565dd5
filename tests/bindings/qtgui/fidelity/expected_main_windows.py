"""Reference wrapper slot lists, shell overrides, re-declared enums and ownership markers of the
main window, its bars and the container widgets (written against Qt 6.11), and the differences
the installed Qt 6.4.2 explains. Entries as in expected_actions.py: a slot name, or "name (n)"
for n consecutive meta methods of that name (overloads and default-argument clones); a
hand-written slot counts once, whatever defaults it has."""

from fidelity import own_slots_of_reimplementations
from expected_widgets import WIDGET_SET as WIDGET_SHELL

EXPECTED = {
    "QMainWindow": [
        "new_QMainWindow (3)", "delete_QMainWindow", "addDockWidget (2)", "addToolBar (3)", "addToolBarBreak (2)",
        "centralWidget", "py_q_contextMenuEvent", "corner", "createPopupMenu", "py_q_createPopupMenu", "dockOptions",
        "dockWidgetArea", "documentMode", "py_q_event", "iconSize", "insertToolBar", "insertToolBarBreak",
        "isAnimated", "isDockNestingEnabled", "isSeparator", "menuBar", "menuWidget", "removeDockWidget",
        "removeToolBar", "removeToolBarBreak", "resizeDocks", "restoreDockWidget", "restoreState (2)",
        "saveState (2)", "setCentralWidget", "setCorner", "setDockOptions", "setDocumentMode", "setIconSize",
        "setMenuBar", "setMenuWidget", "setStatusBar", "setTabPosition", "setTabShape", "setToolButtonStyle",
        "splitDockWidget", "statusBar", "tabPosition", "tabShape", "tabifiedDockWidgets", "tabifyDockWidget",
        "takeCentralWidget", "toolBarArea", "toolBarBreak", "toolButtonStyle", "unifiedTitleAndToolBarOnMac",
    ],
    "QDockWidget": [
        "new_QDockWidget (6)", "delete_QDockWidget", "allowedAreas", "py_q_changeEvent", "py_q_closeEvent",
        "dockLocation", "py_q_event", "features", "initStyleOption", "py_q_initStyleOption", "isAreaAllowed",
        "isFloating", "py_q_paintEvent", "setAllowedAreas", "setDockLocation", "setFeatures", "setFloating",
        "setTitleBarWidget", "setWidget", "titleBarWidget", "toggleViewAction", "widget", "py_toString",
    ],
    "QMenu": [
        "new_QMenu (4)", "delete_QMenu", "actionAt", "py_q_actionEvent", "actionGeometry", "activeAction",
        "addAction (2)", "addMenu (3)", "addSection (2)", "addSeparator", "py_q_changeEvent", "clear", "columnCount",
        "defaultAction", "py_q_enterEvent", "py_q_event", "exec", "static_QMenu_exec (3)", "exec (2)",
        "py_q_focusNextPrevChild", "py_q_hideEvent", "hideTearOffMenu", "icon", "initStyleOption",
        "py_q_initStyleOption", "insertMenu", "insertSection (2)", "insertSeparator", "isEmpty", "isTearOffEnabled",
        "isTearOffMenuVisible", "py_q_keyPressEvent", "py_q_leaveEvent", "menuAction", "static_QMenu_menuInAction",
        "py_q_mouseMoveEvent", "py_q_mousePressEvent", "py_q_mouseReleaseEvent", "py_q_paintEvent", "popup (2)",
        "separatorsCollapsible", "setActiveAction", "setDefaultAction", "setIcon", "setSeparatorsCollapsible",
        "setTearOffEnabled", "setTitle", "setToolTipsVisible", "showTearOffMenu (2)", "py_q_sizeHint",
        "py_q_timerEvent", "title", "toolTipsVisible", "py_q_wheelEvent", "__nonzero__", "addAction (2)",
    ],
    "QMenuBar": [
        "new_QMenuBar (2)", "delete_QMenuBar", "actionAt", "py_q_actionEvent", "actionGeometry", "activeAction",
        "addMenu (3)", "addSeparator", "py_q_changeEvent", "clear", "cornerWidget (2)", "py_q_event",
        "py_q_eventFilter", "py_q_focusInEvent", "py_q_focusOutEvent", "py_q_heightForWidth", "initStyleOption",
        "py_q_initStyleOption", "insertMenu", "insertSeparator", "isDefaultUp", "isNativeMenuBar",
        "py_q_keyPressEvent", "py_q_leaveEvent", "py_q_minimumSizeHint", "py_q_mouseMoveEvent",
        "py_q_mousePressEvent", "py_q_mouseReleaseEvent", "py_q_paintEvent", "py_q_resizeEvent", "setActiveAction",
        "setCornerWidget (2)", "setDefaultUp", "setNativeMenuBar", "py_q_setVisible", "py_q_sizeHint",
        "py_q_timerEvent", "addAction",
    ],
    "QToolBar": [
        "new_QToolBar (4)", "delete_QToolBar", "actionAt (2)", "py_q_actionEvent", "actionGeometry", "addSeparator",
        "addWidget", "allowedAreas", "py_q_changeEvent", "clear", "py_q_event", "iconSize", "initStyleOption",
        "py_q_initStyleOption", "insertSeparator", "insertWidget", "isAreaAllowed", "isFloatable", "isFloating",
        "isMovable", "orientation", "py_q_paintEvent", "setAllowedAreas", "setFloatable", "setMovable",
        "setOrientation", "toggleViewAction", "toolButtonStyle", "widgetForAction", "addAction (2)",
    ],
    "QStatusBar": [
        "new_QStatusBar (2)", "delete_QStatusBar", "addPermanentWidget (2)", "addWidget (2)", "currentMessage",
        "py_q_event", "hideOrShow", "insertPermanentWidget (2)", "insertWidget (2)", "isSizeGripEnabled",
        "py_q_paintEvent", "reformat", "removeWidget", "py_q_resizeEvent", "setSizeGripEnabled", "py_q_showEvent",
    ],
    "QAbstractScrollArea": [
        "new_QAbstractScrollArea (2)", "delete_QAbstractScrollArea", "addScrollBarWidget", "py_q_contextMenuEvent",
        "cornerWidget", "py_q_dragEnterEvent", "py_q_dragLeaveEvent", "py_q_dragMoveEvent", "py_q_dropEvent",
        "py_q_event", "py_q_eventFilter", "horizontalScrollBar", "horizontalScrollBarPolicy", "py_q_keyPressEvent",
        "maximumViewportSize", "py_q_minimumSizeHint", "py_q_mouseDoubleClickEvent", "py_q_mouseMoveEvent",
        "py_q_mousePressEvent", "py_q_mouseReleaseEvent", "py_q_paintEvent", "py_q_resizeEvent", "scrollBarWidgets",
        "scrollContentsBy", "py_q_scrollContentsBy", "setCornerWidget", "setHorizontalScrollBar",
        "setHorizontalScrollBarPolicy", "setSizeAdjustPolicy", "setVerticalScrollBar", "setVerticalScrollBarPolicy",
        "setViewport", "setViewportMargins (2)", "setupViewport", "py_q_setupViewport", "sizeAdjustPolicy",
        "py_q_sizeHint", "verticalScrollBar", "verticalScrollBarPolicy", "viewport", "viewportEvent",
        "py_q_viewportEvent", "viewportMargins", "viewportSizeHint", "py_q_viewportSizeHint", "py_q_wheelEvent",
    ],
    "QScrollArea": [
        "new_QScrollArea (2)", "delete_QScrollArea", "alignment", "ensureVisible (3)", "ensureWidgetVisible (3)",
        "py_q_event", "py_q_eventFilter", "py_q_focusNextPrevChild", "py_q_resizeEvent", "py_q_scrollContentsBy",
        "setAlignment", "setWidget", "setWidgetResizable", "py_q_sizeHint", "takeWidget", "py_q_viewportSizeHint",
        "widget", "widgetResizable",
    ],
    "QTabBar": [
        "new_QTabBar (2)", "delete_QTabBar", "accessibleTabName", "addTab (2)", "autoHide", "changeCurrentOnDrag",
        "py_q_changeEvent", "count", "currentIndex", "documentMode", "drawBase", "elideMode", "py_q_event",
        "expanding", "py_q_hideEvent", "iconSize", "initStyleOption", "py_q_initStyleOption", "insertTab (2)",
        "isMovable", "isTabEnabled", "isTabVisible", "py_q_keyPressEvent", "py_q_minimumSizeHint",
        "minimumTabSizeHint", "py_q_minimumTabSizeHint", "py_q_mouseDoubleClickEvent", "py_q_mouseMoveEvent",
        "py_q_mousePressEvent", "py_q_mouseReleaseEvent", "moveTab", "py_q_paintEvent", "removeTab",
        "py_q_resizeEvent", "selectionBehaviorOnRemove", "setAccessibleTabName", "setAutoHide",
        "setChangeCurrentOnDrag", "setDocumentMode", "setDrawBase", "setElideMode", "setExpanding", "setIconSize",
        "setMovable", "setSelectionBehaviorOnRemove", "setShape", "setTabButton", "setTabData", "setTabEnabled",
        "setTabIcon", "setTabText", "setTabTextColor", "setTabToolTip", "setTabVisible", "setTabWhatsThis",
        "setTabsClosable", "setUsesScrollButtons", "shape", "py_q_showEvent", "py_q_sizeHint", "tabAt", "tabButton",
        "tabData", "tabIcon", "tabInserted", "py_q_tabInserted", "tabLayoutChange", "py_q_tabLayoutChange",
        "tabRect", "tabRemoved", "py_q_tabRemoved", "tabSizeHint", "py_q_tabSizeHint", "tabText", "tabTextColor",
        "tabToolTip", "tabWhatsThis", "tabsClosable", "py_q_timerEvent", "usesScrollButtons", "py_q_wheelEvent",
    ],
    "QTabWidget": [
        "new_QTabWidget (2)", "delete_QTabWidget", "addTab (2)", "py_q_changeEvent", "clear", "cornerWidget (2)",
        "count", "currentIndex", "currentWidget", "documentMode", "elideMode", "py_q_event", "py_q_hasHeightForWidth",
        "py_q_heightForWidth", "iconSize", "indexOf", "initStyleOption", "py_q_initStyleOption", "insertTab (2)",
        "isMovable", "isTabEnabled", "isTabVisible", "py_q_keyPressEvent", "py_q_minimumSizeHint", "py_q_paintEvent",
        "removeTab", "py_q_resizeEvent", "setCornerWidget (2)", "setDocumentMode", "setElideMode", "setIconSize",
        "setMovable", "setTabBar", "setTabBarAutoHide", "setTabEnabled", "setTabIcon", "setTabPosition",
        "setTabShape", "setTabText", "setTabToolTip", "setTabVisible", "setTabWhatsThis", "setTabsClosable",
        "setUsesScrollButtons", "py_q_showEvent", "py_q_sizeHint", "tabBar", "tabBarAutoHide", "tabIcon",
        "tabInserted", "py_q_tabInserted", "tabPosition", "tabRemoved", "py_q_tabRemoved", "tabShape", "tabText",
        "tabToolTip", "tabWhatsThis", "tabsClosable", "usesScrollButtons", "widget",
    ],
    "QMdiArea": [
        "new_QMdiArea (2)", "delete_QMdiArea", "activationOrder", "activeSubWindow", "addSubWindow (2)",
        "background", "py_q_childEvent", "currentSubWindow", "documentMode", "py_q_event", "py_q_eventFilter",
        "py_q_minimumSizeHint", "py_q_paintEvent", "removeSubWindow", "py_q_resizeEvent", "py_q_scrollContentsBy",
        "setActivationOrder", "setBackground", "setDocumentMode", "setOption (2)", "setTabPosition", "setTabShape",
        "setTabsClosable", "setTabsMovable", "setViewMode", "setupViewport", "py_q_setupViewport", "py_q_showEvent", "py_q_sizeHint",
        "subWindowList (2)", "tabPosition", "tabShape", "tabsClosable", "tabsMovable", "testOption",
        "py_q_timerEvent", "viewMode", "py_q_viewportEvent",
    ],
    "QMdiSubWindow": [
        "new_QMdiSubWindow (3)", "delete_QMdiSubWindow", "py_q_changeEvent", "py_q_childEvent", "py_q_closeEvent",
        "py_q_contextMenuEvent", "py_q_event", "py_q_eventFilter", "py_q_focusInEvent", "py_q_focusOutEvent",
        "py_q_hideEvent", "isShaded", "py_q_keyPressEvent", "keyboardPageStep", "keyboardSingleStep",
        "py_q_leaveEvent", "maximizedButtonsWidget", "maximizedSystemMenuIconWidget", "mdiArea",
        "py_q_minimumSizeHint", "py_q_mouseDoubleClickEvent", "py_q_mouseMoveEvent", "py_q_mousePressEvent",
        "py_q_mouseReleaseEvent", "py_q_moveEvent", "py_q_paintEvent", "py_q_resizeEvent", "setKeyboardPageStep",
        "setKeyboardSingleStep", "setOption (2)", "setSystemMenu", "setWidget", "py_q_showEvent", "py_q_sizeHint",
        "systemMenu", "testOption", "py_q_timerEvent", "widget",
    ],
    "QSplitter": [
        "new_QSplitter (4)", "delete_QSplitter", "addWidget", "py_q_changeEvent", "py_q_childEvent",
        "childrenCollapsible", "closestLegalPosition", "count", "createHandle", "py_q_createHandle", "py_q_event",
        "handle", "handleWidth", "indexOf", "insertWidget", "isCollapsible", "py_q_minimumSizeHint", "moveSplitter",
        "opaqueResize", "orientation", "refresh", "replaceWidget", "py_q_resizeEvent", "restoreState", "saveState",
        "setChildrenCollapsible", "setCollapsible", "setHandleWidth", "setOpaqueResize (2)", "setOrientation",
        "setRubberBand", "setSizes", "setStretchFactor", "py_q_sizeHint", "sizes", "widget",
    ],
    "QSplitterHandle": [
        "new_QSplitterHandle", "delete_QSplitterHandle", "closestLegalPosition", "py_q_event", "py_q_mouseMoveEvent",
        "py_q_mousePressEvent", "py_q_mouseReleaseEvent", "moveSplitter", "opaqueResize", "orientation",
        "py_q_paintEvent", "py_q_resizeEvent", "setOrientation", "py_q_sizeHint", "splitter",
    ],
    "QStackedWidget": [
        "new_QStackedWidget (2)", "delete_QStackedWidget", "addWidget", "count", "currentIndex", "currentWidget",
        "py_q_event", "indexOf", "insertWidget", "removeWidget", "widget",
    ],
    "QGroupBox": [
        "new_QGroupBox (4)", "delete_QGroupBox", "alignment", "py_q_changeEvent", "py_q_childEvent", "py_q_event",
        "py_q_focusInEvent", "initStyleOption", "py_q_initStyleOption", "isCheckable", "isChecked", "isFlat",
        "py_q_minimumSizeHint", "py_q_mouseMoveEvent", "py_q_mousePressEvent", "py_q_mouseReleaseEvent",
        "py_q_paintEvent", "py_q_resizeEvent", "setAlignment", "setCheckable", "setFlat", "setTitle", "title",
    ],
    "QToolBox": [
        "new_QToolBox (3)", "delete_QToolBox", "addItem (2)", "py_q_changeEvent", "count", "currentIndex",
        "currentWidget", "py_q_event", "indexOf", "insertItem (2)", "isItemEnabled", "itemIcon", "itemInserted",
        "py_q_itemInserted", "itemRemoved", "py_q_itemRemoved", "itemText", "itemToolTip", "removeItem",
        "setItemEnabled", "setItemIcon", "setItemText", "setItemToolTip", "py_q_showEvent", "widget",
    ],
}

# (class, reference entry, our entry or None, reason)
QT64_DIFFERENCES = [
    ("QDockWidget", "dockLocation", None, "QDockWidget::dockLocation is newer than Qt 6.4"),
    ("QDockWidget", "setDockLocation", None, "QDockWidget::setDockLocation is newer than Qt 6.4"),
    ("QDockWidget", "py_toString", None,
     "Qt 6.4 has no QDebug operator of its own for QDockWidget: QWidget's text form answers"),
    # A Qt slot taking a pointer gets a wrapper slot, where None is refused unless the rules let it pass.
    ("QTabWidget", "setDocumentMode", ["setCurrentWidget", "setDocumentMode"], "a Qt slot taking a pointer gets a wrapper slot"),
    ("QMdiArea", "setBackground", ["setActiveSubWindow", "setBackground"], "a Qt slot taking a pointer gets a wrapper slot"),
    ("QStackedWidget", "widget", ["setCurrentWidget", "widget"], "a Qt slot taking a pointer gets a wrapper slot"),
    ("QToolBox", "setItemEnabled", ["setCurrentWidget", "setItemEnabled"], "a Qt slot taking a pointer gets a wrapper slot"),
]

# The widget virtual set every widget shell routes, in the order of QWidget's virtual table,
# and the class whose implementation the widget shell runs without a Python method.
WIDGET_SET = [name for name, _, _ in WIDGET_SHELL]
WIDGET_FALLBACKS = {name: owner for name, _, owner in WIDGET_SHELL}

# What each shell adds after the widget set: (name, type names).
FRAME_OPTION = ("initStyleOption", ["", "QStyleOptionFrame*"])
SCROLL_AREA_SET = [FRAME_OPTION, ("setupViewport", ["", "QWidget*"]), ("viewportEvent", ["bool", "QEvent*"]),
                   ("scrollContentsBy", ["", "int", "int"]), ("viewportSizeHint", ["QSize"])]
MENU_OPTION = ("initStyleOption", ["", "QStyleOptionMenuItem*", "const QAction*"])
SHELL_TAILS = {
    "QMainWindow": [("createPopupMenu", ["QMenu*"])],
    "QDockWidget": [("initStyleOption", ["", "QStyleOptionDockWidget*"])],
    "QMenu": [MENU_OPTION],
    "QMenuBar": [MENU_OPTION],
    "QToolBar": [("initStyleOption", ["", "QStyleOptionToolBar*"])],
    "QStatusBar": [],
    "QAbstractScrollArea": SCROLL_AREA_SET,
    "QScrollArea": SCROLL_AREA_SET,
    "QTabBar": [("tabSizeHint", ["QSize", "int"]), ("minimumTabSizeHint", ["QSize", "int"]),
                ("tabInserted", ["", "int"]), ("tabRemoved", ["", "int"]), ("tabLayoutChange", [""]),
                ("initStyleOption", ["", "QStyleOptionTab*", "int"])],
    "QTabWidget": [("tabInserted", ["", "int"]), ("tabRemoved", ["", "int"]),
                   ("initStyleOption", ["", "QStyleOptionTabWidgetFrame*"])],
    "QMdiArea": SCROLL_AREA_SET,
    "QMdiSubWindow": [],
    "QSplitter": [FRAME_OPTION, ("createHandle", ["QSplitterHandle*"])],
    "QSplitterHandle": [],
    "QStackedWidget": [FRAME_OPTION],
    "QGroupBox": [("initStyleOption", ["", "QStyleOptionGroupBox*"])],
    "QToolBox": [FRAME_OPTION, ("itemInserted", ["", "int"]), ("itemRemoved", ["", "int"])],
}

# The virtuals each class implements itself (its py_q_ slots): a shell override runs the
# implementation of the nearest class of its chain that has the function, else the widget
# shell's.
_FRAME = ("QFrame", {"event", "changeEvent", "paintEvent", "sizeHint", "initStyleOption"})
_SCROLL_AREA = ("QAbstractScrollArea", {
    "contextMenuEvent", "dragEnterEvent", "dragLeaveEvent", "dragMoveEvent", "dropEvent", "event", "eventFilter",
    "keyPressEvent", "minimumSizeHint", "mouseDoubleClickEvent", "mouseMoveEvent", "mousePressEvent",
    "mouseReleaseEvent", "paintEvent", "resizeEvent", "scrollContentsBy", "setupViewport", "sizeHint",
    "viewportEvent", "viewportSizeHint", "wheelEvent"})
_MENU_BAR_OWN = {"actionEvent", "changeEvent", "event", "eventFilter", "focusInEvent", "focusOutEvent",
                 "heightForWidth", "initStyleOption", "keyPressEvent", "leaveEvent", "minimumSizeHint",
                 "mouseMoveEvent", "mousePressEvent", "mouseReleaseEvent", "paintEvent", "resizeEvent", "setVisible",
                 "sizeHint", "timerEvent"}
_MDI_SUB_WINDOW_OWN = {"changeEvent", "childEvent", "closeEvent", "contextMenuEvent", "event", "eventFilter",
                       "focusInEvent", "focusOutEvent", "hideEvent", "keyPressEvent", "leaveEvent", "minimumSizeHint",
                       "mouseDoubleClickEvent", "mouseMoveEvent", "mousePressEvent", "mouseReleaseEvent", "moveEvent",
                       "paintEvent", "resizeEvent", "showEvent", "sizeHint", "timerEvent"}
FALLBACK_CHAINS = {
    "QMainWindow": [("QMainWindow", {"event", "contextMenuEvent", "createPopupMenu"})],
    "QDockWidget": [("QDockWidget", {"changeEvent", "closeEvent", "event", "paintEvent", "initStyleOption"})],
    "QMenu": [("QMenu", {"actionEvent", "changeEvent", "enterEvent", "event", "focusNextPrevChild", "hideEvent",
                         "initStyleOption", "keyPressEvent", "leaveEvent", "mouseMoveEvent", "mousePressEvent",
                         "mouseReleaseEvent", "paintEvent", "sizeHint", "timerEvent", "wheelEvent"})],
    "QMenuBar": [("QMenuBar", _MENU_BAR_OWN)],
    "QToolBar": [("QToolBar", {"actionEvent", "changeEvent", "event", "paintEvent", "initStyleOption"})],
    "QStatusBar": [("QStatusBar", {"event", "paintEvent", "resizeEvent", "showEvent"})],
    "QAbstractScrollArea": [_SCROLL_AREA, _FRAME],
    "QScrollArea": [("QScrollArea", {"event", "eventFilter", "focusNextPrevChild", "resizeEvent", "scrollContentsBy",
                                     "sizeHint", "viewportSizeHint"}), _SCROLL_AREA, _FRAME],
    "QTabBar": [("QTabBar", {"changeEvent", "event", "hideEvent", "initStyleOption", "keyPressEvent",
                             "minimumSizeHint", "minimumTabSizeHint", "mouseDoubleClickEvent", "mouseMoveEvent",
                             "mousePressEvent", "mouseReleaseEvent", "paintEvent", "resizeEvent", "showEvent",
                             "sizeHint", "tabInserted", "tabLayoutChange", "tabRemoved", "tabSizeHint", "timerEvent",
                             "wheelEvent"})],
    "QTabWidget": [("QTabWidget", {"changeEvent", "event", "hasHeightForWidth", "heightForWidth", "initStyleOption",
                                   "keyPressEvent", "minimumSizeHint", "paintEvent", "resizeEvent", "showEvent",
                                   "sizeHint", "tabInserted", "tabRemoved"})],
    "QMdiArea": [("QMdiArea", {"childEvent", "event", "eventFilter", "minimumSizeHint", "paintEvent", "resizeEvent",
                               "scrollContentsBy", "setupViewport", "showEvent", "sizeHint", "timerEvent",
                               "viewportEvent"}), _SCROLL_AREA, _FRAME],
    "QMdiSubWindow": [("QMdiSubWindow", _MDI_SUB_WINDOW_OWN)],
    "QSplitter": [("QSplitter", {"changeEvent", "childEvent", "createHandle", "event", "minimumSizeHint",
                                 "resizeEvent", "sizeHint"}), _FRAME],
    "QSplitterHandle": [("QSplitterHandle", {"event", "mouseMoveEvent", "mousePressEvent", "mouseReleaseEvent",
                                             "paintEvent", "resizeEvent", "sizeHint"})],
    "QStackedWidget": [("QStackedWidget", {"event"}), _FRAME],
    "QGroupBox": [("QGroupBox", {"changeEvent", "childEvent", "event", "focusInEvent", "initStyleOption",
                                 "minimumSizeHint", "mouseMoveEvent", "mousePressEvent", "mouseReleaseEvent",
                                 "paintEvent", "resizeEvent"})],
    "QToolBox": [("QToolBox", {"changeEvent", "event", "showEvent", "itemInserted", "itemRemoved"}), _FRAME],
}

# Shell constructors: the parameter types of each, in declaration order.
SHELL_CONSTRUCTORS = {
    "QMainWindow": [["QWidget*", "Qt::WindowFlags"]],
    "QDockWidget": [["const QString&", "QWidget*", "Qt::WindowFlags"], ["QWidget*", "Qt::WindowFlags"]],
    "QMenu": [["QWidget*"], ["const QString&", "QWidget*"]],
    "QMenuBar": [["QWidget*"]],
    "QToolBar": [["const QString&", "QWidget*"], ["QWidget*"]],
    "QStatusBar": [["QWidget*"]],
    "QAbstractScrollArea": [["QWidget*"]],
    "QScrollArea": [["QWidget*"]],
    "QTabBar": [["QWidget*"]],
    "QTabWidget": [["QWidget*"]],
    "QMdiArea": [["QWidget*"]],
    "QMdiSubWindow": [["QWidget*", "Qt::WindowFlags"]],
    "QSplitter": [["QWidget*"], ["Qt::Orientation", "QWidget*"]],
    "QSplitterHandle": [["Qt::Orientation", "QSplitter*"]],
    "QStackedWidget": [["QWidget*"]],
    "QGroupBox": [["QWidget*"], ["const QString&", "QWidget*"]],
    "QToolBox": [["QWidget*", "Qt::WindowFlags"]],
}

# Re-declared enums: class -> {enum: (keys, flag types)}; the other classes re-declare none.
ENUMS = {
    "QMainWindow": {"DockOption": ([("AnimatedDocks", 1), ("AllowNestedDocks", 2), ("AllowTabbedDocks", 4),
                                    ("ForceTabbedDocks", 8), ("VerticalTabs", 0x10), ("GroupedDragging", 0x20)],
                                   ["DockOptions"])},
    "QDockWidget": {"DockWidgetFeature": ([("DockWidgetClosable", 1), ("DockWidgetMovable", 2),
                                           ("DockWidgetFloatable", 4), ("DockWidgetVerticalTitleBar", 8),
                                           ("DockWidgetFeatureMask", 0xf), ("NoDockWidgetFeatures", 0),
                                           ("Reserved", 0xff)], ["DockWidgetFeatures"])},
    "QTabBar": {"ButtonPosition": ([("LeftSide", 0), ("RightSide", 1)], []),
                "SelectionBehavior": ([("SelectLeftTab", 0), ("SelectRightTab", 1), ("SelectPreviousTab", 2)], [])},
    "QMdiArea": {"AreaOption": ([("DontMaximizeSubWindowOnActivation", 1)], ["AreaOptions"])},
    "QMdiSubWindow": {"SubWindowOption": ([("AllowOutsideAreaHorizontally", 1), ("AllowOutsideAreaVertically", 2),
                                           ("RubberBandResize", 4), ("RubberBandMove", 8)], ["SubWindowOptions"])},
}

# Ownership markers: (class, slot, parameter, marker), in slot order; default-argument forms are
# one slot.
OWNERSHIP = [
    ("QStatusBar", "addPermanentWidget", "widget", "cpp"),
    ("QStatusBar", "addWidget", "widget", "cpp"),
    ("QStatusBar", "insertPermanentWidget", "widget", "cpp"),
    ("QStatusBar", "insertWidget", "widget", "cpp"),
    ("QAbstractScrollArea", "addScrollBarWidget", "widget", "cpp"),
    ("QAbstractScrollArea", "setCornerWidget", "widget", "cpp"),
    ("QAbstractScrollArea", "setHorizontalScrollBar", "scrollbar", "cpp"),
    ("QAbstractScrollArea", "setVerticalScrollBar", "scrollbar", "cpp"),
    ("QAbstractScrollArea", "setViewport", "widget", "cpp"),
    ("QScrollArea", "setWidget", "widget", "cpp"),
    ("QTabWidget", "addTab", "widget", "cpp"),
    ("QTabWidget", "addTab", "widget", "cpp"),
    ("QTabWidget", "insertTab", "widget", "cpp"),
    ("QTabWidget", "insertTab", "widget", "cpp"),
    ("QTabWidget", "setCornerWidget", "w", "cpp"),
    ("QTabWidget", "setTabBar", "arg__1", "cpp"),
    ("QSplitter", "addWidget", "widget", "cpp"),
    ("QSplitter", "insertWidget", "widget", "cpp"),
    ("QStackedWidget", "addWidget", "w", "cpp"),
    ("QStackedWidget", "insertWidget", "w", "cpp"),
    ("QStackedWidget", "removeWidget", "w", "python"),
    ("QToolBox", "addItem", "widget", "cpp"),
    ("QToolBox", "addItem", "widget", "cpp"),
    ("QToolBox", "insertItem", "widget", "cpp"),
    ("QToolBox", "insertItem", "widget", "cpp"),
]

# Widgets a container hands back without a parent: they are Python's, sorted.
RESULT_OWNERSHIP = [("QMainWindow", "takeCentralWidget", "python"), ("QScrollArea", "takeWidget", "python"),
                    ("QSplitter", "replaceWidget", "python")]

# Pointer results of Python overrides that C++ goes on using: they pass to C++.
RESULT_TO_CPP = {"paintEngine", "redirected", "sharedPainter", "createPopupMenu", "createHandle"}

# The hand-written forms whose handler is a Python callable, as the wrappers declare them.
CALLABLE_FORMS = {
    "QMenu": ["QAction* addAction(QMenu* self, const QString& text, PyObject* callable, "
              "const QKeySequence& shortcut = QKeySequence())",
              "QAction* addAction(QMenu* self, const QIcon& icon, const QString& text, PyObject* callable,\n"
              "                     const QKeySequence& shortcut = QKeySequence())"],
    "QMenuBar": ["QAction* addAction(QMenuBar* self, const QString& text, PyObject* callable)"],
    "QToolBar": ["QAction* addAction(QToolBar* self, const QString& text, PyObject* callable)",
                 "QAction* addAction(QToolBar* self, const QIcon& icon, const QString& text, PyObject* callable)"],
}

# Parameter names the headers spell, which Python's signatures show.
PARAMETER_NAMES = [
    ("QMdiArea", "testOption", ["opton"]),
    ("QMdiSubWindow", "testOption", ["arg__1"]),
    ("QTabWidget", "addTab", ["widget", "arg__2"]),
    ("QTabWidget", "insertTab", ["index", "widget", "arg__3"]),
    ("QGroupBox", "setAlignment", ["alignment"]),
]

QT64_DIFFERENCES += own_slots_of_reimplementations([
    ("QMenuBar", "eventFilter"),
])
