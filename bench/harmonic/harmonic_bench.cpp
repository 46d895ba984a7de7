// Benchmark of the harmonic solver on structured piezoelectric plates and
// discs of increasing size: per size the time of each phase, the envelope
// size, the factorisation rate and the peak memory of the run.
//
// Each run happens in a child process (so that its peak resident size is
// its own) in a fresh temporary folder, through the same run sequence as
// the solver programs. Usage: harmonic_bench [largest number of equations]
#include <sys/resource.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <iostream>
#include <sstream>

#include "fem/harmonic_run.h"
#include "fem/rectangle_deck.h"

namespace {

namespace fs = std::filesystem;

/// A PZT-4 plate (or disc section) 40 mm x 10 mm: grounded bottom
/// electrode, 100 V on the top electrode, roller supports on the left and
/// bottom sides, a pressure on the right side, 20 kHz.
fem::SolverInput plateDeck(int ny, bool floatingTop) {
  fem::RectangleSpec plate;
  plate.width = 0.04;
  plate.height = 0.01;
  plate.nx = 4 * ny;
  plate.ny = ny;
  fem::SolverInput deck = fem::rectangleDeck(plate, fem::pzt4());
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
    fem::NodeRecord corner;
    corner.node = 2;
    corner.dispKind = {2, 0};
    corner.c = 0.8;
    corner.s = 0.6;
    deck.conditions.nodes = {corner};
  }
  return deck;
}

void runOne(int ny, fem::Geometry geometry, fem::FactorisationKind kind, bool floatingTop = false) {
  const fs::path dir =
      fs::temp_directory_path() /
      ("torvis_harmonic_bench_" + std::to_string(getpid()) + "_" + std::to_string(ny));
  fs::create_directories(dir);
  fem::writeSolverInput(dir, plateDeck(ny, floatingTop));
  std::fflush(stdout);
  const pid_t child = fork();
  if (child == 0) {
    fem::PhaseTimes t;
    fem::HarmonicOptions options;
    options.geometry = geometry;
    options.factorisation = kind;
    std::ostringstream err;
    const int status = fem::runHarmonic(dir, options, err, &t);
    rusage usage{};
    getrusage(RUSAGE_SELF, &usage);
    const double peakMb = usage.ru_maxrss / 1024.0;
    const double envMb = 8.0 * static_cast<double>(t.ENVSZE_BAUND) / 1e6 / 1.048576;
    std::printf(
        "%7d %11lld %11lld | %6.3f %6.3f %6.3f %6.3f %6.3f %8.3f %6.3f %6.3f | %6.2f | %8.1f "
        "%8.1f%s\n",
        t.NEQNS, t.ENVSZE, t.ENVSZE_BAUND, t.read, t.adjacency, t.ordering, t.assembly,
        t.conditions, t.factorisation, t.solution, t.write,
        t.factorisation > 0 ? t.factorisationFlops / t.factorisation / 1e9 : 0.0, peakMb, 4 * envMb,
        status == 0 ? "" : "  FAILED");
    if (status != 0) std::fprintf(stderr, "%s", err.str().c_str());
    std::fflush(stdout);
    _exit(status);
  }
  int status = 0;
  waitpid(child, &status, 0);
  std::error_code ec;
  fs::remove_all(dir, ec);
}

}  // namespace

int main(int argc, char** argv) {
  const long largest = argc > 1 ? std::atol(argv[1]) : 125000;
  const int sizes[] = {6, 9, 13, 18, 25, 36, 50};
  for (auto geometry : {fem::Geometry::Plane, fem::Geometry::Axisymmetric}) {
    std::printf("\n%s geometry, LDLT factorisation (PZT-4 plate 4:1, 20 kHz)\n",
                geometry == fem::Geometry::Plane ? "Plane" : "Axisymmetric");
    std::printf(
        "  NEQNS      ENVSZE  ENVSZE-BC |   read    adj  order  assem  conds   factor  solve  "
        "write | GFLOP/s | peak MB  4 env MB\n");
    for (int ny : sizes) {
      const long neqns = 3L * (8L * ny + 1) * (2L * ny + 1);
      if (neqns > largest) break;
      runOne(ny, geometry, fem::FactorisationKind::Ldlt);
    }
  }
  std::printf("\nOpen-circuit top electrode and a rotated support, plane geometry, LDLT\n");
  for (int ny : sizes) {
    const long neqns = 3L * (8L * ny + 1) * (2L * ny + 1);
    if (neqns > largest) break;
    runOne(ny, fem::Geometry::Plane, fem::FactorisationKind::Ldlt, true);
  }
  std::printf("\nSigned square-root factorisation, plane geometry\n");
  for (int ny : {18, 36}) runOne(ny, fem::Geometry::Plane, fem::FactorisationKind::SignedSqrt);
  return 0;
}
