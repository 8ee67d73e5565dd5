"""The QtXml package and its DOM from Python: the classes registered by name with their parents
named before their own rows, handles whose truth value is that they are not null (lists and maps:
that they hold something) and that compare through QDomNode, the defaults of the shorter calls,
parsing and writing documents (str() is the text indented by one), typed attribute setters, and
the stream operator as writeTo. Runs with QT_HASH_SEED=0, which fixes the attribute order."""
import gc
import unittest

from qtcore_fixtures import as_bytes
import Tarnwick.Qt
import Tarnwick.QtXml
from Tarnwick.QtCore import QBuffer, QIODevice, QTextStream
from Tarnwick.QtXml import (QDomAttr, QDomCDATASection, QDomComment, QDomDocument, QDomDocumentFragment,
                            QDomDocumentType, QDomElement, QDomEntity, QDomEntityReference, QDomImplementation,
                            QDomNamedNodeMap, QDomNode, QDomNodeList, QDomNotation, QDomProcessingInstruction,
                            QDomText)

SOURCE = ("<!DOCTYPE book [<!ENTITY who 'me'><!NOTATION png SYSTEM 'image/png'>"
          "<!ENTITY logo SYSTEM 'logo.png' NDATA png>]>"
          "<book id='b1' lang='en'><?sort order?><title>Qt</title><!--note--><part n='1'/><part n='2'/>"
          "<![CDATA[a<b]]>&who;</book>")


def parsed(text=SOURCE):
    doc = QDomDocument()
    assert doc.setContent(text)
    return doc


class Registration(unittest.TestCase):
    def test_classes_in_the_packages(self):
        for name in ("QDomNode", "QDomDocument", "QXmlStreamReader", "QXmlStreamAttributes"):
            with self.subTest(name):
                self.assertIs(getattr(Tarnwick.Qt, name), getattr(Tarnwick.QtXml, name))
        self.assertFalse(hasattr(QDomDocument, "ParseResult"))   # Qt 6.4 reports errors through out-parameters

    def test_rows_reach_the_members_of_parents_registered_after_them(self):
        # QDomCDATASection's row names QDomText, whose row (and QDomCharacterData's) comes later.
        section = parsed().documentElement().lastChild().previousSibling()
        self.assertTrue(section.isCDATASection())
        cdata = section.toCDATASection()
        self.assertIsInstance(cdata, QDomCDATASection)
        self.assertEqual((cdata.data(), cdata.length(), cdata.nodeName()), ("a<b", 3, "#cdata-section"))
        tail = cdata.splitText(1)               # QDomText's, two rows later
        self.assertEqual((cdata.data(), tail.data()), ("a", "<b"))
        self.assertEqual(int(cdata.nodeType()), int(QDomNode.CDATASectionNode))   # QDomNode's answer


class Handles(unittest.TestCase):
    def test_truth_is_not_null_and_lists_hold_something(self):
        doc = parsed()
        book = doc.documentElement()
        empty = [QDomNode(), QDomAttr(), QDomCDATASection(), QDomComment(), QDomDocument(), QDomDocumentFragment(),
                 QDomDocumentType(), QDomElement(), QDomEntity(), QDomEntityReference(), QDomImplementation(),
                 QDomNotation(), QDomProcessingInstruction(), QDomText(), QDomNodeList(), QDomNamedNodeMap(),
                 book.firstChildElement("none"), book.elementsByTagName("none"), QDomElement().attributes()]
        for handle in empty:
            with self.subTest(type(handle).__name__):
                self.assertFalse(handle)
        for handle in [doc, book, book.attributeNode("id"), doc.doctype(), doc.implementation(),
                       book.elementsByTagName("part"), book.attributes(), doc.doctype().entities()]:
            with self.subTest(type(handle).__name__):
                self.assertTrue(handle)

    def test_handles_compare_through_qdomnode(self):
        book = parsed().documentElement()
        other = parsed().documentElement()
        # QDomAttr, QDomElement and QDomText have no == of their own: QDomNode's compares the nodes.
        self.assertTrue(book.attributeNode("id") == book.attributeNode("id"))
        self.assertFalse(book.attributeNode("id") != book.attributeNode("id"))
        self.assertTrue(book.attributeNode("id") != book.attributeNode("lang"))
        self.assertTrue(book == book.firstChild().parentNode())
        self.assertTrue(book != other)
        self.assertTrue(QDomElement() == QDomElement())
        self.assertTrue(book.elementsByTagName("part") == book.elementsByTagName("part"))
        self.assertTrue(book.attributes() == book.attributes())

    def test_shorter_calls_pass_the_defaults(self):
        book = parsed().documentElement()
        deep, shallow = book.cloneNode(), book.cloneNode(False)
        self.assertEqual((deep.childNodes().count(), shallow.hasChildNodes()), (book.childNodes().count(), False))
        self.assertEqual(book.firstChildElement().tagName(), "title")
        self.assertEqual(book.lastChildElement().attribute("n"), "2")
        part = book.firstChildElement("part")
        self.assertEqual(part.nextSiblingElement().attribute("n"), "2")
        self.assertEqual(part.previousSiblingElement().tagName(), "title")
        self.assertEqual(part.previousSiblingElement("nothing"), QDomElement())
        self.assertEqual((book.attribute("lang"), book.attribute("none"), book.attribute("none", "dflt")),
                         ("en", "", "dflt"))
        self.assertEqual(book.attributeNS("", "none", "x"), "x")


class Lifetime(unittest.TestCase):
    """Qt frees a document's nodes with its last handle, while other handles may still point
    into them: a handle Python gets keeps the document it came from alive."""

    def test_nodes_outlive_the_python_document(self):
        title = parsed().documentElement().firstChildElement("title")
        part = QDomElement(parsed().documentElement().lastChildElement())   # a copy needs its source too
        gc.collect()
        self.assertEqual((title.text(), title.ownerDocument().documentElement().tagName()), ("Qt", "book"))
        self.assertEqual((part.attribute("n"), part.parentNode().nodeName()), ("2", "book"))
        children = parsed().documentElement().childNodes()
        gc.collect()
        self.assertEqual(children.item(1).nodeName(), "title")
        attributes = parsed().documentElement().attributes()
        gc.collect()
        self.assertEqual(attributes.namedItem("lang").nodeValue(), "en")

    def test_owner_element_needs_one(self):
        doc = parsed()
        self.assertEqual(doc.documentElement().attributeNode("id").ownerElement().tagName(), "book")
        for attribute in (QDomAttr(), doc.createAttribute("loose")):   # Qt would read a null parent
            with self.assertRaises(RuntimeError):
                attribute.ownerElement()

    def test_clearing_a_document_is_refused(self):
        doc = parsed()
        book = doc.documentElement()
        with self.assertRaises(RuntimeError):
            doc.clear()
        book.clear()                 # a node handle lets go of its node only
        self.assertFalse(book)
        self.assertEqual(doc.documentElement().tagName(), "book")


class Documents(unittest.TestCase):
    def test_text_forms(self):
        doc = QDomDocument()
        self.assertTrue(doc.setContent("<a x='1'><b>t</b></a>"))
        expected = '<a x="1">\n <b>t</b>\n</a>\n'
        self.assertEqual((str(doc), doc.toString(), doc.toString(1)), (expected, expected, expected))
        self.assertEqual(doc.toString(-1), '<a x="1"><b>t</b></a>')
        self.assertEqual((as_bytes(doc.toByteArray()), as_bytes(doc.toByteArray(0))),
                         (expected.encode(), b'<a x="1">\n<b>t</b>\n</a>\n'))

    def test_indexes_and_indents_qt_cannot_take(self):
        """A negative index into a list and an indent whose lines would not fit are refused."""
        doc = parsed("<a><b/><b/><c><b/></c></a>")
        parts = doc.elementsByTagName("b")
        for index in (-1, -2**31):
            with self.subTest(index=index), self.assertRaises(IndexError):
                parts.at(index)
            with self.subTest(index=index), self.assertRaises(IndexError):
                parts.item(index)
        self.assertEqual(parts.at(2).parentNode().nodeName(), "c")
        self.assertFalse(parts.at(3))   # past the end: a null node, as Qt gives it
        save = lambda indent: doc.documentElement().save(QTextStream(QBuffer()), indent)
        for write in (doc.toString, doc.toByteArray, save):
            with self.subTest(write=write), self.assertRaises(ValueError):
                write(2**31 - 1)
        self.assertEqual(doc.toString(3), "<a>\n   <b/>\n   <b/>\n   <c>\n      <b/>\n   </c>\n</a>\n")

    def test_parse_errors_are_data(self):
        doc = QDomDocument()
        self.assertIs(doc.setContent("<a><b></a>"), False)         # Qt 6.4's one-argument form
        self.assertIs(doc.setContent("<a><b></a>", None, None, None), False)
        self.assertIs(doc.setContent(b"<a xmlns='u'/>", True), True)
        self.assertEqual(doc.documentElement().namespaceURI(), "u")
        device = QBuffer()
        device.setData(b"<c/>")
        self.assertTrue(device.open(QIODevice.ReadOnly))
        self.assertTrue(doc.setContent(device))
        self.assertEqual(doc.documentElement().tagName(), "c")

    def test_building_a_document(self):
        doc = QDomDocument("memo")
        root = doc.createElement("memo")
        doc.appendChild(root)
        root.setAttribute("s", "text")
        root.setAttribute("i", 7)            # the int form, stored through the qlonglong one
        root.setAttribute("big", 1 << 40)
        root.setAttribute("d", 0.5)
        root.setAttributeNS("urn:x", "x:n", 3)
        root.appendChild(doc.createTextNode("body & more"))
        root.appendChild(doc.createComment("c"))
        root.appendChild(doc.createProcessingInstruction("pi", "data"))
        self.assertEqual([(root.attribute(k)) for k in ("s", "i", "big", "d")], ["text", "7", "1099511627776", "0.5"])
        self.assertEqual(root.attributeNS("urn:x", "n"), "3")
        self.assertEqual(root.text(), "body & more")
        self.assertIn("body &amp; more<!--c-->\n<?pi data?>", doc.toString(-1))
        self.assertEqual(doc.doctype().name(), "memo")
        imported = QDomDocument().importNode(root, True)
        self.assertEqual(imported.toElement().attribute("i"), "7")
        self.assertFalse(imported.parentNode())

    def test_declarations_of_the_doctype(self):
        doctype = parsed().doctype()
        # Qt keeps the declarations of external entities only (internal ones are expanded).
        entity = doctype.entities().namedItem("logo").toEntity()
        self.assertEqual((entity.systemId(), entity.notationName()), ("logo.png", "png"))
        self.assertFalse(doctype.entities().namedItem("who"))
        notation = doctype.notations().namedItem("png").toNotation()
        self.assertEqual(notation.systemId(), "image/png")
        book = parsed().documentElement()
        self.assertEqual(book.firstChild().toProcessingInstruction().target(), "sort")
        self.assertEqual((book.lastChild().nodeType(), book.lastChild().nodeValue()), (QDomNode.TextNode, "me"))

    def test_node_written_to_a_text_stream(self):
        book = parsed("<a><b x='1'/></a>").documentElement()
        # A node other than a document is written one level deep, as Qt's operator does.
        for write, expected in [(lambda s: book.writeTo(s), ' <a>\n  <b x="1"/>\n </a>\n'),
                                (lambda s: book.save(s, 2), '  <a>\n    <b x="1"/>\n  </a>\n'),
                                (lambda s: book.save(s, 0, QDomNode.EncodingFromTextStream), '<a>\n<b x="1"/>\n</a>\n')]:
            buffer = QBuffer()
            buffer.open(QIODevice.WriteOnly)
            stream = QTextStream(buffer)
            self.assertIsNone(write(stream))
            stream.flush()
            self.assertEqual(as_bytes(buffer.data()).decode(), expected)

    def test_invalid_data_policy_is_process_wide(self):
        before = QDomImplementation.invalidDataPolicy()
        try:
            QDomImplementation.setInvalidDataPolicy(QDomImplementation.ReturnNullNode)
            self.assertFalse(QDomDocument().createElement("not a name"))
            QDomImplementation.setInvalidDataPolicy(QDomImplementation.AcceptInvalidChars)
            self.assertTrue(QDomDocument().createElement("not a name"))
        finally:
            QDomImplementation.setInvalidDataPolicy(before)
        doc = QDomImplementation().createDocument("", "r", QDomDocumentType())
        self.assertEqual(doc.documentElement().tagName(), "r")   # a null implementation makes them too
        self.assertEqual(parsed().implementation().createDocumentType("t", "p", "s").publicId(), "p")


if __name__ == "__main__":
    unittest.main()
