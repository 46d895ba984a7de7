#include "fem/boundary_conditions.h"

#include <gtest/gtest.h>

#include "fem/mesh_completion.h"
#include "fem/rectangle_deck.h"

namespace {

TEST(EdgePositions, FollowTheGeometryEdgeFromItsStartVertex) {
  exchange::SolverInput deck = fem::rectangleDeck({0.0, 0.0, 3.0, 1.0, 3, 2}, fem::pzt4());
  fem::completeMesh(deck.mesh);
  const auto pos = fem::edgePositions(deck.mesh, deck.conditions);
  const fem::Mesh& mesh = deck.mesh;
  int checked = 0;
  for (int e = 0; e < mesh.NEDGE; ++e) {
    const int o = mesh.EDGE[e][3];
    if (o < 0) continue;
    for (int k = 0; k < 2; ++k) {
      const double x = mesh.x(mesh.EDGE[e][k]), y = mesh.y(mesh.EDGE[e][k]);
      // Bottom runs left to right, right side upwards, top right to left,
      // left side downwards.
      const double expected[4] = {x / 3.0, y / 1.0, (3.0 - x) / 3.0, (1.0 - y) / 1.0};
      EXPECT_NEAR(pos[e][k], expected[o], 1e-15) << "edge " << e << " record " << o;
      ++checked;
    }
  }
  EXPECT_EQ(checked, 2 * (3 + 2 + 3 + 2));
}

TEST(EdgePositions, WithoutAKnownStartVertexEachMeshEdgeRunsFromZeroToOne) {
  exchange::SolverInput deck = fem::rectangleDeck({0.0, 0.0, 2.0, 1.0, 2, 1}, fem::pzt4());
  deck.conditions.edges[0].start = -1;
  fem::completeMesh(deck.mesh);
  const auto pos = fem::edgePositions(deck.mesh, deck.conditions);
  for (int e = 0; e < deck.mesh.NEDGE; ++e)
    if (deck.mesh.EDGE[e][3] == 0) { EXPECT_EQ(pos[e], (std::array<double, 2>{0.0, 1.0})); }
}

}  // namespace
