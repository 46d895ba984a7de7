#pragma once
// Following the geometry edges through a refined triangulation. Refinement
// splits a constraint at points on (or, by rounding, next to) its segment;
// walking from one end of a boundary piece to the other along constrained
// edges finds the mesh edges that lie on it (their boundary marks) and the
// refinement points that sit on the chord of a curve piece (to be put on
// the curve).
#include <cstdint>
#include <optional>
#include <unordered_map>
#include <vector>

#include "triangulator/boundary_polyline.h"
#include "triangulator/mesh_cdt.h"
#include "triangulator/mesh_regions.h"

namespace mesher::detail {

/// The vertices along the constraint from a to b, a and b included; false
/// when the chain is broken (a bug).
bool followConstraint(const CDT& cdt, VH a, VH b, std::vector<VH>& chain);

/// A refinement point on the chord of a curve piece and the curve parameter
/// that divides the piece in the same ratio.
struct CurvePoint {
  VH vertex;
  int edge = 0;  ///< index into PlanarDomain::edges
  double t = 0;
};

/// The refinement points on chords of curve pieces that belong to meshed
/// faces; nothing when a chain is broken.
std::optional<std::vector<CurvePoint>> chordPoints(const CDT& cdt, const PlanarDomain& domain,
                                                   const BoundaryPolyline& line,
                                                   const std::vector<VH>& handles,
                                                   const Regions& regions);

/// Moves a refinement point onto its curve unless a meshed triangle around
/// it would turn over.
void snapToCurve(CDT& cdt, const PlanarDomain& domain, const CurvePoint& cp);

/// The geometry edge id of every constrained edge, keyed by pairKey of the
/// serial numbers it gives the vertices (VertexInfo::serial); nothing when a
/// chain is broken.
std::optional<std::unordered_map<std::uint64_t, int>> boundaryMarks(CDT& cdt,
                                                                    const PlanarDomain& domain,
                                                                    const BoundaryPolyline& line,
                                                                    const std::vector<VH>& handles);

}  // namespace mesher::detail
