#pragma once
// Cubic Bezier edges in model coordinates:
//   B(t) = u^3 P0 + 3 t u^2 C1 + 3 u t^2 C2 + t^3 P3,  u = 1 - t,  0 <= t <= 1,
// running from the edge's start vertex P0 to its end vertex P3. The mesher
// places boundary nodes of a curved edge at B(t) so that the mesh follows the
// curve, not its chord.
#include "triangulator/planar_domain.h"

namespace mesher {

Point bezierAt(const Point& p0, const BezierShape& shape, const Point& p3, double t);

/// Number of pieces a curved edge is first cut into: ApproxStep + 1, with
/// ApproxStep taken in 1..100 whatever the model holds.
int initialBezierPieces(const BezierShape& shape);

}  // namespace mesher
