#pragma once
// What the QtQuick slots check before they reach Qt. Of the node tree slots: Qt only asserts
// that a node it is given has no parent and that the node it inserts next to is a child, and
// links a node under itself or under one of its own descendants into a cycle that it never
// leaves again.
#include "TarnwickBindingSupport.h"

#include <QtGui/QOpenGLContext>
#include <QtQuick/QSGGeometry>
#include <QtQuick/QSGNode>

#include <limits>

//! Whether `node` is `parent` or one of its ancestors: linking it under `parent` would close
//! a cycle.
inline bool tarnwickSGNodeIsAncestorOrSelf(const QSGNode* node, const QSGNode* parent)
{
  for (const QSGNode* n = parent; n; n = n->parent()) {
    if (n == node) {
      return true;
    }
  }
  return false;
}

//! Whether `node` has no parent: Qt links only such a node into a tree.
inline bool tarnwickSGNodeIsOrphan(const QSGNode* node)
{
  return !node->parent();
}

//! Whether `node` is a child of `parent`: Qt inserts next to and takes out only children.
inline bool tarnwickSGNodeIsChildOf(const QSGNode* node, const QSGNode* parent)
{
  return node->parent() == parent;
}

// What the geometry slots check: Qt ends the process on an index type it does not know, reads
// every attribute of a geometry's layout, sizes vertex and index storage in int, and its
// vertex views and rectangle functions write vertices of one layout without looking at the
// geometry's size.

inline bool tarnwickSGIndexTypeSupported(int indexType)
{
  return indexType == QSGGeometry::UnsignedByteType || indexType == QSGGeometry::UnsignedShortType ||
         indexType == QSGGeometry::UnsignedIntType;
}

//! A layout Qt can read: attributes, a positive stride and the attribute array itself (an
//! attribute set made from Python has none).
inline bool tarnwickSGLayoutComplete(const QSGGeometry::AttributeSet& attributes)
{
  return attributes.count > 0 && attributes.stride > 0 && attributes.attributes;
}

inline bool tarnwickSGStorageFits(int stride, int vertexCount, int indexCount)
{
  return vertexCount >= 0 && indexCount >= 0 && stride >= 0 &&
         qint64(stride) * vertexCount + qint64(indexCount) * 4 <= std::numeric_limits<int>::max();
}

//! Whether `g` holds at least `count` vertices of `stride` bytes.
inline bool tarnwickSGVerticesFit(const QSGGeometry* g, size_t stride, int count)
{
  return g->sizeOfVertex() == int(stride) && g->vertexCount() >= count;
}

//! The same of each vertex layout, as a description's check names it.
inline bool tarnwickSGPoint2DVerticesFit(const QSGGeometry* g, int count)
{
  return tarnwickSGVerticesFit(g, sizeof(QSGGeometry::Point2D), count);
}

inline bool tarnwickSGTexturedPoint2DVerticesFit(const QSGGeometry* g, int count)
{
  return tarnwickSGVerticesFit(g, sizeof(QSGGeometry::TexturedPoint2D), count);
}

inline bool tarnwickSGColoredPoint2DVerticesFit(const QSGGeometry* g, int count)
{
  return tarnwickSGVerticesFit(g, sizeof(QSGGeometry::ColoredPoint2D), count);
}

//! The answer of a slot standing before a form only QML can call: a TypeError.
inline PyObject* tarnwickQmlOnlyForm(const char* name)
{
  PyErr_Format(PyExc_TypeError, "QQuickItem.%s takes a point, a rectangle or coordinates", name);
  return nullptr;
}
