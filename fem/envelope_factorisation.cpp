#include "fem/envelope_factorisation.h"

#include <algorithm>
#include <cmath>

namespace fem {

#if defined(__x86_64__) && defined(__GNUC__) && !defined(__clang__)
#define FEM_KERNEL_CLONES __attribute__((target_clones("avx2", "default")))
#else
#define FEM_KERNEL_CLONES
#endif

FEM_KERNEL_CLONES double dotProduct(const double* a, const double* b, long n) {
  double s = 0.0;
#pragma omp simd reduction(+ : s)
  for (long k = 0; k < n; ++k) s += a[k] * b[k];
  return s;
}

namespace {

FEM_KERNEL_CLONES void subtractScaled(double* y, const double* x, double s, long n) {
#pragma omp simd
  for (long k = 0; k < n; ++k) y[k] -= s * x[k];
}

/// Solves the rows first..i-1 of the factor for the entries of row i in
/// place (unit diagonal when `unitDiagonal`): the forward solution
/// restricted to those rows. Entries before the first non-zero one stay as
/// they are; a result that counts as zero is stored as an exact 0.
void solveRow(EnvelopeMatrix& a, int i, bool unitDiagonal) {
  const int f = a.first(i);
  double* rowi = a.row(i);
  int k0 = f;
  while (k0 < i && isZero(rowi[k0 - f])) ++k0;
  int last = -1;  // last entry solved to a non-zero value
  for (int k = k0; k < i; ++k) {
    const int fk = a.first(k);
    const int from = std::max(f, fk);
    double s = rowi[k - f];
    rowi[k - f] = 0.0;
    if (k > from && last >= fk)
      s -= dotProduct(a.row(k) + (from - fk), rowi + (from - f), k - from);
    if (!isZero(s)) {
      rowi[k - f] = unitDiagonal ? s : s / a.DIAG[k];
      last = k;
    }
  }
}

class SignedSqrt final : public EnvelopeFactorisation {
 public:
  explicit SignedSqrt(std::vector<double> sign) : sign_(std::move(sign)) {}
  int factorise(EnvelopeMatrix& a) override { return factorSignedSqrt(a, sign_); }
  void solve(const EnvelopeMatrix& a, std::vector<double>& rhs, SolveFlags& flags) const override {
    flags.forward = forwardSolve(a, rhs);
    flags.pivot = pivotSolve(sign_, rhs);
    flags.back = backSolve(a, rhs);
  }
  const std::vector<double>& pivots() const override { return sign_; }
  std::vector<int> negligiblePivots(const EnvelopeMatrix& a, double threshold) const override {
    std::vector<int> found;
    for (int i = 0; i < a.NEQNS; ++i)
      if (a.DIAG[i] * a.DIAG[i] < threshold) found.push_back(i);
    return found;
  }

 private:
  std::vector<double> sign_;
};

class Ldlt final : public EnvelopeFactorisation {
 public:
  int factorise(EnvelopeMatrix& a) override { return factorLdlt(a, pivots_); }
  void solve(const EnvelopeMatrix& a, std::vector<double>& rhs, SolveFlags& flags) const override {
    flags.forward = forwardSolve(a, rhs);
    flags.pivot = pivotSolve(pivots_, rhs);
    flags.back = backSolve(a, rhs);
  }
  const std::vector<double>& pivots() const override { return pivots_; }
  std::vector<int> negligiblePivots(const EnvelopeMatrix&, double threshold) const override {
    std::vector<int> found;
    for (std::size_t i = 0; i < pivots_.size(); ++i)
      if (std::fabs(pivots_[i]) < threshold) found.push_back(static_cast<int>(i));
    return found;
  }

 private:
  std::vector<double> pivots_;
};

}  // namespace

double factorisationFlops(const EnvelopeMatrix& a) {
  double flops = 0.0;
  for (int i = 0; i < a.NEQNS; ++i) {
    const int f = a.first(i);
    for (int k = f; k < i; ++k) flops += 2.0 * (k - std::max(f, a.first(k))) + 4.0;
  }
  return flops;
}

std::vector<double> scaleFactors(const std::vector<double>& diag) {
  std::vector<double> s(diag.size());
  for (std::size_t i = 0; i < diag.size(); ++i) {
    s[i] = std::sqrt(std::fabs(diag[i]));
    if (s[i] == 0.0) s[i] = 1.0;
  }
  return s;
}

void scaleEnvelope(EnvelopeMatrix& a, std::vector<double>& rhs) {
  // Entry (i, k) is divided first by the factor of its column k (when row k
  // is scaled, its later rows reaching column k are) and then by that of its
  // row i: true divisions in that order, not multiplications by reciprocals.
  const std::vector<double> s = scaleFactors(a.DIAG);
  for (int i = 0; i < a.NEQNS; ++i) {
    const int f = a.first(i);
    double* row = a.row(i);
    const double si = s[i];
    const int w = a.width(i);
    for (int k = 0; k < w; ++k) row[k] = row[k] / s[f + k] / si;
    if (a.DIAG[i] != 0.0) a.DIAG[i] = a.DIAG[i] > 0 ? 1.0 : -1.0;
    rhs[i] /= si;
  }
}

int factorSignedSqrt(EnvelopeMatrix& a, const std::vector<double>& sign) {
  if (a.NEQNS == 0) return 0;
  if (!(a.DIAG[0] > 0.0)) return 1;
  a.DIAG[0] = std::sqrt(a.DIAG[0]);
  for (int i = 1; i < a.NEQNS; ++i) {
    double temp = a.DIAG[i];
    const int w = a.width(i);
    if (w > 0) {
      solveRow(a, i, false);
      const int f = i - w;
      double* rowi = a.row(i);
      for (int k = f; k < i; ++k) {
        const double v = rowi[k - f] / sign[k];
        rowi[k - f] = v;
        temp -= sign[k] * (v * v);
      }
    }
    a.DIAG[i] = std::sqrt(std::fabs(temp));
  }
  return 0;
}

int factorLdlt(EnvelopeMatrix& a, std::vector<double>& pivots) {
  pivots.assign(a.NEQNS, 0.0);
  if (a.NEQNS == 0) return 0;
  pivots[0] = a.DIAG[0];
  a.DIAG[0] = 1.0;
  for (int i = 1; i < a.NEQNS; ++i) {
    double temp = a.DIAG[i];
    const int w = a.width(i);
    if (w > 0) {
      solveRow(a, i, true);
      const int f = i - w;
      double* rowi = a.row(i);
      for (int k = f; k < i; ++k) {
        const double v = rowi[k - f] / pivots[k];
        rowi[k - f] = v;
        temp -= pivots[k] * (v * v);
      }
    }
    pivots[i] = temp;
    a.DIAG[i] = 1.0;
  }
  return 0;
}

int forwardSolve(const EnvelopeMatrix& a, std::vector<double>& rhs) {
  int ifirst = 0;
  while (ifirst < a.NEQNS && isZero(rhs[ifirst])) ++ifirst;
  if (ifirst == a.NEQNS) return 0;
  int last = -1;
  for (int i = ifirst; i < a.NEQNS; ++i) {
    const int w = std::min(a.width(i), i);
    double s = rhs[i];
    const int l = i - w;
    rhs[i] = 0.0;
    if (w > 0 && last >= l) s -= dotProduct(a.row(i) + (a.width(i) - w), rhs.data() + l, w);
    if (!isZero(s)) {
      rhs[i] = s / a.DIAG[i];
      last = i;
    }
  }
  return 0;
}

int pivotSolve(const std::vector<double>& pivots, std::vector<double>& rhs) {
  for (int i = static_cast<int>(rhs.size()) - 1; i >= 0; --i) {
    if (isZero(rhs[i])) continue;
    if (isZero(pivots[i])) return 1;
    rhs[i] /= pivots[i];
  }
  return 0;
}

int backSolve(const EnvelopeMatrix& a, std::vector<double>& rhs) {
  for (int i = a.NEQNS - 1; i >= 0; --i) {
    if (isZero(rhs[i])) continue;
    const double s = rhs[i] / a.DIAG[i];
    rhs[i] = s;
    const int w = std::min(a.width(i), i);
    if (w > 0) subtractScaled(rhs.data() + (i - w), a.row(i) + (a.width(i) - w), s, w);
  }
  return 0;
}

std::unique_ptr<EnvelopeFactorisation> makeFactorisation(FactorisationKind kind,
                                                         std::vector<double> sign) {
  if (kind == FactorisationKind::SignedSqrt) return std::make_unique<SignedSqrt>(std::move(sign));
  return std::make_unique<Ldlt>();
}

}  // namespace fem
