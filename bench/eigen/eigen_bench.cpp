// Benchmark of the axisymmetric eigenfrequency program: a PZT-4 disc of
// diameter 20 mm and thickness 1 mm, both faces grounded, meshed with
// nx × ny cells, NEV = 6 values above half the first radial resonance.
// Each size runs in a child process so that its peak memory is its own.
//
// 1. Without arguments: run every size through a child, print one table.
// 2. With "nx ny": write the deck in a temporary folder, run the program
//    in-process and print one line of figures.
#include <sys/resource.h>
#include <unistd.h>

#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <iostream>
#include <sstream>
#include <string>

#include "fem/eigen/eigen_program.h"
#include "fem/exchange_files.h"
#include "fem/fortran_io.h"

namespace {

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
  m.e[0][4] = m.e[1][3] = 12.718;
  m.e[2][0] = m.e[2][1] = -5.203;
  m.e[2][2] = 15.080;
  m.eps[0][0] = m.eps[1][1] = 6.752e-9;
  m.eps[2][2] = 5.872e-9;
  return m;
}

/// The disc's cross-section 0 ≤ r ≤ 10 mm, 0 ≤ z ≤ 1 mm, faces grounded.
fem::SolverInput discDeck(int nx, int ny) {
  fem::SolverInput in;
  fem::Mesh& mesh = in.mesh;
  const double a = 0.01, t = 0.001;
  auto node = [&](int i, int j) { return j * (nx + 1) + i; };
  for (int j = 0; j <= ny; ++j)
    for (int i = 0; i <= nx; ++i)
      mesh.COORD.insert(mesh.COORD.end(), {a * i / nx, t * j / ny, 0.0});
  mesh.NCORN = mesh.NFULL = (nx + 1) * (ny + 1);
  // Edges: horizontal, vertical and diagonal per cell; faces z = 0 and z = t
  // carry boundary records 0 and 1.
  std::vector<int> hor((nx) * (ny + 1)), ver((nx + 1) * ny), dia(nx * ny);
  auto add = [&](int p, int q, int record) {
    mesh.EDGE.push_back({p, q, -1, record});
    return static_cast<int>(mesh.EDGE.size()) - 1;
  };
  for (int j = 0; j <= ny; ++j)
    for (int i = 0; i < nx; ++i)
      hor[j * nx + i] = add(node(i, j), node(i + 1, j), j == 0 ? 0 : j == ny ? 1 : -1);
  for (int j = 0; j < ny; ++j)
    for (int i = 0; i <= nx; ++i) ver[j * (nx + 1) + i] = add(node(i, j), node(i, j + 1), -1);
  for (int j = 0; j < ny; ++j)
    for (int i = 0; i < nx; ++i) dia[j * nx + i] = add(node(i, j), node(i + 1, j + 1), -1);
  for (int j = 0; j < ny; ++j)
    for (int i = 0; i < nx; ++i) {
      const int b = hor[j * nx + i], tp = hor[(j + 1) * nx + i], l = ver[j * (nx + 1) + i],
                r = ver[j * (nx + 1) + i + 1], d = dia[j * nx + i];
      mesh.ELEM.push_back({b, r, d, j == 0 ? 1 : 0});
      mesh.ELEM.push_back({d, tp, l, j == ny - 1 ? 1 : 0});
      mesh.EMAT.push_back(0);
      mesh.EMAT.push_back(0);
    }
  mesh.NEDGE = static_cast<int>(mesh.EDGE.size());
  mesh.NELEM = static_cast<int>(mesh.ELEM.size());
  in.materials.push_back(pzt4());
  for (int face = 0; face < 2; ++face) {
    fem::EdgeRecord r;
    r.start = face == 0 ? node(0, 0) : node(nx, ny);
    r.end = face == 0 ? node(nx, 0) : node(0, ny);
    r.prescribed[2] = 1;
    in.conditions.edges.push_back(r);
  }
  return in;
}

void writeRequest(const std::filesystem::path& folder) {
  std::ofstream out(folder / "DATA19.TXT", std::ios::binary);
  auto i5 = [](int v) { return fem::formatIWide(v, 5) + "\r\n"; };
  auto r = [](double v) { return fem::formatR(v) + "\r\n"; };
  // One pass, N and NEV limits raised, 300 iterations, tolerance 1e-10,
  // shift at half the first radial resonance, 6 values with vectors, "LA".
  out << i5(0) << i5(99999999) << i5(10) << i5(300) << r(1e-10) << r(3.6e5) << i5(6) << i5(1)
      << i5(1) << r(0.0) << r(0.0);
}

long peakKilobytes() {
  rusage usage{};
  getrusage(RUSAGE_SELF, &usage);
  return usage.ru_maxrss;
}

int runOne(int nx, int ny) {
  const auto folder =
      std::filesystem::temp_directory_path() / ("torvis_eigen_bench_" + std::to_string(::getpid()));
  std::filesystem::create_directories(folder);
  fem::writeSolverInput(folder, discDeck(nx, ny));
  writeRequest(folder);
  fem::EigenRunReport rep;
  std::ostringstream console, errors;
  const int code = fem::runEigenProgram(folder, fem::Geometry::Axisymmetric, console, errors, &rep);
  std::filesystem::remove_all(folder);
  if (code != 0) {
    std::cerr << errors.str();
    return code;
  }
  std::printf(
      "%4dx%-3d %6d %6d %6d %5d %10lld %5d %5lld %7.3f %7.3f %7.3f %7.3f %7.3f %7.3f %7.3f %7.3f "
      "%7.3f %8.1f\n",
      nx, ny, rep.nfull, rep.neqns, rep.nu, rep.nphi, rep.envelopeSize, rep.modes, rep.opCount,
      rep.readSeconds, rep.orderSeconds, rep.assemblySeconds, rep.conditionSeconds,
      rep.condensationSeconds, rep.scratchSeconds, rep.factorSeconds, rep.lanczosSeconds,
      rep.resultSeconds, peakKilobytes() / 1024.0);
  return 0;
}

}  // namespace

int main(int argc, char** argv) {
  if (argc == 3) return runOne(std::atoi(argv[1]), std::atoi(argv[2]));
  std::printf(
      "PZT-4 disc 20 x 1 mm, both faces grounded, NEV = 6 above 3.6e5 rad/s; seconds per phase\n");
  std::printf(
      "mesh      NFULL  NEQNS     Nu  Nphi     ENVSZE modes  OP*x    read   order  "
      "assemb   conds  condns scratch  factor lanczos results  peak MB\n");
  std::fflush(stdout);
  const int sizes[][2] = {{25, 2}, {50, 3}, {100, 6}, {150, 9}, {200, 12}, {250, 15}};
  for (const auto& s : sizes) {
    const std::string command = std::string("'") +
                                std::filesystem::read_symlink("/proc/self/exe").string() + "' " +
                                std::to_string(s[0]) + " " + std::to_string(s[1]);
    if (std::system(command.c_str()) != 0) return 1;
  }
  return 0;
}
