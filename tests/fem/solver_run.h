#pragma once
// Test support: a fresh working folder per test, running a built solver
// program in it and reading its result files back.
#include <filesystem>
#include <string>
#include <vector>

#include "exchange/deck.h"
#include "tests/support/test_folder.h"

namespace femtest {

/// A new empty folder under the system's temporary folder, removed at exit.
using TempFolder = test_support::TestFolder;

struct NodeResult {
  double x = 0, y = 0, u = 0, v = 0, phi = 0;
};

struct RunResult {
  int status = -1;
  std::string out, err;
};

/// Runs dist/solvers/<program> in `folder`.
RunResult runProgram(const std::string& program, const std::filesystem::path& folder);

using test_support::readFile;
using test_support::readLines;

/// DEFORM.TXT joined with the node coordinates of DATA21.TXT.
std::vector<NodeResult> readResults(const std::filesystem::path& folder);

/// Solves the n x n system a x = b (Gaussian elimination, partial pivoting).
std::vector<double> solveDense(std::vector<std::vector<double>> a, std::vector<double> b);

/// Sides of fem::rectangleDeck (its boundary records).
inline constexpr int kBottom = 0, kRight = 1, kTop = 2, kLeft = 3;

/// Supports that leave the body laterally free: u = 0 on the left side,
/// v = 0 on the bottom side.
void rollerSupports(exchange::SolverInput& deck);

/// Normal stress on a side, s1 at its start and s2 at its end.
void normalStress(exchange::SolverInput& deck, int side, double s1, double s2);

/// Prescribed potential on a side.
void potential(exchange::SolverInput& deck, int side, double value);

/// Writes `deck`, runs `program` on the envelope and on the sparse path,
/// expects success and agreement to `agreement` of the largest value (a
/// frequency close to a resonance amplifies rounding: its callers allow
/// more), and returns the envelope path's results.
std::vector<NodeResult> solve(const std::string& program, const exchange::SolverInput& deck,
                              const std::filesystem::path& folder, double agreement = 1e-10);

}  // namespace femtest
