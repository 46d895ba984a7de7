#include "fem/eigen/shifted_operator.h"

#include <algorithm>
#include <cassert>
#include <cmath>

namespace fem {

CondensedShiftInvert::CondensedShiftInvert(const EnvelopeMatrix& k, const EnvelopeMatrix& m,
                                           double sigma,
                                           const std::vector<int>& displacementEquations,
                                           const EnvelopeMatrix& muu)
    : equations_(displacementEquations), muu_(muu), factor_(k) {
  assert(k.XENV == m.XENV);
  const int neqns = k.NEQNS;
  for (size_t j = 0; j < factor_.ENV.size(); ++j) factor_.ENV[j] -= sigma * m.ENV[j];
  scale_.assign(neqns, 1.0);
  for (int i = 0; i < neqns; ++i) {
    factor_.DIAG[i] -= sigma * m.DIAG[i];
    const double d = std::fabs(factor_.DIAG[i]);
    if (d > 0.0 && std::isfinite(d)) scale_[i] = 1.0 / std::sqrt(d);
  }
  for (int i = 0; i < neqns; ++i) {
    const int first = factor_.first(i);
    double* row = factor_.row(i);
    for (int j = first; j < i; ++j) row[j - first] *= scale_[i] * scale_[j];
    factor_.DIAG[i] *= scale_[i] * scale_[i];
  }
  ldltInPlace(factor_, pivots_);
  work_.assign(neqns, 0.0);
}

bool CondensedShiftInvert::solveShifted(const double* x, double* y) {
  ++solves_;
  std::fill(work_.begin(), work_.end(), 0.0);
  const int nu = n();
  for (int j = 0; j < nu; ++j) work_[equations_[j]] = scale_[equations_[j]] * x[j];
  if (!ldltSolve(factor_, pivots_, work_.data())) return false;
  for (int j = 0; j < nu; ++j) y[j] = scale_[equations_[j]] * work_[equations_[j]];
  return true;
}

}  // namespace fem
