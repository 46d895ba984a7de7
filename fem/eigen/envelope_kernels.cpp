#include "fem/eigen/envelope_matrix.h"

#include <cassert>

namespace fem {

double EnvelopeMatrix::at(int i, int j) const {
  assert(j <= i);
  if (i == j) return diag[i];
  const int first = firstColumn(i);
  if (j < first) return 0.0;
  return env[xenv[i] + (j - first)];
}

EnvelopeMatrix EnvelopeMatrix::withWidths(const std::vector<int>& widths) {
  EnvelopeMatrix a;
  const int n = static_cast<int>(widths.size());
  a.xenv.assign(n + 1, 0);
  for (int i = 0; i < n; ++i) {
    assert(widths[i] >= 0 && widths[i] <= i);
    a.xenv[i + 1] = a.xenv[i] + widths[i];
  }
  a.env.assign(a.xenv[n], 0.0);
  a.diag.assign(n, 0.0);
  return a;
}

void multiplySymmetric(const EnvelopeMatrix& a, const double* x, double* y) {
  const int n = a.n();
  for (int i = 0; i < n; ++i) y[i] = a.diag[i] * x[i];
  for (int i = 0; i < n; ++i) {
    const int first = a.firstColumn(i);
    const double* row = a.env.data() + a.xenv[i];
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
  const int n = a.n();
  pivots.assign(n, 0.0);
  for (int i = 0; i < n; ++i) {
    const int first = a.firstColumn(i);
    double* row = a.env.data() + a.xenv[i];
    // Forward solve with the unit factor of the rows above: row := L⁻¹·row
    // gives the entries of L·D; then divide by the pivots.
    for (int j = first; j < i; ++j) {
      const int firstJ = a.firstColumn(j);
      const int k0 = first > firstJ ? first : firstJ;
      const double* rowJ = a.env.data() + a.xenv[j];
      double s = 0.0;
      for (int k = k0; k < j; ++k) s += rowJ[k - firstJ] * row[k - first];
      row[j - first] -= s;
    }
    double d = a.diag[i];
    for (int j = first; j < i; ++j) {
      const double g = row[j - first];
      const double l = pivots[j] != 0.0 ? g / pivots[j] : 0.0;
      d -= g * l;
      row[j - first] = l;
    }
    pivots[i] = d;
    a.diag[i] = 1.0;
  }
}

bool ldltSolve(const EnvelopeMatrix& f, const std::vector<double>& pivots, double* b) {
  const int n = f.n();
  for (int i = 0; i < n; ++i) {
    const int first = f.firstColumn(i);
    const double* row = f.env.data() + f.xenv[i];
    double s = 0.0;
    for (int k = first; k < i; ++k) s += row[k - first] * b[k];
    b[i] -= s;
  }
  for (int i = n - 1; i >= 0; --i) {
    if (b[i] == 0.0) continue;
    if (pivots[i] == 0.0) return false;
    b[i] /= pivots[i];
  }
  for (int i = n - 1; i >= 0; --i) {
    const double bi = b[i];
    if (bi == 0.0) continue;
    const int first = f.firstColumn(i);
    const double* row = f.env.data() + f.xenv[i];
    for (int k = first; k < i; ++k) b[k] -= row[k - first] * bi;
  }
  return true;
}

}  // namespace fem
