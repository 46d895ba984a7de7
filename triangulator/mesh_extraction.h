#pragma once
// The plain mesh out of a refined triangulation: the faces of meshed
// regions become triangles (counter-clockwise, side i from corner i to
// corner i+1), their sides the mesh edges with the boundary marks found
// along the constraints, and the domain vertices keep their indices as the
// first nodes.
#include <cstdint>
#include <unordered_map>

#include "triangulator/mesh_cdt.h"
#include "triangulator/mesh_regions.h"

namespace mesher::detail {

PlainMesh extractMesh(CDT& cdt, const PlanarDomain& domain, const Regions& regions,
                      const std::unordered_map<std::uint64_t, int>& marks);

}  // namespace mesher::detail
