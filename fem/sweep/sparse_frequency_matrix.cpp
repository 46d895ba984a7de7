#include "fem/sweep/sparse_frequency_matrix.h"

#include <cmath>
#include <limits>
#include <string>
#include <utility>

#include "fem/memory_budget.h"

namespace fem {
namespace {

/// Pivots at most this small are null: only a pivot that is exactly zero
/// (the envelope path's test) once the matrix is scaled.
constexpr double kZeroPivot = std::numeric_limits<double>::min();

/// The values of `a` in coordinate order; its storage is released.
std::vector<double> coordinateValues(SparseSymmetricMatrix& a) {
  std::vector<double> v;
  if (a.DIAG.empty()) return v;
  v.reserve(a.NEQNS + a.offDiagonal());
  for (int i = 0; i < a.NEQNS; ++i) {
    v.push_back(a.DIAG[i]);
    v.insert(v.end(), a.val.begin() + a.rowStart[i], a.val.begin() + a.rowStart[i + 1]);
  }
  a = SparseSymmetricMatrix{};
  return v;
}

}  // namespace

SparseFrequencyMatrix::SparseFrequencyMatrix(SparseSymmetricMatrix& K, SparseSymmetricMatrix& L,
                                             SparseSymmetricMatrix& M, std::vector<int> blocks)
    : blocks_(std::move(blocks)) {
  pattern_.NEQNS = K.NEQNS;
  pattern_.rowStart = K.rowStart;
  pattern_.col = K.col;
  k_ = coordinateValues(K);
  l_ = coordinateValues(L);
  m_ = coordinateValues(M);
}

double SparseFrequencyMatrix::workspaceBytes(bool complex) const {
  const double n = static_cast<double>(k_.size());
  return n * ((complex ? 16.0 : 8.0) + 8.0) + 8.0 * pattern_.NEQNS;
}

template <class T>
void SparseFrequencyMatrix::prepare(Workspace<T>& work) const {
  if (work.factor) return;
  checkMemoryFits(workspaceBytes(!std::is_same_v<T, double>),
                  "для разреженной матрицы системы из " + std::to_string(entries()) +
                      " элементов");
  work.values.resize(k_.size());
  work.scale.resize(pattern_.NEQNS);
  work.factor = std::make_unique<SparseFactorOf<T>>();
  work.factor->setBlocks(blocks_);
  work.factor->analyse(pattern_);
}

template <class T>
void SparseFrequencyMatrix::formScaled(double omega, Workspace<T>& work) const {
  const double w2 = omega * omega;
  const std::size_t size = k_.size();
  const double *k = k_.data(), *m = m_.data(), *l = l_.empty() ? nullptr : l_.data();
  T* a = work.values.data();
  for (std::size_t e = 0; e < size; ++e) a[e] = dynamicEntry(k[e], l ? l[e] : 0.0, m[e], w2, T());
  // Row i's diagonal sits at rowStart[i] + i, its stored columns follow.
  const int n = pattern_.NEQNS;
  double* s = work.scale.data();
  for (int i = 0; i < n; ++i) {
    s[i] = std::sqrt(std::abs(a[pattern_.rowStart[i] + i]));
    if (s[i] == 0.0) s[i] = 1.0;
  }
  for (int i = 0; i < n; ++i) {
    const long long diagonal = pattern_.rowStart[i] + i;
    a[diagonal] /= s[i] * s[i];
    for (long long e = pattern_.rowStart[i]; e < pattern_.rowStart[i + 1]; ++e)
      a[diagonal + 1 + (e - pattern_.rowStart[i])] /= s[pattern_.col[e]] * s[i];
  }
}

template <class T>
void SparseFrequencyMatrix::solve(double omega, Workspace<T>& work, std::vector<T>& x) const {
  prepare(work);
  formScaled(omega, work);
  work.factor->factoriseValues(work.values.data(), kZeroPivot);
  const int n = pattern_.NEQNS;
  for (int i = 0; i < n; ++i) x[i] /= work.scale[i];
  work.factor->solve(x.data(), 1);
  for (int i = 0; i < n; ++i) x[i] /= work.scale[i];
}

template void SparseFrequencyMatrix::solve(double, Workspace<double>&, std::vector<double>&) const;
template void SparseFrequencyMatrix::solve(double, Workspace<std::complex<double>>&,
                                           std::vector<std::complex<double>>&) const;

}  // namespace fem
