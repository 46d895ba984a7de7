// Node ordering on small graphs, with the orders derived by hand from the
// root finder and the Cuthill-McKee rules.
#include "fem/rcm.h"

#include <gtest/gtest.h>

#include "fem/exchange_files.h"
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
  fem::SolverInput deck = fem::rectangleDeck({0.0, 0.0, 3.0, 2.0, 5, 4}, fem::pzt4());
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
