#pragma once
// Kernels of the eigen phase on symmetric envelope matrices (fem/envelope.h):
// product, LDLᵀ factorisation with its solve, and the plain Cholesky
// factorisation of a positive block with its solve.
//
// Unlike the harmonic solution, these kernels test for zero exactly
// (x == 0): the eigen phase works on values whose magnitudes follow the
// length unit (dielectric blocks of order 1e-11 in SI units), and a test
// against 1 would drop legitimate entries in one unit and not in another.
#include <vector>

#include "fem/envelope.h"

namespace fem {

/// An envelope matrix of n rows with the given row widths, all entries 0.
EnvelopeMatrix envelopeWithWidths(const std::vector<int>& widths);

/// y := A·x for the symmetric matrix A (every stored (i, j) adds a_ij·x_j to
/// y_i and a_ij·x_i to y_j).
void multiplySymmetric(const EnvelopeMatrix& a, const double* x, double* y);

/// A = L·D·Lᵀ in place: ENV receives L (unit diagonal, DIAG set to 1),
/// `pivots` D. No pivot is tested here; a zero pivot is found by ldltSolve.
void ldltInPlace(EnvelopeMatrix& a, std::vector<double>& pivots);

/// Solves L·D·Lᵀ·x = b in place. False when a zero pivot meets a non-zero
/// entry (b is then not a solution).
bool ldltSolve(const EnvelopeMatrix& factor, const std::vector<double>& pivots, double* b);

/// Cholesky factorisation L·Lᵀ in place (DIAG receives L's diagonal).
/// Returns 1 when a pivot is not positive; that pivot is replaced by
/// √|pivot| (1 when it is zero) so that the factor stays usable; else 0.
int choleskyInPlace(EnvelopeMatrix& a);

/// Solves L·Lᵀ·x = b in place with a factor from choleskyInPlace.
void choleskySolve(const EnvelopeMatrix& factor, double* b);

}  // namespace fem
