"""Scene-graph nodes, geometries, materials, textures and the renderer interface from Python:
node trees that refuse the links Qt only asserts on and hand their nodes to Qt, geometries
on Qt's layouts with record views and bit fields, and the classes Python implements."""
import gc
import unittest

from reports import reported
from Tarnwick.QtCore import QRect, QRectF, QSize
from Tarnwick.QtGui import QColor
from Tarnwick.QtQuick import (QSGBasicGeometryNode, QSGClipNode, QSGFlatColorMaterial, QSGGeometry, QSGGeometryNode,
                              QSGNode, QSGNodeVisitor, QSGOpacityNode, QSGRectangleNode, QSGRendererInterface,
                              QSGRenderNode, QSGRootNode, QSGTexture, QSGTextureMaterial, QSGTextureProvider,
                              QSGTransformNode)


class Tracked(QSGNode):
    deleted = 0

    def __init__(self):
        super().__init__()
        self.alive = True


class NodeTrees(unittest.TestCase):
    def test_tree_operations(self):
        root, a, b, c = QSGRootNode(), QSGNode(), QSGTransformNode(), QSGOpacityNode()
        root.appendChildNode(a)
        root.prependChildNode(b)
        root.insertChildNodeAfter(c, a)
        self.assertEqual(root.childCount(), 3)
        self.assertIs(root.firstChild(), b)
        self.assertIs(root.lastChild(), c)
        self.assertIs(a.parent(), root)
        self.assertIs(b.nextSibling(), a)
        root.removeChildNode(c)
        self.assertIsNone(c.parent())
        self.assertTrue(str(root).startswith("RootNode "), str(root))

    def test_links_qt_only_asserts_on_are_refused(self):
        root, child, other = QSGNode(), QSGNode(), QSGNode()
        root.appendChildNode(child)
        grandchild = QSGNode()
        child.appendChildNode(grandchild)
        cases = [
            ("has a parent", lambda: other.appendChildNode(child)),
            ("has a parent", lambda: other.prependChildNode(child)),
            ("not a child", lambda: root.insertChildNodeBefore(QSGNode(), other)),
            ("not a child", lambda: root.insertChildNodeAfter(QSGNode(), grandchild)),
            ("not a child", lambda: root.removeChildNode(grandchild)),
            ("its own descendant", lambda: grandchild.appendChildNode(root)),
            ("its own descendant", lambda: root.appendChildNode(root)),
            ("descendants", lambda: root.reparentChildNodesTo(grandchild)),
        ]
        for text, call in cases:
            with self.subTest(text):
                with self.assertRaises(ValueError) as raised:
                    call()
                self.assertIn(text, str(raised.exception))
        self.assertEqual((root.childCount(), child.childCount()), (1, 1))
        root.reparentChildNodesTo(other)
        self.assertIs(child.parent(), other)

    def test_node_types_that_make_no_larger_node_are_refused(self):
        self.assertEqual(QSGNode(QSGNode.BasicNodeType).type(), QSGNode.BasicNodeType)
        for kind in (QSGNode.GeometryNodeType, QSGNode.ClipNodeType, QSGNode.RootNodeType, QSGNode.RenderNodeType):
            with self.subTest(int(kind)):
                with self.assertRaises(ValueError):
                    QSGNode(kind)
                with self.assertRaises(ValueError):
                    QSGBasicGeometryNode(kind)
        with self.assertRaises(ValueError):
            QSGBasicGeometryNode(QSGNode.BasicNodeType)

    def test_a_node_under_a_parent_is_deleted_once_by_qt(self):
        parent, child = QSGNode(), Tracked()
        parent.appendChildNode(child)
        del child
        gc.collect()
        kept = parent.firstChild()
        self.assertTrue(kept.alive)   # Qt owns it now: its Python part stays
        parent.delete()               # deletes the child too, once
        self.assertFalse(kept)

    def test_flags_and_dirty_state(self):
        node = QSGNode()
        node.setFlag(QSGNode.UsePreprocess)
        node.markDirty(QSGNode.DirtyGeometry)
        self.assertEqual(int(node.dirtyState()), 0)
        node.clearDirty()

    def test_python_overrides_and_their_bases(self):
        class Blocked(QSGNode):
            def isSubtreeBlocked(self):
                return True

        class Bad(QSGTexture):
            def textureSize(self):
                return "no"

        node = Blocked()
        self.assertTrue(node.isSubtreeBlocked())
        self.assertFalse(node.py_q_isSubtreeBlocked())
        self.assertIsNone(node.py_q_preprocess())
        result, text = reported(Bad().py_q_textureSize)   # abstract in Qt: reaches the override
        self.assertEqual(result, QSize(-1, -1))
        self.assertIn("textureSize", text)

    def test_visitor_walks_through_python_callbacks(self):
        class Collect(QSGNodeVisitor):
            def __init__(self):
                super().__init__()
                self.seen = []

            def enterTransformNode(self, node):
                self.seen.append("transform")

            def enterOpacityNode(self, node):
                self.seen.append("opacity")

        root, transform, opacity = QSGRootNode(), QSGTransformNode(), QSGOpacityNode()
        root.appendChildNode(transform)
        transform.appendChildNode(opacity)
        visitor = Collect()
        visitor.visitChildren(root)
        self.assertEqual(visitor.seen, ["transform", "opacity"])
        QSGNodeVisitor().visitNode(root)

    def test_node_values(self):
        clip = QSGClipNode()
        clip.setClipRect(QRectF(1, 2, 3, 4))
        clip.setIsRectangular(True)
        self.assertEqual((clip.clipRect(), clip.isRectangular()), (QRectF(1, 2, 3, 4), True))
        opacity = QSGOpacityNode()
        opacity.setOpacity(0.5)
        self.assertEqual(opacity.opacity(), 0.5)
        geometry = QSGGeometryNode()
        geometry.setRenderOrder(3)
        self.assertEqual(geometry.renderOrder(), 3)

    def test_text_forms_are_qts(self):
        # Qt's debug text of the node through its pointer: its kind, not the generic text.
        geometry, shape = QSGGeometryNode(), QSGGeometry(QSGGeometry.defaultAttributes_Point2D(), 4)
        geometry.setGeometry(shape)
        for node, start in ((QSGNode(), "Node("), (geometry, "GeometryNode("), (QSGGeometryNode(), "GeometryNode("),
                            (QSGTransformNode(), "TransformNode("), (QSGOpacityNode(), "OpacityNode("),
                            (QSGRootNode(), "RootNode ")):
            with self.subTest(type(node).__name__):
                self.assertTrue(str(node).startswith(start), str(node))

    def test_render_node_and_its_state(self):
        node = QSGRenderNode()
        node.render(QSGRenderNode.RenderState())   # pure: nothing without a Python render
        self.assertEqual(node.rect(), node.py_q_rect())
        state = QSGRenderNode.RenderState()
        self.assertEqual((state.scissorEnabled(), state.stencilEnabled(), state.stencilValue()), (False, False, 0))
        self.assertEqual(state.scissorRect(), QRect())
        self.assertIsNone(state.projectionMatrix())
        self.assertIsNone(state.clipRegion())

    def test_rectangle_node_implemented_in_python(self):
        class Rect(QSGRectangleNode):
            def __init__(self):
                super().__init__()
                self.r = QRectF()

            def setRect(self, r):
                self.r = r

            def rect(self):
                return self.r

        plain = QSGRectangleNode()
        plain.setRect(QRectF(1, 2, 3, 4))
        self.assertEqual((plain.rect(), plain.color().isValid()), (QRectF(0, 0, 0, 0), False))
        node = Rect()
        node.py_q_setRect(QRectF(1, 2, 3, 4))   # abstract in Qt: reaches the Python setRect
        plain.setRect(1.0, 2.0, 3.0, 4.0)
        self.assertEqual(node.rect(), QRectF(1, 2, 3, 4))


class Geometries(unittest.TestCase):
    def test_geometry_on_a_shared_layout(self):
        layout = QSGGeometry.defaultAttributes_Point2D()
        g = QSGGeometry(layout, 4)
        self.assertEqual((g.vertexCount(), g.indexCount(), g.indexType(), g.sizeOfIndex()), (4, 0, 0x1403, 2))
        self.assertEqual((g.attributeCount(), g.sizeOfVertex()), (layout.count, layout.stride))
        self.assertEqual(QSGGeometry(layout, 4, 6, QSGGeometry.UnsignedByteType).sizeOfIndex(), 1)
        QSGGeometry.updateRectGeometry(g, QRectF(1, 2, 3, 4))
        first = g.vertexDataAsPoint2D()
        self.assertEqual((first.x, first.y), (1.0, 2.0))
        first.x = 9.5
        self.assertEqual(g.vertexDataAsPoint2D().x, 9.5)
        self.assertIsNone(g.vertexData())
        self.assertEqual(g.attributes().tupleSize, 2)

    def test_geometry_keeps_its_layout(self):
        g = QSGGeometry(QSGGeometry.defaultAttributes_TexturedPoint2D(), 4)
        gc.collect()
        self.assertEqual(g.sizeOfVertex(), 16)
        QSGGeometry.updateTexturedRectGeometry(g, QRectF(0, 0, 1, 1), QRectF(0, 0, 1, 1))

    def test_what_qt_would_misuse_is_refused(self):
        point2d = QSGGeometry.defaultAttributes_Point2D()
        cases = [
            lambda: QSGGeometry(point2d, 4, 6, QSGGeometry.IntType),          # Qt ends the process
            lambda: QSGGeometry(point2d, 4, 6, 0),
            lambda: QSGGeometry(QSGGeometry.AttributeSet(), 4),                # no attributes to read
            lambda: QSGGeometry(point2d, -1, 0),
            lambda: QSGGeometry(point2d, 2**30, 0),                            # beyond int's bytes
            lambda: QSGGeometry(point2d, 4).allocate(4, -1),
            lambda: QSGGeometry.updateRectGeometry(QSGGeometry(point2d, 3), QRectF(0, 0, 1, 1)),
            lambda: QSGGeometry.updateColoredRectGeometry(QSGGeometry(point2d, 4), QRectF(0, 0, 1, 1)),
            lambda: QSGGeometry(point2d, 0).vertexDataAsPoint2D(),
            lambda: QSGGeometry(point2d, 4).vertexDataAsTexturedPoint2D(),
        ]
        for i, call in enumerate(cases):
            with self.subTest(i):
                with self.assertRaises(ValueError):
                    call()

    def test_records_and_bit_fields(self):
        attribute = QSGGeometry.Attribute()
        attribute.isVertexCoordinate = 2
        attribute.reserved = 4294967295
        attribute.tupleSize = 3
        self.assertEqual((attribute.isVertexCoordinate, attribute.reserved, attribute.tupleSize), (0, 134217727, 3))
        created = QSGGeometry.Attribute.create(0, 2, QSGGeometry.FloatType)
        self.assertEqual((created.position, created.tupleSize, created.isVertexCoordinate), (0, 2, 0))
        point = QSGGeometry.ColoredPoint2D()
        point.set(1.5, 2.5, 10, 20, 30, 40)
        self.assertEqual((point.x, point.y, point.r, point.g, point.b, point.a), (1.5, 2.5, 10, 20, 30, 40))
        empty = QSGGeometry.AttributeSet()
        self.assertEqual((empty.count, empty.stride, empty.attributes), (0, 0, None))
        self.assertEqual(QSGGeometry.Point2D().x, 0.0)


class MaterialsAndTextures(unittest.TestCase):
    def test_materials(self):
        flat = QSGFlatColorMaterial()
        flat.setColor(QColor(1, 2, 3))
        colour = flat.color()
        self.assertEqual(colour, QColor(1, 2, 3))
        textured = QSGTextureMaterial()
        for material in (flat, textured):
            with self.subTest(type(material).__name__):
                self.assertIsNotNone(material.type())
                self.assertIsNotNone(material.py_q_type())

    def test_textures_with_and_without_python(self):
        plain = QSGTexture()
        self.assertEqual((plain.textureSize(), plain.comparisonKey(), plain.hasAlphaChannel()), (QSize(-1, -1), 0, False))

        class Sized(QSGTexture):
            def textureSize(self):
                return QSize(100, 50)

            def normalizedTextureSubRect(self):
                return QRectF(0, 0, 1, 1)

            def hasMipmaps(self):
                return True

        texture = Sized()
        rect = texture.convertToNormalizedSourceRect(QRectF(10, 5, 50, 25))
        self.assertAlmostEqual(rect.x(), 0.1)
        self.assertAlmostEqual(rect.width(), 0.5)
        self.assertTrue(texture.hasMipmaps() and texture.py_q_hasMipmaps())
        texture.setFiltering(QSGTexture.Linear)
        self.assertEqual(texture.filtering(), QSGTexture.Linear)
        self.assertEqual(int(QSGTexture.None_), 0)
        self.assertIsNone(QSGTextureProvider().texture())

    def test_renderer_interface(self):
        interface = QSGRendererInterface()
        self.assertEqual(interface.graphicsApi(), QSGRendererInterface.Unknown)
        self.assertEqual(int(interface.shaderSourceType()), 0)
        self.assertEqual(int(QSGRendererInterface.OpenGLRhi), int(QSGRendererInterface.OpenGL))
        self.assertTrue(QSGRendererInterface.isApiRhiBased(QSGRendererInterface.OpenGL))


if __name__ == "__main__":
    unittest.main()
