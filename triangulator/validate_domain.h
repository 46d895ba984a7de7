#pragma once
// Checks on a domain that need no triangulation: numbers in range, finite
// coordinates, no two vertices at one place, at least one area to mesh.
#include <optional>

#include "triangulator/planar_domain.h"

namespace mesher {

std::optional<MeshFailure> validateDomain(const PlanarDomain& domain);

}  // namespace mesher
