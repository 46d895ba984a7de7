// The eigenfrequency programs run as built, on decks written by the tests,
// each in a fresh folder: physics checks against independently derived
// frequencies, the files' layouts, sweeps, limits and input errors.
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <numbers>

#include "eigen_deck.h"

namespace {

using namespace fem_eigen_test;

constexpr double kSteelE = 2.0e11, kSteelNu = 0.3, kSteelRho = 7800.0;

/// A free steel bar 0.2 × 0.01 m in plane stress, 40 × 2 cells.
fem::SolverInput steelBar(double unit = 1.0) {
  return rectangleDeck(0, 0, 0.2 * unit, 0.01 * unit, 40, 2,
                       isotropicMaterial(kSteelE, kSteelNu, kSteelRho), 2);
}

struct ModeBlock {
  std::vector<double> u, v, phi;
};

/// The mode blocks of DEFORMf.TXT.
std::vector<ModeBlock> readModeBlocks(const std::filesystem::path& file) {
  const std::vector<std::string> lines = readLines(file);
  std::vector<ModeBlock> blocks;
  size_t i = 0;
  while (i < lines.size()) {
    const int n = std::stoi(lines[i++]);
    ModeBlock b;
    for (int k = 0; k < n && i < lines.size(); ++k, ++i) {
      std::string line = lines[i];
      b.u.push_back(std::stod(line.substr(6, 21)));
      b.v.push_back(std::stod(line.substr(28, 21)));
      b.phi.push_back(std::stod(line.substr(50, 21)));
    }
    blocks.push_back(b);
  }
  return blocks;
}

double maxAbs(const std::vector<double>& v) {
  double m = 0.0;
  for (double x : v) m = std::max(m, std::fabs(x));
  return m;
}

// Longitudinal modes of a free bar: f_n = n·c/(2L), c = √(E/ρ) in plane
// stress. Tolerance 0.3 %: the one-dimensional bar speed neglects lateral
// inertia (Love's correction ν²n²π²h²/(24L²) stays below 1e-3 for n ≤ 3 at
// h/L = 1/20), and the quadratic elements' discretisation error is far below.
TEST(EigenPrograms, PlaneStressBarLongitudinalModesAtNcOver2L) {
  const double c = std::sqrt(kSteelE / kSteelRho), L = 0.2;
  for (int n = 1; n <= 3; ++n) {
    const double expected = 2 * std::numbers::pi * n * c / (2 * L);
    const auto folder = freshFolder("bar");
    fem::writeSolverInput(folder, steelBar());
    EigenRequestDeck r;
    r.shift = 0.98 * expected;
    r.nev = 3;
    r.part = 1;  // LA: the values just above the shift
    writeEigenRequest(folder, r);
    const ProgramRun run = runProgram("modes_plane", folder);
    ASSERT_EQ(run.exitCode, 0) << run.errors;
    const std::vector<double> omega = readReals(folder / "DATA1000.TXT");
    const std::vector<ModeBlock> modes = readModeBlocks(folder / "DEFORMf.TXT");
    ASSERT_EQ(omega.size(), 3u);
    ASSERT_EQ(modes.size(), 3u);
    int longitudinal = -1;
    for (int j = 0; j < 3; ++j)
      if (maxAbs(modes[j].u) > 5 * maxAbs(modes[j].v)) longitudinal = j;
    ASSERT_GE(longitudinal, 0) << "no longitudinal mode near n = " << n;
    EXPECT_NEAR(omega[longitudinal], expected, 3e-3 * expected) << "n = " << n;
  }
}

// A body without supports: with the shift at 0 the three rigid-body modes of
// the plane come first, with ω near 0 against the first elastic mode.
TEST(EigenPrograms, FreeBodyShowsRigidBodyModesFirst) {
  const auto folder = freshFolder("free");
  fem::writeSolverInput(folder, steelBar());
  EigenRequestDeck r;
  r.nev = 4;
  r.part = 3;  // LM: nearest the shift 0
  writeEigenRequest(folder, r);
  const ProgramRun run = runProgram("modes_plane", folder);
  ASSERT_EQ(run.exitCode, 0) << run.errors;
  std::vector<double> omega = readReals(folder / "DATA1000.TXT");
  ASSERT_EQ(omega.size(), 4u);
  std::sort(omega.begin(), omega.end());
  for (int j = 0; j < 3; ++j) EXPECT_LT(omega[j], 1e-4 * omega[3]);
  EXPECT_GT(omega[3], 1000.0);
}

// The same body in metres and in millimetres: frequencies differ by exactly
// the factor 1000.
TEST(EigenPrograms, FrequenciesDoNotDependOnTheLengthUnit) {
  std::vector<double> omega[2];
  for (int k = 0; k < 2; ++k) {
    const auto folder = freshFolder("unit");
    fem::writeSolverInput(folder, steelBar(k == 0 ? 1.0 : 1000.0));
    EigenRequestDeck r;
    r.nev = 6;
    r.part = 3;
    r.shift = k == 0 ? 30000.0 : 30.0;
    writeEigenRequest(folder, r);
    ASSERT_EQ(runProgram("modes_plane", folder).exitCode, 0);
    omega[k] = readReals(folder / "DATA1000.TXT");
  }
  ASSERT_EQ(omega[0].size(), 6u);
  ASSERT_EQ(omega[1].size(), 6u);
  for (int j = 0; j < 6; ++j) EXPECT_NEAR(omega[1][j] * 1000.0, omega[0][j], 1e-9 * omega[0][j]);
}

// A sweep whose limit lies beyond the first pass's values makes two passes:
// two blocks in DATA116.TXT, 2 in DATA300.TXT, and NFULL lines per mode in
// DEFORM.TXT.
TEST(EigenPrograms, SweepOfTwoPassesWritesTwoBlocks) {
  // The spectrum first, from one pass.
  const auto probe = freshFolder("probe");
  fem::writeSolverInput(probe, steelBar());
  EigenRequestDeck r;
  r.nev = 9;
  r.part = 1;
  r.shift = 1000.0;
  writeEigenRequest(probe, r);
  ASSERT_EQ(runProgram("modes_plane", probe).exitCode, 0);
  std::vector<double> spectrum = readReals(probe / "DATA1000.TXT");
  ASSERT_EQ(spectrum.size(), 9u);
  std::sort(spectrum.begin(), spectrum.end());

  const auto folder = freshFolder("sweep");
  fem::writeSolverInput(folder, steelBar());
  r.mode = 1;
  r.nev = 3;
  r.w1 = 1000.0;
  r.w2 = 0.5 * (spectrum[3] + spectrum[4]);
  writeEigenRequest(folder, r);
  const ProgramRun run = runProgram("modes_plane", folder);
  ASSERT_EQ(run.exitCode, 0) << run.errors;
  EXPECT_EQ(readLines(folder / "DATA300.TXT"), std::vector<std::string>{"    2"});
  const std::vector<std::string> raw = readLines(folder / "DATA116.TXT");
  ASSERT_FALSE(raw.empty());
  const int modes1 = std::stoi(raw[0]);
  ASSERT_EQ(modes1, 3);
  const std::vector<double> omega = readReals(folder / "DATA1000.TXT");
  ASSERT_EQ(omega.size(), 6u);
  const size_t nu = (raw.size() - 2) / 6;  // two count lines, six vectors
  EXPECT_EQ(std::stoi(raw[1 + 3 * nu]), 3);
  EXPECT_EQ(raw.size(), 2 + 6 * nu);
  const std::vector<std::string> deformF = readLines(folder / "DEFORMf.TXT");
  const int nfull = std::stoi(deformF[0]);
  EXPECT_EQ(readLines(folder / "DEFORM.TXT").size(), static_cast<size_t>(nfull) * 6);
  EXPECT_EQ(deformF.size(), static_cast<size_t>(nfull + 1) * 6);
  // The second pass starts at the highest value of the first.
  EXPECT_NEAR(omega[2], spectrum[2], 1e-8 * spectrum[2]);
  EXPECT_GE(*std::max_element(omega.begin(), omega.end()), r.w2);
}

}  // namespace
