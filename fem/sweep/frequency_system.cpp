#include "fem/sweep/frequency_system.h"

#include <algorithm>
#include <cmath>
#include <numbers>
#include <sstream>

#include "exchange/fixed_reader.h"
#include "fem/assembly.h"
#include "fem/dof_numbering.h"
#include "fem/lower_entries.h"
#include "fem/memory_budget.h"
#include "fem/mesh_completion.h"
#include "fem/rcm.h"
#include "fem/solver_method.h"

namespace fem {

using exchange::Conditions;
using exchange::EdgeRecord;
using exchange::NodeRecord;
using exchange::SolverInput;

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

/// Rows of K, L and M (before the conditions, on one storage) at the
/// driven equations.
template <class Matrix>
DrivenRows drivenRows(const Matrix& K, const Matrix& L, const Matrix& M,
                      std::vector<int> equations) {
  DrivenRows d;
  std::vector<int> index(K.NEQNS, -1);
  for (std::size_t i = 0; i < equations.size(); ++i) index[equations[i]] = static_cast<int>(i);
  auto add = [&](int row, int column, double k, double l, double m) {
    if (k != 0.0 || l != 0.0 || m != 0.0) d.entries.push_back({row, column, k, l, m});
  };
  const std::vector<double>&kv = lowerValues(K), &lv = lowerValues(L), &mv = lowerValues(M);
  for (int r = 0; r < K.NEQNS; ++r) {
    if (index[r] >= 0) add(index[r], r, K.DIAG[r], L.DIAG[r], M.DIAG[r]);
    forEachInRow(K, r, [&](int j, long long e) {
      if (index[r] < 0 && index[j] < 0) return;
      if (index[r] >= 0) add(index[r], j, kv[e], lv[e], mv[e]);
      if (index[j] >= 0) add(index[j], r, kv[e], lv[e], mv[e]);
    });
  }
  d.equations = std::move(equations);
  return d;
}

/// Matrices of one size on one storage.
void shareStorage(EnvelopeMatrix& K, EnvelopeMatrix& M) {
  shareEnvelope(K, M);
}
void shareStorage(SparseSymmetricMatrix& K, SparseSymmetricMatrix& M) {
  sharePattern(K, M);
}

/// sqrt(max K_ii / M_ii) over the equations with mass.
double frequencyScale(const std::vector<double>& k, const std::vector<double>& m) {
  double ratio = 0.0;
  for (std::size_t i = 0; i < m.size(); ++i)
    if (m[i] > 0.0) ratio = std::max(ratio, std::fabs(k[i]) / m[i]);
  return std::sqrt(ratio);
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

}  // namespace

FrequencySystem::FrequencySystem(SolverInput input, Geometry geometry, const SweepRequest& request)
    : input_(std::move(input)),
      geometry_(geometry),
      depth_(request.depth),
      lossy_(request.lossy()) {
  // 1. Mesh completion, DOFs, the driven electrode, the path.
  Mesh& mesh = input_.mesh;
  if (geometry == Geometry::Axisymmetric) checkAxisymmetricRadii(mesh);
  completeMesh(mesh);
  const Adjacency nodeAdj = nodeAdjacency(mesh);
  dofs_ = numberDofs(mesh, input_.materials);
  V_ = drivenPotential(input_.conditions);
  sparse_ = sparsePathFor(input_.METHOD, dofs_.NEQNS);
  if (sparse_)
    buildSparse(nodeAdj, request);
  else
    buildEnvelope(nodeAdj, request);
}

/// 2.-4. K, M and the loss part L on the storage of K (zero on entry), the
/// driven rows before the conditions, the conditions on the three parts,
/// then one storage for all.
template <class Matrix>
void FrequencySystem::build(const SweepRequest& request, Matrix& K, Matrix& L, Matrix& M) {
  const Mesh& mesh = input_.mesh;
  std::vector<ReducedMaterial> reduced, loss;
  for (std::size_t m = 0; m < input_.materials.size(); ++m) {
    reduced.push_back(reduceMaterial(input_.materials[m], geometry_, input_.KPLANE));
    loss.push_back(
        lossConstants(reduced.back(), request.lossFactor(static_cast<int>(m)), request.tanDelta));
  }
  M = K;
  L = K;
  assemble(mesh, input_.materials, reduced, dofs_, INVP_, geometry_, K, M);
  if (lossy_) assembleStiffness(mesh, input_.materials, loss, dofs_, INVP_, geometry_, L);
  driven_ = drivenRows(K, L, M, drivenEquations(mesh, input_.conditions, V_, dofs_, INVP_));

  const long long capacity = (storedEntries() + 2) * static_cast<long long>(input_.KENV);
  const Conditions plain = homogeneous(input_.conditions);
  const int n = K.NEQNS;
  rK_.assign(n, 0.0);
  rL_.assign(n, 0.0);
  rM_.assign(n, 0.0);
  const BoundaryInput full{mesh,      input_.materials, dofs_,    INVP_, input_.conditions,
                           geometry_, capacity,         input_.KENV};
  const BoundaryInput scaled{mesh,  input_.materials, dofs_,    INVP_,
                             plain, geometry_,        capacity, input_.KENV};
  rotated_ = applyBoundaryConditions(full, K, rK_).rotated;
  applyBoundaryConditions(scaled, L, rL_);
  applyBoundaryConditions(scaled, M, rM_);
  // The conditions may add entries to one part that the others lack; after
  // the second call K holds the union, which the third gives L as well.
  shareStorage(K, L);
  shareStorage(K, M);
  shareStorage(K, L);
  frequencyScale_ = frequencyScale(K.DIAG, M.DIAG);
}

void FrequencySystem::buildEnvelope(const Adjacency& nodeAdj, const SweepRequest& request) {
  const std::vector<int> nodePerm = reverseCuthillMcKee(nodeAdj);
  std::vector<int> PERM;
  dofOrder(dofs_, nodePerm, PERM, INVP_);
  const std::vector<long long> XENV = envelopeIndex(dofAdjacency(nodeAdj, dofs_), PERM, INVP_);
  // K, M and the loss part, before the sweep's own complex matrices.
  checkMemoryFits(8.0 * 3.0 * static_cast<double>(XENV.back()),
                  "для профилей матриц из " + std::to_string(XENV.back()) + " элементов");
  K_ = zeroEnvelope(XENV);
  build(request, K_, L_, M_);
}

void FrequencySystem::buildSparse(const Adjacency& nodeAdj, const SweepRequest& request) {
  INVP_.resize(dofs_.NEQNS);
  for (int i = 0; i < dofs_.NEQNS; ++i) INVP_[i] = i;
  const Adjacency dofAdj = dofAdjacency(nodeAdj, dofs_);
  // K, M and the loss part with their column indices, the conditions'
  // column index, then the three value arrays the sweep keeps.
  const double pattern = static_cast<double>(dofAdj.list.size()) / 2.0 + dofs_.NEQNS;
  checkMemoryFits(pattern * (3 * 12.0 + 16.0 + 3 * 8.0),
                  "для разреженных матриц из " + std::to_string(static_cast<long long>(pattern)) +
                      " элементов");
  SparseSymmetricMatrix K = zeroSparse(dofAdj), L, M;
  build(request, K, L, M);
  if (!lossy_) L = SparseSymmetricMatrix{};
  A_ = SparseFrequencyMatrix(K, L, M, nodeBlocks(dofs_));
}

long long FrequencySystem::storedEntries() const {
  return sparse_ ? A_.entries() : K_.ENVSZE();
}

double FrequencySystem::workspaceBytes() const {
  if (sparse_) return A_.workspaceBytes(lossy_);
  return (lossy_ ? 16.0 : 8.0) * static_cast<double>(K_.ENVSZE() + 1);
}

double FrequencySystem::meshFrequencyScale() const {
  return frequencyScale_;
}

template <class T>
void FrequencySystem::formEnvelope(double omega, ScalarLdlt<T>& a) const {
  const double w2 = omega * omega;
  if (a.XENV != K_.XENV) a.reshape(K_.XENV);
  const std::size_t size = K_.ENV.size();
  const double *k = K_.ENV.data(), *l = L_.ENV.data(), *m = M_.ENV.data();
  T* env = a.ENV.data();
  for (std::size_t i = 0; i < size; ++i) env[i] = dynamicEntry(k[i], l[i], m[i], w2, T());
  for (int i = 0; i < K_.NEQNS; ++i)
    a.DIAG[i] = dynamicEntry(K_.DIAG[i], L_.DIAG[i], M_.DIAG[i], w2, T());
}

template <class T>
void FrequencySystem::formRhs(double omega, std::vector<T>& rhs) const {
  const double w2 = omega * omega;
  const int n = dofs_.NEQNS;
  rhs.resize(n);
  for (int i = 0; i < n; ++i) rhs[i] = dynamicEntry(rK_[i], rL_[i], rM_[i], w2, T());
}

template <class T>
void FrequencySystem::solve(double omega, FrequencyWorkspace<T>& work, std::vector<T>& x) const {
  formRhs(omega, x);
  if (sparse_) {
    A_.solve(omega, work.sparse, x);
  } else {
    formEnvelope(omega, work.envelope);
    work.envelope.factorise();
    work.envelope.solve(x);
  }
  toGlobal(x);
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
std::complex<double> FrequencySystem::admittance(double omega, FrequencyWorkspace<T>& work,
                                                 std::vector<T>& x) const {
  solve(omega, work, x);
  return std::complex<double>(0.0, omega) * charge(omega, x) / V_;
}

std::complex<double> FrequencySystem::admittance(double omega) const {
  if (lossy_) {
    FrequencyWorkspace<std::complex<double>> work;
    std::vector<std::complex<double>> x;
    return admittance(omega, work, x);
  }
  FrequencyWorkspace<double> work;
  std::vector<double> x;
  return admittance(omega, work, x);
}

std::vector<std::array<std::complex<double>, 3>> FrequencySystem::nodalResponse(
    double omega) const {
  FrequencyWorkspace<std::complex<double>> work;
  std::vector<std::complex<double>> x;
  solve(omega, work, x);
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

template std::complex<double> FrequencySystem::admittance(double, FrequencyWorkspace<double>&,
                                                          std::vector<double>&) const;
template std::complex<double> FrequencySystem::admittance(
    double, FrequencyWorkspace<std::complex<double>>&, std::vector<std::complex<double>>&) const;
template void FrequencySystem::solve(double, FrequencyWorkspace<double>&,
                                     std::vector<double>&) const;
template void FrequencySystem::solve(double, FrequencyWorkspace<std::complex<double>>&,
                                     std::vector<std::complex<double>>&) const;
template void FrequencySystem::toGlobal(std::vector<double>&) const;
template void FrequencySystem::toGlobal(std::vector<std::complex<double>>&) const;
template std::complex<double> FrequencySystem::charge(double, const std::vector<double>&) const;
template std::complex<double> FrequencySystem::charge(
    double, const std::vector<std::complex<double>>&) const;

}  // namespace fem
