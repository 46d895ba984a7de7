#include "fem/sweep/frequency_system.h"

#include <algorithm>
#include <cmath>
#include <numbers>
#include <sstream>

#include "fem/assembly.h"
#include "fem/dof_numbering.h"
#include "fem/fortran_io.h"
#include "fem/memory_budget.h"
#include "fem/mesh_completion.h"
#include "fem/rcm.h"

namespace fem {
namespace {

/// Constants whose assembled stiffness is the loss part L: the elastic
/// constants times the material's loss factor, no coupling, and the
/// permittivity times -tan(delta) (the assembled dielectric block is
/// negated, and its loss enters with the opposite sign).
ReducedMaterial lossConstants(ReducedMaterial r, double lossFactor, double tanDelta) {
  for (auto& row : r.Cr)
    for (double& c : row) c *= lossFactor;
  for (auto& row : r.er)
    for (double& e : row) e = 0.0;
  for (auto& row : r.epsr)
    for (double& e : row) e *= -tanDelta;
  return r;
}

/// The prescribed non-zero potential of the driven electrode and the edge
/// records that carry it.
double drivenPotential(const Conditions& conditions) {
  double V = 0.0;
  for (std::size_t o = 0; o < conditions.edges.size(); ++o) {
    const EdgeRecord& rec = conditions.edges[o];
    if (rec.prescribed[2] != 1 || rec.values[4] == 0.0) continue;
    if (V != 0.0 && rec.values[4] != V) {
      std::ostringstream what;
      what << "Частотная характеристика: у рёбер с заданным потенциалом разные ненулевые значения ("
           << V << " В и " << rec.values[4]
           << " В). Ведомый электрод один: задайте всем его рёбрам одно напряжение, а "
              "заземлённым рёбрам 0 В.";
      throw RunRefused(what.str());
    }
    V = rec.values[4];
  }
  if (V == 0.0)
    throw RunRefused(
        "Частотная характеристика: ни одному ребру не задан ненулевой потенциал. Нужны ведомый "
        "электрод (рёбра под напряжением) и заземление (рёбра с потенциалом 0 В).");
  return V;
}

/// Potential equations of the nodes on the driven edges.
std::vector<int> drivenEquations(const Mesh& mesh, const Conditions& conditions, double V,
                                 const DofNumbering& dofs, const std::vector<int>& INVP) {
  std::vector<char> seen(dofs.NEQNS, 0);
  std::vector<int> out;
  for (int e = 0; e < mesh.NEDGE; ++e) {
    const int o = mesh.EDGE[e][3];
    if (o < 0) continue;
    const EdgeRecord& rec = conditions.edges[o];
    if (rec.prescribed[2] != 1 || rec.values[4] != V) continue;
    for (int k = 0; k < 3; ++k) {
      const int d = dofs.dof(mesh.EDGE[e][k], 4);
      if (d < 0 || seen[INVP[d]]) continue;
      seen[INVP[d]] = 1;
      out.push_back(INVP[d]);
    }
  }
  if (out.empty())
    throw RunRefused(
        "Частотная характеристика: рёбра под напряжением не касаются ни одной области с "
        "электрическим потенциалом (пьезоэлектрика).");
  return out;
}

/// Rows of K, L and M (before the conditions) at the driven equations.
DrivenRows drivenRows(const EnvelopeMatrix& K, const EnvelopeMatrix& L, const EnvelopeMatrix& M,
                      std::vector<int> equations) {
  DrivenRows d;
  std::vector<int> index(K.NEQNS, -1);
  for (std::size_t i = 0; i < equations.size(); ++i) index[equations[i]] = static_cast<int>(i);
  auto add = [&](int row, int column, double k, double l, double m) {
    if (k != 0.0 || l != 0.0 || m != 0.0) d.entries.push_back({row, column, k, l, m});
  };
  for (int r = 0; r < K.NEQNS; ++r) {
    if (index[r] >= 0) add(index[r], r, K.DIAG[r], L.DIAG[r], M.DIAG[r]);
    for (int j = K.first(r); j < r; ++j) {
      if (index[r] < 0 && index[j] < 0) continue;
      const double k = K.at(r, j), l = L.at(r, j), m = M.at(r, j);
      if (index[r] >= 0) add(index[r], j, k, l, m);
      if (index[j] >= 0) add(index[j], r, k, l, m);
    }
  }
  d.equations = std::move(equations);
  return d;
}

/// The conditions without what does not scale with the matrix: loads,
/// point forces and the charges given to floating electrodes.
Conditions homogeneous(Conditions c) {
  for (EdgeRecord& rec : c.edges) {
    rec.load = {0, 0, 0};
    if (rec.prescribed[2] == 2) rec.values[4] = rec.values[5] = 0.0;
  }
  for (NodeRecord& p : c.nodes) p.forceKind = {0, 0};
  return c;
}

inline double entry(double k, double, double m, double w2, double) {
  return k - w2 * m;
}
inline std::complex<double> entry(double k, double l, double m, double w2, std::complex<double>) {
  return {k - w2 * m, l};
}

}  // namespace

FrequencySystem::FrequencySystem(SolverInput input, Geometry geometry, const SweepRequest& request)
    : input_(std::move(input)),
      geometry_(geometry),
      depth_(request.depth),
      lossy_(request.lossy()) {
  // 1. Mesh completion, node order, DOFs, envelope.
  Mesh& mesh = input_.mesh;
  if (geometry == Geometry::Axisymmetric) checkAxisymmetricRadii(mesh);
  completeMesh(mesh);
  const Adjacency nodeAdj = nodeAdjacency(mesh);
  const std::vector<int> nodePerm = reverseCuthillMcKee(nodeAdj);
  dofs_ = numberDofs(mesh, input_.materials);
  const DofNumbering& dofs = dofs_;
  std::vector<int> PERM;
  std::vector<int>& INVP = INVP_;
  dofOrder(dofs, nodePerm, PERM, INVP);
  const std::vector<long long> XENV = envelopeIndex(dofAdjacency(nodeAdj, dofs), PERM, INVP);
  // K, M, the loss part and the assembly's scratch mass, before the sweep's
  // own complex matrices.
  checkMemoryFits(8.0 * 4.0 * static_cast<double>(XENV.back()),
                  "для профилей матриц из " + std::to_string(XENV.back()) + " элементов");

  // 2. K, M and the loss part L.
  std::vector<ReducedMaterial> reduced, loss;
  for (std::size_t m = 0; m < input_.materials.size(); ++m) {
    reduced.push_back(reduceMaterial(input_.materials[m], geometry, input_.KPLANE));
    loss.push_back(
        lossConstants(reduced.back(), request.lossFactor(static_cast<int>(m)), request.tanDelta));
  }
  K_ = zeroEnvelope(XENV);
  M_ = zeroEnvelope(XENV);
  L_ = zeroEnvelope(XENV);
  assemble(mesh, input_.materials, reduced, dofs, INVP, geometry, K_, M_);
  if (lossy_) {
    EnvelopeMatrix unusedMass = zeroEnvelope(XENV);
    assemble(mesh, input_.materials, loss, dofs, INVP, geometry, L_, unusedMass);
  }

  // 3. The driven electrode and its rows before the conditions.
  V_ = drivenPotential(input_.conditions);
  driven_ = drivenRows(K_, L_, M_, drivenEquations(mesh, input_.conditions, V_, dofs, INVP));

  // 4. Conditions on the three parts, then one envelope for all.
  const long long capacity = (K_.ENVSZE() + 2) * static_cast<long long>(input_.KENV);
  const Conditions plain = homogeneous(input_.conditions);
  const int n = K_.NEQNS;
  rK_.assign(n, 0.0);
  rL_.assign(n, 0.0);
  rM_.assign(n, 0.0);
  const BoundaryInput full{mesh,     input_.materials, dofs,       INVP, input_.conditions,
                           geometry, capacity,         input_.KENV};
  const BoundaryInput scaled{mesh,  input_.materials, dofs,     INVP,
                             plain, geometry,         capacity, input_.KENV};
  rotated_ = applyBoundaryConditions(full, K_, rK_).rotated;
  applyBoundaryConditions(scaled, L_, rL_);
  applyBoundaryConditions(scaled, M_, rM_);
  shareEnvelope(K_, L_);
  shareEnvelope(K_, M_);
  shareEnvelope(K_, L_);
}

double FrequencySystem::meshFrequencyScale() const {
  double ratio = 0.0;
  for (int i = 0; i < M_.NEQNS; ++i)
    if (M_.DIAG[i] > 0.0) ratio = std::max(ratio, std::fabs(K_.DIAG[i]) / M_.DIAG[i]);
  return std::sqrt(ratio);
}

template <class T>
void FrequencySystem::form(double omega, ScalarLdlt<T>& a, std::vector<T>& rhs) const {
  const double w2 = omega * omega;
  if (a.XENV != K_.XENV) a.reshape(K_.XENV);
  const std::size_t size = K_.ENV.size();
  const double *k = K_.ENV.data(), *l = L_.ENV.data(), *m = M_.ENV.data();
  T* env = a.ENV.data();
  for (std::size_t i = 0; i < size; ++i) env[i] = entry(k[i], l[i], m[i], w2, T());
  const int n = K_.NEQNS;
  rhs.resize(n);
  for (int i = 0; i < n; ++i) {
    a.DIAG[i] = entry(K_.DIAG[i], L_.DIAG[i], M_.DIAG[i], w2, T());
    rhs[i] = entry(rK_[i], rL_[i], rM_[i], w2, T());
  }
}

template <class T>
void FrequencySystem::toGlobal(std::vector<T>& x) const {
  for (const RotatedSupport& r : rotated_) {
    const T a = x[r.q], b = x[r.q + 1];
    x[r.q] = r.c * a - r.s * b;
    x[r.q + 1] = r.s * a + r.c * b;
  }
}

template <class T>
std::complex<double> FrequencySystem::charge(double omega, const std::vector<T>& x) const {
  const double w2 = omega * omega;
  std::complex<double> sum = 0.0;
  for (const DrivenRows::Entry& e : driven_.entries) {
    const std::complex<double> a(e.k - w2 * e.m, e.l);
    sum += a * std::complex<double>(x[e.column]);
  }
  const double extent = geometry_ == Geometry::Axisymmetric ? 2.0 * std::numbers::pi : depth_;
  return -extent * sum;
}

template <class T>
std::complex<double> FrequencySystem::admittance(double omega, ScalarLdlt<T>& work,
                                                 std::vector<T>& x) const {
  form(omega, work, x);
  work.factorise();
  work.solve(x);
  toGlobal(x);
  return std::complex<double>(0.0, omega) * charge(omega, x) / V_;
}

std::complex<double> FrequencySystem::admittance(double omega) const {
  if (lossy_) {
    ScalarLdlt<std::complex<double>> work;
    std::vector<std::complex<double>> x;
    return admittance(omega, work, x);
  }
  ScalarLdlt<double> work;
  std::vector<double> x;
  return admittance(omega, work, x);
}

std::vector<std::array<std::complex<double>, 3>> FrequencySystem::nodalResponse(
    double omega) const {
  ScalarLdlt<std::complex<double>> work;
  std::vector<std::complex<double>> x;
  form(omega, work, x);
  work.factorise();
  work.solve(x);
  toGlobal(x);
  const Mesh& mesh = input_.mesh;
  std::vector<std::array<std::complex<double>, 3>> nodes(mesh.NFULL);
  for (int n = 0; n < mesh.NFULL; ++n) {
    const int kinds[3] = {1, 2, 4};
    for (int k = 0; k < 3; ++k) {
      const int d = dofs_.dof(n, kinds[k]);
      if (d >= 0) nodes[n][k] = x[INVP_[d]];
    }
  }
  return nodes;
}

template std::complex<double> FrequencySystem::admittance(double, ScalarLdlt<double>&,
                                                          std::vector<double>&) const;
template std::complex<double> FrequencySystem::admittance(double, ScalarLdlt<std::complex<double>>&,
                                                          std::vector<std::complex<double>>&) const;
template void FrequencySystem::form(double, ScalarLdlt<double>&, std::vector<double>&) const;
template void FrequencySystem::form(double, ScalarLdlt<std::complex<double>>&,
                                    std::vector<std::complex<double>>&) const;
template void FrequencySystem::toGlobal(std::vector<double>&) const;
template void FrequencySystem::toGlobal(std::vector<std::complex<double>>&) const;
template std::complex<double> FrequencySystem::charge(double, const std::vector<double>&) const;
template std::complex<double> FrequencySystem::charge(
    double, const std::vector<std::complex<double>>&) const;

}  // namespace fem
