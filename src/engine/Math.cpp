/*
 * Composes, inverts and applies 2D affine transforms and joins rectangles, returning new values.
 */
#include "engine/Math.h"

#include <algorithm>

namespace engine {

Rect Rect::unionWith(const Rect& o) const {
  float x0 = std::min(minX(), o.minX()), y0 = std::min(minY(), o.minY());
  float x1 = std::max(maxX(), o.maxX()), y1 = std::max(maxY(), o.maxY());
  return {x0, y0, x1 - x0, y1 - y0};
}

AffineTransform AffineTransform::rotationDegrees(float degrees) {
  // Clockwise with y up: (1, 0) turns towards (0, -1).
  double r = degreesToRadians(degrees);
  // At 90 degrees the cosine comes out near -4e-8 and is set to 0 below, so {0, -1, 1, 0} sends
  // (1, 0) to exactly (0, -1).
  float c = static_cast<float>(std::cos(r)), s = static_cast<float>(std::sin(r));
  // Keep quarter turns exact so that conversions do not drift by rounding.
  if (std::fabs(c) < 1e-7f) c = 0;
  if (std::fabs(s) < 1e-7f) s = 0;
  return {c, -s, s, c, 0, 0};
}

AffineTransform AffineTransform::operator*(const AffineTransform& o) const {
  return {a * o.a + c * o.b,         b * o.a + d * o.b,         a * o.c + c * o.d,
          b * o.c + d * o.d,         a * o.tx + c * o.ty + tx,  b * o.tx + d * o.ty + ty};
}

AffineTransform AffineTransform::inverse() const {
  float det = a * d - b * c;
  if (det == 0) return identity();  // a degenerate (zero-scale) node maps nothing back
  float id = 1.0f / det;
  // The shift is undone too: scale 2 with tx = 10 has det 4 and inverts to scale 0.5 with tx = -5.
  return {d * id, -b * id, -c * id, a * id, (c * ty - d * tx) * id, (b * tx - a * ty) * id};
}

Rect AffineTransform::applyRect(const Rect& r) const {
  // A turn can make any corner the extreme one: 2 x 1 at the origin, turned by 90 degrees, spans x
  // 0..1 and y -2..0.
  Vec2 p[4] = {apply({r.minX(), r.minY()}), apply({r.maxX(), r.minY()}), apply({r.minX(), r.maxY()}),
               apply({r.maxX(), r.maxY()})};
  float x0 = p[0].x, x1 = p[0].x, y0 = p[0].y, y1 = p[0].y;
  for (const Vec2& q : p) {
    x0 = std::min(x0, q.x); x1 = std::max(x1, q.x);
    y0 = std::min(y0, q.y); y1 = std::max(y1, q.y);
  }
  return {x0, y0, x1 - x0, y1 - y0};
}

}  // namespace engine
