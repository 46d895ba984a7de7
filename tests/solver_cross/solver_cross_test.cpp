// Whole-program cross-checks: the eigenfrequency programs and the harmonic
// programs must describe the same discrete system K - ω²M, and the harmonic
// programs at ω = 0 must agree with the static one. Each program's own tests
// compare it with analytic answers; these checks catch a mass, stiffness or
// coupling term that one program forms differently from the other, which
// neither set of tests sees on its own.
//
// Near an isolated eigenvalue ω1 the response to a fixed load is
//   u(ω) = a1/(ω1² − ω²) + B(ω),
// a1 the residue of the mode (φ1 φ1ᵀf at the observed node), B the smooth
// contribution of all other modes. The products u(ω)·(ω1² − ω²) therefore
// agree at every small detuning, on both sides of ω1, up to B·(ω1² − ω²).
// A frequency ω1 that misses the harmonic program's resonance by a relative
// ε makes these products differ by about ε/δ at detuning δ.
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <numbers>

#include "fem/rectangle_deck.h"
#include "tests/fem/solver_run.h"
#include "tests/fem_eigen/eigen_deck.h"

namespace {

using femtest::NodeResult;
using femtest::TempFolder;

constexpr int kBottom = 0, kRight = 1, kTop = 2, kLeft = 3;
constexpr double kSteelE = 2.0e11, kSteelNu = 0.3, kSteelRho = 7800.0;

/// Eigenfrequencies (rad/s) with the radial (first) and axial (second)
/// displacement of every node of each mode.
struct Spectrum {
  std::vector<double> omega;
  std::vector<std::vector<double>> u, v;
};

/// The mode blocks of DEFORMf.TXT: a count line, then one
/// "(I5,1X,E21.14,1X,E21.14,1X,E21.14)" line per node.
void readModeBlocks(const std::filesystem::path& file, Spectrum& s) {
  const std::vector<std::string> lines = fem_eigen_test::readLines(file);
  size_t i = 0;
  while (i < lines.size()) {
    const int n = std::stoi(lines[i++]);
    std::vector<double> u, v;
    for (int k = 0; k < n && i < lines.size(); ++k, ++i) {
      u.push_back(std::stod(lines[i].substr(6, 21)));
      v.push_back(std::stod(lines[i].substr(28, 21)));
    }
    s.u.push_back(u);
    s.v.push_back(v);
  }
}

/// Runs the eigenfrequency program on `deck` with the values nearest above
/// `shift` (or nearest to it when `part` is 3).
Spectrum eigenRun(const std::string& program, const exchange::SolverInput& deck, double shift,
                  int nev, int part) {
  const auto folder = fem_eigen_test::freshFolder("cross");
  exchange::writeSolverInput(folder, deck);
  fem_eigen_test::EigenRequestDeck r;
  r.shift = shift;
  r.nev = nev;
  r.part = part;
  r.maxEigenvalues = std::max(nev, r.maxEigenvalues);
  fem_eigen_test::writeEigenRequest(folder, r);
  const fem_eigen_test::ProgramRun run = fem_eigen_test::runProgram(program, folder);
  EXPECT_EQ(run.exitCode, 0) << program << ": " << run.errors;
  Spectrum s;
  s.omega = fem_eigen_test::readReals(folder / "DATA1000.TXT");
  readModeBlocks(folder / "DEFORMf.TXT", s);
  return s;
}

double maxAbs(const std::vector<double>& v) {
  double m = 0.0;
  for (double x : v) m = std::max(m, std::fabs(x));
  return m;
}

/// The lowest eigenfrequency among the modes whose radial (x) displacement
/// dominates the axial one by `factor`; 0 if there is none.
double lowestInPlaneMode(const Spectrum& s, double factor) {
  double best = 0.0;
  for (size_t j = 0; j < s.omega.size() && j < s.u.size(); ++j)
    if (maxAbs(s.u[j]) > factor * maxAbs(s.v[j]) && (best == 0.0 || s.omega[j] < best))
      best = s.omega[j];
  return best;
}

/// Runs the harmonic program `program` on `deck` at `omega`.
std::vector<NodeResult> harmonicRun(const std::string& program, exchange::SolverInput deck,
                                    double omega) {
  deck.OMEGA = omega;
  TempFolder dir;
  // Close to a resonance rounding is amplified on both factorisation paths.
  return femtest::solve(program, deck, dir.path(), 1e-6);
}

// ---------------------------------------------------------------------------
// Resonance consistency.

/// A steel bar 0.2 × 0.01 m in plane stress, 40 × 2 cells, u = 0 on the left
/// end and v = 0 on the bottom side (no rigid-body motion and no bending),
/// uniform tension on the right end. The first mode is the quarter-wave
/// longitudinal one, ω1 ≈ πc/(2L).
exchange::SolverInput clampedBar() {
  exchange::SolverInput d = fem::rectangleDeck({0.0, 0.0, 0.2, 0.01, 40, 2},
                                               fem::isotropicElastic(kSteelE, kSteelNu, kSteelRho));
  d.KPLANE = 2;
  d.conditions.edges[kLeft].prescribed[0] = 1;
  d.conditions.edges[kBottom].prescribed[1] = 1;
  auto& right = d.conditions.edges[kRight];
  right.load[0] = 1;
  right.values[6] = right.values[7] = 1e6;
  return d;
}

/// A free PZT-4 disc, diameter 20 mm, thickness 1 mm (cross-section
/// 0 ≤ r ≤ 10 mm, 0 ≤ z ≤ 1 mm, 40 × 2 cells), electrodes on both faces.
/// `drive` is the potential of the upper face; the lower face is grounded.
/// Both potentials prescribed is the short-circuit condition, the one whose
/// resonances the driven disc shows.
exchange::SolverInput drivenDisc(double drive) {
  exchange::SolverInput d = fem::rectangleDeck({0.0, 0.0, 0.01, 0.001, 40, 2}, fem::pzt4());
  d.conditions.edges[kBottom].prescribed[2] = 1;
  auto& top = d.conditions.edges[kTop];
  top.prescribed[2] = 1;
  top.values[4] = top.values[5] = drive;
  return d;
}

struct ResonanceCase {
  const char* name;
  exchange::SolverInput (*deck)();
  const char* eigenProgram;
  const char* harmonicProgram;
  double shift;  ///< eigenvalue search starts here (rad/s)
  int part;      ///< 1: values above the shift, 3: nearest the shift
  int node;      ///< observed node (a rectangle corner)
  /// Bound on the relative spread of the residue estimates: the smooth
  /// part B·(ω1² − ω²) relative to a1 at the largest detuning, with margin.
  double tolerance;
};

exchange::SolverInput discAt100V() {
  return drivenDisc(100.0);
}

// The bar: the residues of a uniform fixed-free bar at the loaded end are
// all equal and ωi = (2i − 1)ω1, so B·ω1²/a1 = Σ_{i≥2} 1/((2i − 1)² − 1) =
// 1/4 and at δ = 1e-2 (ω1² − ω² ≈ 2δω1²) the estimates spread by 0.5 %.
// The disc: the first radial mode carries most of the rim's static motion
// and the second lies near 2.6 ω1, which bounds the spread similarly; the
// flexural modes of the free disc are antisymmetric through the thickness
// and barely excited by the uniform field. The tolerances are twice and
// four times the estimates.
const ResonanceCase kResonanceCases[] = {
    {"bar", clampedBar, "modes_plane", "planeharm", 0.0, 3, 1, 0.01},
    // First radial short-circuit mode near 2π·2294 Hz·m / D; search above
    // 0.9 of it, clear of the rigid-body and the low flexural modes.
    {"disc", discAt100V, "modes_axis", "axisharm", 0.9 * 2 * std::numbers::pi * 2294.0 / 0.02, 1, 1,
     0.02},
};

class Resonance : public ::testing::TestWithParam<ResonanceCase> {};

TEST_P(Resonance, HarmonicResponseFollowsTheEigenfrequencyOfTheOtherProgram) {
  const ResonanceCase& c = GetParam();
  const exchange::SolverInput deck = c.deck();
  const Spectrum spectrum = eigenRun(c.eigenProgram, deck, c.shift, 4, c.part);
  ASSERT_FALSE(spectrum.omega.empty());
  const double omega1 = lowestInPlaneMode(spectrum, 3.0);
  ASSERT_GT(omega1, 0.0) << "no in-plane mode among the values found";

  struct Sample {
    double detuning, response, residue;
  };
  std::vector<Sample> samples;
  for (double delta : {-1e-2, -1e-3, 1e-3, 1e-2}) {
    const double omega = omega1 * (1.0 + delta);
    const std::vector<NodeResult> r = harmonicRun(c.harmonicProgram, deck, omega);
    ASSERT_GT(r.size(), static_cast<size_t>(c.node));
    const double u = r[c.node].u;
    samples.push_back({delta, u, u * (omega1 * omega1 - omega * omega)});
  }
  // The response changes sign across ω1 on each detuning.
  EXPECT_LT(samples[0].response * samples[3].response, 0.0) << "δ = 1e-2";
  EXPECT_LT(samples[1].response * samples[2].response, 0.0) << "δ = 1e-3";
  // It grows like 1/|ω² − ω1²|: the amplitude ratio between the detunings
  // 1e-3 and 1e-2 is about 10 on either side, and every sample gives the
  // same residue.
  const double reference = samples[1].residue;
  ASSERT_NE(reference, 0.0);
  for (const Sample& s : samples)
    EXPECT_NEAR(s.residue / reference, 1.0, c.tolerance)
        << c.name << ", detuning " << s.detuning << ", response " << s.response
        << ", ω1 = " << omega1;
  // The smooth part's term linear in ω1² − ω² cancels in the mean of the
  // estimates at ±δ; what is left is of order δ² (below 1e-4 here), so the
  // means at the two detunings agree far closer than the single estimates.
  EXPECT_NEAR((samples[0].residue + samples[3].residue) / (samples[1].residue + samples[2].residue),
              1.0, 1e-3)
      << c.name;
  const double lawRatio = (std::pow(1.01, 2) - 1) / (std::pow(1.001, 2) - 1);
  EXPECT_NEAR(std::fabs(samples[2].response / samples[3].response) / lawRatio, 1.0, c.tolerance);
  EXPECT_NEAR(std::fabs(samples[1].response / samples[0].response) /
                  ((1 - std::pow(0.99, 2)) / (1 - std::pow(0.999, 2))),
              1.0, c.tolerance);
}

// The drive prescribes the upper electrode's potential, so the driven disc
// resonates at the short-circuit frequencies only. At the open-circuit
// (floating electrode) radial frequency ωa ≈ 1.15 ω1 the response is smooth:
// the same sign on both sides and, from the dominant ω1 term, a relative
// change of about 2·(2δ)·ωa²/(ωa² − ω1²) ≈ 1.6 % across ωa(1 ± 1e-3).
TEST(DrivenDisc, IsNotResonantAtTheOpenCircuitFrequency) {
  exchange::SolverInput open = drivenDisc(0.0);
  open.conditions.edges[kTop].prescribed[2] = 2;
  open.conditions.edges[kTop].group = 1;
  const double expected = 2 * std::numbers::pi * 2646.0 / 0.02;
  const double omegaA = lowestInPlaneMode(eigenRun("modes_axis", open, 0.9 * expected, 4, 1), 3.0);
  ASSERT_NEAR(omegaA, expected, 0.01 * expected);
  const exchange::SolverInput driven = drivenDisc(100.0);
  const double below = harmonicRun("axisharm", driven, omegaA * (1 - 1e-3))[1].u;
  const double above = harmonicRun("axisharm", driven, omegaA * (1 + 1e-3))[1].u;
  ASSERT_NE(below, 0.0);
  EXPECT_NEAR(above / below, 1.0, 0.05);
}

INSTANTIATE_TEST_SUITE_P(SolverCross, Resonance, ::testing::ValuesIn(kResonanceCases),
                         [](const auto& info) { return std::string(info.param.name); });

}  // namespace

// ---------------------------------------------------------------------------
// Static limit.

namespace {

/// A steel cylinder of radius 10 mm and height 20 mm (axisymmetric, 4 × 8
/// cells), v = 0 on the lower face, an axial ring force on the upper rim
/// corner (node 2).
exchange::SolverInput loadedCylinder() {
  exchange::SolverInput d = fem::rectangleDeck({0.0, 0.0, 0.01, 0.02, 4, 8},
                                               fem::isotropicElastic(kSteelE, kSteelNu, kSteelRho));
  d.conditions.edges[kBottom].prescribed[1] = 1;
  exchange::NodeRecord force;
  force.node = 2;
  force.forceKind = {0, 1};
  force.force = {0.0, 1e3};
  d.conditions.nodes = {force};
  return d;
}

/// The driven PZT disc resting on its lower face (v = 0 there), so that it
/// also has a static answer.
exchange::SolverInput supportedDisc() {
  exchange::SolverInput d = drivenDisc(100.0);
  d.conditions.edges[kBottom].prescribed[1] = 1;
  return d;
}

struct StaticCase {
  const char* name;
  exchange::SolverInput (*deck)();
  int node;                   ///< observed node
  double NodeResult::*field;  ///< observed component
  bool loadedNode;            ///< the only load acts on `field` at `node`
};

const StaticCase kStaticCases[] = {
    {"cylinder", loadedCylinder, 2, &NodeResult::v, true},
    {"disc", supportedDisc, 1, &NodeResult::u, false},
};

class StaticLimit : public ::testing::TestWithParam<StaticCase> {};

// At ω = 0 the axisymmetric harmonic program and the static one read the
// same deck and must write the same DEFORM.TXT; the build with the signed
// square-root factorisation agrees with them to rounding.
TEST_P(StaticLimit, HarmonicAtZeroFrequencyEqualsTheStaticProgram) {
  const exchange::SolverInput deck = GetParam().deck();
  TempFolder staticDir, harmonicDir, sqrtDir;
  const std::vector<NodeResult> s = femtest::solve("static_axis", deck, staticDir.path());
  const std::vector<NodeResult> h = femtest::solve("axisharm", deck, harmonicDir.path());
  const std::vector<NodeResult> q = femtest::solve("harmsolve_axis", deck, sqrtDir.path());
  EXPECT_EQ(femtest::readFile(staticDir.path() / "DEFORM.TXT"),
            femtest::readFile(harmonicDir.path() / "DEFORM.TXT"));
  ASSERT_EQ(s.size(), q.size());
  ASSERT_FALSE(s.empty());
  double scaleU = 0.0, scalePhi = 0.0;
  for (const NodeResult& n : s) {
    scaleU = std::max({scaleU, std::fabs(n.u), std::fabs(n.v)});
    scalePhi = std::max(scalePhi, std::fabs(n.phi));
  }
  ASSERT_GT(scaleU, 0.0);
  for (size_t i = 0; i < s.size(); ++i) {
    EXPECT_NEAR(q[i].u, s[i].u, 1e-10 * scaleU) << "node " << i + 1;
    EXPECT_NEAR(q[i].v, s[i].v, 1e-10 * scaleU) << "node " << i + 1;
    EXPECT_NEAR(q[i].phi, s[i].phi, 1e-10 * scalePhi + 1e-300) << "node " << i + 1;
  }
}

// Below the first eigenvalue the response is Σ ai/(ωi² − ω²), so
//   u(ω)/u(0) − 1 = (ω/ω1)²·g(ω),  g(ω) → g(0) as ω → 0,
// g a participation-weighted sum. The deviation from the static answer falls
// by a factor 4 each time ω halves, within 0.75·(ω/ω1)²·(ω1²·S3/S2) where
// S2, S3 are the next two moments of the expansion; 5 % holds for ω ≤ 0.2 ω1
// unless a higher mode dominated the static answer. Where the only load
// acts on the observed component, ai = (φi·f)²·(…) ≥ 0 and
// 0 < g(ω) ≤ 1/(1 − (ω/ω1)²) exactly, and g falls monotonically with ω.
TEST_P(StaticLimit, SmallFrequencyResponseApproachesTheStaticOne) {
  const StaticCase& c = GetParam();
  const exchange::SolverInput deck = c.deck();
  const Spectrum spectrum = eigenRun("modes_axis", deck, 0.0, 3, 3);
  ASSERT_FALSE(spectrum.omega.empty());
  const double omega1 = *std::min_element(spectrum.omega.begin(), spectrum.omega.end());
  ASSERT_GT(omega1, 0.0);

  const double u0 = harmonicRun("static_axis", deck, 0.0)[c.node].*c.field;
  ASSERT_NE(u0, 0.0);
  const double ratios[] = {0.2, 0.1, 0.05, 0.025};
  std::vector<double> g;
  for (double r : ratios) {
    const double u = harmonicRun("axisharm", deck, r * omega1)[c.node].*c.field;
    g.push_back((u / u0 - 1.0) / (r * r));
  }
  for (size_t k = 0; k < g.size(); ++k) {
    SCOPED_TRACE(std::string(c.name) + ", ω/ω1 = " + std::to_string(ratios[k]));
    EXPECT_NE(g[k], 0.0);
    if (k > 0) {
      // Deviation ratio between ω and ω/2 is 4·g(ω)/g(ω/2).
      EXPECT_NEAR(g[k - 1] / g[k], 1.0, 0.05);
    }
    if (c.loadedNode) {
      EXPECT_GT(g[k], 0.0);
      EXPECT_LE(g[k], 1.0 / (1.0 - ratios[k] * ratios[k]));
      if (k > 0) {
        EXPECT_LE(g[k], g[k - 1]) << "g must fall monotonically as ω falls";
      }
    }
  }
}

INSTANTIATE_TEST_SUITE_P(SolverCross, StaticLimit, ::testing::ValuesIn(kStaticCases),
                         [](const auto& info) { return std::string(info.param.name); });

}  // namespace

// ---------------------------------------------------------------------------
// Modal expansion.

namespace {

/// Solves the n × n system a·x = b (Gaussian elimination, partial pivoting);
/// `a` row-major.
std::vector<double> solveSquare(std::vector<double> a, std::vector<double> b) {
  const size_t n = b.size();
  for (size_t c = 0; c < n; ++c) {
    size_t p = c;
    for (size_t r = c + 1; r < n; ++r)
      if (std::fabs(a[r * n + c]) > std::fabs(a[p * n + c])) p = r;
    for (size_t k = 0; k < n; ++k) std::swap(a[p * n + k], a[c * n + k]);
    std::swap(b[p], b[c]);
    for (size_t r = c + 1; r < n; ++r) {
      const double f = a[r * n + c] / a[c * n + c];
      for (size_t k = c; k < n; ++k) a[r * n + k] -= f * a[c * n + k];
      b[r] -= f * b[c];
    }
  }
  std::vector<double> x(n);
  for (size_t r = n; r-- > 0;) {
    double s = b[r];
    for (size_t k = r + 1; k < n; ++k) s -= a[r * n + k] * x[k];
    x[r] = s / a[r * n + r];
  }
  return x;
}

/// A steel plate 20 × 10 mm in plane stress cut into 2 × 1 cells (15 nodes),
/// u = 0 on the left side, v = 0 on the bottom side, uniform tension on the
/// right side: 22 free displacements, few enough to compute every mode.
exchange::SolverInput coarsePlate() {
  exchange::SolverInput d = clampedBar();
  d.mesh = fem::rectangleDeck({0.0, 0.0, 0.02, 0.01, 2, 1},
                              fem::isotropicElastic(kSteelE, kSteelNu, kSteelRho))
               .mesh;
  return d;
}

// The modes φi of (K, M) span the free displacements, so the static answer
// is u0 = Σ ci φi with unique ci, whatever the scaling the eigenfrequency
// program gives its vectors. The harmonic answer under the same load is then
// u(ω) = Σ ci ωi²/(ωi² − ω²) φi. Fitting the ci to the static program's
// answer and predicting the harmonic program's answer at two frequencies
// checks the mode shapes, not only the frequencies, of one program against
// the matrices of the other. Mode shapes are printed with 15 digits; the
// comparison allows 1e-6 of the largest displacement.
TEST(ModalExpansion, AllModesReproduceTheStaticAndHarmonicAnswers) {
  const exchange::SolverInput deck = coarsePlate();
  const std::vector<NodeResult> u0 = harmonicRun("planeharm", deck, 0.0);
  ASSERT_EQ(u0.size(), 15u);
  // Free displacement components: u off the left side, v off the bottom.
  std::vector<int> free;
  for (size_t i = 0; i < u0.size(); ++i) {
    if (u0[i].x != 0.0) free.push_back(static_cast<int>(2 * i));
    if (u0[i].y != 0.0) free.push_back(static_cast<int>(2 * i + 1));
  }
  const int N = static_cast<int>(free.size());
  ASSERT_EQ(N, 22);

  // All N modes: the N − 1 lowest, then the top ones from a shift beyond them.
  Spectrum all = eigenRun("modes_plane", deck, 0.0, N - 1, 3);
  ASSERT_EQ(static_cast<int>(all.omega.size()), N - 1);
  const double top = *std::max_element(all.omega.begin(), all.omega.end());
  const Spectrum high = eigenRun("modes_plane", deck, 10.0 * top, 2, 3);
  for (size_t j = 0; j < high.omega.size(); ++j) {
    bool known = false;
    for (double w : all.omega) known = known || std::fabs(w - high.omega[j]) < 1e-7 * top;
    if (!known) {
      all.omega.push_back(high.omega[j]);
      all.u.push_back(high.u[j]);
      all.v.push_back(high.v[j]);
    }
  }
  ASSERT_EQ(static_cast<int>(all.omega.size()), N);
  ASSERT_EQ(static_cast<int>(all.u.size()), N);
  auto component = [&](int mode, int dof) {
    return dof % 2 == 0 ? all.u[mode][dof / 2] : all.v[mode][dof / 2];
  };

  std::vector<double> a(static_cast<size_t>(N) * N), b(N);
  for (int r = 0; r < N; ++r) {
    for (int j = 0; j < N; ++j) a[r * N + j] = component(j, free[r]);
    b[r] = free[r] % 2 == 0 ? u0[free[r] / 2].u : u0[free[r] / 2].v;
  }
  const std::vector<double> c = solveSquare(a, b);

  std::vector<double> sorted = all.omega;
  std::sort(sorted.begin(), sorted.end());
  for (double omega : {0.0, 0.5 * sorted[0], 0.5 * (sorted[0] + sorted[1])}) {
    const std::vector<NodeResult> h = harmonicRun("planeharm", deck, omega);
    ASSERT_EQ(h.size(), u0.size());
    double scale = 0.0;
    for (const NodeResult& n : h) scale = std::max({scale, std::fabs(n.u), std::fabs(n.v)});
    for (size_t i = 0; i < h.size(); ++i) {
      double pu = 0.0, pv = 0.0;
      for (int j = 0; j < N; ++j) {
        const double w2 = all.omega[j] * all.omega[j];
        const double f = c[j] * w2 / (w2 - omega * omega);
        pu += f * all.u[j][i];
        pv += f * all.v[j][i];
      }
      EXPECT_NEAR(h[i].u, pu, 1e-6 * scale) << "ω = " << omega << ", node " << i + 1;
      EXPECT_NEAR(h[i].v, pv, 1e-6 * scale) << "ω = " << omega << ", node " << i + 1;
    }
  }
}

}  // namespace
