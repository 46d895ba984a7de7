#pragma once
// The mesh command on the model: reads the geometry lists into a plain
// domain, meshes it and replaces the three mesh lists.
//
// What the stored mesh guarantees (the solver plug-ins rely on it):
//  - each mesh list has a placeholder record in slot 0;
//  - mesh node k is geometry vertex k (same coordinates) for k = 1 to the
//    geometry vertex Count-1; an empty geometry slot gets an unused node at
//    (0, 0) so the numbering holds; further nodes follow;
//  - a mesh edge lying on geometry edge g has BoundaryMark g, others 0;
//  - elements are counter-clockwise, E1 joins V1-V2, E2 V2-V3, E3 V3-V1, and
//    Area is the number of the element's area among the non-hole areas
//    (1, 2, ... in list order).
// On failure the model keeps its previous mesh.
#include "model/object_2d.h"
#include "platform/user_messages.h"
#include "triangulator/planar_domain.h"

namespace mesher {

inline constexpr const char* kMessageCaption = "TORVIS триангулятор";

/// Geometry vertices, edges and areas of the model; empty slots are skipped
/// (an edge naming an empty or missing vertex slot gets the index -1, which
/// the mesher reports).
PlanarDomain domainFromModel(const model::Object_2D& model);

/// Replaces the model's mesh lists by `mesh`, which was made from
/// domainFromModel(model).
void storeMesh(const PlainMesh& mesh, const PlanarDomain& domain, model::Object_2D& model);

struct ModelMeshResult {
  bool stored = false;
  int nodes = 0, edges = 0, elements = 0;  ///< counts without the placeholders
};

/// Meshes the model; failures are reported through `messages` under
/// kMessageCaption. No count limits the mesh: the solver plug-ins write
/// models of any size (the wide form of the deck past 99,999).
ModelMeshResult buildModelMesh(model::Object_2D& model, const MeshOptions& options,
                               platform::UserMessages& messages);

}  // namespace mesher
