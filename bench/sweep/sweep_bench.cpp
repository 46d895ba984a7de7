// Benchmark of the frequency-response sweep on an axisymmetric PZT-4 disc
// (radius 10 mm, thickness 1 mm, electrodes on both faces): the set-up done
// once (ordering, assembly of K, M and the loss part, conditions), the time
// per frequency of the sweep against one factorisation and solution of the
// same complex system, against the real factorisation and solution of one
// harmonic run of the same deck, and the sweep on one thread against all
// threads (the admittances must be identical).
//
//   sweep_bench [cells across the thickness (default 13: about 20,000
//                equations)] [points (default 200)]
#include <chrono>
#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <numbers>
#include <sstream>

#include "fem/harmonic_run.h"
#include "fem/rectangle_deck.h"
#include "fem/sweep/frequency_system.h"
#include "fem/sweep/resonances.h"
#include "fem/sweep/sweep_program.h"

namespace {

using Clock = std::chrono::steady_clock;

double since(Clock::time_point t) {
  return std::chrono::duration<double>(Clock::now() - t).count();
}

fem::SolverInput discDeck(int ny) {
  fem::RectangleSpec disc;
  disc.width = 0.01;
  disc.height = 0.001;
  disc.nx = 10 * ny;
  disc.ny = ny;
  fem::SolverInput deck = fem::rectangleDeck(disc, fem::pzt4());
  deck.KENV = 3;
  deck.conditions.edges[0].prescribed[2] = 1;  // bottom at 0 V
  deck.conditions.edges[2].prescribed[2] = 1;  // top driven at 1 V
  deck.conditions.edges[2].values[4] = deck.conditions.edges[2].values[5] = 1.0;
  return deck;
}

/// Seconds of the harmonic program's factorisation and solution of the
/// same deck at `fHz` (real LDLT; method 1 envelope, 2 sparse).
double harmonicSolveSeconds(const fem::SolverInput& deck, double fHz, int method) {
  const auto folder =
      std::filesystem::temp_directory_path() / ("torvis_sweep_bench_" + std::to_string(::getpid()));
  std::filesystem::create_directories(folder);
  fem::SolverInput d = deck;
  d.OMEGA = 2 * std::numbers::pi * fHz;
  d.METHOD = method;
  fem::writeSolverInput(folder, d);
  fem::PhaseTimes times;
  std::ostringstream err;
  fem::HarmonicOptions options;
  options.geometry = fem::Geometry::Axisymmetric;
  fem::runHarmonic(folder, options, err, &times);
  std::filesystem::remove_all(folder);
  return times.factorisation + times.solution;
}

}  // namespace

int main(int argc, char** argv) {
  const int ny = argc > 1 ? std::atoi(argv[1]) : 13;
  const int points = argc > 2 ? std::atoi(argv[2]) : 200;
  const fem::SolverInput deck = discDeck(ny);
  fem::SweepRequest request;
  request.fStart = 50e3;
  request.fEnd = 400e3;
  request.points = points;
  request.Qm = 100;
  request.tanDelta = 0.01;

  auto t = Clock::now();
  const fem::FrequencySystem system(deck, fem::Geometry::Axisymmetric, request);
  const double setup = since(t);
  std::printf("disc %d x %d cells: %d equations, envelope %lld entries\n", 10 * ny, ny,
              system.equations(), system.storedEntries());
  std::printf("set-up once (order, assemble K, M, L, conditions): %.3f s\n", setup);

  // One complex factorisation and solution, from a fresh workspace.
  t = Clock::now();
  fem::FrequencyWorkspace<std::complex<double>> work;
  std::vector<std::complex<double>> x;
  system.admittance(2 * std::numbers::pi * 100e3, work, x);
  const double single = since(t);
  const double harmonic = harmonicSolveSeconds(deck, 100e3, 1);
  const double sparse = harmonicSolveSeconds(deck, 100e3, 2);
  std::printf("one frequency, complex LDLT factorisation and solution: %.3f s\n", single);
  std::printf(
      "one harmonic run's real factorisation and solution: envelope %.3f s, sparse %.3f s\n",
      harmonic, sparse);

  const std::vector<double> f = request.frequencies();
  t = Clock::now();
  const auto one = fem::sweepAdmittance(system, f, 1);
  const double sweep1 = since(t);
  const int threads = std::max(2, fem::sweepThreads());
  t = Clock::now();
  const auto many = fem::sweepAdmittance(system, f, threads);
  const double sweepN = since(t);
  bool identical = true;
  for (std::size_t i = 0; i < f.size(); ++i) identical = identical && one[i].Y == many[i].Y;
  std::printf(
      "sweep of %d points, 1 thread:  %.3f s, %.4f s per frequency = %.2f x one "
      "complex solve, %.2f x one real harmonic solve\n",
      points, sweep1, sweep1 / points, sweep1 / points / single, sweep1 / points / harmonic);
  // Undamped: the real build of the same factorisation.
  fem::SweepRequest undamped = request;
  undamped.Qm = 0;
  undamped.tanDelta = 0;
  undamped.points = std::max(points / 5, 2);
  const fem::FrequencySystem real(deck, fem::Geometry::Axisymmetric, undamped);
  t = Clock::now();
  fem::sweepAdmittance(real, undamped.frequencies(), 1);
  const double perReal = since(t) / undamped.points;
  std::printf(
      "undamped sweep (real LDLT), 1 thread: %.4f s per frequency = %.2f x one real harmonic "
      "solve (envelope)\n",
      perReal, perReal / harmonic);
  std::printf(
      "sweep of %d points, %d threads: %.3f s = %.0f %% of the one-thread time; "
      "admittances %s\n",
      points, threads, sweepN, 100 * sweepN / sweep1, identical ? "identical" : "DIFFERENT");
  // The resonances: brackets on the curve, refined by the eigenfrequency
  // code with the electrode short- and open-circuited.
  t = Clock::now();
  std::ostringstream console;
  const auto pairs = fem::significantPairs(fem::refineResonances(
      deck, fem::Geometry::Axisymmetric, 1.0, fem::bracketExtrema(one), console));
  std::printf("resonances refined: %zu pairs in %.3f s", pairs.size(), since(t));
  for (const auto& p : pairs) std::printf("; fr %.1f Hz, fa %.1f Hz", p.fr, p.fa);
  std::printf("\n");
  return identical ? 0 : 1;
}
