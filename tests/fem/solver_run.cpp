#include "solver_run.h"

#include <gtest/gtest.h>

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

std::vector<NodeResult> solve(const std::string& program, const fem::SolverInput& deck,
                              const fs::path& folder) {
  fem::writeSolverInput(folder, deck);
  const RunResult r = runProgram(program, folder);
  EXPECT_EQ(r.status, 0) << r.err;
  EXPECT_EQ(r.out, "Stop - Program terminated.\n");
  return readResults(folder);
}

}  // namespace femtest
