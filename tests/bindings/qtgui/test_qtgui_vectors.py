"""Vectors and quaternions from Python: truth values, operators (unary, swapped, in place, the
fallback of a missing in-place form), exact comparison, bounds-checked components, the
quaternion's rotation of vectors and its out-parameters, and the 4x4 matrix's slots that take
and give vectors and quaternions."""
import unittest

from Tarnwick.QtCore import QPoint, QPointF, QRect
from Tarnwick.QtGui import QMatrix4x4, QQuaternion, QVector2D, QVector3D, QVector4D

NAN = float("nan")


class Vectors(unittest.TestCase):
    def test_truth_value(self):
        cases = [(QVector2D(), False), (QVector3D(), False), (QVector4D(), False),
                 (QVector3D(-0.0, 0, 0), False), (QVector3D(0, 0, 1e-30), True), (QVector2D(NAN, 0), True),
                 (QVector4D(0, 0, 0, 1), True)]
        for vector, truth in cases:
            with self.subTest(vector=str(vector)):
                self.assertIs(bool(vector), truth)
                self.assertIs(vector.isNull(), not truth)

    def test_constructors_pick_by_class(self):
        self.assertEqual(QVector2D(QVector4D(1, 2, 3, 4)), QVector2D(1, 2))
        self.assertEqual(QVector3D(QVector2D(1, 2), 5), QVector3D(1, 2, 5))
        self.assertEqual(QVector4D(QVector3D(1, 2, 3), 4).w(), 4.0)
        self.assertEqual(QVector2D(QPoint(3, 4)).length(), 5.0)
        self.assertEqual(QVector3D(QPointF(1.5, 2)).toPointF(), QPointF(1.5, 2))
        copy = QVector3D(1, 2, 3)
        self.assertIsNot(QVector3D(copy), copy)
        self.assertEqual(QVector3D(copy), copy)

    def test_operators(self):
        v = QVector3D(1, 2, 3)
        self.assertEqual(-v, QVector3D(-1, -2, -3))
        self.assertEqual(2.0 * v, v * 2.0)                 # swapped: the vector's __mul__
        self.assertEqual(v * 2, QVector3D(2, 4, 6))        # an int takes the float form
        self.assertEqual(v * QVector3D(2, 2, 2), QVector3D(2, 4, 6))
        self.assertEqual(v / QVector3D(1, 2, 3), QVector3D(1, 1, 1))
        self.assertEqual(v - QVector3D(1, 1, 1), QVector3D(0, 1, 2))
        with self.assertRaises(ZeroDivisionError):
            v / 0.0                                          # Qt asserts on a zero divisor
        with self.assertRaisesRegex(ValueError, "wrong number of arguments"):
            +v                                               # no __add__ without an operand
        for left, op in ((2, lambda a, b: a + b), (2, lambda a, b: a - b), (2.0, lambda a, b: a / b)):
            with self.assertRaises(ArithmeticError):
                op(left, v)
        with self.assertRaises(ArithmeticError) as caught:
            2 + QVector2D(1, 2)
        self.assertEqual(str(caught.exception), "Unsupported operation __add__(int, QVector2D)")

    def test_in_place_operators_keep_the_object(self):
        v = QVector3D(1, 2, 3)
        alias = v
        v += QVector3D(1, 1, 1)
        v *= 2
        v -= QVector3D(0, 0, 8)
        v /= QVector3D(2, 2, 1)
        self.assertIs(v, alias)
        self.assertEqual(alias, QVector3D(2, 3, 0))

    def test_missing_in_place_form_falls_back(self):
        # No __imul__ takes a matrix: v *= m binds v to the new v * m and leaves the old object.
        m = QMatrix4x4()
        m.translate(1, 0, 0)
        for v in (QVector3D(1, 2, 3), QVector4D(1, 2, 3, 1)):
            old, before, moved = v, type(v)(v), v * m
            v *= m
            self.assertIsNot(v, old)
            self.assertEqual((v, old), (moved, before))
            self.assertNotEqual(moved, before)

    def test_comparison_is_exact(self):
        v = QVector2D(1, 2)
        self.assertTrue(v == QVector2D(1, 2))
        self.assertFalse(v == QVector2D(1, 2.000001))
        self.assertFalse(QVector2D(NAN, 0) == QVector2D(NAN, 0))
        self.assertFalse(v == 5)
        self.assertTrue(v != 5)
        with self.assertRaises(TypeError):
            v < v

    def test_components_are_bounds_checked(self):
        for v, count in ((QVector2D(1, 2), 2), (QVector3D(1, 2, 3), 3), (QVector4D(1, 2, 3, 4), 4)):
            with self.subTest(type(v).__name__):
                self.assertEqual([v.operator_subscript(i) for i in range(count)], list(range(1, count + 1)))
                for i in (-1, count, 1 << 30):
                    with self.assertRaises(IndexError):
                        v.operator_subscript(i)
                with self.assertRaises(TypeError):
                    v[0]                                     # no subscription protocol

    def test_statics_and_conversions(self):
        x, y = QVector3D(1, 0, 0), QVector3D(0, 1, 0)
        self.assertEqual(QVector3D.crossProduct(x, y), QVector3D(0, 0, 1))
        self.assertEqual(QVector3D.normal(x, y), QVector3D(0, 0, 1))
        self.assertEqual(QVector2D.dotProduct(QVector2D(1, 2), QVector2D(3, 4)), 11.0)
        self.assertEqual(QVector4D(2, 4, 6, 2).toVector3DAffine(), QVector3D(1, 2, 3))
        self.assertEqual(QVector3D(1.6, 2, 0).toPoint(), QPoint(2, 2))
        view = QRect(0, 0, 100, 100)
        point = QVector3D(0.5, 0.5, 0).project(QMatrix4x4(), QMatrix4x4(), view)
        self.assertEqual(point.unproject(QMatrix4x4(), QMatrix4x4(), view), QVector3D(0.5, 0.5, 0))
        self.assertEqual(str(QVector3D(1, 2, 3)), "QVector3D(1, 2, 3) ")    # Qt's debug text


class Quaternions(unittest.TestCase):
    def setUp(self):
        self.quarter = QQuaternion.fromAxisAndAngle(QVector3D(0, 0, 1), 90)

    def assertClose(self, a, b):
        self.assertLess((a - b).length(), 1e-5, (str(a), str(b)))

    def test_identity_and_truth(self):
        self.assertTrue(QQuaternion().isIdentity())
        self.assertTrue(QQuaternion())
        self.assertFalse(QQuaternion(0, 0, 0, 0))
        self.assertTrue(QQuaternion(NAN, 0, 0, 0))

    def test_rotation_of_vectors(self):
        rotated = self.quarter * QVector3D(1, 0, 0)
        self.assertIs(type(rotated), QVector3D)
        self.assertClose(rotated, QVector3D(0, 1, 0))
        self.assertEqual(rotated, self.quarter.rotatedVector(QVector3D(1, 0, 0)))
        with self.assertRaises(ValueError):
            QVector3D(1, 0, 0) * self.quarter                # the vector has no quaternion form
        q = self.quarter
        q *= QVector3D(1, 0, 0)                               # no in-place form: the rotated vector
        self.assertIs(type(q), QVector3D)

    def test_operators(self):
        q = self.quarter
        self.assertEqual(2.0 * q, q * 2.0)
        self.assertEqual(-q, QQuaternion(-q.scalar(), -q.x(), -q.y(), -q.z()))
        self.assertEqual((q / 2.0).scalar(), q.scalar() / 2)
        for op in (lambda: q / q, lambda: +q):
            with self.assertRaises(ValueError):
                op()
        alias = q
        q *= self.quarter
        self.assertIs(q, alias)
        self.assertClose(q * QVector3D(1, 0, 0), QVector3D(-1, 0, 0))

    def test_out_parameters_are_filled_in_place(self):
        a, b, c = QVector3D(), QVector3D(), QVector3D()
        held = a
        self.quarter.getAxes(a, b, c)
        self.assertIs(a, held)
        self.assertClose(a, QVector3D(0, 1, 0))
        self.assertClose(b, QVector3D(-1, 0, 0))
        self.assertClose(c, QVector3D(0, 0, 1))

    def test_out_parameters_refuse_none(self):
        # Qt writes through every pointer it is given: a null one would be written to.
        q, v = self.quarter, QVector3D()
        for call in (lambda: q.getAxes(None, v, v), lambda: q.getAxes(v, v, None),
                     lambda: q.getAxisAndAngle(v, None), lambda: q.getAxisAndAngle(None, None, None, None),
                     lambda: q.getEulerAngles(None, None, None)):
            with self.assertRaises(ValueError):
                call()

    def test_statics(self):
        self.assertClose(QQuaternion.fromEulerAngles(0, 0, 90).vector(), self.quarter.vector())
        self.assertClose(self.quarter.toEulerAngles(), QVector3D(0, 0, 90))
        self.assertEqual(QQuaternion.slerp(QQuaternion(), self.quarter, 1.0), self.quarter)
        turned = QQuaternion.rotationTo(QVector3D(1, 0, 0), QVector3D(0, 1, 0))
        self.assertClose(turned * QVector3D(1, 0, 0), QVector3D(0, 1, 0))
        axes = QQuaternion.fromAxes(QVector3D(0, 1, 0), QVector3D(-1, 0, 0), QVector3D(0, 0, 1))
        self.assertClose(axes.toVector4D().toVector3D(), self.quarter.vector())


class MatrixVectors(unittest.TestCase):
    """The 4x4 matrix's slots that take and give the vector and quaternion classes."""

    def test_rows_and_columns_are_vectors(self):
        m = QMatrix4x4()
        column = m.column(0)
        self.assertIs(type(column), QVector4D)
        self.assertEqual((column.x(), column.y()), (1.0, 0.0))
        m.setColumn(1, QVector4D(1, 2, 3, 4))
        m.setRow(3, QVector4D(9, 8, 7, 6))
        self.assertEqual(m.column(1), QVector4D(1, 2, 3, 8))
        self.assertEqual(m.row(3), QVector4D(9, 8, 7, 6))
        for call in (lambda: m.column(4), lambda: m.setColumn(-1, QVector4D()), lambda: m.setRow(4, QVector4D())):
            with self.assertRaises(IndexError):
                call()

    def test_mapping_and_rotation(self):
        m = QMatrix4x4()
        m.rotate(QQuaternion.fromAxisAndAngle(QVector3D(0, 0, 1), 90))
        v = QVector3D(1, 0, 0)
        for mapped in (m * v, m.map(v), m.mapVector(v)):
            self.assertIs(type(mapped), QVector3D)
            self.assertLess((mapped - QVector3D(0, 1, 0)).length(), 1e-5)
        self.assertIs(type(m * QVector4D(1, 0, 0, 1)), QVector4D)
        m.translate(QVector3D(1, 2, 3))
        self.assertEqual(QMatrix4x4().map(QVector3D(1, 1, 1)), QVector3D(1, 1, 1))


if __name__ == "__main__":
    unittest.main()
