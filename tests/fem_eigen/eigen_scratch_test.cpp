// The condensed matrices the program writes to its scratch files, solved
// densely with LAPACK: the frequencies the program reports must be those of
// the pencil (K*, Muu), K* = Kuu + C·Kφφ⁻¹·Cᵀ. This checks the split, the
// conditions on both matrices and the shift-invert operator through the
// whole system independently of the Lanczos iteration.
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <fstream>
#include <string>

#include "dense_lapack.h"
#include "eigen_deck.h"

extern "C" void dgesv_(const int* n, const int* nrhs, double* a, const int* lda, int* ipiv,
                       double* b, const int* ldb, int* info);
extern "C" void dpotrs_(const char* uplo, const int* n, const int* nrhs, const double* a,
                        const int* lda, double* b, const int* ldb, int* info, size_t);

namespace {

using namespace fem_eigen_test;

std::vector<long long> readIntegers(const std::filesystem::path& file) {
  std::vector<long long> v;
  for (const std::string& line : readLines(file))
    if (line.find_first_not_of(' ') != std::string::npos) v.push_back(std::stoll(line));
  return v;
}

/// Dense symmetric matrix from a 1-based envelope index, entries, diagonal.
Dense denseFromEnvelope(const std::vector<long long>& xenv, const std::vector<double>& env,
                        const std::vector<double>& diag) {
  const int n = static_cast<int>(diag.size());
  Dense a(n);
  for (int i = 0; i < n; ++i) {
    a(i, i) = diag[i];
    const long long start = xenv[i] - 1, width = xenv[i + 1] - xenv[i];
    for (long long k = 0; k < width; ++k) {
      const int j = static_cast<int>(i - width + k);
      a(i, j) = a(j, i) = env[start + k];
    }
  }
  return a;
}

/// K* and Muu from the scratch files in `folder`.
std::pair<Dense, Dense> condensedFromScratch(const std::filesystem::path& folder) {
  const std::vector<std::string> head = readLines(folder / "DATA100.TXT");
  const int nu = std::stoi(head[1].substr(0, 5)), nphi = std::stoi(head[1].substr(10, 5)),
            nc = std::stoi(head[1].substr(15));
  std::vector<long long> kuuIndex = readIntegers(folder / "DATA101.TXT");
  EXPECT_EQ(kuuIndex.size(), static_cast<size_t>(2 * nu + 1));
  kuuIndex.resize(nu + 1);
  Dense kstar = denseFromEnvelope(kuuIndex, readReals(folder / "DATA102.TXT"),
                                  readReals(folder / "DATA103.TXT"));
  const Dense muu =
      denseFromEnvelope(readIntegers(folder / "DATA104.TXT"), readReals(folder / "DATA105.TXT"),
                        readReals(folder / "DATA106.TXT"));
  if (nphi > 0) {
    // Kφφ = L·Lᵀ from its factor; X = Kφφ⁻¹·Cᵀ; K* += C·X.
    const Dense l =
        denseFromEnvelope(readIntegers(folder / "DATA110.TXT"), readReals(folder / "DATA111.TXT"),
                          readReals(folder / "DATA112.TXT"));
    Dense lower(nphi);  // lower triangle of the factor, upper left zero
    for (int i = 0; i < nphi; ++i)
      for (int j = 0; j <= i; ++j) lower(i, j) = l(i, j);
    const std::vector<long long> rows = readIntegers(folder / "DATA113.TXT");
    const std::vector<long long> cols = readIntegers(folder / "DATA114.TXT");
    const std::vector<double> vals = readReals(folder / "DATA115.TXT");
    EXPECT_EQ(static_cast<int>(vals.size()), nc);
    std::vector<double> ct(static_cast<size_t>(nphi) * nu, 0.0);  // nphi × nu
    for (int c = 0; c < nc; ++c) ct[(cols[c] - 1) * nphi + (rows[c] - 1)] += vals[c];
    std::vector<double> x = ct;
    int info = 0;
    dpotrs_("L", &nphi, &nu, lower.a.data(), &nphi, x.data(), &nphi, &info, 1);
    EXPECT_EQ(info, 0);
    for (int a = 0; a < nu; ++a)
      for (int b = 0; b < nu; ++b) {
        double s = 0.0;
        for (int p = 0; p < nphi; ++p) s += ct[a * nphi + p] * x[b * nphi + p];
        kstar(a, b) += s;
      }
  }
  return {kstar, muu};
}

/// K* and Muu condensed densely from the whole constrained system of
/// DATA107..DATA109: every equation that is not an unknown of the condensed
/// problem (DATA101) is eliminated, K* = Kuu − Kur·Krr⁻¹·Kru. The rows left
/// out carry no mass (potentials, electrode members) or are decoupled (fixed
/// equations), so K* does not depend on how the program split the system,
/// which electrode member it kept as master, or how it factorised Kφφ.
std::pair<Dense, Dense> condensedFromWholeSystem(const std::filesystem::path& folder) {
  const int neqns = std::stoi(readLines(folder / "DATA100.TXT")[0]);
  const std::vector<long long> xenvs = readIntegers(folder / "DATA107.TXT");
  EXPECT_EQ(xenvs.size(), static_cast<size_t>(neqns + 1));
  const std::vector<double> envelopes = readReals(folder / "DATA108.TXT");
  const size_t count = static_cast<size_t>(xenvs[neqns]) + 1;  // values per matrix
  EXPECT_EQ(envelopes.size(), 2 * count);
  const std::vector<double> diagonals = readReals(folder / "DATA109.TXT");
  EXPECT_EQ(diagonals.size(), static_cast<size_t>(3 * neqns));
  const Dense k =
      denseFromEnvelope(xenvs, std::vector<double>(envelopes.begin(), envelopes.begin() + count),
                        std::vector<double>(diagonals.begin(), diagonals.begin() + neqns));
  const Dense m = denseFromEnvelope(
      xenvs, std::vector<double>(envelopes.begin() + count, envelopes.end()),
      std::vector<double>(diagonals.begin() + neqns, diagonals.begin() + 2 * neqns));

  const int nu = std::stoi(readLines(folder / "DATA100.TXT")[1].substr(0, 5));
  const std::vector<long long> list = readIntegers(folder / "DATA101.TXT");
  std::vector<int> u(list.begin() + nu + 1, list.end()), r;
  for (int& e : u) e -= 1;
  std::vector<char> isU(neqns, 0);
  for (int e : u) isU[e] = 1;
  for (int e = 0; e < neqns; ++e)
    if (!isU[e]) r.push_back(e);
  const int nr = static_cast<int>(r.size());
  Dense kstar(nu), muu(nu);
  for (int a = 0; a < nu; ++a)
    for (int b = 0; b < nu; ++b) {
      kstar(a, b) = k(u[a], u[b]);
      muu(a, b) = m(u[a], u[b]);
    }
  if (nr > 0) {
    Dense krr(nr);
    std::vector<double> x(static_cast<size_t>(nr) * nu);  // Kru, then Krr⁻¹·Kru
    for (int i = 0; i < nr; ++i) {
      for (int j = 0; j < nr; ++j) krr(i, j) = k(r[i], r[j]);
      for (int b = 0; b < nu; ++b) x[static_cast<size_t>(b) * nr + i] = k(r[i], u[b]);
    }
    std::vector<int> pivots(nr);
    int info = 0;
    dgesv_(&nr, &nu, krr.a.data(), &nr, pivots.data(), x.data(), &nr, &info);
    EXPECT_EQ(info, 0);
    for (int a = 0; a < nu; ++a)
      for (int b = 0; b < nu; ++b) {
        double s = 0.0;
        for (int i = 0; i < nr; ++i) s += k(u[a], r[i]) * x[static_cast<size_t>(b) * nr + i];
        kstar(a, b) -= s;
      }
  }
  return {kstar, muu};
}

struct DenseCase {
  const char* name;
  const char* program;
  exchange::SolverInput deck;
  double shift;
};

exchange::SolverInput smallDisc(int top) {
  exchange::SolverInput d = rectangleDeck(0, 0, 0.01, 0.002, 8, 2, pzt4());
  d.conditions.edges[Bottom].prescribed[2] = 1;
  d.conditions.edges[Top].prescribed[2] = top;
  d.conditions.edges[Top].group = top == 2 ? 1 : 0;
  d.conditions.edges[Left].prescribed[0] = 1;  // u = 0 on the axis
  return d;
}

TEST(EigenScratchFiles, ReportedFrequenciesAreThoseOfTheCondensedPencil) {
  exchange::SolverInput clamped =
      rectangleDeck(0, 0, 0.1, 0.02, 8, 2, fem_eigen_test::isotropicMaterial(7e10, 0.33, 2700));
  clamped.conditions.edges[Left].prescribed = {1, 1, 0};
  exchange::SolverInput rotated = clamped;  // a roller in the local frame at one corner
  exchange::NodeRecord roller;
  roller.node = 1;  // lower right corner
  roller.dispKind = {2, 0};
  roller.c = std::cos(0.3);
  roller.s = std::sin(0.3);
  rotated.conditions.nodes.push_back(roller);
  exchange::SolverInput twoElectrodes = smallDisc(2);  // and the rim a second electrode
  twoElectrodes.conditions.edges[Right].prescribed[2] = 2;
  twoElectrodes.conditions.edges[Right].group = 2;
  const DenseCase cases[] = {
      {"elastic cantilever", "modes_plane", clamped, 0.0},
      {"elastic, local-frame roller", "modes_plane", rotated, 0.0},
      {"disc short-circuited", "modes_axis", smallDisc(1), 4e5},
      {"disc with floating electrode", "modes_axis", smallDisc(2), 4e5},
      {"disc with two floating electrodes", "modes_axis", twoElectrodes, 4e5},
  };
  // Both paths: the sparse path (line 12 = 2) writes the files when line 13
  // asks for them, from envelopes built of its sparse matrices.
  for (int method : {1, 2})
    for (const DenseCase& c : cases) {
      SCOPED_TRACE(std::string(c.name) + (method == 2 ? ", sparse path" : ", envelope path"));
      const auto folder = freshFolder("dense");
      exchange::writeSolverInput(folder, c.deck);
      EigenRequestDeck r;
      r.nev = 5;
      r.part = 1;
      r.shift = c.shift;
      writeEigenRequest(folder, r);
      std::ofstream(folder / "DATA19.TXT", std::ios::app) << "    " << method << "\r\n"
                                                          << "    1\r\n";
      const ProgramRun run = runProgram(c.program, folder);
      ASSERT_EQ(run.exitCode, 0) << run.errors;
      std::vector<double> omega = readReals(folder / "DATA1000.TXT");
      ASSERT_EQ(omega.size(), 5u);
      std::sort(omega.begin(), omega.end());
      // The split written to DATA101..DATA115, and the whole constrained
      // system of DATA107..DATA109 condensed here.
      for (const auto& [kstar, muu] :
           {condensedFromScratch(folder), condensedFromWholeSystem(folder)}) {
        const std::vector<double> lambda = generalisedEigenvalues(kstar, muu);
        ASSERT_FALSE(lambda.empty());
        std::vector<double> dense;
        for (double l : lambda)
          if (l > c.shift * c.shift) dense.push_back(std::sqrt(l));
        ASSERT_GE(dense.size(), 5u);
        for (int j = 0; j < 5; ++j) EXPECT_NEAR(omega[j], dense[j], 1e-8 * dense[j]) << j;
      }
    }
}

// What each line of the request selects, against the dense spectrum of the
// pencil the program wrote: in one-pass mode ("Выборочные частоты") the
// shift of line 6 and the spectrum part of line 9, with lines 10 and 11
// ignored; in sweep mode ("Интервал частот") the start shift of line 10 and
// part "LA", with lines 6 and 9 ignored; line 8 = 0 gives frequencies only.
TEST(EigenScratchFiles, RequestLinesSelectShiftSpectrumPartAndPasses) {
  // Elastic cantilever; its frequencies (rad/s) run from about 1.2e4 up.
  exchange::SolverInput deck =
      rectangleDeck(0, 0, 0.1, 0.02, 8, 2, fem_eigen_test::isotropicMaterial(7e10, 0.33, 2700));
  deck.conditions.edges[Left].prescribed = {1, 1, 0};
  struct Case {
    const char* name;
    int mode, part, vectors;
    double line6, w1, w2;
    double shift;         ///< the shift the pass must use
    bool below;           ///< values nearest below the shift ("SA") instead of above
    const char* letters;  ///< spectrum part printed in the summary
  };
  const Case cases[] = {
      {"one pass, LA, sweep lines ignored", 0, 1, 1, 2.0e5, 1.0e3, 1.0e12, 2.0e5, false, "LA"},
      {"one pass, SA: nearest below", 0, 2, 1, 2.0e5, 0.0, 0.0, 2.0e5, true, "SA"},
      {"sweep: line 10 and LA, lines 6 and 9 ignored", 1, 3, 1, 9.0e5, 1.0e5, 1.0, 1.0e5, false,
       "LA"},
      {"one pass without vectors", 0, 1, 0, 2.0e5, 0.0, 0.0, 2.0e5, false, "LA"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    const auto folder = freshFolder("request");
    exchange::writeSolverInput(folder, deck);
    EigenRequestDeck r;
    r.mode = c.mode;
    r.part = c.part;
    r.vectors = c.vectors;
    r.shift = c.line6;
    r.w1 = c.w1;
    r.w2 = c.w2;
    r.nev = 3;
    writeEigenRequest(folder, r);
    const ProgramRun run = runProgram("modes_plane", folder);
    ASSERT_EQ(run.exitCode, 0) << run.errors;
    EXPECT_NE(run.console.find(std::string(" What portion of the spectrum: ") + c.letters + "\n"),
              std::string::npos)
        << run.console;

    const auto [kstar, muu] = condensedFromScratch(folder);
    std::vector<double> expected;
    for (double l : generalisedEigenvalues(kstar, muu))
      if (c.below ? l < c.shift * c.shift : l > c.shift * c.shift) expected.push_back(std::sqrt(l));
    if (c.below) std::reverse(expected.begin(), expected.end());
    ASSERT_GE(expected.size(), 3u);
    expected.resize(3);
    std::sort(expected.begin(), expected.end());
    std::vector<double> omega = readReals(folder / "DATA1000.TXT");
    ASSERT_EQ(omega.size(), 3u);
    std::sort(omega.begin(), omega.end());
    for (int j = 0; j < 3; ++j) EXPECT_NEAR(omega[j], expected[j], 1e-8 * expected[j]) << j;

    EXPECT_EQ(readLines(folder / "DATA300.TXT"), std::vector<std::string>{"    1"});
    const std::vector<std::string> raw = readLines(folder / "DATA116.TXT");
    ASSERT_FALSE(raw.empty());
    EXPECT_EQ(raw[0], c.vectors ? "    3" : "    0");
    const size_t nu = std::stoul(readLines(folder / "DATA100.TXT")[1].substr(0, 5));
    EXPECT_EQ(raw.size(), 1 + (c.vectors ? 3 * nu : 0));
    const size_t deformLines = readLines(folder / "DEFORM.TXT").size();
    const size_t nfull = std::stoul(readLines(folder / "DATA21.TXT")[0]);
    EXPECT_EQ(deformLines, c.vectors ? 3 * nfull : 0);
  }
}

// The raw vectors of DATA116.TXT are the condensed mode shapes: each solves
// K*·u = ω²·Muu·u for its frequency of DATA1000.TXT and is normalised to
// uᵀ·Muu·u = 1, with K* and Muu taken from the whole constrained system.
TEST(EigenScratchFiles, RawVectorsAreMassNormalisedModesOfTheirFrequencies) {
  const auto folder = freshFolder("raw");
  exchange::writeSolverInput(folder, smallDisc(2));
  EigenRequestDeck r;
  r.nev = 4;
  r.part = 1;
  r.shift = 4e5;
  writeEigenRequest(folder, r);
  const ProgramRun run = runProgram("modes_axis", folder);
  ASSERT_EQ(run.exitCode, 0) << run.errors;
  const auto [kstar, muu] = condensedFromWholeSystem(folder);
  const int nu = kstar.n;
  const std::vector<double> omega = readReals(folder / "DATA1000.TXT");
  const std::vector<double> raw = readReals(folder / "DATA116.TXT");  // count line included
  ASSERT_EQ(omega.size(), 4u);
  ASSERT_EQ(raw.size(), 1 + 4 * static_cast<size_t>(nu));
  EXPECT_EQ(raw[0], 4.0);
  for (int j = 0; j < 4; ++j) {
    const double* u = raw.data() + 1 + static_cast<size_t>(j) * nu;
    const std::vector<double> ku = multiply(kstar, u), mu = multiply(muu, u);
    double mass = 0.0, residual = 0.0, size = 0.0;
    for (int a = 0; a < nu; ++a) {
      mass += u[a] * mu[a];
      residual = std::max(residual, std::fabs(ku[a] - omega[j] * omega[j] * mu[a]));
      size = std::max(size, std::fabs(ku[a]));
    }
    EXPECT_NEAR(mass, 1.0, 1e-10) << j;
    EXPECT_LT(residual, 1e-7 * size) << j;
  }
}

}  // namespace
