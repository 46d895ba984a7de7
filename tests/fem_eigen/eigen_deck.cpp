#include "eigen_deck.h"

#include <algorithm>
#include <array>
#include <fstream>
#include <sstream>

#include "fem/rectangle_deck.h"
#include "tests/support/program_run.h"

namespace fem_eigen_test {

exchange::SolverInput rectangleDeck(double x0, double y0, double width, double height, int nx,
                                    int ny, const exchange::MaterialInput& material, int KPLANE) {
  fem::RectangleSpec spec;
  spec.x0 = x0;
  spec.y0 = y0;
  spec.width = width;
  spec.height = height;
  spec.nx = nx;
  spec.ny = ny;
  exchange::SolverInput in = fem::rectangleDeck(spec, material);
  in.KPLANE = KPLANE;
  return in;
}

exchange::MaterialInput isotropicMaterial(double young, double poisson, double density) {
  return fem::isotropicElastic(young, poisson, density);
}

exchange::MaterialInput pzt4() {
  return fem::pzt4();
}

void writeEigenRequest(const std::filesystem::path& folder, const EigenRequestDeck& r) {
  std::ofstream out(folder / "DATA19.TXT", std::ios::binary);
  auto i5 = [](int v) {
    std::string s = std::to_string(v);
    return std::string(s.size() < 5 ? 5 - s.size() : 0, ' ') + s + "\r\n";
  };
  auto real = [](double v) { return exchange::formatR(v) + "\r\n"; };
  out << i5(r.mode) << i5(r.maxEquations) << i5(r.maxEigenvalues) << i5(r.maxIterations)
      << real(r.tol) << real(r.shift) << i5(r.nev) << i5(r.vectors) << i5(r.part) << real(r.w1)
      << real(r.w2);
}

ScratchFolder freshFolder(const std::string& tag) {
  return ScratchFolder("eigen_" + tag);
}

ProgramRun runProgram(const std::string& name, const std::filesystem::path& folder) {
  const std::filesystem::path program = std::filesystem::path(TORVIS_DIST_DIR) / "solvers" / name;
  const test_support::ProgramOutput run =
      test_support::runInFolder(folder, program, {}, "console.out", "errors.out");
  return {run.exitCode, run.out, run.err};
}

std::string readText(const std::filesystem::path& file) {
  return test_support::readFile(file);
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

/// The mode blocks of DEFORMf.TXT.
std::vector<ModeBlock> readModeBlocks(const std::filesystem::path& file) {
  const std::vector<std::string> lines = readLines(file);
  std::vector<ModeBlock> blocks;
  size_t i = 0;
  while (i < lines.size()) {
    const int n = std::stoi(lines[i++]);
    ModeBlock b;
    for (int k = 0; k < n && i < lines.size(); ++k, ++i) {
      std::string line = lines[i];
      b.u.push_back(std::stod(line.substr(6, 21)));
      b.v.push_back(std::stod(line.substr(28, 21)));
      b.phi.push_back(std::stod(line.substr(50, 21)));
    }
    blocks.push_back(b);
  }
  return blocks;
}

}  // namespace fem_eigen_test
