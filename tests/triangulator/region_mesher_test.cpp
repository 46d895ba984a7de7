// Meshes of domains with known answers: areas, boundary marks, node
// numbering, holes, several areas, curved edges, size and angle bounds.
#include "triangulator/region_mesher.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>

#include "mesh_checks.h"
#include "test_domains.h"
#include "triangulator/bezier_curve.h"

namespace mesher::testing {
namespace {

double totalArea(const PlainMesh& m) {
  double sum = 0;
  for (const auto& t : m.triangles) sum += signedArea(m, t);
  return sum;
}

PlainMesh meshOrFail(const PlanarDomain& d, MeshOptions options = {}) {
  MeshOutcome out = meshDomain(d, options);
  EXPECT_FALSE(out.failure) << out.failure->text;
  EXPECT_EQ(structuralFault(out.mesh, d), "");
  EXPECT_EQ(markFault(out.mesh, d), "");
  return out.mesh;
}

TEST(RegionMesher, UnitSquareCoversItsAreaWithCornersFirstAndSidesMarked) {
  const PlanarDomain d = unitSquare(0.01);
  const PlainMesh m = meshOrFail(d);
  EXPECT_NEAR(totalArea(m), 1.0, 1e-12);
  // Nodes 0..3 (model nodes 1..4) are the corners.
  const Point corners[4] = {{0, 0}, {1, 0}, {1, 1}, {0, 1}};
  for (int i = 0; i < 4; ++i) {
    EXPECT_EQ(m.nodes[static_cast<std::size_t>(i)].x, corners[i].x);
    EXPECT_EQ(m.nodes[static_cast<std::size_t>(i)].y, corners[i].y);
  }
  // Edge k runs from corner k to corner k+1: bottom 1, right 2, top 3, left 4.
  auto sideOf = [](const Point& a, const Point& b) {
    if (a.y == 0 && b.y == 0) return 1;
    if (a.x == 1 && b.x == 1) return 2;
    if (a.y == 1 && b.y == 1) return 3;
    if (a.x == 0 && b.x == 0) return 4;
    return 0;
  };
  const std::vector<int> use = edgeUse(m);
  int rimEdges = 0;
  for (std::size_t e = 0; e < m.edges.size(); ++e) {
    const auto& edge = m.edges[e];
    const int side = sideOf(m.nodes[static_cast<std::size_t>(edge.a)],
                            m.nodes[static_cast<std::size_t>(edge.b)]);
    EXPECT_EQ(edge.mark, side) << "edge " << e;
    EXPECT_EQ(use[e] == 1, side != 0) << "edge " << e;
    rimEdges += side != 0;
  }
  EXPECT_GE(rimEdges, 4);
  for (const auto& t : m.triangles) EXPECT_EQ(t.region, 1);
}

// A strip one cell high whose long sides are chains of 50,024 short edges:
// its boundary alone is a mesh of right triangles, so the mesh keeps its
// 100,050 boundary nodes and adds none.
TEST(RegionMesher, LongStripOfManyShortEdgesKeepsItsBoundaryNodes) {
  constexpr int kCells = 50024;
  const double d = 1e-5;
  std::vector<Point> corners;
  for (int i = 0; i <= kCells; ++i) corners.push_back({0.01 + i * d, 0});
  for (int i = kCells; i >= 0; --i) corners.push_back({0.01 + i * d, d});
  PlanarDomain domain;
  addPolygon(domain, corners);
  domain.seeds.push_back(area(0.01 + d / 2, d / 2, 0.0));
  const MeshOutcome out = meshDomain(domain, {});
  ASSERT_FALSE(out.failure) << out.failure->text;
  const PlainMesh& m = out.mesh;
  EXPECT_EQ(structuralFault(m, domain), "");
  int marked = 0;
  for (const auto& e : m.edges) marked += e.mark != 0;
  EXPECT_EQ(marked, 2 * kCells + 2);
  EXPECT_EQ(m.nodes.size(), 2u * (kCells + 1));
  EXPECT_EQ(m.triangles.size(), 2u * kCells);
  EXPECT_NEAR(totalArea(m), kCells * d * d, 1e-9 * kCells * d * d);
}

TEST(RegionMesher, SquareWithHoleLeavesTheHoleEmpty) {
  const PlanarDomain d = squareWithHole(0.05);
  const PlainMesh m = meshOrFail(d);
  EXPECT_NEAR(totalArea(m), 16.0 - 1.0, 1e-12);
  for (const auto& t : m.triangles) {
    const Point c = centroid(m, t);
    EXPECT_FALSE(c.x > 1 && c.x < 2 && c.y > 1 && c.y < 2) << c.x << " " << c.y;
  }
  // Every rim edge of the hole carries one of the hole's edge ids 5..8.
  const std::vector<int> use = edgeUse(m);
  int holeRim = 0;
  for (std::size_t e = 0; e < m.edges.size(); ++e) {
    const Point& a = m.nodes[static_cast<std::size_t>(m.edges[e].a)];
    const Point& b = m.nodes[static_cast<std::size_t>(m.edges[e].b)];
    const bool onHole = std::max({a.x, b.x, a.y, b.y}) <= 2 && std::min({a.x, b.x, a.y, b.y}) >= 1;
    if (!onHole || use[e] != 1) continue;
    ++holeRim;
    EXPECT_GE(m.edges[e].mark, 5);
    EXPECT_LE(m.edges[e].mark, 8);
  }
  EXPECT_GE(holeRim, 4);
}

TEST(RegionMesher, TwoAreasGetTheirNumbersAndTheSharedEdgeIsMarked) {
  int cut = 0;
  const PlanarDomain d = twoAreas(0.01, 0.02, &cut);
  const PlainMesh m = meshOrFail(d);
  double left = 0, right = 0;
  for (const auto& t : m.triangles) {
    const Point c = centroid(m, t);
    // Seeds L, hole, R: L is area 1, R (after the hole) area 2.
    EXPECT_EQ(t.region, c.x < 1 ? 1 : 2) << c.x;
    (c.x < 1 ? left : right) += signedArea(m, t);
  }
  EXPECT_NEAR(left, 1.0, 1e-12);
  EXPECT_NEAR(right, 1.0 - 0.25, 1e-12);
  int interface = 0;
  for (const auto& e : m.edges) {
    const bool onCut = m.nodes[static_cast<std::size_t>(e.a)].x == 1 &&
                       m.nodes[static_cast<std::size_t>(e.b)].x == 1;
    if (onCut) {
      ++interface;
      EXPECT_EQ(e.mark, cut);
    }
  }
  EXPECT_GE(interface, 1);
  const std::vector<int> use = edgeUse(m);
  for (std::size_t e = 0; e < m.edges.size(); ++e) {
    if (m.edges[e].mark != cut) continue;
    EXPECT_EQ(use[e], 2) << "an interface edge is shared by both areas";
  }
}

/// Distance from p to the Bezier curve: dense sampling, then golden-section
/// search around the best sample.
double distanceToCurve(const Point& p, const Point& p0, const BezierShape& s, const Point& p3) {
  auto dist = [&](double t) {
    const Point q = bezierAt(p0, s, p3, t);
    return std::hypot(q.x - p.x, q.y - p.y);
  };
  const int samples = 2000;
  int best = 0;
  for (int k = 1; k <= samples; ++k)
    if (dist(static_cast<double>(k) / samples) < dist(static_cast<double>(best) / samples))
      best = k;
  double lo = std::max(0.0, (best - 1.0) / samples), hi = std::min(1.0, (best + 1.0) / samples);
  const double g = (std::sqrt(5.0) - 1) / 2;
  for (int it = 0; it < 100; ++it) {
    const double a = hi - g * (hi - lo), b = lo + g * (hi - lo);
    if (dist(a) < dist(b))
      hi = b;
    else
      lo = a;
  }
  return dist((lo + hi) / 2);
}

TEST(RegionMesher, BezierDiscPutsEveryBoundaryNodeOnItsCurve) {
  const double r = 2.0;
  const PlanarDomain d = bezierDisc(r, 0.02, 3);
  const MeshOutcome out = meshDomain(d, {});
  ASSERT_FALSE(out.failure) << out.failure->text;
  const PlainMesh& m = out.mesh;
  EXPECT_EQ(structuralFault(m, d), "");
  int rim = 0;
  for (const auto& e : m.edges) {
    if (e.mark == 0) continue;
    ++rim;
    const DomainEdge& g = d.edges[static_cast<std::size_t>(e.mark - 1)];
    const Point& p0 = d.vertices[static_cast<std::size_t>(g.start)].at;
    const Point& p3 = d.vertices[static_cast<std::size_t>(g.end)].at;
    for (int node : {e.a, e.b})
      EXPECT_LT(distanceToCurve(m.nodes[static_cast<std::size_t>(node)], p0, g.bezier, p3),
                1e-9 * r);
  }
  // The rim is fine enough for the size bound: an element of area 0.02 has
  // sides near 0.2, so the circumference 4 pi asks for dozens of pieces.
  EXPECT_GT(rim, 40);
  // The mesh fills the curve: the area lost between chords and arcs is
  // below (2/3) * sagitta * circumference, sagitta <= h^2 / (8 r) with h the
  // longest rim piece.
  double longest = 0;
  for (const auto& e : m.edges)
    if (e.mark != 0)
      longest = std::max(longest, std::hypot(m.nodes[static_cast<std::size_t>(e.a)].x -
                                                 m.nodes[static_cast<std::size_t>(e.b)].x,
                                             m.nodes[static_cast<std::size_t>(e.a)].y -
                                                 m.nodes[static_cast<std::size_t>(e.b)].y));
  const double area = totalArea(m);
  // The four-arc Bezier circle lies within 2.8e-4 r of the true circle.
  const double curveArea = M_PI * r * r;
  EXPECT_LT(area, curveArea * (1 + 6e-4));
  EXPECT_GT(area,
            curveArea * (1 - 6e-4) - (2.0 / 3.0) * (longest * longest / (8 * r)) * 2 * M_PI * r);
}

TEST(RegionMesher, CurvedEdgeIsCutIntoAtLeastApproxStepPlusOnePieces) {
  // A shallow arc over a large element size: only the approximation step
  // asks for pieces.
  PlanarDomain d;
  addPolygon(d, {{0, 0}, {10, 0}, {10, 10}, {0, 10}});
  d.edges[0].isBezier = true;
  d.edges[0].bezier = {{3, -1}, {7, -1}, 12};
  d.seeds.push_back(area(5, 5, 1000));
  const PlainMesh m = meshOrFail(d);
  int pieces = 0;
  for (const auto& e : m.edges) pieces += e.mark == 1;
  EXPECT_GE(pieces, 13);
}

struct SizeCase {
  double maxLeft, maxRight, defaultArea;
};

class PerAreaSize : public ::testing::TestWithParam<SizeCase> {};

TEST_P(PerAreaSize, EveryElementRespectsItsOwnAreasBound) {
  const SizeCase c = GetParam();
  const PlanarDomain d = twoAreas(c.maxLeft, c.maxRight, nullptr);
  MeshOptions options;
  options.defaultMaxArea = c.defaultArea;
  const PlainMesh m = meshOrFail(d, options);
  const double bound[3] = {0, c.maxLeft > 0 ? c.maxLeft : c.defaultArea,
                           c.maxRight > 0 ? c.maxRight : c.defaultArea};
  double largest[3] = {0, 0, 0};
  int count[3] = {0, 0, 0};
  for (const auto& t : m.triangles) {
    largest[t.region] = std::max(largest[t.region], signedArea(m, t));
    ++count[t.region];
  }
  for (int r = 1; r <= 2; ++r) EXPECT_LE(largest[r], bound[r] * (1 + 1e-12)) << "area " << r;
  // Each area needs at least (its area / its bound) elements; the finer
  // one is not coarsened by the coarser one.
  EXPECT_GE(count[1], static_cast<int>(1.0 / bound[1]));
  EXPECT_GE(count[2], static_cast<int>(0.75 / bound[2]));
}

INSTANTIATE_TEST_SUITE_P(Bounds, PerAreaSize,
                         ::testing::Values(SizeCase{0.002, 0.05, 1}, SizeCase{0.05, 0.002, 1},
                                           SizeCase{0, 0.01, 0.004}, SizeCase{0.003, -1, 0.03}));

class MinimumAngle : public ::testing::TestWithParam<double> {};

TEST_P(MinimumAngle, NoElementHasASmallerAngle) {
  PlanarDomain d = squareWithHole(0.05);
  MeshOptions options;
  options.minAngleDeg = GetParam();
  const PlainMesh m = meshOrFail(d, options);
  for (const auto& t : m.triangles) EXPECT_GE(smallestAngleDeg(m, t), GetParam() - 1e-6);
}

INSTANTIATE_TEST_SUITE_P(Bounds, MinimumAngle, ::testing::Values(10.0, 20.7, 30.0));

TEST(RegionMesher, RegionWithoutAreaPointStaysEmpty) {
  // An inner square without a point of its own is neither meshed nor an error.
  PlanarDomain d = squareWithHole(0.5);
  d.seeds.pop_back();
  const PlainMesh m = meshOrFail(d);
  EXPECT_NEAR(totalArea(m), 15.0, 1e-12);
}

TEST(RegionMesher, VertexOnAnEdgeAndAnIsolatedInnerVertexBecomeNodes) {
  PlanarDomain d = unitSquare(0.05);
  d.vertices.push_back({{0.5, 0.0}, 5});  // on edge 1
  d.vertices.push_back({{0.3, 0.6}, 6});  // alone inside
  const PlainMesh m = meshOrFail(d);
  EXPECT_NEAR(totalArea(m), 1.0, 1e-12);
  for (int node : {4, 5}) {
    bool used = false;
    for (const auto& t : m.triangles) used = used || std::count(t.v, t.v + 3, node) > 0;
    EXPECT_TRUE(used) << node;
  }
}

TEST(RegionMesher, DefaultSizeWithoutOptionsIsABoundingBoxFraction) {
  const PlanarDomain d = squareWithHole(0);
  EXPECT_DOUBLE_EQ(defaultElementArea(d, {}), 16.0 / 400.0);
  MeshOptions options;
  options.defaultMaxArea = 0.3;
  EXPECT_DOUBLE_EQ(defaultElementArea(d, options), 0.3);
}

}  // namespace
}  // namespace mesher::testing

namespace mesher::testing {
namespace {

class ScaleInvariance : public ::testing::TestWithParam<double> {};

TEST_P(ScaleInvariance, ScaledDomainGivesTheSameMeshScaled) {
  // Refinement criteria are ratios (area / bound, angles), so scaling the
  // domain and the bound by s and s^2 scales the mesh and changes nothing else.
  const double s = GetParam();
  const PlainMesh reference = meshOrFail(squareWithHole(0.05));
  PlanarDomain d = squareWithHole(0.05 * s * s);
  for (auto& v : d.vertices) v.at = {v.at.x * s, v.at.y * s};
  for (auto& seed : d.seeds) seed.at = {seed.at.x * s, seed.at.y * s};
  const PlainMesh m = meshOrFail(d);
  EXPECT_NEAR(static_cast<double>(m.triangles.size()),
              static_cast<double>(reference.triangles.size()),
              0.05 * static_cast<double>(reference.triangles.size()));
  EXPECT_NEAR(totalArea(m) / (s * s), 15.0, 1e-9);
  for (const auto& t : m.triangles) EXPECT_LE(signedArea(m, t), 0.05 * s * s * (1 + 1e-12));
}

INSTANTIATE_TEST_SUITE_P(Scales, ScaleInvariance, ::testing::Values(1e-40, 1e-3, 1e3, 1e50));

}  // namespace
}  // namespace mesher::testing
