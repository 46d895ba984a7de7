#pragma once
// The stored entries of the strict lower triangle of a symmetric matrix in
// either storage, row by row with ascending columns. The envelope visits
// every entry of its rows (zeros included), sparse storage the entries of
// its pattern; callers that skip zeros see the same sequence from both.
#include <vector>

#include "fem/envelope.h"
#include "fem/sparse_matrix.h"

namespace fem {

/// The values of the strict lower triangle, in storage order.
inline const std::vector<double>& lowerValues(const EnvelopeMatrix& a) {
  return a.ENV;
}
inline const std::vector<double>& lowerValues(const SparseSymmetricMatrix& a) {
  return a.val;
}

/// Calls f(j, index) for every stored entry (r, j), j < r, of row r,
/// columns ascending; `index` is its place in lowerValues.
template <class F>
void forEachInRow(const EnvelopeMatrix& a, int r, F f) {
  for (int j = a.first(r); j < r; ++j) f(j, a.XENV[r + 1] - (r - j));
}
template <class F>
void forEachInRow(const SparseSymmetricMatrix& a, int r, F f) {
  for (long long k = a.rowStart[r]; k < a.rowStart[r + 1]; ++k) f(a.col[k], k);
}

/// Calls f(i, j, a_ij) for every stored entry of the strict lower triangle.
template <class Matrix, class F>
void forEachLowerEntry(const Matrix& a, F f) {
  const std::vector<double>& values = lowerValues(a);
  for (int i = 0; i < a.NEQNS; ++i)
    forEachInRow(a, i, [&](int j, long long e) { f(i, j, values[e]); });
}

}  // namespace fem
