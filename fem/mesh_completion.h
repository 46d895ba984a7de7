#pragma once
// Completion of the quadratic mesh and the node adjacency structure.
//
// completeMesh gives edge i the midside node NCORN+i at the midpoint of its
// ends (sides stay straight; a curved boundary is represented by its corner
// nodes only). nodeAdjacency lists, for every node, the other nodes of all
// triangles that contain it, ascending; it runs in time linear in the mesh
// size (triangles per node are found through a node-to-triangle index).
#include <array>

#include "fem/mesh.h"

namespace fem {

/// An axisymmetric body lies at radius r >= 0: a corner node left of the
/// axis would give integration points of negative or zero radius. Throws
/// InputError naming the node's line of DATA11.TXT.
void checkAxisymmetricRadii(const Mesh& mesh);

/// Fills EDGE column 3 and COORD rows NCORN..NFULL-1; sets NFULL.
void completeMesh(Mesh& mesh);

/// Node adjacency of the completed mesh.
Adjacency nodeAdjacency(const Mesh& mesh);

/// The six nodes of triangle t: corners counter-clockwise starting with node
/// a of its first edge, then the midside nodes of sides 1-2, 2-3, 3-1.
std::array<int, 6> triangleNodes(const Mesh& mesh, int t);

/// Edge of triangle t joining corners p and q (-1 if none).
int triangleEdge(const Mesh& mesh, int t, int p, int q);

}  // namespace fem
