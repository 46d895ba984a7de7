#pragma once
// The geometry edges cut into straight pieces: a straight edge is one piece,
// a curved edge runs through points B(t) at a sorted list of parameters.
// These pieces are the constraints of the triangulation.
#include <vector>

#include "triangulator/planar_domain.h"

namespace mesher {

struct BoundaryPiece {
  int a = 0, b = 0;       ///< indices into BoundaryPolyline::points
  int edge = 0;           ///< index into PlanarDomain::edges
  double t0 = 0, t1 = 1;  ///< curve parameters of a and b (0 and 1 for a straight edge)
};

struct BoundaryPolyline {
  /// The domain vertices first, with the same indices, then the interior
  /// points of the curved edges.
  std::vector<Point> points;
  std::vector<BoundaryPiece> pieces;
};

/// `interior[e]` holds the sorted parameters strictly between 0 and 1 at which
/// curved edge e is cut; it is ignored for straight edges. A piece is also
/// cut at every point of the polyline that lies on its inside or within
/// 1e-9 of its length of it (a vertex on an edge).
BoundaryPolyline buildPolyline(const PlanarDomain& domain,
                               const std::vector<std::vector<double>>& interior);

/// The initial cut of every curved edge: ApproxStep + 1 equal parameter steps.
std::vector<std::vector<double>> initialCurveParameters(const PlanarDomain& domain);

}  // namespace mesher
