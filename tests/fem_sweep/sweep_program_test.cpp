// The frequency-response programs on small decks against independent
// expectations: the capacitance of a free body in a uniform field, the
// eigenfrequencies of the short- and open-circuited body, the thin-disc
// and thin-bar relations of the resonator standard, the sign of the
// admittance and the effect of losses.
#include "fem/sweep/sweep_program.h"

#include <gtest/gtest.h>

#include <cmath>
#include <numbers>

#include "../fem_eigen/eigen_deck.h"
#include "exchange/fixed_reader.h"
#include "fem/rectangle_deck.h"
#include "fem/sweep/frequency_system.h"
#include "fem/sweep/sweep_tables.h"
#include "sweep_deck.h"
#include "tests/support/test_folder.h"

namespace {

using fem_sweep_test::electrodeCase;
using fem_sweep_test::electrodedBody;
using fem_sweep_test::runSweep;
using fem_sweep_test::writeSweepDeck;
constexpr double kPi = std::numbers::pi;

fem::SweepRequest request(double f0, double f1, int points, bool log = false) {
  fem::SweepRequest r;
  r.fStart = f0;
  r.fEnd = f1;
  r.points = points;
  r.logarithmic = log;
  return r;
}

struct Sweep {
  std::vector<fem::ImpedancePoint> curve;
  fem::ResonanceTable table;
};

Sweep sweep(const std::string& program, const exchange::SolverInput& deck,
            const fem::SweepRequest& r, const std::string& tag,
            const std::string& materialLoss = "") {
  test_support::TestFolder folder("sweep_" + tag);
  writeSweepDeck(folder.path(), deck, r);
  if (!materialLoss.empty()) exchange::writeTextFile(folder.path(), "QLOSS.TXT", materialLoss);
  const auto run = runSweep(program, folder.path());
  EXPECT_EQ(run.exitCode, 0) << run.errors;
  return {fem::readImpedanceTable(folder.path()), fem::readResonanceTable(folder.path())};
}

/// Eigenfrequencies (Hz) nearest `shiftHz` of `deck` from the installed
/// eigenfrequency program.
std::vector<double> eigenfrequencies(const std::string& program, const exchange::SolverInput& deck,
                                     double shiftHz, const std::string& tag) {
  test_support::TestFolder folder("sweep_eig_" + tag);
  exchange::writeSolverInput(folder.path(), deck);
  fem_eigen_test::EigenRequestDeck r;
  r.maxEquations = 99999;
  r.tol = 0.0;
  r.shift = 2 * kPi * shiftHz;
  r.nev = 4;
  r.vectors = 0;
  r.part = 3;  // LM: nearest the shift
  fem_eigen_test::writeEigenRequest(folder.path(), r);
  const auto run = fem_eigen_test::runProgram(program, folder.path());
  EXPECT_EQ(run.exitCode, 0) << run.errors;
  std::vector<double> f = fem_eigen_test::readReals(folder.path() / "DATA1000.TXT");
  for (double& w : f) w /= 2 * kPi;
  return f;
}

double nearest(const std::vector<double>& values, double x) {
  double best = NAN;
  for (double v : values)
    if (std::isnan(best) || std::fabs(v - x) < std::fabs(best - x)) best = v;
  return best;
}

// A free body between full electrodes is stress-free in the uniform field,
// which the quadratic elements reproduce exactly: C^T = eps33^T A / t, with
// A = pi a^2 (disc) or L times the depth (bar, plane stress).
TEST(SweepProgram, FreeBodyCapacitanceFarBelowResonance) {
  const double eps = fem_sweep_test::freePermittivity33(fem::pzt4());
  struct Case {
    const char* program;
    int KPLANE;
    double length, thickness, depth, area;
  };
  const Case cases[] = {
      {"freq_axis", 0, 5e-3, 1e-3, 1.0, kPi * 25e-6},
      {"freq_plane", 2, 8e-3, 1e-3, 2e-3, 8e-3 * 2e-3},
  };
  for (const Case& c : cases) {
    auto r = request(50.0, 100.0, 2);
    r.depth = c.depth;
    const Sweep s =
        sweep(c.program, electrodedBody(c.length, c.thickness, 6, 2, 3.0, c.KPLANE), r, "cap");
    const double expected = eps * c.area / c.thickness;
    ASSERT_EQ(s.curve.size(), 2u);
    EXPECT_NEAR(s.table.freeCapacitance / expected, 1.0, 1e-4) << c.program;
    for (const auto& p : s.curve) {
      EXPECT_NEAR(p.Y.imag() / (2 * kPi * p.f) / expected, 1.0, 1e-4) << c.program;
      EXPECT_EQ(p.Y.real(), 0.0);
      EXPECT_NEAR(p.phaseZDegrees(), -90.0, 1e-9);
    }
    // The blocked body's capacitance is smaller: part of the free body's
    // charge comes from the strain it is free to take.
    EXPECT_LT(s.table.clampedCapacitance, 0.95 * expected) << c.program;
    EXPECT_GT(s.table.clampedCapacitance, 0.3 * expected) << c.program;
  }
}

struct Resonator {
  const char* sweepProgram;
  const char* eigenProgram;
  int KPLANE;
  double length, thickness;
  int nx, ny;
  double f0, f1;
};

// Thin disc (D/t = 20) and thin bar (L/t = 20): the refined frequencies are
// the eigenfrequencies of the short- and open-circuited body, lie in their
// brackets, and the admittance changes sign through them.
class ResonatorSweep : public testing::TestWithParam<Resonator> {};

TEST_P(ResonatorSweep, RefinedPairsAreTheEigenfrequenciesInsideTheirBrackets) {
  const Resonator& c = GetParam();
  const exchange::SolverInput deck =
      electrodedBody(c.length, c.thickness, c.nx, c.ny, 1.0, c.KPLANE);
  const Sweep s = sweep(c.sweepProgram, deck, request(c.f0, c.f1, 71), "res");
  ASSERT_FALSE(s.table.pairs.empty());
  const fem::ResonancePair p = s.table.pairs.front();
  const double fr =
      nearest(eigenfrequencies(c.eigenProgram, electrodeCase(deck, false), p.fr, "sc"), p.fr);
  const double fa =
      nearest(eigenfrequencies(c.eigenProgram, electrodeCase(deck, true), p.fa, "oc"), p.fa);
  EXPECT_NEAR(p.fr / fr, 1.0, 1e-8);
  EXPECT_NEAR(p.fa / fa, 1.0, 1e-8);
  EXPECT_NEAR(p.keff, std::sqrt((p.fa * p.fa - p.fr * p.fr) / (p.fa * p.fa)), 1e-12);
  // Brackets: the curve's largest |Y| next to fr and smallest next to fa.
  const auto& curve = s.curve;
  auto bracketHolds = [&](double f, bool maximum) {
    for (std::size_t i = 1; i + 1 < curve.size(); ++i) {
      const double a = std::abs(curve[i - 1].Y), b = std::abs(curve[i].Y),
                   d = std::abs(curve[i + 1].Y);
      const bool extremum = maximum ? (b > a && b >= d) : (b < a && b <= d);
      if (extremum && curve[i - 1].f < f && f < curve[i + 1].f) return true;
    }
    return false;
  };
  EXPECT_TRUE(bracketHolds(p.fr, true));
  EXPECT_TRUE(bracketHolds(p.fa, false));
  // Undamped: Y = jwC(w), capacitive below fr, inductive between fr and fa,
  // capacitive again above fa (up to the next mode).
  for (const auto& q : curve) {
    EXPECT_EQ(q.Y.real(), 0.0);
    if (q.f < p.fr) { EXPECT_GT(q.Y.imag(), 0.0) << q.f; }
    if (q.f > p.fr && q.f < p.fa) { EXPECT_LT(q.Y.imag(), 0.0) << q.f; }
  }
  const fem::FrequencySystem system(
      deck, c.KPLANE == 2 ? fem::Geometry::Plane : fem::Geometry::Axisymmetric,
      request(c.f0, c.f1, 2));
  for (double f : {p.fr, p.fa}) {
    const double below = system.admittance(2 * kPi * f * (1 - 1e-5)).imag();
    const double above = system.admittance(2 * kPi * f * (1 + 1e-5)).imag();
    EXPECT_LT(below * above, 0.0) << f;
  }
}

INSTANTIATE_TEST_SUITE_P(
    Bodies, ResonatorSweep,
    testing::Values(Resonator{"freq_axis", "modes_axis", 0, 10e-3, 1e-3, 20, 2, 60e3, 200e3},
                    Resonator{"freq_plane", "modes_plane", 2, 20e-3, 1e-3, 30, 2, 50e3, 120e3}));

// The thin-disc relation of the resonator standard: kp^2 = 2.51 (fa - fr)/fa
// - ((fa - fr)/fa)^2 within 3 % of kp = 0.564, fr D within 1 % of 2294 Hz m;
// the thin bar's fr L and fa L within 1 % of 1646 and 1722 Hz m (PZT-4).
TEST(SweepProgram, ThinDiscAndBarAgainstTheResonatorRelations) {
  {
    const double D = 20e-3;
    const Sweep s = sweep("freq_axis", electrodedBody(D / 2, 1e-3, 20, 2, 1.0),
                          request(60e3, 200e3, 71), "disc");
    ASSERT_FALSE(s.table.pairs.empty());
    const auto p = s.table.pairs.front();
    const double x = (p.fa - p.fr) / p.fa;
    const double kp = std::sqrt(2.51 * x - x * x);
    EXPECT_NEAR(kp / 0.564, 1.0, 0.03);
    EXPECT_NEAR(p.fr * D / 2294.0, 1.0, 0.01);
    EXPECT_LT(p.keff, kp);
  }
  {
    const double L = 20e-3;
    const Sweep s = sweep("freq_plane", electrodedBody(L, 1e-3, 30, 2, 1.0, 2),
                          request(50e3, 120e3, 71), "bar");
    ASSERT_FALSE(s.table.pairs.empty());
    const auto p = s.table.pairs.front();
    EXPECT_NEAR(p.fr * L / 1646.0, 1.0, 0.01);
    EXPECT_NEAR(p.fa * L / 1722.0, 1.0, 0.01);
  }
}

// Losses: a passive body absorbs power (Re Y > 0 at every frequency), the
// admittance at resonance is finite and its height grows in proportion to
// Qm (high-Q limit).
TEST(SweepProgram, DampedDiscIsPassiveAndItsPeakScalesWithQm) {
  const exchange::SolverInput deck = electrodedBody(10e-3, 1e-3, 20, 2, 1.0);
  auto r = request(60e3, 200e3, 71);
  r.Qm = 80.0;
  r.tanDelta = 0.02;
  const Sweep s = sweep("freq_axis", deck, r, "damped");
  for (const auto& q : s.curve) {
    EXPECT_GT(q.Y.real(), 0.0) << q.f;
    EXPECT_TRUE(std::isfinite(std::abs(q.Y)));
  }
  const Sweep undamped = sweep("freq_axis", deck, request(60e3, 200e3, 71), "undamped");
  ASSERT_FALSE(undamped.table.pairs.empty());
  const double fr = undamped.table.pairs.front().fr;
  double peak[2];
  for (int k = 0; k < 2; ++k) {
    auto q = request(60e3, 200e3, 2);
    q.Qm = k == 0 ? 200.0 : 400.0;
    const fem::FrequencySystem system(deck, fem::Geometry::Axisymmetric, q);
    peak[k] = std::abs(system.admittance(2 * kPi * fr));
    EXPECT_TRUE(std::isfinite(peak[k]));
  }
  EXPECT_NEAR(peak[1] / peak[0], 2.0, 0.2);
}

// A material's own loss factor 1/Qm (QLOSS.TXT) stands in for the run's Qm;
// 0 there leaves the run's value.
TEST(SweepProgram, MaterialsOwnLossFactorStandsInForTheRunsQm) {
  const exchange::SolverInput deck = electrodedBody(10e-3, 1e-3, 10, 2, 1.0);
  auto run = request(80e3, 160e3, 9);
  run.Qm = 100.0;
  const Sweep byRun = sweep("freq_axis", deck, run, "qm_run", " 0.00000000000000E+00\r\n");
  auto own = request(80e3, 160e3, 9);
  const Sweep byMaterial =
      sweep("freq_axis", deck, own, "qm_material", " 1.00000000000000E-02\r\n");
  const Sweep none = sweep("freq_axis", deck, own, "qm_none");
  ASSERT_EQ(byRun.curve.size(), byMaterial.curve.size());
  for (std::size_t i = 0; i < byRun.curve.size(); ++i) {
    EXPECT_GT(byMaterial.curve[i].Y.real(), 0.0);
    EXPECT_NEAR(std::abs(byMaterial.curve[i].Y - byRun.curve[i].Y), 0.0,
                1e-12 * std::abs(byRun.curve[i].Y));
    EXPECT_EQ(none.curve[i].Y.real(), 0.0);
  }
}

// The resonance pair does not depend on the spacing of the points: a
// coarse sweep that misses the minimum of |Y| between fr and fa, a fine one
// and a logarithmic one give the same pair.
TEST(SweepProgram, PairsDoNotDependOnThePointSpacing) {
  const exchange::SolverInput deck = electrodedBody(10e-3, 1e-3, 20, 2, 1.0);
  const Sweep fine = sweep("freq_axis", deck, request(60e3, 200e3, 71), "fine");
  ASSERT_FALSE(fine.table.pairs.empty());
  for (const auto& r : {request(60e3, 200e3, 9), request(50e3, 400e3, 20, true)}) {
    const Sweep other = sweep("freq_axis", deck, r, "coarse");
    ASSERT_FALSE(other.table.pairs.empty());
    EXPECT_NEAR(other.table.pairs[0].fr / fine.table.pairs[0].fr, 1.0, 1e-9);
    EXPECT_NEAR(other.table.pairs[0].fa / fine.table.pairs[0].fa, 1.0, 1e-9);
  }
}

// Decks the sweep refuses: the message names what is wrong, the result
// files stay empty and the exit code is 1.
TEST(SweepProgram, RefusesDecksWithoutOneDrivenElectrode) {
  struct Case {
    const char* name;
    double bottomVolts, topVolts;
    const char* fragment;
  };
  for (const Case& c : {Case{"two_potentials", 2.0, 1.0, "разные ненулевые значения (2 В и 1 В)"},
                        Case{"no_drive", 0.0, 0.0, "ненулевой потенциал"}}) {
    exchange::SolverInput deck = electrodedBody(5e-3, 1e-3, 4, 2, c.topVolts);
    deck.conditions.edges[0].values[4] = deck.conditions.edges[0].values[5] = c.bottomVolts;
    test_support::TestFolder folder(std::string("sweep_refused_") + c.name);
    writeSweepDeck(folder.path(), deck, request(1e3, 2e3, 3));
    const auto run = runSweep("freq_axis", folder.path());
    EXPECT_EQ(run.exitCode, 1) << c.name;
    EXPECT_NE(run.errors.find(c.fragment), std::string::npos) << run.errors;
    EXPECT_EQ(test_support::readFile(folder.path() / "IMPEDANCE.TXT"), "") << c.name;
    EXPECT_EQ(test_support::readFile(folder.path() / "RESONANCE.TXT"), "") << c.name;
  }
}

// The frequencies are independent: any number of threads gives exactly the
// admittances of one.
TEST(SweepProgram, ThreadsGiveTheOneThreadResultExactly) {
  auto r = request(50e3, 200e3, 13);
  r.Qm = 60;
  r.tanDelta = 0.02;
  const fem::FrequencySystem system(electrodedBody(10e-3, 1e-3, 10, 2, 1.0),
                                    fem::Geometry::Axisymmetric, r);
  const auto f = r.frequencies();
  const auto one = fem::sweepAdmittance(system, f, 1);
  for (int threads : {2, 3, 5}) {
    const auto many = fem::sweepAdmittance(system, f, threads);
    ASSERT_EQ(many.size(), f.size());
    for (std::size_t i = 0; i < f.size(); ++i) {
      EXPECT_EQ(many[i].f, f[i]);
      EXPECT_EQ(many[i].Y, one[i].Y) << threads << " threads, point " << i;
    }
  }
}

}  // namespace
