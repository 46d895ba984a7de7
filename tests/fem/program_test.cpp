// Whole-program runs of the four harmonic builds on small decks, checked
// against analytic solutions derived here from the material constants.
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <numbers>

#include "fem/rectangle_deck.h"
#include "platform/text_encoding.h"
#include "solver_run.h"

namespace {

using femtest::NodeResult;
using femtest::solve;
using femtest::TempFolder;

// Loads are integrated along edges with Gauss weights summing to 1.00000002
// and the element integrals use seven-point weights summing to 0.99999999
// (the constants as the element has always used them), so load-driven
// answers carry a relative error of about 3e-8.
constexpr double kLoadTolerance = 1e-7;

using femtest::kBottom;
using femtest::kLeft;
using femtest::kRight;
using femtest::kTop;

double maxAbs(const std::vector<NodeResult>& r, double NodeResult::*field) {
  double m = 0;
  for (const auto& n : r) m = std::max(m, std::fabs(n.*field));
  return m;
}

using femtest::normalStress;
using femtest::potential;
using femtest::rollerSupports;
using femtest::solveDense;

// ---------------------------------------------------------------------------
// Uniform tension of an elastic block: plane strain and plane stress.

struct TensionCase {
  const char* program;
  int KPLANE;
};

class UniformTension : public ::testing::TestWithParam<TensionCase> {};

TEST_P(UniformTension, ReproducesTheUniformStrainField) {
  const double E = 200e9, nu = 0.3, sigma = 1e8;
  exchange::SolverInput deck =
      fem::rectangleDeck({0.0, 0.0, 2.0, 1.0, 4, 2}, fem::isotropicElastic(E, nu, 7800));
  deck.KPLANE = GetParam().KPLANE;
  rollerSupports(deck);
  normalStress(deck, kRight, sigma, sigma);
  TempFolder dir;
  const auto r = solve(GetParam().program, deck, dir.path());
  ASSERT_EQ(r.size(), 45u);  // 15 grid points and 30 edges
  const bool planeStress = GetParam().KPLANE == 2;
  const double ex = planeStress ? sigma / E : sigma * (1 - nu * nu) / E;
  const double ey = planeStress ? -nu * sigma / E : -sigma * nu * (1 + nu) / E;
  for (const auto& n : r) {
    EXPECT_NEAR(n.u, ex * n.x, kLoadTolerance * ex);
    EXPECT_NEAR(n.v, ey * n.y, kLoadTolerance * ex);
    EXPECT_EQ(n.phi, 0.0);
  }
}

INSTANTIATE_TEST_SUITE_P(Builds, UniformTension,
                         ::testing::Values(TensionCase{"harmsolve", 0},
                                           TensionCase{"harmsolve_ldlt", 0},
                                           TensionCase{"harmsolve_ldlt", 1},
                                           TensionCase{"harmsolve", 2},
                                           TensionCase{"planeharm", 2}));

// Two materials: the lower half of the block elastic (u, v), the upper half
// the same solid with a potential DOF as well (no coupling, grounded top).
// The nodes of the upper layer and of the interface carry three DOFs, the
// others two; the strain stays uniform and the potential zero.
TEST(TwoMaterials, ElasticAndDielectricLayersCarryTheUniformStrain) {
  const double E = 200e9, nu = 0.3, sigma = 1e8;
  const fem::MaterialInput steel = fem::isotropicElastic(E, nu, 7800);
  fem::MaterialInput dielectric = steel;
  dielectric.MFLAG[3] = true;
  for (int k = 0; k < 3; ++k) dielectric.eps[k][k] = 1e-8;
  exchange::SolverInput deck = fem::rectangleDeck({0.0, 0.0, 2.0, 1.0, 4, 2}, steel);
  deck.materials.push_back(dielectric);
  for (int t = 0; t < deck.mesh.NELEM; ++t) {
    double ysum = 0;
    for (int k = 0; k < 3; ++k) {
      const auto& e = deck.mesh.EDGE[deck.mesh.ELEM[t][k]];
      ysum += deck.mesh.y(e[0]) + deck.mesh.y(e[1]);
    }
    deck.mesh.EMAT[t] = ysum / 6 > 0.5 ? 1 : 0;
  }
  rollerSupports(deck);
  normalStress(deck, kRight, sigma, sigma);
  potential(deck, kTop, 0.0);
  const double ex = sigma * (1 - nu * nu) / E, ey = -sigma * nu * (1 + nu) / E;
  for (const char* program : {"harmsolve", "harmsolve_ldlt"}) {
    TempFolder dir;
    const auto r = solve(program, deck, dir.path());
    ASSERT_EQ(r.size(), 45u);
    for (const auto& n : r) {
      EXPECT_NEAR(n.u, ex * n.x, kLoadTolerance * ex) << program;
      EXPECT_NEAR(n.v, ey * n.y, kLoadTolerance * ex) << program;
      EXPECT_EQ(n.phi, 0.0) << program;
    }
    // The upper layer holds 10 grid points and 17 edges: NEQNS = 2*45 + 27.
    const auto log = femtest::readLines(dir.path() / "REZULT1.TXT");
    ASSERT_GT(log.size(), 2u);
    EXPECT_EQ(log[2], "NFULL=   45  CHADJ(NFULL+1)=   118");
  }
}

// ---------------------------------------------------------------------------
// A piezoceramic plate (plane strain) and disc (axisymmetric) between two
// electrodes, free to deform laterally: uniform field E3 = -V/h, zero stress.

TEST(PiezoPlate, PlaneStrainStrainsFollowFromTheConstants) {
  const double width = 0.01, h = 0.002, V = 100.0;
  const fem::MaterialInput pzt = fem::pzt4();
  exchange::SolverInput deck = fem::rectangleDeck({0.0, 0.0, width, h, 4, 2}, pzt);
  rollerSupports(deck);
  potential(deck, kBottom, 0.0);
  potential(deck, kTop, V);
  TempFolder dir;
  const auto r = solve("planeharm", deck, dir.path());
  // sigma11 = sigma33 = 0 with strain22 = 0:
  //   c11 S1 + c13 S3 = e31 E3,  c13 S1 + c33 S3 = e33 E3.
  const double E3 = -V / h;
  const auto S = solveDense({{pzt.C[0][0], pzt.C[0][2]}, {pzt.C[2][0], pzt.C[2][2]}},
                            {pzt.e[2][0] * E3, pzt.e[2][2] * E3});
  for (const auto& n : r) {
    EXPECT_NEAR(n.u, S[0] * n.x, 1e-8 * std::fabs(S[1] * h));
    EXPECT_NEAR(n.v, S[1] * n.y, 1e-8 * std::fabs(S[1] * h));
    EXPECT_NEAR(n.phi, V * n.y / h, 1e-8 * V);
  }
}

TEST(PiezoDisc, AxisymmetricStrainsAreD31AndD33TimesTheField) {
  const double radius = 0.01, h = 0.002, V = 100.0;
  const fem::MaterialInput pzt = fem::pzt4();
  exchange::SolverInput deck = fem::rectangleDeck({0.0, 0.0, radius, h, 5, 2}, pzt);
  rollerSupports(deck);  // u = 0 on the axis, v = 0 on the bottom face
  potential(deck, kBottom, 0.0);
  potential(deck, kTop, V);
  TempFolder dir;
  const auto r = solve("axisharm", deck, dir.path());
  // Free disc: sigma_rr = sigma_tt = sigma_zz = 0 with S_rr = S_tt = S1.
  const double E3 = -V / h;
  const double c11 = pzt.C[0][0], c12 = pzt.C[0][1], c13 = pzt.C[0][2], c33 = pzt.C[2][2];
  const auto S =
      solveDense({{c11 + c12, c13}, {2 * c13, c33}}, {pzt.e[2][0] * E3, pzt.e[2][2] * E3});
  for (const auto& n : r) {
    EXPECT_NEAR(n.u, S[0] * n.x, 1e-8 * std::fabs(S[1] * h));
    EXPECT_NEAR(n.v, S[1] * n.y, 1e-8 * std::fabs(S[1] * h));
    EXPECT_NEAR(n.phi, V * n.y / h, 1e-8 * V);
  }
  // The tabulated charge constants (the stress-charge set is rounded to
  // three or four digits).
  const double d31 = -123e-12, d33 = 289e-12;
  EXPECT_NEAR(S[0], d31 * E3, 0.02 * std::fabs(d31 * E3));
  EXPECT_NEAR(S[1], d33 * E3, 0.02 * std::fabs(d33 * E3));
}

// ---------------------------------------------------------------------------
// Open-circuit electrode: the top electrode is one group with a common,
// unknown potential and no net charge; a pressure p acts on it.

/// Open-circuit plate under pressure on its top electrode: the top side is
/// electrode group 1; with `split` its right half is a second group of its
/// own, adjacent to the first. Both give the same uniform field.
void openCircuitPlate(bool split) {
  const double width = 0.01, h = 0.002, p = 1e6;
  const fem::MaterialInput pzt = fem::pzt4();
  exchange::SolverInput deck = fem::rectangleDeck({0.0, 0.0, width, h, 4, 2}, pzt);
  rollerSupports(deck);
  potential(deck, kBottom, 0.0);
  auto& top = deck.conditions.edges[kTop];
  top.prescribed[2] = 2;
  top.group = 1;
  normalStress(deck, kTop, -p, -p);
  if (split) {
    exchange::EdgeRecord right = deck.conditions.edges[kTop];
    right.group = 2;
    right.start = right.end = -1;
    deck.conditions.edges.push_back(right);
    for (auto& e : deck.mesh.EDGE)
      if (e[3] == kTop && deck.mesh.x(e[0]) + deck.mesh.x(e[1]) > width) e[3] = 4;
  }
  TempFolder dir;
  const auto r = solve("planeharm", deck, dir.path());
  // sigma11 = 0, sigma33 = -p, D3 = 0 (plane strain).
  const auto x = solveDense({{pzt.C[0][0], pzt.C[0][2], -pzt.e[2][0]},
                             {pzt.C[2][0], pzt.C[2][2], -pzt.e[2][2]},
                             {pzt.e[2][0], pzt.e[2][2], pzt.eps[2][2]}},
                            {0.0, -p, 0.0});
  const double S1 = x[0], S3 = x[1], E3 = x[2];
  const double scale = std::max(std::fabs(S1 * width), std::fabs(S3 * h));
  for (const auto& n : r) {
    EXPECT_NEAR(n.u, S1 * n.x, kLoadTolerance * scale);
    EXPECT_NEAR(n.v, S3 * n.y, kLoadTolerance * scale);
    EXPECT_NEAR(n.phi, -E3 * n.y, kLoadTolerance * std::fabs(E3 * h));
  }
}

TEST(ElectrodeGroup, OpenCircuitPlateUnderPressureTakesOneCommonPotential) {
  openCircuitPlate(false);
}

TEST(ElectrodeGroup, TwoAdjacentOpenCircuitGroupsTakeTheSameUniformField) {
  openCircuitPlate(true);
}

TEST(SurfaceCharge, GivenNormalDisplacementOnAFreeFaceSetsTheField) {
  const double width = 0.01, h = 0.002, d = 1e-4;
  const fem::MaterialInput pzt = fem::pzt4();
  exchange::SolverInput deck = fem::rectangleDeck({0.0, 0.0, width, h, 4, 2}, pzt);
  rollerSupports(deck);
  potential(deck, kBottom, 0.0);
  auto& top = deck.conditions.edges[kTop];
  top.load[2] = 1;
  top.values[10] = top.values[11] = d;
  TempFolder dir;
  const auto r = solve("harmsolve_ldlt", deck, dir.path());
  const auto x = solveDense({{pzt.C[0][0], pzt.C[0][2], -pzt.e[2][0]},
                             {pzt.C[2][0], pzt.C[2][2], -pzt.e[2][2]},
                             {pzt.e[2][0], pzt.e[2][2], pzt.eps[2][2]}},
                            {0.0, 0.0, d});
  const double scale = std::max(std::fabs(x[0] * width), std::fabs(x[1] * h));
  for (const auto& n : r) {
    EXPECT_NEAR(n.u, x[0] * n.x, kLoadTolerance * scale);
    EXPECT_NEAR(n.v, x[1] * n.y, kLoadTolerance * scale);
    EXPECT_NEAR(n.phi, -x[2] * n.y, kLoadTolerance * std::fabs(x[2] * h));
  }
}

// ---------------------------------------------------------------------------
// Uniform shear: tangential stress on all four sides of a square, rigid
// motion stopped by node conditions u = v = 0 at the bottom-left and v = 0
// at the bottom-right corner; the answer is u = gamma*y, v = 0.

TEST(TangentialStress, PureShearOfASquare) {
  const double E = 70e9, nu = 0.25, tau = 5e7, G = E / (2 * (1 + nu));
  exchange::SolverInput deck =
      fem::rectangleDeck({0.0, 0.0, 1.0, 1.0, 3, 3}, fem::isotropicElastic(E, nu, 2700));
  const double value[4] = {-tau, tau, -tau, tau};  // bottom, right, top, left
  for (int side = 0; side < 4; ++side) {
    auto& rec = deck.conditions.edges[side];
    rec.load[1] = 1;
    rec.values[8] = rec.values[9] = value[side];
  }
  exchange::NodeRecord pin;
  pin.node = 0;
  pin.dispKind = {1, 1};
  exchange::NodeRecord roller;
  roller.node = 1;
  roller.dispKind = {0, 1};
  deck.conditions.nodes = {pin, roller};
  TempFolder dir;
  const auto r = solve("harmsolve", deck, dir.path());
  const double gamma = tau / G;
  for (const auto& n : r) {
    EXPECT_NEAR(n.u, gamma * n.y, kLoadTolerance * gamma);
    EXPECT_NEAR(n.v, 0.0, kLoadTolerance * gamma);
  }
}

// ---------------------------------------------------------------------------
// Patch test with prescribed edge values: a linear displacement field given
// on all four sides as normal/tangential value pairs (ramps along sides cut
// into several mesh edges) is reproduced at every node of a distorted mesh.

TEST(PrescribedEdgeValues, LinearFieldOnADistortedPatchIsReproduced) {
  exchange::SolverInput deck =
      fem::rectangleDeck({0.0, 0.0, 2.0, 1.0, 3, 2}, fem::isotropicElastic(1e9, 0.3, 1000));
  // Move the interior grid nodes off their places.
  for (int n = 4; n < deck.mesh.NCORN; ++n) {
    const double x = deck.mesh.COORD[3 * n], y = deck.mesh.COORD[3 * n + 1];
    if (x > 0 && x < 2 && y > 0 && y < 1) {
      deck.mesh.COORD[3 * n] += 0.13 * std::sin(7 * n);
      deck.mesh.COORD[3 * n + 1] += 0.11 * std::cos(5 * n);
    }
  }
  auto u = [](double x, double y) { return 1e-3 + 2e-3 * x - 1e-3 * y; };
  auto v = [](double x, double y) { return -2e-3 + 0.5e-3 * x + 3e-3 * y; };
  // (start point, end point, outward normal) of each side.
  const double sides[4][6] = {
      {0, 0, 2, 0, 0, -1}, {2, 0, 2, 1, 1, 0}, {2, 1, 0, 1, 0, 1}, {0, 1, 0, 0, -1, 0}};
  for (int side = 0; side < 4; ++side) {
    const double* s = sides[side];
    const double nx = s[4], ny = s[5], tx = -ny, ty = nx;
    auto& rec = deck.conditions.edges[side];
    rec.prescribed = {1, 1, 0};
    for (int end = 0; end < 2; ++end) {
      const double x = s[2 * end], y = s[2 * end + 1];
      rec.values[end] = u(x, y) * nx + v(x, y) * ny;      // normal
      rec.values[2 + end] = u(x, y) * tx + v(x, y) * ty;  // tangential
    }
  }
  TempFolder dir;
  const auto r = solve("harmsolve_ldlt", deck, dir.path());
  for (const auto& n : r) {
    EXPECT_NEAR(n.u, u(n.x, n.y), 1e-12);
    EXPECT_NEAR(n.v, v(n.x, n.y), 1e-12);
  }
}

// ---------------------------------------------------------------------------
// Node conditions in a local frame give the same global answer as the
// equivalent global conditions.

struct FrameCase {
  const char* name;
  exchange::NodeRecord local;
  exchange::NodeRecord global;
};

class LocalFrame : public ::testing::TestWithParam<FrameCase> {};

exchange::NodeRecord record(int node, std::array<int, 2> disp, std::array<double, 2> value,
                            std::array<int, 2> force, std::array<double, 2> fvalue, double angle) {
  exchange::NodeRecord r;
  r.node = node;
  r.dispKind = disp;
  r.disp = value;
  r.forceKind = force;
  r.force = fvalue;
  r.c = std::cos(angle);
  r.s = std::sin(angle);
  return r;
}

TEST_P(LocalFrame, GivesTheSameGlobalDisplacements) {
  auto run = [](const exchange::NodeRecord& node, const std::filesystem::path& folder) {
    exchange::SolverInput deck =
        fem::rectangleDeck({0.0, 0.0, 2.0, 1.0, 4, 2}, fem::isotropicElastic(2e11, 0.3, 7800));
    rollerSupports(deck);
    normalStress(deck, kRight, 1e8, 2e8);
    deck.conditions.nodes = {node};
    return solve("harmsolve_ldlt", deck, folder);
  };
  TempFolder a, b;
  const auto local = run(GetParam().local, a.path());
  const auto global = run(GetParam().global, b.path());
  ASSERT_EQ(local.size(), global.size());
  const double scale = maxAbs(global, &NodeResult::u);
  ASSERT_GT(scale, 0.0);
  for (std::size_t i = 0; i < local.size(); ++i) {
    EXPECT_NEAR(local[i].u, global[i].u, 1e-10 * scale) << "node " << i + 1;
    EXPECT_NEAR(local[i].v, global[i].v, 1e-10 * scale) << "node " << i + 1;
  }
}

const double kAngle = 0.5235987755982988;  // 30 degrees
const double kU = 3e-4, kV = -1e-4;

/// Both components of the global displacement (kU, kV) given at `node`, in
/// the frame of the 30 degree normal or in global components.
FrameCase bothComponents(const char* name, int node) {
  return FrameCase{name,
                   record(node, {2, 2},
                          {kU * std::cos(kAngle) + kV * std::sin(kAngle),
                           -kU * std::sin(kAngle) + kV * std::cos(kAngle)},
                          {0, 0}, {0, 0}, kAngle),
                   record(node, {1, 1}, {kU, kV}, {0, 0}, {0, 0}, 0.0)};
}

INSTANTIATE_TEST_SUITE_P(
    Supports, LocalFrame,
    ::testing::Values(
        // Both local components fixed at the top-right corner.
        bothComponents("both", 2),
        // The same at the bottom-right corner, whose v the bottom side's edge
        // condition has already fixed to 0: the node condition, applied
        // last, wins in the local frame as it does in global components.
        bothComponents("onASupportedSide", 1),
        // Normal along y fixed, tangential (along -x) free and loaded by the
        // distributed stress of the right side.
        FrameCase{"roller", record(2, {2, 0}, {kV, 0}, {0, 0}, {0, 0}, std::numbers::pi / 2),
                  record(2, {0, 1}, {0, kV}, {0, 0}, {0, 0}, 0.0)},
        // Force given by normal and tangential components.
        FrameCase{"force", record(2, {0, 0}, {0, 0}, {2, 2}, {5e7, -2e7}, kAngle),
                  record(2, {0, 0}, {0, 0}, {1, 1},
                         {5e7 * std::cos(kAngle) + 2e7 * std::sin(kAngle),
                          5e7 * std::sin(kAngle) - 2e7 * std::cos(kAngle)},
                         0.0)}),
    [](const auto& info) { return std::string(info.param.name); });

// ---------------------------------------------------------------------------
// Harmonic response of a bar (Poisson's ratio 0, so the plane problem is one
// dimensional): u(x) = sigma sin(kx) / (E k cos(kL)), k = omega/c.

struct BarResult {
  double maxError = 0, maxU = 0, maxV = 0;
};

BarResult harmonicBar(const std::string& program, double omegaOverFirst) {
  const double E = 2e11, rho = 7800, L = 1.0, sigma = 1e6;
  const double c = std::sqrt(E / rho), omega1 = std::numbers::pi * c / (2 * L);
  exchange::SolverInput deck =
      fem::rectangleDeck({0.0, 0.0, L, 0.1, 16, 1}, fem::isotropicElastic(E, 0.0, rho));
  deck.OMEGA = omegaOverFirst * omega1;
  rollerSupports(deck);
  normalStress(deck, kRight, sigma, sigma);
  TempFolder dir;
  // Rounding grows like 1 / |1 - ratio^2| near the resonance.
  const double agreement = 1e-10 / std::min(1.0, std::fabs(1.0 - omegaOverFirst * omegaOverFirst));
  const auto r = solve(program, deck, dir.path(), agreement);
  const double k = deck.OMEGA / c;
  BarResult out;
  for (const auto& n : r) {
    const double exact =
        deck.OMEGA == 0.0 ? sigma * n.x / E : sigma * std::sin(k * n.x) / (E * k * std::cos(k * L));
    out.maxError = std::max(out.maxError, std::fabs(n.u - exact));
    out.maxU = std::max(out.maxU, std::fabs(exact));
    out.maxV = std::max(out.maxV, std::fabs(n.v));
  }
  return out;
}

TEST(Harmonic, BarBelowFirstResonanceMatchesTheWaveSolution) {
  for (const char* program : {"harmsolve", "harmsolve_ldlt"})
    for (double ratio : {0.0, 0.5, 0.9}) {
      const BarResult r = harmonicBar(program, ratio);
      EXPECT_LT(r.maxError, 1e-4 * r.maxU) << program << " at " << ratio << " of the resonance";
      EXPECT_LT(r.maxV, 1e-4 * r.maxU) << program << " at " << ratio << " of the resonance";
    }
}

TEST(Harmonic, AboveTheFirstResonanceOnlyTheLdltBuildIsRight) {
  const BarResult ldlt = harmonicBar("harmsolve_ldlt", 1.5);
  EXPECT_LT(ldlt.maxError, 1e-4 * ldlt.maxU);
  EXPECT_LT(ldlt.maxV, 1e-4 * ldlt.maxU);
  const BarResult signedBuild = harmonicBar("harmsolve", 1.5);
  EXPECT_GT(signedBuild.maxError, 0.1 * signedBuild.maxU);
}

// Far above resonance every displacement pivot of K - omega^2 M is
// negative: the signed build's first scaled pivot is -1, so it logs IFLAG 1
// after the factorisation and still completes the run and DEFORM.TXT.
TEST(Harmonic, SignedBuildLogsAFirstPivotFailureAndStillWritesTheResult) {
  const double E = 2e11, rho = 7800;
  exchange::SolverInput deck =
      fem::rectangleDeck({0.0, 0.0, 1.0, 0.1, 4, 1}, fem::isotropicElastic(E, 0.0, rho));
  deck.OMEGA = 100 * std::numbers::pi * std::sqrt(E / rho) / 2;
  rollerSupports(deck);
  normalStress(deck, kRight, 1e6, 1e6);
  TempFolder dir;
  exchange::writeSolverInput(dir.path(), deck);
  const auto run = femtest::runProgram("harmsolve", dir.path());
  EXPECT_EQ(run.status, 0) << run.err;
  EXPECT_EQ(run.out, "Stop - Program terminated.\n");
  const auto log = femtest::readLines(dir.path() / "REZULT1.TXT");
  ASSERT_GT(log.size(), 9u);
  EXPECT_EQ(log[6], " IFLAG  1");
  for (int k = 7; k < 10; ++k) EXPECT_EQ(log[k], " IFLAG  0");
  EXPECT_EQ(femtest::readLines(dir.path() / "DEFORM.TXT").size(),
            10u + 17u);  // 10 grid points, 17 edges
}

// ---------------------------------------------------------------------------
// The four builds: plane pair and axisymmetric pair agree to rounding on a
// loaded piezoelectric deck below resonance.

TEST(Builds, SignedAndLdltBuildsAgreeBelowResonance) {
  exchange::SolverInput deck = fem::rectangleDeck({0.001, 0.0, 0.01, 0.002, 6, 3}, fem::pzt4());
  deck.OMEGA = 2e4;
  rollerSupports(deck);
  potential(deck, kBottom, 0.0);
  potential(deck, kTop, 50.0);
  normalStress(deck, kRight, 1e5, -2e5);
  for (auto pair : {std::pair{"harmsolve", "harmsolve_ldlt"},
                    std::pair{"harmsolve_axis", "harmsolve_axis_ldlt"}}) {
    TempFolder a, b;
    const auto ra = solve(pair.first, deck, a.path());
    const auto rb = solve(pair.second, deck, b.path());
    ASSERT_EQ(ra.size(), rb.size());
    const double su = maxAbs(ra, &NodeResult::v), sp = maxAbs(ra, &NodeResult::phi);
    for (std::size_t i = 0; i < ra.size(); ++i) {
      EXPECT_NEAR(ra[i].u, rb[i].u, 1e-9 * su);
      EXPECT_NEAR(ra[i].v, rb[i].v, 1e-9 * su);
      EXPECT_NEAR(ra[i].phi, rb[i].phi, 1e-9 * sp);
    }
  }
}

TEST(Builds, InstalledCopiesAreTheLdltBuilds) {
  exchange::SolverInput deck =
      fem::rectangleDeck({0.0, 0.0, 1.0, 0.1, 16, 1}, fem::isotropicElastic(2e11, 0.0, 7800));
  deck.OMEGA = 1.5 * std::numbers::pi * std::sqrt(2e11 / 7800) / 2;
  rollerSupports(deck);
  normalStress(deck, kRight, 1e6, 1e6);
  TempFolder a, b, c, d;
  const auto ref = solve("harmsolve_axis_ldlt", deck, a.path());
  for (auto [program, dir] : {std::pair{"axisharm", &b}, std::pair{"static_axis", &c}}) {
    const auto r = solve(program, deck, dir->path());
    ASSERT_EQ(r.size(), ref.size());
    for (std::size_t i = 0; i < r.size(); ++i) EXPECT_EQ(r[i].u, ref[i].u);
  }
  const auto plane = solve("planeharm", deck, d.path());
  TempFolder e;
  const auto planeRef = solve("harmsolve_ldlt", deck, e.path());
  for (std::size_t i = 0; i < plane.size(); ++i) EXPECT_EQ(plane[i].u, planeRef[i].u);
}

// ---------------------------------------------------------------------------
// Line formats of the log, the copies and the result file.

TEST(OutputFormats, LinesOfTheLogCopiesAndResults) {
  // One square cut into two triangles: 4 corners, 5 edges, NFULL 9. The
  // three nodes of the diagonal see all 8 others, the other six nodes 5:
  // XADJ(10) = 1 + 3*8 + 6*5 = 55; with u, v at every node NEQNS = 18 and
  // UADJ(19) = 1 + sum over nodes of 2*(2*degree + 1) = 1 + 2*(2*54 + 9).
  exchange::SolverInput deck =
      fem::rectangleDeck({0.0, 0.0, 1.0, 1.0, 1, 1}, fem::isotropicElastic(1e9, 0.25, 1000));
  rollerSupports(deck);
  normalStress(deck, kRight, 1e6, 1e6);
  TempFolder dir;
  const auto r = solve("harmsolve", deck, dir.path());
  const auto log = femtest::readLines(dir.path() / "REZULT1.TXT");
  ASSERT_EQ(log.size(), 11u + 9u);
  EXPECT_EQ(log[0], "NFULL=    9  XADJ(NFULL+1)=   55");
  EXPECT_EQ(log[1], " OMEGA= 0.00000D+00");
  EXPECT_EQ(log[2], "NFULL=    9  CHADJ(NFULL+1)=    19");
  EXPECT_EQ(log[3], "NEQNS=   18  UADJ(NEQNS+1)=   235");
  EXPECT_EQ(log[4].substr(0, 31), "NEQNS=   18  XENV(NEQNS+1)=    ");
  EXPECT_EQ(log[5].substr(0, 19), platform::utf8ToCp1251("После BAUND  NEQNS="));
  for (int k = 6; k < 10; ++k) EXPECT_EQ(log[k], " IFLAG  0");
  EXPECT_EQ(log[10], platform::utf8ToCp1251("Решение системы исходная нумерация"));
  EXPECT_EQ(log[11],
            platform::utf8ToCp1251("УЗЕЛ N=  1 u= 0.0000000000D+00 v= 0.0000000000D+00 fi= "
                                   "0.0000000000D+00"));
  const auto deform = femtest::readLines(dir.path() / "DEFORM.TXT");
  ASSERT_EQ(deform.size(), 9u);
  EXPECT_EQ(deform[0], "    1  0.00000000000000E+00  0.00000000000000E+00  0.00000000000000E+00");
  // Node 2 at (1, 0): u = sigma (1 - nu^2)/E = 9.375e-4, v = 0.
  EXPECT_EQ(deform[1].substr(0, 9), "    2  0.");
  EXPECT_EQ(deform[1].substr(23), "E-03  0.00000000000000E+00  0.00000000000000E+00");
  EXPECT_NEAR(r[1].u, 9.375e-4, kLoadTolerance * 9.375e-4);
  const std::string bytes = femtest::readFile(dir.path() / "DEFORM.TXT");
  EXPECT_EQ(bytes.substr(bytes.size() - 2), "\r\n");
  const auto d21 = femtest::readLines(dir.path() / "DATA21.TXT");
  EXPECT_EQ(d21[0], "    9");
  EXPECT_EQ(d21[2], " 0.10000000000000E+01  0.00000000000000E+00  0.00000000000000E+00 ");
  const auto d22 = femtest::readLines(dir.path() / "DATA22.TXT");
  EXPECT_EQ(d22[0], "    5");
  EXPECT_EQ(d22[1], "    1    2    5    1");
  const auto d24 = femtest::readLines(dir.path() / "DATA24.TXT");
  EXPECT_EQ(d24, (std::vector<std::string>{"    1", " T T F F F F"}));
  EXPECT_EQ(femtest::readLines(dir.path() / "DATA25.TXT"),
            (std::vector<std::string>{"    1", "    1"}));
  EXPECT_EQ(femtest::readLines(dir.path() / "DATA26.TXT"),
            (std::vector<std::string>{" 0.00000000000000E+00"}));
  // Plane strain of E = 1e9, nu = 0.25: lambda + 2 mu = 1.2e9, lambda =
  // mu = 4e8; each value of a row is followed by one blank.
  const auto c2 = femtest::readLines(dir.path() / "CONST2.txt");
  ASSERT_EQ(c2.size(), 1u + 3u + 2u + 2u);
  const std::string zero = " 0.00000000000000E+00 ";
  EXPECT_EQ(c2[0], " 0.10000000000000E+04");
  EXPECT_EQ(c2[1], " 0.12000000000000E+10  0.40000000000000E+09 " + zero);
  EXPECT_EQ(c2[3], zero + zero + " 0.40000000000000E+09 ");
  EXPECT_EQ(c2[4], zero + zero + zero);
  EXPECT_EQ(c2[7], zero + zero);
  const auto d23 = femtest::readLines(dir.path() / "DATA23.TXT");
  ASSERT_EQ(d23.size(), 3u);
  EXPECT_EQ(d23[0], "    2");
}

}  // namespace

namespace {

// A larger memory scheme only enlarges the working envelope's capacity.
TEST(MemoryScheme, LargerSchemeGivesTheSameResultFile) {
  exchange::SolverInput deck = fem::rectangleDeck({0.0, 0.0, 0.01, 0.002, 5, 2}, fem::pzt4());
  rollerSupports(deck);
  potential(deck, kBottom, 0.0);
  deck.conditions.edges[kTop].prescribed[2] = 2;
  deck.conditions.edges[kTop].group = 1;
  normalStress(deck, kTop, -1e6, -1e6);
  deck.conditions.nodes = {record(2, {2, 0}, {0, 0}, {0, 0}, {0, 0}, 0.3)};
  TempFolder a, b;
  deck.KENV = 3;
  solve("harmsolve_axis_ldlt", deck, a.path());
  deck.KENV = 40;
  solve("harmsolve_axis_ldlt", deck, b.path());
  EXPECT_EQ(femtest::readFile(a.path() / "DEFORM.TXT"), femtest::readFile(b.path() / "DEFORM.TXT"));
  EXPECT_GT(femtest::readFile(a.path() / "DEFORM.TXT").size(), 0u);
}

// A prescribed potential takes the first value of its pair at every node of
// the edge; the second value is not interpolated.
TEST(PrescribedPotential, FirstValueOfThePairHoldsAlongTheEdge) {
  exchange::SolverInput deck = fem::rectangleDeck({0.0, 0.0, 0.01, 0.002, 4, 2}, fem::pzt4());
  rollerSupports(deck);
  potential(deck, kBottom, 0.0);
  potential(deck, kTop, 80.0);
  deck.conditions.edges[kTop].values[5] = 20.0;
  TempFolder dir;
  const auto r = solve("harmsolve", deck, dir.path());
  int top = 0;
  for (const auto& n : r)
    if (n.y == 0.002) {
      EXPECT_NEAR(n.phi, 80.0, 1e-12);
      ++top;
    }
  EXPECT_EQ(top, 9);
}

}  // namespace

namespace {

// Axisymmetric elastic cylinder (radius 0.02, height 0.01) under uniform
// pressure on a face, supported on the axis (u = 0) and the bottom (v = 0).
// The edge loads act per unit area of the surface of revolution, so the
// stress state is uniform and the strains follow from Hooke's law.
struct PressureCase {
  const char* name;
  int side;
  double err, ezz;  // strains per unit p/E
};

class AxisymmetricPressure : public ::testing::TestWithParam<PressureCase> {};

TEST_P(AxisymmetricPressure, GivesTheUniformStrainOfHookesLaw) {
  const double E = 1e11, nu = 0.3, p = 1e7;
  exchange::SolverInput deck =
      fem::rectangleDeck({0.0, 0.0, 0.02, 0.01, 5, 3}, fem::isotropicElastic(E, nu, 7800));
  rollerSupports(deck);
  normalStress(deck, GetParam().side, -p, -p);
  TempFolder dir;
  const auto r = solve("harmsolve_axis", deck, dir.path());
  const double er = GetParam().err * p / E, ez = GetParam().ezz * p / E;
  const double scale = std::max(std::fabs(er) * 0.02, std::fabs(ez) * 0.01);
  for (const auto& n : r) {
    EXPECT_NEAR(n.u, er * n.x, kLoadTolerance * scale);
    EXPECT_NEAR(n.v, ez * n.y, kLoadTolerance * scale);
  }
}

INSTANTIATE_TEST_SUITE_P(Faces, AxisymmetricPressure,
                         ::testing::Values(
                             // Pressure on the top face: sigma_zz = -p.
                             PressureCase{"Top", kTop, 0.3, -1.0},
                             // Pressure on the outer cylinder: sigma_rr = sigma_tt = -p.
                             PressureCase{"Outer", kRight, -(1 - 0.3), 2 * 0.3}),
                         [](const auto& info) { return std::string(info.param.name); });

}  // namespace

namespace {

// Linear problems scale: a load of 1e-12 Pa (its nodal forces are far below
// the solver's zero threshold of about 1e-16) gives the tension answer
// scaled down, not a zero solution.
TEST(TinyLoads, AreSolvedLikeLargeOnes) {
  const double E = 200e9, nu = 0.3, sigma = 1e-12;
  exchange::SolverInput deck =
      fem::rectangleDeck({0.0, 0.0, 2.0, 1.0, 4, 2}, fem::isotropicElastic(E, nu, 7800));
  rollerSupports(deck);
  normalStress(deck, kRight, sigma, sigma);
  TempFolder dir;
  const auto r = solve("harmsolve", deck, dir.path());
  const double ex = sigma * (1 - nu * nu) / E, ey = -sigma * nu * (1 + nu) / E;
  for (const auto& n : r) {
    EXPECT_NEAR(n.u, ex * n.x, kLoadTolerance * ex);
    EXPECT_NEAR(n.v, ey * n.y, kLoadTolerance * ex);
  }
}

}  // namespace

// ---------------------------------------------------------------------------
// Singular systems: a body that can move as a whole, or a potential fixed
// nowhere, is refused with the reason on standard error and the flag in the
// run log; no result is written. A held body is solved, also at a forcing
// frequency close to its first resonance.

struct SingularCase {
  const char* name;
  bool piezo;
  int supports;  ///< 0 none, 1 u on the left only, 2 rollers (held)
  bool grounded;
  const char* reason;  ///< expected on standard error; empty when solved
};

TEST(SingularSystem, RefusedWithTheReasonAndNoResult) {
  const SingularCase cases[] = {
      {"unheld block (slides along y)", false, 1, false, "тело не закреплено"},
      {"free body", false, 0, false, "тело не закреплено"},
      {"potential fixed nowhere", true, 2, false, "потенциал нигде не задан"},
      {"held block", false, 2, false, ""},
      {"held and grounded piezo plate", true, 2, true, ""},
  };
  for (const char* program : {"harmsolve_ldlt", "harmsolve"})
    for (int method : {1, 2})  // envelope path, sparse path
    for (const SingularCase& c : cases) {
      SCOPED_TRACE(std::string(program) + " on path " + std::to_string(method) + ": " + c.name);
      exchange::SolverInput deck =
          fem::rectangleDeck({0.0, 0.0, 0.02, 0.01, 8, 4},
                             c.piezo ? fem::pzt4() : fem::isotropicElastic(2e11, 0.3, 7800));
      if (c.supports == 1) deck.conditions.edges[kLeft].prescribed = {1, 0, 0};
      if (c.supports == 2) rollerSupports(deck);
      if (c.grounded) potential(deck, kBottom, 0.0);
      normalStress(deck, kTop, 1e6, 1e6);
      deck.METHOD = method;
      TempFolder dir;
      exchange::writeSolverInput(dir.path(), deck);
      const auto run = femtest::runProgram(program, dir.path());
      if (!*c.reason) {
        EXPECT_EQ(run.status, 0) << run.err;
        EXPECT_FALSE(femtest::readLines(dir.path() / "DEFORM.TXT").empty());
        continue;
      }
      EXPECT_NE(run.status, 0);
      EXPECT_NE(run.err.find(c.reason), std::string::npos) << run.err;
      EXPECT_NE(run.err.find("вырожден"), std::string::npos) << run.err;
      EXPECT_TRUE(femtest::readLines(dir.path() / "DEFORM.TXT").empty());
      const auto log = femtest::readLines(dir.path() / "REZULT1.TXT");
      EXPECT_NE(std::find(log.begin(), log.end(), " IFLAG  1"), log.end());
    }
}

// The bar of the wave-solution test driven close to its first resonance
// (the finite-element resonance lies within 1e-4 of the continuous one):
// the pivots shrink with the distance to it but the body is held, so every
// frequency is solved.
TEST(SingularSystem, HeldBarNearItsResonanceIsSolved) {
  for (double ratio : {0.999, 0.9999, 0.99999, 1.00001, 1.0001, 1.001}) {
    SCOPED_TRACE(ratio);
    const BarResult r = harmonicBar("harmsolve_ldlt", ratio);
    EXPECT_GT(r.maxU, 0.0);
  }
}

// A model past 99,999 edges, written in the wide form, is solved (on the
// sparse path its size chooses) and gives the uniform strain of Hooke's law.
TEST(WideDeck, UniformTensionOfAModelPast99999Edges) {
  const double E = 200e9, nu = 0.3, sigma = 1e8;
  exchange::SolverInput deck =
      fem::rectangleDeck({0.0, 0.0, 2.5, 1.5, 250, 150}, fem::isotropicElastic(E, nu, 7800));
  ASSERT_GT(deck.mesh.NEDGE, 99999);
  rollerSupports(deck);
  normalStress(deck, kRight, sigma, sigma);
  TempFolder dir;
  exchange::writeSolverInput(dir.path(), deck);
  const auto run = femtest::runProgram("harmsolve_ldlt", dir.path());
  ASSERT_EQ(run.status, 0) << run.err;
  const auto r = femtest::readResults(dir.path());
  ASSERT_EQ(r.size(), static_cast<std::size_t>(deck.mesh.NCORN + deck.mesh.NEDGE));
  const double ex = sigma * (1 - nu * nu) / E, ey = -sigma * nu * (1 + nu) / E;
  for (std::size_t i = 0; i < r.size(); i += 997) {
    EXPECT_NEAR(r[i].u, ex * r[i].x, kLoadTolerance * ex) << i;
    EXPECT_NEAR(r[i].v, ey * r[i].y, kLoadTolerance * ex) << i;
  }
}
