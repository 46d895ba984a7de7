#pragma once
// LDL^T factorisation of a symmetric envelope matrix over a real or complex
// scalar (complex symmetric, not Hermitian: A = L*D*L^T without conjugates).
// Used by the frequency-response sweep, whose damped system
// K(1 + j/Qm) - w^2 M is complex symmetric; the undamped sweep uses the real
// build of the same code.
//
// The matrix shares the envelope layout of EnvelopeMatrix: row i of the
// strict lower triangle holds columns first(i)..i-1 contiguously at
// ENV[XENV[i]..XENV[i+1]-1], the diagonal apart in DIAG.
//
// Before factorising, the matrix is scaled symmetrically by sqrt|a_ii| so
// that mixed units (forces against charges) do not meet in one pivot; no
// pivoting is made, so a zero pivot (a frequency exactly at an undamped
// resonance) is reported by the count of zero pivots, and the solution of
// such a system is not to be used.
//
// The object owns its matrix: one per thread of a sweep.
#include <complex>
#include <vector>

namespace fem {

template <class T>
class ScalarLdlt {
 public:
  int NEQNS = 0;
  std::vector<long long> XENV;  ///< NEQNS+1 row starts
  std::vector<T> ENV;           ///< strict lower triangle, then the factor L
  std::vector<T> DIAG;          ///< diagonal, then the pivots D

  /// Sizes the arrays for the index `xenv` (entries left undefined).
  void reshape(const std::vector<long long>& xenv);
  int width(int i) const { return static_cast<int>(XENV[i + 1] - XENV[i]); }
  int first(int i) const { return i - width(i); }

  /// Scales and factorises in place; returns the number of zero pivots.
  int factorise();
  /// Solves A*x = b with the factor; b in, x out (scaling undone).
  void solve(std::vector<T>& rhs) const;

 private:
  std::vector<double> scale_;  ///< sqrt|a_ii| of the matrix before scaling
};

extern template class ScalarLdlt<double>;
extern template class ScalarLdlt<std::complex<double>>;

}  // namespace fem
