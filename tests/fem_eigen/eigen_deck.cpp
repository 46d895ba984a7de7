#include "eigen_deck.h"

#include <unistd.h>

#include <algorithm>
#include <array>
#include <atomic>
#include <cstdlib>
#include <fstream>
#include <sstream>

#include "fem/rectangle_deck.h"

namespace fem_eigen_test {

fem::SolverInput rectangleDeck(double x0, double y0, double width, double height, int nx, int ny,
                               const fem::MaterialInput& material, int KPLANE) {
  fem::RectangleSpec spec;
  spec.x0 = x0;
  spec.y0 = y0;
  spec.width = width;
  spec.height = height;
  spec.nx = nx;
  spec.ny = ny;
  fem::SolverInput in = fem::rectangleDeck(spec, material);
  in.KPLANE = KPLANE;
  return in;
}

fem::MaterialInput isotropicMaterial(double young, double poisson, double density) {
  return fem::isotropicElastic(young, poisson, density);
}

fem::MaterialInput pzt4() {
  return fem::pzt4();
}

void writeEigenRequest(const std::filesystem::path& folder, const EigenRequestDeck& r) {
  std::ofstream out(folder / "DATA19.TXT", std::ios::binary);
  auto i5 = [](int v) {
    std::string s = std::to_string(v);
    return std::string(s.size() < 5 ? 5 - s.size() : 0, ' ') + s + "\r\n";
  };
  auto real = [](double v) { return fem::formatR(v) + "\r\n"; };
  out << i5(r.mode) << i5(r.maxEquations) << i5(r.maxEigenvalues) << i5(r.maxIterations)
      << real(r.tol) << real(r.shift) << i5(r.nev) << i5(r.vectors) << i5(r.part) << real(r.w1)
      << real(r.w2);
}

ScratchFolder::~ScratchFolder() {
  std::error_code ec;
  if (!path_.empty()) std::filesystem::remove_all(path_, ec);
}

ScratchFolder freshFolder(const std::string& tag) {
  static std::atomic<int> counter{0};
  const auto folder =
      std::filesystem::temp_directory_path() /
      ("torvis_eigen_" + tag + "_" + std::to_string(::getpid()) + "_" + std::to_string(counter++));
  std::filesystem::remove_all(folder);
  std::filesystem::create_directories(folder);
  return ScratchFolder(folder);
}

ProgramRun runProgram(const std::string& name, const std::filesystem::path& folder) {
  const std::filesystem::path program = std::filesystem::path(TORVIS_DIST_DIR) / "solvers" / name;
  const std::string command =
      "cd '" + folder.string() + "' && '" + program.string() + "' > console.out 2> errors.out";
  ProgramRun run;
  const int status = std::system(command.c_str());
  run.exitCode = WIFEXITED(status) ? WEXITSTATUS(status) : -1;
  run.console = readText(folder / "console.out");
  run.errors = readText(folder / "errors.out");
  return run;
}

std::string readText(const std::filesystem::path& file) {
  std::ifstream in(file, std::ios::binary);
  std::ostringstream s;
  s << in.rdbuf();
  return s.str();
}

std::vector<std::string> readLines(const std::filesystem::path& file) {
  std::vector<std::string> lines;
  std::istringstream in(readText(file));
  std::string line;
  while (std::getline(in, line)) {
    if (!line.empty() && line.back() == '\r') line.pop_back();
    lines.push_back(line);
  }
  return lines;
}

std::vector<double> readReals(const std::filesystem::path& file) {
  std::vector<double> values;
  for (std::string line : readLines(file)) {
    for (char& c : line)
      if (c == 'D') c = 'E';
    if (line.find_first_not_of(' ') == std::string::npos) continue;
    values.push_back(std::stod(line));
  }
  return values;
}

}  // namespace fem_eigen_test
