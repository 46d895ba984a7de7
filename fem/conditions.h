#pragma once
// Boundary-condition records of the exchange files (0-based node numbers).
#include <array>
#include <vector>

namespace fem {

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

}  // namespace fem
