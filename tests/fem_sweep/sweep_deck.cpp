#include "sweep_deck.h"

#include <cmath>

#include "exchange/fixed_reader.h"
#include "fem/rectangle_deck.h"
#include "tests/support/program_run.h"

namespace fem_sweep_test {

exchange::SolverInput electrodedBody(double length, double thickness, int nx, int ny, double volts,
                                     int KPLANE) {
  fem::RectangleSpec spec;
  spec.width = length;
  spec.height = thickness;
  spec.nx = nx;
  spec.ny = ny;
  exchange::SolverInput deck = fem::rectangleDeck(spec, fem::pzt4());
  deck.KPLANE = KPLANE;
  deck.KENV = 3;
  auto& bottom = deck.conditions.edges[0];
  bottom.prescribed[2] = 1;
  auto& top = deck.conditions.edges[2];
  top.prescribed[2] = 1;
  top.values[4] = top.values[5] = volts;
  return deck;
}

exchange::SolverInput electrodeCase(exchange::SolverInput deck, bool open) {
  auto& top = deck.conditions.edges[2];
  top.values[4] = top.values[5] = 0.0;
  if (open) {
    top.prescribed[2] = 2;
    top.group = 1;
  }
  return deck;
}

double freePermittivity33(const exchange::MaterialInput& m) {
  // Solve C s = e3 for s by Gauss-Jordan elimination; eps^T = eps^S + e3 . s.
  double a[6][7];
  for (int i = 0; i < 6; ++i) {
    for (int j = 0; j < 6; ++j) a[i][j] = m.C[i][j];
    a[i][6] = m.e[2][i];
  }
  for (int c = 0; c < 6; ++c) {
    int p = c;
    for (int r = c + 1; r < 6; ++r)
      if (std::fabs(a[r][c]) > std::fabs(a[p][c])) p = r;
    for (int j = 0; j < 7; ++j) std::swap(a[c][j], a[p][j]);
    for (int r = 0; r < 6; ++r) {
      if (r == c) continue;
      const double f = a[r][c] / a[c][c];
      for (int j = c; j < 7; ++j) a[r][j] -= f * a[c][j];
    }
  }
  double extra = 0.0;
  for (int i = 0; i < 6; ++i) extra += m.e[2][i] * a[i][6] / a[i][i];
  return m.eps[2][2] + extra;
}

void writeSweepDeck(const std::filesystem::path& folder, const exchange::SolverInput& deck,
                    const fem::SweepRequest& request) {
  exchange::writeSolverInput(folder, deck);
  exchange::writeTextFile(folder, "SWEEP.TXT", fem::sweepRequestText(request));
}

SweepRun runSweep(const std::string& program, const std::filesystem::path& folder) {
  const std::filesystem::path path = std::filesystem::path(TORVIS_DIST_DIR) / "solvers" / program;
  const test_support::ProgramOutput run =
      test_support::runInFolder(folder, path, {}, "console.out", "errors.out");
  return {run.exitCode, run.err};
}

}  // namespace fem_sweep_test
