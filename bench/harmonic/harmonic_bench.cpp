// Benchmark of the harmonic solver on structured piezoelectric plates and
// discs of increasing size: per size and factorisation path (envelope,
// sparse on one thread and on every core) the time of each phase, the
// envelope size (stored entries of the sparse matrix, entries of its
// factor), the factorisation rate, the peak memory of the run and the growth
// exponents between sizes.
//
// Each run happens in a child process (so that its peak resident size is
// its own) in a fresh temporary folder, through the same run sequence as
// the solver programs. Usage:
//   harmonic_bench [largest number of equations [largest for the envelope path]]
//   harmonic_bench --at NY [REPEATS]   (NY 110: 237,303 equations)
#include <sys/resource.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cmath>
#include <cstdio>
#include <fstream>
#include <string>
#include <cstdlib>
#include <filesystem>
#include <iostream>
#include <sstream>

#include "fem/harmonic_run.h"
#include "fem/rectangle_deck.h"
#include "fem/sparse_factorisation.h"

namespace {

namespace fs = std::filesystem;

/// A PZT-4 plate (or disc section) 40 mm x 10 mm: grounded bottom
/// electrode, 100 V on the top electrode, roller supports on the left and
/// bottom sides, a pressure on the right side, 20 kHz.
exchange::SolverInput plateDeck(int ny, bool floatingTop) {
  fem::RectangleSpec plate;
  plate.width = 0.04;
  plate.height = 0.01;
  plate.nx = 4 * ny;
  plate.ny = ny;
  exchange::SolverInput deck = fem::rectangleDeck(plate, fem::pzt4());
  deck.OMEGA = 2 * 3.141592653589793 * 20e3;
  auto& edges = deck.conditions.edges;
  edges[3].prescribed[0] = 1;       // left: u = 0 (the axis for a disc)
  edges[0].prescribed = {0, 1, 1};  // bottom: v = 0, phi = 0
  edges[2].prescribed[2] = 1;       // top: phi = 100 V
  edges[2].values[4] = edges[2].values[5] = 100.0;
  edges[1].load[0] = 1;  // right: pressure
  edges[1].values[6] = edges[1].values[7] = -1e5;
  if (floatingTop) {
    // Open-circuit top electrode (one unknown potential) under pressure and
    // a support in a rotated frame at the top-right corner: both widen the
    // working envelope.
    edges[2].prescribed[2] = 2;
    edges[2].group = 1;
    edges[2].values[4] = edges[2].values[5] = 0.0;
    edges[2].load[0] = 1;
    edges[2].values[6] = edges[2].values[7] = -1e5;
    exchange::NodeRecord corner;
    corner.node = 2;
    corner.dispKind = {2, 0};
    corner.c = 0.8;
    corner.s = 0.6;
    deck.conditions.nodes = {corner};
  }
  return deck;
}

/// Figures of one run, handed from the child to the parent.
struct Figures {
  int neqns = 0;
  double solverSeconds = 0;  ///< ordering to solution: what the path changes
  double peakMb = 0;
  int status = 1;
};

Figures runOne(int ny, fem::Geometry geometry, fem::FactorisationKind kind, bool floatingTop = false,
               fem::SolverMethod method = fem::SolverMethod::Envelope, const char* threads = "1") {
  const fs::path dir =
      fs::temp_directory_path() /
      ("torvis_harmonic_bench_" + std::to_string(getpid()) + "_" + std::to_string(ny));
  fs::create_directories(dir);
  exchange::writeSolverInput(dir, plateDeck(ny, floatingTop));
  std::fflush(stdout);
  setenv("TORVIS_THREADS", threads, 1);
  const pid_t child = fork();
  if (child == 0) {
    fem::applySolverThreads();
    fem::PhaseTimes t;
    fem::HarmonicOptions options;
    options.geometry = geometry;
    options.factorisation = kind;
    options.method = method;
    std::ostringstream err;
    const int status = fem::runHarmonic(dir, options, err, &t);
    rusage usage{};
    getrusage(RUSAGE_SELF, &usage);
    const double peakMb = usage.ru_maxrss / 1024.0;
    const bool sparse = method == fem::SolverMethod::Sparse;
    std::printf(
        "%-8s %2s %7d %11lld %11lld | %6.3f %6.3f %6.3f %6.3f %6.3f %6.3f %8.3f %6.3f %6.3f | "
        "%6.2f | %8.1f %s%s\n",
        sparse ? t.orderingName : "RCM-env", threads, t.NEQNS, t.ENVSZE,
        sparse ? t.factorEntries : t.ENVSZE_BAUND, t.read, t.adjacency, t.ordering, t.assembly,
        t.conditions, t.analysis, t.factorisation - t.analysis, t.solution, t.write,
        t.factorisation > t.analysis
            ? t.factorisationFlops / (t.factorisation - t.analysis) / 1e9
            : 0.0,
        peakMb,
        sparse ? "sparse" : "envelope", status == 0 ? "" : "  FAILED");
    if (status != 0) std::fprintf(stderr, "%s", err.str().c_str());
    std::fflush(stdout);
    std::ofstream((dir / "figures.txt").string())
        << t.NEQNS << " " << (t.ordering + t.assembly + t.conditions + t.factorisation + t.solution)
        << " " << peakMb << " " << status << "\n";
    _exit(status);
  }
  int status = 0;
  waitpid(child, &status, 0);
  Figures f;
  std::ifstream((dir / "figures.txt").string()) >> f.neqns >> f.solverSeconds >> f.peakMb >> f.status;
  std::error_code ec;
  fs::remove_all(dir, ec);
  return f;
}

/// The growth exponent of `b` over `a`: log(time ratio) / log(size ratio).
void printGrowth(const char* what, const Figures& a, const Figures& b) {
  if (a.status != 0 || b.status != 0 || a.neqns <= 0 || b.neqns <= a.neqns) return;
  const double n = std::log(static_cast<double>(b.neqns) / a.neqns);
  std::printf("         growth %s %d -> %d: time n^%.2f, memory n^%.2f\n", what, a.neqns, b.neqns,
              std::log(b.solverSeconds / a.solverSeconds) / n, std::log(b.peakMb / a.peakMb) / n);
}

// Columns: the deck read, the node adjacency, the structure (envelope path:
// RCM order and envelope; sparse path: the pattern), assembly, boundary
// conditions, the sparse analysis (fill-reducing order and symbolic
// factorisation), the numerical factorisation, the solution, the writing.
const char* kHeader =
    "order   thr   NEQNS  ENVSZE/nnz  env-BC/LDLT |   read    adj  struc  assem  conds  "
    "analy   factor  solve  write | GFLOP/s | peak MB  path\n";

/// Envelope and sparse path (one thread) alternately on the plate of `ny`
/// cells across, `repeats` times: the ratio of their solver phases and of
/// their peak memory, pair by pair (the machine may be shared).
void ratioAt(int ny, int repeats) {
  std::printf("\nEnvelope against sparse, one thread, plate of %d x %d cells\n%s", 4 * ny, ny,
              kHeader);
  for (int r = 0; r < repeats; ++r) {
    const Figures e = runOne(ny, fem::Geometry::Plane, fem::FactorisationKind::Ldlt, false,
                             fem::SolverMethod::Envelope);
    const Figures s = runOne(ny, fem::Geometry::Plane, fem::FactorisationKind::Ldlt, false,
                             fem::SolverMethod::Sparse, "1");
    std::printf("         ratio envelope/sparse over the solver phases %.2f, sparse peak memory "
                "%.0f %% of the envelope's\n",
                e.solverSeconds / s.solverSeconds, 100.0 * s.peakMb / e.peakMb);
  }
}

/// Both paths on the same plates, from 2e4 equations up to `largest`; the
/// envelope path up to `envelopeLargest`. The sparse path runs on one
/// thread and on every core.
void comparePaths(long largest, long envelopeLargest) {
  std::printf("\nBoth paths, plane geometry, PZT-4 plate 4:1 at 20 kHz; growth over the solver "
              "phases (order .. solve) and the peak memory\n%s", kHeader);
  const int sizes[] = {20, 25, 36, 50, 70, 90, 110, 130, 160};
  Figures lastEnvelope, lastSparse;
  const std::string cores = std::to_string(fem::solverThreads());
  for (int ny : sizes) {
    const long neqns = 3L * (8L * ny + 1) * (2L * ny + 1);
    if (neqns > largest) break;
    if (neqns <= envelopeLargest) {
      const Figures e = runOne(ny, fem::Geometry::Plane, fem::FactorisationKind::Ldlt, false,
                               fem::SolverMethod::Envelope);
      printGrowth("envelope", lastEnvelope, e);
      lastEnvelope = e;
    }
    const Figures s = runOne(ny, fem::Geometry::Plane, fem::FactorisationKind::Ldlt, false,
                             fem::SolverMethod::Sparse, "1");
    printGrowth("sparse  ", lastSparse, s);
    lastSparse = s;
    if (cores != "1")
      runOne(ny, fem::Geometry::Plane, fem::FactorisationKind::Ldlt, false,
             fem::SolverMethod::Sparse, cores.c_str());
  }
}

}  // namespace

int main(int argc, char** argv) {
  // harmonic_bench --at NY [REPEATS]: the ratio of the paths at one size
  if (argc > 2 && std::string(argv[1]) == "--at") {
    ratioAt(std::atoi(argv[2]), argc > 3 ? std::atoi(argv[3]) : 3);
    return 0;
  }
  // harmonic_bench [largest equations [largest for the envelope path]]
  const long largest = argc > 1 ? std::atol(argv[1]) : 125000;
  const long envelopeLargest = argc > 2 ? std::atol(argv[2]) : 400000;
  comparePaths(largest, envelopeLargest);
  const int sizes[] = {6, 9, 13, 18, 25, 36, 50};
  for (auto geometry : {fem::Geometry::Plane, fem::Geometry::Axisymmetric}) {
    std::printf("\n%s geometry, LDLT factorisation, envelope path (PZT-4 plate 4:1, 20 kHz)\n%s",
                geometry == fem::Geometry::Plane ? "Plane" : "Axisymmetric", kHeader);
    for (int ny : sizes) {
      const long neqns = 3L * (8L * ny + 1) * (2L * ny + 1);
      if (neqns > largest) break;
      runOne(ny, geometry, fem::FactorisationKind::Ldlt);
    }
  }
  std::printf("\nOpen-circuit top electrode and a rotated support, plane geometry, LDLT\n%s",
              kHeader);
  for (int ny : sizes) {
    const long neqns = 3L * (8L * ny + 1) * (2L * ny + 1);
    if (neqns > largest) break;
    runOne(ny, fem::Geometry::Plane, fem::FactorisationKind::Ldlt, true);
    runOne(ny, fem::Geometry::Plane, fem::FactorisationKind::Ldlt, true, fem::SolverMethod::Sparse);
  }
  std::printf("\nSigned square-root factorisation, plane geometry\n%s", kHeader);
  for (int ny : {18, 36}) runOne(ny, fem::Geometry::Plane, fem::FactorisationKind::SignedSqrt);
  return 0;
}
