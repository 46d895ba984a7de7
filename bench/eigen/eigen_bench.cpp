// Benchmark of the axisymmetric eigenfrequency program: a PZT-4 disc of
// diameter 20 mm and thickness 1 mm, both faces grounded, meshed with
// nx × ny cells, NEV = 6 values above half the first radial resonance.
// Each size runs in a child process so that its peak memory is its own.
//
// 1. Without arguments: run every size through a child, print one table.
// 2. With "nx ny": write the deck in a temporary folder, run the program
//    in-process and print one line of figures.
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

void writeRequest(const std::filesystem::path& folder) {
  std::ofstream out(folder / "DATA19.TXT", std::ios::binary);
  auto i5 = [](int v) { return fem::formatIWide(v, 5) + "\r\n"; };
  auto r = [](double v) { return fem::formatR(v) + "\r\n"; };
  // One pass, N and NEV limits raised, 300 iterations, tolerance 1e-10,
  // shift at half the first radial resonance, 6 values with vectors, "LA".
  out << i5(0) << i5(99999999) << i5(10) << i5(300) << r(1e-10) << r(3.6e5) << i5(6) << i5(1)
      << i5(1) << r(0.0) << r(0.0);
}

long peakKilobytes() {
  rusage usage{};
  getrusage(RUSAGE_SELF, &usage);
  return usage.ru_maxrss;
}

int runOne(int nx, int ny) {
  const auto folder =
      std::filesystem::temp_directory_path() / ("torvis_eigen_bench_" + std::to_string(::getpid()));
  std::filesystem::create_directories(folder);
  fem::writeSolverInput(folder, discDeck(nx, ny));
  writeRequest(folder);
  fem::EigenRunReport rep;
  std::ostringstream console, errors;
  const int code = fem::runEigenProgram(folder, fem::Geometry::Axisymmetric, console, errors, &rep);
  std::filesystem::remove_all(folder);
  if (code != 0) {
    std::cerr << errors.str();
    return code;
  }
  std::printf(
      "%4dx%-3d %6d %6d %6d %5d %10lld %5d %5lld %7.3f %7.3f %7.3f %7.3f %7.3f %7.3f %7.3f %7.3f "
      "%7.3f %8.1f\n",
      nx, ny, rep.nfull, rep.neqns, rep.nu, rep.nphi, rep.envelopeSize, rep.modes, rep.opCount,
      rep.readSeconds, rep.orderSeconds, rep.assemblySeconds, rep.conditionSeconds,
      rep.condensationSeconds, rep.scratchSeconds, rep.factorSeconds, rep.lanczosSeconds,
      rep.resultSeconds, peakKilobytes() / 1024.0);
  return 0;
}

}  // namespace

extern "C" void openblas_set_num_threads(int) __attribute__((weak));

int main(int argc, char** argv) {
  if (openblas_set_num_threads) openblas_set_num_threads(1);  // as the programs do
  if (argc == 3) return runOne(std::atoi(argv[1]), std::atoi(argv[2]));
  std::printf(
      "PZT-4 disc 20 x 1 mm, both faces grounded, NEV = 6 above 3.6e5 rad/s; seconds per phase\n");
  std::printf(
      "mesh      NFULL  NEQNS     Nu  Nphi     ENVSZE modes  OP*x    read   order  "
      "assemb   conds  condns scratch  factor lanczos results  peak MB\n");
  std::fflush(stdout);
  const int sizes[][2] = {{25, 2}, {50, 3}, {100, 6}, {150, 9}, {200, 12}, {250, 15}};
  for (const auto& s : sizes) {
    const std::string command = std::string("'") +
                                std::filesystem::read_symlink("/proc/self/exe").string() + "' " +
                                std::to_string(s[0]) + " " + std::to_string(s[1]);
    if (std::system(command.c_str()) != 0) return 1;
  }
  return 0;
}
