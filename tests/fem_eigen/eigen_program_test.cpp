// The eigenfrequency programs run as built, on decks written by the tests,
// each in a fresh folder: physics checks against independently derived
// frequencies, the files' layouts, sweeps, limits and input errors.
#include <gtest/gtest.h>

#include <algorithm>
#include <cctype>
#include <cmath>
#include <fstream>
#include <numbers>

#include "eigen_deck.h"
#include "tests/support/program_run.h"

namespace {

using namespace fem_eigen_test;

constexpr double kSteelE = 2.0e11, kSteelNu = 0.3, kSteelRho = 7800.0;

/// A free steel bar 0.2 × 0.01 m in plane stress, 40 × 2 cells.
exchange::SolverInput steelBar(double unit = 1.0) {
  return rectangleDeck(0, 0, 0.2 * unit, 0.01 * unit, 40, 2,
                       isotropicMaterial(kSteelE, kSteelNu, kSteelRho), 2);
}

double maxAbs(const std::vector<double>& v) {
  double m = 0.0;
  for (double x : v) m = std::max(m, std::fabs(x));
  return m;
}

// Longitudinal modes of a free bar: f_n = n·c/(2L) with c = √(E'/ρ),
// lowered by the lateral inertia of the Poisson contraction (Love's rod
// theory): ω_n ≈ ω_n0·(1 − ν'²n²π²k²/(2L²)), k² = h²/12 for the rectangular
// section. In plane stress (line 1 of the parameter file 2) E' = E, ν' = ν;
// in plane strain (any other value) E' = E/(1−ν²), ν' = ν/(1−ν). The test
// allows 2e-4 relative around the corrected value: the next term of the
// dispersion is of order (nπh/L)⁴·ν'²/100 ≤ 1e-4 for n ≤ 3 and the
// discretisation error of the quadratic elements is smaller still. Without
// the correction the values lie within 0.2 % of n·c/(2L).
TEST(EigenPrograms, BarLongitudinalModesAtNcOver2LInPlaneStressAndStrain) {
  const double L = 0.2, h = 0.01, pi = std::numbers::pi, nu = kSteelNu;
  struct Variant {
    int KPLANE;
    double modulus, poisson;
  };
  for (Variant variant :
       {Variant{2, kSteelE, nu}, Variant{0, kSteelE / (1 - nu * nu), nu / (1 - nu)}}) {
    const double c = std::sqrt(variant.modulus / kSteelRho);
    for (int n = 1; n <= 3; ++n) {
      const double p = variant.poisson;
      const double love = 1.0 - p * p * n * n * pi * pi * (h * h / 12) / (2 * L * L);
      const double expected = 2 * pi * n * c / (2 * L) * love;
      const auto folder = freshFolder("bar");
      exchange::SolverInput deck = steelBar();
      deck.KPLANE = variant.KPLANE;
      exchange::writeSolverInput(folder, deck);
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
      EXPECT_NEAR(omega[longitudinal], expected, 2e-4 * expected)
          << "KPLANE " << variant.KPLANE << ", n = " << n;
    }
  }
}

// A body without supports: with the shift at 0 the three rigid-body modes of
// the plane come first, with ω near 0 against the first elastic mode.
TEST(EigenPrograms, FreeBodyShowsRigidBodyModesFirst) {
  const auto folder = freshFolder("free");
  exchange::writeSolverInput(folder, steelBar());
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
// the factor 1000 (relative 1e-9), for an elastic bar and for a PZT disc
// whose dielectric block is of order 1e-11 in SI units.
exchange::SolverInput pztDisc(bool open, double unit);

TEST(EigenPrograms, FrequenciesDoNotDependOnTheLengthUnit) {
  struct Case {
    const char* name;
    const char* program;
    bool disc;
    double shift;  ///< in the metre model
  };
  for (Case c :
       {Case{"bar", "modes_plane", false, 30000.0}, Case{"disc", "modes_axis", true, 3.0e5}}) {
    SCOPED_TRACE(c.name);
    std::vector<double> omega[2];
    for (int k = 0; k < 2; ++k) {
      const double unit = k == 0 ? 1.0 : 1000.0;
      const auto folder = freshFolder("unit");
      exchange::writeSolverInput(folder, c.disc ? pztDisc(true, unit) : steelBar(unit));
      EigenRequestDeck r;
      r.nev = 6;
      r.part = 1;  // LA: above the shift, clear of the disc's rigid-body mode
      r.shift = c.shift / unit;
      writeEigenRequest(folder, r);
      ASSERT_EQ(runProgram(c.program, folder).exitCode, 0);
      omega[k] = readReals(folder / "DATA1000.TXT");
    }
    ASSERT_EQ(omega[0].size(), 6u);
    ASSERT_EQ(omega[1].size(), 6u);
    for (int j = 0; j < 6; ++j) EXPECT_NEAR(omega[1][j] * 1000.0, omega[0][j], 1e-9 * omega[0][j]);
  }
}

// A sweep whose limit lies beyond the first pass's values makes two passes:
// two blocks in DATA116.TXT, 2 in DATA300.TXT, and NFULL lines per mode in
// DEFORM.TXT.
TEST(EigenPrograms, SweepOfTwoPassesWritesTwoBlocks) {
  // The spectrum first, from one pass.
  const auto probe = freshFolder("probe");
  exchange::writeSolverInput(probe, steelBar());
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
  exchange::writeSolverInput(folder, steelBar());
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

/// A PZT-4 disc of diameter 20 mm and thickness 1 mm (axisymmetric
/// cross-section 0 ≤ r ≤ 10 mm, 0 ≤ z ≤ 1 mm), the lower face grounded and
/// the upper face either grounded too or a floating electrode.
exchange::SolverInput pztDisc(bool open, double unit) {
  exchange::SolverInput d = rectangleDeck(0, 0, 0.01 * unit, 0.001 * unit, 40, 2, pzt4());
  d.conditions.edges[Bottom].prescribed[2] = 1;
  if (open) {
    d.conditions.edges[Top].prescribed[2] = 2;
    d.conditions.edges[Top].group = 1;
  } else {
    d.conditions.edges[Top].prescribed[2] = 1;
  }
  return d;
}

/// Frequency (rad/s) of the first radial mode found just above `shift`:
/// the mode whose radial displacement dominates.
double radialMode(const exchange::SolverInput& deck, double shift, std::string* failure) {
  const auto folder = freshFolder("disc");
  exchange::writeSolverInput(folder, deck);
  EigenRequestDeck r;
  r.shift = shift;
  r.nev = 4;
  r.part = 1;
  writeEigenRequest(folder, r);
  const ProgramRun run = runProgram("modes_axis", folder);
  if (run.exitCode != 0) {
    *failure = run.errors;
    return 0.0;
  }
  const std::vector<double> omega = readReals(folder / "DATA1000.TXT");
  const std::vector<ModeBlock> modes = readModeBlocks(folder / "DEFORMf.TXT");
  double best = 0.0;
  for (size_t j = 0; j < omega.size() && j < modes.size(); ++j)
    if (maxAbs(modes[j].u) > 3 * maxAbs(modes[j].v) && (best == 0.0 || omega[j] < best))
      best = omega[j];
  if (best == 0.0) *failure = "no radial mode among the values found";
  return best;
}

// Thin disc, radial mode: fr·D = 2294 Hz·m short-circuited, fa·D = 2646 Hz·m
// with one face a floating electrode (PZT-4). The constants are thin-disc
// limits (plane stress through the thickness, uniform field, rounded to four
// digits); at t/D = 1/20 the finite thickness lowers the frequency by a few
// tenths of a per cent (the program gives 2292 and 2645 Hz·m), so the test
// allows 1 %.
TEST(EigenPrograms, PztDiscRadialResonanceAndAntiresonance) {
  const double D = 0.02;
  struct Case {
    bool open;
    double constant;
  };
  for (Case c : {Case{false, 2294.0}, Case{true, 2646.0}}) {
    const double expected = 2 * std::numbers::pi * c.constant / D;
    std::string failure;
    const double omega = radialMode(pztDisc(c.open, 1.0), 0.9 * expected, &failure);
    ASSERT_TRUE(failure.empty()) << failure;
    EXPECT_NEAR(omega, expected, 0.01 * expected) << (c.open ? "open" : "short");
  }
}

}  // namespace

namespace {

using namespace fem_eigen_test;

// Layouts of the result files and the console summary.
TEST(EigenPrograms, ResultFileLayoutsAndConsoleSummary) {
  const auto folder = freshFolder("layout");
  exchange::SolverInput deck = rectangleDeck(0, 0, 0.01, 0.001, 6, 1, pzt4());
  deck.conditions.edges[Bottom].prescribed[2] = 1;
  deck.conditions.edges[Top].prescribed[2] = 1;
  exchange::writeSolverInput(folder, deck);
  EigenRequestDeck r;
  r.nev = 2;
  r.part = 1;
  r.shift = 1000.0;
  r.tol = 1e-10;
  writeEigenRequest(folder, r);
  const ProgramRun run = runProgram("modes_axis", folder);
  ASSERT_EQ(run.exitCode, 0) << run.errors;

  const int nfull = 7 * 2 + (6 * 1 * 3 + 6 + 1);  // corners + one midside node per edge
  const std::vector<std::string> omega = readLines(folder / "DATA1000.TXT");
  ASSERT_EQ(omega.size(), 2u);
  for (const std::string& line : omega) {
    EXPECT_EQ(line.size(), 21u) << line;
    EXPECT_EQ(line.substr(0, 3), " 0.") << line;
    EXPECT_EQ(line[17], 'D') << line;
  }
  const std::vector<std::string> deformF = readLines(folder / "DEFORMf.TXT");
  ASSERT_EQ(deformF.size(), 2u * (nfull + 1));
  EXPECT_EQ(deformF[0], "   " + std::to_string(nfull));
  EXPECT_EQ(deformF[1].size(), 71u);
  EXPECT_EQ(deformF[1].substr(0, 6), "    1 ");
  EXPECT_EQ(readLines(folder / "DEFORM.TXT").size(), 2u * nfull);
  EXPECT_EQ(readLines(folder / "DATA300.TXT"), std::vector<std::string>{"    1"});

  // The run log: OMEGA, five scale lines, the flag, then the modes with the
  // heading in Windows-1251.
  const std::vector<std::string> log = readLines(folder / "REZULT1.TXT");
  ASSERT_GE(log.size(), 8u);
  EXPECT_EQ(log[0], " OMEGA= 0.00000D+00");
  EXPECT_EQ(log[1], " 0.10000000000000D+01");
  EXPECT_EQ(log[6], "    0");
  EXPECT_EQ(log[7],
            "\xD0\xE5\xF8\xE5\xED\xE8\xE5 \xF1\xE8\xF1\xF2\xE5\xEC\xFB "
            "\xE8\xF1\xF5\xEE\xE4\xED\xE0\xFF \xED\xF3\xEC\xE5\xF0\xE0\xF6\xE8\xFF");
  EXPECT_EQ(log[8].substr(0, 10), "\xD3\xC7\xC5\xCB N=  1");
  EXPECT_EQ(log.size(), 6u + 1u + 2u * (1 + nfull));

  // DATA100: NEQNS, then Nu Nu Nφ Nc, then the two scale factors.
  const std::vector<std::string> head = readLines(folder / "DATA100.TXT");
  ASSERT_EQ(head.size(), 4u);
  EXPECT_EQ(head[1].size(), 20u);
  EXPECT_EQ(head[1].substr(0, 5), head[1].substr(5, 5));
  EXPECT_EQ(head[2], " 0.10000000000000D+01");

  for (const char* text :
       {" _SDRV4 \n", " ====== \n", " Size of the matrix is ",
        " The number of Ritz values requested is 2\n",
        " The number of Arnoldi vectors generated (NCV) is 10\n",
        " What portion of the spectrum: LA\n", " The number of converged Ritz values is 2\n",
        " The number of Implicit Arnoldi update iterations taken is ", " The number of OP*x is ",
        " The convergence criterion is "})
    EXPECT_NE(run.console.find(text), std::string::npos) << text;
}

// An elastic model has no potential part: the problem is K·u = λ·M·u.
TEST(EigenPrograms, ElasticModelHasNoPotentialPart) {
  const auto folder = freshFolder("elastic");
  exchange::SolverInput deck =
      rectangleDeck(0, 0, 0.1, 0.02, 4, 2, isotropicMaterial(7e10, 0.33, 2700));
  deck.conditions.edges[Left].prescribed = {1, 1, 0};
  exchange::writeSolverInput(folder, deck);
  EigenRequestDeck r;
  r.part = 1;
  writeEigenRequest(folder, r);
  ASSERT_EQ(runProgram("modes_plane", folder).exitCode, 0);
  const std::vector<std::string> head = readLines(folder / "DATA100.TXT");
  ASSERT_GE(head.size(), 2u);
  EXPECT_EQ(head[1].substr(10), "    0    0");
  // 5 × 3 corners and 2·(4·2)+4+2 edges; the 3 + 2 nodes of the clamped
  // side are fixed in u and v.
  const int nfull = 15 + (4 * 3 + 5 * 2 + 8);
  EXPECT_EQ(std::stoi(head[1].substr(0, 5)), 2 * (nfull - 5));
  for (const std::string& line : readLines(folder / "DEFORM.TXT"))
    EXPECT_EQ(line.substr(50), " 0.00000000000000E+00");
}

// The size limits come from lines 2 and 3 of the request (0: no limit).
// A request beyond one is refused before anything is factorised or written:
// the classic line on the console, the reason naming the value and its limit
// on standard error, a non-zero exit code and empty result files.
TEST(EigenPrograms, LimitsOfTheRequest) {
  struct Case {
    int maxEquations, maxEigenvalues, nev;
    const char* message;
    const char* reason;  ///< on standard error; empty when the run computes
    int values;
  };
  const Case cases[] = {
      {10, 10, 3, " ERROR with _SDRV4: N is greater than MAXN \n", "MAXN = 10", 0},
      {5000, 4, 5, " ERROR with _SDRV4: NEV is greater than MAXNEV \n", "MAXNEV = 4", 0},
      // Limits of 0 (the initial values of the options window) set none.
      {0, 10, 3, " The number of converged Ritz values is 3\n", "", 3},
      {5000, 0, 3, " The number of converged Ritz values is 3\n", "", 3},
      {0, 0, 12, " The number of converged Ritz values is 12\n", "", 12},
      // NEV = 10 works with NCV = 21.
      {5000, 10, 10, " The number of Arnoldi vectors generated (NCV) is 21\n", "", 10},
      // Limits written wider than their five columns are accepted.
      {1000000, 123456, 3, " The number of converged Ritz values is 3\n", "", 3},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.message);
    const auto folder = freshFolder("limits");
    exchange::writeSolverInput(folder, steelBar());
    EigenRequestDeck r;
    r.maxEquations = c.maxEquations;
    r.maxEigenvalues = c.maxEigenvalues;
    r.nev = c.nev;
    r.part = 1;
    r.shift = 1000.0;
    writeEigenRequest(folder, r);
    for (const char* result : {"DATA1000.TXT", "DEFORMf.TXT", "DATA300.TXT"})
      std::ofstream(folder / result) << "stale\r\n";
    const ProgramRun run = runProgram("modes_plane", folder);
    EXPECT_NE(run.console.find(c.message), std::string::npos) << run.console;
    EXPECT_EQ(readReals(folder / "DATA1000.TXT").size(), static_cast<size_t>(c.values));
    if (*c.reason) {
      EXPECT_NE(run.exitCode, 0);
      EXPECT_NE(run.errors.find(c.reason), std::string::npos) << run.errors;
      EXPECT_EQ(readText(folder / "DATA300.TXT"), "");
      EXPECT_EQ(readText(folder / "DEFORMf.TXT"), "");
    } else {
      EXPECT_EQ(run.exitCode, 0) << run.errors;
      EXPECT_EQ(readLines(folder / "DATA300.TXT"), std::vector<std::string>{"    1"});
    }
  }
}

// Input errors: a message naming the file, a non-zero exit code, and empty
// result files (stale results of an earlier run are removed too).
TEST(EigenPrograms, InputErrorsLeaveEmptyResults) {
  struct Case {
    const char* name;
    const char* file;
    std::string damage;  ///< new content, or empty to delete the file
  };
  const Case cases[] = {
      {"request missing", "DATA19.TXT", ""},
      {"spectrum part out of range", "DATA19.TXT",
       "    0\r\n 5000\r\n   10\r\n  300\r\n 1.0E-10\r\n 0.0\r\n    3\r\n    1\r\n    9\r\n"},
      {"request cut short", "DATA19.TXT", "    0\r\n 5000\r\n"},
      {"node file cut short", "data11.txt", "  100\r\n 0.0 0.0 0.0\r\n"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    const auto folder = freshFolder("bad");
    exchange::writeSolverInput(folder, steelBar());
    EigenRequestDeck r;
    writeEigenRequest(folder, r);
    for (const char* result : {"DATA1000.TXT", "DEFORMF.TXT", "DEFORM.TXT"})
      std::ofstream(folder / result) << "stale\r\n";
    std::filesystem::remove(folder / c.file);
    if (!c.damage.empty()) std::ofstream(folder / c.file, std::ios::binary) << c.damage;
    const ProgramRun run = runProgram("modes_plane", folder);
    EXPECT_NE(run.exitCode, 0);
    auto upper = [](std::string t) {
      for (char& ch : t) ch = static_cast<char>(std::toupper(static_cast<unsigned char>(ch)));
      return t;
    };
    EXPECT_NE(upper(run.errors).find(upper(c.file)), std::string::npos) << run.errors;
    for (const char* result : {"DATA1000.TXT", "DEFORMf.TXT", "DEFORM.TXT"}) {
      EXPECT_TRUE(std::filesystem::exists(folder / result)) << result;
      EXPECT_EQ(readText(folder / result), "") << result;
    }
    EXPECT_FALSE(std::filesystem::exists(folder / "DEFORMF.TXT"));
  }
}

}  // namespace

namespace {

using namespace fem_eigen_test;

// A sweep whose limit lies beyond the whole spectrum climbs pass by pass and
// ends when a pass finds nothing above its shift (it never loops forever);
// the pass count and the blocks of DATA116.TXT agree.
TEST(EigenPrograms, SweepEndsWhenNoValueLiesAboveTheShift) {
  const auto folder = freshFolder("climb");
  exchange::writeSolverInput(
      folder,
      rectangleDeck(0, 0, 0.2, 0.02, 6, 1, isotropicMaterial(kSteelE, kSteelNu, kSteelRho), 2));
  EigenRequestDeck r;
  r.mode = 1;
  r.nev = 4;
  r.w1 = 1000.0;
  r.w2 = 1e12;
  writeEigenRequest(folder, r);
  const ProgramRun run = runProgram("modes_plane", folder);
  ASSERT_EQ(run.exitCode, 0) << run.errors;
  const std::vector<std::string> count = readLines(folder / "DATA300.TXT");
  ASSERT_EQ(count.size(), 1u);
  const int passes = std::stoi(count[0]);
  EXPECT_GT(passes, 2);
  EXPECT_LE(passes, 200);
  const std::vector<std::string> raw = readLines(folder / "DATA116.TXT");
  const std::vector<std::string> head = readLines(folder / "DATA100.TXT");
  const size_t nu = std::stoul(head[1].substr(0, 5));
  int blocks = 0;
  for (size_t i = 0; i < raw.size(); i += 1 + nu * std::stoul(raw[i])) ++blocks;
  EXPECT_EQ(blocks, passes);
  for (double w : readReals(folder / "DATA1000.TXT")) EXPECT_LT(w, r.w2);
}

}  // namespace

namespace {

using namespace fem_eigen_test;

// A request the library cannot serve prints the library's error texts, makes
// no pass and still ends normally: NEV not below NCV ≤ N (a model of 18
// unknowns asked for 18 values), NEV = 0, and 0 restart iterations (the
// options window allows both).
TEST(EigenPrograms, LibraryErrorIsReportedAndNoPassCounted) {
  struct Case {
    int nev, iterations;
    const char* message;
  };
  const Case cases[] = {
      {18, 300, " Error with _saupd, info = -3\n"},
      {0, 300, " Error with _saupd, info = -2\n"},
      {3, 0, " Error with _saupd, info = -4\n"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.message);
    const auto folder = freshFolder("tiny");
    exchange::writeSolverInput(
        folder,
        rectangleDeck(0, 0, 0.01, 0.01, 1, 1, isotropicMaterial(kSteelE, kSteelNu, kSteelRho)));
    EigenRequestDeck r;
    r.maxEigenvalues = 20;
    r.nev = c.nev;
    r.maxIterations = c.iterations;
    r.part = 3;
    r.shift = 1000.0;
    writeEigenRequest(folder, r);
    const ProgramRun run = runProgram("modes_plane", folder);
    EXPECT_EQ(run.exitCode, 0) << run.errors;
    EXPECT_NE(run.console.find(c.message), std::string::npos) << run.console;
    EXPECT_NE(run.console.find(" Check the documentation of _saupd \n"), std::string::npos);
    EXPECT_EQ(readLines(folder / "DATA300.TXT"), std::vector<std::string>{"    0"});
    EXPECT_TRUE(readLines(folder / "DATA1000.TXT").empty());
    EXPECT_TRUE(readLines(folder / "DEFORM.TXT").empty());
  }
}

}  // namespace

namespace {

using namespace fem_eigen_test;

// A model whose matrices cannot be held in the memory the program may use
// (here an address-space limit of 100 MB) is refused before they are
// allocated: the reason names the estimate of the path's own storage
// (envelopes, or the sparse matrices), the exit code is not 0 and the
// result files stay empty. Left to size (line 12 absent), this model of
// 73,000 equations takes the sparse path.
TEST(EigenPrograms, ModelTooLargeForMemoryIsRefusedWithTheEstimate) {
  struct Case {
    const char* line12;
    const char* estimate;
  };
  for (const Case& c :
       {Case{"", "для разреженных матриц из "}, Case{"    1\r\n", "для профилей матриц из "},
        Case{"    2\r\n", "для разреженных матриц из "}}) {
    SCOPED_TRACE(c.line12);
    const auto folder = freshFolder("memory");
    exchange::writeSolverInput(
        folder,
        rectangleDeck(0, 0, 1.0, 0.1, 300, 30, isotropicMaterial(kSteelE, kSteelNu, kSteelRho)));
    EigenRequestDeck r;
    writeEigenRequest(folder, r);
    std::ofstream(folder / "DATA19.TXT", std::ios::app) << c.line12;
    const std::string program =
        (std::filesystem::path(TORVIS_DIST_DIR) / "solvers" / "modes_plane").string();
    // One BLAS thread: a worker thread of the BLAS library would retry its
    // buffer allocation under the limit forever and hold up the exit.
    const test_support::ProgramOutput run = test_support::runInFolder(
        folder, "/bin/sh",
        {"-c", "ulimit -v 100000 && OPENBLAS_NUM_THREADS=1 exec '" + program + "'"}, "console.out",
        "errors.out");
    EXPECT_NE(run.exitCode, 0);
    EXPECT_NE(run.err.find(c.estimate), std::string::npos) << run.err;
    EXPECT_NE(run.err.find("нужно около "), std::string::npos) << run.err;
    EXPECT_NE(run.err.find(" МБ, доступно "), std::string::npos) << run.err;
    EXPECT_EQ(readText(folder / "DATA1000.TXT"), "");
  }
}

}  // namespace

namespace {

using namespace fem_eigen_test;

// The two factorisation paths (line 12 of the request: 1 envelope, 2
// sparse) find the same frequencies and mode shapes, for an elastic and a
// piezoelectric body held at one side, in both programs; the sparse path
// writes no scratch file unless line 13 asks for them.
TEST(EigenPrograms, EnvelopeAndSparsePathsAgree) {
  struct Case {
    const char* program;
    bool piezo;
  };
  for (const Case& c : {Case{"modes_plane", false}, Case{"modes_axis", true}}) {
    SCOPED_TRACE(c.program);
    std::vector<double> omega[2];
    std::vector<ModeBlock> modes[2];
    for (int method : {1, 2}) {
      const auto folder = freshFolder("paths");
      exchange::SolverInput deck =
          rectangleDeck(0.001, 0, 0.01, 0.002, 16, 4,
                        c.piezo ? pzt4() : isotropicMaterial(kSteelE, kSteelNu, kSteelRho));
      deck.conditions.edges[Left].prescribed = {1, 1, 0};
      if (c.piezo) deck.conditions.edges[Bottom].prescribed = {0, 0, 1};
      exchange::writeSolverInput(folder, deck);
      EigenRequestDeck r;
      r.nev = 4;
      writeEigenRequest(folder, r);
      std::ofstream(folder / "DATA19.TXT", std::ios::app) << "    " << method << "\r\n";
      const ProgramRun run = runProgram(c.program, folder);
      ASSERT_EQ(run.exitCode, 0) << run.errors;
      omega[method - 1] = readReals(folder / "DATA1000.TXT");
      modes[method - 1] = readModeBlocks(folder / "DEFORMf.TXT");
      EXPECT_EQ(std::filesystem::exists(folder / "DATA108.TXT"), method == 1);
    }
    ASSERT_EQ(omega[0].size(), 4u);
    ASSERT_EQ(omega[1].size(), omega[0].size());
    for (size_t j = 0; j < omega[0].size(); ++j)
      EXPECT_NEAR(omega[1][j], omega[0][j], 1e-9 * omega[0][j]);
    ASSERT_EQ(modes[1].size(), modes[0].size());
    for (size_t j = 0; j < modes[0].size(); ++j) {
      const ModeBlock& a = modes[0][j];
      const ModeBlock& b = modes[1][j];
      // Same shape up to the sign the iteration happens to give it.
      double dot = 0.0;
      for (size_t n = 0; n < a.u.size() && n < b.u.size(); ++n)
        dot += a.u[n] * b.u[n] + a.v[n] * b.v[n];
      const double sign = dot < 0 ? -1.0 : 1.0;
      const double scale = std::max(maxAbs(a.u), maxAbs(a.v));
      for (size_t n = 0; n < a.u.size(); ++n) {
        EXPECT_NEAR(sign * b.u[n], a.u[n], 1e-6 * scale) << "mode " << j << ", node " << n;
        EXPECT_NEAR(sign * b.v[n], a.v[n], 1e-6 * scale) << "mode " << j << ", node " << n;
      }
    }
  }
}

}  // namespace
