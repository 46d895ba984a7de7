#include "fem/sweep/scalar_ldlt.h"

#include <algorithm>
#include <cmath>

#include "fem/envelope_factorisation.h"

namespace fem {
namespace {

#if defined(__x86_64__) && defined(__GNUC__) && !defined(__clang__)
#define FEM_SWEEP_CLONES __attribute__((target_clones("avx2", "default")))
#else
#define FEM_SWEEP_CLONES
#endif

double dot(const double* a, const double* b, long n) {
  return dotProduct(a, b, n);
}

/// Unconjugated complex dot product over interleaved (re, im) arrays,
/// written out so that the compiler vectorises it (std::complex products
/// go through the library's NaN-safe multiplication).
FEM_SWEEP_CLONES std::complex<double> dot(const std::complex<double>* a,
                                          const std::complex<double>* b, long n) {
  const double* x = reinterpret_cast<const double*>(a);
  const double* y = reinterpret_cast<const double*>(b);
  double rr = 0.0, ii = 0.0, ri = 0.0, ir = 0.0;
#pragma omp simd reduction(+ : rr, ii, ri, ir)
  for (long k = 0; k < n; ++k) {
    rr += x[2 * k] * y[2 * k];
    ii += x[2 * k + 1] * y[2 * k + 1];
    ri += x[2 * k] * y[2 * k + 1];
    ir += x[2 * k + 1] * y[2 * k];
  }
  return {rr - ii, ri + ir};
}

inline double mul(double a, double b) {
  return a * b;
}
inline std::complex<double> mul(std::complex<double> a, std::complex<double> b) {
  return {a.real() * b.real() - a.imag() * b.imag(), a.real() * b.imag() + a.imag() * b.real()};
}
inline double div(double a, double b) {
  return a / b;
}
inline std::complex<double> div(std::complex<double> a, std::complex<double> b) {
  const double d = b.real() * b.real() + b.imag() * b.imag();
  return {(a.real() * b.real() + a.imag() * b.imag()) / d,
          (a.imag() * b.real() - a.real() * b.imag()) / d};
}

}  // namespace

template <class T>
void ScalarLdlt<T>::reshape(const std::vector<long long>& xenv) {
  NEQNS = static_cast<int>(xenv.size()) - 1;
  XENV = xenv;
  ENV.resize(static_cast<std::size_t>(xenv.back()));
  DIAG.resize(NEQNS);
}

template <class T>
int ScalarLdlt<T>::factorise() {
  // Symmetric scaling to unit diagonal magnitudes.
  scale_.assign(NEQNS, 1.0);
  for (int i = 0; i < NEQNS; ++i) {
    const double s = std::sqrt(std::abs(DIAG[i]));
    if (s > 0.0) scale_[i] = s;
  }
  for (int i = 0; i < NEQNS; ++i) {
    const int f = first(i);
    T* row = ENV.data() + XENV[i];
    const double si = scale_[i];
    for (int k = 0, w = width(i); k < w; ++k) row[k] /= scale_[f + k] * si;
    DIAG[i] /= si * si;
  }
  // Row by row: solve the unit lower rows first..i-1 for row i, then divide
  // by the pivots and update the diagonal.
  int zeroPivots = 0;
  for (int i = 0; i < NEQNS; ++i) {
    const int f = first(i);
    T* rowi = ENV.data() + XENV[i];
    for (int k = f; k < i; ++k) {
      const int from = std::max(f, first(k));
      if (k > from)
        rowi[k - f] -= dot(ENV.data() + XENV[k] + (from - first(k)), rowi + (from - f), k - from);
    }
    T d = DIAG[i];
    for (int k = f; k < i; ++k) {
      const T y = rowi[k - f];
      const T l = div(y, DIAG[k]);
      rowi[k - f] = l;
      d -= mul(y, l);
    }
    if (std::abs(d) == 0.0) ++zeroPivots;
    DIAG[i] = d;
  }
  return zeroPivots;
}

template <class T>
void ScalarLdlt<T>::solve(std::vector<T>& x) const {
  for (int i = 0; i < NEQNS; ++i) x[i] /= scale_[i];
  for (int i = 0; i < NEQNS; ++i) {
    const int w = width(i);
    if (w > 0) x[i] -= dot(ENV.data() + XENV[i], x.data() + first(i), w);
  }
  for (int i = 0; i < NEQNS; ++i) x[i] = std::abs(DIAG[i]) == 0.0 ? T(0) : div(x[i], DIAG[i]);
  for (int i = NEQNS - 1; i >= 0; --i) {
    const T s = x[i];
    const T* row = ENV.data() + XENV[i];
    const int f = first(i);
    for (int k = 0, w = width(i); k < w; ++k) x[f + k] -= mul(row[k], s);
  }
  for (int i = 0; i < NEQNS; ++i) x[i] /= scale_[i];
}

template class ScalarLdlt<double>;
template class ScalarLdlt<std::complex<double>>;

}  // namespace fem
