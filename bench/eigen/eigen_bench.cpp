// Benchmark of the axisymmetric eigenfrequency program: a PZT-4 disc of
// diameter 20 mm and thickness 1 mm, both faces grounded, meshed with
// nx × ny cells, NEV = 6 values above half the first radial resonance.
// Each size runs in a child process so that its peak memory is its own.
//
// 1. Without "nx ny path": run every size through a child on both paths
//    (envelope and sparse, up to the sizes given), print one table.
// 2. With "nx ny path" (path 1 envelope, 2 sparse): write the deck in a
//    temporary folder, run the program in-process, print one line.
#include <sys/resource.h>
#include <unistd.h>

#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <iostream>
#include <sstream>
#include <string>

#include "fem/eigen/eigen_program.h"
#include "fem/exchange_files.h"
#include "fem/fortran_io.h"
#include "fem/rectangle_deck.h"
#include "fem/sparse_factorisation.h"

namespace {

/// The disc's cross-section 0 ≤ r ≤ 10 mm, 0 ≤ z ≤ 1 mm, both faces grounded.
fem::SolverInput discDeck(int nx, int ny) {
  fem::RectangleSpec spec;
  spec.width = 0.01;
  spec.height = 0.001;
  spec.nx = nx;
  spec.ny = ny;
  fem::SolverInput in = fem::rectangleDeck(spec, fem::pzt4());
  in.conditions.edges[0].prescribed[2] = 1;  // z = 0
  in.conditions.edges[2].prescribed[2] = 1;  // z = t
  return in;
}

void writeRequest(const std::filesystem::path& folder, int method) {
  std::ofstream out(folder / "DATA19.TXT", std::ios::binary);
  auto i5 = [](int v) { return fem::formatIWide(v, 5) + "\r\n"; };
  auto r = [](double v) { return fem::formatR(v) + "\r\n"; };
  // One pass, no limits, 300 iterations, tolerance 1e-10, shift at half the
  // first radial resonance, 6 values with vectors, "LA"; line 12 the path.
  out << i5(0) << i5(0) << i5(0) << i5(300) << r(1e-10) << r(3.6e5) << i5(6) << i5(1)
      << i5(1) << r(0.0) << r(0.0) << i5(method);
}

long peakKilobytes() {
  rusage usage{};
  getrusage(RUSAGE_SELF, &usage);
  return usage.ru_maxrss;
}

int runOne(int nx, int ny, int method) {
  const auto folder =
      std::filesystem::temp_directory_path() / ("torvis_eigen_bench_" + std::to_string(::getpid()));
  std::filesystem::create_directories(folder);
  fem::writeSolverInput(folder, discDeck(nx, ny));
  writeRequest(folder, method);
  fem::EigenRunReport rep;
  std::ostringstream console, errors;
  const int code = fem::runEigenProgram(folder, fem::Geometry::Axisymmetric, console, errors, &rep);
  std::filesystem::remove_all(folder);
  if (code != 0) {
    std::cerr << errors.str();
    return code;
  }
  std::printf(
      "%-8s %4dx%-3d %6d %6d %6d %5d %10lld %5d %5lld %7.3f %7.3f %7.3f %7.3f %7.3f %7.3f %7.3f "
      "%7.3f %7.3f %8.1f\n",
      method == 2 ? "sparse" : "envelope", nx, ny, rep.nfull, rep.neqns, rep.nu, rep.nphi, rep.envelopeSize, rep.modes, rep.opCount,
      rep.readSeconds, rep.orderSeconds, rep.assemblySeconds, rep.conditionSeconds,
      rep.condensationSeconds, rep.scratchSeconds, rep.factorSeconds, rep.lanczosSeconds,
      rep.resultSeconds, peakKilobytes() / 1024.0);
  return 0;
}

}  // namespace

int main(int argc, char** argv) {
  fem::applySolverThreads();  // as the programs do (TORVIS_THREADS)
  if (argc == 4) return runOne(std::atoi(argv[1]), std::atoi(argv[2]), std::atoi(argv[3]));
  // eigen_bench [largest N of the envelope path [largest N of the sparse path]]
  const long envelopeLargest = argc > 1 ? std::atol(argv[1]) : 70000;
  const long sparseLargest = argc > 2 ? std::atol(argv[2]) : 120000;
  std::printf(
      "PZT-4 disc 20 x 1 mm, both faces grounded, NEV = 6 above 3.6e5 rad/s; seconds per phase\n");
  std::printf(
      "path     mesh      NFULL  NEQNS     Nu  Nphi     ENVSZE modes  OP*x    read   order  "
      "assemb   conds  condns scratch  factor lanczos results  peak MB\n");
  std::fflush(stdout);
  const int sizes[][2] = {{25, 2},   {50, 3},   {100, 6},  {150, 9},  {200, 12},
                          {250, 15}, {300, 18}, {400, 24}, {500, 30}, {600, 36}};
  for (const auto& s : sizes) {
    // About 2 (2 nx + 1)(2 ny + 1) displacement unknowns.
    const long n = 2L * (2L * s[0] + 1) * (2L * s[1] + 1);
    for (int method : {1, 2}) {
      if (n > (method == 1 ? envelopeLargest : sparseLargest)) continue;
      const std::string command = std::string("'") +
                                  std::filesystem::read_symlink("/proc/self/exe").string() + "' " +
                                  std::to_string(s[0]) + " " + std::to_string(s[1]) + " " +
                                  std::to_string(method);
      if (std::system(command.c_str()) != 0) return 1;
    }
  }
  return 0;
}
