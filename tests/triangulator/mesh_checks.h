#pragma once
// Independent checks of a mesh, written from the mesh's definition (not from
// the mesher's code).
#include <string>

#include "triangulator/planar_domain.h"

namespace mesher::testing {

/// The first violated structural rule, or "" when the mesh is sound:
/// domain vertices are nodes 0..V-1 at their coordinates; triangles are
/// counter-clockwise with positive area; side i joins corners i and i+1;
/// every edge is a side of one or two triangles and appears once; an edge on
/// the rim of the mesh (one triangle) carries a non-zero mark; every node
/// beyond the domain vertices belongs to a triangle.
std::string structuralFault(const PlainMesh& mesh, const PlanarDomain& domain);

double signedArea(const PlainMesh& mesh, const PlainMesh::Triangle& t);
Point centroid(const PlainMesh& mesh, const PlainMesh::Triangle& t);
double smallestAngleDeg(const PlainMesh& mesh, const PlainMesh::Triangle& t);
/// The first violated rule about boundary marks and area numbers, or "":
/// a mesh edge whose ends lie on straight domain edge g carries mark g, a
/// marked edge lies on its (straight) domain edge, an edge between elements
/// of two different areas is marked, and no element has an area number
/// above the number of non-hole seeds. Curved edges are checked for marks
/// only (their nodes lie on the curve, not on a segment).
std::string markFault(const PlainMesh& mesh, const PlanarDomain& domain);

/// Number of triangles that use each edge.
std::vector<int> edgeUse(const PlainMesh& mesh);

}  // namespace mesher::testing
