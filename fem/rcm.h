#pragma once
// Reverse Cuthill-McKee ordering with the George-Liu pseudo-peripheral root
// finder, one connected component after the other.
//
// Components are started at the lowest unnumbered node. The root finder
// repeatedly moves to the node of the last level (first one of least
// unnumbered degree, in level order) while that lengthens the level
// structure. Cuthill-McKee then numbers breadth-first from the root; the
// nodes appended for one parent are sorted by degree (number of neighbours
// unnumbered when the component started) with a stable insertion sort; the
// component's order is finally reversed. Ties follow the ascending
// neighbour lists, so the result is fully determined by the adjacency.
#include <vector>

#include "fem/mesh.h"

namespace fem {

/// Returns PERM with PERM[new] = old (0-based).
std::vector<int> reverseCuthillMcKee(const Adjacency& adjacency);

/// INVP[old] = new for a permutation PERM[new] = old.
std::vector<int> inversePermutation(const std::vector<int>& perm);

}  // namespace fem
