#include "fem/eigen/condensation.h"

#include <algorithm>
#include <cassert>
#include <cmath>

#include "fem/lower_entries.h"
#include "fem/eigen/sparse_condensation.h"

namespace fem {
namespace {

/// The principal submatrix of `a` over the ascending equation list `rows`,
/// in envelope form (row r keeps the columns of the list that lie within
/// the envelope of its equation), optionally negated.
EnvelopeMatrix principalSubmatrix(const EnvelopeMatrix& a, const std::vector<int>& rows,
                                  double factor) {
  const int n = static_cast<int>(rows.size());
  std::vector<int> widths(n, 0);
  for (int r = 0; r < n; ++r) {
    // First list position whose equation lies within row r's envelope (the
    // first columns of the rows are not monotonic).
    const int first = a.first(rows[r]);
    const auto lowest = std::lower_bound(rows.begin(), rows.begin() + r, first);
    widths[r] = static_cast<int>(rows.begin() + r - lowest);
  }
  EnvelopeMatrix s = envelopeWithWidths(widths);
  for (int r = 0; r < n; ++r) {
    s.DIAG[r] = factor * a.DIAG[rows[r]];
    const int first = r - widths[r];
    double* out = s.row(r);
    for (int c = first; c < r; ++c) out[c - first] = factor * a.value(rows[r], rows[c]);
  }
  return s;
}

}  // namespace

std::vector<int> splitByRole(const std::vector<EquationRole>& roles, CondensedSystem& s) {
  const int neqns = static_cast<int>(roles.size());
  std::vector<int> index(neqns, -1);  // position in its part
  for (int e = 0; e < neqns; ++e) {
    if (roles[e] == EquationRole::Displacement) {
      index[e] = s.nu();
      s.displacementEquations.push_back(e);
    } else if (roles[e] == EquationRole::Potential) {
      index[e] = s.nphi();
      s.potentialEquations.push_back(e);
    }
  }
  return index;
}

namespace {

// Cᵀ: entries of the potential rows in the displacement columns, found in
// the lower triangle on either side of the diagonal.
template <class Matrix>
void couplingOf(const Matrix& k, const std::vector<EquationRole>& roles,
                const std::vector<int>& index, CondensedSystem& s) {
  forEachLowerEntry(k, [&](int e, int c, double v) {
    if (v == 0.0 || roles[e] == EquationRole::Dropped || roles[c] == EquationRole::Dropped ||
        roles[c] == roles[e])
      return;
    const bool rowIsPotential = roles[e] == EquationRole::Potential;
    s.couplingRow.push_back(rowIsPotential ? index[e] : index[c]);
    s.couplingColumn.push_back(rowIsPotential ? index[c] : index[e]);
    s.couplingValue.push_back(v);
  });
}

}  // namespace

void collectCoupling(const EnvelopeMatrix& k, const std::vector<EquationRole>& roles,
                     const std::vector<int>& index, CondensedSystem& s) {
  couplingOf(k, roles, index, s);
}

void collectCoupling(const SparseSymmetricMatrix& k, const std::vector<EquationRole>& roles,
                     const std::vector<int>& index, CondensedSystem& s) {
  couplingOf(k, roles, index, s);
}

CondensedSystem condense(const EnvelopeMatrix& k, const EnvelopeMatrix& m,
                         const std::vector<EquationRole>& roles,
                         const std::vector<std::pair<int, int>>& ties) {
  assert(k.NEQNS == m.NEQNS && static_cast<int>(roles.size()) == k.NEQNS);
  CondensedSystem s;
  const std::vector<int> index = splitByRole(roles, s);
  s.kuu = principalSubmatrix(k, s.displacementEquations, 1.0);
  s.muu = principalSubmatrix(m, s.displacementEquations, 1.0);
  s.phiFactor = principalSubmatrix(k, s.potentialEquations, -1.0);
  for (const auto& [member, master] : ties) {
    assert(roles[member] == EquationRole::Dropped && roles[master] == EquationRole::Potential);
    s.phiFactor.DIAG[index[master]] -= k.value(member, master);
  }
  collectCoupling(k, roles, index, s);
  s.choleskyFlag = choleskyInPlace(s.phiFactor);
  return s;
}

void massTimes(const CondensedSystem& s, const double* x, double* y) {
  if (s.sparse)
    multiplySymmetric(s.sparse->muu, x, y);
  else
    multiplySymmetric(s.muu, x, y);
}

std::vector<double> potentialsFor(const CondensedSystem& s, const double* u) {
  std::vector<double> phi(s.nphi(), 0.0);
  for (int c = 0; c < s.nc(); ++c)
    phi[s.couplingRow[c]] += s.couplingValue[c] * u[s.couplingColumn[c]];
  if (phi.empty()) return phi;
  if (s.sparse)
    solveDielectric(*s.sparse, phi.data());
  else
    choleskySolve(s.phiFactor, phi.data());
  return phi;
}

std::vector<double> condensedStiffnessTimes(const CondensedSystem& s, const double* u) {
  std::vector<double> y(s.nu(), 0.0);
  if (s.sparse)
    multiplySymmetric(s.sparse->kuu, u, y.data());
  else
    multiplySymmetric(s.kuu, u, y.data());
  const std::vector<double> phi = potentialsFor(s, u);
  for (int c = 0; c < s.nc(); ++c)
    y[s.couplingColumn[c]] += s.couplingValue[c] * phi[s.couplingRow[c]];
  return y;
}

}  // namespace fem
