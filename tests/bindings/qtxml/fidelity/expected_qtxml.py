"""The reference QtXml binding (written against Qt 6.11): the registration table, the list
converters, the wrapper slot lists and re-declared enums of the DOM and XML stream classes,
and the differences the installed Qt 6.4.2 explains. Slot entries as in
tests/bindings/qtcore/fidelity/expected_slots.py: a slot name, or "name (n)" for n
consecutive meta methods of that name."""

from fidelity import list_element_members

# Every row, in wrapper-name order, with its first wrapped base ("" for none).
ROWS = [
    ("QDomAttr", "QDomNode"), ("QDomCDATASection", "QDomText"), ("QDomCharacterData", "QDomNode"),
    ("QDomComment", "QDomCharacterData"), ("QDomDocument", "QDomNode"), ("QDomDocumentFragment", "QDomNode"),
    ("QDomDocumentType", "QDomNode"), ("QDomDocument::ParseResult", ""), ("QDomElement", "QDomNode"),
    ("QDomEntity", "QDomNode"), ("QDomEntityReference", "QDomNode"), ("QDomImplementation", ""),
    ("QDomNamedNodeMap", ""), ("QDomNode", ""), ("QDomNodeList", ""), ("QDomNotation", "QDomNode"),
    ("QDomProcessingInstruction", "QDomNode"), ("QDomText", "QDomCharacterData"), ("QXmlStreamAttribute", ""),
    ("QXmlStreamAttributes", ""), ("QXmlStreamEntityDeclaration", ""), ("QXmlStreamNamespaceDeclaration", ""),
    ("QXmlStreamNotationDeclaration", ""), ("QXmlStreamReader", ""), ("QXmlStreamWriter", ""),
]

# Rows with a shell binder.
SHELL = {"QDomDocument::ParseResult"}

# protocolFlags of every row that registers a non-zero word.
FLAGS = {
    **{name: 0xc0000000 for name, _ in ROWS if name.startswith("QDom") and name != "QDomDocument::ParseResult"},
    "QXmlStreamAttribute": 0x40000000, "QXmlStreamAttributes": 0x80000401, "QXmlStreamEntityDeclaration": 0x40000000,
    "QXmlStreamNamespaceDeclaration": 0x40000000, "QXmlStreamNotationDeclaration": 0x40000000,
}

LIST_CONVERTERS = ["QXmlStreamAttribute", "QXmlStreamEntityDeclaration", "QXmlStreamNamespaceDeclaration",
                   "QXmlStreamNotationDeclaration"]

_NODE = ["new_%s (2)", "delete_%s"]


def _node(name, *slots):
    return [s % name for s in _NODE] + list(slots) + ["__nonzero__"]


EXPECTED = {
    "QDomNode": [
        "new_QDomNode (2)", "delete_QDomNode", "appendChild", "childNodes", "clear", "cloneNode (2)", "columnNumber",
        "firstChild", "firstChildElement (3)", "hasAttributes", "hasChildNodes", "insertAfter", "insertBefore",
        "isAttr", "isCDATASection", "isCharacterData", "isComment", "isDocument", "isDocumentFragment",
        "isDocumentType", "isElement", "isEntity", "isEntityReference", "isNotation", "isNull",
        "isProcessingInstruction", "isSupported", "isText", "lastChild", "lastChildElement (3)", "lineNumber",
        "localName", "namedItem", "namespaceURI", "nextSibling", "nextSiblingElement (3)", "nodeName", "nodeType",
        "nodeValue", "normalize", "__ne__", "writeTo", "__eq__", "ownerDocument", "parentNode", "prefix",
        "previousSibling", "previousSiblingElement (3)", "removeChild", "replaceChild", "save (2)", "setNodeValue",
        "setPrefix", "toAttr", "toCDATASection", "toCharacterData", "toComment", "toDocument", "toDocumentFragment",
        "toDocumentType", "toElement", "toEntity", "toEntityReference", "toNotation", "toProcessingInstruction",
        "toText", "__nonzero__",
    ],
    "QDomAttr": _node("QDomAttr", "name", "ownerElement", "setValue", "specified", "value"),
    "QDomCharacterData": _node("QDomCharacterData", "appendData", "data", "deleteData", "insertData", "length",
                               "replaceData", "setData", "substringData"),
    "QDomText": _node("QDomText", "splitText"),
    "QDomCDATASection": _node("QDomCDATASection"),
    "QDomComment": _node("QDomComment"),
    "QDomDocumentFragment": _node("QDomDocumentFragment"),
    "QDomEntityReference": _node("QDomEntityReference"),
    "QDomDocumentType": _node("QDomDocumentType", "entities", "internalSubset", "name", "notations", "publicId",
                              "systemId"),
    "QDomEntity": _node("QDomEntity", "notationName", "publicId", "systemId"),
    "QDomNotation": _node("QDomNotation", "publicId", "systemId"),
    "QDomProcessingInstruction": _node("QDomProcessingInstruction", "data", "setData", "target"),
    "QDomNodeList": _node("QDomNodeList", "at", "count", "isEmpty", "item", "length", "__ne__", "__eq__", "size"),
    "QDomNamedNodeMap": _node("QDomNamedNodeMap", "contains", "count", "isEmpty", "item", "length", "namedItem",
                              "namedItemNS", "__ne__", "__eq__", "removeNamedItem", "removeNamedItemNS",
                              "setNamedItem", "setNamedItemNS", "size"),
    "QDomImplementation": _node("QDomImplementation", "createDocument", "createDocumentType", "hasFeature",
                                "static_QDomImplementation_invalidDataPolicy", "isNull", "__ne__", "__eq__",
                                "static_QDomImplementation_setInvalidDataPolicy"),
    "QDomDocument": [
        "new_QDomDocument (4)", "delete_QDomDocument", "createAttribute", "createAttributeNS", "createCDATASection",
        "createComment", "createDocumentFragment", "createElement", "createElementNS", "createEntityReference",
        "createProcessingInstruction", "createTextNode", "doctype", "documentElement", "elementById",
        "elementsByTagName", "elementsByTagNameNS", "implementation", "importNode", "setContent (31)",
        "toByteArray (2)", "toString (2)", "py_toString", "__nonzero__",
    ],
    "QDomElement": _node("QDomElement", "attribute (2)", "attributeNS (2)", "attributeNode", "attributeNodeNS",
                         "attributes", "elementsByTagName", "elementsByTagNameNS", "hasAttribute", "hasAttributeNS",
                         "removeAttribute", "removeAttributeNS", "removeAttributeNode", "setAttribute (5)",
                         "setAttributeNS (4)", "setAttributeNode", "setAttributeNodeNS", "setTagName", "tagName",
                         "text"),
    "QXmlStreamAttribute": [
        "new_QXmlStreamAttribute (4)", "delete_QXmlStreamAttribute", "isDefault", "name", "namespaceUri", "__ne__",
        "__eq__", "prefix", "qualifiedName", "value",
    ],
    "QXmlStreamAttributes": [
        "new_QXmlStreamAttributes (2)", "delete_QXmlStreamAttributes", "append (2)", "capacity", "clear",
        "constFirst", "constLast", "count", "empty", "first (2)", "static_QXmlStreamAttributes_fromVector",
        "hasAttribute (2)", "isEmpty", "isSharedWith", "last (2)", "length", "static_QXmlStreamAttributes_maxSize",
        "max_size", "mid (2)", "move", "__iadd__", "remove (2)", "removeAt", "removeFirst", "removeLast", "reserve",
        "resize", "resizeForOverwrite", "shrink_to_fit", "size", "sliced (2)", "squeeze", "swap", "swapItemsAt",
        "takeAt", "toList", "toVector", "value (2)", "__nonzero__",
    ],
    "QXmlStreamEntityDeclaration": [
        "new_QXmlStreamEntityDeclaration (2)", "delete_QXmlStreamEntityDeclaration", "name", "notationName",
        "__ne__", "__eq__", "publicId", "systemId", "value",
    ],
    "QXmlStreamNamespaceDeclaration": [
        "new_QXmlStreamNamespaceDeclaration (3)", "delete_QXmlStreamNamespaceDeclaration", "namespaceUri", "__ne__",
        "__eq__", "prefix",
    ],
    "QXmlStreamNotationDeclaration": [
        "new_QXmlStreamNotationDeclaration (2)", "delete_QXmlStreamNotationDeclaration", "name", "__ne__", "__eq__",
        "publicId", "systemId",
    ],
    "QXmlStreamReader": [
        "new_QXmlStreamReader (3)", "delete_QXmlStreamReader", "addData", "addExtraNamespaceDeclaration",
        "addExtraNamespaceDeclarations", "atEnd", "attributes", "characterOffset", "clear", "columnNumber", "device",
        "documentEncoding", "documentVersion", "dtdName", "dtdPublicId", "dtdSystemId", "entityDeclarations",
        "entityExpansionLimit", "entityResolver", "error", "errorString", "hasError", "hasStandaloneDeclaration",
        "isCDATA", "isCharacters", "isComment", "isDTD", "isEndDocument", "isEndElement", "isEntityReference",
        "isProcessingInstruction", "isStandaloneDocument", "isStartDocument", "isStartElement", "isWhitespace",
        "lineNumber", "name", "namespaceDeclarations", "namespaceProcessing", "namespaceUri", "notationDeclarations",
        "prefix", "processingInstructionData", "processingInstructionTarget", "qualifiedName", "raiseError (2)",
        "readElementText (2)", "readNext", "readNextStartElement", "readRawInnerData", "setDevice",
        "setEntityExpansionLimit", "setEntityResolver", "setNamespaceProcessing", "skipCurrentElement", "text",
        "tokenString", "tokenType",
    ],
    "QXmlStreamWriter": [
        "new_QXmlStreamWriter (3)", "delete_QXmlStreamWriter", "autoFormatting", "autoFormattingIndent", "device",
        "error", "errorString", "hasError", "raiseError", "setAutoFormatting", "setAutoFormattingIndent",
        "setDevice", "setStopWritingOnError", "stopWritingOnError", "writeAttribute (3)", "writeAttributes",
        "writeCDATA", "writeCharacters", "writeComment", "writeCurrentToken", "writeDTD", "writeDefaultNamespace",
        "writeEmptyElement (2)", "writeEndDocument", "writeEndElement", "writeEntityReference", "writeNamespace (2)",
        "writeProcessingInstruction (2)", "writeStartDocument (3)", "writeStartElement (2)", "writeTextElement (2)",
    ],
}

# (class, reference entry, entry as generated or None when the slot is absent, reason).
QT64_DIFFERENCES = [
    ("QDomNode", "writeTo", None, "hand-written: follows the generated slots"),
    ("QDomNode", None, "writeTo", "hand-written: the node's stream operator"),
    ("QDomDocument", "setContent (31)", "setContent (28)",
     "Qt 6.4 has no ParseResult forms (six slots); its text, byte-array and device forms also "
     "offer the form without errorMsg (three more)"),
    ("QXmlStreamAttributes", "static_QXmlStreamAttributes_maxSize", None, "Qt 6.4's QList has no maxSize"),
    ("QXmlStreamAttributes", "max_size", None, "Qt 6.4's QList has no max_size"),
    ("QXmlStreamAttributes", "resizeForOverwrite", None, "Qt 6.4's QList has no resizeForOverwrite"),
    ("QXmlStreamReader", "new_QXmlStreamReader (3)", "new_QXmlStreamReader (4)",
     "the byte-array form too: bytes are read in the encoding the document declares"),
    ("QXmlStreamReader", "addData", "addData (2)", "(as the constructor)"),
    ("QXmlStreamReader", "hasStandaloneDeclaration", None, "Qt 6.4 has no QXmlStreamReader::hasStandaloneDeclaration"),
    ("QXmlStreamReader", "readRawInnerData", None, "Qt 6.4 has no QXmlStreamReader::readRawInnerData"),
    ("QXmlStreamWriter", "error", None, "Qt 6.4's writer has no error state"),
    ("QXmlStreamWriter", "errorString", None, "Qt 6.4's writer has no error state"),
    ("QXmlStreamWriter", "raiseError", None, "Qt 6.4's writer has no error state"),
    ("QXmlStreamWriter", "setStopWritingOnError", None, "Qt 6.4's writer has no error state"),
    ("QXmlStreamWriter", "stopWritingOnError", None, "Qt 6.4's writer has no error state"),
]
# Lists take one element where QList does, and compare by value as C++ does.
QT64_DIFFERENCES += list_element_members("QXmlStreamAttributes", [
    ("__iadd__", ["__ne__", "__iadd__ (2)", "__eq__", "prepend", "push_back", "push_front"]),
])

# Classes of the reference that the installed Qt lacks; their rows are left out.
QT64_ABSENT = {
    "QDomDocument::ParseResult": "Qt 6.4's setContent reports errors through out-parameters",
}

# Re-declared enums: class -> {name: (keys in Qt's order, flag types over it)}.
ENUMS = {
    "QDomNode": {
        "NodeType": (["ElementNode", "AttributeNode", "TextNode", "CDATASectionNode", "EntityReferenceNode",
                      "EntityNode", "ProcessingInstructionNode", "CommentNode", "DocumentNode", "DocumentTypeNode",
                      "DocumentFragmentNode", "NotationNode", "BaseNode", "CharacterDataNode"], []),
        "EncodingPolicy": (["EncodingFromDocument", "EncodingFromTextStream"], []),
    },
    "QDomImplementation": {"InvalidDataPolicy": (["AcceptInvalidChars", "DropInvalidChars", "ReturnNullNode"], [])},
    "QDomDocument": {"ParseOption": (["Default", "UseNamespaceProcessing", "PreserveSpacingOnlyNodes"],
                                     ["ParseOptions"])},
    "QXmlStreamReader": {
        "Error": (["NoError", "UnexpectedElementError", "CustomError", "NotWellFormedError",
                   "PrematureEndOfDocumentError"], []),
        "ReadElementTextBehaviour": (["ErrorOnUnexpectedElement", "IncludeChildElements", "SkipChildElements"], []),
        "TokenType": (["NoToken", "Invalid", "StartDocument", "EndDocument", "StartElement", "EndElement",
                       "Characters", "Comment", "DTD", "EntityReference", "ProcessingInstruction"], []),
    },
    "QXmlStreamWriter": {"Error": (["None", "IO", "Encoding", "InvalidCharacter", "Custom"], [])},
}
# Enums of the reference that Qt 6.4 does not declare.
QT64_ABSENT_ENUMS = {
    ("QDomDocument", "ParseOption"): "Qt 6.4 parses with flags, not options",
    ("QXmlStreamWriter", "Error"): "Qt 6.4's writer has no error state",
}
