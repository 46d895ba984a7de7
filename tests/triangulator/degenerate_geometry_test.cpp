// Geometry with details at or beyond the limit of double precision against
// the model's size: each case ends (the test would hang otherwise) with a
// refusal that names what is wrong, or with a sound mesh whose every
// element has positive area.
#include <gtest/gtest.h>

#include <functional>
#include <string>

#include "mesh_checks.h"
#include "test_domains.h"
#include "triangulator/region_mesher.h"

namespace mesher::testing {
namespace {

using Kind = MeshFailure::Kind;

/// The disc example's cross-section (radius 10 mm, thickness 1 mm) with the
/// y of vertex `vertex` (3 or 4, the upper corners) typed as `y`.
PlanarDomain discSection(int vertex, double y) {
  PlanarDomain d;
  addPolygon(d, {{0, 0}, {0.01, 0}, {0.01, 1e-3}, {0, 1e-3}});
  d.vertices[static_cast<std::size_t>(vertex - 1)].at.y = y;
  // A point inside whichever upper corner moved, whatever its new height.
  d.seeds.push_back(area(vertex == 3 ? 0.002 : 0.008, 2e-4, 0));
  return d;
}

/// Unit square with a strip `width` high laid on its top edge as a second
/// area.
PlanarDomain squareWithStrip(double width) {
  PlanarDomain d = unitSquare(0.05);
  d.vertices.push_back({{1, 1 + width}, 5});
  d.vertices.push_back({{0, 1 + width}, 6});
  d.edges.push_back({2, 4, 5, false, {}});
  d.edges.push_back({4, 5, 6, false, {}});
  d.edges.push_back({5, 3, 7, false, {}});
  d.seeds.push_back(area(0.5, 1 + width / 2, 0, "Полоска"));
  return d;
}

/// A triangle whose apex is `height` above the middle of its base.
PlanarDomain flatTriangle(double height) {
  PlanarDomain d;
  addPolygon(d, {{0, 0}, {1, 0}, {0.5, height}});
  d.seeds.push_back(area(0.5, height / 3, 0));
  return d;
}

/// A 1 mm square with a lone vertex `distance` away along x.
PlanarDomain squareAndFarVertex(double distance) {
  PlanarDomain d;
  addPolygon(d, {{0, 0}, {1e-3, 0}, {1e-3, 1e-3}, {0, 1e-3}});
  d.vertices.push_back({{distance, 0}, 5});
  d.seeds.push_back(area(5e-4, 5e-4, 1e-8));
  return d;
}

struct DegenerateCase {
  const char* name;
  std::function<PlanarDomain()> make;
  bool refused;
  const char* fragment;  ///< part of the refusal text; unused for a mesh
};

class DegenerateGeometry : public ::testing::TestWithParam<DegenerateCase> {};

TEST_P(DegenerateGeometry, EndsWithARefusalOrASoundMesh) {
  const DegenerateCase& c = GetParam();
  const PlanarDomain domain = c.make();
  const MeshOutcome out = meshDomain(domain, {});
  if (c.refused) {
    ASSERT_TRUE(out.failure) << c.name << ": meshed with " << out.mesh.triangles.size()
                             << " elements";
    EXPECT_NE(out.failure->text.find(c.fragment), std::string::npos) << out.failure->text;
    EXPECT_NE(out.failure->text.find("Разбиение не построено."), std::string::npos);
    EXPECT_TRUE(out.mesh.triangles.empty());
    return;
  }
  ASSERT_FALSE(out.failure) << out.failure->text;
  ASSERT_FALSE(out.mesh.triangles.empty());
  EXPECT_EQ(structuralFault(out.mesh, domain), "");
  for (const PlainMesh::Triangle& t : out.mesh.triangles)
    ASSERT_GT(signedArea(out.mesh, t), 0.0);
}

INSTANTIATE_TEST_SUITE_P(
    Cases, DegenerateGeometry,
    ::testing::Values(
        DegenerateCase{"disc_vertex3_1e_19", [] { return discSection(3, 1e-19); }, true,
                       "Вершина 2 и вершина 3 лежат слишком близко"},
        DegenerateCase{"disc_vertex3_1e_18", [] { return discSection(3, 1e-18); }, true,
                       "Вершина 2 и вершина 3 лежат слишком близко"},
        DegenerateCase{"disc_vertex3_1e_300", [] { return discSection(3, 1e-300); }, true,
                       "при размере модели 0.01"},
        DegenerateCase{"disc_vertex4_1e_19", [] { return discSection(4, 1e-19); }, true,
                       "Вершина 1 и вершина 4 лежат слишком близко"},
        DegenerateCase{"disc_vertex3_1e_12", [] { return discSection(3, 1e-12); }, true,
                       "лежат слишком близко"},
        DegenerateCase{"disc_vertex3_1e_4", [] { return discSection(3, 1e-4); }, false, ""},
        DegenerateCase{"strip_1e_15_wide", [] { return squareWithStrip(1e-15); }, true,
                       "Вершина 4 и вершина 6 лежат слишком близко"},
        DegenerateCase{"strip_1e_3_wide", [] { return squareWithStrip(1e-3); }, false, ""},
        DegenerateCase{"triangle_1e_15_high", [] { return flatTriangle(1e-15); }, true,
                       "накладываются"},
        DegenerateCase{"triangle_1e_11_high", [] { return flatTriangle(1e-11); }, true,
                       "накладываются"},
        DegenerateCase{"far_vertex_2e9", [] { return squareAndFarVertex(2e9); }, true,
                       "при размере модели 2e+09"},
        DegenerateCase{"far_vertex_1", [] { return squareAndFarVertex(1); }, false, ""}),
    [](const ::testing::TestParamInfo<DegenerateCase>& info) { return info.param.name; });

TEST(DegenerateGeometry, ShortEdgeNextToAPointIsNamed) {
  // A spike 1e-11 from a 1 mm edge it does not touch: far enough from the
  // edge, relative to the edge's length, not to be taken as a point on it,
  // but far below what the unit model resolves.
  PlanarDomain d = unitSquare(0.05);
  d.vertices.push_back({{0.5, 0.5}, 5});
  d.vertices.push_back({{0.5005, 0.5 + 1e-11}, 6});
  d.vertices.push_back({{0.501, 0.5}, 7});
  d.edges.push_back({4, 6, 5, false, {}});  // the 1 mm edge
  d.edges.push_back({4, 5, 6, false, {}});
  d.edges.push_back({5, 6, 7, false, {}});
  const MeshOutcome out = meshDomain(d, {});
  ASSERT_TRUE(out.failure);
  EXPECT_EQ(out.failure->kind, Kind::TooSmallFeature);
  EXPECT_NE(out.failure->text.find("Вершина 6 лежит слишком близко к ребру 5"), std::string::npos)
      << out.failure->text;
}

}  // namespace
}  // namespace mesher::testing
