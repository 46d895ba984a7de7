#pragma once
// Refuses geometry with details that double precision cannot resolve
// against the size of the model: two boundary points, or a point and a
// boundary piece it does not belong to, closer than a tiny fraction of the
// model's size (its extent or its distance from the origin, whichever is
// larger). Refinement near such a detail either cannot place new points
// between the existing ones (and would never end) or produces triangles of
// zero area.
#include <optional>

#include "triangulator/boundary_polyline.h"
#include "triangulator/planar_domain.h"

namespace mesher {

/// Smallest detail, relative to the model's size, that the mesher accepts.
constexpr double kSmallestRelativeFeature = 1e-9;

/// The size the relative feature bound applies to: the larger of the
/// bounding box's longer side and the largest absolute coordinate.
double modelScale(const BoundaryPolyline& line);

std::optional<MeshFailure> findUnresolvableFeature(const PlanarDomain& domain,
                                                   const BoundaryPolyline& line);

}  // namespace mesher
