#pragma once
// The deck's tables: what one run reads from the exchange files and what the
// deck writers write. All indices are 0-based in memory (files are 1-based);
// -1 stands for "none".
//
// Mesh: corner nodes 0..NCORN-1 come from the node file; completion (by the
// solver library) gives edge i the midside node NCORN+i, so NFULL = NCORN +
// NEDGE. A triangle is three edge numbers; its six nodes are the nodes of
// those edges.
#include <array>
#include <vector>

namespace exchange {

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

/// One material (one non-hole area) of the deck.
struct MaterialInput {
  std::array<bool, 6> MFLAG{};  ///< DOF kinds 1..6 (Ux, Uy, Uz, Phi, Psi, Thau)
  double angle = 0.0;           ///< rotation about axis 2, radians
  double density = 0.0;
  double C[6][6] = {};
  double e[3][6] = {};
  double eps[3][3] = {};
};

/// One geometry-edge record: a row of the edge-kinds file and of the
/// edge-values file. Mesh edges refer to it through their boundary record.
struct EdgeRecord {
  int start = -1;  ///< geometry start vertex (= mesh node), column 1
  int end = -1;    ///< geometry end vertex, column 2
  int group = 0;   ///< electrode group number, column 3 (0 = none)
  /// Prescribed-value flags for u, v, phi (columns 4-6; phi 2 = electrode).
  std::array<int, 3> prescribed{};
  /// Load flags for normal stress, tangential stress, surface charge (7-9).
  std::array<int, 3> load{};
  /// Value pairs (start, end): normal displacement, tangential displacement,
  /// potential, normal stress, tangential stress, surface charge.
  std::array<double, 12> values{};
};

/// One node-condition record (point-condition kinds and values files).
struct NodeRecord {
  int node = -1;
  std::array<int, 2> dispKind{};   ///< 0 none, 1 u/v given, 2 normal/tangential
  std::array<int, 2> forceKind{};  ///< 0 none, 1 Fx/Fy, 2 Fn/Ft
  std::array<double, 2> disp{};
  std::array<double, 2> force{};
  double c = 1.0;  ///< cosine of the local normal
  double s = 0.0;  ///< sine of the local normal
};

struct Conditions {
  std::vector<EdgeRecord> edges;
  std::vector<NodeRecord> nodes;
};


}  // namespace exchange
