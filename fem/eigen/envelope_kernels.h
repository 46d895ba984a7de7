#pragma once
// Symmetric matrices in envelope (profile) storage as the eigen phase holds
// them, 0-based: row i keeps its diagonal in diag[i] and its entries left of
// the diagonal, columns firstColumn(i) .. i−1, contiguously in
// env[xenv[i] .. xenv[i+1]−1]. xenv has n+1 entries, xenv[0] = 0.
//
// The kernels below (product, LDLᵀ factorisation and solves) use exact zero
// tests, so their results do not depend on the unit of length.
#include <cstdint>
#include <vector>

namespace fem {

struct EnvelopeMatrix {
  std::vector<std::int64_t> xenv{0};
  std::vector<double> env;
  std::vector<double> diag;

  int n() const { return static_cast<int>(diag.size()); }
  int rowWidth(int i) const { return static_cast<int>(xenv[i + 1] - xenv[i]); }
  int firstColumn(int i) const { return i - rowWidth(i); }
  /// Entry (i, j) of the lower triangle (j ≤ i); 0 outside the envelope.
  double at(int i, int j) const;
  /// An empty matrix of n rows with the given row widths.
  static EnvelopeMatrix withWidths(const std::vector<int>& widths);
};

/// y := A·x for the symmetric matrix A (every stored (i, j) adds a_ij·x_j to
/// y_i and a_ij·x_i to y_j).
void multiplySymmetric(const EnvelopeMatrix& a, const double* x, double* y);

/// A = L·D·Lᵀ in place: env receives L (unit diagonal), `pivots` D. No pivot
/// is tested here; a zero pivot is found by ldltSolve.
void ldltInPlace(EnvelopeMatrix& a, std::vector<double>& pivots);

/// Solves L·D·Lᵀ·x = b in place. False when a zero pivot meets a non-zero
/// entry (b is then not a solution).
bool ldltSolve(const EnvelopeMatrix& factor, const std::vector<double>& pivots, double* b);

}  // namespace fem
