#pragma once
// Regions of a constrained triangulation: the connected sets of faces
// between constraints. The unbounded one is region 0; each area or hole
// point must lie inside a bounded region of its own. A region holding an
// area point is meshed with that area's size bound (the default size when
// the area gives none); a region holding a hole point or no point is not.
#include <optional>
#include <vector>

#include "triangulator/mesh_cdt.h"

namespace mesher::detail {

/// The region set-up of one triangulation: component labels on the faces
/// and, per component, the seed, whether it is meshed and its size bound.
struct Regions {
  std::vector<int> seedOf;
  std::vector<double> maxArea;  ///< per component; 0 for components not meshed
  bool meshed(int component) const { return maxArea[static_cast<std::size_t>(component)] > 0; }
};

/// Labels the faces with their regions (FaceInfo::region) and fills
/// `regions`; fails for a point outside every closed region, on an edge, or
/// sharing its region with another point.
std::optional<MeshFailure> findRegions(CDT& cdt, const PlanarDomain& domain, double defaultArea,
                                       Regions& regions);

}  // namespace mesher::detail
