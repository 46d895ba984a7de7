// The mesh command on the model lists: placeholders, node numbering, edge
// and element records as the solver plug-ins read them, and the old mesh
// kept when the geometry cannot be meshed.
#include "triangulator/model_mesh.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <map>
#include <utility>

#include "model/object_2d.h"
#include "platform/user_messages.h"

namespace mesher {
namespace {

/// Polygon with vertices appended after the ones present, closed by edges
/// k -> k+1.
void addPolygon(model::Object_2D& m, std::initializer_list<std::pair<double, double>> corners) {
  const int first = m.Vertices.Count();
  for (auto [x, y] : corners) m.Vertices.add(x, y, 0);
  const int n = static_cast<int>(corners.size());
  for (int k = 0; k < n; ++k) m.Edges.add(first + k, first + (k + 1) % n);
}

double elementArea(const model::Object_2D& m, const model::ElementRecord& e) {
  const model::VertexRecord* a = m.Nodes.get(e.V1);
  const model::VertexRecord* b = m.Nodes.get(e.V2);
  const model::VertexRecord* c = m.Nodes.get(e.V3);
  return 0.5 * static_cast<double>((b->X - a->X) * (c->Y - a->Y) - (c->X - a->X) * (b->Y - a->Y));
}

/// Every record the solvers read is consistent: slot numbers in range,
/// sides E1..E3 joining V1-V2, V2-V3, V3-V1, positive areas.
void expectConsistent(const model::Object_2D& m) {
  ASSERT_GE(m.Nodes.Count(), 1);
  ASSERT_GE(m.MeshEdges.Count(), 1);
  ASSERT_GE(m.Elements.Count(), 1);
  EXPECT_NE(m.Nodes.get(0), nullptr);
  EXPECT_NE(m.MeshEdges.get(0), nullptr);
  EXPECT_NE(m.Elements.get(0), nullptr);
  for (int i = 1; i < m.Elements.Count(); ++i) {
    const model::ElementRecord& e = *m.Elements.get(i);
    const int v[3] = {e.V1, e.V2, e.V3};
    const int s[3] = {e.E1, e.E2, e.E3};
    for (int k = 0; k < 3; ++k) {
      ASSERT_GE(s[k], 1);
      ASSERT_LT(s[k], m.MeshEdges.Count());
      const model::EdgeRecord& edge = *m.MeshEdges.get(s[k]);
      const int a = v[k], b = v[(k + 1) % 3];
      EXPECT_TRUE((edge.Start == a && edge.End == b) || (edge.Start == b && edge.End == a))
          << "element " << i << " side " << k;
    }
    EXPECT_GT(elementArea(m, e), 0) << "element " << i;
  }
}

TEST(ModelMesh, SquareKeepsGeometryVerticesAsNodesOneToFour) {
  model::Object_2D m;
  addPolygon(m, {{0, 0}, {2, 0}, {2, 1}, {0, 1}});
  m.Areas.addPoint(false, "Пластина", 1, 0.5);
  m.Areas.get(1)->MaxArea = 0.05L;
  platform::RecordingMessages messages;
  const ModelMeshResult r = buildModelMesh(m, {}, messages);
  ASSERT_TRUE(r.stored);
  EXPECT_TRUE(messages.entries.empty());
  expectConsistent(m);
  for (int k = 1; k <= 4; ++k) {
    EXPECT_EQ(m.Nodes.get(k)->X, m.Vertices.get(k)->X);
    EXPECT_EQ(m.Nodes.get(k)->Y, m.Vertices.get(k)->Y);
    EXPECT_EQ(m.Nodes.get(k)->Z, 0);
  }
  double sum = 0;
  for (int i = 1; i < m.Elements.Count(); ++i) {
    sum += elementArea(m, *m.Elements.get(i));
    EXPECT_LE(elementArea(m, *m.Elements.get(i)), 0.05 + 1e-12);
    EXPECT_EQ(m.Elements.get(i)->Area, 1);
  }
  EXPECT_NEAR(sum, 2.0, 1e-12);
  // Boundary marks name the geometry edge: edge 2 is the side x = 2.
  for (int i = 1; i < m.MeshEdges.Count(); ++i) {
    const model::EdgeRecord& e = *m.MeshEdges.get(i);
    const bool onRight = m.Nodes.get(e.Start)->X == 2 && m.Nodes.get(e.End)->X == 2;
    EXPECT_EQ(e.Props.BoundaryMark == 2, onRight) << i;
  }
  EXPECT_EQ(r.nodes, m.Nodes.Count() - 1);
  EXPECT_EQ(r.elements, m.Elements.Count() - 1);
}

TEST(ModelMesh, AreaNumbersCountOnlyAreasThatAreNoHoles) {
  // Areas in list order: hole "H" (inside the right square), "L", "R".
  model::Object_2D m;
  addPolygon(m, {{0, 0}, {1, 0}, {2, 0}, {2, 1}, {1, 1}, {0, 1}});
  m.Edges.add(2, 5);
  addPolygon(m, {{1.25, 0.25}, {1.75, 0.25}, {1.75, 0.75}, {1.25, 0.75}});
  m.Areas.addPoint(true, "H", 1.5, 0.5);
  m.Areas.addPoint(false, "L", 0.5, 0.5);
  m.Areas.addPoint(false, "R", 1.1, 0.5);
  for (int a = 1; a < m.Areas.Count(); ++a) m.Areas.get(a)->MaxArea = 0.02L;
  platform::RecordingMessages messages;
  ASSERT_TRUE(buildModelMesh(m, {}, messages).stored);
  expectConsistent(m);
  for (int i = 1; i < m.Elements.Count(); ++i) {
    const model::ElementRecord& e = *m.Elements.get(i);
    const double cx =
        static_cast<double>(m.Nodes.get(e.V1)->X + m.Nodes.get(e.V2)->X + m.Nodes.get(e.V3)->X) / 3;
    EXPECT_EQ(e.Area, cx < 1 ? 1 : 2);
  }
  int onCut = 0;
  for (int i = 1; i < m.MeshEdges.Count(); ++i) {
    const model::EdgeRecord& e = *m.MeshEdges.get(i);
    if (m.Nodes.get(e.Start)->X == 1 && m.Nodes.get(e.End)->X == 1) {
      ++onCut;
      EXPECT_EQ(e.Props.BoundaryMark, 7);  // the cut is geometry edge 7
    }
  }
  EXPECT_GE(onCut, 1);
}

TEST(ModelMesh, BezierEdgeOfTheModelIsFollowedByNodesOnItsCurve) {
  // Half disc of radius 1: edge 1 the diameter from (1,0) to (-1,0), edges 2
  // and 3 quarter arcs through (0,1), with their control points in the
  // edge records (Fx1, Fy1 next to the start vertex).
  model::Object_2D m;
  m.Vertices.add(1, 0, 0);
  m.Vertices.add(-1, 0, 0);
  m.Vertices.add(0, 1, 0);
  m.Edges.add(1, 2);
  m.Edges.add(2, 3);
  m.Edges.add(3, 1);
  const double k = 4.0 / 3.0 * (std::sqrt(2.0) - 1.0);
  auto curve = [&](int edge, double x1, double y1, double x2, double y2) {
    model::EdgeProps& p = m.Edges.get(edge)->Props;
    p.IsBezier = true;
    p.Fx1 = x1;
    p.Fy1 = y1;
    p.Fx2 = x2;
    p.Fy2 = y2;
    p.ApproxStep = 2;
  };
  curve(2, -1, k, -k, 1);  // (-1,0) -> (0,1)
  curve(3, k, 1, 1, k);    // (0,1) -> (1,0)
  m.Areas.addPoint(false, "A", 0, 0.5);
  m.Areas.get(1)->MaxArea = 0.01L;
  platform::RecordingMessages messages;
  ASSERT_TRUE(buildModelMesh(m, {}, messages).stored);
  expectConsistent(m);
  int onCurves = 0;
  for (int i = 1; i < m.MeshEdges.Count(); ++i) {
    const model::EdgeRecord& e = *m.MeshEdges.get(i);
    const int g = e.Props.BoundaryMark;
    if (g != 2 && g != 3) continue;
    ++onCurves;
    const model::EdgeRecord& geometry = *m.Edges.get(g);
    const model::VertexRecord* s = m.Vertices.get(geometry.Start);
    const model::VertexRecord* t = m.Vertices.get(geometry.End);
    for (int node : {e.Start, e.End}) {
      const model::VertexRecord* n = m.Nodes.get(node);
      // Distance to the curve by dense sampling of the model's own control polygon.
      double best = 1e9;
      for (int j = 0; j <= 20000; ++j) {
        const double u = j / 20000.0, w = 1 - u;
        const double x = w * w * w * static_cast<double>(s->X) +
                         3 * u * w * w * geometry.Props.Fx1 + 3 * w * u * u * geometry.Props.Fx2 +
                         u * u * u * static_cast<double>(t->X);
        const double y = w * w * w * static_cast<double>(s->Y) +
                         3 * u * w * w * geometry.Props.Fy1 + 3 * w * u * u * geometry.Props.Fy2 +
                         u * u * u * static_cast<double>(t->Y);
        best = std::min(best,
                        std::hypot(x - static_cast<double>(n->X), y - static_cast<double>(n->Y)));
      }
      // Samples lie at most pi/2 / 20000 apart along the arc.
      EXPECT_LT(best, 1e-4) << "node " << node << " of edge " << g;
    }
  }
  // Elements of area 0.01 have sides near 0.15: the arcs of length pi ask
  // for about twenty pieces.
  EXPECT_GT(onCurves, 15);
}

TEST(ModelMesh, EmptyVertexSlotKeepsTheNumberingOfTheOthers) {
  model::Object_2D m;
  addPolygon(m, {{0, 0}, {1, 0}, {1, 1}, {0, 1}});
  m.Vertices.add(5, 5, 0);      // vertex 5, deleted below but not compacted
  m.Vertices.add(0.5, 0.5, 0);  // vertex 6, inside
  m.Vertices.remove(5);
  m.Areas.addPoint(false, "A", 0.25, 0.75);
  m.Areas.get(1)->MaxArea = 0.1L;
  platform::RecordingMessages messages;
  ASSERT_TRUE(buildModelMesh(m, {}, messages).stored);
  expectConsistent(m);
  EXPECT_EQ(m.Nodes.get(6)->X, 0.5);
  EXPECT_EQ(m.Nodes.get(6)->Y, 0.5);
  for (int i = 1; i < m.Elements.Count(); ++i) {
    const model::ElementRecord& e = *m.Elements.get(i);
    EXPECT_TRUE(e.V1 != 5 && e.V2 != 5 && e.V3 != 5);
  }
}

TEST(ModelMesh, UnmeshableGeometryIsReportedAndTheOldMeshStays) {
  model::Object_2D m;
  addPolygon(m, {{0, 0}, {1, 0}, {1, 1}, {0, 1}});
  m.Areas.addPoint(false, "A", 0.5, 0.5);
  m.Areas.get(1)->MaxArea = 0.1L;
  platform::RecordingMessages messages;
  ASSERT_TRUE(buildModelMesh(m, {}, messages).stored);
  const int nodes = m.Nodes.Count(), edges = m.MeshEdges.Count(), elements = m.Elements.Count();
  const model::ElementRecord firstElement = *m.Elements.get(1);

  m.Edges.add(1, 3);  // a diagonal: two regions now...
  m.Edges.add(2, 4);  // ...and a second diagonal crossing it
  EXPECT_FALSE(buildModelMesh(m, {}, messages).stored);
  ASSERT_EQ(messages.entries.size(), 1u);
  EXPECT_EQ(messages.entries[0].caption, "TORVIS триангулятор");
  EXPECT_NE(messages.entries[0].text.find("Рёбра 5 и 6 пересекаются"), std::string::npos)
      << messages.entries[0].text;
  EXPECT_EQ(m.Nodes.Count(), nodes);
  EXPECT_EQ(m.MeshEdges.Count(), edges);
  EXPECT_EQ(m.Elements.Count(), elements);
  EXPECT_EQ(*m.Elements.get(1), firstElement);
}

// The solver programs read meshes past 99,999 nodes, edges or elements (in
// the wide form of the exchange files): such a mesh is stored like any
// other, without a warning.
TEST(ModelMesh, MeshPast99999EdgesIsStoredWithoutAWarning) {
  model::Object_2D m;
  addPolygon(m, {{0, 0}, {1, 0}, {1, 1}, {0, 1}});
  m.Areas.addPoint(false, "A", 0.5, 0.5);
  m.Areas.get(1)->MaxArea = 1.0L / 70000;  // about 35,000 nodes and 105,000 edges
  platform::RecordingMessages messages;
  const ModelMeshResult r = buildModelMesh(m, {}, messages);
  ASSERT_TRUE(r.stored);
  EXPECT_GT(r.edges, 99999);
  EXPECT_TRUE(messages.entries.empty());
}

}  // namespace
}  // namespace mesher
