#pragma once
// Sparse symmetric indefinite LDLᵀ factorisation of the system matrix, by
// the multifrontal solver of the MUMPS library (sequential build): fill-
// reducing ordering (nested dissection by the library's PORD, the
// approximate minimum fill on small graphs; both give the same ordering on
// every run), threshold pivoting with 1×1 and 2×2 pivots, then solutions with
// the factor.
//
// The caller hands a matrix scaled to unit diagonal magnitudes (as the
// envelope path scales it), so that the library's null-pivot test can be
// the same relative test as the envelope path's: a pivot below
// kSingularPivot marks its equation singular. The library replaces such a
// pivot and goes on; the equations are reported and the caller refuses the
// system.
//
// Before the numerical factorisation the library's own estimate of the
// memory it needs is checked against the memory available.
#include <complex>
#include <memory>
#include <vector>

#include "fem/sparse_matrix.h"

namespace fem {

struct SparseFactorStatistics {
  double analysisSeconds = 0, factorSeconds = 0, solveSeconds = 0;
  long long factorEntries = 0;  ///< entries of the factor
  double factorFlops = 0;       ///< floating-point operations of the factorisation
  int estimatedMegabytes = 0;   ///< the library's estimate for the factorisation
  int negativePivots = 0;       ///< negative eigenvalues of D in the last factorisation
  const char* ordering = "";    ///< name of the ordering used
};

/// The fill-reducing ordering of the factorisation: nested dissection (the
/// default), or the approximate minimum fill, which orders far faster and,
/// on the long thin cross-sections of the eigen benchmark, gives a smaller
/// factor up to at least 6·10⁵ equations (bench/eigen).
enum class SparseOrdering { NestedDissection, MinimumFill };

class SparseLdlt {
 public:
  SparseLdlt();
  ~SparseLdlt();
  SparseLdlt(const SparseLdlt&) = delete;
  SparseLdlt& operator=(const SparseLdlt&) = delete;

  /// Orders and factorises `a` (kept by reference until the next call);
  /// returns the equations whose pivot is below `nullPivot` (empty when the
  /// matrix is regular; no test when `nullPivot` is 0). Throws RunRefused when the factor would not fit
  /// the available memory, std::runtime_error on a library failure.
  std::vector<int> factorise(const SparseSymmetricMatrix& a, double nullPivot);
  /// The analysis alone (ordering, estimate of the factor), for many
  /// matrices of one pattern such as the frequencies of a sweep; the values
  /// of `pattern` are not used.
  void analyse(const SparseSymmetricMatrix& pattern);
  /// Numerical factorisation of a matrix on the analysed pattern, its
  /// values in coordinate order (row by row, the diagonal first, then the
  /// row's stored columns: sparseCoordinates); the caller keeps `values`
  /// until the next factorisation. Returns the equations as factorise does.
  std::vector<int> factoriseValues(const double* values, double nullPivot);
  /// Solves A·x = b in place with the factor.
  void solve(std::vector<double>& rhs);
  /// Solves for `count` right-hand sides stored one after the other.
  void solve(double* rhs, int count);

  const SparseFactorStatistics& statistics() const { return stats_; }
  /// The ordering of the next analysis.
  void setOrdering(SparseOrdering ordering) { ordering_ = ordering; }
  /// Blocks of equations with the same couplings (the DOFs of one node,
  /// nodeBlocks): the next analysis orders the graph of the blocks, which
  /// is several times smaller. Empty: the equations one by one.
  void setBlocks(const std::vector<int>& blockStart);

 private:
  struct State;
  std::unique_ptr<State> state_;
  SparseFactorStatistics stats_;
  SparseOrdering ordering_ = SparseOrdering::NestedDissection;
};

/// The same factorisation of a complex symmetric matrix (A = Aᵀ, not
/// Hermitian): the damped dynamic matrix K − ω²M with complex constants.
/// The matrix comes as its lower triangle in coordinates (0-based,
/// row ≥ column, the diagonal included); scaling is the caller's.
class ComplexSparseLdlt {
 public:
  ComplexSparseLdlt();
  ~ComplexSparseLdlt();
  ComplexSparseLdlt(const ComplexSparseLdlt&) = delete;
  ComplexSparseLdlt& operator=(const ComplexSparseLdlt&) = delete;

  /// As SparseLdlt::factorise; the pivots are tested by their modulus.
  std::vector<int> factorise(int n, const std::vector<int>& rows, const std::vector<int>& columns,
                             const std::vector<std::complex<double>>& values, double nullPivot);
  /// As SparseLdlt::setBlocks, analyse and factoriseValues.
  void setBlocks(const std::vector<int>& blockStart);
  void analyse(const SparseSymmetricMatrix& pattern);
  std::vector<int> factoriseValues(const std::complex<double>* values, double nullPivot);
  void solve(std::vector<std::complex<double>>& rhs);
  /// Solves for `count` right-hand sides stored one after the other.
  void solve(std::complex<double>* rhs, int count);
  const SparseFactorStatistics& statistics() const { return stats_; }

 private:
  struct State;
  std::unique_ptr<State> state_;
  SparseFactorStatistics stats_;
};

/// Divides row and column i of `a` and rhs(i) by √|a_ii| (1 for a zero
/// diagonal), so the diagonal becomes ±1; returns the factors.
std::vector<double> scaleSparse(SparseSymmetricMatrix& a, std::vector<double>& rhs);

/// The number of threads the solver programs' numerical libraries may use:
/// TORVIS_THREADS when it is a positive number, else every core.
int solverThreads();
/// Hands solverThreads() to the BLAS library.
void applySolverThreads();
/// Hands the BLAS library one thread (a worker process among several).
void applyOneSolverThread();

}  // namespace fem
