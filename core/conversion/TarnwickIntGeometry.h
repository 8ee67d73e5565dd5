#pragma once
// Overflow tests for the arithmetic of Qt's int geometry (points, sizes, rectangles,
// margins). Qt computes it in int, and rounds floating products with qRound: both are
// undefined once a coordinate leaves int, so a Python call could corrupt or crash the host.
// A generated slot first does the same operation on the floating twins of the operands,
// where nothing overflows, and refuses a result whose coordinates do not fit. Calls Qt
// computes inline in int (a rectangle's moves, a line's dx) are checked the same way, on
// the description's wide expressions of what Qt computes (fits of a qint64 or qreal).
#include <QLine>
#include <QMargins>
#include <QPoint>
#include <QPolygonF>
#include <QRect>
#include <QSize>

#include <algorithm>
#include <type_traits>

namespace TarnwickIntGeometry {

inline QPointF wide(const QPoint& p)
{
  return QPointF(p);
}

inline QSizeF wide(const QSize& s)
{
  return QSizeF(s);
}

inline QMarginsF wide(const QMargins& m)
{
  return QMarginsF(m);
}

// From the corners: width() and height() of a rectangle wider than int are undefined themselves.
inline QRectF wide(const QRect& r)
{
  return QRectF(QPointF(r.left(), r.top()), QPointF(qreal(r.right()) + 1, qreal(r.bottom()) + 1));
}

template <class T, std::enable_if_t<std::is_arithmetic_v<T>, int> = 0>
inline qreal wide(T v)
{
  return qreal(v);
}

// Operands without an int twin (a transform, a matrix) act on the floating twin as on the int type.
template <class T, std::enable_if_t<!std::is_arithmetic_v<T>, int> = 0>
inline const T& wide(const T& v)
{
  return v;
}

// What int(qRound(v)) can hold; false for NaN.
inline bool fitsInt(qreal v)
{
  return v > -2147483648.5 && v < 2147483647.5;
}

inline bool fits(qreal v)
{
  return fitsInt(v);
}

inline bool fits(const QPointF& p)
{
  return fitsInt(p.x()) && fitsInt(p.y());
}

inline bool fits(const QSizeF& s)
{
  return fitsInt(s.width()) && fitsInt(s.height());
}

inline bool fits(const QMarginsF& m)
{
  return fitsInt(m.left()) && fitsInt(m.top()) && fitsInt(m.right()) && fitsInt(m.bottom());
}

// An int rectangle keeps its corners: right() is one less than the floating rectangle's.
inline bool fits(const QRectF& r)
{
  return fitsInt(r.left()) && fitsInt(r.top()) && fitsInt(r.left() + r.width() - 1) &&
         fitsInt(r.top() + r.height() - 1);
}

inline bool fits(const QLineF& l)
{
  return fits(l.p1()) && fits(l.p2());
}

// A polygon converts point by point (QPolygonF::toPolygon).
inline bool fits(const QPolygonF& polygon)
{
  return std::all_of(polygon.cbegin(), polygon.cend(), [](const QPointF& p) { return fits(p); });
}

}  // namespace TarnwickIntGeometry
