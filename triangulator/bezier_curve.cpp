/*
 * Evaluates cubic Bezier edges in Bernstein form and sets how many equal pieces a curved edge is
 * first cut into.
 */
#include "triangulator/bezier_curve.h"

#include <algorithm>

namespace mesher {

Point bezierAt(const Point& p0, const BezierShape& shape, const Point& p3, double t) {
  const double u = 1.0 - t;
  const double b0 = u * u * u;
  const double b1 = 3.0 * t * u * u;
  const double b2 = 3.0 * u * t * t;
  const double b3 = t * t * t;
  return {b0 * p0.x + b1 * shape.c1.x + b2 * shape.c2.x + b3 * p3.x,
          b0 * p0.y + b1 * shape.c1.y + b2 * shape.c2.y + b3 * p3.y};
}

int initialBezierPieces(const BezierShape& shape) {
  // For example, ApproxStep 0 gives 2 pieces and ApproxStep 250 gives 101.
  return std::clamp(shape.approxStep, 1, 100) + 1;
}

}  // namespace mesher
