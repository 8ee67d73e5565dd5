"""XML streams from Python: a reader pulling tokens with its attributes and declarations (the
list converters), the defaults of the shorter calls, a writer on a device or a byte array, an
entity resolver written in Python, and what the reader and writer keep alive while they use
it. Attribute lists hand out copies and refuse positions outside them."""
import gc
import unittest

from qtcore_fixtures import as_bytes
from Tarnwick.QtCore import QBuffer, QIODevice, QXmlStreamEntityResolver
from Tarnwick.QtXml import (QXmlStreamAttribute, QXmlStreamAttributes, QXmlStreamNamespaceDeclaration,
                            QXmlStreamReader, QXmlStreamWriter)

DOCUMENT = ("<?xml version='1.0'?><!DOCTYPE r [<!ENTITY e SYSTEM 'e.xml'><!NOTATION n SYSTEM 'n.bin'>]>"
            "<r xmlns:p='urn:p' a='1' p:b='2'><p:c>text<d/>tail</p:c><?t data?></r>")


def tokens(reader):
    seen = []
    while not reader.atEnd():
        seen.append(reader.readNext())
    return seen


def read_buffer(data):
    device = QBuffer()
    device.setData(data)
    device.open(QIODevice.ReadOnly)
    return device


class Reading(unittest.TestCase):
    def test_tokens_attributes_and_declarations(self):
        reader = QXmlStreamReader(DOCUMENT)
        self.assertEqual(reader.readNext(), QXmlStreamReader.StartDocument)
        self.assertEqual(reader.documentVersion(), "1.0")
        self.assertEqual(reader.readNext(), QXmlStreamReader.DTD)
        self.assertEqual(reader.dtdName(), "r")
        entities, notations = reader.entityDeclarations(), reader.notationDeclarations()
        self.assertIsInstance(entities, tuple)
        self.assertEqual([(e.name(), e.systemId()) for e in entities], [("e", "e.xml")])
        self.assertEqual([(n.name(), n.systemId()) for n in notations], [("n", "n.bin")])
        self.assertTrue(reader.readNextStartElement())
        attributes = reader.attributes()
        self.assertEqual((attributes.value("a"), attributes.value("urn:p", "b"), attributes.hasAttribute("x")),
                         ("1", "2", False))
        self.assertEqual([(a.qualifiedName(), a.namespaceUri()) for a in attributes.toList()],
                         [("a", ""), ("p:b", "urn:p")])
        self.assertEqual([(d.prefix(), d.namespaceUri()) for d in reader.namespaceDeclarations()], [("p", "urn:p")])
        self.assertTrue(reader.readNextStartElement())
        # The shorter call raises on the child element, as Qt's default behaviour says.
        self.assertEqual(reader.readElementText(QXmlStreamReader.IncludeChildElements), "texttail")
        self.assertEqual(reader.readNext(), QXmlStreamReader.ProcessingInstruction)
        self.assertEqual((reader.processingInstructionTarget(), reader.processingInstructionData()), ("t", "data"))
        self.assertEqual(tokens(reader)[-1], QXmlStreamReader.EndDocument)
        self.assertFalse(reader.hasError())

    def test_errors_and_the_default_text_behaviour(self):
        reader = QXmlStreamReader("<a><b/>x</a>")
        reader.readNextStartElement()
        self.assertEqual(reader.readElementText(), "")   # ErrorOnUnexpectedElement
        self.assertEqual(reader.error(), QXmlStreamReader.UnexpectedElementError)
        broken = QXmlStreamReader("<a><b></a>")
        tokens(broken)
        self.assertEqual(broken.error(), QXmlStreamReader.NotWellFormedError)
        self.assertTrue(broken.errorString())
        incremental = QXmlStreamReader()
        incremental.addData("<a>")
        tokens(incremental)
        self.assertEqual(incremental.error(), QXmlStreamReader.PrematureEndOfDocumentError)
        incremental.addData("</a>")
        self.assertEqual(tokens(incremental)[-1], QXmlStreamReader.EndDocument)
        self.assertFalse(incremental.hasError())
        incremental.raiseError()
        self.assertEqual(incremental.error(), QXmlStreamReader.CustomError)

    def test_bytes_are_read_as_a_document_in_its_declared_encoding(self):
        # Bytes reach the byte-array forms, which read the document's encoding declaration;
        # never the text of the bytes' repr.
        latin1 = "<?xml version='1.0' encoding='ISO-8859-1'?><a>\u00e9</a>".encode("latin-1")
        reader = QXmlStreamReader(latin1)
        self.assertTrue(reader.readNextStartElement())
        self.assertEqual((reader.name(), reader.readElementText()), ("a", "\u00e9"))
        incremental = QXmlStreamReader()
        incremental.addData(b"<b>")
        incremental.addData(b"x</b>")
        self.assertTrue(incremental.readNextStartElement())
        self.assertEqual((incremental.name(), incremental.readElementText()), ("b", "x"))

    def test_extra_namespace_declarations_from_a_sequence(self):
        reader = QXmlStreamReader("<q:a/>")
        reader.addExtraNamespaceDeclarations([QXmlStreamNamespaceDeclaration("q", "urn:q")])
        self.assertTrue(reader.readNextStartElement())
        self.assertEqual(reader.namespaceUri(), "urn:q")

    def test_python_resolver_answers_undeclared_entities(self):
        class Resolver(QXmlStreamEntityResolver):
            def resolveUndeclaredEntity(self, name):
                return {"who": "me"}.get(name, "")

        reader = QXmlStreamReader("<a>&who;/&nobody;</a>")
        reader.setEntityResolver(Resolver())   # the reader keeps it while it parses
        gc.collect()
        self.assertIsInstance(reader.entityResolver(), Resolver)
        reader.readNextStartElement()
        self.assertEqual(reader.readElementText(), "me/")
        reader.setEntityResolver(None)
        self.assertIsNone(reader.entityResolver())


class KeptAlive(unittest.TestCase):
    """The reader and writer use their device, resolver and byte array after the call that
    handed them over: each stays alive with its user, where it would otherwise be freed."""

    def test_reader_device(self):
        reader = QXmlStreamReader(read_buffer(b"<a>x</a>"))
        gc.collect()
        reader.readNextStartElement()
        self.assertEqual(reader.readElementText(), "x")
        reader.setDevice(read_buffer(b"<b>y</b>"))
        gc.collect()
        reader.readNextStartElement()
        self.assertEqual((reader.name(), reader.readElementText()), ("b", "y"))

    def test_writer_device_and_array(self):
        device = QBuffer()
        device.open(QIODevice.WriteOnly)
        writer = QXmlStreamWriter(device)
        del device
        gc.collect()
        writer.writeTextElement("a", "x")
        self.assertEqual(as_bytes(writer.device().data()), b"<a>x</a>")
        array = QBuffer().data()
        writer = QXmlStreamWriter(array)
        del array
        gc.collect()
        writer.writeTextElement("b", "y")

    def test_writer_refuses_arrays_it_could_not_keep(self):
        # A bytes object would reach the writer as a temporary copy freed after the call.
        for value in (b"", bytearray(), "text"):
            with self.subTest(value=value), self.assertRaises((TypeError, ValueError)):
                QXmlStreamWriter(value)


class Writing(unittest.TestCase):
    def test_document_with_defaults(self):
        array = QBuffer().data()
        writer = QXmlStreamWriter(array)
        self.assertFalse(writer.autoFormatting())
        writer.setAutoFormatting(True)
        writer.setAutoFormattingIndent(2)
        writer.writeStartDocument()                       # version 1.0
        writer.writeDTD("<!DOCTYPE r>")
        writer.writeNamespace("urn:p", "p")
        writer.writeStartElement("r")
        writer.writeAttribute("a", "1")
        writer.writeAttribute("urn:p", "b", "2")
        attributes = QXmlStreamAttributes()
        attributes.append("c", "3")
        writer.writeAttributes(attributes)
        writer.writeEmptyElement("e")
        writer.writeTextElement("t", "x<y")
        writer.writeCDATA("z")
        writer.writeComment("c")
        writer.writeProcessingInstruction("pi")
        writer.writeEndDocument()
        self.assertEqual(as_bytes(array).decode(),
                         '<?xml version="1.0" encoding="UTF-8"?>\n<!DOCTYPE r>\n'
                         '<r xmlns:p="urn:p" a="1" p:b="2" c="3">\n  <e/>\n  <t>x&lt;y</t>'
                         '<![CDATA[z]]><!--c-->\n  <?pi?>\n</r>\n')

    def test_current_token_copied_from_a_reader(self):
        array = QBuffer().data()
        writer = QXmlStreamWriter(array)
        reader = QXmlStreamReader("<a b='1'>t<!--c--></a>")
        while not reader.atEnd():
            if reader.readNext() != QXmlStreamReader.StartDocument:
                writer.writeCurrentToken(reader)
        self.assertEqual(as_bytes(array), b'<a b="1">t<!--c--></a>\n')


class AttributeLists(unittest.TestCase):
    def attributes(self):
        attributes = QXmlStreamAttributes()
        attributes.append("a", "1")
        attributes.append("urn:x", "b", "2")
        return attributes

    def test_single_elements_are_copies(self):
        attributes = self.attributes()
        first, last = attributes.first(), attributes.constLast()
        attributes.clear()
        gc.collect()
        self.assertEqual((first.name(), first.value(), last.name(), last.namespaceUri()), ("a", "1", "b", "urn:x"))

    def test_positions_outside_the_list_raise_index_error(self):
        empty = QXmlStreamAttributes()
        for call in [lambda a: empty.first(), lambda a: empty.last(), lambda a: empty.constFirst(),
                     lambda a: empty.constLast(), lambda a: empty.removeFirst(), lambda a: empty.removeLast(),
                     lambda a: a.takeAt(2), lambda a: a.takeAt(-1), lambda a: a.removeAt(5), lambda a: a.move(0, 2),
                     lambda a: a.swapItemsAt(-1, 0), lambda a: a.first(3), lambda a: a.last(-1),
                     lambda a: a.sliced(3), lambda a: a.sliced(1, 2), lambda a: a.remove(1, 5)]:
            attributes = self.attributes()
            with self.subTest(call=call.__code__.co_firstlineno), self.assertRaises(IndexError):
                call(attributes)
            self.assertEqual(attributes.size(), 2)
        attributes = self.attributes()
        self.assertEqual(attributes.takeAt(1).name(), "b")
        self.assertEqual([a.name() for a in self.attributes().sliced(1, 1)], ["b"])
        self.assertEqual(self.attributes().mid(5), ())   # mid clips instead

    def test_adding(self):
        attributes = self.attributes()
        with self.assertRaises(TypeError):
            attributes + attributes                       # no + of its own
        same = attributes
        same += [QXmlStreamAttribute("c", "3")]
        self.assertIs(same, attributes)
        self.assertEqual([a.name() for a in attributes.toList()], ["a", "b", "c"])
        with self.assertRaises(TypeError):
            same += 5
        self.assertIs(same, attributes)
        self.assertTrue(attributes)
        self.assertFalse(QXmlStreamAttributes())


if __name__ == "__main__":
    unittest.main()
