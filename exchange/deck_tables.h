#pragma once
// The deck's tables: what one run reads from the exchange files and what the
// deck writer writes. All indices are 0-based in memory (files are 1-based);
// -1 stands for "none".
//
// Mesh: corner nodes 0..NCORN-1 come from the node file; completion (by the
// solver library) gives edge i the midside node NCORN+i, so NFULL = NCORN +
// NEDGE. A triangle is three edge numbers; its six nodes are the nodes of
// those edges.
//
// The tables take the type of their reals as a parameter: the solver
// programs read the deck into double tables (Mesh, MaterialInput, ...); the
// plug-ins fill long double tables from the interactive model, whose values
// are long double, so that the deck writer puts every digit of them into the
// 21-column R form.
#include <array>
#include <vector>

namespace exchange {

template <class Real>
struct MeshOf {
  int NCORN = 0;  ///< corner nodes
  int NEDGE = 0;  ///< mesh edges (one midside node each)
  int NELEM = 0;  ///< triangles
  int NFULL = 0;  ///< all nodes after completion (NCORN before it)
  /// Node coordinates, row-major NFULL x 3 (x or r, y or z, third column 0).
  std::vector<Real> COORD;
  /// Per edge: node a, node b, midside node (-1 until completion),
  /// boundary-edge record (-1 for none).
  std::vector<std::array<int, 4>> EDGE;
  /// Per triangle: its three edges and the boundary flag (non-zero when a
  /// side carries a boundary record).
  std::vector<std::array<int, 4>> ELEM;
  /// Material of each triangle.
  std::vector<int> EMAT;

  Real x(int node) const { return COORD[3 * node]; }
  Real y(int node) const { return COORD[3 * node + 1]; }
};
using Mesh = MeshOf<double>;

/// One material (one non-hole area) of the deck.
template <class Real>
struct MaterialOf {
  std::array<bool, 6> MFLAG{};  ///< DOF kinds 1..6 (Ux, Uy, Uz, Phi, Psi, Thau)
  Real angle = 0.0;             ///< rotation about axis 2, radians
  Real density = 0.0;
  Real C[6][6] = {};
  Real e[3][6] = {};
  Real eps[3][3] = {};
};
using MaterialInput = MaterialOf<double>;

/// One geometry-edge record: a row of the edge-kinds file and of the
/// edge-values file. Mesh edges refer to it through their boundary record.
template <class Real>
struct EdgeRecordOf {
  int start = -1;  ///< geometry start vertex (= mesh node), column 1
  int end = -1;    ///< geometry end vertex, column 2
  int group = 0;   ///< electrode group number, column 3 (0 = none)
  /// Prescribed-value flags for u, v, phi (columns 4-6; phi 2 = electrode).
  std::array<int, 3> prescribed{};
  /// Load flags for normal stress, tangential stress, surface charge (7-9).
  std::array<int, 3> load{};
  /// Value pairs (start, end): normal displacement, tangential displacement,
  /// potential, normal stress, tangential stress, surface charge.
  std::array<Real, 12> values{};
};
using EdgeRecord = EdgeRecordOf<double>;

/// One node-condition record (point-condition kinds and values files).
template <class Real>
struct NodeRecordOf {
  int node = -1;
  std::array<int, 2> dispKind{};   ///< 0 none, 1 u/v given, 2 normal/tangential
  std::array<int, 2> forceKind{};  ///< 0 none, 1 Fx/Fy, 2 Fn/Ft
  std::array<Real, 2> disp{};
  std::array<Real, 2> force{};
  Real c = 1.0;  ///< cosine of the local normal
  Real s = 0.0;  ///< sine of the local normal
};
using NodeRecord = NodeRecordOf<double>;

template <class Real>
struct ConditionsOf {
  std::vector<EdgeRecordOf<Real>> edges;
  std::vector<NodeRecordOf<Real>> nodes;
};
using Conditions = ConditionsOf<double>;

}  // namespace exchange
