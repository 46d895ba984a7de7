// Benchmark of the frequency-response sweep on axisymmetric PZT-4 discs
// (radius 10 mm, thickness 1 mm, electrodes on both faces, Qm 100,
// tan(delta) 0.01) of increasing size, on both factorisation paths:
//  - envelope, frequencies shared among threads (one thread, every core);
//  - sparse, frequencies on one process, or shared among worker
//    processes, one per core (the peak memory of the largest worker is
//    shown apart: each holds a factorisation of its own);
// per size and path the set-up (ordering, assembly of K, M and the loss
// part, conditions), the time per frequency, the whole sweep, the peak
// memory, and the largest difference of the admittances from the envelope
// path's. A last part compares one sweep frequency with one real
// factorisation of the harmonic program on the same deck.
//
// Each run happens in a child process, so that its peak resident size is
// its own. Usage:
//   sweep_bench [largest number of equations (default 130000)]
//               [points of each sweep (default 8)]
//               [largest for the envelope path (default 400000)]
#include <sys/resource.h>
#include <sys/wait.h>
#include <unistd.h>

#include <algorithm>
#include <chrono>
#include <cmath>
#include <complex>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <numbers>
#include <sstream>
#include <string>
#include <vector>

#include "fem/harmonic_run.h"
#include "fem/rectangle_deck.h"
#include "fem/solver_method.h"
#include "fem/sparse_factorisation.h"
#include "fem/sweep/frequency_system.h"
#include "fem/sweep/sweep_program.h"

namespace {

namespace fs = std::filesystem;
using Clock = std::chrono::steady_clock;

double since(Clock::time_point t) {
  return std::chrono::duration<double>(Clock::now() - t).count();
}

extern "C" void openblas_set_num_threads(int) __attribute__((weak));

exchange::SolverInput discDeck(int ny, int method) {
  fem::RectangleSpec disc;
  disc.width = 0.01;
  disc.height = 0.001;
  disc.nx = 10 * ny;
  disc.ny = ny;
  exchange::SolverInput deck = fem::rectangleDeck(disc, fem::pzt4());
  deck.KENV = 3;
  deck.METHOD = method;
  deck.conditions.edges[0].prescribed[2] = 1;  // bottom at 0 V
  deck.conditions.edges[2].prescribed[2] = 1;  // top driven at 1 V
  deck.conditions.edges[2].values[4] = deck.conditions.edges[2].values[5] = 1.0;
  return deck;
}

fem::SweepRequest lossyRequest(int points) {
  fem::SweepRequest request;
  request.fStart = 50e3;
  request.fEnd = 400e3;
  request.points = points;
  request.Qm = 100;
  request.tanDelta = 0.01;
  return request;
}

struct Path {
  const char* name;
  int method;
  bool allCores;  ///< frequency threads (envelope) or BLAS threads (sparse)
};

/// One sweep in a child process; prints its row and returns the
/// admittances (empty when the run failed).
std::vector<std::complex<double>> runPath(int ny, const Path& path, int points, int cores) {
  const fs::path file =
      fs::temp_directory_path() / ("torvis_sweep_bench_" + std::to_string(getpid()) + ".txt");
  std::fflush(stdout);
  const pid_t child = fork();
  if (child == 0) {
    const int threads = path.allCores ? cores : 1;
    if (openblas_set_num_threads) openblas_set_num_threads(path.method == 2 ? threads : 1);
    const fem::SweepRequest request = lossyRequest(points);
    auto t = Clock::now();
    const fem::FrequencySystem system(discDeck(ny, path.method), fem::Geometry::Axisymmetric,
                                      request);
    const double setup = since(t);
    t = Clock::now();
    const auto curve = fem::sweepAdmittance(system, request.frequencies(), threads);
    const double sweep = since(t);
    rusage usage{}, workers{};
    getrusage(RUSAGE_SELF, &usage);
    getrusage(RUSAGE_CHILDREN, &workers);
    std::printf("%8d %12lld  %-9s %3d | %7.3f %8.4f %8.3f | %8.1f %8.1f", system.equations(),
                system.storedEntries(), path.name, threads, setup, sweep / points, setup + sweep,
                usage.ru_maxrss / 1024.0, workers.ru_maxrss / 1024.0);
    std::fflush(stdout);
    std::ofstream out(file);
    out.precision(17);
    for (const auto& p : curve) out << p.Y.real() << " " << p.Y.imag() << "\n";
    out.close();
    _exit(0);
  }
  int status = 0;
  waitpid(child, &status, 0);
  std::vector<std::complex<double>> y;
  std::ifstream in(file);
  for (double re, im; in >> re >> im;) y.emplace_back(re, im);
  std::error_code ec;
  fs::remove(file, ec);
  if (y.empty()) std::printf("  FAILED");
  return y;
}

double largestDifference(const std::vector<std::complex<double>>& a,
                         const std::vector<std::complex<double>>& b) {
  if (a.size() != b.size() || a.empty()) return NAN;
  double worst = 0.0;
  for (std::size_t i = 0; i < a.size(); ++i)
    worst = std::max(worst, std::abs(a[i] - b[i]) / std::abs(a[i]));
  return worst;
}

void comparePaths(long largest, long envelopeLargest, int points) {
  const int cores = fem::solverThreads();
  std::printf(
      "Both paths, axisymmetric PZT-4 disc 10:1, %d frequencies 50..400 kHz, Qm 100, "
      "tan(delta) 0.01 (complex factorisations)\n"
      "   NEQNS  stored entr.  path      thr |  set-up  per freq    total |  peak MB worker MB  "
      "max |dY|/|Y| against the envelope path\n",
      points);
  const Path paths[] = {{"envelope", 1, false},
                        {"envelope", 1, true},
                        {"sparse", 2, false},
                        {"sparse", 2, true}};
  for (int ny : {13, 20, 28, 40, 45, 56, 80}) {
    const long neqns = 3L * (20L * ny + 1) * (2L * ny + 1);
    if (neqns > largest) break;
    std::vector<std::complex<double>> reference;
    for (const Path& path : paths) {
      if (path.method == 1 && neqns > envelopeLargest) continue;
      if (path.allCores && cores == 1) continue;
      const auto y = runPath(ny, path, points, cores);
      if (path.method == 1 && reference.empty()) reference = y;
      if (path.method == 2 && !reference.empty())
        std::printf("  %.1e", largestDifference(reference, y));
      std::printf("\n");
    }
  }
}

/// Seconds of the harmonic program's factorisation and solution of the
/// same deck at `fHz` (real LDLT; method 1 envelope, 2 sparse).
double harmonicSolveSeconds(int ny, double fHz, int method) {
  const fs::path folder =
      fs::temp_directory_path() / ("torvis_sweep_bench_" + std::to_string(::getpid()));
  fs::create_directories(folder);
  exchange::SolverInput d = discDeck(ny, method);
  d.OMEGA = 2 * std::numbers::pi * fHz;
  exchange::writeSolverInput(folder, d);
  fem::PhaseTimes times;
  std::ostringstream err;
  fem::HarmonicOptions options;
  options.geometry = fem::Geometry::Axisymmetric;
  fem::runHarmonic(folder, options, err, &times);
  fs::remove_all(folder);
  return times.factorisation + times.solution;
}

/// One sweep frequency against one harmonic run's factorisation, both
/// paths, one thread.
void compareWithHarmonic(int ny) {
  if (openblas_set_num_threads) openblas_set_num_threads(1);
  std::printf("\nOne frequency of %d x %d cells against the harmonic program, one thread\n",
              10 * ny, ny);
  for (int method : {1, 2}) {
    const fem::FrequencySystem system(discDeck(ny, method), fem::Geometry::Axisymmetric,
                                      lossyRequest(2));
    fem::FrequencyWorkspace<std::complex<double>> work;
    std::vector<std::complex<double>> x;
    const double w = 2 * std::numbers::pi * 100e3;
    auto t = Clock::now();
    system.admittance(w, work, x);
    const double first = since(t);
    t = Clock::now();
    system.admittance(w * 1.01, work, x);
    const double next = since(t);
    std::printf(
        "%-8s complex: first frequency %.3f s (with the ordering), next %.3f s; harmonic real "
        "factorisation and solution %.3f s\n",
        method == 1 ? "envelope" : "sparse", first, next,
        harmonicSolveSeconds(ny, 100e3, method));
  }
}

}  // namespace

int main(int argc, char** argv) {
  const long largest = argc > 1 ? std::atol(argv[1]) : 130000;
  const int points = argc > 2 ? std::max(2, std::atoi(argv[2])) : 8;
  const long envelopeLargest = argc > 3 ? std::atol(argv[3]) : 400000;
  comparePaths(largest, envelopeLargest, points);
  compareWithHarmonic(13);
  return 0;
}
