// The sparse path of the eigenfrequency programs (line 12 of DATA19.TXT = 2)
// against the envelope path (= 1) on the bodies whose conditions change the
// sparse pattern or the split: electrode groups tied to a master, a floating
// electrode, a local-frame roller, a free body with its rigid modes, sweeps
// of several passes; the six lowest modes of a model past 100,000 unknowns
// against the analytic modes; and no envelope formed on the sparse path.
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <fstream>
#include <numbers>
#include <sstream>

#include "eigen_deck.h"
#include "fem/eigen/eigen_program.h"

namespace {

using namespace fem_eigen_test;

constexpr double kSteelE = 2.0e11, kSteelNu = 0.3, kSteelRho = 7800.0;

double maxAbs(const std::vector<double>& v) {
  double m = 0.0;
  for (double x : v) m = std::max(m, std::fabs(x));
  return m;
}

struct PathRun {
  std::vector<double> omega;
  std::vector<ModeBlock> modes;
  std::string passes;
  bool scratch = false;
};

/// Runs `program` on `deck` with `request` on path `method` (1 envelope,
/// 2 sparse).
PathRun runPath(const char* program, const exchange::SolverInput& deck,
                const EigenRequestDeck& request, int method) {
  const auto folder = freshFolder("sparse_path");
  exchange::writeSolverInput(folder, deck);
  writeEigenRequest(folder, request);
  std::ofstream(folder / "DATA19.TXT", std::ios::app) << "    " << method << "\r\n";
  const ProgramRun run = runProgram(program, folder);
  EXPECT_EQ(run.exitCode, 0) << run.errors;
  PathRun r;
  r.omega = readReals(folder / "DATA1000.TXT");
  r.modes = readModeBlocks(folder / "DEFORMf.TXT");
  r.passes = readText(folder / "DATA300.TXT");
  r.scratch = std::filesystem::exists(folder / "DATA108.TXT");
  return r;
}

/// The same shape up to sign: u, v and φ within `tolerance` of the largest
/// displacement (potentials of the largest potential) of the envelope mode.
void expectSameShape(const ModeBlock& a, const ModeBlock& b, double tolerance, bool potentials) {
  ASSERT_EQ(a.u.size(), b.u.size());
  double dot = 0.0;
  for (size_t n = 0; n < a.u.size(); ++n) dot += a.u[n] * b.u[n] + a.v[n] * b.v[n];
  const double sign = dot < 0 ? -1.0 : 1.0;
  const double scale = std::max(maxAbs(a.u), maxAbs(a.v));
  const double phiScale = maxAbs(a.phi);
  for (size_t n = 0; n < a.u.size(); ++n) {
    ASSERT_NEAR(sign * b.u[n], a.u[n], tolerance * scale) << "node " << n + 1;
    ASSERT_NEAR(sign * b.v[n], a.v[n], tolerance * scale) << "node " << n + 1;
    if (potentials) {
      ASSERT_NEAR(sign * b.phi[n], a.phi[n], tolerance * phiScale) << "node " << n + 1;
    }
  }
}

struct Case {
  const char* name;
  const char* program;
  exchange::SolverInput deck;
  EigenRequestDeck request;
  bool comparePotentials;
  int rigidModes;  ///< modes at ω ≈ 0 (their shapes are not unique)
};

std::vector<Case> cases() {
  std::vector<Case> list;
  EigenRequestDeck above;
  above.nev = 4;
  above.part = 1;  // LA: the values just above the shift

  {  // PZT disc: lower face grounded, upper face one floating electrode group.
    exchange::SolverInput d = rectangleDeck(0, 0, 0.01, 0.001, 30, 3, pzt4());
    d.conditions.edges[Bottom].prescribed[2] = 1;
    d.conditions.edges[Top].prescribed[2] = 2;
    d.conditions.edges[Top].group = 1;
    EigenRequestDeck r = above;
    r.shift = 3.0e5;
    list.push_back({"floating electrode", "modes_axis", d, r, true, 0});
  }
  {  // Two electrode groups, one on each face, neither fixed: every
     // potential floats and Kφφ is singular (a constant potential).
    exchange::SolverInput d = rectangleDeck(0, 0, 0.01, 0.001, 30, 3, pzt4());
    d.conditions.edges[Bottom].prescribed[2] = 2;
    d.conditions.edges[Bottom].group = 1;
    d.conditions.edges[Top].prescribed[2] = 2;
    d.conditions.edges[Top].group = 2;
    EigenRequestDeck r = above;
    r.shift = 3.0e5;
    list.push_back({"floating potentials", "modes_axis", d, r, false, 0});
  }
  {  // Plane PZT block held at one side, grounded below, electrode on top.
    exchange::SolverInput d = rectangleDeck(0, 0, 0.004, 0.002, 12, 6, pzt4(), 2);
    d.conditions.edges[Left].prescribed = {1, 1, 0};
    d.conditions.edges[Bottom].prescribed[2] = 1;
    d.conditions.edges[Top].prescribed[2] = 2;
    d.conditions.edges[Top].group = 1;
    EigenRequestDeck r = above;
    list.push_back({"plane piezo block", "modes_plane", d, r, true, 0});
  }
  {  // Cantilever with a roller on an inclined plane (a local frame).
    exchange::SolverInput d =
        rectangleDeck(0, 0, 0.1, 0.02, 16, 4, isotropicMaterial(7e10, 0.33, 2700));
    d.conditions.edges[Left].prescribed = {1, 1, 0};
    exchange::NodeRecord roller;
    roller.node = 1;
    roller.dispKind = {2, 0};
    roller.c = std::cos(0.3);
    roller.s = std::sin(0.3);
    d.conditions.nodes.push_back(roller);
    list.push_back({"inclined roller", "modes_plane", d, above, false, 0});
  }
  {  // A free bar: three rigid modes at ω = 0 first, then elastic ones.
    exchange::SolverInput d =
        rectangleDeck(0, 0, 0.2, 0.01, 40, 2, isotropicMaterial(kSteelE, kSteelNu, kSteelRho), 2);
    EigenRequestDeck r;
    r.nev = 5;
    r.part = 3;  // LM: nearest the shift 0
    list.push_back({"free bar", "modes_plane", d, r, false, 3});
  }
  return list;
}

TEST(EigenSparsePath, AgreesWithTheEnvelopePathOnEveryKindOfCondition) {
  for (const Case& c : cases()) {
    SCOPED_TRACE(c.name);
    const PathRun envelope = runPath(c.program, c.deck, c.request, 1);
    const PathRun sparse = runPath(c.program, c.deck, c.request, 2);
    EXPECT_TRUE(envelope.scratch);
    EXPECT_FALSE(sparse.scratch);
    ASSERT_EQ(envelope.omega.size(), static_cast<size_t>(c.request.nev));
    ASSERT_EQ(sparse.omega.size(), envelope.omega.size());
    std::vector<double> a = envelope.omega, b = sparse.omega;
    std::sort(a.begin(), a.end());
    std::sort(b.begin(), b.end());
    const double top = a.back();
    for (size_t j = 0; j < a.size(); ++j) {
      if (static_cast<int>(j) < c.rigidModes) {
        EXPECT_LT(b[j], 1e-4 * top);
        EXPECT_LT(a[j], 1e-4 * top);
      } else {
        EXPECT_NEAR(b[j], a[j], 1e-9 * a[j]) << "value " << j;
      }
    }
    if (c.rigidModes > 0) continue;
    ASSERT_EQ(sparse.modes.size(), envelope.modes.size());
    for (size_t j = 0; j < envelope.modes.size(); ++j) {
      SCOPED_TRACE("mode " + std::to_string(j));
      // The two paths list the values in the same order.
      ASSERT_NEAR(sparse.omega[j], envelope.omega[j], 1e-9 * envelope.omega[j]);
      expectSameShape(envelope.modes[j], sparse.modes[j], 1e-6, c.comparePotentials);
    }
  }
}

// A sweep (one pass after another, each starting at the highest value of
// the previous) makes the same passes and finds the same values on both
// paths; on the sparse path every pass reuses the ordering of the first.
TEST(EigenSparsePath, SweepOfSeveralPassesAgrees) {
  exchange::SolverInput d =
      rectangleDeck(0, 0, 0.2, 0.01, 40, 2, isotropicMaterial(kSteelE, kSteelNu, kSteelRho), 2);
  EigenRequestDeck r;
  r.mode = 1;
  r.nev = 3;
  r.w1 = 1000.0;
  r.w2 = 2.0e5;
  const PathRun envelope = runPath("modes_plane", d, r, 1);
  const PathRun sparse = runPath("modes_plane", d, r, 2);
  EXPECT_EQ(sparse.passes, envelope.passes);
  ASSERT_GE(std::stoi(envelope.passes), 3);
  ASSERT_EQ(sparse.omega.size(), envelope.omega.size());
  for (size_t j = 0; j < envelope.omega.size(); ++j)
    EXPECT_NEAR(sparse.omega[j], envelope.omega[j], 1e-9 * envelope.omega[j]) << j;
}

// The six lowest modes of a steel bar 0.2 × 0.01 m in plane stress, held
// axially at x = 0 and free to slide along its long edges (v = 0 there):
// the lowest modes are the uniform longitudinal ones u = sin(kx), exact
// for the continuum, ω_n = (2n − 1)·π·c / (2L) with c = √(E / ((1 − ν²)·ρ))
// (σx = E/(1 − ν²)·εx when εy = 0). Thickness modes begin near π·c_s/h, far
// above. With 400 × 32 cells (N ≈ 102,000 unknowns) the quadratic elements
// place the sixth mode within 1e-7 of the continuum value.
TEST(EigenSparsePath, SixLowestModesOfAModelPast100000Unknowns) {
  const double L = 0.2, h = 0.01;
  exchange::SolverInput d =
      rectangleDeck(0, 0, L, h, 400, 32, isotropicMaterial(kSteelE, kSteelNu, kSteelRho), 2);
  d.conditions.edges[Left].prescribed = {1, 0, 0};
  d.conditions.edges[Bottom].prescribed = {0, 1, 0};
  d.conditions.edges[Top].prescribed = {0, 1, 0};
  const auto folder = freshFolder("large");
  exchange::writeSolverInput(folder, d);
  EigenRequestDeck r;
  r.maxEquations = 0;  // no limit
  r.nev = 6;
  r.part = 3;  // LM: nearest the shift 0
  r.tol = 1e-10;
  writeEigenRequest(folder, r);
  std::ofstream(folder / "DATA19.TXT", std::ios::app) << "    2\r\n";
  const ProgramRun run = runProgram("modes_plane", folder);
  ASSERT_EQ(run.exitCode, 0) << run.errors;
  const std::string size = "Size of the matrix is ";
  const auto at = run.console.find(size);
  ASSERT_NE(at, std::string::npos) << run.console;
  EXPECT_GT(std::stoi(run.console.substr(at + size.size())), 100000);
  std::vector<double> omega = readReals(folder / "DATA1000.TXT");
  ASSERT_EQ(omega.size(), 6u);
  std::sort(omega.begin(), omega.end());
  const double c = std::sqrt(kSteelE / ((1 - kSteelNu * kSteelNu) * kSteelRho));
  for (int n = 1; n <= 6; ++n) {
    const double expected = (2 * n - 1) * std::numbers::pi * c / (2 * L);
    EXPECT_NEAR(omega[n - 1], expected, 1e-6 * expected) << "n = " << n;
  }
}

// In-process: the run report shows which storage the formation used. The
// sparse path forms no envelope; the envelope path keeps no sparse matrix.
// The frequencies of several shifts from one formation (as the resonance
// search asks for them) agree between the paths.
TEST(EigenSparsePath, NoEnvelopeIsFormedOnTheSparsePath) {
  exchange::SolverInput d = rectangleDeck(0, 0, 0.01, 0.001, 20, 2, pzt4());
  d.conditions.edges[Bottom].prescribed[2] = 1;
  d.conditions.edges[Top].prescribed[2] = 1;
  fem::EigenRunReport report[2];
  for (int method : {1, 2}) {
    const auto folder = freshFolder("report");
    exchange::writeSolverInput(folder, d);
    EigenRequestDeck r;
    r.shift = 3.0e5;
    writeEigenRequest(folder, r);
    std::ofstream(folder / "DATA19.TXT", std::ios::app) << "    " << method << "\r\n";
    std::ostringstream console, errors;
    ASSERT_EQ(fem::runEigenProgram(folder, fem::Geometry::Axisymmetric, console, errors,
                                   &report[method - 1]),
              0)
        << errors.str();
  }
  EXPECT_GT(report[0].envelopeSize, 0);
  EXPECT_EQ(report[0].sparseEntries, 0);
  EXPECT_EQ(report[1].envelopeSize, 0);
  EXPECT_GT(report[1].sparseEntries, 0);
  EXPECT_GT(report[1].factorEntries, 0);

  fem::EigenRequest request;
  request.nev = 3;
  request.which = fem::SpectrumPart::LA;
  request.tol = 1e-12;
  std::vector<std::vector<double>> found[2];
  for (int method : {1, 2}) {
    request.method = method;
    std::ostringstream console;
    found[method - 1] = fem::eigenFrequencies(d, fem::Geometry::Axisymmetric, request,
                                              {2.0e5f, 6.0e5f, 9.0e5f}, console);
  }
  ASSERT_EQ(found[0].size(), 3u);
  ASSERT_EQ(found[1].size(), 3u);
  for (size_t s = 0; s < 3; ++s) {
    ASSERT_EQ(found[1][s].size(), found[0][s].size());
    for (size_t j = 0; j < found[0][s].size(); ++j)
      EXPECT_NEAR(found[1][s][j], found[0][s][j], 1e-9 * found[0][s][j]);
  }
}

}  // namespace
