"""Reference wrapper slot lists, shell overrides, re-declared enums and ownership markers of the
text classes (documents, cursors, blocks, text objects, formats, layouts, document layouts,
editors, the browser, the highlighter) and the font classes (written against Qt 6.11), and the
differences that the installed Qt 6.4.2 or a mended fault explains. Entries as in
expected_actions.py: a slot name, or "name (n)" for n consecutive meta methods of that name
(overloads and default-argument clones); a hand-written slot counts once."""
from fidelity import hashed_by_value
from expected_widgets import WIDGET_SET as WIDGET_SHELL

_FORMAT = ["new_%s (3)", "delete_%s"]     # default, from a QTextFormat, copy

EXPECTED = {
    "QTextDocument": [
        "new_QTextDocument (4)", "delete_QTextDocument", "addResource", "adjustSize", "allFormats",
        "availableRedoSteps", "availableUndoSteps", "baseUrl", "baselineOffset", "begin", "blockCount",
        "characterAt", "characterCount", "clear", "py_q_clear", "clearUndoRedoStacks (2)", "clone (2)",
        "createObject", "py_q_createObject", "defaultCursorMoveStyle", "defaultFont", "defaultStyleSheet",
        "defaultTextOption", "documentLayout", "documentMargin", "drawContents (2)", "end", "find (10)", "findBlock",
        "findBlockByLineNumber", "findBlockByNumber", "firstBlock", "frameAt", "idealWidth", "indentWidth",
        "isEmpty", "isLayoutEnabled", "isModified", "isRedoAvailable", "isUndoAvailable", "isUndoRedoEnabled",
        "lastBlock", "lineCount", "loadResource", "py_q_loadResource", "markContentsDirty", "maximumBlockCount",
        "metaInformation", "object", "objectForFormat", "pageCount", "pageSize", "print", "redo", "resource",
        "revision", "rootFrame", "setBaseUrl", "setBaselineOffset", "setDefaultCursorMoveStyle", "setDefaultFont",
        "setDefaultStyleSheet", "setDefaultTextOption", "setDocumentLayout", "setDocumentMargin", "setHtml",
        "setIndentWidth", "setLayoutEnabled", "setMarkdown (2)", "setMaximumBlockCount", "setMetaInformation",
        "setPageSize", "setPlainText", "setSubScriptBaseline", "setSuperScriptBaseline", "setTextWidth",
        "setUndoRedoEnabled", "setUseDesignMetrics", "size", "subScriptBaseline", "superScriptBaseline",
        "textWidth", "toHtml", "toMarkdown (2)", "toPlainText", "toRawText", "undo", "useDesignMetrics",
        "__nonzero__",
    ],
    "QTextDocumentFragment": [
        "new_QTextDocumentFragment (4)", "delete_QTextDocumentFragment", "static_QTextDocumentFragment_fromHtml (2)",
        "static_QTextDocumentFragment_fromMarkdown (2)", "static_QTextDocumentFragment_fromPlainText", "isEmpty",
        "toHtml", "toMarkdown (2)", "toPlainText", "toRawText", "__nonzero__",
    ],
    "QTextDocumentWriter": [
        "new_QTextDocumentWriter (4)", "delete_QTextDocumentWriter", "device", "fileName", "format", "setDevice",
        "setFileName", "setFormat", "static_QTextDocumentWriter_supportedDocumentFormats", "write (2)",
    ],
    "QTextCursor": [
        "new_QTextCursor (5)", "delete_QTextCursor", "anchor", "atBlockEnd", "atBlockStart", "atEnd", "atStart",
        "beginEditBlock", "block", "blockCharFormat", "blockFormat", "blockNumber", "charFormat", "clearSelection",
        "columnNumber", "createList (2)", "currentFrame", "currentList", "currentTable", "deleteChar",
        "deletePreviousChar", "document", "endEditBlock", "hasComplexSelection", "hasSelection", "insertBlock (3)",
        "insertFragment", "insertFrame", "insertHtml", "insertImage (5)", "insertList (2)", "insertMarkdown (2)",
        "insertTable (2)", "insertText (2)", "isCopyOf", "isNull", "joinPreviousEditBlock", "keepPositionOnInsert",
        "mergeBlockCharFormat", "mergeBlockFormat", "mergeCharFormat", "movePosition (3)", "__ne__", "__lt__",
        "__le__", "__eq__", "__gt__", "__ge__", "position", "positionInBlock", "removeSelectedText", "select",
        "selectedText", "selection", "selectionEnd", "selectionStart", "setBlockCharFormat", "setBlockFormat",
        "setCharFormat", "setKeepPositionOnInsert", "setPosition (2)", "setVerticalMovementX",
        "setVisualNavigation", "swap", "verticalMovementX", "visualNavigation", "__nonzero__",
    ],
    "QTextBlock": [
        "new_QTextBlock (2)", "delete_QTextBlock", "begin", "blockFormat", "blockFormatIndex", "blockNumber",
        "charFormat", "charFormatIndex", "clearLayout", "contains", "document", "end", "firstLineNumber",
        "fragmentIndex", "isValid", "isVisible", "layout", "length", "lineCount", "next", "__ne__", "__lt__",
        "__eq__", "position", "previous", "revision", "setLineCount", "setRevision", "setUserData", "setUserState",
        "setVisible", "text", "textDirection", "textFormats", "textList", "userData", "userState", "__nonzero__",
    ],
    "QTextFragment": [
        "new_QTextFragment (2)", "delete_QTextFragment", "charFormat", "charFormatIndex", "contains",
        "glyphRuns (3)", "isValid", "length", "__ne__", "__lt__", "__eq__", "position", "text", "__nonzero__",
    ],
    "QTextBlockUserData": ["new_QTextBlockUserData", "delete_QTextBlockUserData"],
    "QTextObject": ["new_QTextObject", "document", "format", "formatIndex", "objectIndex", "setFormat"],
    "QTextBlockGroup": [
        "new_QTextBlockGroup", "blockFormatChanged", "py_q_blockFormatChanged", "blockInserted",
        "py_q_blockInserted", "blockList", "blockRemoved", "py_q_blockRemoved",
    ],
    "QTextFrame": [
        "new_QTextFrame", "delete_QTextFrame", "begin", "childFrames", "end", "firstCursorPosition", "firstPosition",
        "frameFormat", "lastCursorPosition", "lastPosition", "parentFrame", "setFrameFormat",
    ],
    "QTextList": [
        "new_QTextList", "delete_QTextList", "add", "count", "format", "item", "itemNumber", "itemText", "remove",
        "removeItem", "setFormat",
    ],
    "QTextTable": [
        "new_QTextTable", "delete_QTextTable", "appendColumns", "appendRows", "cellAt (3)", "columns", "format",
        "insertColumns", "insertRows", "mergeCells (2)", "removeColumns", "removeRows", "resize", "rowEnd",
        "rowStart", "rows", "setFormat", "splitCell",
    ],
    "QTextTableCell": [
        "new_QTextTableCell (2)", "delete_QTextTableCell", "begin", "column", "columnSpan", "end",
        "firstCursorPosition", "firstPosition", "format", "isValid", "lastCursorPosition", "lastPosition", "__ne__",
        "__eq__", "row", "rowSpan", "setFormat", "tableCellFormatIndex", "__nonzero__",
    ],
    "QTextCharFormat": [e % "QTextCharFormat" for e in _FORMAT] + [
        "anchorHref", "anchorNames", "baselineOffset", "font", "fontCapitalization", "fontFamilies", "fontFamily",
        "fontFeatures", "fontFixedPitch", "fontHintingPreference", "fontItalic", "fontKerning",
        "fontLetterSpacing", "fontLetterSpacingType", "fontOverline", "fontPointSize", "fontStretch",
        "fontStrikeOut", "fontStyleHint", "fontStyleName", "fontStyleStrategy", "fontUnderline", "fontVariableAxes",
        "fontWeight", "fontWordSpacing", "isAnchor", "isValid", "setAnchor", "setAnchorHref", "setAnchorNames",
        "setBaselineOffset", "setFont (2)", "setFontCapitalization", "setFontFamilies", "setFontFamily",
        "setFontFeatures", "setFontFixedPitch", "setFontHintingPreference", "setFontItalic", "setFontKerning",
        "setFontLetterSpacing", "setFontLetterSpacingType", "setFontOverline", "setFontPointSize",
        "setFontStretch", "setFontStrikeOut", "setFontStyleHint (2)", "setFontStyleName", "setFontStyleStrategy",
        "setFontUnderline", "setFontVariableAxes", "setFontWeight", "setFontWordSpacing", "setSubScriptBaseline",
        "setSuperScriptBaseline", "setTableCellColumnSpan", "setTableCellRowSpan", "setTextOutline", "setToolTip",
        "setUnderlineColor", "setUnderlineStyle", "setVerticalAlignment", "subScriptBaseline",
        "superScriptBaseline", "tableCellColumnSpan", "tableCellRowSpan", "textOutline", "toolTip",
        "underlineColor", "underlineStyle", "verticalAlignment", "__nonzero__",
    ],
    "QTextBlockFormat": [e % "QTextBlockFormat" for e in _FORMAT] + [
        "alignment", "bottomMargin", "headingLevel", "indent", "isValid", "leftMargin", "lineHeight (2)",
        "lineHeightType", "marker", "nonBreakableLines", "pageBreakPolicy", "rightMargin", "setAlignment",
        "setBottomMargin", "setHeadingLevel", "setIndent", "setLeftMargin", "setLineHeight", "setMarker",
        "setNonBreakableLines", "setPageBreakPolicy", "setRightMargin", "setTabPositions", "setTextIndent",
        "setTopMargin", "tabPositions", "textIndent", "topMargin", "__nonzero__",
    ],
    "QTextFrameFormat": [e % "QTextFrameFormat" for e in _FORMAT] + [
        "border", "borderBrush", "borderStyle", "bottomMargin", "height", "isValid", "leftMargin", "margin",
        "padding", "pageBreakPolicy", "position", "rightMargin", "setBorder", "setBorderBrush", "setBorderStyle",
        "setBottomMargin", "setHeight (2)", "setLeftMargin", "setMargin", "setPadding", "setPageBreakPolicy",
        "setPosition", "setRightMargin", "setTopMargin", "setWidth (2)", "topMargin", "width", "__nonzero__",
    ],
    "QTextTableFormat": [e % "QTextTableFormat" for e in _FORMAT] + [
        "alignment", "borderCollapse", "cellPadding", "cellSpacing", "clearColumnWidthConstraints",
        "columnWidthConstraints", "columns", "headerRowCount", "isValid", "setAlignment", "setBorderCollapse",
        "setCellPadding", "setCellSpacing", "setColumnWidthConstraints", "setColumns", "setHeaderRowCount",
        "__nonzero__",
    ],
    "QTextTableCellFormat": [e % "QTextTableCellFormat" for e in _FORMAT] + [
        "bottomBorder", "bottomBorderBrush", "bottomBorderStyle", "bottomPadding", "isValid", "leftBorder",
        "leftBorderBrush", "leftBorderStyle", "leftPadding", "rightBorder", "rightBorderBrush", "rightBorderStyle",
        "rightPadding", "setBorder", "setBorderBrush", "setBorderStyle", "setBottomBorder", "setBottomBorderBrush",
        "setBottomBorderStyle", "setBottomPadding", "setLeftBorder", "setLeftBorderBrush", "setLeftBorderStyle",
        "setLeftPadding", "setPadding", "setRightBorder", "setRightBorderBrush", "setRightBorderStyle",
        "setRightPadding", "setTopBorder", "setTopBorderBrush", "setTopBorderStyle", "setTopPadding", "topBorder",
        "topBorderBrush", "topBorderStyle", "topPadding", "__nonzero__",
    ],
    "QTextImageFormat": [e % "QTextImageFormat" for e in _FORMAT] + [
        "height", "isValid", "maximumWidth", "name", "quality", "setHeight", "setMaximumWidth", "setName",
        "setQuality (2)", "setWidth", "width", "__nonzero__",
    ],
    "QTextListFormat": [e % "QTextListFormat" for e in _FORMAT] + [
        "indent", "isValid", "numberPrefix", "numberSuffix", "setIndent", "setNumberPrefix", "setNumberSuffix",
        "setStart", "setStyle", "start", "style", "__nonzero__",
    ],
    "QTextLayout": [
        "new_QTextLayout (5)", "delete_QTextLayout", "beginLayout", "boundingRect", "cacheEnabled", "clearFormats",
        "clearLayout", "createLine", "cursorMoveStyle", "draw (3)", "drawCursor (2)", "endLayout", "font",
        "formats", "glyphRuns (4)", "isValidCursorPosition", "leftCursorPosition", "lineAt", "lineCount",
        "lineForTextPosition", "maximumWidth", "minimumWidth", "nextCursorPosition (2)", "position",
        "preeditAreaPosition", "preeditAreaText", "previousCursorPosition (2)", "rightCursorPosition",
        "setCacheEnabled", "setCursorMoveStyle", "setFlags", "setFont", "setFormats", "setPosition",
        "setPreeditArea", "setRawFont", "setText", "setTextOption", "text", "textOption",
    ],
    "QTextLayout::FormatRange": [
        "new_QTextLayout__FormatRange (2)", "delete_QTextLayout__FormatRange", "py_set_format", "py_get_format",
        "py_set_length", "py_get_length", "py_set_start", "py_get_start",
    ],
    "QTextLine": [
        "new_QTextLine (2)", "delete_QTextLine", "ascent", "cursorToX (2)", "descent", "draw", "glyphRuns (4)",
        "height", "horizontalAdvance", "isValid", "leading", "leadingIncluded", "lineNumber", "naturalTextRect",
        "naturalTextWidth", "position", "rect", "setLeadingIncluded", "setLineWidth", "setNumColumns (2)",
        "setPosition", "textLength", "textStart", "width", "x", "xToCursor (2)", "y", "__nonzero__",
    ],
    "QTextInlineObject": [
        "new_QTextInlineObject (2)", "delete_QTextInlineObject", "ascent", "descent", "format", "formatIndex",
        "height", "isValid", "rect", "setAscent", "setDescent", "setWidth", "textDirection", "textPosition", "width",
        "__nonzero__",
    ],
    "QTextItem": ["new_QTextItem", "delete_QTextItem", "ascent", "descent", "font", "renderFlags", "text", "width"],
    "QTextOption": [
        "new_QTextOption (3)", "delete_QTextOption", "alignment", "flags", "setAlignment", "setFlags",
        "setTabArray", "setTabStopDistance", "setTabs", "setTextDirection", "setUseDesignMetrics", "setWrapMode",
        "tabArray", "tabStopDistance", "tabs", "textDirection", "useDesignMetrics", "wrapMode",
    ],
    "QTextOption::Tab": [
        "new_QTextOption__Tab (4)", "delete_QTextOption__Tab", "__ne__", "__eq__", "py_set_delimiter",
        "py_get_delimiter", "py_set_position", "py_get_position", "py_set_type", "py_get_type",
    ],
    "QAbstractTextDocumentLayout": [
        "new_QAbstractTextDocumentLayout", "delete_QAbstractTextDocumentLayout", "anchorAt", "blockBoundingRect",
        "py_q_blockBoundingRect", "blockWithMarkerAt", "document", "documentChanged", "py_q_documentChanged",
        "documentSize", "py_q_documentSize", "draw", "py_q_draw", "drawInlineObject", "py_q_drawInlineObject",
        "format", "formatAt", "formatIndex", "frameBoundingRect", "py_q_frameBoundingRect", "hitTest",
        "py_q_hitTest", "imageAt", "pageCount", "py_q_pageCount", "paintDevice", "positionInlineObject",
        "py_q_positionInlineObject", "registerHandler", "resizeInlineObject", "py_q_resizeInlineObject",
        "setPaintDevice", "unregisterHandler (2)",
    ],
    "QAbstractTextDocumentLayout::PaintContext": [
        "new_QAbstractTextDocumentLayout__PaintContext (2)", "delete_QAbstractTextDocumentLayout__PaintContext",
        "py_set_clip", "py_get_clip", "py_set_cursorPosition", "py_get_cursorPosition", "py_set_palette",
        "py_get_palette",
    ],
    "QAbstractTextDocumentLayout::Selection": [
        "new_QAbstractTextDocumentLayout__Selection (2)", "delete_QAbstractTextDocumentLayout__Selection",
        "py_set_cursor", "py_get_cursor", "py_set_format", "py_get_format",
    ],
    "QPlainTextDocumentLayout": [
        "new_QPlainTextDocumentLayout", "delete_QPlainTextDocumentLayout", "py_q_blockBoundingRect", "cursorWidth",
        "py_q_documentChanged", "py_q_documentSize", "py_q_draw", "ensureBlockLayout", "py_q_frameBoundingRect",
        "py_q_hitTest", "py_q_pageCount", "requestUpdate", "setCursorWidth",
    ],
    "QTextEdit": [
        "new_QTextEdit (4)", "delete_QTextEdit", "acceptRichText", "alignment", "anchorAt", "autoFormatting",
        "canInsertFromMimeData", "py_q_canInsertFromMimeData", "canPaste", "py_q_changeEvent",
        "py_q_contextMenuEvent", "createMimeDataFromSelection", "py_q_createMimeDataFromSelection",
        "createStandardContextMenu (2)", "currentCharFormat", "currentFont", "cursorForPosition", "cursorRect (2)",
        "cursorWidth", "doSetTextCursor", "py_q_doSetTextCursor", "document", "documentTitle",
        "py_q_dragEnterEvent", "py_q_dragLeaveEvent", "py_q_dragMoveEvent", "py_q_dropEvent",
        "ensureCursorVisible", "py_q_event", "extraSelections", "find (4)", "py_q_focusInEvent",
        "py_q_focusNextPrevChild", "py_q_focusOutEvent", "fontFamily", "fontItalic", "fontPointSize",
        "fontUnderline", "fontWeight", "py_q_inputMethodEvent", "py_q_inputMethodQuery", "inputMethodQuery",
        "insertFromMimeData", "py_q_insertFromMimeData", "isReadOnly", "isUndoRedoEnabled", "py_q_keyPressEvent",
        "py_q_keyReleaseEvent", "lineWrapColumnOrWidth", "lineWrapMode", "loadResource", "py_q_loadResource",
        "mergeCurrentCharFormat", "py_q_mouseDoubleClickEvent", "py_q_mouseMoveEvent", "py_q_mousePressEvent",
        "py_q_mouseReleaseEvent", "moveCursor (2)", "overwriteMode", "py_q_paintEvent", "placeholderText", "print",
        "py_q_resizeEvent", "py_q_scrollContentsBy", "setAcceptRichText", "setAutoFormatting",
        "setCurrentCharFormat", "setCursorWidth", "setDocument", "setDocumentTitle", "setExtraSelections",
        "setLineWrapColumnOrWidth", "setLineWrapMode", "setOverwriteMode", "setPlaceholderText", "setReadOnly",
        "setTabChangesFocus", "setTabStopDistance", "setTextCursor", "setTextInteractionFlags",
        "setUndoRedoEnabled", "setWordWrapMode", "py_q_showEvent", "tabChangesFocus", "tabStopDistance",
        "textBackgroundColor", "textColor", "textCursor", "textInteractionFlags", "py_q_timerEvent", "toHtml",
        "toMarkdown (2)", "toPlainText", "py_q_wheelEvent", "wordWrapMode", "zoomInF",
    ],
    "QTextEdit::ExtraSelection": [
        "new_QTextEdit__ExtraSelection (2)", "delete_QTextEdit__ExtraSelection", "py_set_cursor", "py_get_cursor",
        "py_set_format", "py_get_format",
    ],
    "QPlainTextEdit": [
        "new_QPlainTextEdit (4)", "delete_QPlainTextEdit", "anchorAt", "backgroundVisible", "blockBoundingGeometry",
        "blockBoundingRect", "blockCount", "canInsertFromMimeData", "py_q_canInsertFromMimeData", "canPaste",
        "centerOnScroll", "py_q_changeEvent", "contentOffset", "py_q_contextMenuEvent",
        "createMimeDataFromSelection", "py_q_createMimeDataFromSelection", "createStandardContextMenu (2)",
        "currentCharFormat", "cursorForPosition", "cursorRect (2)", "cursorWidth", "doSetTextCursor",
        "py_q_doSetTextCursor", "document", "documentTitle", "py_q_dragEnterEvent", "py_q_dragLeaveEvent",
        "py_q_dragMoveEvent", "py_q_dropEvent", "ensureCursorVisible", "py_q_event", "extraSelections", "find (4)",
        "firstVisibleBlock", "py_q_focusInEvent", "py_q_focusNextPrevChild", "py_q_focusOutEvent",
        "getPaintContext", "py_q_inputMethodEvent", "py_q_inputMethodQuery", "inputMethodQuery",
        "insertFromMimeData", "py_q_insertFromMimeData", "isReadOnly", "isUndoRedoEnabled", "py_q_keyPressEvent",
        "py_q_keyReleaseEvent", "lineWrapMode", "loadResource", "py_q_loadResource", "maximumBlockCount",
        "mergeCurrentCharFormat", "py_q_mouseDoubleClickEvent", "py_q_mouseMoveEvent", "py_q_mousePressEvent",
        "py_q_mouseReleaseEvent", "moveCursor (2)", "overwriteMode", "py_q_paintEvent", "placeholderText", "print",
        "py_q_resizeEvent", "py_q_scrollContentsBy", "setBackgroundVisible", "setCenterOnScroll",
        "setCurrentCharFormat", "setCursorWidth", "setDocument", "setDocumentTitle", "setExtraSelections",
        "setLineWrapMode", "setMaximumBlockCount", "setOverwriteMode", "setPlaceholderText", "setReadOnly",
        "setTabChangesFocus", "setTabStopDistance", "setTextCursor", "setTextInteractionFlags",
        "setUndoRedoEnabled", "setWordWrapMode", "py_q_showEvent", "tabChangesFocus", "tabStopDistance",
        "textCursor", "textInteractionFlags", "py_q_timerEvent", "toPlainText", "py_q_wheelEvent", "wordWrapMode",
        "zoomInF",
    ],
    # The reference table lists the py_q_ slots after the others; the wrapper declares each where
    # its function's name stands, as every wrapper does (different names: no call changes).
    "QTextBrowser": [
        "new_QTextBrowser (2)", "delete_QTextBrowser", "py_q_backward", "backwardHistoryCount", "clearHistory",
        "doSetSource (2)", "py_q_doSetSource (2)", "py_q_event", "py_q_focusNextPrevChild", "py_q_focusOutEvent",
        "py_q_forward", "forwardHistoryCount", "historyTitle", "historyUrl", "py_q_home", "isBackwardAvailable",
        "isForwardAvailable", "py_q_keyPressEvent", "py_q_loadResource", "py_q_mouseMoveEvent",
        "py_q_mousePressEvent", "py_q_mouseReleaseEvent", "openExternalLinks", "openLinks", "py_q_paintEvent",
        "py_q_reload", "searchPaths", "setOpenExternalLinks", "setOpenLinks", "setSearchPaths", "source",
        "sourceType",
    ],
    "QSyntaxHighlighter": [
        "new_QSyntaxHighlighter (2)", "delete_QSyntaxHighlighter", "currentBlock", "currentBlockState",
        "currentBlockUserData", "document", "format", "highlightBlock", "py_q_highlightBlock", "previousBlockState",
        "setCurrentBlockState", "setCurrentBlockUserData", "setDocument", "setFormat (3)",
    ],
    "QFontDatabase": [
        "new_QFontDatabase (2)", "delete_QFontDatabase", "static_QFontDatabase_addApplicationEmojiFontFamily",
        "static_QFontDatabase_addApplicationFont", "static_QFontDatabase_addApplicationFontFromData",
        "static_QFontDatabase_applicationEmojiFontFamilies", "static_QFontDatabase_applicationFontFamilies",
        "static_QFontDatabase_bold", "static_QFontDatabase_families (2)", "static_QFontDatabase_font",
        "static_QFontDatabase_hasFamily", "static_QFontDatabase_isBitmapScalable (2)",
        "static_QFontDatabase_isFixedPitch (2)", "static_QFontDatabase_isPrivateFamily",
        "static_QFontDatabase_isScalable (2)", "static_QFontDatabase_isSmoothlyScalable (2)",
        "static_QFontDatabase_italic", "static_QFontDatabase_pointSizes (2)",
        "static_QFontDatabase_removeAllApplicationFonts", "static_QFontDatabase_removeApplicationEmojiFontFamily",
        "static_QFontDatabase_removeApplicationFont", "static_QFontDatabase_setApplicationEmojiFontFamilies",
        "static_QFontDatabase_smoothSizes", "static_QFontDatabase_standardSizes",
        "static_QFontDatabase_styleString (2)", "static_QFontDatabase_styles", "static_QFontDatabase_systemFont",
        "static_QFontDatabase_weight", "static_QFontDatabase_writingSystemName",
        "static_QFontDatabase_writingSystemSample", "static_QFontDatabase_writingSystems (2)",
    ],
    # The last constructor of QFontInfo and QFontMetrics is no Qt one: the default font's.
    "QFontInfo": [
        "new_QFontInfo (3)", "delete_QFontInfo", "bold", "exactMatch", "family", "fixedPitch", "italic",
        "legacyWeight", "overline", "pixelSize", "pointSize", "pointSizeF", "strikeOut", "style", "styleHint",
        "styleName", "swap", "underline", "variableAxes", "weight",
    ],
    "QFontMetrics": [
        "new_QFontMetrics (4)", "delete_QFontMetrics", "ascent", "averageCharWidth", "boundingRect (9)", "capHeight",
        "descent", "elidedText (2)", "fontDpi", "height", "horizontalAdvance (4)", "inFont", "inFontUcs4", "leading",
        "leftBearing", "lineSpacing", "lineWidth", "maxWidth", "minLeftBearing", "minRightBearing", "overlinePos",
        "rightBearing", "size (3)", "strikeOutPos", "swap", "tightBoundingRect (2)", "underlinePos", "xHeight",
    ],
    "QFontMetricsF": [
        "new_QFontMetricsF (2)", "delete_QFontMetricsF", "ascent", "averageCharWidth", "boundingRect (6)",
        "capHeight", "descent", "elidedText (2)", "fontDpi", "height", "horizontalAdvance (4)", "inFont",
        "inFontUcs4", "leading", "leftBearing", "lineSpacing", "lineWidth", "maxWidth", "minLeftBearing",
        "minRightBearing", "overlinePos", "rightBearing", "size (3)", "strikeOutPos", "swap",
        "tightBoundingRect (2)", "underlinePos", "xHeight",
    ],
    "QRawFont": [
        "new_QRawFont (6)", "delete_QRawFont", "advancesForGlyphIndexes (4)", "alphaMapForGlyph (3)", "ascent",
        "averageCharWidth", "boundingRect", "capHeight", "descent", "familyName", "fontTable (2)",
        "static_QRawFont_fromFont (2)", "glyphCount", "glyphIndexesForChars", "glyphIndexesForString", "glyphName",
        "hintingPreference", "isValid", "leading", "lineThickness", "loadFromData", "loadFromFile", "maxCharWidth",
        "__ne__", "operator_assign", "__eq__", "pathForGlyph", "pixelSize", "setPixelSize", "style", "styleName",
        "supportedWritingSystems", "supportsCharacter (2)", "swap", "underlinePosition", "unitsPerEm", "weight",
        "xHeight", "__nonzero__",
    ],
    "QGlyphRun": [
        "new_QGlyphRun (2)", "delete_QGlyphRun", "boundingRect", "clear", "flags", "glyphIndexes", "isEmpty",
        "isRightToLeft", "__ne__", "operator_assign", "__eq__", "overline", "positions", "rawFont",
        "setBoundingRect", "setFlag (2)", "setFlags", "setGlyphIndexes", "setOverline", "setPositions",
        "setRawData", "setRawFont", "setRightToLeft", "setSourceString", "setStrikeOut", "setStringIndexes",
        "setUnderline", "sourceString", "strikeOut", "stringIndexes", "swap", "underline", "__nonzero__",
    ],
    "QStaticText": [
        "new_QStaticText (3)", "delete_QStaticText", "__ne__", "operator_assign", "__eq__", "performanceHint",
        "prepare (3)", "setPerformanceHint", "setText", "setTextFormat", "setTextOption", "setTextWidth", "size",
        "swap", "text", "textFormat", "textOption", "textWidth",
    ],
}

# (class, reference entry, our entry or None, reason); a reference entry None appends ours.
QT64_DIFFERENCES = [
    # Pasting mime data without a format inserts nothing (Qt 6.4 reads its first format unchecked).
    ("QTextEdit", "placeholderText", ["paste", "placeholderText"], "a checked Qt slot, found before the meta object's"),
    ("QPlainTextEdit", "placeholderText", ["paste", "placeholderText"],
     "a checked Qt slot, found before the meta object's"),
    ("QTextCharFormat", "fontFeatures", None, "QTextCharFormat's font features are newer than Qt 6.4"),
    ("QTextCharFormat", "setFontFeatures", None, "QTextCharFormat's font features are newer than Qt 6.4"),
    ("QTextCharFormat", "fontVariableAxes", None, "QTextCharFormat's variable axes are newer than Qt 6.4"),
    ("QTextCharFormat", "setFontVariableAxes", None, "QTextCharFormat's variable axes are newer than Qt 6.4"),
    ("QTextImageFormat", "maximumWidth", None, "QTextImageFormat::maximumWidth is newer than Qt 6.4"),
    ("QTextImageFormat", "setMaximumWidth", None, "QTextImageFormat::setMaximumWidth is newer than Qt 6.4"),
    ("QTextListFormat", "start", None, "QTextListFormat::start is newer than Qt 6.4"),
    ("QTextListFormat", "setStart", None, "QTextListFormat::setStart is newer than Qt 6.4"),
    ("QTextLayout", "glyphRuns (4)", "glyphRuns (3)", "the glyphRuns form with retrieval flags is newer than Qt 6.4"),
    ("QTextLine", "glyphRuns (4)", "glyphRuns (3)", "the glyphRuns form with retrieval flags is newer than Qt 6.4"),
    ("QTextLine", "setNumColumns (2)", None, "hand-written, after the generated slots"),
    ("QTextLine", None, "setNumColumns (2)", "hand-written: the layout data endLayout freed is made again first"),
    ("QFontDatabase", "static_QFontDatabase_addApplicationEmojiFontFamily", None,
     "QFontDatabase's emoji families are newer than Qt 6.4"),
    ("QFontDatabase", "static_QFontDatabase_applicationEmojiFontFamilies", None,
     "QFontDatabase's emoji families are newer than Qt 6.4"),
    ("QFontDatabase", "static_QFontDatabase_removeApplicationEmojiFontFamily", None,
     "QFontDatabase's emoji families are newer than Qt 6.4"),
    ("QFontDatabase", "static_QFontDatabase_setApplicationEmojiFontFamilies", None,
     "QFontDatabase's emoji families are newer than Qt 6.4"),
    ("QFontInfo", "variableAxes", None, "QFontInfo::variableAxes is newer than Qt 6.4 (no QFontVariableAxis)"),
    ("QRawFont", "fontTable (2)", "fontTable", "QRawFont::fontTable(QFont::Tag) is newer than Qt 6.4"),
    ("QRawFont", "glyphCount", None, "QRawFont::glyphCount is newer than Qt 6.4"),
    ("QRawFont", "glyphName", None, "QRawFont::glyphName is newer than Qt 6.4"),
    ("QGlyphRun", "setSourceString", None, "QGlyphRun's source string is newer than Qt 6.4"),
    ("QGlyphRun", "sourceString", None, "QGlyphRun's source string is newer than Qt 6.4"),
    ("QGlyphRun", "setStringIndexes", None, "QGlyphRun's string indexes are newer than Qt 6.4"),
    ("QGlyphRun", "stringIndexes", None, "QGlyphRun's string indexes are newer than Qt 6.4"),
]

# Where the binding leaves the reference on purpose.
MENDED = [
    # Python compares these values as C++ does, by value (their operators are bound).
    ("QTextLayout::FormatRange", "py_set_format", ["__ne__", "__eq__", "py_set_format"], "compares by value, as C++ does"),
    ("QFontMetrics", "overlinePos", ["__ne__", "__eq__", "overlinePos"], "compares by value, as C++ does"),
    ("QFontMetricsF", "overlinePos", ["__ne__", "__eq__", "overlinePos"], "compares by value, as C++ does"),
    # Qt's inline fontFamily reads the first of an empty family list: a hand-written slot, last.
    ("QTextCharFormat", "fontFamily", None, "hand-written"),
    ("QTextCharFormat", None, "fontFamily", "hand-written"),
    # A text item made from Python holds no text for its members to read.
    ("QTextItem", "new_QTextItem", None, "no constructor"),
    # C arrays whose counts Qt trusts and keeps: the list forms answer.
    ("QRawFont", "advancesForGlyphIndexes (4)", "advancesForGlyphIndexes (2)", "raw-array forms left out"),
    ("QRawFont", "glyphIndexesForChars", None, "raw-array form left out"),
    ("QGlyphRun", "setRawData", None, "raw-array form left out"),
    # Qt reads its layout data unchecked: the hand-written forms make it first.
    ("QTextLayout", "createLine", None, "hand-written"),
    ("QTextLayout", "endLayout", None, "hand-written"),
    ("QTextLayout", None, "createLine", "hand-written"),
    ("QTextLayout", None, "endLayout", "hand-written"),
    # Qt 6.4's reload reads the resource type of a source not yet set: a browser starts with one.
    ("QTextBrowser", "new_QTextBrowser (2)", "new_QTextBrowser", "hand-written (a default argument counts once)"),
]

# Shell overrides of the QObject classes beyond the QObject set: (name, type names, fallback
# class or None for a pure virtual).
_BLOCK = ["", "const QTextBlock&"]
_BLOCK_HOOKS = ("blockInserted", "blockRemoved", "blockFormatChanged")
_INLINE = [
    ("resizeInlineObject", ["", "QTextInlineObject", "int", "const QTextFormat&"], "QAbstractTextDocumentLayout"),
    ("positionInlineObject", ["", "QTextInlineObject", "int", "const QTextFormat&"], "QAbstractTextDocumentLayout"),
    ("drawInlineObject", ["", "QPainter*", "const QRectF&", "QTextInlineObject", "int", "const QTextFormat&"],
     "QAbstractTextDocumentLayout"),
]
_LAYOUT = [
    ("draw", ["", "QPainter*", "const QAbstractTextDocumentLayout::PaintContext&"]),
    ("hitTest", ["int", "const QPointF&", "Qt::HitTestAccuracy"]),
    ("pageCount", ["int"]),
    ("documentSize", ["QSizeF"]),
    ("frameBoundingRect", ["QRectF", "QTextFrame*"]),
    ("blockBoundingRect", ["QRectF", "const QTextBlock&"]),
    ("documentChanged", ["", "int", "int", "int"]),
]
OBJECT_SHELLS = {
    "QTextDocument": [("clear", [""], "QTextDocument"),
                      ("createObject", ["QTextObject*", "const QTextFormat&"], "QTextDocument"),
                      ("loadResource", ["QVariant", "int", "const QUrl&"], "QTextDocument")],
    "QTextObject": [],
    "QTextFrame": [],
    "QTextTable": [],
    "QTextBlockGroup": [(n, _BLOCK, "QTextBlockGroup") for n in _BLOCK_HOOKS],
    "QTextList": [(n, _BLOCK, "QTextBlockGroup") for n in _BLOCK_HOOKS],
    "QAbstractTextDocumentLayout": [(n, t, None) for n, t in _LAYOUT] + _INLINE,
    "QPlainTextDocumentLayout": [(n, t, "QPlainTextDocumentLayout") for n, t in _LAYOUT] + _INLINE,
    "QSyntaxHighlighter": [("highlightBlock", ["", "const QString&"], None)],
}

# The editors route the widget set, the scroll area's functions and their own: 55 overrides,
# 60 for the browser.
WIDGET_SET = [(name, types) for name, types, _ in WIDGET_SHELL]
EDITOR_TAIL = [
    ("initStyleOption", ["", "QStyleOptionFrame*"]),
    ("setupViewport", ["", "QWidget*"]),
    ("viewportEvent", ["bool", "QEvent*"]),
    ("scrollContentsBy", ["", "int", "int"]),
    ("viewportSizeHint", ["QSize"]),
    ("loadResource", ["QVariant", "int", "const QUrl&"]),
    ("createMimeDataFromSelection", ["QMimeData*"]),
    ("canInsertFromMimeData", ["bool", "const QMimeData*"]),
    ("insertFromMimeData", ["", "const QMimeData*"]),
    ("doSetTextCursor", ["", "const QTextCursor&"]),
]
BROWSER_TAIL = [("backward", [""]), ("forward", [""]), ("home", [""]), ("reload", [""]),
                ("doSetSource", ["", "const QUrl&", "QTextDocument::ResourceType"])]
EDITOR_SHELLS = {"QTextEdit": WIDGET_SET + EDITOR_TAIL, "QPlainTextEdit": WIDGET_SET + EDITOR_TAIL,
                 "QTextBrowser": WIDGET_SET + EDITOR_TAIL + BROWSER_TAIL}

# Whose implementation an editor's override runs without a Python method: the editor's own
# functions (those it has py_q_ slots for), else the nearest base's.
EDITOR_OWN = {
    "changeEvent", "contextMenuEvent", "dragEnterEvent", "dragLeaveEvent", "dragMoveEvent", "dropEvent", "event",
    "focusInEvent", "focusNextPrevChild", "focusOutEvent", "inputMethodEvent", "inputMethodQuery", "keyPressEvent",
    "keyReleaseEvent", "mouseDoubleClickEvent", "mouseMoveEvent", "mousePressEvent", "mouseReleaseEvent",
    "paintEvent", "resizeEvent", "showEvent", "timerEvent", "wheelEvent", "scrollContentsBy", "loadResource",
    "createMimeDataFromSelection", "canInsertFromMimeData", "insertFromMimeData", "doSetTextCursor",
}
BROWSER_OWN = {"event", "mousePressEvent", "mouseReleaseEvent", "mouseMoveEvent", "keyPressEvent", "focusOutEvent",
               "paintEvent", "focusNextPrevChild", "loadResource", "backward", "forward", "home", "reload",
               "doSetSource"}
SCROLL_AREA_OWN = {"eventFilter", "sizeHint", "minimumSizeHint", "setupViewport", "viewportEvent",
                   "viewportSizeHint"}
OBJECT_OWN = {"childEvent", "customEvent"}

# Results a Python override creates that C++ goes on using: they pass to C++.
EDITOR_RESULT_TO_CPP = {"paintEngine", "redirected", "sharedPainter", "createMimeDataFromSelection"}

# Re-declared enums: name -> (keys, flag types). Qt 6.4's values: MarkdownDialectGitHub is 0x4F0C
# (a later Qt adds features), and Qt 6.4 has no FrontMatter, ShowDefaultIgnorables,
# DisableEmojiParsing or GlyphRunRetrievalFlag.
ENUMS = {
    "QTextDocument": {
        "FindFlag": ([("FindBackward", 1), ("FindCaseSensitively", 2), ("FindWholeWords", 4)], ["FindFlags"]),
        "MarkdownFeature": ([("MarkdownNoHTML", 0x60), ("MarkdownDialectCommonMark", 0),
                             ("MarkdownDialectGitHub", 0x4F0C)], ["MarkdownFeatures"]),
        "MetaInformation": ([("DocumentTitle", 0), ("DocumentUrl", 1), ("CssMedia", 2)], []),
        "Stacks": ([("UndoStack", 1), ("RedoStack", 2), ("UndoAndRedoStacks", 3)], []),
    },
    "QTextCursor": {
        "MoveMode": ([("MoveAnchor", 0), ("KeepAnchor", 1)], []),
        "MoveOperation": ([(k, i) for i, k in enumerate([
            "NoMove", "Start", "Up", "StartOfLine", "StartOfBlock", "StartOfWord", "PreviousBlock",
            "PreviousCharacter", "PreviousWord", "Left", "WordLeft", "End", "Down", "EndOfLine", "EndOfWord",
            "EndOfBlock", "NextBlock", "NextCharacter", "NextWord", "Right", "WordRight", "NextCell", "PreviousCell",
            "NextRow", "PreviousRow"])], []),
        "SelectionType": ([("WordUnderCursor", 0), ("LineUnderCursor", 1), ("BlockUnderCursor", 2),
                           ("Document", 3)], []),
    },
    "QTextCharFormat": {
        "FontPropertiesInheritanceBehavior": ([("FontPropertiesSpecifiedOnly", 0), ("FontPropertiesAll", 1)], []),
        "UnderlineStyle": ([(k, i) for i, k in enumerate([
            "NoUnderline", "SingleUnderline", "DashUnderline", "DotLine", "DashDotLine", "DashDotDotLine",
            "WaveUnderline", "SpellCheckUnderline"])], []),
        "VerticalAlignment": ([(k, i) for i, k in enumerate([
            "AlignNormal", "AlignSuperScript", "AlignSubScript", "AlignMiddle", "AlignTop", "AlignBottom",
            "AlignBaseline"])], []),
    },
    "QTextBlockFormat": {
        "LineHeightTypes": ([(k, i) for i, k in enumerate([
            "SingleHeight", "ProportionalHeight", "FixedHeight", "MinimumHeight", "LineDistanceHeight"])], []),
        "MarkerType": ([("NoMarker", 0), ("Unchecked", 1), ("Checked", 2)], []),
    },
    "QTextFrameFormat": {
        "BorderStyle": ([("BorderStyle_" + k, i) for i, k in enumerate([
            "None", "Dotted", "Dashed", "Solid", "Double", "DotDash", "DotDotDash", "Groove", "Ridge", "Inset",
            "Outset"])], []),
        "Position": ([("InFlow", 0), ("FloatLeft", 1), ("FloatRight", 2)], []),
    },
    "QTextListFormat": {
        "Style": ([("ListDisc", -1), ("ListCircle", -2), ("ListSquare", -3), ("ListDecimal", -4),
                   ("ListLowerAlpha", -5), ("ListUpperAlpha", -6), ("ListLowerRoman", -7), ("ListUpperRoman", -8),
                   ("ListStyleUndefined", 0)], []),
    },
    "QTextLayout": {"CursorMode": ([("SkipCharacters", 0), ("SkipWords", 1)], [])},
    "QTextLine": {
        "CursorPosition": ([("CursorBetweenCharacters", 0), ("CursorOnCharacter", 1)], []),
        "Edge": ([("Leading", 0), ("Trailing", 1)], []),
    },
    # Read as unsigned from the headers; Python sees Dummy -1 and IncludeTrailingSpaces -2^31.
    "QTextItem": {"RenderFlag": ([("RightToLeft", 1), ("Overline", 0x10), ("Underline", 0x20), ("StrikeOut", 0x40),
                                  ("Dummy", 0xffffffff)], ["RenderFlags"])},
    "QTextOption": {
        "Flag": ([("ShowTabsAndSpaces", 1), ("ShowLineAndParagraphSeparators", 2),
                  ("AddSpaceForLineAndParagraphSeparators", 4), ("SuppressColors", 8), ("ShowDocumentTerminator", 16),
                  ("IncludeTrailingSpaces", 0x80000000)], ["Flags"]),
        "TabType": ([("LeftTab", 0), ("RightTab", 1), ("CenterTab", 2), ("DelimiterTab", 3)], []),
        "WrapMode": ([("NoWrap", 0), ("WordWrap", 1), ("ManualWrap", 2), ("WrapAnywhere", 3),
                      ("WrapAtWordBoundaryOrAnywhere", 4)], []),
    },
    "QTextEdit": {"AutoFormattingFlag": ([("AutoNone", 0), ("AutoBulletList", 1), ("AutoAll", 0xffffffff)],
                                         ["AutoFormatting"])},
    "QFontDatabase": {
        "SystemFont": ([("GeneralFont", 0), ("FixedFont", 1), ("TitleFont", 2), ("SmallestReadableFont", 3)], []),
        "WritingSystem": ([(k, i) for i, k in enumerate([
            "Any", "Latin", "Greek", "Cyrillic", "Armenian", "Hebrew", "Arabic", "Syriac", "Thaana", "Devanagari",
            "Bengali", "Gurmukhi", "Gujarati", "Oriya", "Tamil", "Telugu", "Kannada", "Malayalam", "Sinhala", "Thai",
            "Lao", "Tibetan", "Myanmar", "Georgian", "Khmer", "SimplifiedChinese", "TraditionalChinese", "Japanese",
            "Korean", "Vietnamese", "Symbol"])] + [("Other", 30), ("Ogham", 31), ("Runic", 32), ("Nko", 33),
                                                   ("WritingSystemsCount", 34)], []),
    },
    "QRawFont": {
        "AntialiasingType": ([("PixelAntialiasing", 0), ("SubPixelAntialiasing", 1)], []),
        "LayoutFlag": ([("SeparateAdvances", 0), ("KernedAdvances", 1), ("UseDesignMetrics", 2)], ["LayoutFlags"]),
    },
    "QGlyphRun": {"GlyphRunFlag": ([("Overline", 1), ("Underline", 2), ("StrikeOut", 4), ("RightToLeft", 8),
                                    ("SplitLigature", 16)], ["GlyphRunFlags"])},
    "QStaticText": {"PerformanceHint": ([("ModerateCaching", 0), ("AggressiveCaching", 1)], [])},
}

# Ownership markers: (class, slot, parameter, marker). A block owns its user data: the
# reference leaves both setters without a marker, so that Python deleted data a block held.
OWNERSHIP = [
    ("QTextBlock", "setUserData", "data", "cpp"),
    ("QSyntaxHighlighter", "setCurrentBlockUserData", "data", "cpp"),
]

# Classes whose objects are structures without virtual functions: their shells are recorded,
# so that delete_ destroys a shell as one.
STRUCTURE_SHELLS = [
    "QTextBlockFormat", "QTextCharFormat", "QTextFrameFormat", "QTextImageFormat", "QTextListFormat",
    "QTextTableCellFormat", "QTextTableFormat", "QTextLayout::FormatRange", "QTextOption::Tab",
    "QAbstractTextDocumentLayout::PaintContext", "QAbstractTextDocumentLayout::Selection",
    "QTextEdit::ExtraSelection",
]

# Values whose members read what an object made without its source lacks.
INERT_UNLESS = {"QTextLine": "isValid", "QTextInlineObject": "isValid"}

# Values C++ hashes hash so in Python too.
QT64_DIFFERENCES += hashed_by_value([
    ("QRawFont", "__nonzero__"),
])
