#pragma once
// The shift-invert operator of the condensed eigenproblem, applied through
// the whole constrained system so that the condensed stiffness is never
// formed:
//   OP·x = gather( (K − σ·M)⁻¹ · scatter(x) ),   B·x = Muu·x,
// where scatter puts x at the free displacement equations (zeros elsewhere)
// and gather reads them back. Eliminating the potential rows of the solve
// gives exactly (K* − σ·Muu)⁻¹·x with K* = Kuu + C·Kφφ⁻¹·Cᵀ.
//
// K − σ·M is scaled symmetrically to unit diagonal magnitudes before its
// LDLᵀ factorisation (one per shift) and the scaling is undone around each
// solve, so the factor and the results do not depend on the length unit.
#include <vector>

#include "fem/eigen/condensation.h"
#include "fem/eigen/envelope_kernels.h"
#include "fem/eigen/lanczos.h"

namespace fem {

class CondensedShiftInvert : public ShiftInvertOperator {
 public:
  /// `k` and `m` share one envelope structure; `muu` and the equation list
  /// are those of the condensed system. References must outlive the object.
  CondensedShiftInvert(const EnvelopeMatrix& k, const EnvelopeMatrix& m, double sigma,
                       const std::vector<int>& displacementEquations, const EnvelopeMatrix& muu);

  int n() const override { return static_cast<int>(equations_.size()); }
  bool solveShifted(const double* x, double* y) override;
  void multiplyB(const double* x, double* y) override { multiplySymmetric(muu_, x, y); }

  /// Number of OP solves made so far.
  long solves() const { return solves_; }

 private:
  const std::vector<int>& equations_;
  const EnvelopeMatrix& muu_;
  EnvelopeMatrix factor_;
  std::vector<double> pivots_;
  std::vector<double> scale_;  ///< 1/√|a_ii| (1 where the diagonal is zero)
  std::vector<double> work_;
  long solves_ = 0;
};

/// The envelope path's operators of the whole system `k`, `m` condensed as
/// `s`; references must outlive the object.
class EnvelopeShifts : public ShiftInvertSource {
 public:
  EnvelopeShifts(const EnvelopeMatrix& k, const EnvelopeMatrix& m, const CondensedSystem& s)
      : k_(k), m_(m), s_(s) {}
  std::unique_ptr<ShiftInvertOperator> at(double sigma) override {
    return std::make_unique<CondensedShiftInvert>(k_, m_, sigma, s_.displacementEquations, s_.muu);
  }
  long long factorEntries() const override { return k_.ENVSZE(); }

 private:
  const EnvelopeMatrix& k_;
  const EnvelopeMatrix& m_;
  const CondensedSystem& s_;
};

}  // namespace fem
