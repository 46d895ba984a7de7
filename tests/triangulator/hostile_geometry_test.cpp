// Geometry that cannot be meshed is refused with a message that names what
// is wrong; nothing is meshed then.
#include <gtest/gtest.h>

#include <cmath>
#include <functional>
#include <limits>
#include <string>

#include "test_domains.h"
#include "triangulator/region_mesher.h"

namespace mesher::testing {
namespace {

using Kind = MeshFailure::Kind;

struct HostileCase {
  const char* name;
  std::function<PlanarDomain()> make;
  Kind kind;
  const char* fragment;  ///< part of the message that must appear
};

PlanarDomain bowTie() {
  PlanarDomain d;
  // Edges 1: (0,0)-(1,1), 2: (1,1)-(1,0), 3: (1,0)-(0,1), 4: (0,1)-(0,0); 1 and 3 cross.
  addPolygon(d, {{0, 0}, {1, 1}, {1, 0}, {0, 1}});
  d.seeds.push_back(area(0.5, 0.2, 0.1));
  return d;
}

PlanarDomain overlapping() {
  PlanarDomain d = unitSquare(0.1);
  // Edge 5 runs along half of edge 1.
  d.vertices.push_back({{0.25, 0}, 5});
  d.vertices.push_back({{0.75, 0}, 6});
  d.edges.push_back({4, 5, 5, false, {}});
  return d;
}

PlanarDomain seedOutside() {
  PlanarDomain d = unitSquare(0.1);
  d.seeds.push_back(area(3, 3, 0.1, "Снаружи"));
  return d;
}

PlanarDomain openContour() {
  PlanarDomain d = unitSquare(0.1);
  d.edges.pop_back();  // no edge 4: the square is open
  return d;
}

PlanarDomain twoSeeds() {
  PlanarDomain d = unitSquare(0.1);
  d.seeds.push_back(area(0.2, 0.7, 0.1, "B"));
  return d;
}

PlanarDomain onlyHoles() {
  PlanarDomain d = unitSquare(0.1);
  d.seeds[0].isHole = true;
  return d;
}

PlanarDomain noSeeds() {
  PlanarDomain d = unitSquare(0.1);
  d.seeds.clear();
  return d;
}

PlanarDomain seedOnEdge() {
  PlanarDomain d = unitSquare(0.1);
  d.seeds[0].at = {0.5, 0};
  return d;
}

PlanarDomain seedAtCorner() {
  PlanarDomain d = unitSquare(0.1);
  d.seeds[0].at = {1, 1};
  return d;
}

PlanarDomain seedAtCrackTip() {
  // Edge 5 is a crack from vertex 6 on edge 1 to vertex 5, where the point is.
  PlanarDomain d = unitSquare(0.1);
  d.vertices.push_back({{0.5, 0.5}, 5});
  d.vertices.push_back({{0.5, 0.0}, 6});
  d.edges.push_back({4, 5, 5, false, {}});
  return d;
}

PlanarDomain coincident() {
  PlanarDomain d = unitSquare(0.1);
  d.vertices.push_back({{1, 1}, 5});
  return d;
}

PlanarDomain missingVertex() {
  PlanarDomain d = unitSquare(0.1);
  d.edges[2].end = -1;
  return d;
}

PlanarDomain degenerateEdge() {
  PlanarDomain d = unitSquare(0.1);
  d.edges.push_back({1, 1, 5, false, {}});
  return d;
}

PlanarDomain notFinite() {
  PlanarDomain d = unitSquare(0.1);
  d.vertices[2].at.x = std::numeric_limits<double>::quiet_NaN();
  return d;
}

PlanarDomain scaled(double factor) {
  PlanarDomain d = unitSquare(0.1 * factor * factor);
  for (auto& v : d.vertices) v.at = {v.at.x * factor, v.at.y * factor};
  d.seeds[0].at = {0.5 * factor, 0.5 * factor};
  return d;
}

PlanarDomain tiny() {
  return scaled(1e-70);
}
PlanarDomain huge() {
  return scaled(1e70);
}

PlanarDomain loopingCurve() {
  PlanarDomain d = unitSquare(0.1);
  // Control points pulled across each other: the curve of edge 1 makes a loop.
  d.edges[0].isBezier = true;
  d.edges[0].bezier = {{2, -1}, {-1, -1}, 20};
  return d;
}

PlanarDomain absurdlyFine() {
  return unitSquare(1e-12);
}

class HostileGeometry : public ::testing::TestWithParam<HostileCase> {};

TEST_P(HostileGeometry, IsRefusedWithAClearMessage) {
  const HostileCase& c = GetParam();
  const MeshOutcome out = meshDomain(c.make(), {});
  ASSERT_TRUE(out.failure) << c.name;
  EXPECT_EQ(out.failure->kind, c.kind) << out.failure->text;
  EXPECT_NE(out.failure->text.find(c.fragment), std::string::npos) << out.failure->text;
  EXPECT_NE(out.failure->text.find("Разбиение не построено."), std::string::npos);
  EXPECT_TRUE(out.mesh.triangles.empty());
}

INSTANTIATE_TEST_SUITE_P(
    Cases, HostileGeometry,
    ::testing::Values(
        HostileCase{"crossing", bowTie, Kind::CrossingEdges,
                    "Рёбра 1 и 3 пересекаются в точке (0.5; 0.5)"},
        HostileCase{"overlap", overlapping, Kind::OverlappingEdges, "Рёбра 1 и 5 накладываются"},
        HostileCase{"seed outside", seedOutside, Kind::SeedOutside, "\"Снаружи\" лежит вне"},
        HostileCase{"open contour", openContour, Kind::SeedOutside,
                    "лежит вне всех замкнутых контуров"},
        HostileCase{"two seeds", twoSeeds, Kind::TwoSeedsInRegion, "\"A\" и области \"B\""},
        HostileCase{"only holes", onlyHoles, Kind::NoArea, "ни одной области"},
        HostileCase{"no seeds", noSeeds, Kind::NoArea, "ни одной области"},
        HostileCase{"seed on edge", seedOnEdge, Kind::SeedOnBoundary, "на ребре"},
        HostileCase{"seed at corner", seedAtCorner, Kind::SeedOnBoundary, "в вершине"},
        HostileCase{"seed at crack tip", seedAtCrackTip, Kind::SeedOnBoundary, "в вершине"},
        HostileCase{"coincident", coincident, Kind::CoincidentVertices, "Вершины 3 и 5 совпадают"},
        HostileCase{"missing vertex", missingVertex, Kind::BadInput, "Ребро 3"},
        HostileCase{"degenerate edge", degenerateEdge, Kind::BadInput, "Ребро 5"},
        HostileCase{"not finite", notFinite, Kind::BadInput,
                    "Вершина 3 имеет недопустимые координаты (не число)"},
        HostileCase{"tiny", tiny, Kind::BadInput, "слишком малы"},
        HostileCase{"huge", huge, Kind::BadInput,
                    "Вершина 2 имеет недопустимые координаты (по модулю больше 1e60)"},
        HostileCase{"looping curve", loopingCurve, Kind::CrossingEdges,
                    "Ребро 1 пересекает само себя"},
        HostileCase{"absurdly fine", absurdlyFine, Kind::TooFine,
                    "наибольшую площадь элемента области \"A\""}),
    [](const ::testing::TestParamInfo<HostileCase>& info) {
      std::string n = info.param.name;
      for (char& ch : n)
        if (ch == ' ') ch = '_';
      return n;
    });

TEST(HostileOptions, TinyDefaultSizeBlamesTheOptionsNotTheArea) {
  // The area gives no size of its own, so the options window's default is
  // what has to change.
  MeshOptions options;
  options.defaultMaxArea = 1e-12;
  const MeshOutcome out = meshDomain(unitSquare(0), options);
  ASSERT_TRUE(out.failure);
  EXPECT_EQ(out.failure->kind, Kind::TooFine);
  EXPECT_NE(out.failure->text.find("площадь элемента по умолчанию в параметрах триангулятора"),
            std::string::npos)
      << out.failure->text;
}

TEST(HostileOptions, NarrowStripThatOutgrowsTheNodeLimitPointsAtTheGeometry) {
  // A strip 10 long and 1e-6 wide: its size bound asks for one element, but
  // the angle bound needs elements about as wide as the strip, some 1e7 of
  // them. The limit is lowered so that the test stays quick.
  PlanarDomain d;
  addPolygon(d, {{0, 0}, {10, 0}, {10, 1e-6}, {0, 1e-6}});
  d.seeds.push_back(area(5, 5e-7, 1.0, "Полоса"));
  MeshOptions options;
  options.maxNodes = 20000;
  const MeshOutcome out = meshDomain(d, options);
  ASSERT_TRUE(out.failure);
  EXPECT_EQ(out.failure->kind, Kind::TooFine);
  for (const char* fragment : {"более 20000 узлов", "области \"Полоса\"", "наименьший угол",
                               "очень узкое место геометрии"})
    EXPECT_NE(out.failure->text.find(fragment), std::string::npos) << out.failure->text;
}

}  // namespace
}  // namespace mesher::testing
