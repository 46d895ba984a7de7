// The two factorisation paths of the frequency-response sweep (envelope and
// sparse, line 4 of DATA1.TXT) solve the same systems: their admittance
// curves and response fields agree to 1e-10, with and without losses, for
// plane and axisymmetric bodies, with a floating electrode and with a held
// edge; the installed programs honour the chosen path and find the same
// resonance pairs; a frequency exactly at an undamped resonance gives a
// finite result on both paths.
#include <gtest/gtest.h>

#include <cmath>
#include <complex>
#include <numbers>

#include "exchange/fixed_reader.h"
#include "fem/solver_method.h"
#include "fem/sweep/frequency_processes.h"
#include "fem/sweep/frequency_system.h"
#include "fem/sweep/sweep_program.h"
#include "fem/sweep/sweep_tables.h"
#include "sweep_deck.h"
#include "tests/support/program_run.h"
#include "tests/support/test_folder.h"

namespace {

using fem_sweep_test::electrodedBody;
constexpr double kPi = std::numbers::pi;
constexpr int kEnvelope = static_cast<int>(fem::SolverMethod::Envelope);
constexpr int kSparse = static_cast<int>(fem::SolverMethod::Sparse);

fem::SweepRequest request(double f0, double f1, int points, double Qm = 0.0,
                          double tanDelta = 0.0) {
  fem::SweepRequest r;
  r.fStart = f0;
  r.fEnd = f1;
  r.points = points;
  r.Qm = Qm;
  r.tanDelta = tanDelta;
  return r;
}

exchange::SolverInput withMethod(exchange::SolverInput deck, int method) {
  deck.METHOD = method;
  return deck;
}

/// The disc or bar of electrodedBody with its right side a floating
/// electrode (no net charge).
exchange::SolverInput withFloatingSide(exchange::SolverInput deck) {
  auto& side = deck.conditions.edges[1];
  side.prescribed[2] = 2;
  side.group = 1;
  return deck;
}

/// The body with its bottom edge on rollers (normal displacement 0).
exchange::SolverInput withBottomRollers(exchange::SolverInput deck) {
  auto& bottom = deck.conditions.edges[0];
  bottom.prescribed[0] = 1;  // normal displacement
  return deck;
}

struct PathCase {
  const char* name;
  exchange::SolverInput deck;
  fem::Geometry geometry;
  double f0, f1;
};

std::vector<PathCase> pathCases() {
  return {
      {"disc", electrodedBody(10e-3, 1e-3, 16, 2, 1.0), fem::Geometry::Axisymmetric, 60e3, 250e3},
      {"bar", electrodedBody(20e-3, 1e-3, 24, 2, 1.0, 2), fem::Geometry::Plane, 40e3, 140e3},
      {"strip", electrodedBody(8e-3, 1e-3, 16, 3, 2.0, 0), fem::Geometry::Plane, 80e3, 400e3},
      {"disc_floating_side", withFloatingSide(electrodedBody(6e-3, 2e-3, 12, 4, 1.0)),
       fem::Geometry::Axisymmetric, 100e3, 500e3},
      {"bar_on_rollers", withBottomRollers(electrodedBody(10e-3, 1e-3, 16, 2, 1.0, 2)),
       fem::Geometry::Plane, 60e3, 300e3},
  };
}

double relativeDifference(std::complex<double> a, std::complex<double> b) {
  return std::abs(a - b) / std::abs(b);
}

// The admittance curves of the two paths agree to 1e-10 at every point of
// the sweep, lossless (real factorisations) and lossy (complex ones).
TEST(SweepPaths, AdmittanceCurvesAgree) {
  for (const PathCase& c : pathCases()) {
    for (const auto& r : {request(c.f0, c.f1, 23), request(c.f0, c.f1, 23, 80.0, 0.02)}) {
      const fem::FrequencySystem envelope(withMethod(c.deck, kEnvelope), c.geometry, r);
      const fem::FrequencySystem sparse(withMethod(c.deck, kSparse), c.geometry, r);
      ASSERT_FALSE(envelope.sparsePath());
      ASSERT_TRUE(sparse.sparsePath());
      ASSERT_EQ(envelope.equations(), sparse.equations());
      const auto f = r.frequencies();
      const auto a = fem::sweepAdmittance(envelope, f, 1);
      const auto b = fem::sweepAdmittance(sparse, f, 1);
      for (std::size_t i = 0; i < f.size(); ++i) {
        EXPECT_LT(relativeDifference(b[i].Y, a[i].Y), 1e-10)
            << c.name << (r.lossy() ? " lossy" : " lossless") << " f = " << f[i] << ": "
            << a[i].Y << " against " << b[i].Y;
        if (!r.lossy()) { EXPECT_EQ(b[i].Y.real(), 0.0); }
      }
    }
  }
}

// The response field (u, v, phi of every node) agrees to 1e-10 of its
// largest amplitude.
TEST(SweepPaths, ResponseFieldsAgree) {
  for (const PathCase& c : pathCases()) {
    const auto r = request(c.f0, c.f1, 2, 50.0, 0.01);
    const double w = 2 * kPi * 0.5 * (c.f0 + c.f1);
    const auto a = fem::FrequencySystem(withMethod(c.deck, kEnvelope), c.geometry, r)
                       .nodalResponse(w);
    const auto b =
        fem::FrequencySystem(withMethod(c.deck, kSparse), c.geometry, r).nodalResponse(w);
    ASSERT_EQ(a.size(), b.size());
    for (int k = 0; k < 3; ++k) {
      double largest = 0.0, difference = 0.0;
      for (std::size_t n = 0; n < a.size(); ++n) {
        largest = std::max(largest, std::abs(a[n][k]));
        difference = std::max(difference, std::abs(a[n][k] - b[n][k]));
      }
      EXPECT_GT(largest, 0.0) << c.name << " component " << k;
      EXPECT_LE(difference, 1e-10 * largest) << c.name << " component " << k;
    }
  }
}

// The sequential sparse library cannot run two factorisations at once in
// one process: a request for several threads on the sparse path runs the
// frequencies in worker processes and gives the admittances of one thread.
TEST(SweepPaths, SparseThreadsGiveTheOneThreadResultExactly) {
  const auto r = request(50e3, 200e3, 9, 60.0, 0.02);
  const fem::FrequencySystem system(withMethod(electrodedBody(10e-3, 1e-3, 10, 2, 1.0), kSparse),
                                    fem::Geometry::Axisymmetric, r);
  const auto f = r.frequencies();
  const auto one = fem::sweepAdmittance(system, f, 1);
  for (int round = 0; round < 3; ++round) {
    const auto many = fem::sweepAdmittance(system, f, 3);
    for (std::size_t i = 0; i < f.size(); ++i) EXPECT_EQ(many[i].Y, one[i].Y) << i;
  }
}

// The workers really run: with three processes asked for and nine
// frequencies, three workers take the eight after the first, for a lossless
// and a lossy body, and the curve is the one the sweep's own process gives.
TEST(SweepPaths, WorkerProcessesSolveTheFrequenciesAfterTheFirst) {
  for (double qm : {0.0, 60.0}) {
    SCOPED_TRACE(qm);
    const auto r = request(50e3, 200e3, 9, qm, qm > 0 ? 0.02 : 0.0);
    const fem::FrequencySystem system(
        withMethod(electrodedBody(10e-3, 1e-3, 10, 2, 1.0), kSparse), fem::Geometry::Axisymmetric,
        r);
    const auto f = r.frequencies();
    int started = -1;
    const auto one = fem::sweepInProcesses(system, f, 1, &started);
    EXPECT_EQ(started, 0);
    const auto many = fem::sweepInProcesses(system, f, 3, &started);
    EXPECT_EQ(started, 3);
    ASSERT_EQ(many.size(), f.size());
    for (std::size_t i = 0; i < f.size(); ++i) {
      EXPECT_EQ(many[i].f, f[i]);
      EXPECT_EQ(many[i].Y, one[i].Y) << i;
    }
  }
}

struct ProgramSweep {
  std::vector<fem::ImpedancePoint> curve;
  fem::ResonanceTable table;
};

ProgramSweep runProgram(const char* program, const exchange::SolverInput& deck,
                        const fem::SweepRequest& r, const std::string& tag) {
  test_support::TestFolder folder("sweep_paths_" + tag);
  fem_sweep_test::writeSweepDeck(folder.path(), deck, r);
  const auto run = fem_sweep_test::runSweep(program, folder.path());
  EXPECT_EQ(run.exitCode, 0) << run.errors;
  return {fem::readImpedanceTable(folder.path()), fem::readResonanceTable(folder.path())};
}

// The installed programs take the path from DATA1.TXT: the curves in
// IMPEDANCE.TXT and the resonance pairs agree between the two paths.
TEST(SweepPaths, ProgramsFindTheSameResonancePairsOnBothPaths) {
  struct Case {
    const char* program;
    exchange::SolverInput deck;
    double f0, f1;
  };
  const Case cases[] = {
      {"freq_axis", electrodedBody(10e-3, 1e-3, 20, 2, 1.0), 60e3, 200e3},
      {"freq_plane", electrodedBody(20e-3, 1e-3, 30, 2, 1.0, 2), 50e3, 120e3},
  };
  for (const Case& c : cases) {
    for (double Qm : {0.0, 200.0}) {
      const auto r = request(c.f0, c.f1, 41, Qm);
      const std::string tag = std::string(c.program) + (Qm > 0 ? "_lossy" : "");
      const ProgramSweep a = runProgram(c.program, withMethod(c.deck, kEnvelope), r, tag + "_e");
      const ProgramSweep b = runProgram(c.program, withMethod(c.deck, kSparse), r, tag + "_s");
      ASSERT_EQ(a.curve.size(), b.curve.size());
      for (std::size_t i = 0; i < a.curve.size(); ++i)
        EXPECT_LT(relativeDifference(b.curve[i].Y, a.curve[i].Y), 1e-10) << tag << " " << i;
      ASSERT_FALSE(a.table.pairs.empty()) << tag;
      ASSERT_EQ(a.table.pairs.size(), b.table.pairs.size()) << tag;
      for (std::size_t k = 0; k < a.table.pairs.size(); ++k) {
        EXPECT_NEAR(b.table.pairs[k].fr / a.table.pairs[k].fr, 1.0, 1e-10) << tag;
        EXPECT_NEAR(b.table.pairs[k].fa / a.table.pairs[k].fa, 1.0, 1e-10) << tag;
      }
      EXPECT_NEAR(b.table.freeCapacitance / a.table.freeCapacitance, 1.0, 1e-10) << tag;
      EXPECT_NEAR(b.table.clampedCapacitance / a.table.clampedCapacitance, 1.0, 1e-9) << tag;
    }
  }
}

// A sweep point exactly at an undamped resonance (the refined fr of an
// earlier run, where A(w) is singular to rounding): both paths return a
// finite admittance far above its neighbours' and the run succeeds.
TEST(SweepPaths, PointExactlyAtAnUndampedResonanceIsFiniteOnBothPaths) {
  const exchange::SolverInput deck = electrodedBody(10e-3, 1e-3, 20, 2, 1.0);
  const ProgramSweep located =
      runProgram("freq_axis", withMethod(deck, kEnvelope), request(60e3, 200e3, 41), "locate");
  ASSERT_FALSE(located.table.pairs.empty());
  const double fr = located.table.pairs.front().fr;
  for (int method : {kEnvelope, kSparse}) {
    const auto r = request(fr, 1.001 * fr, 3);
    const fem::FrequencySystem system(withMethod(deck, method), fem::Geometry::Axisymmetric, r);
    const std::complex<double> at = system.admittance(2 * kPi * fr);
    const std::complex<double> near = system.admittance(2 * kPi * fr * 1.001);
    EXPECT_TRUE(std::isfinite(at.real()) && std::isfinite(at.imag())) << method;
    EXPECT_GT(std::abs(at), 100 * std::abs(near)) << method;
    const ProgramSweep run =
        runProgram("freq_axis", withMethod(deck, method), r, "at_fr_" + std::to_string(method));
    ASSERT_EQ(run.curve.size(), 3u);
    EXPECT_TRUE(std::isfinite(std::abs(run.curve.front().Y))) << method;
  }
}

// A model whose sparse matrices cannot be held in the memory the program
// may use (an address-space limit of 100 MB) is refused before they are
// allocated, naming the estimate; the result files stay empty.
TEST(SweepPaths, SparseModelTooLargeForMemoryIsRefusedWithTheEstimate) {
  test_support::TestFolder folder("sweep_paths_memory");
  fem_sweep_test::writeSweepDeck(folder.path(),
                                 withMethod(electrodedBody(10e-3, 1e-3, 300, 30, 1.0), kSparse),
                                 request(50e3, 100e3, 3, 100.0));
  const std::string program =
      (std::filesystem::path(TORVIS_DIST_DIR) / "solvers" / "freq_axis").string();
  // One BLAS thread: a worker thread of the BLAS library would retry its
  // buffer allocation under the limit forever and hold up the exit.
  const test_support::ProgramOutput run = test_support::runInFolder(
      folder.path(), "/bin/sh",
      {"-c", "ulimit -v 100000 && OPENBLAS_NUM_THREADS=1 exec '" + program + "'"}, "console.out",
      "errors.out");
  EXPECT_EQ(run.exitCode, 1);
  EXPECT_NE(run.err.find("для разреженных матриц из "), std::string::npos) << run.err;
  EXPECT_NE(run.err.find("нужно около "), std::string::npos) << run.err;
  EXPECT_EQ(test_support::readFile(folder.path() / "IMPEDANCE.TXT"), "");
}

}  // namespace
