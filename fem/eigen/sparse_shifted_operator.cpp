#include "fem/eigen/sparse_shifted_operator.h"

#include <algorithm>
#include <cassert>
#include <cmath>

namespace fem {

SparseSymmetricMatrix shiftedSparse(const EnvelopeMatrix& k, const EnvelopeMatrix& m,
                                    double sigma) {
  assert(k.XENV == m.XENV);
  SparseSymmetricMatrix a;
  a.NEQNS = k.NEQNS;
  a.rowStart.assign(a.NEQNS + 1, 0);
  a.DIAG.resize(a.NEQNS);
  for (int i = 0; i < a.NEQNS; ++i) {
    const int first = k.first(i);
    const double* kr = k.row(i);
    const double* mr = m.row(i);
    for (int j = first; j < i; ++j) {
      const double v = kr[j - first] - sigma * mr[j - first];
      if (v == 0.0) continue;
      a.col.push_back(j);
      a.val.push_back(v);
    }
    a.rowStart[i + 1] = static_cast<long long>(a.col.size());
    a.DIAG[i] = k.DIAG[i] - sigma * m.DIAG[i];
  }
  return a;
}

SparseShiftInvert::SparseShiftInvert(const EnvelopeMatrix& k, const EnvelopeMatrix& m,
                                     double sigma, const std::vector<int>& displacementEquations,
                                     const EnvelopeMatrix& muu)
    : equations_(displacementEquations), muu_(muu) {
  SparseSymmetricMatrix a = shiftedSparse(k, m, sigma);
  std::vector<double> none;
  const std::vector<double> factors = scaleSparse(a, none);
  scale_.resize(factors.size());
  for (std::size_t i = 0; i < factors.size(); ++i) scale_[i] = 1.0 / factors[i];
  // No null-pivot test: a body free to move has its rigid modes at ω = 0,
  // which the search is to find, not refuse.
  factor_.factorise(a, 0.0);
  work_.assign(a.NEQNS, 0.0);
}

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

}  // namespace fem
