#pragma once
// The shift-invert operator of the condensed eigenproblem on the sparse
// path: the same operator as CondensedShiftInvert (solve the whole
// constrained system K − σ·M for x scattered at the free displacement
// equations, gather the result), with K − σ·M formed on the common sparse
// pattern of K and M and factorised by the sparse LDLᵀ, B = Muu in sparse
// storage. The scaling to unit diagonal magnitudes is the same.
//
// The pattern of K − σ·M does not depend on σ: SparseShifts keeps one
// factorisation object for all passes, so that the ordering is made once
// and each pass repeats only the numerical factorisation.
#include <vector>

#include "fem/eigen/condensation.h"
#include "fem/eigen/lanczos.h"
#include "fem/sparse_factorisation.h"
#include "fem/sparse_matrix.h"

namespace fem {

class SparseShiftInvert : public ShiftInvertOperator {
 public:
  /// `factor` holds the factorisation of K − σ·M scaled by `scale`
  /// (1/√|a_ii|, 1 where the diagonal is zero). References must outlive
  /// the object.
  SparseShiftInvert(const std::vector<int>& displacementEquations,
                    const SparseSymmetricMatrix& muu, SparseLdlt& factor,
                    std::vector<double> scale);

  int n() const override { return static_cast<int>(equations_.size()); }
  bool solveShifted(const double* x, double* y) override;
  void multiplyB(const double* x, double* y) override { multiplySymmetric(muu_, x, y); }

 private:
  const std::vector<int>& equations_;
  const SparseSymmetricMatrix& muu_;
  SparseLdlt& factor_;
  std::vector<double> scale_;
  std::vector<double> work_;
};

/// The sparse path's operators of the whole system `k`, `m` (one pattern)
/// condensed as `s` (sparse blocks); references must outlive the object.
/// The pattern is analysed on the first pass; each pass forms the scaled
/// values of K − σ·M in the factorisation's coordinate order and repeats
/// only the numerical factorisation.
class SparseShifts : public ShiftInvertSource {
 public:
  SparseShifts(const SparseSymmetricMatrix& k, const SparseSymmetricMatrix& m,
               const CondensedSystem& s);
  std::unique_ptr<ShiftInvertOperator> at(double sigma) override;
  long long factorEntries() const override { return factor_.statistics().factorEntries; }

 private:
  const SparseSymmetricMatrix& k_;
  const SparseSymmetricMatrix& m_;
  const CondensedSystem& s_;
  SparseLdlt factor_;
  bool analysed_ = false;
  std::vector<double> values_;  ///< K − σ·M scaled, as the factorisation reads it
};

}  // namespace fem
