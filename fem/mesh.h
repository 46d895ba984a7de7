#pragma once
// The solver's mesh tables. All indices are 0-based in memory (files and logs
// are 1-based); -1 stands for "none".
//
// Corner nodes 0..NCORN-1 come from the node file; completion gives edge i
// the midside node NCORN+i, so NFULL = NCORN + NEDGE. A triangle is three
// edge numbers; its six nodes are the nodes of those edges.
#include <array>
#include <vector>

namespace fem {

struct Mesh {
  int NCORN = 0;  ///< corner nodes
  int NEDGE = 0;  ///< mesh edges (one midside node each)
  int NELEM = 0;  ///< triangles
  int NFULL = 0;  ///< all nodes after completion (NCORN before it)
  /// Node coordinates, row-major NFULL x 3 (x or r, y or z, third column 0).
  std::vector<double> COORD;
  /// Per edge: node a, node b, midside node (-1 until completion),
  /// boundary-edge record (-1 for none).
  std::vector<std::array<int, 4>> EDGE;
  /// Per triangle: its three edges and the boundary flag (non-zero when a
  /// side carries a boundary record).
  std::vector<std::array<int, 4>> ELEM;
  /// Material of each triangle.
  std::vector<int> EMAT;

  double x(int node) const { return COORD[3 * node]; }
  double y(int node) const { return COORD[3 * node + 1]; }
};

/// Compressed adjacency (node or DOF level): the neighbours of item i are
/// list[index[i]] .. list[index[i+1]-1], ascending, never i itself.
struct Adjacency {
  std::vector<long long> index;  ///< size n+1, index[0] = 0
  std::vector<int> list;
  int size() const { return static_cast<int>(index.size()) - 1; }
  int degree(int i) const { return static_cast<int>(index[i + 1] - index[i]); }
};

}  // namespace fem
