#pragma once
// The model container: the drawn cross-section (geometry vertices, edges,
// areas), the task comment and the finite-element mesh with its nodal
// results. The interactive program owns exactly one; plug-ins receive the
// address of the host's pointer to it.
//
// Invariant relied on by drawing and solving code: every geometry edge in
// slots 1..Edges.Count()-1 names two occupied vertex slots 1..Count-1. The
// shape-file reader drops edge lines that break it (model/shape_file.h),
// deleteVertex() removes the edges of a deleted vertex, and code that adds
// edges itself must add their vertices first.
#include <string>
#include <vector>

#include "model/lists.h"

namespace model {

class Object_2D {
 public:
  Object_2D();
  virtual ~Object_2D() = default;
  Object_2D(const Object_2D&) = delete;
  Object_2D& operator=(const Object_2D&) = delete;

  // The seven lists, in the order the plug-ins read them.
  Vertex_List Vertices;                ///< geometry vertices
  Edge_List Edges;                     ///< geometry edges
  Composite_List Areas;                ///< areas and holes
  std::vector<std::string> Comments;   ///< task comment lines (not in shape files)
  Vertex_List Nodes;                   ///< mesh nodes (results live here)
  Edge_List MeshEdges;                 ///< mesh edges
  Element_List Elements;               ///< mesh triangles

  /// Empties all lists and the comment, then puts the placeholders back:
  /// vertex (0,0,0), edge (0,0) and a hole at (0,0). Mesh lists stay empty.
  void clear();
  /// Deletes every selected vertex (highest slot first), then compacts the
  /// vertex and edge lists.
  void deleteSelectedVertices();
  /// Deletes every selected edge and compacts the edge list.
  void deleteSelectedEdges();
  /// Appends an area point at (x, y) as the areas window places it: not a
  /// hole, named "Без имени", no material, grey. Returns its slot.
  int addNewArea(long double x, long double y);
  /// Deletes vertex k and every edge that ends at it, renumbers the other
  /// edges and compacts the vertex list (the edge list is left to the caller).
  void deleteVertex(int k);
  /// Reads one real per mesh node (1..Count-1, one per line) into result
  /// `slot` (1..36). Returns false and changes nothing when the slot is out
  /// of range, the file cannot be opened, or it holds too few numbers, a
  /// line that is not a number, or a line longer than 1 MiB.
  bool loadNodalResult(const std::string& fileName, int slot);
};

}  // namespace model
