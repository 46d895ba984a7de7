// Awkward but valid geometry is meshed soundly: cracks ending on an edge,
// thin slivers, holes touching the outer contour, areas nested in holes,
// points far from the origin. Every mesh is checked against the structural
// rules and the boundary-mark rules, and its area against the area worked
// out by hand from the figure.
#include <gtest/gtest.h>

#include <cmath>
#include <functional>
#include <string>

#include "mesh_checks.h"
#include "test_domains.h"
#include "triangulator/bezier_curve.h"
#include "triangulator/region_mesher.h"

namespace mesher::testing {
namespace {

struct AwkwardCase {
  const char* name;
  std::function<PlanarDomain()> make;
  double area;                  ///< expected total element area
  double tolerance;             ///< relative; curves are followed by chords
  std::vector<double> perArea;  ///< expected element area of area 1, 2, ... (empty: not checked)
};

PlanarDomain crackFromEdge() {
  // A crack (edge 5) from the middle of the bottom side up to (0.5, 0.3):
  // its foot, vertex 6, lies on edge 1.
  PlanarDomain d = unitSquare(0.02);
  d.vertices.push_back({{0.5, 0.3}, 5});
  d.vertices.push_back({{0.5, 0.0}, 6});
  d.edges.push_back({4, 5, 5, false, {}});
  return d;
}

PlanarDomain sliver() {
  PlanarDomain d;
  addPolygon(d, {{0, 0}, {10, 0}, {10, 0.01}, {0, 0.01}});
  d.seeds.push_back(area(5, 0.005, 0.01));
  return d;
}

PlanarDomain needleTriangle() {
  // A triangle with a 0.06 degree angle at the origin.
  PlanarDomain d;
  addPolygon(d, {{0, 0}, {1, 0}, {1, 0.001}});
  d.seeds.push_back(area(0.9, 0.0005, 0.01));
  return d;
}

PlanarDomain holeTouchingTheRim() {
  // Square (0,0)-(4,4); the triangular hole has its corner (0,2) on edge 4.
  PlanarDomain d;
  addPolygon(d, {{0, 0}, {4, 0}, {4, 4}, {0, 4}});
  addPolygon(d, {{0, 2}, {1, 1.5}, {1, 2.5}});
  d.seeds.push_back(area(3, 3, 0.2));
  d.seeds.push_back(hole(0.6, 2));
  return d;
}

PlanarDomain holeSharingACorner() {
  // The hole's corner is the outer contour's vertex 1 itself.
  PlanarDomain d;
  addPolygon(d, {{0, 0}, {4, 0}, {4, 4}, {0, 4}});
  d.vertices.push_back({{1, 0.5}, 5});
  d.vertices.push_back({{0.5, 1}, 6});
  d.edges.push_back({0, 4, 5, false, {}});
  d.edges.push_back({4, 5, 6, false, {}});
  d.edges.push_back({5, 0, 7, false, {}});
  d.seeds.push_back(area(3, 3, 0.2));
  d.seeds.push_back(hole(0.4, 0.4));
  return d;
}

PlanarDomain nested() {
  // Area "Outer" (0..6) around the hole (1..5) around area "Inner" (2..4).
  PlanarDomain d;
  addPolygon(d, {{0, 0}, {6, 0}, {6, 6}, {0, 6}});
  addPolygon(d, {{1, 1}, {5, 1}, {5, 5}, {1, 5}});
  addPolygon(d, {{2, 2}, {4, 2}, {4, 4}, {2, 4}});
  d.seeds.push_back(area(3, 3, 0.3, "Inner"));
  d.seeds.push_back(hole(1.5, 1.5));
  d.seeds.push_back(area(0.5, 0.5, 0.3, "Outer"));
  return d;
}

PlanarDomain areaPointOnALooseVertex() {
  // The area point sits exactly on a vertex that no edge uses.
  PlanarDomain d = unitSquare(0.05);
  d.vertices.push_back({{0.5, 0.5}, 5});
  return d;
}

PlanarDomain nearlyClosedCurve() {
  // Edge 1 bulges far below the square and comes back close to itself near
  // its ends without crossing (the control points lie wide apart).
  PlanarDomain d = unitSquare(0.05);
  d.edges[0].isBezier = true;
  d.edges[0].bezier = {{-0.9, -2}, {1.9, -2}, 16};
  return d;
}

PlanarDomain teardrop() {
  // A curve leaving (0,0) and coming back to (0.001,0) clockwise round a wide
  // loop;
  // a short straight edge closes the gap.
  PlanarDomain d;
  d.vertices = {{{0, 0}, 1}, {{0.001, 0}, 2}};
  d.edges.push_back({0, 1, 1, true, {{-2, 3}, {2, 3}, 20}});
  d.edges.push_back({1, 0, 2, false, {}});
  d.seeds.push_back(area(0, 1, 0.05));
  return d;
}

/// Triangle (a, b, (-1, 1)) with a vertex typed in at the middle of its
/// slanted edge a-b: rounding leaves it a hair off the edge.
PlanarDomain vertexAtTheMiddleOfASlantedEdge(int k) {
  PlanarDomain d;
  const Point a{0.3 + 0.0171 * k, 0.11 * k}, b{0.1 * k, 0.7 + 0.013 * k}, c{-1, 1};
  addPolygon(d, {a, b, c});
  d.vertices.push_back({{(a.x + b.x) / 2, (a.y + b.y) / 2}, 4});
  d.seeds.push_back(area((a.x + b.x + c.x) / 3, (a.y + b.y + c.y) / 3, 0.01));
  return d;
}

double triangleArea(int k) {
  const Point a{0.3 + 0.0171 * k, 0.11 * k}, b{0.1 * k, 0.7 + 0.013 * k}, c{-1, 1};
  return 0.5 * std::fabs((b.x - a.x) * (c.y - a.y) - (c.x - a.x) * (b.y - a.y));
}

PlanarDomain vertexAtTheMiddleOfACurveChord() {
  // Disc of radius 1 from four Bezier arcs cut into two pieces each at
  // first; a vertex sits at the middle of the first chord of edge 1.
  PlanarDomain d = bezierDisc(1, 0.01, 1);
  const DomainEdge& e = d.edges[0];
  const Point a = d.vertices[static_cast<std::size_t>(e.start)].at;
  const Point b = bezierAt(a, e.bezier, d.vertices[static_cast<std::size_t>(e.end)].at, 0.5);
  d.vertices.push_back({{(a.x + b.x) / 2, (a.y + b.y) / 2}, 5});
  d.seeds[0].at = {0.1, 0.05};
  return d;
}

PlanarDomain farFromTheOrigin() {
  // A millimetre square a kilometre away (metres).
  PlanarDomain d;
  addPolygon(d, {{1000, 1000}, {1000.001, 1000}, {1000.001, 1000.001}, {1000, 1000.001}});
  d.seeds.push_back(area(1000.0005, 1000.0005, 2e-8));
  return d;
}

PlanarDomain bigAndSmallSides() {
  // A large plate with one short side: 1000 x 1, cut to a trapezoid.
  PlanarDomain d;
  addPolygon(d, {{0, 0}, {1000, 0}, {1000, 1}, {0, 0.001}});
  d.seeds.push_back(area(900, 0.2, 50));
  return d;
}

/// Area between the chord (0,0)-end and the cubic Bezier curve from (0,0)
/// to end with controls c1, c2, curve then chord running counter-clockwise:
/// the shoelace sum over a fine polyline of the curve (20000 pieces, error
/// far below the test's tolerance).
double bezierBulge(Point c1, Point c2, Point end = {1, 0}) {
  const int n = 20000;
  double a = 0;
  Point prev{0, 0};
  for (int i = 1; i <= n; ++i) {
    const double t = double(i) / n, s = 1 - t;
    const Point p{3 * s * s * t * c1.x + 3 * s * t * t * c2.x + t * t * t * end.x,
                  3 * s * s * t * c1.y + 3 * s * t * t * c2.y + t * t * t * end.y};
    a += prev.x * p.y - p.x * prev.y;
    prev = p;
  }
  a += prev.x * 0 - 0 * prev.y;  // the chord back to the origin adds nothing
  return 0.5 * a;
}

class AwkwardGeometry : public ::testing::TestWithParam<AwkwardCase> {};

TEST_P(AwkwardGeometry, IsMeshedSoundly) {
  const AwkwardCase& c = GetParam();
  const PlanarDomain d = c.make();
  const MeshOutcome out = meshDomain(d, {});
  ASSERT_FALSE(out.failure) << out.failure->text;
  EXPECT_EQ(structuralFault(out.mesh, d), "");
  EXPECT_EQ(markFault(out.mesh, d), "");
  std::vector<double> per(c.perArea.size(), 0.0);
  double total = 0;
  for (const auto& t : out.mesh.triangles) {
    total += signedArea(out.mesh, t);
    if (t.region >= 1 && t.region <= static_cast<int>(per.size()))
      per[static_cast<std::size_t>(t.region - 1)] += signedArea(out.mesh, t);
  }
  EXPECT_NEAR(total, c.area, c.tolerance * c.area);
  for (std::size_t k = 0; k < per.size(); ++k)
    EXPECT_NEAR(per[k], c.perArea[k], c.tolerance * c.area) << "area " << k + 1;
}

INSTANTIATE_TEST_SUITE_P(
    Cases, AwkwardGeometry,
    ::testing::Values(
        AwkwardCase{"crack_from_edge", crackFromEdge, 1.0, 1e-9, {}},
        AwkwardCase{"sliver", sliver, 0.1, 1e-9, {}},
        AwkwardCase{"needle_triangle", needleTriangle, 0.0005, 1e-9, {}},
        AwkwardCase{"hole_touching_the_rim", holeTouchingTheRim, 16 - 0.5, 1e-9, {}},
        AwkwardCase{"hole_sharing_a_corner", holeSharingACorner, 16 - 0.375, 1e-9, {}},
        AwkwardCase{"nested", nested, 20 + 4, 1e-9, {4, 20}},
        AwkwardCase{"area_point_on_a_loose_vertex", areaPointOnALooseVertex, 1.0, 1e-9, {}},
        AwkwardCase{"nearly_closed_curve",
                    nearlyClosedCurve,
                    1.0 + bezierBulge({-0.9, -2}, {1.9, -2}),
                    1e-2,
                    {}},
        AwkwardCase{"vertex_at_the_middle_of_a_slanted_edge_2",
                    [] { return vertexAtTheMiddleOfASlantedEdge(2); },
                    triangleArea(2),
                    1e-9,
                    {}},
        AwkwardCase{"vertex_at_the_middle_of_a_slanted_edge_5",
                    [] { return vertexAtTheMiddleOfASlantedEdge(5); },
                    triangleArea(5),
                    1e-9,
                    {}},
        AwkwardCase{"vertex_at_the_middle_of_a_slanted_edge_9",
                    [] { return vertexAtTheMiddleOfASlantedEdge(9); },
                    triangleArea(9),
                    1e-9,
                    {}},
        // The four arcs are within 0.03 % of the circle.
        AwkwardCase{"vertex_at_the_middle_of_a_curve_chord",
                    vertexAtTheMiddleOfACurveChord,
                    M_PI,
                    1e-2,
                    {}},
        AwkwardCase{"teardrop", teardrop, -bezierBulge({-2, 3}, {2, 3}, {0.001, 0}), 1e-2, {}},
        AwkwardCase{"far_from_the_origin", farFromTheOrigin, 1e-6, 1e-9, {}},
        AwkwardCase{"big_and_small_sides", bigAndSmallSides, 1000 * (1 + 0.001) / 2, 1e-9, {}}),
    [](const ::testing::TestParamInfo<AwkwardCase>& info) { return std::string(info.param.name); });

}  // namespace
}  // namespace mesher::testing
