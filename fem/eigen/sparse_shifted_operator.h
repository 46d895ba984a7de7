#pragma once
// The shift-invert operator of the condensed eigenproblem on the sparse
// path: the same operator as CondensedShiftInvert (solve the whole
// constrained system K − σ·M for x scattered at the free displacement
// equations, gather the result), with K − σ·M copied into sparse storage
// (its non-zero entries only) and factorised by the sparse LDLT. The
// scaling to unit diagonal magnitudes is the same.
#include <vector>

#include "fem/eigen/envelope_kernels.h"
#include "fem/eigen/lanczos.h"
#include "fem/sparse_factorisation.h"
#include "fem/sparse_matrix.h"

namespace fem {

class SparseShiftInvert : public ShiftInvertOperator {
 public:
  /// As CondensedShiftInvert; references must outlive the object.
  SparseShiftInvert(const EnvelopeMatrix& k, const EnvelopeMatrix& m, double sigma,
                    const std::vector<int>& displacementEquations, const EnvelopeMatrix& muu);

  int n() const override { return static_cast<int>(equations_.size()); }
  bool solveShifted(const double* x, double* y) override;
  void multiplyB(const double* x, double* y) override { multiplySymmetric(muu_, x, y); }

 private:
  const std::vector<int>& equations_;
  const EnvelopeMatrix& muu_;
  SparseLdlt factor_;
  std::vector<double> scale_;  ///< 1/√|a_ii| (1 where the diagonal is zero)
  std::vector<double> work_;
};

/// The non-zero entries of the envelope matrix k − σ·m in sparse storage.
SparseSymmetricMatrix shiftedSparse(const EnvelopeMatrix& k, const EnvelopeMatrix& m,
                                    double sigma);

}  // namespace fem
