#include "eigen_deck.h"

#include <unistd.h>

#include <algorithm>
#include <array>
#include <atomic>
#include <cstdlib>
#include <fstream>
#include <map>
#include <sstream>

namespace fem_eigen_test {

fem::SolverInput rectangleDeck(double x0, double y0, double width, double height, int nx, int ny,
                               const fem::MaterialInput& material, int KPLANE) {
  fem::SolverInput in;
  in.KPLANE = KPLANE;
  fem::Mesh& mesh = in.mesh;
  auto node = [&](int i, int j) { return j * (nx + 1) + i; };
  for (int j = 0; j <= ny; ++j)
    for (int i = 0; i <= nx; ++i) {
      mesh.COORD.push_back(x0 + width * i / nx);
      mesh.COORD.push_back(y0 + height * j / ny);
      mesh.COORD.push_back(0.0);
    }
  mesh.NCORN = (nx + 1) * (ny + 1);
  mesh.NFULL = mesh.NCORN;
  std::map<std::pair<int, int>, int> edgeOf;
  auto sideOf = [&](int a, int b) {
    const int ia = a % (nx + 1), ja = a / (nx + 1), ib = b % (nx + 1), jb = b / (nx + 1);
    if (ja == 0 && jb == 0) return int(Bottom);
    if (ja == ny && jb == ny) return int(Top);
    if (ia == 0 && ib == 0) return int(Left);
    if (ia == nx && ib == nx) return int(Right);
    return -1;
  };
  auto edge = [&](int a, int b) {
    const std::pair<int, int> key = std::minmax(a, b);
    auto it = edgeOf.find(key);
    if (it != edgeOf.end()) return it->second;
    mesh.EDGE.push_back({a, b, -1, sideOf(a, b)});
    return edgeOf[key] = static_cast<int>(mesh.EDGE.size()) - 1;
  };
  for (int j = 0; j < ny; ++j)
    for (int i = 0; i < nx; ++i) {
      const int p00 = node(i, j), p10 = node(i + 1, j), p01 = node(i, j + 1),
                p11 = node(i + 1, j + 1);
      for (auto t : {std::array<int, 3>{p00, p10, p11}, std::array<int, 3>{p00, p11, p01}}) {
        std::array<int, 4> e{edge(t[0], t[1]), edge(t[1], t[2]), edge(t[2], t[0]), 0};
        for (int k = 0; k < 3; ++k) e[3] |= mesh.EDGE[e[k]][3] >= 0;
        mesh.ELEM.push_back(e);
        mesh.EMAT.push_back(0);
      }
    }
  mesh.NEDGE = static_cast<int>(mesh.EDGE.size());
  mesh.NELEM = static_cast<int>(mesh.ELEM.size());
  in.materials.push_back(material);
  const int corners[4][2] = {{node(0, 0), node(nx, 0)},
                             {node(nx, 0), node(nx, ny)},
                             {node(nx, ny), node(0, ny)},
                             {node(0, ny), node(0, 0)}};
  for (const auto& c : corners) {
    fem::EdgeRecord r;
    r.start = c[0];
    r.end = c[1];
    in.conditions.edges.push_back(r);
  }
  return in;
}

fem::MaterialInput isotropicMaterial(double young, double poisson, double density) {
  fem::MaterialInput m;
  m.MFLAG = {true, true, false, false, false, false};
  m.density = density;
  const double lambda = young * poisson / ((1 + poisson) * (1 - 2 * poisson));
  const double mu = young / (2 * (1 + poisson));
  for (int i = 0; i < 3; ++i)
    for (int j = 0; j < 3; ++j) m.C[i][j] = lambda + (i == j ? 2 * mu : 0.0);
  for (int i = 3; i < 6; ++i) m.C[i][i] = mu;
  for (int i = 0; i < 3; ++i) m.eps[i][i] = 8.854187817e-12;
  return m;
}

fem::MaterialInput pzt4() {
  fem::MaterialInput m;
  m.MFLAG = {true, true, false, true, false, false};
  m.density = 7500.0;
  const double c11 = 139.00e9, c12 = 77.84e9, c13 = 74.28e9, c33 = 115.41e9, c44 = 25.64e9,
               c66 = 30.58e9;
  const double C[6][6] = {{c11, c12, c13, 0, 0, 0}, {c12, c11, c13, 0, 0, 0},
                          {c13, c13, c33, 0, 0, 0}, {0, 0, 0, c44, 0, 0},
                          {0, 0, 0, 0, c44, 0},     {0, 0, 0, 0, 0, c66}};
  for (int i = 0; i < 6; ++i)
    for (int j = 0; j < 6; ++j) m.C[i][j] = C[i][j];
  m.e[0][4] = 12.718;
  m.e[1][3] = 12.718;
  m.e[2][0] = m.e[2][1] = -5.203;
  m.e[2][2] = 15.080;
  m.eps[0][0] = m.eps[1][1] = 6.752e-9;
  m.eps[2][2] = 5.872e-9;
  return m;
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
