#pragma once
// The dynamic matrix of a frequency-response sweep on the sparse path.
//
// K, L and M, after the boundary conditions and on one sparse pattern, keep
// their values in the coordinate order of the sparse factorisation (row by
// row, the diagonal first, then the row's stored columns ascending). Per
// frequency the values of A(w) = K + jL - w^2 M are formed on that pattern,
// scaled symmetrically to unit diagonal magnitudes (sqrt|a_ii|, as the
// envelope path scales) and factorised by the sparse LDL^T, real when the
// sweep has no losses and complex symmetric when it has. Each workspace
// analyses (orders) the pattern once, on its first frequency; from then on
// only the numerical factorisation repeats.
//
// A pivot that is exactly zero (a frequency exactly at an undamped
// resonance) is treated as the envelope path treats it: its component of
// the solution is 0, and the sweep goes on.
#include <complex>
#include <memory>
#include <type_traits>
#include <vector>

#include "fem/sparse_factorisation.h"
#include "fem/sparse_matrix.h"

namespace fem {

/// Entry of A(w) = K + jL - w^2 M from the entries of K, L, M and w^2: the
/// real build leaves out L (a sweep without losses).
inline double dynamicEntry(double k, double, double m, double w2, double) {
  return k - w2 * m;
}
inline std::complex<double> dynamicEntry(double k, double l, double m, double w2,
                                         std::complex<double>) {
  return {k - w2 * m, l};
}

/// The sparse factorisation of each arithmetic.
template <class T>
using SparseFactorOf = std::conditional_t<std::is_same_v<T, double>, SparseLdlt, ComplexSparseLdlt>;

class SparseFrequencyMatrix {
 public:
  /// What one thread factorises in: the analysed factorisation, the values
  /// of A(w) and their scale factors.
  template <class T>
  struct Workspace {
    std::unique_ptr<SparseFactorOf<T>> factor;
    std::vector<T> values;
    std::vector<double> scale;
  };

  SparseFrequencyMatrix() = default;
  /// Takes K, L and M, which share one pattern (L may be left empty when
  /// the sweep has no losses); their storage is released. `blocks`: the
  /// equations of each node (nodeBlocks), ordered together.
  SparseFrequencyMatrix(SparseSymmetricMatrix& K, SparseSymmetricMatrix& L,
                        SparseSymmetricMatrix& M, std::vector<int> blocks);

  int equations() const { return pattern_.NEQNS; }
  /// Stored entries of the lower triangle, the diagonal included.
  long long entries() const { return static_cast<long long>(k_.size()); }
  /// Bytes a workspace allocates besides the factor (the values of A(w),
  /// the factorisation's copy of the pattern, the scale factors).
  double workspaceBytes(bool complex) const;

  /// Solves A(w) x = b in place: `x` holds b on entry, x on return.
  template <class T>
  void solve(double omega, Workspace<T>& work, std::vector<T>& x) const;

 private:
  template <class T>
  void prepare(Workspace<T>& work) const;
  template <class T>
  void formScaled(double omega, Workspace<T>& work) const;

  SparseSymmetricMatrix pattern_;  ///< rowStart and col only
  std::vector<double> k_, l_, m_;  ///< values in coordinate order
  std::vector<int> blocks_;
};

}  // namespace fem
