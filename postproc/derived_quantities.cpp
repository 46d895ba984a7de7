#include "postproc/derived_quantities.h"

#include <algorithm>
#include <cmath>
#include <numbers>

#include "fem/mesh_completion.h"

namespace postproc {
namespace {

using fem::Geometry;
using fem::RotatedMaterial;

constexpr int kXX = 0, kYY = 1, kZZ = 2, kYZ = 3, kXZ = 4, kXY = 5;  // Voigt, 0-based

/// Solves a x = b for n <= 4 by elimination with partial pivoting; false when
/// the system is singular.
bool solveSmall(int n, double a[4][4], double b[4], double x[4]) {
  for (int c = 0; c < n; ++c) {
    int p = c;
    for (int r = c + 1; r < n; ++r)
      if (std::fabs(a[r][c]) > std::fabs(a[p][c])) p = r;
    if (a[p][c] == 0.0) return false;
    for (int k = 0; k < n; ++k) std::swap(a[p][k], a[c][k]);
    std::swap(b[p], b[c]);
    for (int r = c + 1; r < n; ++r) {
      const double f = a[r][c] / a[c][c];
      for (int k = c; k < n; ++k) a[r][k] -= f * a[c][k];
      b[r] -= f * b[c];
    }
  }
  for (int r = n - 1; r >= 0; --r) {
    double s = b[r];
    for (int k = r + 1; k < n; ++k) s -= a[r][k] * x[k];
    x[r] = s / a[r][r];
  }
  return true;
}

/// Plane stress: S22, S23, S12 (and E2 with a potential) from
/// T22 = T23 = T12 = 0 (and D2 = 0).
void condensePlaneStress(const RotatedMaterial& m, bool piezo, std::array<double, 6>& S,
                         std::array<double, 3>& E) {
  const int unknownS[3] = {kYY, kYZ, kXY};
  const int knownS[3] = {kXX, kZZ, kXZ};
  const int n = piezo ? 4 : 3;
  double a[4][4] = {}, b[4] = {}, x[4] = {};
  for (int r = 0; r < 3; ++r) {
    const int i = unknownS[r];
    for (int c = 0; c < 3; ++c) a[r][c] = m.C[i][unknownS[c]];
    double known = 0;
    for (int j : knownS) known += m.C[i][j] * S[j];
    if (piezo) {
      a[r][3] = -m.e[1][i];
      known -= m.e[0][i] * E[0] + m.e[2][i] * E[2];
    }
    b[r] = -known;
  }
  if (piezo) {
    for (int c = 0; c < 3; ++c) a[3][c] = m.e[1][unknownS[c]];
    a[3][3] = m.eps[1][1];
    double known = 0;
    for (int j : knownS) known += m.e[1][j] * S[j];
    known += m.eps[1][0] * E[0] + m.eps[1][2] * E[2];
    b[3] = -known;
  }
  if (!solveSmall(n, a, b, x)) return;
  for (int c = 0; c < 3; ++c) S[unknownS[c]] = x[c];
  if (piezo) E[1] = x[3];
}

/// Eigenvalues of a symmetric 3 x 3 matrix, descending (trigonometric form).
std::array<double, 3> eigenvalues3(const double m[3][3]) {
  const double p1 = m[0][1] * m[0][1] + m[0][2] * m[0][2] + m[1][2] * m[1][2];
  const double q = (m[0][0] + m[1][1] + m[2][2]) / 3;
  if (p1 == 0) {
    std::array<double, 3> d{m[0][0], m[1][1], m[2][2]};
    std::sort(d.begin(), d.end(), std::greater<>());
    return d;
  }
  const double p2 = (m[0][0] - q) * (m[0][0] - q) + (m[1][1] - q) * (m[1][1] - q) +
                    (m[2][2] - q) * (m[2][2] - q) + 2 * p1;
  const double p = std::sqrt(p2 / 6);
  double b[3][3];
  for (int i = 0; i < 3; ++i)
    for (int j = 0; j < 3; ++j) b[i][j] = (m[i][j] - (i == j ? q : 0)) / p;
  const double det = b[0][0] * (b[1][1] * b[2][2] - b[1][2] * b[2][1]) -
                     b[0][1] * (b[1][0] * b[2][2] - b[1][2] * b[2][0]) +
                     b[0][2] * (b[1][0] * b[2][1] - b[1][1] * b[2][0]);
  const double r = std::clamp(det / 2, -1.0, 1.0);
  const double phi = std::acos(r) / 3;
  const double e1 = q + 2 * p * std::cos(phi);
  const double e3 = q + 2 * p * std::cos(phi + 2 * std::numbers::pi / 3);
  return {e1, 3 * q - e1 - e3, e3};
}

/// In-plane principal values of the 2 x 2 tensor [[xx, xy], [xy, yy]].
std::pair<double, double> principal2(double xx, double yy, double xy) {
  const double mean = (xx + yy) / 2, radius = std::hypot((xx - yy) / 2, xy);
  return {mean + radius, mean - radius};
}

/// Von Mises equivalent (factor 3/2 for stress, 2/3 for strain) and the
/// largest principal difference of a symmetric tensor.
std::pair<double, double> equivalents(const double t[3][3], double factor) {
  const double mean = (t[0][0] + t[1][1] + t[2][2]) / 3;
  double ss = 0;
  for (int i = 0; i < 3; ++i)
    for (int j = 0; j < 3; ++j) {
      const double d = t[i][j] - (i == j ? mean : 0);
      ss += d * d;
    }
  const auto e = eigenvalues3(t);
  return {std::sqrt(factor * ss), e[0] - e[2]};
}

double couplingFactor(double we, double wd, double wm) {
  if (!(we > 0) || !(wd > 0)) return 0;
  const double k2 = wm * wm / (we * wd);
  return std::sqrt(k2 / (1 + k2));
}

struct Energies {
  double elastic = 0, dielectric = 0, mutual = 0;
};

Energies energiesOf(const PointState& s, const RotatedMaterial& m) {
  Energies w;
  for (int i = 0; i < 6; ++i)
    for (int j = 0; j < 6; ++j) w.elastic += 0.5 * s.S[i] * m.C[i][j] * s.S[j];
  for (int k = 0; k < 3; ++k) {
    for (int l = 0; l < 3; ++l) w.dielectric += 0.5 * s.E[k] * m.eps[k][l] * s.E[l];
    for (int j = 0; j < 6; ++j) w.mutual += 0.5 * s.E[k] * m.e[k][j] * s.S[j];
  }
  return w;
}

const QuantityInfo kTable[] = {
    {"Sxx", 0, "strain du/dx (du/dr)", "-"},
    {"Syy", 0, "strain dv/dy (dv/dz)", "-"},
    {"Sxy", 0, "engineering shear strain du/dy + dv/dx", "-"},
    {"Stt", 0, "hoop strain u/r (axisymmetric runs)", "-"},
    {"Ex", 0, "electric field -dphi/dx", "V/m"},
    {"Ey", 0, "electric field -dphi/dy", "V/m"},
    {"Txx", 1, "normal stress", "Pa"},
    {"Tyy", 1, "normal stress", "Pa"},
    {"Txy", 1, "shear stress", "Pa"},
    {"Ttt", 1, "hoop stress (axisymmetric runs)", "Pa"},
    {"Dx", 1, "electric displacement", "C/m^2"},
    {"Dy", 1, "electric displacement", "C/m^2"},
    {"E1", 2, "larger in-plane principal strain", "-"},
    {"E2", 2, "smaller in-plane principal strain", "-"},
    {"Ei", 2, "equivalent strain sqrt(2/3 e':e') of the 3-D strain deviator", "-"},
    {"Ee", 2, "largest minus smallest 3-D principal strain (largest shear strain)", "-"},
    {"T1", 3, "larger in-plane principal stress", "Pa"},
    {"T2", 3, "smaller in-plane principal stress", "Pa"},
    {"Ti", 3, "von Mises stress sqrt(3/2 s':s')", "Pa"},
    {"Te", 3, "Tresca stress: largest minus smallest 3-D principal stress", "Pa"},
    {"Emelast", 4, "elastic energy density 1/2 S.c.S", "J/m^3"},
    {"Emelech", 4, "dielectric energy density 1/2 E.eps.E", "J/m^3"},
    {"Emmix", 4, "mutual energy density 1/2 E.e.S", "J/m^3"},
    {"Emix", 4, "electric enthalpy density Emelast - 2 Emmix - Emelech", "J/m^3"},
    {"khom", 4, "local coupling factor from Emelast, Emelech, Emmix", "-"},
    {"Ehelast", 5, "elastic energy of the node's area", "J/m (plane), J (axisymmetric)"},
    {"Ehelech", 5, "dielectric energy of the node's area", "J/m (plane), J (axisymmetric)"},
    {"Ehmix", 5, "mutual energy of the node's area", "J/m (plane), J (axisymmetric)"},
    {"kmix", 5, "coupling factor of the node's area from its energies", "-"},
};

bool isHoop(const QuantityInfo& q) {
  return std::string(q.name) == "Stt" || std::string(q.name) == "Ttt";
}

}  // namespace

PointState completeState(const RotatedMaterial& m, bool piezo, const RunKind& kind,
                         const std::array<double, 6>& inPlaneS,
                         const std::array<double, 3>& inPlaneE) {
  PointState s;
  s.S = inPlaneS;
  s.E = piezo ? inPlaneE : std::array<double, 3>{};
  s.S[kYZ] = s.S[kXY] = 0;
  s.E[1] = 0;
  if (kind.geometry == Geometry::Plane) {
    s.S[kYY] = 0;
    if (kind.KPLANE == 2) condensePlaneStress(m, piezo, s.S, s.E);
  }
  for (int i = 0; i < 6; ++i) {
    double t = 0;
    for (int j = 0; j < 6; ++j) t += m.C[i][j] * s.S[j];
    if (piezo)
      for (int k = 0; k < 3; ++k) t -= m.e[k][i] * s.E[k];
    s.T[i] = t;
  }
  if (piezo)
    for (int k = 0; k < 3; ++k) {
      double d = 0;
      for (int j = 0; j < 6; ++j) d += m.e[k][j] * s.S[j];
      for (int l = 0; l < 3; ++l) d += m.eps[k][l] * s.E[l];
      s.D[k] = d;
    }
  return s;
}

std::vector<QuantityInfo> quantityTable(Geometry geometry) {
  std::vector<QuantityInfo> table;
  for (const auto& q : kTable)
    if (geometry == Geometry::Axisymmetric || !isHoop(q)) table.push_back(q);
  return table;
}

std::vector<double> quantitiesAt(const PointState& s, const RotatedMaterial& m, Geometry geometry,
                                 const std::array<double, 3>& area) {
  const double strain[3][3] = {{s.S[kXX], s.S[kXY] / 2, s.S[kXZ] / 2},
                               {s.S[kXY] / 2, s.S[kYY], s.S[kYZ] / 2},
                               {s.S[kXZ] / 2, s.S[kYZ] / 2, s.S[kZZ]}};
  const double stress[3][3] = {{s.T[kXX], s.T[kXY], s.T[kXZ]},
                               {s.T[kXY], s.T[kYY], s.T[kYZ]},
                               {s.T[kXZ], s.T[kYZ], s.T[kZZ]}};
  const auto [e1, e2] = principal2(s.S[kXX], s.S[kZZ], s.S[kXZ] / 2);
  const auto [t1, t2] = principal2(s.T[kXX], s.T[kZZ], s.T[kXZ]);
  const auto [ei, ee] = equivalents(strain, 2.0 / 3.0);
  const auto [ti, te] = equivalents(stress, 1.5);
  const Energies w = energiesOf(s, m);
  const bool axis = geometry == Geometry::Axisymmetric;
  std::vector<double> v{s.S[kXX], s.S[kZZ], s.S[kXZ]};
  if (axis) v.push_back(s.S[kYY]);
  v.insert(v.end(), {s.E[0], s.E[2], s.T[kXX], s.T[kZZ], s.T[kXZ]});
  if (axis) v.push_back(s.T[kYY]);
  v.insert(v.end(), {s.D[0], s.D[2], e1, e2, ei, ee, t1, t2, ti, te});
  v.insert(v.end(), {w.elastic, w.dielectric, w.mutual, w.elastic - 2 * w.mutual - w.dielectric,
                     couplingFactor(w.elastic, w.dielectric, w.mutual)});
  v.insert(v.end(), {area[0], area[1], area[2], couplingFactor(area[0], area[1], area[2])});
  return v;
}

namespace {

/// Gradients of the area coordinates of a straight-sided triangle.
struct Triangle {
  double x[6], y[6];
  double bx[3], by[3];  ///< dL_a/dx, dL_a/dy
  double area = 0;
};

Triangle triangleGeometry(const fem::Mesh& mesh, const std::array<int, 6>& nodes) {
  Triangle t;
  for (int k = 0; k < 6; ++k) {
    t.x[k] = mesh.x(nodes[k]);
    t.y[k] = mesh.y(nodes[k]);
  }
  const double twoA = (t.x[1] - t.x[0]) * (t.y[2] - t.y[0]) - (t.x[2] - t.x[0]) * (t.y[1] - t.y[0]);
  t.area = std::fabs(twoA) / 2;
  for (int a = 0; a < 3; ++a) {
    const int b = (a + 1) % 3, c = (a + 2) % 3;
    t.bx[a] = twoA != 0 ? (t.y[b] - t.y[c]) / twoA : 0;
    t.by[a] = twoA != 0 ? (t.x[c] - t.x[b]) / twoA : 0;
  }
  return t;
}

/// Midside node (position 3..5 of the six) between corners a and b.
int midside(int a, int b) {
  if ((a == 0 && b == 1) || (a == 1 && b == 0)) return 3;
  if ((a == 1 && b == 2) || (a == 2 && b == 1)) return 4;
  return 5;
}

/// Gradient of the quadratic interpolant of f (six nodal values) at corner a.
std::array<double, 2> cornerGradient(const Triangle& t, const double f[6], int a) {
  const int b = (a + 1) % 3, c = (a + 2) % 3;
  const double ga = 3 * f[a], gb = 4 * f[midside(a, b)] - f[b], gc = 4 * f[midside(a, c)] - f[c];
  return {ga * t.bx[a] + gb * t.bx[b] + gc * t.bx[c], ga * t.by[a] + gb * t.by[b] + gc * t.by[c]};
}

/// In-plane strains and fields at one point from the displacement and
/// potential gradients; `hoop` is S22 (axisymmetric runs).
void inPlane(const std::array<double, 2>& du, const std::array<double, 2>& dv,
             const std::array<double, 2>& dphi, double hoop, std::array<double, 6>& S,
             std::array<double, 3>& E) {
  S = {du[0], hoop, dv[1], 0, du[1] + dv[0], 0};
  E = {-dphi[0], 0, -dphi[1]};
}

}  // namespace

DerivedField deriveQuantities(const exchange::SolverInput& input, const RunKind& kind,
                              const std::vector<std::array<double, 3>>& solution) {
  fem::Mesh mesh = input.mesh;
  fem::completeMesh(mesh);
  const bool axis = kind.geometry == Geometry::Axisymmetric;
  std::vector<RotatedMaterial> rotated;
  std::vector<bool> piezo;
  for (const auto& m : input.materials) {
    rotated.push_back(fem::rotateMaterial(m));
    piezo.push_back(m.MFLAG[3]);
  }
  double size = 0;
  for (int n = 0; n < mesh.NCORN; ++n)
    size = std::max({size, std::fabs(mesh.x(n)), std::fabs(mesh.y(n))});
  const double onAxis = 1e-12 * size;

  DerivedField out;
  out.table = quantityTable(kind.geometry);
  out.areaEnergy.assign(input.materials.size(), {0, 0, 0});
  const int ncorn = mesh.NCORN;
  std::vector<int> owner(static_cast<std::size_t>(ncorn), -1);
  for (int t = 0; t < mesh.NELEM; ++t) {
    const auto nodes = fem::triangleNodes(mesh, t);
    for (int a = 0; a < 3; ++a) {
      int& o = owner[static_cast<std::size_t>(nodes[a])];
      if (o < 0 || mesh.EMAT[t] < o) o = mesh.EMAT[t];
    }
  }

  struct Sum {
    std::array<double, 6> S{};
    std::array<double, 3> E{};
    int count = 0;
  };
  std::vector<Sum> sums(static_cast<std::size_t>(ncorn));
  for (int t = 0; t < mesh.NELEM; ++t) {
    const auto nodes = fem::triangleNodes(mesh, t);
    const Triangle tri = triangleGeometry(mesh, nodes);
    const int mat = mesh.EMAT[t];
    double u[6], v[6], phi[6];
    for (int k = 0; k < 6; ++k) {
      const auto& x = solution[static_cast<std::size_t>(nodes[k])];
      u[k] = x[0];
      v[k] = x[1];
      phi[k] = x[2];
    }
    std::array<std::array<double, 6>, 3> cornerS;
    std::array<std::array<double, 3>, 3> cornerE;
    for (int a = 0; a < 3; ++a) {
      const auto du = cornerGradient(tri, u, a);
      const double hoop = !axis ? 0 : (tri.x[a] > onAxis ? u[a] / tri.x[a] : du[0]);
      inPlane(du, cornerGradient(tri, v, a), cornerGradient(tri, phi, a), hoop, cornerS[a],
              cornerE[a]);
      Sum& sum = sums[static_cast<std::size_t>(nodes[a])];
      if (owner[static_cast<std::size_t>(nodes[a])] != mat) continue;
      for (int i = 0; i < 6; ++i) sum.S[i] += cornerS[a][i];
      for (int i = 0; i < 3; ++i) sum.E[i] += cornerE[a][i];
      ++sum.count;
    }
    // Area energies: three midside points, exact for the quadratic
    // densities of a plane triangle (gradients are linear in it).
    for (int a = 0; a < 3; ++a) {
      const int b = (a + 1) % 3, m = midside(a, b);
      std::array<double, 6> S;
      std::array<double, 3> E;
      for (int i = 0; i < 6; ++i) S[i] = (cornerS[a][i] + cornerS[b][i]) / 2;
      for (int i = 0; i < 3; ++i) E[i] = (cornerE[a][i] + cornerE[b][i]) / 2;
      double weight = tri.area / 3;
      if (axis) {
        S[kYY] = tri.x[m] > onAxis ? u[m] / tri.x[m] : S[kXX];
        weight *= 2 * std::numbers::pi * tri.x[m];
      }
      const PointState state = completeState(rotated[mat], piezo[mat], kind, S, E);
      const Energies w = energiesOf(state, rotated[mat]);
      auto& total = out.areaEnergy[static_cast<std::size_t>(mat)];
      total[0] += weight * w.elastic;
      total[1] += weight * w.dielectric;
      total[2] += weight * w.mutual;
    }
  }

  out.values.assign(out.table.size(), std::vector<double>(static_cast<std::size_t>(ncorn), 0.0));
  for (int n = 0; n < ncorn; ++n) {
    const Sum& sum = sums[static_cast<std::size_t>(n)];
    const int mat = owner[static_cast<std::size_t>(n)];
    if (sum.count == 0 || mat < 0) continue;
    std::array<double, 6> S;
    std::array<double, 3> E;
    for (int i = 0; i < 6; ++i) S[i] = sum.S[i] / sum.count;
    for (int i = 0; i < 3; ++i) E[i] = sum.E[i] / sum.count;
    const PointState state = completeState(rotated[mat], piezo[mat], kind, S, E);
    const auto values = quantitiesAt(state, rotated[mat], kind.geometry,
                                     out.areaEnergy[static_cast<std::size_t>(mat)]);
    for (std::size_t q = 0; q < values.size(); ++q)
      out.values[q][static_cast<std::size_t>(n)] = values[q];
  }
  return out;
}

}  // namespace postproc
