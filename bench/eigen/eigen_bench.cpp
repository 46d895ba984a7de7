// Benchmark of the eigenfrequency programs, NEV = 6, on two bodies meshed
// with nx × ny cells:
//  - disc: the axisymmetric program on a PZT-4 disc of diameter 20 mm and
//    thickness 1 mm, both faces grounded, the values above half the first
//    radial resonance (a thin cross-section: its envelope is narrow);
//  - plate: the plane program on a PZT-4 plate 40 × 10 mm (nx = 4·ny), the
//    lower face grounded, the upper face a floating electrode, the values
//    above 1e5 rad/s.
// Each size and path runs in a child process so that its peak memory is
// its own.
//
// 1. eigen_bench [disc|plate [largest N envelope [largest N sparse]]]: run
//    every size through a child on both paths (envelope and sparse, up to
//    the sizes given), print per size and path the phases, the total, the
//    peak memory, the growth exponents of time and memory against the
//    previous size of the path (in N, the condensed size), and per size the
//    ratios envelope / sparse.
// 2. eigen_bench nx ny path body (path 1 envelope, 2 sparse): write the deck
//    in a temporary folder, run the program in-process, print one result
//    line.
#include <sys/resource.h>
#include <unistd.h>

#include <array>
#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <iostream>
#include <map>
#include <sstream>
#include <string>
#include <vector>

#include "exchange/deck.h"
#include "exchange/fixed_reader.h"
#include "fem/eigen/eigen_program.h"
#include "fem/rectangle_deck.h"
#include "fem/sparse_factorisation.h"

namespace {

/// The deck of nx × ny cells of PZT-4, the lower face grounded: the disc's
/// cross-section 0 ≤ r ≤ 10 mm, 0 ≤ z ≤ 1 mm with the upper face grounded
/// too, or the plate 40 × 10 mm with the upper face a floating electrode.
exchange::SolverInput bodyDeck(bool plate, int nx, int ny) {
  fem::RectangleSpec spec;
  spec.width = plate ? 0.04 : 0.01;
  spec.height = plate ? 0.01 : 0.001;
  spec.nx = nx;
  spec.ny = ny;
  exchange::SolverInput in = fem::rectangleDeck(spec, fem::pzt4());
  in.conditions.edges[0].prescribed[2] = 1;              // lower face
  in.conditions.edges[2].prescribed[2] = plate ? 2 : 1;  // upper face
  in.conditions.edges[2].group = plate ? 1 : 0;          // its electrode group
  return in;
}

void writeRequest(const std::filesystem::path& folder, int method, double shift) {
  std::ofstream out(folder / "DATA19.TXT", std::ios::binary);
  auto i5 = [](int v) { return exchange::formatIWide(v, 5) + "\r\n"; };
  auto r = [](double v) { return exchange::formatR(v) + "\r\n"; };
  // One pass, no limits, 300 iterations, tolerance 1e-10, the shift, 6
  // values with vectors, "LA"; line 12 the path.
  out << i5(0) << i5(0) << i5(0) << i5(300) << r(1e-10) << r(shift) << i5(6) << i5(1) << i5(1)
      << r(0.0) << r(0.0) << i5(method);
}

long peakKilobytes() {
  rusage usage{};
  getrusage(RUSAGE_SELF, &usage);
  return usage.ru_maxrss;
}

/// One run's figures, as the child prints them and the parent reads them.
struct Figures {
  int nu = 0, neqns = 0;
  long long envelope = 0, sparse = 0, factor = 0;
  int modes = 0;
  long long opCount = 0;
  double read = 0, order = 0, assembly = 0, conditions = 0, condensation = 0, scratch = 0,
         factorisation = 0, lanczos = 0, results = 0, peakMegabytes = 0;
  double total() const {
    return read + order + assembly + conditions + condensation + scratch + factorisation + lanczos +
           results;
  }
};

int runOne(int nx, int ny, int method, bool plate) {
  const auto folder =
      std::filesystem::temp_directory_path() / ("torvis_eigen_bench_" + std::to_string(::getpid()));
  std::filesystem::create_directories(folder);
  exchange::writeSolverInput(folder, bodyDeck(plate, nx, ny));
  writeRequest(folder, method, plate ? 1.0e5 : 3.6e5);
  fem::EigenRunReport rep;
  std::ostringstream console, errors;
  const int code = fem::runEigenProgram(
      folder, plate ? fem::Geometry::Plane : fem::Geometry::Axisymmetric, console, errors, &rep);
  std::filesystem::remove_all(folder);
  if (code != 0) {
    std::cerr << errors.str();
    return code;
  }
  std::printf("%d %d %lld %lld %lld %d %lld %.4f %.4f %.4f %.4f %.4f %.4f %.4f %.4f %.4f %.1f\n",
              rep.nu, rep.neqns, rep.envelopeSize, rep.sparseEntries, rep.factorEntries, rep.modes,
              rep.opCount, rep.readSeconds, rep.orderSeconds, rep.assemblySeconds,
              rep.conditionSeconds, rep.condensationSeconds, rep.scratchSeconds, rep.factorSeconds,
              rep.lanczosSeconds, rep.resultSeconds, peakKilobytes() / 1024.0);
  return 0;
}

/// Runs one size and path in a child; false when it failed.
bool runChild(int nx, int ny, int method, const std::string& body, Figures& f) {
  std::string command = "'";
  command += std::filesystem::read_symlink("/proc/self/exe").string();
  command += "' " + std::to_string(nx) + " " + std::to_string(ny) + " " + std::to_string(method) +
             " " + body;
  FILE* pipe = popen(command.c_str(), "r");
  if (!pipe) return false;
  const int fields =
      std::fscanf(pipe, "%d %d %lld %lld %lld %d %lld %lf %lf %lf %lf %lf %lf %lf %lf %lf %lf",
                  &f.nu, &f.neqns, &f.envelope, &f.sparse, &f.factor, &f.modes, &f.opCount, &f.read,
                  &f.order, &f.assembly, &f.conditions, &f.condensation, &f.scratch,
                  &f.factorisation, &f.lanczos, &f.results, &f.peakMegabytes);
  return pclose(pipe) == 0 && fields == 17;
}

double growth(double a1, double a2, double n1, double n2) {
  return std::log(a2 / a1) / std::log(n2 / n1);
}

void printRow(const char* path, int nx, int ny, const Figures& f, const Figures* previous) {
  std::printf(
      "%-8s %4dx%-3d %7d %7d %11lld %11lld %5d %4lld %6.3f %6.3f %6.3f %6.3f %6.3f %6.3f "
      "%7.3f %7.3f %7.3f %8.3f %8.1f",
      path, nx, ny, f.nu, f.neqns, f.envelope > 0 ? f.envelope : f.sparse, f.factor, f.modes,
      f.opCount, f.read, f.order, f.assembly, f.conditions, f.condensation, f.scratch,
      f.factorisation, f.lanczos, f.results, f.total(), f.peakMegabytes);
  if (previous)
    std::printf("  n^%.2f n^%.2f", growth(previous->total(), f.total(), previous->nu, f.nu),
                growth(previous->peakMegabytes, f.peakMegabytes, previous->nu, f.nu));
  std::printf("\n");
}

}  // namespace

/// The meshes of one body, smallest first: N from about 1.1e4 to 4.4e5.
std::vector<std::array<int, 2>> sizesOf(bool plate) {
  if (plate)
    return {{72, 18},  {100, 25}, {124, 31}, {148, 37},  {176, 44}, {200, 50},
            {248, 62}, {300, 75}, {352, 88}, {400, 100}, {468, 117}};
  return {{150, 9},  {200, 12}, {250, 15}, {300, 18}, {350, 21}, {400, 24},
          {500, 30}, {600, 36}, {700, 42}, {800, 48}, {950, 57}};
}

int main(int argc, char** argv) {
  fem::applySolverThreads();  // as the programs do (TORVIS_THREADS)
  if (argc == 5)
    return runOne(std::atoi(argv[1]), std::atoi(argv[2]), std::atoi(argv[3]),
                  std::string(argv[4]) == "plate");
  // eigen_bench [disc|plate [largest N of the envelope path [largest N of the sparse path]]]
  const std::string body = argc > 1 ? argv[1] : "disc";
  const bool plate = body == "plate";
  const long envelopeLargest = argc > 2 ? std::atol(argv[2]) : 130000;
  const long sparseLargest = argc > 3 ? std::atol(argv[3]) : 450000;
  std::printf("%s, NEV = 6, %d thread(s); seconds per phase\n",
              plate ? "plane PZT-4 plate 40 x 10 mm, grounded below, floating electrode above, "
                      "values above 1e5 rad/s"
                    : "PZT-4 disc 20 x 1 mm, both faces grounded, values above 3.6e5 rad/s",
              fem::solverThreads());
  std::printf(
      "(entries: envelope path ENVSZE, sparse path stored entries of K; factor: entries "
      "of the factor of K - sigma M; growth of time and memory in N since the previous "
      "size)\n");
  std::printf(
      "path     mesh           N   NEQNS     entries      factor modes OP*x   read  "
      "order assemb  conds condns scratch  factor lanczos results    total  peak MB  "
      "growth t, MB\n");
  std::fflush(stdout);
  std::map<int, Figures> last;  // per path, the previous size
  for (const auto& s : sizesOf(plate)) {
    // About 2 (2 nx + 1)(2 ny + 1) displacement unknowns.
    const long n = 2L * (2L * s[0] + 1) * (2L * s[1] + 1);
    Figures figures[3];
    bool ran[3] = {false, false, false};
    for (int method : {1, 2}) {
      if (n > (method == 1 ? envelopeLargest : sparseLargest)) continue;
      if (!runChild(s[0], s[1], method, body, figures[method])) return 1;
      ran[method] = true;
      printRow(method == 1 ? "envelope" : "sparse", s[0], s[1], figures[method],
               last.count(method) ? &last[method] : nullptr);
      last[method] = figures[method];
    }
    if (ran[1] && ran[2])
      std::printf("%-8s %4dx%-3d envelope / sparse: time %.2f, peak memory %.2f\n", "ratio", s[0],
                  s[1], figures[1].total() / figures[2].total(),
                  figures[1].peakMegabytes / figures[2].peakMegabytes);
    std::fflush(stdout);
  }
  return 0;
}
