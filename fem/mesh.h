#pragma once
// The solver's mesh tables: the deck's mesh (exchange/deck_tables.h) and the
// compressed adjacency built from it. Indices are 0-based in memory.
#include <array>
#include <vector>

#include "exchange/deck_tables.h"

namespace fem {

using exchange::Mesh;

/// Compressed adjacency (node or DOF level): the neighbours of item i are
/// list[index[i]] .. list[index[i+1]-1], ascending, never i itself.
struct Adjacency {
  std::vector<long long> index;  ///< size n+1, index[0] = 0
  std::vector<int> list;
  int size() const { return static_cast<int>(index.size()) - 1; }
  int degree(int i) const { return static_cast<int>(index[i + 1] - index[i]); }
};

}  // namespace fem
