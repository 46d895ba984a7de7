#include "solver_run.h"

#include <algorithm>
#include <cmath>

#include <gtest/gtest.h>

#include <cmath>
#include <sstream>

#include "tests/support/program_run.h"

namespace femtest {
namespace fs = std::filesystem;

RunResult runProgram(const std::string& program, const fs::path& folder) {
  const fs::path exe = fs::path(TORVIS_DIST_DIR) / "solvers" / program;
  const test_support::ProgramOutput run =
      test_support::runInFolder(folder, exe, {}, "run_stdout.log", "run_stderr.log");
  return {run.exitCode, run.out, run.err};
}

std::vector<NodeResult> readResults(const fs::path& folder) {
  const auto coords = readLines(folder / "DATA21.TXT");
  const auto deform = readLines(folder / "DEFORM.TXT");
  std::vector<NodeResult> nodes;
  for (std::size_t i = 0; i < deform.size(); ++i) {
    NodeResult n;
    std::istringstream d(deform[i]);
    int number = 0;
    d >> number >> n.u >> n.v >> n.phi;
    if (i + 1 < coords.size()) {
      std::istringstream c(coords[i + 1]);
      c >> n.x >> n.y;
    }
    nodes.push_back(n);
  }
  return nodes;
}

std::vector<double> solveDense(std::vector<std::vector<double>> a, std::vector<double> b) {
  const int n = static_cast<int>(b.size());
  for (int c = 0; c < n; ++c) {
    int p = c;
    for (int r = c + 1; r < n; ++r)
      if (std::fabs(a[r][c]) > std::fabs(a[p][c])) p = r;
    std::swap(a[p], a[c]);
    std::swap(b[p], b[c]);
    for (int r = c + 1; r < n; ++r) {
      const double f = a[r][c] / a[c][c];
      for (int k = c; k < n; ++k) a[r][k] -= f * a[c][k];
      b[r] -= f * b[c];
    }
  }
  std::vector<double> x(n);
  for (int r = n - 1; r >= 0; --r) {
    double s = b[r];
    for (int k = r + 1; k < n; ++k) s -= a[r][k] * x[k];
    x[r] = s / a[r][r];
  }
  return x;
}

void rollerSupports(exchange::SolverInput& deck) {
  deck.conditions.edges[kLeft].prescribed[0] = 1;
  deck.conditions.edges[kBottom].prescribed[1] = 1;
}

void normalStress(exchange::SolverInput& deck, int side, double s1, double s2) {
  deck.conditions.edges[side].load[0] = 1;
  deck.conditions.edges[side].values[6] = s1;
  deck.conditions.edges[side].values[7] = s2;
}

void potential(exchange::SolverInput& deck, int side, double value) {
  deck.conditions.edges[side].prescribed[2] = 1;
  deck.conditions.edges[side].values[4] = value;
}

namespace {

std::vector<NodeResult> solveOnPath(const std::string& program, exchange::SolverInput deck,
                                    int method, const fs::path& folder) {
  deck.METHOD = method;
  exchange::writeSolverInput(folder, deck);
  const RunResult r = runProgram(program, folder);
  EXPECT_EQ(r.status, 0) << r.err;
  EXPECT_EQ(r.out, "Stop - Program terminated.\n");
  return readResults(folder);
}

/// Largest magnitude of u and v, and of phi, over all nodes.
std::pair<double, double> largest(const std::vector<NodeResult>& nodes) {
  double uv = 0, phi = 0;
  for (const NodeResult& n : nodes) {
    uv = std::max({uv, std::fabs(n.u), std::fabs(n.v)});
    phi = std::max(phi, std::fabs(n.phi));
  }
  return {uv, phi};
}

}  // namespace

std::vector<NodeResult> solve(const std::string& program, const exchange::SolverInput& deck,
                              const fs::path& folder, double agreement) {
  // Every whole run is made on the sparse path as well; the two agree to
  // `agreement` of the largest displacement (potential) of the model. The
  // signed builds keep their own factorisation on the envelope path only
  // (the sparse one computes its pivots), so they are not compared.
  const bool signedBuild = program == "harmsolve" || program == "harmsolve_axis";
  // The envelope run comes last: the files left in `folder` are its own.
  const std::vector<NodeResult> sparse =
      signedBuild ? std::vector<NodeResult>() : solveOnPath(program, deck, 2, folder);
  const std::vector<NodeResult> envelope = solveOnPath(program, deck, 1, folder);
  if (signedBuild) return envelope;
  EXPECT_EQ(sparse.size(), envelope.size());
  const auto [uv, phi] = largest(envelope);
  for (std::size_t i = 0; i < std::min(sparse.size(), envelope.size()); ++i) {
    EXPECT_NEAR(sparse[i].u, envelope[i].u, agreement * uv) << program << ", node " << i + 1;
    EXPECT_NEAR(sparse[i].v, envelope[i].v, agreement * uv) << program << ", node " << i + 1;
    EXPECT_NEAR(sparse[i].phi, envelope[i].phi, agreement * phi) << program << ", node " << i + 1;
  }
  return envelope;
}

}  // namespace femtest
