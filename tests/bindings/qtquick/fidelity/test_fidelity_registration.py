"""Tarnwick_init_QtQuick against the reference registration table: the rows in wrapper-name
order with their kinds, first wrapped bases, shell binders and flag words, QtQml's QQmlError
list converter entered again, and the override sets of the item, painted item, framebuffer
object, renderer and node shells."""
import os
import re
import sys
import unittest

HERE = os.path.dirname(os.path.abspath(__file__))
sys.path[:0] = [os.path.join(HERE, "..", "..", "..", "generator"), HERE]

from fidelity import RegistrationOrder, bound_in, build  # noqa: E402

NO_SHELL = {"QQuickGraphicsConfiguration", "QQuickImageProvider", "QQuickItemGrabResult",
            "QQuickItem::UpdatePaintNodeData", "QQuickRenderTarget", "QSGImageNode", "QSGTextNode"}
QUICK_QOBJECTS = {"QQuickFramebufferObject", "QQuickImageProvider", "QQuickItem", "QQuickItemGrabResult",
                  "QQuickPaintedItem", "QQuickRenderControl", "QQuickTextDocument", "QQuickTransform", "QQuickView",
                  "QQuickWidget", "QQuickWindow", "QSGDynamicTexture", "QSGTexture", "QSGTextureProvider"}
QUICK_BASES = {"QSGBasicGeometryNode": "QSGNode", "QSGClipNode": "QSGBasicGeometryNode",
               "QSGGeometryNode": "QSGBasicGeometryNode", "QSGImageNode": "QSGGeometryNode",
               "QSGNinePatchNode": "QSGGeometryNode", "QSGOpacityNode": "QSGNode", "QSGRectangleNode": "QSGGeometryNode",
               "QSGRenderNode": "QSGNode", "QSGRootNode": "QSGNode", "QSGTextNode": "QSGTransformNode",
               "QSGTransformNode": "QSGNode"}
QUICK_NAMES = [
    "QQuickFramebufferObject", "QQuickFramebufferObject::Renderer", "QQuickGraphicsConfiguration",
    "QQuickImageProvider", "QQuickItem", "QQuickItemGrabResult", "QQuickItem::UpdatePaintNodeData",
    "QQuickPaintedItem", "QQuickRenderControl", "QQuickRenderTarget", "QQuickTextDocument", "QQuickTransform",
    "QQuickView", "QQuickWidget", "QQuickWindow", "QQuickWindow::GraphicsStateInfo", "QSGBasicGeometryNode",
    "QSGClipNode", "QSGDynamicTexture", "QSGFlatColorMaterial", "QSGGeometry", "QSGGeometryNode",
    "QSGGeometry::Attribute", "QSGGeometry::AttributeSet", "QSGGeometry::ColoredPoint2D", "QSGGeometry::Point2D",
    "QSGGeometry::TexturedPoint2D", "QSGImageNode", "QSGMaterialType", "QSGNinePatchNode", "QSGNode",
    "QSGNodeVisitor", "QSGOpacityNode", "QSGRectangleNode", "QSGRenderNode", "QSGRenderNode::RenderState",
    "QSGRendererInterface", "QSGRootNode", "QSGTextNode", "QSGTexture", "QSGTextureMaterial", "QSGTextureProvider",
    "QSGTransformNode",
]
QT64_ABSENT = {"QSGTextNode"}   # newer than Qt 6.4

# The Quick item override set: of QObject's virtuals only event; itemChange stays Qt's.
ITEM_OVERRIDES = [
    "event", "boundingRect", "clipRect", "contains", "inputMethodQuery", "isTextureProvider", "textureProvider",
    "geometryChange", "classBegin", "componentComplete", "keyPressEvent", "keyReleaseEvent", "inputMethodEvent",
    "focusInEvent", "focusOutEvent", "mousePressEvent", "mouseMoveEvent", "mouseReleaseEvent",
    "mouseDoubleClickEvent", "mouseUngrabEvent", "touchUngrabEvent", "wheelEvent", "touchEvent", "hoverEnterEvent",
    "hoverMoveEvent", "hoverLeaveEvent", "dragEnterEvent", "dragMoveEvent", "dragLeaveEvent", "dropEvent",
    "childMouseEventFilter", "updatePaintNode", "releaseResources", "updatePolish",
]


class RegistrationFidelity(RegistrationOrder, unittest.TestCase):
    def test_qtquick_rows_and_converter(self):
        module, init, rows, names = self.check_rows("bindings/qtquick/qtquick.toml", "QtQuick", QUICK_NAMES)
        self.assertEqual(set(QUICK_NAMES) - set(names), QT64_ABSENT)
        for m, name in zip(rows, names):
            with self.subTest(name):
                self.assertEqual(m["w"], name.replace("::", "__"))
                self.assertEqual(bool(m["qobject"]), name in QUICK_QOBJECTS)
                if not m["qobject"]:
                    self.assertEqual(m["base"], QUICK_BASES.get(name, ""))
                self.assertEqual(m["binder"] != "nullptr", name not in NO_SHELL)
                self.assertEqual(int(m["flags"], 16), 0xc0000000 if name == "QQuickRenderTarget" else 0)
        self.assertEqual(re.findall(r"qRegisterMetaType<QList<([\w:]+)>>", init), ["QQmlError"])
        self.assertIn("class QSGTextNode: not declared by the installed Qt headers", module.report())

    def test_quick_item_override_sets(self):
        quick = build("bindings/qtquick/qtquick.toml")
        overrides = lambda name: [o.name for o in bound_in([quick], name).shell_overrides]  # noqa: E731
        self.assertEqual(overrides("QQuickItem"), ITEM_OVERRIDES)
        self.assertEqual(overrides("QQuickPaintedItem"), ITEM_OVERRIDES + ["paint"])
        self.assertEqual(overrides("QQuickFramebufferObject"), ITEM_OVERRIDES + ["createRenderer"])
        self.assertEqual(overrides("QQuickFramebufferObject::Renderer"),
                         ["render", "createFramebufferObject", "synchronize"])
        self.assertEqual(overrides("QSGNode"), ["isSubtreeBlocked", "preprocess"])

    def test_own_plain_slots_and_text_forms(self):
        # The plain slot of a virtual a base declares, beside its py_q_ form, where the class
        # has it as its own (the item, the plugin) or its base has no wrapper (the materials);
        # the painted item keeps only the py_q_ forms. Qt describes the item, the window and five
        # nodes by pointer (the item's pointer without const).
        quick, qml = build("bindings/qtquick/qtquick.toml"), build("bindings/qtqml/qtqml.toml")
        slots = lambda module, name: [s.name for s in bound_in([module], name).slots]  # noqa: E731
        for module, name, plain in [
                (quick, "QQuickItem", ["classBegin", "componentComplete", "event"]),
                (qml, "QQmlExtensionPlugin", ["initializeEngine", "registerTypes"]),
                (quick, "QSGFlatColorMaterial", ["type"]), (quick, "QSGTextureMaterial", ["type"])]:
            with self.subTest(name):
                found = slots(module, name)
                for slot in plain:
                    self.assertEqual(found.count(slot), 1, slot)
                    self.assertIn("py_q_" + slot, found)
        self.assertNotIn("event", slots(quick, "QQuickPaintedItem"))
        for name in ("QQuickItem", "QQuickWindow", "QSGNode", "QSGGeometryNode", "QSGTransformNode",
                     "QSGOpacityNode", "QSGRootNode", "QSGClipNode", "QSGBasicGeometryNode"):
            with self.subTest(name):
                described = name not in ("QSGClipNode", "QSGBasicGeometryNode")
                self.assertEqual("py_toString" in slots(quick, name), described)


if __name__ == "__main__":
    unittest.main()
