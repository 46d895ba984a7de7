#include "fem/rcm.h"

#include <algorithm>

namespace fem {
namespace {

/// Breadth-first level structure of the unnumbered nodes reachable from
/// root. levels holds the nodes, levelStart the start of each level (plus
/// one entry past the end). `seen` is scratch, all false on entry and exit.
struct LevelStructure {
  std::vector<int> nodes;
  std::vector<int> levelStart;
  int count() const { return static_cast<int>(nodes.size()); }
  int depth() const { return static_cast<int>(levelStart.size()) - 1; }
};

void rootedLevels(const Adjacency& adj, int root, const std::vector<char>& numbered,
                  std::vector<char>& seen, LevelStructure& ls) {
  ls.nodes.clear();
  ls.levelStart.clear();
  ls.nodes.push_back(root);
  seen[root] = 1;
  std::size_t begin = 0;
  while (begin < ls.nodes.size()) {
    ls.levelStart.push_back(static_cast<int>(begin));
    const std::size_t end = ls.nodes.size();
    for (std::size_t i = begin; i < end; ++i) {
      const int v = ls.nodes[i];
      for (long long k = adj.index[v]; k < adj.index[v + 1]; ++k) {
        const int w = adj.list[k];
        if (!numbered[w] && !seen[w]) {
          seen[w] = 1;
          ls.nodes.push_back(w);
        }
      }
    }
    begin = end;
  }
  ls.levelStart.push_back(static_cast<int>(ls.nodes.size()));
  for (int v : ls.nodes) seen[v] = 0;
}

int unnumberedDegree(const Adjacency& adj, int v, const std::vector<char>& numbered) {
  int degree = 0;
  for (long long k = adj.index[v]; k < adj.index[v + 1]; ++k) degree += !numbered[adj.list[k]];
  return degree;
}

int pseudoPeripheralRoot(const Adjacency& adj, int root, const std::vector<char>& numbered,
                         std::vector<char>& seen, LevelStructure& ls) {
  rootedLevels(adj, root, numbered, seen, ls);
  int nlvl = ls.depth();
  const int ccsize = ls.count();
  if (nlvl == 1 || nlvl == ccsize) return root;
  for (;;) {
    const int jstrt = ls.levelStart[nlvl - 1];
    int mindeg = ccsize;
    root = ls.nodes[jstrt];
    if (ccsize - 1 != jstrt) {
      for (int j = jstrt; j < ccsize; ++j) {
        const int node = ls.nodes[j];
        const int degree = unnumberedDegree(adj, node, numbered);
        if (degree < mindeg) {
          root = node;
          mindeg = degree;
        }
      }
    }
    rootedLevels(adj, root, numbered, seen, ls);
    const int nunlvl = ls.depth();
    if (nunlvl <= nlvl) return root;
    nlvl = nunlvl;
    if (nlvl >= ccsize) return root;
  }
}

}  // namespace

std::vector<int> reverseCuthillMcKee(const Adjacency& adj) {
  const int n = adj.size();
  std::vector<int> perm(n);
  std::vector<char> numbered(n, 0), seen(n, 0);
  std::vector<int> degree(n, 0);
  LevelStructure ls;
  int num = 0;
  for (int i = 0; i < n && num < n; ++i) {
    if (numbered[i]) continue;
    const int root = pseudoPeripheralRoot(adj, i, numbered, seen, ls);
    // Degrees counted when the component starts (the level structure of
    // the root covers the component).
    rootedLevels(adj, root, numbered, seen, ls);
    for (int v : ls.nodes) degree[v] = unnumberedDegree(adj, v, numbered);
    const int first = num;
    perm[num] = root;
    numbered[root] = 1;
    int last = num;  // last position filled
    for (int pos = first; pos <= last; ++pos) {
      const int v = perm[pos];
      const int fnbr = last + 1;
      for (long long k = adj.index[v]; k < adj.index[v + 1]; ++k) {
        const int w = adj.list[k];
        if (!numbered[w]) {
          numbered[w] = 1;
          perm[++last] = w;
        }
      }
      // Stable insertion sort of the nodes just appended, by degree.
      for (int k = fnbr + 1; k <= last; ++k) {
        const int node = perm[k];
        int l = k - 1;
        while (l >= fnbr && degree[perm[l]] > degree[node]) {
          perm[l + 1] = perm[l];
          --l;
        }
        perm[l + 1] = node;
      }
    }
    std::reverse(perm.begin() + first, perm.begin() + last + 1);
    num = last + 1;
  }
  return perm;
}

std::vector<int> inversePermutation(const std::vector<int>& perm) {
  std::vector<int> invp(perm.size());
  for (std::size_t i = 0; i < perm.size(); ++i) invp[perm[i]] = static_cast<int>(i);
  return invp;
}

}  // namespace fem
