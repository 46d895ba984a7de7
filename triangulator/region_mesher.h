#pragma once
// Triangulates a planar domain: the geometry edges (curves cut into pieces)
// become the constraints of a constrained Delaunay triangulation; its faces
// fall into regions, the connected sets of faces between constraints; a
// region holding an area point is meshed with that area's size bound, a
// region holding a hole point or no point stays empty. Delaunay refinement
// (CGAL's Delaunay_mesher_2) then adds points until every triangle meets the
// size bound of its region and the minimum-angle bound.
//
// Curved edges: points that refinement adds on the chord of a curve piece
// are replaced by points on the curve itself (at the parameter that divides
// the piece in the same ratio) and the domain is meshed again while such
// points are more than a few percent of the points on curves (at most four
// passes); the rest, on short pieces, are moved onto the curve where that
// keeps every triangle positively oriented.
#include <optional>

#include "triangulator/planar_domain.h"

namespace mesher {

struct MeshOutcome {
  std::optional<MeshFailure> failure;  ///< set when nothing was meshed
  PlainMesh mesh;                      ///< valid when failure is empty
  int curvePasses = 0;                 ///< meshing passes used (1 without curves)
};

MeshOutcome meshDomain(const PlanarDomain& domain, const MeshOptions& options);

/// The element area used where an area gives none: options.defaultMaxArea,
/// or, when that is <= 0, the bounding box area of the geometry / 400.
double defaultElementArea(const PlanarDomain& domain, const MeshOptions& options);

}  // namespace mesher
