"""Reference wrapper slot lists of the built-in value types that the core library carries
(QtCoreBuiltin and QtGuiBuiltin, written against Qt 6.11), their registrations, and the
differences the installed Qt 6.4.2 explains.

A list entry is a slot name, or "name (n)" for n consecutive meta methods of that name
(C++ overloads plus the clones moc makes for default arguments). Hand-written slots count
where the wrapper declares them.
"""

from fidelity import POLYGON_ELEMENT_MEMBERS, hashed_by_value, list_element_members

EXPECTED_BUILTINS = {
    # Tarnwick_init_QtCoreBuiltin
    "QBitArray": [
        "new_QBitArray (4)", "delete_QBitArray", "at", "bits", "clear", "clearBit", "count (2)", "fill (3)",
        "static_QBitArray_fromBits", "isEmpty", "isNull", "__ne__", "__and__", "__iand__", "operator_assign",
        "__eq__", "__xor__", "__ixor__", "__or__", "__ior__", "__invert__", "resize", "setBit (2)", "size",
        "swap", "testBit", "toUInt32 (2)", "toggleBit", "truncate", "py_toString", "__nonzero__",
    ],
    "QDate": [
        "new_QDate (4)", "delete_QDate", "addDays", "addMonths (2)", "addYears (2)", "static_QDate_currentDate",
        "day (2)", "dayOfWeek (2)", "dayOfYear (2)", "daysInMonth (2)", "daysInYear (2)", "daysTo",
        "endOfDay (4)", "static_QDate_fromJulianDay", "static_QDate_fromString (6)", "getDate",
        "static_QDate_isLeapYear", "isNull", "isValid", "static_QDate_isValid", "month (2)", "__ne__", "__lt__",
        "__le__", "__eq__", "__gt__", "__ge__", "setDate (2)", "startOfDay (4)", "toJulianDay", "toString (4)",
        "weekNumber (2)", "year (2)", "py_toString", "__nonzero__",
    ],
    "QDateTime": [
        "new_QDateTime (8)", "delete_QDateTime", "addDays", "addMSecs", "addMonths", "addSecs", "addYears",
        "static_QDateTime_currentDateTime (2)", "static_QDateTime_currentDateTimeUtc",
        "static_QDateTime_currentMSecsSinceEpoch", "static_QDateTime_currentSecsSinceEpoch", "date", "daysTo",
        "static_QDateTime_fromMSecsSinceEpoch (4)", "static_QDateTime_fromSecsSinceEpoch (4)",
        "static_QDateTime_fromString (6)", "isDaylightTime", "isNull", "isValid", "msecsTo", "offsetFromUtc",
        "__ne__", "__lt__", "__le__", "__eq__", "__gt__", "__ge__", "secsTo", "setDate (2)",
        "setMSecsSinceEpoch", "setOffsetFromUtc", "setSecsSinceEpoch", "setTime (2)", "setTimeSpec",
        "setTimeZone (2)", "swap", "time", "timeRepresentation", "timeSpec", "timeZone", "timeZoneAbbreviation",
        "toLocalTime", "toMSecsSinceEpoch", "toOffsetFromUtc", "toSecsSinceEpoch", "toString (4)", "toTimeSpec",
        "toTimeZone", "toUTC", "py_toString", "__nonzero__",
    ],
    "QLine": [
        "new_QLine (4)", "delete_QLine", "center", "dx", "dy", "isNull", "__ne__ (2)", "__mul__", "__eq__ (2)",
        "p1", "p2", "setLine", "setP1", "setP2", "setPoints", "toLineF", "translate (2)", "translated (2)",
        "x1", "x2", "y1", "y2", "py_toString", "__nonzero__",
    ],
    "QLineF": [
        "new_QLineF (5)", "delete_QLineF", "angle", "angleTo", "center", "dx", "dy", "static_QLineF_fromPolar",
        "intersects (2)", "isNull", "length", "normalVector", "__ne__ (2)", "__mul__", "__eq__ (2)", "p1", "p2",
        "pointAt", "setAngle", "setLength", "setLine", "setP1", "setP2", "setPoints", "toLine", "translate (2)",
        "translated (2)", "unitVector", "x1", "x2", "y1", "y2", "py_toString", "__nonzero__",
    ],
    "QLocale": [
        "new_QLocale (7)", "delete_QLocale", "amText", "bcp47Name (2)", "static_QLocale_c",
        "static_QLocale_codeToCountry", "static_QLocale_codeToLanguage (2)", "static_QLocale_codeToScript",
        "static_QLocale_codeToTerritory", "collation", "static_QLocale_countriesForLanguage", "country",
        "static_QLocale_countryToCode", "static_QLocale_countryToString", "createSeparatedList",
        "currencySymbol (2)", "dateFormat (2)", "dateTimeFormat (2)", "dayName (2)", "decimalPoint",
        "exponential", "firstDayOfWeek", "groupSeparator", "language", "static_QLocale_languageToCode (2)",
        "static_QLocale_languageToString", "static_QLocale_matchingLocales", "measurementSystem",
        "monthName (2)", "name (2)", "nativeCountryName", "nativeLanguageName", "nativeTerritoryName",
        "negativeSign", "numberOptions", "__ne__", "__eq__", "percent", "pmText", "positiveSign",
        "quoteString (2)", "script", "static_QLocale_scriptToCode", "static_QLocale_scriptToString",
        "static_QLocale_setDefault", "setNumberOptions", "standaloneDayName (2)", "standaloneMonthName (2)",
        "swap", "static_QLocale_system", "territory", "static_QLocale_territoryToCode",
        "static_QLocale_territoryToString", "textDirection", "timeFormat (2)", "toCurrencyString (18)",
        "toDate (9)", "toDateTime (9)", "toDouble (2)", "toFloat (2)", "toInt (2)", "toLong (2)",
        "toLongLong (2)", "toLower", "toShort (2)", "toString (24)", "toTime (3)", "toUInt (2)", "toULong (2)",
        "toULongLong (2)", "toUShort (2)", "toUpper", "uiLanguages (2)", "weekdays", "zeroDigit", "py_toString",
    ],
    "QPoint": [
        "new_QPoint (3)", "delete_QPoint", "static_QPoint_dotProduct", "isNull", "manhattanLength",
        "__ne__ (2)", "__mul__ (5)", "__imul__ (3)", "__add__ (2)", "__iadd__", "__sub__ (2)", "__isub__",
        "__div__", "__idiv__", "__eq__ (2)", "setX", "setY", "toPointF", "transposed", "x", "y", "py_toString",
        "__nonzero__",
    ],
    "QPointF": [
        "new_QPointF (4)", "delete_QPointF", "static_QPointF_dotProduct", "isNull", "manhattanLength",
        "__ne__ (2)", "__mul__ (3)", "__imul__", "__add__ (2)", "__iadd__", "__sub__ (2)", "__isub__",
        "__div__", "__idiv__", "__eq__ (2)", "setX", "setY", "toPoint", "transposed", "x", "y", "py_toString",
        "__nonzero__",
    ],
    "QRect": [
        "new_QRect (5)", "delete_QRect", "adjust", "adjusted", "bottom", "bottomLeft", "bottomRight", "center",
        "contains (6)", "height", "intersected", "intersects", "isEmpty", "isNull", "isValid", "left",
        "marginsAdded", "marginsRemoved", "moveBottom", "moveBottomLeft", "moveBottomRight", "moveCenter",
        "moveLeft", "moveRight", "moveTo (2)", "moveTop", "moveTopLeft", "moveTopRight", "normalized",
        "__ne__ (2)", "__and__", "__iand__", "__add__", "__iadd__", "__sub__", "__isub__", "__eq__ (2)",
        "__or__", "__ior__", "right", "setBottom", "setBottomLeft", "setBottomRight", "setCoords", "setHeight",
        "setLeft", "setRect", "setRight", "setSize", "setTop", "setTopLeft", "setTopRight", "setWidth", "setX",
        "setY", "size", "static_QRect_span", "toRectF", "top", "topLeft", "topRight", "translate (2)",
        "translated (2)", "transposed", "united", "width", "x", "y", "py_toString", "__nonzero__",
    ],
    "QRectF": [
        "new_QRectF (6)", "delete_QRectF", "adjust", "adjusted", "bottom", "bottomLeft", "bottomRight",
        "center", "contains (3)", "height", "intersected", "intersects", "isEmpty", "isNull", "isValid", "left",
        "marginsAdded", "marginsRemoved", "moveBottom", "moveBottomLeft", "moveBottomRight", "moveCenter",
        "moveLeft", "moveRight", "moveTo (2)", "moveTop", "moveTopLeft", "moveTopRight", "normalized",
        "__ne__ (2)", "__and__", "__iand__", "__add__", "__iadd__", "__sub__", "__isub__", "__eq__ (2)",
        "__or__", "__ior__", "right", "setBottom", "setBottomLeft", "setBottomRight", "setCoords", "setHeight",
        "setLeft", "setRect", "setRight", "setSize", "setTop", "setTopLeft", "setTopRight", "setWidth", "setX",
        "setY", "size", "toAlignedRect", "toRect", "top", "topLeft", "topRight", "translate (2)",
        "translated (2)", "transposed", "united", "width", "x", "y", "py_toString", "__nonzero__",
    ],
    "QRegularExpression": [
        "new_QRegularExpression (4)", "delete_QRegularExpression", "static_QRegularExpression_anchoredPattern",
        "captureCount", "errorString", "static_QRegularExpression_escape",
        "static_QRegularExpression_fromWildcard (3)", "globalMatch (4)", "globalMatchView (4)", "isValid",
        "match (4)", "matchView (4)", "namedCaptureGroups", "__ne__", "operator_assign", "__eq__", "optimize",
        "pattern", "patternErrorOffset", "patternOptions", "setPattern", "setPatternOptions", "swap",
        "static_QRegularExpression_wildcardToRegularExpression (2)", "py_toString", "__nonzero__",
    ],
    "QSize": [
        "new_QSize (3)", "delete_QSize", "boundedTo", "expandedTo", "grownBy", "height", "isEmpty", "isNull",
        "isValid", "__ne__ (2)", "__mul__", "__imul__", "__add__", "__iadd__", "__sub__", "__isub__", "__div__",
        "__idiv__", "__eq__ (2)", "scale (2)", "scaled (2)", "setHeight", "setWidth", "shrunkBy", "toSizeF",
        "transpose", "transposed", "width", "py_toString", "__nonzero__",
    ],
    "QSizeF": [
        "new_QSizeF (4)", "delete_QSizeF", "boundedTo", "expandedTo", "grownBy", "height", "isEmpty", "isNull",
        "isValid", "__ne__ (2)", "__mul__", "__imul__", "__add__", "__iadd__", "__sub__", "__isub__", "__div__",
        "__idiv__", "__eq__ (2)", "scale (2)", "scaled (2)", "setHeight", "setWidth", "shrunkBy", "toSize",
        "transpose", "transposed", "width", "py_toString", "__nonzero__",
    ],
    "QTime": [
        "new_QTime (5)", "delete_QTime", "addMSecs", "addSecs", "static_QTime_currentTime",
        "static_QTime_fromMSecsSinceStartOfDay", "static_QTime_fromString (3)", "hour", "isNull", "isValid",
        "static_QTime_isValid (2)", "minute", "msec", "msecsSinceStartOfDay", "msecsTo", "__ne__", "__lt__",
        "__le__", "__eq__", "__gt__", "__ge__", "second", "secsTo", "setHMS (2)", "toString (3)", "py_toString",
        "__nonzero__",
    ],
    "QUrl": [
        "new_QUrl (4)", "delete_QUrl", "adjusted", "authority (2)", "clear", "errorString", "fileName (2)",
        "fragment (2)", "static_QUrl_fromAce (2)", "static_QUrl_fromEncoded (2)", "static_QUrl_fromLocalFile",
        "static_QUrl_fromPercentEncoding", "static_QUrl_fromStringList (2)", "hasFragment", "hasQuery",
        "host (2)", "static_QUrl_idnWhitelist", "isEmpty", "isLocalFile", "isParentOf", "isRelative", "isValid",
        "matches", "__ne__", "__lt__", "__le__", "__eq__", "__gt__", "__ge__", "password (2)", "path (2)",
        "port (2)", "query (2)", "resolved", "scheme", "setAuthority (2)", "setFragment (2)", "setHost (2)",
        "static_QUrl_setIdnWhitelist", "setPassword (2)", "setPath (2)", "setPort", "setQuery (3)", "setScheme",
        "setUrl (2)", "setUserInfo (2)", "setUserName (2)", "swap", "static_QUrl_toAce (2)",
        "toDisplayString (2)", "toEncoded (2)", "toLocalFile", "static_QUrl_toPercentEncoding (3)",
        "toString (2)", "static_QUrl_toStringList (2)", "url (2)", "userInfo (2)", "userName (2)",
        "py_toString", "__nonzero__",
    ],
    "Qt": [
        "static_Qt_beginPropertyUpdateGroup", "static_Qt_bin", "static_Qt_bom", "static_Qt_center",
        "static_Qt_convertFromPlainText (2)", "static_Qt_dec", "static_Qt_endPropertyUpdateGroup",
        "static_Qt_endl", "static_Qt_fixed", "static_Qt_flush", "static_Qt_forcepoint", "static_Qt_forcesign",
        "static_Qt_hex", "static_Qt_left", "static_Qt_lowercasebase", "static_Qt_lowercasedigits",
        "static_Qt_mightBeRichText", "static_Qt_noforcepoint", "static_Qt_noforcesign", "static_Qt_noshowbase",
        "static_Qt_oct", "static_Qt_reset", "static_Qt_right", "static_Qt_scientific", "static_Qt_showbase",
        "static_Qt_uppercasebase", "static_Qt_uppercasedigits", "static_Qt_ws",
    ],
    # Tarnwick_init_QtGuiBuiltin
    "QBitmap": [
        "new_QBitmap (7)", "delete_QBitmap", "clear", "static_QBitmap_fromImage (2)",
        "static_QBitmap_fromPixmap", "swap", "transformed", "__nonzero__",
    ],
    "QBrush": [
        "new_QBrush (10)", "delete_QBrush", "color", "gradient", "isOpaque", "__ne__ (2)",
        "operator_assign (3)", "__eq__ (2)", "setColor (2)", "setStyle", "setTexture", "setTextureImage",
        "setTransform", "style", "swap", "texture", "textureImage", "transform", "py_toString",
    ],
    "QColor": [
        "new_QColor (8)", "delete_QColor", "alpha", "alphaF", "black", "blackF", "blue", "blueF",
        "static_QColor_colorNames", "convertTo", "cyan", "cyanF", "darker (2)", "static_QColor_fromCmyk (2)",
        "static_QColor_fromCmykF (2)", "static_QColor_fromHsl (2)", "static_QColor_fromHslF (2)",
        "static_QColor_fromHsv (2)", "static_QColor_fromHsvF (2)", "static_QColor_fromRgb (3)",
        "static_QColor_fromRgbF (2)", "static_QColor_fromRgba", "static_QColor_fromRgba64 (3)",
        "static_QColor_fromString", "getCmyk (2)", "getCmykF (2)", "getHsl (2)", "getHslF (2)", "getHsvF (2)",
        "getRgbF (2)", "green", "greenF", "hslHue", "hslHueF", "hslSaturation", "hslSaturationF", "hsvHue",
        "hsvHueF", "hsvSaturation", "hsvSaturationF", "hue", "hueF", "isValid", "static_QColor_isValidColor",
        "static_QColor_isValidColorName", "lighter (2)", "lightness", "lightnessF", "magenta", "magentaF",
        "name (2)", "__ne__", "__eq__", "red", "redF", "rgb", "rgba", "rgba64", "saturation", "saturationF",
        "setAlpha", "setAlphaF", "setBlue", "setBlueF", "setCmyk (2)", "setCmykF (2)", "setGreen", "setGreenF",
        "setHsl (2)", "setHslF (2)", "setHsv (2)", "setHsvF (2)", "setNamedColor", "setRed", "setRedF",
        "setRgb (3)", "setRgbF (2)", "setRgba", "setRgba64", "spec", "toCmyk", "toExtendedRgb", "toHsl",
        "toHsv", "toRgb", "value", "valueF", "yellow", "yellowF", "py_toString", "__nonzero__",
    ],
    "QCursor": [
        "new_QCursor (9)", "delete_QCursor", "bitmap", "hotSpot", "mask", "__ne__", "__eq__", "pixmap",
        "static_QCursor_pos (2)", "static_QCursor_setPos (4)", "setShape", "shape", "swap", "py_toString",
    ],
    "QFont": [
        "new_QFont (11)", "delete_QFont", "bold", "static_QFont_cacheStatistics", "capitalization",
        "static_QFont_cleanup", "clearFeatures", "clearVariableAxes", "defaultFamily", "exactMatch", "families",
        "family", "featureTags", "featureValue", "fixedPitch", "fromString", "hintingPreference",
        "static_QFont_initialize", "static_QFont_insertSubstitution", "static_QFont_insertSubstitutions",
        "isCopyOf", "isFeatureSet", "isVariableAxisSet", "italic", "kerning", "key", "legacyWeight",
        "letterSpacing", "letterSpacingType", "__ne__", "__lt__", "__eq__", "overline", "pixelSize",
        "pointSize", "pointSizeF", "static_QFont_removeSubstitutions", "resolve", "resolveMask", "setBold",
        "setCapitalization", "setFamilies", "setFamily", "setFeature", "setFixedPitch", "setHintingPreference",
        "setItalic", "setKerning", "setLegacyWeight", "setLetterSpacing", "setOverline", "setPixelSize",
        "setPointSize", "setPointSizeF", "setResolveMask", "setStretch", "setStrikeOut", "setStyle",
        "setStyleHint (2)", "setStyleName", "setStyleStrategy", "setUnderline", "setVariableAxis", "setWeight",
        "setWordSpacing", "stretch", "strikeOut", "style", "styleHint", "styleName", "styleStrategy",
        "static_QFont_substitute", "static_QFont_substitutes", "static_QFont_substitutions", "swap", "toString",
        "underline", "unsetFeature", "unsetVariableAxis", "variableAxisTags", "variableAxisValue", "weight",
        "wordSpacing", "py_toString",
    ],
    "QIcon": [
        "new_QIcon (5)", "delete_QIcon", "actualSize (6)", "addFile (4)", "addPixmap (3)", "availableSizes (3)",
        "cacheKey", "static_QIcon_fallbackSearchPaths", "static_QIcon_fallbackThemeName",
        "static_QIcon_fromTheme (4)", "static_QIcon_hasThemeIcon (2)", "isMask", "isNull", "name", "paint (8)",
        "pixmap (15)", "static_QIcon_setFallbackSearchPaths", "static_QIcon_setFallbackThemeName", "setIsMask",
        "static_QIcon_setThemeName", "static_QIcon_setThemeSearchPaths", "swap", "static_QIcon_themeName",
        "static_QIcon_themeSearchPaths", "py_toString", "__nonzero__",
    ],
    "QImage": [
        "new_QImage (7)", "delete_QImage", "allGray", "applyColorTransform (3)", "bitPlaneCount",
        "bytesPerLine", "cacheKey", "color", "colorCount", "colorSpace", "colorTable", "colorTransformed (6)",
        "convertTo (2)", "convertToColorSpace (3)", "convertToFormat (4)", "convertToFormat_helper",
        "convertToFormat_inplace", "convertedTo (2)", "convertedToColorSpace (5)", "copy (3)",
        "createAlphaMask (2)", "createHeuristicMask (2)", "createMaskFromColor (2)", "depth",
        "detachMetadata (2)", "py_q_devType", "deviceIndependentSize", "devicePixelRatio", "dotsPerMeterX",
        "dotsPerMeterY", "fill (3)", "flip (2)", "flipped (2)", "format", "static_QImage_fromData (2)",
        "hasAlphaChannel", "height", "invertPixels (2)", "isGrayscale", "isNull", "load (3)",
        "loadFromData (2)", "py_q_metric", "mirror (3)", "mirrored (3)", "mirrored_helper", "mirrored_inplace",
        "offset", "__ne__", "__eq__", "py_q_paintEngine", "pixel (2)", "pixelColor (2)", "pixelFormat",
        "pixelIndex (2)", "rect", "reinterpretAsFormat", "rgbSwap", "rgbSwapped", "rgbSwapped_helper",
        "rgbSwapped_inplace", "save (6)", "scaled (6)", "scaledToHeight (2)", "scaledToWidth (2)",
        "setAlphaChannel", "setColor", "setColorCount", "setColorSpace", "setDevicePixelRatio",
        "setDotsPerMeterX", "setDotsPerMeterY", "setOffset", "setPixel (2)", "setPixelColor (2)", "setText",
        "size", "sizeInBytes", "smoothScaled", "swap", "text (2)", "textKeys", "static_QImage_toImageFormat",
        "static_QImage_toPixelFormat", "transformed (2)", "static_QImage_trueMatrix", "valid (2)", "width",
        "py_toString", "__nonzero__", "bits", "constBits", "scanLine", "constScanLine",
    ],
    "QKeySequence": [
        "new_QKeySequence (13)", "delete_QKeySequence", "count", "static_QKeySequence_fromString (2)",
        "isEmpty", "static_QKeySequence_keyBindings", "static_QKeySequence_listFromString (2)",
        "static_QKeySequence_listToString (2)", "matches", "static_QKeySequence_mnemonic", "__ne__", "__lt__",
        "__le__", "__eq__", "__gt__", "__ge__", "operator_subscript", "swap", "toString (2)", "py_toString",
        "__nonzero__",
    ],
    "QMatrix4x4": [
        "new_QMatrix4x4 (6)", "delete_QMatrix4x4", "column", "constData", "copyDataTo", "data", "determinant",
        "fill", "flipCoordinates", "frustum", "inverted (2)", "isAffine", "isIdentity", "lookAt", "map (4)",
        "mapRect (2)", "mapVector", "__ne__", "operator_cast_", "__mul__ (6)", "__imul__ (2)", "__add__",
        "__iadd__", "__sub__ (2)", "__isub__", "__div__", "__idiv__", "__eq__", "optimize", "ortho (3)",
        "perspective", "projectedRotate (2)", "rotate (4)", "row", "scale (4)", "setColumn", "setRow",
        "setToIdentity", "toTransform (2)", "translate (3)", "transposed", "viewport (4)", "py_toString",
    ],
    "QPalette": [
        "new_QPalette (6)", "delete_QPalette", "accent", "alternateBase", "base", "brightText", "brush (2)",
        "button", "buttonText", "cacheKey", "color (2)", "currentColorGroup", "dark", "highlight",
        "highlightedText", "isBrushSet", "isCopyOf", "isEqual", "light", "link", "linkVisited", "mid",
        "midlight", "__ne__", "__eq__", "placeholderText", "resolve", "resolveMask", "setBrush (2)",
        "setColor (2)", "setColorGroup", "setCurrentColorGroup", "setResolveMask", "shadow", "swap", "text",
        "toolTipBase", "toolTipText", "window", "windowText", "py_toString",
    ],
    "QPen": [
        "new_QPen (8)", "delete_QPen", "brush", "capStyle", "color", "dashOffset", "dashPattern", "isCosmetic",
        "isSolid", "joinStyle", "miterLimit", "__ne__ (2)", "operator_assign (2)", "__eq__ (2)", "setBrush",
        "setCapStyle", "setColor", "setCosmetic", "setDashOffset", "setDashPattern", "setJoinStyle",
        "setMiterLimit", "setStyle", "setWidth", "setWidthF", "style", "swap", "width", "widthF", "py_toString",
    ],
    "QPixmap": [
        "new_QPixmap (7)", "delete_QPixmap", "cacheKey", "convertFromImage (2)", "copy (3)",
        "createHeuristicMask (2)", "createMaskFromColor (2)", "static_QPixmap_defaultDepth", "depth",
        "py_q_devType", "deviceIndependentSize", "devicePixelRatio", "fill (2)", "static_QPixmap_fromImage (2)",
        "static_QPixmap_fromImageReader (2)", "hasAlpha", "hasAlphaChannel", "height", "isNull", "isQBitmap",
        "load (3)", "loadFromData (3)", "mask", "py_q_metric", "py_q_paintEngine", "rect", "save (6)",
        "scaled (6)", "scaledToHeight (2)", "scaledToWidth (2)", "scroll (4)", "setDevicePixelRatio", "setMask",
        "size", "swap", "toImage", "transformed (2)", "static_QPixmap_trueMatrix", "width", "py_toString",
        "__nonzero__",
    ],
    "QPolygon": [
        "new_QPolygon (5)", "delete_QPolygon", "append", "boundingRect", "capacity", "clear", "constFirst",
        "constLast", "containsPoint", "count", "empty", "first (2)", "static_QPolygon_fromVector",
        "intersected", "intersects", "isEmpty", "isSharedWith", "last (2)", "length", "static_QPolygon_maxSize",
        "max_size", "mid (2)", "move", "__mul__", "__iadd__", "pop_back", "pop_front", "remove (2)", "removeAt",
        "removeFirst", "removeLast", "reserve", "resize", "resizeForOverwrite", "shrink_to_fit", "size",
        "sliced (2)", "squeeze", "subtracted", "swap", "swapItemsAt", "takeAt", "toList", "toPolygonF",
        "toVector", "translate (2)", "translated (2)", "united", "value", "py_toString", "__nonzero__",
    ],
    "QRegion": [
        "new_QRegion (9)", "delete_QRegion", "begin", "boundingRect", "cbegin", "cend", "contains (2)", "end",
        "intersected (2)", "intersects (2)", "isEmpty", "isNull", "__ne__", "__and__", "__mul__", "__add__",
        "__eq__", "rectCount", "setRects", "subtracted", "swap", "translate (2)", "translated (2)",
        "united (2)", "xored", "py_toString", "__nonzero__",
    ],
    "QSizePolicy": [
        "new_QSizePolicy (4)", "delete_QSizePolicy", "controlType", "expandingDirections", "hasHeightForWidth",
        "hasWidthForHeight", "horizontalPolicy", "horizontalStretch", "__ne__", "__eq__",
        "retainSizeWhenHidden", "setControlType", "setHeightForWidth", "setHorizontalPolicy",
        "setHorizontalStretch", "setRetainSizeWhenHidden", "setVerticalPolicy", "setVerticalStretch",
        "setWidthForHeight", "transpose", "transposed", "verticalPolicy", "verticalStretch", "py_toString",
    ],
    "QTextFormat": [
        "new_QTextFormat (3)", "delete_QTextFormat", "background", "boolProperty", "brushProperty",
        "clearBackground", "clearForeground", "clearProperty", "colorProperty", "doubleProperty", "foreground",
        "hasProperty", "intProperty", "isBlockFormat", "isCharFormat", "isEmpty", "isFrameFormat",
        "isImageFormat", "isListFormat", "isTableCellFormat", "isTableFormat", "isValid", "layoutDirection",
        "lengthProperty", "lengthVectorProperty", "merge", "objectIndex", "objectType", "__ne__", "__eq__",
        "penProperty", "properties", "property", "propertyCount", "setBackground", "setForeground",
        "setLayoutDirection", "setObjectIndex", "setObjectType", "setProperty (2)", "stringProperty", "swap",
        "toBlockFormat", "toCharFormat", "toFrameFormat", "toImageFormat", "toListFormat", "toTableCellFormat",
        "toTableFormat", "type", "py_toString", "__nonzero__",
    ],
    "QTextLength": [
        "new_QTextLength (3)", "delete_QTextLength", "__ne__", "__eq__", "rawValue", "type", "value",
        "py_toString",
    ],
    "QTransform": [
        "new_QTransform (4)", "delete_QTransform", "adjoint", "determinant", "dx", "dy",
        "static_QTransform_fromScale", "static_QTransform_fromTranslate", "inverted (2)", "isAffine",
        "isIdentity", "isInvertible", "isRotating", "isScaling", "isTranslating", "m11", "m12", "m13", "m21",
        "m22", "m23", "m31", "m32", "m33", "map (8)", "mapRect (2)", "mapToPolygon", "__ne__", "multiplied",
        "__mul__", "__imul__ (2)", "__add__", "__iadd__", "__sub__", "__isub__", "__div__", "__idiv__",
        "__eq__", "static_QTransform_quadToQuad", "static_QTransform_quadToSquare", "reset", "rotate (3)",
        "rotateRadians (3)", "scale", "setMatrix", "shear", "static_QTransform_squareToQuad", "translate",
        "transposed", "type", "py_toString",
    ],
}

# Registrations in call order: (class, first wrapped base, has a shell, protocol flags).
BUILTIN_REGISTRATIONS = {
    "QtCoreBuiltin": [
        ("QBitArray", "", False, 0xe10380e0), ("QDate", "", False, 0xc1000000),
        ("QDateTime", "", False, 0xc1000000), ("QLine", "", False, 0xc0000004),
        ("QLineF", "", False, 0xc0000004), ("QLocale", "", True, 0x41000000),
        ("QPoint", "", False, 0xc1003c0f), ("QPointF", "", False, 0xc0003c0f),
        ("QRect", "", False, 0xc1018c63), ("QRectF", "", False, 0xc0018c63),
        ("QRegularExpression", "", False, 0xc1000000), ("QSize", "", False, 0xc1003c0f),
        ("QSizeF", "", False, 0xc0003c0f), ("QTime", "", False, 0xc1000000),
        ("QUrl", "", False, 0xc1000000), ("Qt", "", False, 0x0),
    ],
    "QtGuiBuiltin": [
        ("QBitmap", "QPixmap", True, 0x80000000), ("QBrush", "", False, 0x40000000),
        ("QColor", "", False, 0xc0000000), ("QCursor", "", False, 0x40000000),
        ("QFont", "", False, 0x41000000), ("QIcon", "", False, 0x80000000),
        ("QImage", "", True, 0xc0000000), ("QKeySequence", "", False, 0xc1000000),
        ("QMatrix4x4", "", False, 0x40003c0f), ("QPalette", "", False, 0x40000000),
        ("QPen", "", False, 0x40000000), ("QPixmap", "", True, 0x80000000),
        ("QPolygon", "", False, 0x80000405), ("QRegion", "", False, 0xc0038ce7),
        ("QSizePolicy", "", False, 0x41000000), ("QTextFormat", "", False, 0xc0000000),
        ("QTextLength", "", False, 0x40000000), ("QTransform", "", False, 0x41003c0f),
    ],
}

# The paint-device overrides of the image shells in virtual-table order:
# (name, overrideArgumentTypes, fallback of QImage's shell, fallback of the pixmap shells).
PAINT_DEVICE_OVERRIDES = [
    ("devType", ["int"], "QImage", "QPixmap"),
    ("paintEngine", ["QPaintEngine*"], "QImage", "QPixmap"),
    ("metric", ["int", "QPaintDevice::PaintDeviceMetric"], "QImage", "QPixmap"),
    ("initPainter", ["", "QPainter*"], "QPaintDevice", "QPaintDevice"),
    ("redirected", ["QPaintDevice*", "QPoint*"], "QPaintDevice", "QPaintDevice"),
    ("sharedPainter", ["QPainter*"], "QPaintDevice", "QPaintDevice"),
]

_NO_MIXED = "Qt 6.4 declares no comparison of the integer and floating-point forms (it converts implicitly)"
_NO_RESOLUTION = "Qt 6.4 has no QDateTime::TransitionResolution parameter"
_NO_BASE_YEAR = "Qt 6.4 has no overloads taking a base year"
_NO_TAG_SEPARATOR = "Qt 6.4 has no QLocale::TagSeparator parameter"
_FONT_TAGS = "QFont::Tag and the feature and variable-axis members are newer than Qt 6.4"
_COLOR_SPACE = "Qt 6.4 has only the overload taking the transform or colour space (no rendering intent, no consuming twin)"

# Differences that the installed Qt 6.4.2 explains: (class, reference entry, entry as
# generated or None when the slot is absent, reason); a slot the reference lacks at this
# place has no reference entry and comes at the end.
BUILTIN_DIFFERENCES = [
    # Left out because Python could not call them safely.
    ("QBitArray", "bits", None, "hand-written: binary data that Python would read as text up to the first NUL"),
    ("QBitArray", None, "bits", "the bits as bytes, (size() + 7) // 8 of them"),
    ("QMatrix4x4", "new_QMatrix4x4 (6)", "new_QMatrix4x4 (4)",
     "the const float* constructors read 16 (or cols x rows) floats from a pointer Python gives only as None"),
    ("QMatrix4x4", "constData", None, "a pointer into the matrix"),
    ("QMatrix4x4", "copyDataTo", None, "writes 16 floats through a pointer Python gives only as None"),
    ("QMatrix4x4", "data", None, "a pointer into the matrix"),
    ("QRegion", "setRects", None, "reads num rectangles from a pointer to one"),
    ("QDate", "static_QDate_fromString (6)", "static_QDate_fromString (4)", _NO_BASE_YEAR),
    ("QDateTime", "new_QDateTime (8)", "new_QDateTime (6)",
     _NO_RESOLUTION + "; its (date, time, spec, offsetSeconds) constructor defaults both (three entries)"),
    ("QDateTime", "static_QDateTime_currentDateTime (2)", "static_QDateTime_currentDateTime",
     "currentDateTime(const QTimeZone&) is newer than Qt 6.4"),
    ("QDateTime", "static_QDateTime_fromString (6)", "static_QDateTime_fromString (4)", _NO_BASE_YEAR),
    ("QDateTime", "setDate (2)", "setDate", _NO_RESOLUTION),
    ("QDateTime", "setTime (2)", "setTime", _NO_RESOLUTION),
    ("QDateTime", "setTimeZone (2)", "setTimeZone", _NO_RESOLUTION),
    ("QDateTime", "timeRepresentation", None, "QDateTime::timeRepresentation is newer than Qt 6.4"),
    ("QLocale", "bcp47Name (2)", "bcp47Name", _NO_TAG_SEPARATOR),
    ("QLocale", "name (2)", "name", _NO_TAG_SEPARATOR),
    ("QLocale", "toDate (9)", "toDate (5)", _NO_BASE_YEAR),
    ("QLocale", "toDateTime (9)", "toDateTime (5)", _NO_BASE_YEAR),
    ("QLocale", "uiLanguages (2)", "uiLanguages", _NO_TAG_SEPARATOR),
    ("QRegularExpression", "globalMatchView (4)", None, "QRegularExpression::globalMatchView is newer than Qt 6.4"),
    ("QRegularExpression", "matchView (4)", None, "QRegularExpression::matchView is newer than Qt 6.4"),
    ("QUrl", "__le__", None, "Qt 6.4's QUrl declares only ==, != and <"),
    ("QUrl", "__gt__", None, "Qt 6.4's QUrl declares only ==, != and <"),
    ("QUrl", "__ge__", None, "Qt 6.4's QUrl declares only ==, != and <"),
] + [
    (cls, op + " (2)", op, _NO_MIXED)
    for cls in ("QLine", "QLineF", "QPoint", "QPointF", "QRect", "QRectF", "QSize", "QSizeF")
    for op in ("__ne__", "__eq__")
] + [
    (cls, None, op, "hand-written mixed comparison through the floating-point form, after the generated slots")
    for cls in ("QLine", "QLineF", "QPoint", "QPointF", "QRect", "QRectF", "QSize", "QSizeF")
    for op in ("__eq__", "__ne__")
] + [
    ("QBrush", "__ne__ (2)", "__ne__", "Qt 6.4 has no comparison of a brush with a colour"),
    ("QBrush", "operator_assign (3)", "operator_assign",
     "Qt 6.4's QBrush has only the copy assignment (no colour, style or global colour forms)"),
    ("QBrush", "__eq__ (2)", "__eq__", "Qt 6.4 has no comparison of a brush with a colour"),
    ("QPen", "__ne__ (2)", "__ne__", "Qt 6.4 has no comparison of a pen with a colour"),
    ("QPen", "operator_assign (2)", "operator_assign",
     "Qt 6.4's QPen has only the copy assignment (no colour or style forms)"),
    ("QPen", "__eq__ (2)", "__eq__", "Qt 6.4 has no comparison of a pen with a colour"),
    ("QIcon", "static_QIcon_fromTheme (4)", "static_QIcon_fromTheme (2)", "QIcon::ThemeIcon is newer than Qt 6.4"),
    ("QIcon", "static_QIcon_hasThemeIcon (2)", "static_QIcon_hasThemeIcon", "QIcon::ThemeIcon is newer than Qt 6.4"),
    ("QImage", "applyColorTransform (3)", "applyColorTransform", _COLOR_SPACE),
    ("QImage", "colorTransformed (6)", "colorTransformed", _COLOR_SPACE),
    ("QImage", "convertToColorSpace (3)", "convertToColorSpace", _COLOR_SPACE),
    ("QImage", "convertedToColorSpace (5)", "convertedToColorSpace", _COLOR_SPACE),
    ("QImage", "flip (2)", None, "QImage::flip is newer than Qt 6.4"),
    ("QImage", "flipped (2)", None, "QImage::flipped is newer than Qt 6.4"),
    ("QImage", "__ne__", None, "hand-written: Qt reads past the colour table of an indexed image"),
    ("QImage", "__eq__", None, "hand-written: Qt reads past the colour table of an indexed image"),
    ("QImage", None, "__eq__", "compares indexed images by their indexes where a colour table lacks some"),
    ("QImage", None, "__ne__", "compares indexed images by their indexes where a colour table lacks some"),
    ("QMatrix4x4", "projectedRotate (2)", "projectedRotate",
     "Qt 6.4 has no projectedRotate overload with a distance to the plane"),
    ("QPalette", "accent", None, "QPalette::Accent is newer than Qt 6.4"),
    ("QTransform", "multiplied", None, "QTransform::multiplied is newer than Qt 6.4"),
    ("QTransform", "__mul__", "__mul__ (2)",
     "Qt 6.4 gives the product of two transforms as operator*, a second __mul__ overload (there is no multiplied)"),
    ("QTransform", "rotate (3)", "rotate (2)", "Qt 6.4 has no rotate overload with a distance to the plane"),
    ("QTransform", "rotateRadians (3)", "rotateRadians (2)",
     "Qt 6.4 has no rotateRadians overload with a distance to the plane"),
    ("QPolygon", "static_QPolygon_maxSize", None, "QList::maxSize is newer than Qt 6.4"),
    ("QPolygon", "max_size", None, "QList::max_size is newer than Qt 6.4"),
    ("QPolygon", "resizeForOverwrite", None, "QList::resizeForOverwrite is newer than Qt 6.4"),
] + [
    ("QFont", name, None, _FONT_TAGS)
    for name in ("clearFeatures", "clearVariableAxes", "featureTags", "featureValue", "isFeatureSet",
                 "isVariableAxisSet", "setFeature", "setVariableAxis", "unsetFeature", "unsetVariableAxis",
                 "variableAxisTags", "variableAxisValue")
]
# Lists take one element where QList does, and compare by value as C++ does.
BUILTIN_DIFFERENCES += list_element_members("QPolygon", POLYGON_ELEMENT_MEMBERS)
# Values C++ hashes hash so in Python too.
BUILTIN_DIFFERENCES += hashed_by_value([
    ("QBitArray", "__nonzero__"), ("QDate", "__nonzero__"), ("QDateTime", "__nonzero__"), ("QLocale", "py_toString"),
    ("QPoint", "__nonzero__"), ("QRect", "__nonzero__"), ("QRegularExpression", "__nonzero__"),
    ("QSize", "__nonzero__"), ("QTime", "__nonzero__"), ("QUrl", "__nonzero__"), ("QFont", "py_toString"),
    ("QKeySequence", "__nonzero__"), ("QPolygon", "__nonzero__"), ("QSizePolicy", "py_toString"),
    ("QTransform", "py_toString"),
])
