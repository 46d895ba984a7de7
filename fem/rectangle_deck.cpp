#include "fem/rectangle_deck.h"

#include "fem/mesh.h"

namespace fem {

using exchange::SolverInput;

SolverInput rectangleDeck(const RectangleSpec& s, const MaterialInput& material) {
  SolverInput in;
  Mesh& mesh = in.mesh;
  const int nx = s.nx, ny = s.ny;
  // Grid point (i, j) -> node number; the four corners first.
  std::vector<int> id((nx + 1) * (ny + 1));
  auto at = [&](int i, int j) -> int& { return id[j * (nx + 1) + i]; };
  at(0, 0) = 0;
  at(nx, 0) = 1;
  at(nx, ny) = 2;
  at(0, ny) = 3;
  int next = 4;
  for (int j = 0; j <= ny; ++j)
    for (int i = 0; i <= nx; ++i) {
      const bool corner = (i == 0 || i == nx) && (j == 0 || j == ny);
      if (!corner) at(i, j) = next++;
    }
  mesh.NCORN = next;
  mesh.NFULL = next;
  mesh.COORD.assign(3 * next, 0.0);
  for (int j = 0; j <= ny; ++j)
    for (int i = 0; i <= nx; ++i) {
      mesh.COORD[3 * at(i, j)] = s.x0 + s.width * i / nx;
      mesh.COORD[3 * at(i, j) + 1] = s.y0 + s.height * j / ny;
    }
  auto addEdge = [&](int a, int b, int mark) {
    mesh.EDGE.push_back({a, b, -1, mark});
    return static_cast<int>(mesh.EDGE.size()) - 1;
  };
  // Horizontal edges h(i, j) from (i, j) to (i+1, j); vertical v(i, j) from
  // (i, j) to (i, j+1); diagonals d(i, j) from (i, j) to (i+1, j+1).
  std::vector<int> h(nx * (ny + 1)), v((nx + 1) * ny), d(nx * ny);
  for (int j = 0; j <= ny; ++j)
    for (int i = 0; i < nx; ++i)
      h[j * nx + i] = j == ny ? addEdge(at(i + 1, j), at(i, j), 2)
                              : addEdge(at(i, j), at(i + 1, j), j == 0 ? 0 : -1);
  for (int j = 0; j < ny; ++j)
    for (int i = 0; i <= nx; ++i)
      v[j * (nx + 1) + i] = i == 0 ? addEdge(at(i, j + 1), at(i, j), 3)
                                   : addEdge(at(i, j), at(i, j + 1), i == nx ? 1 : -1);
  for (int j = 0; j < ny; ++j)
    for (int i = 0; i < nx; ++i) d[j * nx + i] = addEdge(at(i, j), at(i + 1, j + 1), -1);
  mesh.NEDGE = static_cast<int>(mesh.EDGE.size());
  auto addTriangle = [&](int e1, int e2, int e3) {
    const int flag = mesh.EDGE[e1][3] >= 0 || mesh.EDGE[e2][3] >= 0 || mesh.EDGE[e3][3] >= 0;
    mesh.ELEM.push_back({e1, e2, e3, flag});
    mesh.EMAT.push_back(0);
  };
  for (int j = 0; j < ny; ++j)
    for (int i = 0; i < nx; ++i) {
      addTriangle(h[j * nx + i], v[j * (nx + 1) + i + 1], d[j * nx + i]);
      addTriangle(d[j * nx + i], h[(j + 1) * nx + i], v[j * (nx + 1) + i]);
    }
  mesh.NELEM = static_cast<int>(mesh.ELEM.size());
  in.materials.push_back(material);
  in.conditions.edges.resize(4);
  for (int o = 0; o < 4; ++o) {
    in.conditions.edges[o].start = o;
    in.conditions.edges[o].end = (o + 1) % 4;
  }
  return in;
}

MaterialInput pzt4() {
  MaterialInput m;
  m.MFLAG = {true, true, false, true, false, false};
  m.density = 7500.0;
  const double c11 = 139.00e9, c12 = 77.84e9, c13 = 74.28e9, c33 = 115.41e9, c44 = 25.64e9,
               c66 = 30.58e9;
  const double C[6][6] = {{c11, c12, c13, 0, 0, 0}, {c12, c11, c13, 0, 0, 0},
                          {c13, c13, c33, 0, 0, 0}, {0, 0, 0, c44, 0, 0},
                          {0, 0, 0, 0, c44, 0},     {0, 0, 0, 0, 0, c66}};
  for (int i = 0; i < 6; ++i)
    for (int j = 0; j < 6; ++j) m.C[i][j] = C[i][j];
  const double e31 = -5.203, e33 = 15.080, e15 = 12.718;
  m.e[0][4] = e15;
  m.e[1][3] = e15;
  m.e[2][0] = e31;
  m.e[2][1] = e31;
  m.e[2][2] = e33;
  m.eps[0][0] = 6.752e-9;
  m.eps[1][1] = 6.752e-9;
  m.eps[2][2] = 5.872e-9;
  return m;
}

MaterialInput isotropicElastic(double young, double poisson, double density) {
  MaterialInput m;
  m.MFLAG = {true, true, false, false, false, false};
  m.density = density;
  const double f = young / ((1 + poisson) * (1 - 2 * poisson));
  const double l = f * poisson, d = f * (1 - poisson), g = young / (2 * (1 + poisson));
  for (int i = 0; i < 3; ++i)
    for (int j = 0; j < 3; ++j) m.C[i][j] = i == j ? d : l;
  for (int i = 3; i < 6; ++i) m.C[i][i] = g;
  return m;
}

}  // namespace fem
