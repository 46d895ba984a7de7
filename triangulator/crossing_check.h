#pragma once
// Edges that cross or lie on top of each other cannot bound regions. The
// check runs over the straight pieces of all edges (curves included) with
// exact orientation predicates:
//   - two pieces whose interiors cross at a single point: crossing edges;
//   - two collinear pieces sharing a stretch of positive length: overlap;
//   - pieces that only touch at an end point (edges meeting at a vertex, or a
//     vertex lying on another edge) are fine: the triangulation splits there.
#include <optional>

#include "triangulator/boundary_polyline.h"
#include "triangulator/planar_domain.h"

namespace mesher {

std::optional<MeshFailure> findCrossing(const PlanarDomain& domain, const BoundaryPolyline& line);

}  // namespace mesher
