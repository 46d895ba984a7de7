#pragma once
// Test support: a fresh working folder per test, running a built solver
// program in it and reading its result files back.
#include <filesystem>
#include <string>
#include <vector>

#include "fem/exchange_files.h"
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

/// Writes `deck`, runs `program`, expects success and returns the results.
std::vector<NodeResult> solve(const std::string& program, const fem::SolverInput& deck,
                              const std::filesystem::path& folder);

}  // namespace femtest
