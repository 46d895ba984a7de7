// The post-processor program after real solver runs on small decks: strains,
// stresses, fields and energies against answers derived here by hand from
// the material constants, and energies against 1/2 x^T K x of the element
// matrices.
#include <gtest/gtest.h>

#include <cmath>
#include <fstream>
#include <map>
#include <numbers>

#include "fem/mesh_completion.h"
#include "fem/rectangle_deck.h"
#include "fem/tri6_element.h"
#include "postproc/postproc_run.h"
#include "tests/fem/solver_run.h"

namespace {

namespace fs = std::filesystem;
using femtest::TempFolder;

using femtest::kBottom;
using femtest::kLeft;
using femtest::kRight;
using femtest::kTop;
using femtest::potential;
using femtest::rollerSupports;
using femtest::solveDense;

void normalStress(exchange::SolverInput& deck, int side, double s) {
  femtest::normalStress(deck, side, s, s);
}

/// A quantity file: one value per mesh node.
std::vector<double> quantity(const fs::path& folder, const std::string& name) {
  std::vector<double> values;
  std::ifstream in(folder / ("UZ_" + name + ".txt"));
  double v = 0;
  while (in >> v) values.push_back(v);
  return values;
}

/// Runs the solver program and then the post-processor in `folder`.
void solveAndPostprocess(const std::string& program, const exchange::SolverInput& deck,
                         const fs::path& folder) {
  femtest::solve(program, deck, folder);
  const auto run = femtest::runProgram("postproc", folder);
  ASSERT_EQ(run.status, 0) << run.err;
}

/// Every node's value of `name` is `expected` within `tolerance`.
void expectUniform(const fs::path& folder, const std::string& name, double expected,
                   double tolerance, std::size_t nodes) {
  const auto values = quantity(folder, name);
  ASSERT_EQ(values.size(), nodes) << name;
  for (std::size_t n = 0; n < values.size(); ++n)
    EXPECT_NEAR(values[n], expected, tolerance) << name << " at node " << n + 1;
}

/// 1/2 x^T K x of the element matrices over the completed mesh, with the
/// solution the post-processor reads.
double halfXKx(const exchange::SolverInput& deck, fem::Geometry geometry, const fs::path& folder) {
  fem::Mesh mesh = deck.mesh;
  fem::completeMesh(mesh);
  const auto x = postproc::readSolution(folder, mesh.NFULL, 1);
  double total = 0;
  for (int t = 0; t < mesh.NELEM; ++t) {
    const auto nodes = fem::triangleNodes(mesh, t);
    const fem::MaterialInput& m = deck.materials[static_cast<std::size_t>(mesh.EMAT[t])];
    const fem::ReducedMaterial reduced = fem::reduceMaterial(m, geometry, deck.KPLANE);
    const int nkind = m.MFLAG[3] ? 3 : 2;
    double xs[6], ys[6];
    for (int k = 0; k < 6; ++k) {
      xs[k] = mesh.x(nodes[k]);
      ys[k] = mesh.y(nodes[k]);
    }
    fem::ElementMatrices em;
    fem::tri6Matrices(xs, ys, reduced, nkind, geometry, em);
    std::vector<double> xe;
    for (int k = 0; k < 6; ++k)
      for (int d = 0; d < nkind; ++d) xe.push_back(x[static_cast<std::size_t>(nodes[k])][d]);
    for (int i = 0; i < em.size; ++i)
      for (int j = 0; j < em.size; ++j) total += 0.5 * xe[i] * em.K[i][j] * xe[j];
  }
  return total;
}

/// Enthalpy integral of the whole body from the areas' energies (area 1 only
/// in these one-material decks).
double enthalpyOfTheBody(const fs::path& folder) {
  return quantity(folder, "Ehelast")[0] - 2 * quantity(folder, "Ehmix")[0] -
         quantity(folder, "Ehelech")[0];
}

// ---------------------------------------------------------------------------

struct TensionCase {
  const char* program;
  int KPLANE;
};

class UniformTension : public ::testing::TestWithParam<TensionCase> {};

TEST_P(UniformTension, StressIsTheAppliedStressAndStrainsFollowHookesLaw) {
  const double E = 200e9, nu = 0.3, sigma = 1e8;
  exchange::SolverInput deck =
      fem::rectangleDeck({0.0, 0.0, 2.0, 1.0, 4, 2}, fem::isotropicElastic(E, nu, 7800));
  deck.KPLANE = GetParam().KPLANE;
  rollerSupports(deck);
  normalStress(deck, kRight, sigma);
  TempFolder dir;
  solveAndPostprocess(GetParam().program, deck, dir.path());
  const std::size_t nodes = 15;
  const bool planeStress = GetParam().KPLANE == 2;
  const double ex = planeStress ? sigma / E : sigma * (1 - nu * nu) / E;
  const double ey = planeStress ? -nu * sigma / E : -sigma * nu * (1 + nu) / E;
  const double tol = 1e-6;
  expectUniform(dir.path(), "Txx", sigma, tol * sigma, nodes);
  expectUniform(dir.path(), "Tyy", 0, tol * sigma, nodes);
  expectUniform(dir.path(), "Txy", 0, tol * sigma, nodes);
  expectUniform(dir.path(), "Sxx", ex, tol * ex, nodes);
  expectUniform(dir.path(), "Syy", ey, tol * ex, nodes);
  expectUniform(dir.path(), "Sxy", 0, tol * ex, nodes);
  expectUniform(dir.path(), "T1", sigma, tol * sigma, nodes);
  expectUniform(dir.path(), "T2", 0, tol * sigma, nodes);
  // Out of the plane: T22 = 0 (plane stress) or nu * sigma (plane strain).
  const double t22 = planeStress ? 0 : nu * sigma;
  expectUniform(dir.path(), "Ti", std::sqrt(sigma * sigma - sigma * t22 + t22 * t22), tol * sigma,
                nodes);
  expectUniform(dir.path(), "Te", sigma, tol * sigma, nodes);
  // No potential: no field, no electric energy, no coupling.
  expectUniform(dir.path(), "Ex", 0, 0, nodes);
  expectUniform(dir.path(), "Dy", 0, 0, nodes);
  expectUniform(dir.path(), "khom", 0, 0, nodes);
  // Elastic energy: 1/2 sigma ex per volume; the body is 2 x 1 (unit depth).
  expectUniform(dir.path(), "Emelast", 0.5 * sigma * ex, tol * sigma * ex, nodes);
  expectUniform(dir.path(), "Ehelast", sigma * ex, tol * sigma * ex, nodes);
  EXPECT_NEAR(enthalpyOfTheBody(dir.path()), halfXKx(deck, fem::Geometry::Plane, dir.path()),
              tol * sigma * ex);
  EXPECT_FALSE(fs::exists(dir.path() / "UZ_Stt.txt"))
      << "hoop components in axisymmetric runs only";
}

INSTANTIATE_TEST_SUITE_P(Reductions, UniformTension,
                         ::testing::Values(TensionCase{"planeharm", 2},
                                           TensionCase{"planeharm", 0}));

TEST(PiezoPlate, FieldDisplacementAndCouplingOfAFreePlateBetweenElectrodes) {
  const double width = 0.01, h = 0.002, V = 100.0;
  const fem::MaterialInput pzt = fem::pzt4();
  exchange::SolverInput deck = fem::rectangleDeck({0.0, 0.0, width, h, 4, 2}, pzt);
  rollerSupports(deck);
  potential(deck, kBottom, 0.0);
  potential(deck, kTop, V);
  TempFolder dir;
  solveAndPostprocess("planeharm", deck, dir.path());
  // Plane strain, free: T11 = T33 = 0 with S22 = 0.
  const double E3 = -V / h;
  const auto S = solveDense({{pzt.C[0][0], pzt.C[0][2]}, {pzt.C[2][0], pzt.C[2][2]}},
                            {pzt.e[2][0] * E3, pzt.e[2][2] * E3});
  const double D3 = pzt.e[2][0] * S[0] + pzt.e[2][2] * S[1] + pzt.eps[2][2] * E3;
  const std::size_t nodes = 15;
  const double tol = 1e-7;
  expectUniform(dir.path(), "Ey", E3, tol * std::fabs(E3), nodes);
  expectUniform(dir.path(), "Ex", 0, tol * std::fabs(E3), nodes);
  expectUniform(dir.path(), "Sxx", S[0], tol * std::fabs(S[1]), nodes);
  expectUniform(dir.path(), "Syy", S[1], tol * std::fabs(S[1]), nodes);
  expectUniform(dir.path(), "Dy", D3, tol * std::fabs(D3), nodes);
  expectUniform(dir.path(), "Dx", 0, tol * std::fabs(D3), nodes);
  const double stressScale = pzt.C[2][2] * std::fabs(S[1]);
  expectUniform(dir.path(), "Txx", 0, tol * stressScale, nodes);
  expectUniform(dir.path(), "Tyy", 0, tol * stressScale, nodes);
  // Free plate: k^2 = 1 - eps_clamped / eps_free, eps_free = D3 / E3.
  const double k = std::sqrt(1 - pzt.eps[2][2] / (D3 / E3));
  expectUniform(dir.path(), "khom", k, 1e-6, nodes);
  expectUniform(dir.path(), "kmix", k, 1e-6, nodes);
  expectUniform(dir.path(), "Emelech", 0.5 * pzt.eps[2][2] * E3 * E3,
                1e-7 * pzt.eps[2][2] * E3 * E3, nodes);
  const double H = halfXKx(deck, fem::Geometry::Plane, dir.path());
  EXPECT_NEAR(enthalpyOfTheBody(dir.path()), H, 1e-6 * std::fabs(H));
}

TEST(PiezoDisc, HoopStrainEqualsRadialStrainAndTheCouplingIsTheFreeBodys) {
  const double radius = 0.01, h = 0.002, V = 100.0;
  const fem::MaterialInput pzt = fem::pzt4();
  exchange::SolverInput deck = fem::rectangleDeck({0.0, 0.0, radius, h, 5, 2}, pzt);
  rollerSupports(deck);
  potential(deck, kBottom, 0.0);
  potential(deck, kTop, V);
  TempFolder dir;
  solveAndPostprocess("axisharm", deck, dir.path());
  // Free disc: c S = e^T E with the whole 6 x 6 stiffness.
  const double E3 = -V / h;
  std::vector<std::vector<double>> c(6, std::vector<double>(6));
  std::vector<double> rhs(6);
  for (int i = 0; i < 6; ++i) {
    for (int j = 0; j < 6; ++j) c[i][j] = pzt.C[i][j];
    rhs[i] = pzt.e[2][i] * E3;
  }
  const auto S = solveDense(c, rhs);
  const std::size_t nodes = 18;
  const double tol = 1e-7 * std::fabs(S[2]);
  expectUniform(dir.path(), "Sxx", S[0], tol, nodes);
  expectUniform(dir.path(), "Stt", S[1], tol, nodes);
  expectUniform(dir.path(), "Syy", S[2], tol, nodes);
  const auto radial = quantity(dir.path(), "Sxx"), hoop = quantity(dir.path(), "Stt");
  for (std::size_t n = 0; n < nodes; ++n) EXPECT_NEAR(hoop[n], radial[n], tol) << n + 1;
  expectUniform(dir.path(), "Ttt", 0, 1e-7 * pzt.C[2][2] * std::fabs(S[2]), nodes);
  double epsFree = pzt.eps[2][2];
  for (int j = 0; j < 6; ++j) epsFree += pzt.e[2][j] * S[j] / E3;
  expectUniform(dir.path(), "khom", std::sqrt(1 - pzt.eps[2][2] / epsFree), 1e-6, nodes);
  // The ring's energy is 2 pi times the solver's energy per radian.
  const double H = 2 * std::numbers::pi * halfXKx(deck, fem::Geometry::Axisymmetric, dir.path());
  EXPECT_NEAR(enthalpyOfTheBody(dir.path()), H, 1e-6 * std::fabs(H));
}

TEST(Energies, IntegrateToHalfXKxOfANonUniformSolution) {
  // A plate clamped on its left side, pulled on its right side and driven
  // between its faces: strains and fields vary over the body.
  const fem::MaterialInput pzt = fem::pzt4();
  exchange::SolverInput deck = fem::rectangleDeck({0.0, 0.0, 0.01, 0.002, 6, 3}, pzt);
  deck.conditions.edges[kLeft].prescribed[0] = deck.conditions.edges[kLeft].prescribed[1] = 1;
  normalStress(deck, kRight, 1e6);
  potential(deck, kBottom, 0.0);
  potential(deck, kTop, 50.0);
  for (const int kplane : {0, 2}) {
    deck.KPLANE = kplane;
    TempFolder dir;
    solveAndPostprocess("planeharm", deck, dir.path());
    const double H = halfXKx(deck, fem::Geometry::Plane, dir.path());
    EXPECT_NEAR(enthalpyOfTheBody(dir.path()), H, 1e-6 * std::fabs(H)) << "KPLANE " << kplane;
    const auto sxx = quantity(dir.path(), "Sxx");
    EXPECT_GT(*std::max_element(sxx.begin(), sxx.end()) - *std::min_element(sxx.begin(), sxx.end()),
              1e-3 * std::fabs(sxx[0]))
        << "the strain is not uniform";
  }
}

// ---------------------------------------------------------------------------

exchange::SolverInput tensionDeck() {
  exchange::SolverInput deck =
      fem::rectangleDeck({0.0, 0.0, 2.0, 1.0, 2, 1}, fem::isotropicElastic(200e9, 0.3, 7800));
  deck.KPLANE = 2;
  rollerSupports(deck);
  normalStress(deck, kRight, 1e8);
  return deck;
}

TEST(Selection, OnlyTheGroupsOfTheSelectionFileAreWritten) {
  TempFolder dir;
  femtest::solve("planeharm", tensionDeck(), dir.path());
  std::ofstream(dir.path() / "MASKAU.TXT") << "    2\r\n    1\r\n    4\r\n";
  ASSERT_EQ(femtest::runProgram("postproc", dir.path()).status, 0);
  for (const char* name : {"Txx", "Dy", "Emelast", "khom"})
    EXPECT_TRUE(fs::exists(dir.path() / (std::string("UZ_") + name + ".txt"))) << name;
  for (const char* name : {"Sxx", "Ex", "E1", "T1", "Ehelast", "kmix"})
    EXPECT_FALSE(fs::exists(dir.path() / (std::string("UZ_") + name + ".txt"))) << name;
}

TEST(Selection, TheModeFilePicksASolutionOfAMultiSolutionResultFile) {
  TempFolder dir;
  femtest::solve("planeharm", tensionDeck(), dir.path());
  ASSERT_EQ(femtest::runProgram("postproc", dir.path()).status, 0);
  const auto txx = quantity(dir.path(), "Txx");
  // A result file of two solutions: zeros first, then this run's.
  const auto lines = femtest::readLines(dir.path() / "DEFORM.TXT");
  {
    std::ofstream out(dir.path() / "DEFORM.TXT", std::ios::binary);
    for (std::size_t i = 0; i < lines.size(); ++i) out << "    " << i + 1 << " 0.0 0.0 0.0\r\n";
    for (const auto& line : lines) out << line << "\r\n";
  }
  ASSERT_EQ(femtest::runProgram("postproc", dir.path()).status, 0);
  for (double v : quantity(dir.path(), "Txx")) EXPECT_EQ(v, 0.0) << "mode 1 without POSTMODE.TXT";
  postproc::writeModeSelection(dir.path(), 2);
  ASSERT_EQ(femtest::runProgram("postproc", dir.path()).status, 0);
  EXPECT_EQ(quantity(dir.path(), "Txx"), txx);
  postproc::writeModeSelection(dir.path(), 3);
  EXPECT_EQ(femtest::runProgram("postproc", dir.path()).status, 1) << "there is no third solution";
}

TEST(InputErrors, AMissingFileWritesNoQuantityAndSaysWhichFile) {
  TempFolder dir;
  femtest::solve("planeharm", tensionDeck(), dir.path());
  ASSERT_EQ(femtest::runProgram("postproc", dir.path()).status, 0);
  ASSERT_TRUE(fs::exists(dir.path() / "UZ_Txx.txt"));
  fs::remove(dir.path() / "CONST2.txt");
  const auto run = femtest::runProgram("postproc", dir.path());
  EXPECT_EQ(run.status, 1);
  EXPECT_NE(run.err.find("CONST2.txt"), std::string::npos) << run.err;
  EXPECT_FALSE(fs::exists(dir.path() / "UZ_Txx.txt")) << "no stale quantity stays";
  EXPECT_NE(femtest::readFile(dir.path() / "POSTERR.TXT").find("CONST2.txt"), std::string::npos);
}

}  // namespace
