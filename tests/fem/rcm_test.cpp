// Node ordering on small graphs, with the orders derived by hand from the
// root finder and the Cuthill-McKee rules.
#include "fem/rcm.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <numeric>
#include <random>

#include "exchange/deck.h"
#include "fem/mesh_completion.h"
#include "fem/rectangle_deck.h"

namespace {

fem::Adjacency graph(int n, const std::vector<std::pair<int, int>>& edges) {
  std::vector<std::vector<int>> nb(n);
  for (auto [a, b] : edges) {
    nb[a].push_back(b);
    nb[b].push_back(a);
  }
  fem::Adjacency adj;
  adj.index.push_back(0);
  for (auto& l : nb) {
    std::sort(l.begin(), l.end());
    adj.list.insert(adj.list.end(), l.begin(), l.end());
    adj.index.push_back(static_cast<long long>(adj.list.size()));
  }
  return adj;
}

struct OrderCase {
  const char* name;
  int n;
  std::vector<std::pair<int, int>> edges;
  std::vector<int> perm;
};

class Rcm : public ::testing::TestWithParam<OrderCase> {};

TEST_P(Rcm, GivesTheHandDerivedOrder) {
  EXPECT_EQ(fem::reverseCuthillMcKee(graph(GetParam().n, GetParam().edges)), GetParam().perm);
}

INSTANTIATE_TEST_SUITE_P(
    Graphs, Rcm,
    ::testing::Values(
        // A path is numbered from its end: root 0 already spans all levels.
        OrderCase{"Path", 4, {{0, 1}, {1, 2}, {2, 3}}, {3, 2, 1, 0}},
        // Component {0, 2} first (it holds node 0), then the triangle
        // {1, 3, 4}: its last level {3, 4} ties at degree 2, so 3 is the root.
        OrderCase{"TwoComponents", 5, {{0, 2}, {1, 3}, {3, 4}, {1, 4}}, {2, 0, 4, 1, 3}},
        // From 0 the last level is {4}; from 4 it is {1, 3} (tie, 1 first);
        // from 1 no more levels. Appended for 0: 2 (degree 2) and 3 (degree
        // 1) are sorted to 3, 2. Order 1 0 3 2 4, reversed.
        OrderCase{"TiesByDegree", 5, {{0, 1}, {0, 2}, {0, 3}, {2, 4}}, {4, 2, 3, 0, 1}},
        OrderCase{"IsolatedNodes", 3, {}, {0, 1, 2}}),
    [](const auto& info) { return std::string(info.param.name); });

// The published subroutines (GENRCM, FNROOT, ROOTLS, DEGREE, RCM) written
// out with 1-based arrays and the MASK convention (1 = not yet numbered),
// as an independent reference for the ordering of whole meshes.
struct Sparspak {
  int n;
  std::vector<int> xadj, adjncy, mask, xls;

  explicit Sparspak(const fem::Adjacency& adj) : n(adj.size()) {
    xadj.assign(n + 2, 1);
    adjncy.assign(adj.list.size() + 1, 0);
    for (int i = 1; i <= n + 1; ++i) xadj[i] = static_cast<int>(adj.index[i - 1]) + 1;
    for (std::size_t k = 0; k < adj.list.size(); ++k) adjncy[k + 1] = adj.list[k] + 1;
    mask.assign(n + 1, 1);
    xls.assign(n + 2, 0);
  }

  // ls is 1-based through ls[0..]: ls[i - 1] holds LS(i).
  void rootls(int root, int& nlvl, int* ls) {
    mask[root] = 0;
    ls[0] = root;
    nlvl = 0;
    int lvlend = 0, ccsize = 1;
    for (;;) {
      const int lbegin = lvlend + 1;
      lvlend = ccsize;
      xls[++nlvl] = lbegin;
      for (int i = lbegin; i <= lvlend; ++i) {
        const int node = ls[i - 1];
        for (int j = xadj[node]; j < xadj[node + 1]; ++j) {
          const int nbr = adjncy[j];
          if (mask[nbr] == 0) continue;
          ls[ccsize++] = nbr;
          mask[nbr] = 0;
        }
      }
      if (ccsize - lvlend <= 0) break;
    }
    xls[nlvl + 1] = lvlend + 1;
    for (int i = 0; i < ccsize; ++i) mask[ls[i]] = 1;
  }

  void fnroot(int& root, int* ls) {
    int nlvl = 0;
    rootls(root, nlvl, ls);
    const int ccsize = xls[nlvl + 1] - 1;
    if (nlvl == 1 || nlvl == ccsize) return;
    for (;;) {
      const int jstrt = xls[nlvl];
      int mindeg = ccsize;
      root = ls[jstrt - 1];
      if (ccsize != jstrt)
        for (int j = jstrt; j <= ccsize; ++j) {
          const int node = ls[j - 1];
          int ndeg = 0;
          for (int k = xadj[node]; k < xadj[node + 1]; ++k) ndeg += mask[adjncy[k]] > 0;
          if (ndeg >= mindeg) continue;
          root = node;
          mindeg = ndeg;
        }
      int nunlvl = 0;
      rootls(root, nunlvl, ls);
      if (nunlvl <= nlvl) return;
      nlvl = nunlvl;
      if (nlvl >= ccsize) return;
    }
  }

  void rcm(int root, int* perm, int& ccsize) {
    // DEGREE: unnumbered neighbours of every node of the component.
    std::vector<int> deg(n + 1, 0);
    std::vector<char> seen(n + 1, 0);
    std::vector<int> ls = {root};
    seen[root] = 1;
    for (std::size_t i = 0; i < ls.size(); ++i) {
      const int node = ls[i];
      for (int j = xadj[node]; j < xadj[node + 1]; ++j) {
        const int nbr = adjncy[j];
        if (mask[nbr] == 0) continue;
        ++deg[node];
        if (!seen[nbr]) seen[nbr] = 1, ls.push_back(nbr);
      }
    }
    ccsize = static_cast<int>(ls.size());
    mask[root] = 0;
    perm[0] = root;
    if (ccsize <= 1) return;
    int lvlend = 0, lnbr = 1;
    while (lnbr > lvlend) {
      const int lbegin = lvlend + 1;
      lvlend = lnbr;
      for (int i = lbegin; i <= lvlend; ++i) {
        const int node = perm[i - 1];
        const int fnbr = lnbr + 1;
        for (int j = xadj[node]; j < xadj[node + 1]; ++j) {
          const int nbr = adjncy[j];
          if (mask[nbr] == 0) continue;
          mask[nbr] = 0;
          perm[lnbr++] = nbr;
        }
        if (fnbr >= lnbr) continue;
        for (int k = fnbr + 1; k <= lnbr; ++k) {
          const int nbr = perm[k - 1];
          int l = k - 1;
          while (l >= fnbr && deg[perm[l - 1]] > deg[nbr]) {
            perm[l] = perm[l - 1];
            --l;
          }
          perm[l] = nbr;
        }
      }
    }
    std::reverse(perm, perm + ccsize);
  }

  std::vector<int> genrcm() {
    std::vector<int> perm(n + 1, 0);
    int num = 1;
    for (int i = 1; i <= n && num <= n; ++i) {
      if (mask[i] == 0) continue;
      int root = i, ccsize = 0;
      fnroot(root, perm.data() + num - 1);
      rcm(root, perm.data() + num - 1, ccsize);
      num += ccsize;
    }
    std::vector<int> zeroBased(n);
    for (int k = 0; k < n; ++k) zeroBased[k] = perm[k] - 1;
    return zeroBased;
  }
};

TEST(Rcm, WholeMeshesAreOrderedAsThePublishedSubroutinesOrderThem) {
  std::mt19937 rng(7);
  for (const auto& spec :
       {fem::RectangleSpec{0.0, 0.0, 3.0, 2.0, 5, 4}, fem::RectangleSpec{0.0, 0.0, 1.0, 1.0, 1, 1},
        fem::RectangleSpec{0.0, 0.0, 4.0, 1.0, 12, 3}})
    for (int shuffle = 0; shuffle < 4; ++shuffle) {
      exchange::SolverInput deck = fem::rectangleDeck(spec, fem::pzt4());
      fem::Mesh& mesh = deck.mesh;
      if (shuffle > 0) {
        // Renumber the corner nodes at random (ties then fall differently).
        std::vector<int> order(mesh.NCORN);
        std::iota(order.begin(), order.end(), 0);
        std::shuffle(order.begin(), order.end(), rng);
        std::vector<double> coord(mesh.COORD.size());
        for (int n = 0; n < mesh.NCORN; ++n)
          for (int c = 0; c < 3; ++c) coord[3 * order[n] + c] = mesh.COORD[3 * n + c];
        mesh.COORD = coord;
        for (auto& e : mesh.EDGE) e[0] = order[e[0]], e[1] = order[e[1]];
      }
      fem::completeMesh(mesh);
      const fem::Adjacency adj = fem::nodeAdjacency(mesh);
      EXPECT_EQ(fem::reverseCuthillMcKee(adj), Sparspak(adj).genrcm())
          << spec.nx << " x " << spec.ny << ", shuffle " << shuffle;
    }
}

TEST(NodeAdjacency, OneTriangleHasSixNodesEachWithFiveNeighbours) {
  fem::Mesh mesh;
  mesh.NCORN = mesh.NFULL = 3;
  mesh.COORD = {0, 0, 0, 1, 0, 0, 0, 1, 0};
  mesh.NEDGE = 3;
  mesh.EDGE = {{0, 1, -1, -1}, {1, 2, -1, -1}, {2, 0, -1, -1}};
  mesh.NELEM = 1;
  mesh.ELEM = {{0, 1, 2, 0}};
  mesh.EMAT = {0};
  fem::completeMesh(mesh);
  EXPECT_EQ(mesh.NFULL, 6);
  EXPECT_EQ(mesh.EDGE[1][2], 4);
  EXPECT_DOUBLE_EQ(mesh.x(4), 0.5);
  EXPECT_DOUBLE_EQ(mesh.y(4), 0.5);
  const fem::Adjacency adj = fem::nodeAdjacency(mesh);
  EXPECT_EQ(adj.index.back(), 30);  // XADJ(7) = 31 in the 1-based log
  EXPECT_EQ(std::vector<int>(adj.list.begin(), adj.list.begin() + 5),
            (std::vector<int>{1, 2, 3, 4, 5}));
  EXPECT_EQ(fem::triangleNodes(mesh, 0), (std::array<int, 6>{0, 1, 2, 3, 4, 5}));
}

TEST(NodeAdjacency, ClockwiseEdgesStillGiveCounterClockwiseCorners) {
  fem::Mesh mesh;
  mesh.NCORN = 3;
  mesh.COORD = {0, 0, 0, 0, 1, 0, 1, 0, 0};  // node 1 above node 0, node 2 right
  mesh.NEDGE = 3;
  mesh.EDGE = {{0, 1, -1, -1}, {1, 2, -1, -1}, {2, 0, -1, -1}};
  mesh.NELEM = 1;
  mesh.ELEM = {{0, 1, 2, 0}};
  fem::completeMesh(mesh);
  // Corners 0, 2, 1; midsides of 0-2 (edge 2), 2-1 (edge 1), 1-0 (edge 0).
  EXPECT_EQ(fem::triangleNodes(mesh, 0), (std::array<int, 6>{0, 2, 1, 5, 4, 3}));
}

TEST(NodeAdjacency, SameListsAsScanningAllTrianglesPerNode) {
  exchange::SolverInput deck = fem::rectangleDeck({0.0, 0.0, 3.0, 2.0, 5, 4}, fem::pzt4());
  fem::completeMesh(deck.mesh);
  const fem::Mesh& mesh = deck.mesh;
  const fem::Adjacency adj = fem::nodeAdjacency(mesh);
  // Reference: for each node, scan every triangle; collect the nodes of the
  // three edges of those that contain it, each once, sorted.
  for (int n = 0; n < mesh.NFULL; ++n) {
    std::vector<int> expected;
    for (int t = 0; t < mesh.NELEM; ++t) {
      std::vector<int> nodes;
      for (int k = 0; k < 3; ++k)
        for (int j = 0; j < 3; ++j) nodes.push_back(mesh.EDGE[mesh.ELEM[t][k]][j]);
      if (std::find(nodes.begin(), nodes.end(), n) == nodes.end()) continue;
      for (int v : nodes)
        if (v != n && std::find(expected.begin(), expected.end(), v) == expected.end())
          expected.push_back(v);
    }
    std::sort(expected.begin(), expected.end());
    const std::vector<int> got(adj.list.begin() + adj.index[n],
                               adj.list.begin() + adj.index[n + 1]);
    EXPECT_EQ(got, expected) << "node " << n;
  }
}

}  // namespace
