#pragma once
// Factorisation and solution of a symmetric, generally indefinite system
// A*x = b in envelope storage, in place.
//
//  - scaleEnvelope: A := D^-1/2 A D^-1/2, b := D^-1/2 b with D = |diag A|
//    (a zero diagonal is left unscaled), so the diagonal becomes +-1.
//  - SignedSqrtFactorisation: A = L*S*L^T, L lower triangular with positive
//    diagonal, S = diag(SIGN) fixed in advance (+1 displacement, -1
//    potential). Only the first pivot's sign is checked (IFLAG 1); a later
//    pivot whose sign differs from SIGN silently gives a wrong factor.
//  - LdltFactorisation: A = L*D*L^T, L unit lower triangular, pivots D
//    computed; a zero pivot is reported by the pivot step.
// Solution: forward L*y = b, pivot y := S^-1*y (or D^-1*y), back L^T*x = y,
// each reporting IFLAG (0 success, 1 failure). A value x counts as zero when
// 1 + x == 1 in double precision.
//
// The row-by-row factorisation works on contiguous envelope rows; its inner
// loop is a dot product of two rows.
#include <memory>
#include <vector>

#include "fem/envelope.h"

namespace fem {

inline bool isZero(double x) {
  return 1.0 + x == 1.0;
}

/// Scale factors sqrt|a_ii| (1 for a zero diagonal).
std::vector<double> scaleFactors(const std::vector<double>& diag);

/// Scales matrix and right-hand side by the factors of scaleFactors(DIAG).
void scaleEnvelope(EnvelopeMatrix& a, std::vector<double>& rhs);

/// The IFLAGs of one factorise-and-solve sequence.
struct SolveFlags {
  int factor = 0, forward = 0, pivot = 0, back = 0;
};

enum class FactorisationKind { SignedSqrt, Ldlt };

class EnvelopeFactorisation {
 public:
  virtual ~EnvelopeFactorisation() = default;
  /// Factorises `a` in place; returns IFLAG.
  virtual int factorise(EnvelopeMatrix& a) = 0;
  /// Solves with the factor left in `a` by factorise; rhs in, solution out.
  virtual void solve(const EnvelopeMatrix& a, std::vector<double>& rhs,
                     SolveFlags& flags) const = 0;
  /// S (signed) or the computed pivots D (LDLT).
  virtual const std::vector<double>& pivots() const = 0;
  /// Equations whose pivot in the factor left in `a` is negligible against
  /// the unit diagonal of the scaled matrix (magnitude below `threshold`):
  /// D for LDLT, the square of the factor's diagonal for the signed kind.
  virtual std::vector<int> negligiblePivots(const EnvelopeMatrix& a, double threshold) const = 0;
};

/// `sign` is the fixed pivot sign per equation (used by the signed kind).
std::unique_ptr<EnvelopeFactorisation> makeFactorisation(FactorisationKind kind,
                                                         std::vector<double> sign);

/// The individual steps, usable on their own.
int factorSignedSqrt(EnvelopeMatrix& a, const std::vector<double>& sign);
int factorLdlt(EnvelopeMatrix& a, std::vector<double>& pivots);
int forwardSolve(const EnvelopeMatrix& a, std::vector<double>& rhs);
int pivotSolve(const std::vector<double>& pivots, std::vector<double>& rhs);
int backSolve(const EnvelopeMatrix& a, std::vector<double>& rhs);

/// Floating-point operations of factorising `a` (two per multiply-add of
/// the row solves, plus the pivot updates), counted from its profile.
double factorisationFlops(const EnvelopeMatrix& a);

/// Dot product of two contiguous arrays (the factorisation's kernel).
double dotProduct(const double* a, const double* b, long n);

}  // namespace fem
