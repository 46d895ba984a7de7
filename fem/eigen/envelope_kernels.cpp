#include "fem/eigen/envelope_kernels.h"

#include <cassert>
#include <cmath>

namespace fem {
namespace {

/// Σ row_i(k)·row_j(k) over the columns both rows hold below column j.
double rowDot(const EnvelopeMatrix& a, int i, int j) {
  const int firstI = a.first(i), firstJ = a.first(j);
  const int k0 = firstI > firstJ ? firstI : firstJ;
  const double* ri = a.row(i) + (k0 - firstI);
  const double* rj = a.row(j) + (k0 - firstJ);
  double s = 0.0;
  for (int k = 0; k < j - k0; ++k) s += ri[k] * rj[k];
  return s;
}

/// Σ row_i(k)·b(k) over the envelope of row i (k < i): the sum one step of
/// the forward substitution L·y = b takes off b(i).
double rowTimesVector(const EnvelopeMatrix& f, int i, const double* b) {
  const int first = f.first(i);
  const double* row = f.row(i);
  double s = 0.0;
  for (int k = first; k < i; ++k) s += row[k - first] * b[k];
  return s;
}

/// b(k) -= row_i(k)·bi over the envelope of row i: one column step of the
/// back substitution Lᵀ·x = y once x(i) = bi is known.
void subtractRowMultiple(const EnvelopeMatrix& f, int i, double bi, double* b) {
  const int first = f.first(i);
  const double* row = f.row(i);
  for (int k = first; k < i; ++k) b[k] -= row[k - first] * bi;
}

}  // namespace

EnvelopeMatrix envelopeWithWidths(const std::vector<int>& widths) {
  std::vector<long long> xenv(widths.size() + 1, 0);
  for (size_t i = 0; i < widths.size(); ++i) {
    assert(widths[i] >= 0 && widths[i] <= static_cast<int>(i));
    xenv[i + 1] = xenv[i] + widths[i];
  }
  return zeroEnvelope(xenv);
}

void multiplySymmetric(const EnvelopeMatrix& a, const double* x, double* y) {
  const int n = a.NEQNS;
  for (int i = 0; i < n; ++i) y[i] = a.DIAG[i] * x[i];
  for (int i = 0; i < n; ++i) {
    const int first = a.first(i);
    const double* row = a.row(i);
    const double xi = x[i];
    double sum = 0.0;
    for (int j = first; j < i; ++j) {
      const double aij = row[j - first];
      sum += aij * x[j];
      y[j] += aij * xi;
    }
    y[i] += sum;
  }
}

void ldltInPlace(EnvelopeMatrix& a, std::vector<double>& pivots) {
  const int n = a.NEQNS;
  pivots.assign(n, 0.0);
  for (int i = 0; i < n; ++i) {
    const int first = a.first(i);
    double* row = a.row(i);
    // row := L⁻¹·row gives the entries of L·D in row i (unit L above).
    for (int j = first; j < i; ++j) row[j - first] -= rowDot(a, i, j);
    double d = a.DIAG[i];
    for (int j = first; j < i; ++j) {
      const double g = row[j - first];
      const double l = pivots[j] != 0.0 ? g / pivots[j] : 0.0;
      d -= g * l;
      row[j - first] = l;
    }
    pivots[i] = d;
    a.DIAG[i] = 1.0;
  }
}

bool ldltSolve(const EnvelopeMatrix& f, const std::vector<double>& pivots, double* b) {
  const int n = f.NEQNS;
  for (int i = 0; i < n; ++i) b[i] -= rowTimesVector(f, i, b);
  for (int i = n - 1; i >= 0; --i) {
    if (b[i] == 0.0) continue;
    if (pivots[i] == 0.0) return false;
    b[i] /= pivots[i];
  }
  for (int i = n - 1; i >= 0; --i)
    if (b[i] != 0.0) subtractRowMultiple(f, i, b[i], b);
  return true;
}

int choleskyInPlace(EnvelopeMatrix& a) {
  int flag = 0;
  const int n = a.NEQNS;
  for (int i = 0; i < n; ++i) {
    const int first = a.first(i);
    double* row = a.row(i);
    double temp = a.DIAG[i];
    for (int j = first; j < i; ++j) {
      const double l = (row[j - first] - rowDot(a, i, j)) / a.DIAG[j];
      row[j - first] = l;
      temp -= l * l;
    }
    if (!(temp > 0.0)) {
      flag = 1;
      temp = std::fabs(temp);
      if (temp == 0.0 || !std::isfinite(temp)) temp = 1.0;
    }
    a.DIAG[i] = std::sqrt(temp);
  }
  return flag;
}

void choleskySolve(const EnvelopeMatrix& f, double* b) {
  const int n = f.NEQNS;
  for (int i = 0; i < n; ++i) b[i] = (b[i] - rowTimesVector(f, i, b)) / f.DIAG[i];
  for (int i = n - 1; i >= 0; --i) {
    b[i] /= f.DIAG[i];
    if (b[i] != 0.0) subtractRowMultiple(f, i, b[i], b);
  }
}

}  // namespace fem
