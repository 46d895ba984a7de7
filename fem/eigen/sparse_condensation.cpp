#include "fem/eigen/sparse_condensation.h"

#include <cassert>

#include "fem/singular_system.h"

namespace fem {
namespace {

/// The principal submatrix of `a` over the equations of role `role`
/// (positions `index`, `count` of them), times `factor`.
SparseSymmetricMatrix principalSubmatrix(const SparseSymmetricMatrix& a,
                                         const std::vector<EquationRole>& roles, EquationRole role,
                                         const std::vector<int>& index, int count, double factor) {
  SparseSymmetricMatrix s;
  s.NEQNS = count;
  s.rowStart.assign(count + 1, 0);
  s.DIAG.resize(count);
  for (int e = 0; e < a.NEQNS; ++e) {
    if (roles[e] != role) continue;
    const int r = index[e];
    s.DIAG[r] = factor * a.DIAG[e];
    for (long long k = a.rowStart[e]; k < a.rowStart[e + 1]; ++k) {
      const int c = a.col[k];
      if (roles[c] != role) continue;
      s.col.push_back(index[c]);
      s.val.push_back(factor * a.val[k]);
    }
    s.rowStart[r + 1] = static_cast<long long>(s.col.size());
  }
  return s;
}

/// Scales and factorises Kφφ; returns the flag (1: not positive definite).
int factoriseDielectric(SparseSymmetricMatrix phi, SparseBlocks& b) {
  if (phi.NEQNS == 0) return 0;
  std::vector<double> none;
  b.phiScale = scaleSparse(phi, none);
  b.phiFactor.setOrdering(SparseOrdering::MinimumFill);
  const std::vector<int> negligible = b.phiFactor.factorise(phi, kSingularPivot);
  return negligible.empty() && b.phiFactor.statistics().negativePivots == 0 ? 0 : 1;
}

}  // namespace

CondensedSystem condenseSparse(const SparseSymmetricMatrix& k, const SparseSymmetricMatrix& m,
                               const std::vector<EquationRole>& roles,
                               const std::vector<std::pair<int, int>>& ties) {
  assert(k.NEQNS == m.NEQNS && static_cast<int>(roles.size()) == k.NEQNS);
  CondensedSystem s;
  s.sparse = std::make_shared<SparseBlocks>();
  SparseBlocks& b = *s.sparse;
  const std::vector<int> index = splitByRole(roles, s);
  b.kuu = principalSubmatrix(k, roles, EquationRole::Displacement, index, s.nu(), 1.0);
  b.muu = principalSubmatrix(m, roles, EquationRole::Displacement, index, s.nu(), 1.0);
  SparseSymmetricMatrix phi =
      principalSubmatrix(k, roles, EquationRole::Potential, index, s.nphi(), -1.0);
  for (const auto& [member, master] : ties) {
    assert(roles[member] == EquationRole::Dropped && roles[master] == EquationRole::Potential);
    phi.DIAG[index[master]] -= k.value(member, master);
  }
  collectCoupling(k, roles, index, s);
  s.choleskyFlag = factoriseDielectric(std::move(phi), b);
  return s;
}

void solveDielectric(SparseBlocks& b, double* phi) {
  const int n = static_cast<int>(b.phiScale.size());
  for (int i = 0; i < n; ++i) phi[i] /= b.phiScale[i];
  b.phiFactor.solve(phi, 1);
  for (int i = 0; i < n; ++i) phi[i] /= b.phiScale[i];
}

}  // namespace fem
