#include "fem/eigen/condensation.h"

#include <cassert>
#include <cmath>

namespace fem {
namespace {

/// The principal submatrix of `a` over the ascending equation list `rows`,
/// in envelope form (row r keeps the columns of the list that lie within
/// the envelope of its equation), optionally negated.
EnvelopeMatrix principalSubmatrix(const EnvelopeMatrix& a, const std::vector<int>& rows,
                                  double factor) {
  const int n = static_cast<int>(rows.size());
  std::vector<int> widths(n, 0);
  int lowest = 0;  // first list position whose equation may lie in row r's envelope
  for (int r = 0; r < n; ++r) {
    const int first = a.firstColumn(rows[r]);
    while (lowest < r && rows[lowest] < first) ++lowest;
    widths[r] = r - lowest;
  }
  EnvelopeMatrix s = EnvelopeMatrix::withWidths(widths);
  for (int r = 0; r < n; ++r) {
    s.diag[r] = factor * a.diag[rows[r]];
    const int first = r - widths[r];
    double* out = s.env.data() + s.xenv[r];
    for (int c = first; c < r; ++c) out[c - first] = factor * a.at(rows[r], rows[c]);
  }
  return s;
}

}  // namespace

CondensedSystem condense(const EnvelopeMatrix& k, const EnvelopeMatrix& m,
                         const std::vector<EquationRole>& roles) {
  assert(k.n() == m.n() && static_cast<int>(roles.size()) == k.n());
  CondensedSystem s;
  const int neqns = k.n();
  std::vector<int> index(neqns, -1);  // position in its part
  for (int e = 0; e < neqns; ++e) {
    if (roles[e] == EquationRole::Displacement) {
      index[e] = s.nu();
      s.displacementEquations.push_back(e);
    } else if (roles[e] == EquationRole::Potential) {
      index[e] = s.nphi();
      s.potentialEquations.push_back(e);
    }
  }
  s.kuu = principalSubmatrix(k, s.displacementEquations, 1.0);
  s.muu = principalSubmatrix(m, s.displacementEquations, 1.0);
  s.phiFactor = principalSubmatrix(k, s.potentialEquations, -1.0);

  // Cᵀ: entries of the potential rows in the displacement columns, found in
  // the lower triangle on either side of the diagonal.
  for (int e = 0; e < neqns; ++e) {
    if (roles[e] == EquationRole::Dropped) continue;
    const int first = k.firstColumn(e);
    const double* row = k.env.data() + k.xenv[e];
    for (int c = first; c < e; ++c) {
      const double v = row[c - first];
      if (v == 0.0 || roles[c] == EquationRole::Dropped || roles[c] == roles[e]) continue;
      const bool rowIsPotential = roles[e] == EquationRole::Potential;
      s.couplingRow.push_back(rowIsPotential ? index[e] : index[c]);
      s.couplingColumn.push_back(rowIsPotential ? index[c] : index[e]);
      s.couplingValue.push_back(v);
    }
  }
  s.choleskyFlag = choleskyInPlace(s.phiFactor);
  return s;
}

int choleskyInPlace(EnvelopeMatrix& a) {
  int flag = 0;
  const int n = a.n();
  for (int i = 0; i < n; ++i) {
    const int first = a.firstColumn(i);
    double* row = a.env.data() + a.xenv[i];
    double temp = a.diag[i];
    for (int j = first; j < i; ++j) {
      const int firstJ = a.firstColumn(j);
      const int k0 = first > firstJ ? first : firstJ;
      const double* rowJ = a.env.data() + a.xenv[j];
      double s = 0.0;
      for (int k = k0; k < j; ++k) s += rowJ[k - firstJ] * row[k - first];
      const double l = (row[j - first] - s) / a.diag[j];
      row[j - first] = l;
      temp -= l * l;
    }
    if (!(temp > 0.0)) {
      flag = 1;
      temp = std::fabs(temp);
      if (temp == 0.0 || !std::isfinite(temp)) temp = 1.0;
    }
    a.diag[i] = std::sqrt(temp);
  }
  return flag;
}

void choleskySolve(const EnvelopeMatrix& f, double* b) {
  const int n = f.n();
  for (int i = 0; i < n; ++i) {
    const int first = f.firstColumn(i);
    const double* row = f.env.data() + f.xenv[i];
    double s = 0.0;
    for (int k = first; k < i; ++k) s += row[k - first] * b[k];
    b[i] = (b[i] - s) / f.diag[i];
  }
  for (int i = n - 1; i >= 0; --i) {
    b[i] /= f.diag[i];
    const double bi = b[i];
    if (bi == 0.0) continue;
    const int first = f.firstColumn(i);
    const double* row = f.env.data() + f.xenv[i];
    for (int k = first; k < i; ++k) b[k] -= row[k - first] * bi;
  }
}

std::vector<double> potentialsFor(const CondensedSystem& s, const double* u) {
  std::vector<double> phi(s.nphi(), 0.0);
  for (int c = 0; c < s.nc(); ++c)
    phi[s.couplingRow[c]] += s.couplingValue[c] * u[s.couplingColumn[c]];
  if (!phi.empty()) choleskySolve(s.phiFactor, phi.data());
  return phi;
}

std::vector<double> condensedStiffnessTimes(const CondensedSystem& s, const double* u) {
  std::vector<double> y(s.nu(), 0.0);
  multiplySymmetric(s.kuu, u, y.data());
  const std::vector<double> phi = potentialsFor(s, u);
  for (int c = 0; c < s.nc(); ++c)
    y[s.couplingColumn[c]] += s.couplingValue[c] * phi[s.couplingRow[c]];
  return y;
}

}  // namespace fem
