#include "solver_run.h"

#include <gtest/gtest.h>
#include <unistd.h>

#include <cstdlib>
#include <fstream>
#include <random>
#include <sstream>

namespace femtest {
namespace fs = std::filesystem;

TempFolder::TempFolder() {
  std::random_device rd;
  for (;;) {
    path_ = fs::temp_directory_path() /
            ("torvis_fem_" + std::to_string(getpid()) + "_" + std::to_string(rd()));
    if (fs::create_directory(path_)) break;
  }
}

TempFolder::~TempFolder() {
  std::error_code ec;
  fs::remove_all(path_, ec);
}

std::string readFile(const fs::path& path) {
  std::ifstream in(path, std::ios::binary);
  std::stringstream s;
  s << in.rdbuf();
  return s.str();
}

std::vector<std::string> readLines(const fs::path& path) {
  std::vector<std::string> lines;
  std::ifstream in(path, std::ios::binary);
  std::string line;
  while (std::getline(in, line)) {
    if (!line.empty() && line.back() == '\r') line.pop_back();
    lines.push_back(line);
  }
  return lines;
}

RunResult runProgram(const std::string& program, const fs::path& folder) {
  const fs::path exe = fs::path(TORVIS_DIST_DIR) / "solvers" / program;
  const std::string cmd =
      "cd '" + folder.string() + "' && '" + exe.string() + "' > run_stdout.log 2> run_stderr.log";
  RunResult r;
  const int raw = std::system(cmd.c_str());
  r.status = WIFEXITED(raw) ? WEXITSTATUS(raw) : -1;
  r.out = readFile(folder / "run_stdout.log");
  r.err = readFile(folder / "run_stderr.log");
  return r;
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
