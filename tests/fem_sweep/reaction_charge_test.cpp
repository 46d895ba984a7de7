// The charge of the driven electrode taken from the reactions of its
// potential equations equals the integral of the normal electric
// displacement over the electrode, to the accuracy of the mesh: D is
// recovered here from the nodal solution with the quadratic triangle's own
// shape-function derivatives, independently of the program's element code,
// and the difference shrinks as the mesh is refined.
#include <gtest/gtest.h>

#include <array>
#include <cmath>
#include <numbers>

#include "fem/mesh_completion.h"
#include "fem/rectangle_deck.h"
#include "fem/sweep/frequency_system.h"

namespace {

/// PZT-4 plate 4 mm x 1 mm (plane strain) clamped between its electrodes
/// (u = v = 0 on both, 0 V below, 1 V on top): where the clamped faces meet
/// the free ends the field is singular, so D along the electrode is far from
/// uniform.
exchange::SolverInput clampedPlate(int nx, int ny) {
  fem::RectangleSpec spec;
  spec.width = 4e-3;
  spec.height = 1e-3;
  spec.nx = nx;
  spec.ny = ny;
  exchange::SolverInput deck = fem::rectangleDeck(spec, fem::pzt4());
  deck.KENV = 3;
  auto& bottom = deck.conditions.edges[0];
  bottom.prescribed = {1, 1, 1};
  auto& top = deck.conditions.edges[2];
  top.prescribed = {1, 1, 1};
  top.values[4] = top.values[5] = 1.0;
  return deck;
}

/// -integral of D_y over the top side (y = height), per unit depth, from
/// nodal values (u, v, phi) of the completed mesh.
double displacementIntegral(const fem::Mesh& mesh, const fem::MaterialInput& m,
                            const std::vector<std::array<std::complex<double>, 3>>& x,
                            double height) {
  const double e31 = m.e[2][0], e33 = m.e[2][2], eps33 = m.eps[2][2];
  double integral = 0.0;
  for (int t = 0; t < mesh.NELEM; ++t) {
    const auto nodes = fem::triangleNodes(mesh, t);
    double px[3], py[3];
    for (int k = 0; k < 3; ++k) px[k] = mesh.x(nodes[k]), py[k] = mesh.y(nodes[k]);
    for (int k = 0; k < 3; ++k) {
      const int a = k, b = (k + 1) % 3;
      if (std::fabs(py[a] - height) > 1e-12 || std::fabs(py[b] - height) > 1e-12) continue;
      const double twoA = (px[1] - px[0]) * (py[2] - py[0]) - (px[2] - px[0]) * (py[1] - py[0]);
      const double bx[3] = {py[1] - py[2], py[2] - py[0], py[0] - py[1]};
      const double cy[3] = {px[2] - px[1], px[0] - px[2], px[1] - px[0]};
      const double length = std::fabs(px[b] - px[a]);
      // Two-point Gauss rule along the side (D is linear there).
      for (double s : {0.5 - 0.5 / std::sqrt(3.0), 0.5 + 0.5 / std::sqrt(3.0)}) {
        double L[3] = {0, 0, 0};
        L[a] = 1 - s;
        L[b] = s;
        // dN/dx, dN/dy of the six nodes (corners, then midsides 1-2, 2-3, 3-1).
        double dx[6], dy[6];
        for (int i = 0; i < 3; ++i) {
          dx[i] = (4 * L[i] - 1) * bx[i] / twoA;
          dy[i] = (4 * L[i] - 1) * cy[i] / twoA;
        }
        for (int i = 0; i < 3; ++i) {
          const int j = (i + 1) % 3;
          dx[3 + i] = 4 * (L[i] * bx[j] + L[j] * bx[i]) / twoA;
          dy[3 + i] = 4 * (L[i] * cy[j] + L[j] * cy[i]) / twoA;
        }
        double ux = 0, vy = 0, phiy = 0;
        for (int n = 0; n < 6; ++n) {
          ux += dx[n] * x[nodes[n]][0].real();
          vy += dy[n] * x[nodes[n]][1].real();
          phiy += dy[n] * x[nodes[n]][2].real();
        }
        const double Dy = e31 * ux + e33 * vy - eps33 * phiy;
        integral += 0.5 * length * Dy;
      }
    }
  }
  return -integral;
}

TEST(ReactionCharge, EqualsTheIntegralOfTheNormalDisplacementAsTheMeshIsRefined) {
  const double f = 100.0, w = 2 * std::numbers::pi * f;
  fem::SweepRequest request;
  double previous = INFINITY;
  for (int level = 0; level < 3; ++level) {
    const int nx = 8 << level, ny = 2 << level;
    const fem::FrequencySystem system(clampedPlate(nx, ny), fem::Geometry::Plane, request);
    const double reaction = system.admittance(w).imag() / w;  // Q / V, V = 1
    const double fromD = displacementIntegral(system.deck().mesh, system.deck().materials[0],
                                              system.nodalResponse(w), 1e-3);
    const double difference = std::fabs(fromD - reaction) / reaction;
    EXPECT_GT(reaction, 0.0);
    EXPECT_LT(difference, 0.05) << "level " << level;
    // The field is singular at the clamped corners: the recovered D
    // converges slowly there (about 0.7 per halving of the elements).
    EXPECT_LT(difference, 0.8 * previous) << "level " << level;
    previous = difference;
  }
  EXPECT_LT(previous, 2.5e-3);
}

}  // namespace
