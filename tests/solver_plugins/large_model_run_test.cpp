// A model past 99,999 geometry vertices and edges through the whole
// sequence: the plug-in writes the deck (wide mesh, point-condition and
// edge-condition files), the axisymmetric static solver computes it, and the
// nodal results are read back into the model.
//
// The body is a ring of rectangular cross-section, one cell high and
// 50,024 cells long in r, every cell side on the top and bottom a geometry
// edge of its own: 100,050 vertices and 100,050 geometry edges. The bottom
// edges are held at v = 0, the top edges moved to v = delta (and the top
// vertices too, as point conditions), nothing else is held. The state is
// uniaxial stress along the axis:
//   v = delta z / h,  u = -nu delta r / h,
// linear, so the quadratic elements reproduce it up to rounding.
#include <gtest/gtest.h>

#include <cmath>
#include <memory>
#include <sstream>

#include "fem/harmonic_run.h"
#include "platform/user_messages.h"
#include "solver_plugins/solver_input.h"
#include "solver_plugins/solver_results.h"
#include "tests/support/test_folder.h"

namespace {

using solver_plugins::SolverKind;

constexpr int kCells = 50024;
constexpr long double kR0 = 1.0L, kCell = 1e-3L, kHeight = 1e-3L;
constexpr double kDelta = 1e-6, kNu = 0.3, kE = 2.1e11;

/// Vertex and mesh node numbers: bottom i is 1 + i, top i is kCells + 2 + i.
int bottom(int i) {
  return 1 + i;
}
int top(int i) {
  return kCells + 2 + i;
}

int appendEdge(model::Edge_List& list, int start, int end, int mark) {
  auto edge = std::make_unique<model::EdgeRecord>();
  edge->Start = start;
  edge->End = end;
  edge->Props.BoundaryMark = mark;
  return list.append(std::move(edge));
}

void buildRing(model::Object_2D& m) {
  m.clear();
  m.Nodes.add(0, 0, 0);  // placeholder
  for (int row = 0; row < 2; ++row)
    for (int i = 0; i <= kCells; ++i) {
      const long double r = kR0 + i * kCell, z = row * kHeight;
      model::VertexProps held;  // the top vertices: v = delta
      held.UtyKind = row;
      held.Uty = row * kDelta;
      m.Vertices.add(r, z, 0, held);
      m.Nodes.add(r, z, 0);
    }
  // Geometry edges: the bottom (v = 0), the outer side, the top (v =
  // delta), the inner side.
  auto axial = [&](int start, int end, double v) {
    const int e = appendEdge(m.Edges, start, end, 0);
    model::EdgeProps& p = m.Edges.get(e)->Props;
    p.Ut = true;
    p.Un_s1 = p.Un_s2 = v;
  };
  for (int i = 0; i < kCells; ++i) axial(bottom(i), bottom(i + 1), 0.0);
  appendEdge(m.Edges, bottom(kCells), top(kCells), 0);
  for (int i = kCells; i > 0; --i) axial(top(i), top(i - 1), kDelta);
  appendEdge(m.Edges, top(0), bottom(0), 0);
  const int outer = kCells + 1, inner = 2 * kCells + 2;
  auto topEdge = [&](int i) { return outer + kCells - i; };  // top(i+1) -> top(i)

  const int area = m.Areas.addPoint(false, "A", kR0 + kCell / 2, kHeight / 2);
  model::SubAreaPoint& a = *m.Areas.get(area);
  a.Phi = 0;
  const double lambda = kE * kNu / ((1 + kNu) * (1 - 2 * kNu)), mu = kE / (2 * (1 + kNu));
  for (int i = 0; i < 3; ++i) {
    for (int j = 0; j < 3; ++j) a.Material.c(i, j) = lambda + (i == j ? 2 * mu : 0);
    a.Material.c(3 + i, 3 + i) = mu;
  }
  a.Material.Density = 7800;

  // Mesh edges per cell i: bottom, top, diagonal, and the verticals.
  m.MeshEdges.append(std::make_unique<model::EdgeRecord>());  // placeholder
  std::vector<int> low(kCells), high(kCells), diagonal(kCells), vertical(kCells + 1);
  for (int i = 0; i <= kCells; ++i)
    vertical[i] =
        appendEdge(m.MeshEdges, bottom(i), top(i), i == 0 ? inner : (i == kCells ? outer : 0));
  for (int i = 0; i < kCells; ++i) {
    low[i] = appendEdge(m.MeshEdges, bottom(i), bottom(i + 1), 1 + i);
    high[i] = appendEdge(m.MeshEdges, top(i + 1), top(i), topEdge(i));
    diagonal[i] = appendEdge(m.MeshEdges, bottom(i), top(i + 1), 0);
  }
  m.Elements.add(model::ElementRecord{});  // placeholder
  for (int i = 0; i < kCells; ++i) {
    m.Elements.add({bottom(i), bottom(i + 1), top(i + 1), low[i], vertical[i + 1], diagonal[i], 1});
    m.Elements.add({bottom(i), top(i + 1), top(i), diagonal[i], high[i], vertical[i], 1});
  }
}

TEST(LargeModelRun, RingPast99999GeometryEdgesIsWrittenSolvedAndReadBack) {
  model::Object_2D m;
  buildRing(m);
  ASSERT_GT(m.Vertices.Count() - 1, 99999);
  ASSERT_GT(m.Edges.Count() - 1, 99999);
  test_support::TestFolder folder;
  // The envelope path: the ring's equations form a narrow band.
  test_support::writeFile(folder / "Plane_param.ini", "1\r\n3\r\n1\r\n");
  platform::RecordingMessages messages;
  ASSERT_TRUE(solver_plugins::WriteSolverInput(m, SolverKind::AxisStatic, folder.path(), messages));
  for (const auto& e : messages.entries) ADD_FAILURE() << e.caption << ": " << e.text;
  // The condition files are in the wide form.
  EXPECT_EQ(test_support::readFile(folder / "gr.txt").substr(0, 12), "    100050\r\n");
  const std::string grf = test_support::readFile(folder / "GRF.TXT");
  EXPECT_EQ(grf.substr(0, 68),
            "     50025\r\n     50026          0          1          0          0\r\n");
  EXPECT_EQ(grf.substr(grf.size() - 56),
            "    100050          0          1          0          0\r\n");

  fem::HarmonicOptions options;
  options.geometry = fem::Geometry::Axisymmetric;
  options.factorisation = fem::FactorisationKind::SignedSqrt;
  std::ostringstream err;
  ASSERT_EQ(fem::runHarmonic(folder.path(), options, err), 0) << err.str();
  solver_plugins::ReadSolverResults(m, SolverKind::AxisStatic, folder.path());

  const double uScale = kNu * kDelta * static_cast<double>(kR0 + kCells * kCell) / kHeight;
  int wrong = 0;
  for (int n = 1; n < m.Nodes.Count(); ++n) {
    const model::VertexRecord& node = *m.Nodes.get(n);
    const double r = static_cast<double>(node.X), z = static_cast<double>(node.Y);
    const double u = -kNu * kDelta * r / static_cast<double>(kHeight);
    const double v = kDelta * z / static_cast<double>(kHeight);
    if (std::fabs(static_cast<double>(node.Results[1]) - u) > 1e-6 * uScale ||
        std::fabs(static_cast<double>(node.Results[2]) - v) > 1e-6 * kDelta) {
      if (++wrong <= 5)
        ADD_FAILURE() << "node " << n << " at r = " << r << ", z = " << z << ": u "
                      << static_cast<double>(node.Results[1]) << " (expected " << u << "), v "
                      << static_cast<double>(node.Results[2]) << " (expected " << v << ")";
    }
  }
  EXPECT_EQ(wrong, 0);
}

}  // namespace
