#pragma once
// Symmetric matrices in sparse storage, for the sparse factorisation.
//
// The strict lower triangle is kept row by row: row i holds its columns
// j < i in ascending order at col/val[rowStart[i] .. rowStart[i+1]-1]; the
// diagonal is kept apart in DIAG. Only entries of the pattern are stored;
// the pattern comes from the DOF adjacency (every pair of DOFs that share a
// triangle), so assembly never meets an entry outside it. The boundary
// conditions may add entries (an electrode group's master row collects the
// couplings of all its members), which rebuilds the pattern.
//
// Column access (the rows r > q that hold column q) is built on request.
#include <utility>
#include <vector>

#include "fem/mesh.h"

namespace fem {

struct SparseSymmetricMatrix {
  int NEQNS = 0;
  std::vector<long long> rowStart;  ///< NEQNS+1
  std::vector<int> col;             ///< column of each stored entry (j < row)
  std::vector<double> val;
  std::vector<double> DIAG;

  long long offDiagonal() const { return rowStart.empty() ? 0 : rowStart[NEQNS]; }
  /// Entry (i, j) with j < i, or nullptr when it is not in the pattern.
  double* find(int i, int j);
  const double* find(int i, int j) const;
  /// Entry (i, j) of the full symmetric matrix (0 outside the pattern).
  double value(int i, int j) const;

  /// Rows r > q holding column q and the index of entry (r, q) in val, for
  /// every column; valid until the pattern changes.
  void buildColumns();
  std::vector<long long> columnStart;  ///< NEQNS+1 (after buildColumns)
  std::vector<int> columnRow;
  std::vector<long long> columnEntry;

  /// Adds the given (i, j), j < i, to the pattern (zero values); entries
  /// already present are kept with their values. Rebuilds the columns when
  /// they were built.
  void addEntries(std::vector<std::pair<int, int>> entries);
  /// Frees the column access.
  void dropColumns();
};

/// The zero matrix on the pattern of a DOF adjacency (equations numbered as
/// the DOFs).
SparseSymmetricMatrix zeroSparse(const Adjacency& dofAdjacency);
/// The same with the equations in the order INVP (equation INVP[d] of DOF d).
SparseSymmetricMatrix zeroSparse(const Adjacency& dofAdjacency, const std::vector<int>& INVP);

/// Matrices of one size on one pattern: the union of theirs (entries new
/// to a matrix are zero).
void sharePattern(SparseSymmetricMatrix& K, SparseSymmetricMatrix& M);

/// y := A·x.
void multiplySymmetric(const SparseSymmetricMatrix& a, const double* x, double* y);

}  // namespace fem
