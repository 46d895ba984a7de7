#include "fem/eigen/sparse_shifted_operator.h"

#include <algorithm>
#include <cassert>
#include <cmath>

#include "fem/eigen/sparse_condensation.h"

namespace fem {

SparseShiftInvert::SparseShiftInvert(const std::vector<int>& displacementEquations,
                                     const SparseSymmetricMatrix& muu, SparseLdlt& factor,
                                     std::vector<double> scale)
    : equations_(displacementEquations),
      muu_(muu),
      factor_(factor),
      scale_(std::move(scale)),
      work_(scale_.size(), 0.0) {}

bool SparseShiftInvert::solveShifted(const double* x, double* y) {
  std::fill(work_.begin(), work_.end(), 0.0);
  const int nu = n();
  for (int j = 0; j < nu; ++j) work_[equations_[j]] = scale_[equations_[j]] * x[j];
  factor_.solve(work_);
  for (int j = 0; j < nu; ++j) {
    y[j] = scale_[equations_[j]] * work_[equations_[j]];
    if (!std::isfinite(y[j])) return false;
  }
  return true;
}

SparseShifts::SparseShifts(const SparseSymmetricMatrix& k, const SparseSymmetricMatrix& m,
                           const CondensedSystem& s)
    : k_(k), m_(m), s_(s) {
  assert(k.rowStart == m.rowStart && k.col == m.col && s.sparse);
  factor_.setOrdering(SparseOrdering::MinimumFill);
}

std::unique_ptr<ShiftInvertOperator> SparseShifts::at(double sigma) {
  if (!analysed_) {
    factor_.analyse(k_);
    analysed_ = true;
  }
  // a_ij / √|a_ii| / √|a_jj| row by row, the diagonal (±1, or 0) first.
  const int n = k_.NEQNS;
  std::vector<double> root(n);
  for (int i = 0; i < n; ++i) {
    root[i] = std::sqrt(std::fabs(k_.DIAG[i] - sigma * m_.DIAG[i]));
    if (root[i] == 0.0) root[i] = 1.0;
  }
  values_.resize(static_cast<std::size_t>(n) + k_.val.size());
  std::size_t at = 0;
  for (int i = 0; i < n; ++i) {
    const double d = k_.DIAG[i] - sigma * m_.DIAG[i];
    values_[at++] = d == 0.0 ? 0.0 : (d > 0 ? 1.0 : -1.0);
    for (long long e = k_.rowStart[i]; e < k_.rowStart[i + 1]; ++e)
      values_[at++] = (k_.val[e] - sigma * m_.val[e]) / root[k_.col[e]] / root[i];
  }
  // No null-pivot test: a body free to move has its rigid modes at ω = 0,
  // which the search is to find, not refuse.
  factor_.factoriseValues(values_.data(), 0.0);
  for (double& r : root) r = 1.0 / r;
  return std::make_unique<SparseShiftInvert>(s_.displacementEquations, s_.sparse->muu, factor_,
                                             std::move(root));
}

}  // namespace fem
