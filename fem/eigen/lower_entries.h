#pragma once
// The stored entries of the strict lower triangle of a symmetric matrix in
// either storage, visited row by row with ascending columns: f(i, j, a_ij)
// for j < i. The envelope visits every entry of its rows (zeros included),
// sparse storage the entries of its pattern; callers that skip zeros see
// the same sequence from both.
#include "fem/envelope.h"
#include "fem/sparse_matrix.h"

namespace fem {

template <class F>
void forEachLowerEntry(const EnvelopeMatrix& a, F f) {
  for (int i = 0; i < a.NEQNS; ++i) {
    const int first = a.first(i);
    const double* row = a.row(i);
    for (int j = first; j < i; ++j) f(i, j, row[j - first]);
  }
}

template <class F>
void forEachLowerEntry(const SparseSymmetricMatrix& a, F f) {
  for (int i = 0; i < a.NEQNS; ++i)
    for (long long k = a.rowStart[i]; k < a.rowStart[i + 1]; ++k) f(i, a.col[k], a.val[k]);
}

}  // namespace fem
