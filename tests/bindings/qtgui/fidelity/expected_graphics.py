"""Reference wrapper slot lists, shell overrides, shell constructors, re-declared enums and
ownership markers of the graphics view framework (written against Qt 6.11), and the
differences the installed Qt 6.4.2 and the hand-written slots explain. Entries as in
expected_actions.py: a slot name, or "name (n)" for n consecutive meta methods of that name."""
from expected_main_windows import FALLBACK_CHAINS, SCROLL_AREA_SET
from expected_widgets import widget_set
from fidelity import QOBJECT_OVERRIDES, own_slots_of_reimplementations

EXPECTED = {
    "QGraphicsItem": [
        "new_QGraphicsItem (2)", "delete_QGraphicsItem", "acceptDrops", "acceptHoverEvents", "acceptTouchEvents",
        "acceptedMouseButtons", "addToIndex", "advance", "py_q_advance", "boundingRect", "py_q_boundingRect",
        "boundingRegion", "boundingRegionGranularity", "cacheMode", "childItems", "childrenBoundingRect", "clearFocus",
        "clipPath", "collidesWithItem (2)", "py_q_collidesWithItem (2)", "collidesWithPath (2)",
        "py_q_collidesWithPath (2)", "collidingItems (2)", "commonAncestorItem", "contains", "py_q_contains",
        "contextMenuEvent", "py_q_contextMenuEvent", "cursor", "data", "deviceTransform", "dragEnterEvent",
        "py_q_dragEnterEvent", "dragLeaveEvent", "py_q_dragLeaveEvent", "dragMoveEvent", "py_q_dragMoveEvent",
        "dropEvent", "py_q_dropEvent", "effectiveOpacity", "ensureVisible (7)", "extension", "py_q_extension",
        "filtersChildEvents", "flags", "focusInEvent", "py_q_focusInEvent", "focusItem", "focusOutEvent",
        "py_q_focusOutEvent", "focusProxy", "focusScopeItem", "grabKeyboard", "grabMouse", "graphicsEffect", "group",
        "handlesChildEvents", "hasCursor", "hasFocus", "hide", "hoverEnterEvent", "py_q_hoverEnterEvent",
        "hoverLeaveEvent", "py_q_hoverLeaveEvent", "hoverMoveEvent", "py_q_hoverMoveEvent", "inputMethodEvent",
        "py_q_inputMethodEvent", "inputMethodHints", "inputMethodQuery", "py_q_inputMethodQuery",
        "installSceneEventFilter", "isActive", "isAncestorOf", "isBlockedByModalPanel (2)", "isClipped", "isEnabled",
        "isObscured (3)", "isObscuredBy", "py_q_isObscuredBy", "isPanel", "isSelected", "isUnderMouse", "isVisible",
        "isVisibleTo", "isWidget", "isWindow", "itemChange", "py_q_itemChange", "itemTransform (2)", "keyPressEvent",
        "py_q_keyPressEvent", "keyReleaseEvent", "py_q_keyReleaseEvent", "mapFromItem (6)", "mapFromParent (6)",
        "mapFromScene (6)", "mapRectFromItem (2)", "mapRectFromParent (2)", "mapRectFromScene (2)",
        "mapRectToItem (2)", "mapRectToParent (2)", "mapRectToScene (2)", "mapToItem (6)", "mapToParent (6)",
        "mapToScene (6)", "mouseDoubleClickEvent", "py_q_mouseDoubleClickEvent", "mouseMoveEvent",
        "py_q_mouseMoveEvent", "mousePressEvent", "py_q_mousePressEvent", "mouseReleaseEvent",
        "py_q_mouseReleaseEvent", "moveBy", "opacity", "opaqueArea", "py_q_opaqueArea", "paint (2)", "py_q_paint (2)",
        "panel", "panelModality", "parentItem", "parentObject", "parentWidget", "pos", "prepareGeometryChange",
        "removeFromIndex", "removeSceneEventFilter", "resetTransform", "rotation", "scale", "scene",
        "sceneBoundingRect", "sceneEvent", "py_q_sceneEvent", "sceneEventFilter", "py_q_sceneEventFilter", "scenePos",
        "sceneTransform", "scroll (2)", "setAcceptDrops", "setAcceptHoverEvents", "setAcceptTouchEvents",
        "setAcceptedMouseButtons", "setActive", "setBoundingRegionGranularity", "setCacheMode (2)", "setCursor",
        "setData", "setEnabled", "setExtension", "py_q_setExtension", "setFiltersChildEvents", "setFlag (2)",
        "setFlags", "setFocus (2)", "setFocusProxy", "setGraphicsEffect", "setGroup", "setHandlesChildEvents",
        "setInputMethodHints", "setOpacity", "setPanelModality", "setParentItem", "setPos (2)", "setRotation",
        "setScale", "setSelected", "setToolTip", "setTransform (2)", "setTransformOriginPoint (2)",
        "setTransformations", "setVisible", "setX", "setY", "setZValue", "shape", "py_q_shape", "show", "stackBefore",
        "supportsExtension", "py_q_supportsExtension", "toGraphicsObject", "toolTip", "topLevelItem", "topLevelWidget",
        "transform", "transformOriginPoint", "transformations", "type", "py_q_type", "ungrabKeyboard", "ungrabMouse",
        "unsetCursor", "update (3)", "updateMicroFocus", "wheelEvent", "py_q_wheelEvent", "window", "x", "y", "zValue",
        "py_toString",
    ],
    "QAbstractGraphicsShapeItem": [
        "new_QAbstractGraphicsShapeItem (2)", "delete_QAbstractGraphicsShapeItem", "brush", "py_q_isObscuredBy",
        "py_q_opaqueArea", "pen", "setBrush", "setPen",
    ],
    "QGraphicsEllipseItem": [
        "new_QGraphicsEllipseItem (6)", "delete_QGraphicsEllipseItem", "py_q_boundingRect", "py_q_contains",
        "py_q_extension", "py_q_isObscuredBy", "py_q_opaqueArea", "py_q_paint (2)", "rect", "py_q_setExtension",
        "setRect (2)", "setSpanAngle", "setStartAngle", "py_q_shape", "spanAngle", "startAngle",
        "py_q_supportsExtension", "py_q_type",
    ],
    "QGraphicsRectItem": [
        "new_QGraphicsRectItem (6)", "delete_QGraphicsRectItem", "py_q_boundingRect", "py_q_contains",
        "py_q_extension", "py_q_isObscuredBy", "py_q_opaqueArea", "py_q_paint (2)", "rect", "py_q_setExtension",
        "setRect (2)", "py_q_shape", "py_q_supportsExtension", "py_q_type",
    ],
    "QGraphicsLineItem": [
        "new_QGraphicsLineItem (6)", "delete_QGraphicsLineItem", "py_q_boundingRect", "py_q_contains",
        "py_q_extension", "py_q_isObscuredBy", "line", "py_q_opaqueArea", "py_q_paint (2)", "pen", "py_q_setExtension",
        "setLine (2)", "setPen", "py_q_shape", "py_q_supportsExtension", "py_q_type",
    ],
    "QGraphicsPathItem": [
        "new_QGraphicsPathItem (4)", "delete_QGraphicsPathItem", "py_q_boundingRect", "py_q_contains",
        "py_q_extension", "py_q_isObscuredBy", "py_q_opaqueArea", "py_q_paint (2)", "path", "py_q_setExtension",
        "setPath", "py_q_shape", "py_q_supportsExtension", "py_q_type",
    ],
    "QGraphicsPolygonItem": [
        "new_QGraphicsPolygonItem (4)", "delete_QGraphicsPolygonItem", "py_q_boundingRect", "py_q_contains",
        "py_q_extension", "fillRule", "py_q_isObscuredBy", "py_q_opaqueArea", "py_q_paint (2)", "polygon",
        "py_q_setExtension", "setFillRule", "setPolygon", "py_q_shape", "py_q_supportsExtension", "py_q_type",
    ],
    "QGraphicsPixmapItem": [
        "new_QGraphicsPixmapItem (4)", "delete_QGraphicsPixmapItem", "py_q_boundingRect", "py_q_contains",
        "py_q_extension", "py_q_isObscuredBy", "offset", "py_q_opaqueArea", "py_q_paint", "pixmap",
        "py_q_setExtension", "setOffset (2)", "setPixmap", "setShapeMode", "setTransformationMode", "py_q_shape",
        "shapeMode", "py_q_supportsExtension", "transformationMode", "py_q_type",
    ],
    "QGraphicsSimpleTextItem": [
        "new_QGraphicsSimpleTextItem (4)", "delete_QGraphicsSimpleTextItem", "py_q_boundingRect", "py_q_contains",
        "py_q_extension", "font", "py_q_isObscuredBy", "py_q_opaqueArea", "py_q_paint", "py_q_setExtension", "setFont",
        "setText", "py_q_shape", "py_q_supportsExtension", "text", "py_q_type",
    ],
    "QGraphicsObject": [
        "new_QGraphicsObject (2)", "delete_QGraphicsObject", "py_q_event", "grabGesture (2)", "ungrabGesture",
        "py_toString",
    ],
    "QGraphicsTextItem": [
        "new_QGraphicsTextItem (4)", "delete_QGraphicsTextItem", "adjustSize", "py_q_boundingRect", "py_q_contains",
        "py_q_contextMenuEvent", "defaultTextColor", "document", "py_q_dragEnterEvent", "py_q_dragLeaveEvent",
        "py_q_dragMoveEvent", "py_q_dropEvent", "py_q_extension", "py_q_focusInEvent", "py_q_focusOutEvent", "font",
        "py_q_hoverEnterEvent", "py_q_hoverLeaveEvent", "py_q_hoverMoveEvent", "py_q_inputMethodEvent",
        "py_q_inputMethodQuery", "py_q_isObscuredBy", "py_q_keyPressEvent", "py_q_keyReleaseEvent",
        "py_q_mouseDoubleClickEvent", "py_q_mouseMoveEvent", "py_q_mousePressEvent", "py_q_mouseReleaseEvent",
        "py_q_opaqueArea", "openExternalLinks", "py_q_paint", "py_q_sceneEvent", "setDefaultTextColor", "setDocument",
        "py_q_setExtension", "setFont", "setHtml", "setOpenExternalLinks", "setPlainText", "setTabChangesFocus",
        "setTextCursor", "setTextInteractionFlags", "setTextWidth", "py_q_shape", "py_q_supportsExtension",
        "tabChangesFocus", "textCursor", "textInteractionFlags", "textWidth", "toHtml", "toPlainText", "py_q_type",
    ],
    "QGraphicsItemGroup": [
        "new_QGraphicsItemGroup (2)", "delete_QGraphicsItemGroup", "addToGroup", "py_q_boundingRect",
        "py_q_isObscuredBy", "py_q_opaqueArea", "py_q_paint (2)", "removeFromGroup", "py_q_type",
    ],
    "QGraphicsScene": [
        "new_QGraphicsScene (6)", "delete_QGraphicsScene", "activePanel", "activeWindow", "addEllipse (6)", "addItem",
        "addLine (4)", "addPath (3)", "addPixmap", "addPolygon (3)", "addRect (6)", "addSimpleText (2)", "addText (2)",
        "addWidget (2)", "backgroundBrush", "bspTreeDepth", "clearFocus", "collidingItems (2)", "contextMenuEvent",
        "py_q_contextMenuEvent", "createItemGroup", "destroyItemGroup", "dragEnterEvent", "py_q_dragEnterEvent",
        "dragLeaveEvent", "py_q_dragLeaveEvent", "dragMoveEvent", "py_q_dragMoveEvent", "drawBackground",
        "py_q_drawBackground", "drawForeground", "py_q_drawForeground", "drawItems (2)", "py_q_drawItems (2)",
        "dropEvent", "py_q_dropEvent", "py_q_event", "py_q_eventFilter", "focusInEvent", "py_q_focusInEvent",
        "focusItem", "py_q_focusNextPrevChild", "focusOnTouch", "focusOutEvent", "py_q_focusOutEvent", "font",
        "foregroundBrush", "hasFocus", "height", "helpEvent", "py_q_helpEvent", "inputMethodEvent",
        "py_q_inputMethodEvent", "inputMethodQuery", "py_q_inputMethodQuery", "invalidate (2)", "isActive",
        "itemAt (2)", "itemIndexMethod", "items (20)", "itemsBoundingRect", "keyPressEvent", "py_q_keyPressEvent",
        "keyReleaseEvent", "py_q_keyReleaseEvent", "minimumRenderSize", "mouseDoubleClickEvent",
        "py_q_mouseDoubleClickEvent", "mouseGrabberItem", "mouseMoveEvent", "py_q_mouseMoveEvent", "mousePressEvent",
        "py_q_mousePressEvent", "mouseReleaseEvent", "py_q_mouseReleaseEvent", "palette", "removeItem", "render (4)",
        "sceneRect", "selectedItems", "selectionArea", "sendEvent", "setActivePanel", "setActiveWindow",
        "setBackgroundBrush", "setBspTreeDepth", "setFocus (2)", "setFocusItem (2)", "setFocusOnTouch", "setFont",
        "setForegroundBrush", "setItemIndexMethod", "setMinimumRenderSize", "setPalette", "setSceneRect (2)",
        "setSelectionArea (5)", "setStickyFocus", "setStyle", "stickyFocus", "style", "update", "views", "wheelEvent",
        "py_q_wheelEvent", "width",
    ],
    "QGraphicsView": [
        "new_QGraphicsView (4)", "delete_QGraphicsView", "alignment", "backgroundBrush", "cacheMode", "centerOn (3)",
        "py_q_contextMenuEvent", "py_q_dragEnterEvent", "py_q_dragLeaveEvent", "dragMode", "py_q_dragMoveEvent",
        "drawBackground", "py_q_drawBackground", "drawForeground", "py_q_drawForeground", "drawItems",
        "py_q_drawItems", "py_q_dropEvent", "ensureVisible (9)", "py_q_event", "fitInView (6)", "py_q_focusInEvent",
        "py_q_focusNextPrevChild", "py_q_focusOutEvent", "foregroundBrush", "py_q_inputMethodEvent",
        "py_q_inputMethodQuery", "isInteractive", "isTransformed", "itemAt (2)", "items (11)", "py_q_keyPressEvent",
        "py_q_keyReleaseEvent", "mapFromScene (6)", "mapToScene (6)", "py_q_mouseDoubleClickEvent",
        "py_q_mouseMoveEvent", "py_q_mousePressEvent", "py_q_mouseReleaseEvent", "optimizationFlags",
        "py_q_paintEvent", "render (4)", "renderHints", "resetCachedContent", "resetTransform", "resizeAnchor",
        "py_q_resizeEvent", "rotate", "rubberBandRect", "rubberBandSelectionMode", "scale", "scene", "sceneRect",
        "py_q_scrollContentsBy", "setAlignment", "setBackgroundBrush", "setCacheMode", "setDragMode",
        "setForegroundBrush", "setInteractive", "setOptimizationFlag (2)", "setOptimizationFlags", "setRenderHint (2)",
        "setRenderHints", "setResizeAnchor", "setRubberBandSelectionMode", "setScene", "setSceneRect (2)",
        "setTransform (2)", "setTransformationAnchor", "setViewportUpdateMode", "py_q_setupViewport", "shear",
        "py_q_showEvent", "py_q_sizeHint", "transform", "transformationAnchor", "translate", "py_q_viewportEvent",
        "viewportTransform", "viewportUpdateMode", "py_q_wheelEvent",
    ],
    "QGraphicsWidget": [
        "new_QGraphicsWidget (3)", "delete_QGraphicsWidget", "actions", "addAction", "addActions", "adjustSize",
        "autoFillBackground", "py_q_boundingRect", "changeEvent", "py_q_changeEvent", "closeEvent", "py_q_closeEvent",
        "py_q_event", "py_q_focusInEvent", "focusNextPrevChild", "py_q_focusNextPrevChild", "py_q_focusOutEvent",
        "focusPolicy", "focusWidget", "font", "py_q_getContentsMargins", "getWindowFrameMargins", "grabKeyboardEvent",
        "py_q_grabKeyboardEvent", "grabMouseEvent", "py_q_grabMouseEvent", "grabShortcut (2)", "hideEvent",
        "py_q_hideEvent", "py_q_hoverLeaveEvent", "py_q_hoverMoveEvent", "initStyleOption", "py_q_initStyleOption",
        "insertAction", "insertActions", "isActiveWindow", "py_q_itemChange", "layout", "layoutDirection", "moveEvent",
        "py_q_moveEvent", "paint (2)", "py_q_paint (2)", "paintWindowFrame (2)", "py_q_paintWindowFrame (2)", "palette",
        "polishEvent", "py_q_polishEvent", "propertyChange", "py_q_propertyChange", "rect", "releaseShortcut",
        "removeAction", "resize (2)", "resizeEvent", "py_q_resizeEvent", "py_q_sceneEvent", "setAttribute (2)",
        "setAutoFillBackground", "setContentsMargins (2)", "setFocusPolicy", "setFont", "py_q_setGeometry",
        "setGeometry", "setLayout", "setLayoutDirection", "setPalette", "setShortcutAutoRepeat (2)",
        "setShortcutEnabled (2)", "setStyle", "static_QGraphicsWidget_setTabOrder", "setWindowFlags",
        "setWindowFrameMargins (2)", "setWindowTitle", "py_q_shape", "showEvent", "py_q_showEvent", "size",
        "py_q_sizeHint (2)", "style", "testAttribute", "py_q_type", "ungrabKeyboardEvent", "py_q_ungrabKeyboardEvent",
        "ungrabMouseEvent", "py_q_ungrabMouseEvent", "unsetLayoutDirection", "unsetWindowFrameMargins",
        "py_q_updateGeometry", "windowFlags", "windowFrameEvent", "py_q_windowFrameEvent", "windowFrameGeometry",
        "windowFrameRect", "windowFrameSectionAt", "py_q_windowFrameSectionAt", "windowTitle", "windowType",
        "__nonzero__",
    ],
    "QGraphicsProxyWidget": [
        "new_QGraphicsProxyWidget (3)", "delete_QGraphicsProxyWidget", "py_q_contextMenuEvent",
        "createProxyForChildWidget", "py_q_dragEnterEvent", "py_q_dragLeaveEvent", "py_q_dragMoveEvent",
        "py_q_dropEvent", "py_q_event", "py_q_eventFilter", "py_q_focusInEvent", "py_q_focusNextPrevChild",
        "py_q_focusOutEvent", "py_q_grabMouseEvent", "py_q_hideEvent", "py_q_hoverEnterEvent", "py_q_hoverLeaveEvent",
        "py_q_hoverMoveEvent", "py_q_inputMethodEvent", "py_q_inputMethodQuery", "py_q_itemChange",
        "py_q_keyPressEvent", "py_q_keyReleaseEvent", "py_q_mouseDoubleClickEvent", "py_q_mouseMoveEvent",
        "py_q_mousePressEvent", "py_q_mouseReleaseEvent", "py_q_paint", "py_q_resizeEvent", "py_q_setGeometry",
        "setWidget", "py_q_showEvent", "py_q_sizeHint (2)", "subWidgetRect", "py_q_type", "py_q_ungrabMouseEvent",
        "py_q_wheelEvent", "widget", "__nonzero__",
    ],
    "QGraphicsLayoutItem": [
        "new_QGraphicsLayoutItem (3)", "delete_QGraphicsLayoutItem", "contentsRect", "effectiveSizeHint (2)",
        "geometry", "getContentsMargins", "py_q_getContentsMargins", "graphicsItem", "isEmpty", "py_q_isEmpty",
        "isLayout", "maximumHeight", "maximumSize", "maximumWidth", "minimumHeight", "minimumSize", "minimumWidth",
        "ownedByLayout", "parentLayoutItem", "preferredHeight", "preferredSize", "preferredWidth", "setGeometry",
        "py_q_setGeometry", "setGraphicsItem", "setMaximumHeight", "setMaximumSize (2)", "setMaximumWidth",
        "setMinimumHeight", "setMinimumSize (2)", "setMinimumWidth", "setOwnedByLayout", "setParentLayoutItem",
        "setPreferredHeight", "setPreferredSize (2)", "setPreferredWidth", "setSizePolicy (3)", "sizeHint (2)",
        "py_q_sizeHint (2)", "sizePolicy", "updateGeometry", "py_q_updateGeometry", "__nonzero__",
    ],
    "QGraphicsLayout": [
        "new_QGraphicsLayout (2)", "delete_QGraphicsLayout", "activate", "addChildLayoutItem", "count", "py_q_count",
        "py_q_getContentsMargins", "static_QGraphicsLayout_instantInvalidatePropagation", "invalidate",
        "py_q_invalidate", "isActivated", "itemAt", "py_q_itemAt", "removeAt", "py_q_removeAt", "setContentsMargins",
        "static_QGraphicsLayout_setInstantInvalidatePropagation", "py_q_updateGeometry", "widgetEvent",
        "py_q_widgetEvent", "__nonzero__",
    ],
    "QGraphicsLinearLayout": [
        "new_QGraphicsLinearLayout (4)", "delete_QGraphicsLinearLayout", "addItem", "addStretch (2)", "alignment",
        "py_q_count", "dump (2)", "insertItem", "insertStretch (2)", "py_q_invalidate", "py_q_itemAt", "itemSpacing",
        "orientation", "py_q_removeAt", "removeItem", "setAlignment", "py_q_setGeometry", "setItemSpacing",
        "setOrientation", "setSpacing", "setStretchFactor", "py_q_sizeHint (2)", "spacing", "stretchFactor",
        "__nonzero__",
    ],
    "QGraphicsGridLayout": [
        "new_QGraphicsGridLayout (2)", "delete_QGraphicsGridLayout", "addItem (4)", "alignment", "columnAlignment",
        "columnCount", "columnMaximumWidth", "columnMinimumWidth", "columnPreferredWidth", "columnSpacing",
        "columnStretchFactor", "py_q_count", "horizontalSpacing", "py_q_invalidate", "py_q_itemAt", "itemAt",
        "py_q_removeAt", "removeItem", "rowAlignment", "rowCount", "rowMaximumHeight", "rowMinimumHeight",
        "rowPreferredHeight", "rowSpacing", "rowStretchFactor", "setAlignment", "setColumnAlignment",
        "setColumnFixedWidth", "setColumnMaximumWidth", "setColumnMinimumWidth", "setColumnPreferredWidth",
        "setColumnSpacing", "setColumnStretchFactor", "py_q_setGeometry", "setHorizontalSpacing", "setRowAlignment",
        "setRowFixedHeight", "setRowMaximumHeight", "setRowMinimumHeight", "setRowPreferredHeight", "setRowSpacing",
        "setRowStretchFactor", "setSpacing", "setVerticalSpacing", "py_q_sizeHint (2)", "verticalSpacing",
        "__nonzero__",
    ],
    "QGraphicsAnchorLayout": [
        "new_QGraphicsAnchorLayout (2)", "delete_QGraphicsAnchorLayout", "addAnchor", "addAnchors (2)",
        "addCornerAnchors", "anchor", "py_q_count", "horizontalSpacing", "py_q_invalidate", "py_q_itemAt",
        "py_q_removeAt", "py_q_setGeometry", "setHorizontalSpacing", "setSpacing", "setVerticalSpacing",
        "py_q_sizeHint (2)", "verticalSpacing", "__nonzero__",
    ],
    "QGraphicsAnchor": [
        "delete_QGraphicsAnchor", "setSizePolicy", "setSpacing", "sizePolicy", "spacing", "unsetSpacing",
    ],
    "QGraphicsEffect": [
        "new_QGraphicsEffect (2)", "delete_QGraphicsEffect", "boundingRect", "boundingRectFor", "py_q_boundingRectFor",
        "draw", "py_q_draw", "drawSource", "isEnabled", "sourceBoundingRect (2)", "sourceChanged",
        "py_q_sourceChanged", "sourceIsPixmap", "sourcePixmap (4)", "updateBoundingRect",
    ],
    "QGraphicsBlurEffect": [
        "new_QGraphicsBlurEffect (2)", "delete_QGraphicsBlurEffect", "blurHints", "blurRadius", "py_q_boundingRectFor",
        "py_q_draw",
    ],
    "QGraphicsColorizeEffect": [
        "new_QGraphicsColorizeEffect (2)", "delete_QGraphicsColorizeEffect", "color", "py_q_draw", "strength",
    ],
    "QGraphicsDropShadowEffect": [
        "new_QGraphicsDropShadowEffect (2)", "delete_QGraphicsDropShadowEffect", "blurRadius", "py_q_boundingRectFor",
        "color", "py_q_draw", "offset", "xOffset", "yOffset",
    ],
    "QGraphicsOpacityEffect": [
        "new_QGraphicsOpacityEffect (2)", "delete_QGraphicsOpacityEffect", "py_q_draw", "opacity", "opacityMask",
    ],
    "QGraphicsTransform": [
        "new_QGraphicsTransform (2)", "delete_QGraphicsTransform", "applyTo", "py_q_applyTo",
    ],
    "QGraphicsRotation": [
        "new_QGraphicsRotation (2)", "delete_QGraphicsRotation", "angle", "py_q_applyTo", "axis", "origin", "setAngle",
        "setAxis (2)", "setOrigin",
    ],
    "QGraphicsScale": [
        "new_QGraphicsScale (2)", "delete_QGraphicsScale", "py_q_applyTo", "origin", "setOrigin", "setXScale",
        "setYScale", "setZScale", "xScale", "yScale", "zScale",
    ],
    "QGraphicsItemAnimation": [
        "new_QGraphicsItemAnimation (2)", "delete_QGraphicsItemAnimation", "afterAnimationStep",
        "py_q_afterAnimationStep", "beforeAnimationStep", "py_q_beforeAnimationStep", "clear", "horizontalScaleAt",
        "horizontalShearAt", "item", "posAt", "posList", "rotationAt", "rotationList", "scaleList", "setItem",
        "setPosAt", "setRotationAt", "setScaleAt", "setShearAt", "setTimeLine", "setTranslationAt", "shearList",
        "timeLine", "transformAt", "translationList", "verticalScaleAt", "verticalShearAt", "xTranslationAt",
        "yTranslationAt",
    ],
    "QGraphicsSceneEvent": [
        "new_QGraphicsSceneEvent", "delete_QGraphicsSceneEvent", "setTimestamp", "timestamp", "widget", "py_toString",
    ],
    "QGraphicsSceneContextMenuEvent": [
        "new_QGraphicsSceneContextMenuEvent (2)", "delete_QGraphicsSceneContextMenuEvent", "modifiers", "pos",
        "reason", "scenePos", "screenPos", "setModifiers", "setPos", "setReason", "setScenePos", "setScreenPos",
    ],
    "QGraphicsSceneDragDropEvent": [
        "new_QGraphicsSceneDragDropEvent (2)", "delete_QGraphicsSceneDragDropEvent", "acceptProposedAction", "buttons",
        "dropAction", "mimeData", "modifiers", "pos", "possibleActions", "proposedAction", "scenePos", "screenPos",
        "setButtons", "setDropAction", "setModifiers", "setPos", "setPossibleActions", "setProposedAction",
        "setScenePos", "setScreenPos", "source",
    ],
    "QGraphicsSceneHelpEvent": [
        "new_QGraphicsSceneHelpEvent (2)", "delete_QGraphicsSceneHelpEvent", "scenePos", "screenPos", "setScenePos",
        "setScreenPos",
    ],
    "QGraphicsSceneHoverEvent": [
        "new_QGraphicsSceneHoverEvent (2)", "delete_QGraphicsSceneHoverEvent", "lastPos", "lastScenePos",
        "lastScreenPos", "modifiers", "pos", "scenePos", "screenPos", "setLastPos", "setLastScenePos",
        "setLastScreenPos", "setModifiers", "setPos", "setScenePos", "setScreenPos",
    ],
    "QGraphicsSceneMouseEvent": [
        "new_QGraphicsSceneMouseEvent (2)", "delete_QGraphicsSceneMouseEvent", "button", "buttonDownPos",
        "buttonDownScenePos", "buttonDownScreenPos", "buttons", "flags", "lastPos", "lastScenePos", "lastScreenPos",
        "modifiers", "pos", "scenePos", "screenPos", "setButton", "setButtonDownPos", "setButtonDownScenePos",
        "setButtonDownScreenPos", "setButtons", "setFlags", "setLastPos", "setLastScenePos", "setLastScreenPos",
        "setModifiers", "setPos", "setScenePos", "setScreenPos", "setSource", "source",
    ],
    "QGraphicsSceneMoveEvent": [
        "new_QGraphicsSceneMoveEvent", "delete_QGraphicsSceneMoveEvent", "newPos", "oldPos", "setNewPos", "setOldPos",
    ],
    "QGraphicsSceneResizeEvent": [
        "new_QGraphicsSceneResizeEvent", "delete_QGraphicsSceneResizeEvent", "newSize", "oldSize", "setNewSize",
        "setOldSize",
    ],
    "QGraphicsSceneWheelEvent": [
        "new_QGraphicsSceneWheelEvent (2)", "delete_QGraphicsSceneWheelEvent", "buttons", "delta", "isInverted",
        "modifiers", "orientation", "phase", "pixelDelta", "pos", "scenePos", "screenPos", "setButtons", "setDelta",
        "setInverted", "setModifiers", "setOrientation", "setPhase", "setPixelDelta", "setPos", "setScenePos",
        "setScreenPos",
    ],
}


# (class, reference entry, our entry or None, reason)
QT64_DIFFERENCES = [
    # Hand-written, so that the actions Qt leaves unset start as no action: the list counts a
    # hand-written slot once, without the meta method of its default type.
    ("QGraphicsSceneDragDropEvent", "new_QGraphicsSceneDragDropEvent (2)", "new_QGraphicsSceneDragDropEvent",
     "a hand-written constructor"),
    # A Qt slot taking a pointer gets a wrapper slot, where None is refused unless the rules let it pass.
    ("QGraphicsProxyWidget", "py_q_paint", ["newProxyWidget", "py_q_paint"], "a Qt slot taking a pointer gets a wrapper slot"),
    # Handlers Qt runs reading state a call from Python may not have yet: the class's own slots check it.
    ("QGraphicsProxyWidget", "py_q_inputMethodEvent", ["inputMethodEvent", "py_q_inputMethodEvent"],
     "own checked slot: a proxy without a widget refuses input method events"),
    ("QGraphicsTextItem", "py_q_mouseDoubleClickEvent", ["mouseDoubleClickEvent", "py_q_mouseDoubleClickEvent"],
     "own checked slot: the text control is made first"),
    ("QGraphicsTextItem", "py_q_mousePressEvent", ["mousePressEvent", "py_q_mousePressEvent"],
     "own checked slot: the text control is made first"),
] + [
    # The plain items the convenience calls make are shells, which learn of their end
    # (hand-written, after the generated slots; the list counts a hand-written slot once).
    ("QGraphicsScene", reference, None, "hand-written, after the generated slots")
    for reference in ("addEllipse (6)", "addLine (4)", "addPath (3)", "addPixmap", "addPolygon (3)", "addRect (6)",
                      "addSimpleText (2)")
] + [
    ("QGraphicsScene", None, ours, "hand-written: the item made is a shell")
    for ours in ("addEllipse (2)", "addLine (2)", "addPath", "addPixmap", "addPolygon", "addRect (2)", "addSimpleText")
] + [
    ("QGraphicsScene", "createItemGroup", None, "hand-written, after the generated slots"),
    ("QGraphicsScene", "removeItem", None, "hand-written, after the generated slots"),
    ("QGraphicsScene", None, "createItemGroup", "hand-written: the group made is a shell"),
    ("QGraphicsScene", None, "removeItem", "hand-written: an item's removal is not entered again"),
]

# The 35 item virtuals every item shell routes, in QGraphicsItem's virtual table order:
# (Python name, type names, fallback of the item shell); QGraphicsItem has no boundingRect or
# paint of its own.
ITEM_SET = [
    ("advance", ["", "int"], "QGraphicsItem"),
    ("boundingRect", ["QRectF"], None),
    ("shape", ["QPainterPath"], "QGraphicsItem"),
    ("contains", ["bool", "const QPointF&"], "QGraphicsItem"),
    ("collidesWithItem", ["bool", "const QGraphicsItem*", "Qt::ItemSelectionMode"], "QGraphicsItem"),
    ("collidesWithPath", ["bool", "const QPainterPath&", "Qt::ItemSelectionMode"], "QGraphicsItem"),
    ("isObscuredBy", ["bool", "const QGraphicsItem*"], "QGraphicsItem"),
    ("opaqueArea", ["QPainterPath"], "QGraphicsItem"),
    ("paint", ["", "QPainter*", "const QStyleOptionGraphicsItem*", "QWidget*"], None),
    ("type", ["int"], "QGraphicsItem"),
    ("sceneEventFilter", ["bool", "QGraphicsItem*", "QEvent*"], "QGraphicsItem"),
    ("sceneEvent", ["bool", "QEvent*"], "QGraphicsItem"),
    ("contextMenuEvent", ["", "QGraphicsSceneContextMenuEvent*"], "QGraphicsItem"),
    ("dragEnterEvent", ["", "QGraphicsSceneDragDropEvent*"], "QGraphicsItem"),
    ("dragLeaveEvent", ["", "QGraphicsSceneDragDropEvent*"], "QGraphicsItem"),
    ("dragMoveEvent", ["", "QGraphicsSceneDragDropEvent*"], "QGraphicsItem"),
    ("dropEvent", ["", "QGraphicsSceneDragDropEvent*"], "QGraphicsItem"),
    ("focusInEvent", ["", "QFocusEvent*"], "QGraphicsItem"),
    ("focusOutEvent", ["", "QFocusEvent*"], "QGraphicsItem"),
    ("hoverEnterEvent", ["", "QGraphicsSceneHoverEvent*"], "QGraphicsItem"),
    ("hoverMoveEvent", ["", "QGraphicsSceneHoverEvent*"], "QGraphicsItem"),
    ("hoverLeaveEvent", ["", "QGraphicsSceneHoverEvent*"], "QGraphicsItem"),
    ("keyPressEvent", ["", "QKeyEvent*"], "QGraphicsItem"),
    ("keyReleaseEvent", ["", "QKeyEvent*"], "QGraphicsItem"),
    ("mousePressEvent", ["", "QGraphicsSceneMouseEvent*"], "QGraphicsItem"),
    ("mouseMoveEvent", ["", "QGraphicsSceneMouseEvent*"], "QGraphicsItem"),
    ("mouseReleaseEvent", ["", "QGraphicsSceneMouseEvent*"], "QGraphicsItem"),
    ("mouseDoubleClickEvent", ["", "QGraphicsSceneMouseEvent*"], "QGraphicsItem"),
    ("wheelEvent", ["", "QGraphicsSceneWheelEvent*"], "QGraphicsItem"),
    ("inputMethodEvent", ["", "QInputMethodEvent*"], "QGraphicsItem"),
    ("inputMethodQuery", ["QVariant", "Qt::InputMethodQuery"], "QGraphicsItem"),
    ("itemChange", ["QVariant", "QGraphicsItem::GraphicsItemChange", "const QVariant&"], "QGraphicsItem"),
    ("supportsExtension", ["bool", "QGraphicsItem::Extension"], "QGraphicsItem"),
    ("setExtension", ["", "QGraphicsItem::Extension", "const QVariant&"], "QGraphicsItem"),
    ("extension", ["QVariant", "const QVariant&"], "QGraphicsItem"),
]


def item_set(own_class=None, own=()):
    """The item set of a shell whose class implements the functions in `own` itself."""
    return [(name, types, own_class if name in own else fallback) for name, types, fallback in ITEM_SET]


# The ten virtuals the concrete items implement themselves.
OWN_TEN = ["boundingRect", "contains", "extension", "isObscuredBy", "opaqueArea", "paint", "setExtension", "shape",
           "supportsExtension", "type"]
# The text item's own: all but six of the item set.
TEXT_OWN = [name for name, _, _ in ITEM_SET if name not in
            ("advance", "collidesWithItem", "collidesWithPath", "itemChange", "sceneEventFilter", "wheelEvent")]
OBJECT_SET = [("event", ["bool", "QEvent*"], "QGraphicsObject")] + QOBJECT_OVERRIDES[1:]
_ITEM, _OBJECT, _REAL = ("QGraphicsItem*", "nullptr"), ("QObject*", "nullptr"), ("double", None)
_LAYOUT_ITEM = ("QGraphicsLayoutItem*", "nullptr")

SCENE_SET = [
    ("event", ["bool", "QEvent*"], "QGraphicsScene"),
    ("eventFilter", ["bool", "QObject*", "QEvent*"], "QGraphicsScene"),
    ("timerEvent", ["", "QTimerEvent*"], "QObject"),
    ("childEvent", ["", "QChildEvent*"], "QObject"),
    ("customEvent", ["", "QEvent*"], "QObject"),
    ("inputMethodQuery", ["QVariant", "Qt::InputMethodQuery"], "QGraphicsScene"),
    ("contextMenuEvent", ["", "QGraphicsSceneContextMenuEvent*"], "QGraphicsScene"),
    ("dragEnterEvent", ["", "QGraphicsSceneDragDropEvent*"], "QGraphicsScene"),
    ("dragMoveEvent", ["", "QGraphicsSceneDragDropEvent*"], "QGraphicsScene"),
    ("dragLeaveEvent", ["", "QGraphicsSceneDragDropEvent*"], "QGraphicsScene"),
    ("dropEvent", ["", "QGraphicsSceneDragDropEvent*"], "QGraphicsScene"),
    ("focusInEvent", ["", "QFocusEvent*"], "QGraphicsScene"),
    ("focusOutEvent", ["", "QFocusEvent*"], "QGraphicsScene"),
    ("helpEvent", ["", "QGraphicsSceneHelpEvent*"], "QGraphicsScene"),
    ("keyPressEvent", ["", "QKeyEvent*"], "QGraphicsScene"),
    ("keyReleaseEvent", ["", "QKeyEvent*"], "QGraphicsScene"),
    ("mousePressEvent", ["", "QGraphicsSceneMouseEvent*"], "QGraphicsScene"),
    ("mouseMoveEvent", ["", "QGraphicsSceneMouseEvent*"], "QGraphicsScene"),
    ("mouseReleaseEvent", ["", "QGraphicsSceneMouseEvent*"], "QGraphicsScene"),
    ("mouseDoubleClickEvent", ["", "QGraphicsSceneMouseEvent*"], "QGraphicsScene"),
    ("wheelEvent", ["", "QGraphicsSceneWheelEvent*"], "QGraphicsScene"),
    ("inputMethodEvent", ["", "QInputMethodEvent*"], "QGraphicsScene"),
    ("drawBackground", ["", "QPainter*", "const QRectF&"], "QGraphicsScene"),
    ("drawForeground", ["", "QPainter*", "const QRectF&"], "QGraphicsScene"),
    ("drawItems", ["", "QPainter*", "int", "QGraphicsItem**", "const QStyleOptionGraphicsItem*", "QWidget*"],
     "QGraphicsScene"),
    ("focusNextPrevChild", ["bool", "bool"], "QGraphicsScene"),
]

# The view routes the widget set, the scroll area's, and its own drawing: each without a
# Python method runs the implementation of the nearest class of its chain that has one.
_VIEW_OWN = {"contextMenuEvent", "dragEnterEvent", "dragLeaveEvent", "dragMoveEvent", "drawBackground",
             "drawForeground", "drawItems", "dropEvent", "event", "focusInEvent", "focusNextPrevChild", "focusOutEvent",
             "inputMethodEvent", "inputMethodQuery", "keyPressEvent", "keyReleaseEvent", "mouseDoubleClickEvent",
             "mouseMoveEvent", "mousePressEvent", "mouseReleaseEvent", "paintEvent", "resizeEvent", "scrollContentsBy",
             "setupViewport", "showEvent", "sizeHint", "viewportEvent", "wheelEvent"}
_VIEW_CHAIN = [("QGraphicsView", _VIEW_OWN)] + FALLBACK_CHAINS["QAbstractScrollArea"]
VIEW_SET = [(name, types, next((c for c, own in _VIEW_CHAIN if name in own), fallback))
            for name, types, fallback in widget_set() + [t + (None,) for t in SCROLL_AREA_SET] + [
                ("drawBackground", ["", "QPainter*", "const QRectF&"], None),
                ("drawForeground", ["", "QPainter*", "const QRectF&"], None),
                ("drawItems", ["", "QPainter*", "int", "QGraphicsItem**", "const QStyleOptionGraphicsItem*"], None)]]

# The widget routes the QObject virtuals, the layout item's, its own and the item set.
WIDGET_SET = [
    ("event", ["bool", "QEvent*"], "QGraphicsWidget"),
    ("eventFilter", ["bool", "QObject*", "QEvent*"], "QObject"),
    ("timerEvent", ["", "QTimerEvent*"], "QObject"),
    ("childEvent", ["", "QChildEvent*"], "QObject"),
    ("customEvent", ["", "QEvent*"], "QObject"),
    ("setGeometry", ["", "const QRectF&"], "QGraphicsWidget"),
    ("getContentsMargins", ["", "qreal*", "qreal*", "qreal*", "qreal*"], "QGraphicsWidget"),
    ("type", ["int"], "QGraphicsWidget"),
    ("paint", ["", "QPainter*", "const QStyleOptionGraphicsItem*", "QWidget*"], "QGraphicsWidget"),
    ("paintWindowFrame", ["", "QPainter*", "const QStyleOptionGraphicsItem*", "QWidget*"], "QGraphicsWidget"),
    ("boundingRect", ["QRectF"], "QGraphicsWidget"),
    ("shape", ["QPainterPath"], "QGraphicsWidget"),
    ("initStyleOption", ["", "QStyleOption*"], "QGraphicsWidget"),
    ("sizeHint", ["QSizeF", "Qt::SizeHint", "const QSizeF&"], "QGraphicsWidget"),
    ("updateGeometry", [""], "QGraphicsWidget"),
    ("itemChange", ["QVariant", "QGraphicsItem::GraphicsItemChange", "const QVariant&"], "QGraphicsWidget"),
    ("propertyChange", ["QVariant", "const QString&", "const QVariant&"], "QGraphicsWidget"),
    ("sceneEvent", ["bool", "QEvent*"], "QGraphicsWidget"),
    ("windowFrameEvent", ["bool", "QEvent*"], "QGraphicsWidget"),
    ("windowFrameSectionAt", ["Qt::WindowFrameSection", "const QPointF&"], "QGraphicsWidget"),
    ("changeEvent", ["", "QEvent*"], "QGraphicsWidget"),
    ("closeEvent", ["", "QCloseEvent*"], "QGraphicsWidget"),
    ("focusInEvent", ["", "QFocusEvent*"], "QGraphicsWidget"),
    ("focusNextPrevChild", ["bool", "bool"], "QGraphicsWidget"),
    ("focusOutEvent", ["", "QFocusEvent*"], "QGraphicsWidget"),
    ("hideEvent", ["", "QHideEvent*"], "QGraphicsWidget"),
    ("moveEvent", ["", "QGraphicsSceneMoveEvent*"], "QGraphicsWidget"),
    ("polishEvent", [""], "QGraphicsWidget"),
    ("resizeEvent", ["", "QGraphicsSceneResizeEvent*"], "QGraphicsWidget"),
    ("showEvent", ["", "QShowEvent*"], "QGraphicsWidget"),
    ("hoverMoveEvent", ["", "QGraphicsSceneHoverEvent*"], "QGraphicsWidget"),
    ("hoverLeaveEvent", ["", "QGraphicsSceneHoverEvent*"], "QGraphicsWidget"),
    ("grabMouseEvent", ["", "QEvent*"], "QGraphicsWidget"),
    ("ungrabMouseEvent", ["", "QEvent*"], "QGraphicsWidget"),
    ("grabKeyboardEvent", ["", "QEvent*"], "QGraphicsWidget"),
    ("ungrabKeyboardEvent", ["", "QEvent*"], "QGraphicsWidget"),
]
# Then the item virtuals the widget leaves to QGraphicsItem, and the layout item's test.
WIDGET_SET += [entry for entry in ITEM_SET if entry[0] not in {name for name, _, _ in WIDGET_SET}]
WIDGET_SET += [("isEmpty", ["bool"], "QGraphicsLayoutItem")]

# The proxy's own implementations; the others are the widget's. Its reimplementations stand in
# the primary table where its declarations put them.
_PROXY_OWN = {"event", "eventFilter", "setGeometry", "type", "paint", "sizeHint", "itemChange", "focusInEvent",
              "focusNextPrevChild", "focusOutEvent", "hideEvent", "resizeEvent", "showEvent", "hoverMoveEvent",
              "hoverLeaveEvent", "grabMouseEvent", "ungrabMouseEvent", "contextMenuEvent", "dragEnterEvent",
              "dragLeaveEvent", "dragMoveEvent", "dropEvent", "hoverEnterEvent", "mouseMoveEvent", "mousePressEvent",
              "mouseReleaseEvent", "mouseDoubleClickEvent", "wheelEvent", "keyPressEvent", "keyReleaseEvent",
              "inputMethodQuery", "inputMethodEvent"}
PROXY_SET = [(name, types, "QGraphicsProxyWidget" if name in _PROXY_OWN else fallback)
             for name, types, fallback in WIDGET_SET]

LINEAR_LAYOUT_SET = [
    ("setGeometry", ["", "const QRectF&"], "QGraphicsLinearLayout"),
    ("getContentsMargins", ["", "qreal*", "qreal*", "qreal*", "qreal*"], "QGraphicsLayout"),
    ("updateGeometry", [""], "QGraphicsLayout"),
    ("isEmpty", ["bool"], "QGraphicsLayoutItem"),
    ("sizeHint", ["QSizeF", "Qt::SizeHint", "const QSizeF&"], "QGraphicsLinearLayout"),
    ("invalidate", [""], "QGraphicsLinearLayout"),
    ("widgetEvent", ["", "QEvent*"], "QGraphicsLayout"),
    ("count", ["int"], "QGraphicsLinearLayout"),
    ("itemAt", ["QGraphicsLayoutItem*", "int"], "QGraphicsLinearLayout"),
    ("removeAt", ["", "int"], "QGraphicsLinearLayout"),
]


# Shell overrides per class: (Python name, type names, fallback class).
SHELLS = {
    "QGraphicsItem": ITEM_SET,
    "QAbstractGraphicsShapeItem": item_set("QAbstractGraphicsShapeItem", ["isObscuredBy", "opaqueArea"]),
    **{name: item_set(name, OWN_TEN) for name in (
        "QGraphicsEllipseItem", "QGraphicsRectItem", "QGraphicsLineItem", "QGraphicsPathItem", "QGraphicsPolygonItem",
        "QGraphicsPixmapItem", "QGraphicsSimpleTextItem")},
    "QGraphicsItemGroup": item_set("QGraphicsItemGroup",
                                   ["boundingRect", "isObscuredBy", "opaqueArea", "paint", "type"]),
    "QGraphicsObject": OBJECT_SET + ITEM_SET,
    "QGraphicsTextItem": OBJECT_SET + item_set("QGraphicsTextItem", TEXT_OWN),
    "QGraphicsScene": SCENE_SET,
    "QGraphicsView": VIEW_SET,
    "QGraphicsWidget": WIDGET_SET,
    "QGraphicsProxyWidget": PROXY_SET,
    "QGraphicsLayoutItem": [(n, t, "QGraphicsLayoutItem" if n != "sizeHint" else None)
                            for n, t, _ in LINEAR_LAYOUT_SET[:5]],
    "QGraphicsLayout": [(n, t, {"setGeometry": "QGraphicsLayoutItem", "isEmpty": "QGraphicsLayoutItem",
                                "getContentsMargins": "QGraphicsLayout", "updateGeometry": "QGraphicsLayout",
                                "invalidate": "QGraphicsLayout", "widgetEvent": "QGraphicsLayout"}.get(n))
                        for n, t, _ in LINEAR_LAYOUT_SET],
    **{name: [(n, t, name if f == "QGraphicsLinearLayout" else f) for n, t, f in LINEAR_LAYOUT_SET]
       for name in ("QGraphicsLinearLayout", "QGraphicsGridLayout", "QGraphicsAnchorLayout")},
    **{name: QOBJECT_OVERRIDES + [("boundingRectFor", ["QRectF", "const QRectF&"], own_bounds),
                                  ("draw", ["", "QPainter*"], None if name == "QGraphicsEffect" else name),
                                  ("sourceChanged", ["", "QGraphicsEffect::ChangeFlags"], "QGraphicsEffect")]
       for name, own_bounds in (("QGraphicsEffect", "QGraphicsEffect"), ("QGraphicsBlurEffect", "QGraphicsBlurEffect"),
                                ("QGraphicsColorizeEffect", "QGraphicsEffect"),
                                ("QGraphicsDropShadowEffect", "QGraphicsDropShadowEffect"),
                                ("QGraphicsOpacityEffect", "QGraphicsEffect"))},
    **{name: QOBJECT_OVERRIDES + [("applyTo", ["", "QMatrix4x4*"], own)]
       for name, own in (("QGraphicsTransform", None), ("QGraphicsRotation", "QGraphicsRotation"),
                         ("QGraphicsScale", "QGraphicsScale"))},
    "QGraphicsItemAnimation": QOBJECT_OVERRIDES + [("beforeAnimationStep", ["", "qreal"], "QGraphicsItemAnimation"),
                                                   ("afterAnimationStep", ["", "qreal"], "QGraphicsItemAnimation")],
    **{name: [("setAccepted", ["", "bool"], "QEvent"), ("clone", ["QEvent*"], "QEvent")] for name in (
        "QGraphicsSceneEvent", "QGraphicsSceneContextMenuEvent", "QGraphicsSceneDragDropEvent",
        "QGraphicsSceneHelpEvent", "QGraphicsSceneHoverEvent", "QGraphicsSceneMouseEvent", "QGraphicsSceneMoveEvent",
        "QGraphicsSceneResizeEvent", "QGraphicsSceneWheelEvent")},
}

# Shell constructors: [(type, default)] per constructor, in declaration order.
SHELL_CONSTRUCTORS = {
    **dict.fromkeys(["QGraphicsItem", "QAbstractGraphicsShapeItem", "QGraphicsObject", "QGraphicsItemGroup"],
                    [[_ITEM]]),
    **{name: [[_ITEM], [("const %s&" % value, None), _ITEM]] for name, value in (
        ("QGraphicsPathItem", "QPainterPath"), ("QGraphicsPolygonItem", "QPolygonF"),
        ("QGraphicsPixmapItem", "QPixmap"),
        ("QGraphicsSimpleTextItem", "QString"), ("QGraphicsTextItem", "QString"))},
    **{name: [[_ITEM], [("const %s&" % value, None), _ITEM], [_REAL] * 4 + [_ITEM]] for name, value in (
        ("QGraphicsEllipseItem", "QRectF"), ("QGraphicsRectItem", "QRectF"), ("QGraphicsLineItem", "QLineF"))},
    "QGraphicsScene": [[_OBJECT], [("const QRectF&", None), _OBJECT], [_REAL] * 4 + [_OBJECT]],
    "QGraphicsView": [[("QWidget*", "nullptr")], [("QGraphicsScene*", None), ("QWidget*", "nullptr")]],
    **dict.fromkeys(["QGraphicsWidget", "QGraphicsProxyWidget"],
                    [[_ITEM, ("Qt::WindowFlags", "Qt::WindowFlags()")]]),
    "QGraphicsLayoutItem": [[_LAYOUT_ITEM, ("bool", "false")]],
    **dict.fromkeys(["QGraphicsLayout", "QGraphicsGridLayout", "QGraphicsAnchorLayout"], [[_LAYOUT_ITEM]]),
    "QGraphicsLinearLayout": [[_LAYOUT_ITEM], [("Qt::Orientation", None), _LAYOUT_ITEM]],
    "QGraphicsAnchor": [],
    **dict.fromkeys(["QGraphicsEffect", "QGraphicsBlurEffect", "QGraphicsColorizeEffect", "QGraphicsDropShadowEffect",
                     "QGraphicsOpacityEffect", "QGraphicsTransform", "QGraphicsRotation", "QGraphicsScale",
                     "QGraphicsItemAnimation"], [[_OBJECT]]),
    "QGraphicsSceneEvent": [[("QEvent::Type", None)]],
    **dict.fromkeys(["QGraphicsSceneContextMenuEvent", "QGraphicsSceneDragDropEvent", "QGraphicsSceneHelpEvent",
                     "QGraphicsSceneHoverEvent", "QGraphicsSceneMouseEvent", "QGraphicsSceneWheelEvent"],
                    [[("QEvent::Type", "QEvent::None")]]),
    **dict.fromkeys(["QGraphicsSceneMoveEvent", "QGraphicsSceneResizeEvent"], [[]]),
}

# Re-declared enums: name -> (keys, flag types). UserExtension is 0x80000000.
ENUMS = {
    "QGraphicsItem": {
        "CacheMode": ([("NoCache", 0), ("ItemCoordinateCache", 1), ("DeviceCoordinateCache", 2)], []),
        "Extension": ([("UserExtension", 0x80000000)], []),
        "GraphicsItemChange": ([(name, value) for value, name in enumerate([
            "ItemPositionChange", None, "ItemVisibleChange", "ItemEnabledChange", "ItemSelectedChange",
            "ItemParentChange", "ItemChildAddedChange", "ItemChildRemovedChange", "ItemTransformChange",
            "ItemPositionHasChanged", "ItemTransformHasChanged", "ItemSceneChange", "ItemVisibleHasChanged",
            "ItemEnabledHasChanged", "ItemSelectedHasChanged", "ItemParentHasChanged", "ItemSceneHasChanged",
            "ItemCursorChange", "ItemCursorHasChanged", "ItemToolTipChange", "ItemToolTipHasChanged",
            "ItemFlagsChange", "ItemFlagsHaveChanged", "ItemZValueChange", "ItemZValueHasChanged",
            "ItemOpacityChange", "ItemOpacityHasChanged", "ItemScenePositionHasChanged", "ItemRotationChange",
            "ItemRotationHasChanged", "ItemScaleChange", "ItemScaleHasChanged", "ItemTransformOriginPointChange",
            "ItemTransformOriginPointHasChanged"]) if name], []),
        "GraphicsItemFlag": ([(name, 1 << bit) for bit, name in enumerate([
            "ItemIsMovable", "ItemIsSelectable", "ItemIsFocusable", "ItemClipsToShape", "ItemClipsChildrenToShape",
            "ItemIgnoresTransformations", "ItemIgnoresParentOpacity", "ItemDoesntPropagateOpacityToChildren",
            "ItemStacksBehindParent", "ItemUsesExtendedStyleOption", "ItemHasNoContents", "ItemSendsGeometryChanges",
            "ItemAcceptsInputMethod", "ItemNegativeZStacksBehindParent", "ItemIsPanel", "ItemIsFocusScope",
            "ItemSendsScenePositionChanges", "ItemStopsClickFocusPropagation", "ItemStopsFocusHandling",
            "ItemContainsChildrenInShape"])], ["GraphicsItemFlags"]),
        "PanelModality": ([("NonModal", 0), ("PanelModal", 1), ("SceneModal", 2)], []),
        "enum_1": ([("Type", 1), ("UserType", 65536)], []),
    },
    **{name: {"enum_1": ([("Type", value)], [])} for name, value in (
        ("QGraphicsPathItem", 2), ("QGraphicsRectItem", 3), ("QGraphicsEllipseItem", 4), ("QGraphicsPolygonItem", 5),
        ("QGraphicsLineItem", 6), ("QGraphicsTextItem", 8), ("QGraphicsSimpleTextItem", 9),
        ("QGraphicsItemGroup", 10), ("QGraphicsWidget", 11), ("QGraphicsProxyWidget", 12))},
    "QGraphicsPixmapItem": {"ShapeMode": ([("MaskShape", 0), ("BoundingRectShape", 1), ("HeuristicMaskShape", 2)], []),
                            "enum_1": ([("Type", 7)], [])},
    "QGraphicsScene": {"SceneLayer": ([("ItemLayer", 1), ("BackgroundLayer", 2), ("ForegroundLayer", 4),
                                       ("AllLayers", 0xffff)], ["SceneLayers"])},
    "QGraphicsView": {"CacheModeFlag": ([("CacheNone", 0), ("CacheBackground", 1)], ["CacheMode"]),
                      "OptimizationFlag": ([("DontSavePainterState", 1), ("DontAdjustForAntialiasing", 2),
                                            ("IndirectPainting", 4)], ["OptimizationFlags"])},
    "QGraphicsEffect": {"ChangeFlag": ([("SourceAttached", 1), ("SourceDetached", 2), ("SourceBoundingRectChanged", 4),
                                        ("SourceInvalidated", 8)], ["ChangeFlags"]),
                        "PixmapPadMode": ([("NoPad", 0), ("PadToTransparentBorder", 1),
                                           ("PadToEffectiveBoundingRect", 2)], [])},
    "QGraphicsBlurEffect": {"BlurHint": ([("PerformanceHint", 0), ("QualityHint", 1), ("AnimationHint", 2)],
                                         ["BlurHints"])},
    "QGraphicsSceneContextMenuEvent": {"Reason": ([("Mouse", 0), ("Keyboard", 1), ("Other", 2)], [])},
}

# Ownership markers: (class, slot, parameter, marker). Not in the reference binding: an item made
# with a parent item belongs to it, as one given a parent does; an item deletes the graphics
# effect it is given; a layout made with a parent belongs to it (a graphics widget deletes its
# layout).
# Constructors with a parent item, by class: how many.
_MADE_WITH_PARENT = {"QGraphicsItem": 1, "QAbstractGraphicsShapeItem": 1, "QGraphicsEllipseItem": 3,
                     "QGraphicsRectItem": 3, "QGraphicsLineItem": 3, "QGraphicsPathItem": 2, "QGraphicsPolygonItem": 2,
                     "QGraphicsPixmapItem": 2, "QGraphicsSimpleTextItem": 2, "QGraphicsObject": 1,
                     "QGraphicsTextItem": 2, "QGraphicsItemGroup": 1, "QGraphicsWidget": 1, "QGraphicsProxyWidget": 1,
                     "QGraphicsLayout": 1, "QGraphicsLinearLayout": 2, "QGraphicsGridLayout": 1,
                     "QGraphicsAnchorLayout": 1}
OWNERSHIP = [(name, "new_" + name, "parent", "this") for name, count in _MADE_WITH_PARENT.items()
             for _ in range(count)] + [
    ("QGraphicsItem", "setGraphicsEffect", "effect", "cpp"),
    ("QGraphicsItem", "setParentItem", "parent", "this"),
    ("QGraphicsItemGroup", "addToGroup", "item", "cpp"),
    ("QGraphicsScene", "addItem", "item", "cpp"),
    ("QGraphicsScene", "addWidget", "widget", "cpp"),
    ("QGraphicsWidget", "setLayout", "layout", "cpp"),
    ("QGraphicsProxyWidget", "setWidget", "widget", "cpp"),
    ("QGraphicsLinearLayout", "addItem", "item", "cpp"),
    ("QGraphicsLinearLayout", "insertItem", "item", "cpp"),
    ("QGraphicsLinearLayout", "removeItem", "item", "python"),
    ("QGraphicsGridLayout", "addItem", "item", "cpp"),
    ("QGraphicsGridLayout", "addItem", "item", "cpp"),
]

QT64_DIFFERENCES += own_slots_of_reimplementations([
    ("QAbstractGraphicsShapeItem", "isObscuredBy"),
    ("QGraphicsEllipseItem", "isObscuredBy"),
    ("QGraphicsRectItem", "isObscuredBy"),
    ("QGraphicsLineItem", "isObscuredBy"),
    ("QGraphicsPathItem", "isObscuredBy"),
    ("QGraphicsPolygonItem", "isObscuredBy"),
    ("QGraphicsPixmapItem", "isObscuredBy"),
    ("QGraphicsSimpleTextItem", "isObscuredBy"),
    ("QGraphicsTextItem", "isObscuredBy"),
    ("QGraphicsItemGroup", "isObscuredBy"),
    ("QGraphicsScene", "eventFilter"),
    ("QGraphicsView", "setupViewport"),
])
