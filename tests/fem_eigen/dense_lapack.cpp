#include "dense_lapack.h"

#include <algorithm>

extern "C" {
void dsygv_(const int* itype, const char* jobz, const char* uplo, const int* n, double* a,
            const int* lda, double* b, const int* ldb, double* w, double* work, const int* lwork,
            int* info, size_t, size_t);
void dgetrf_(const int* m, const int* n, double* a, const int* lda, int* ipiv, int* info);
void dgetrs_(const char* trans, const int* n, const int* nrhs, const double* a, const int* lda,
             const int* ipiv, double* b, const int* ldb, int* info, size_t);
}

namespace fem_eigen_test {

std::vector<double> generalisedEigenvalues(const Dense& a, const Dense& b) {
  Dense aa = a, bb = b;
  const int n = a.n, itype = 1;
  std::vector<double> w(n);
  const int lwork = std::max(1, 8 * n);
  std::vector<double> work(lwork);
  int info = 0;
  dsygv_(&itype, "N", "L", &n, aa.a.data(), &n, bb.a.data(), &n, w.data(), work.data(), &lwork,
         &info, 1, 1);
  if (info != 0) return {};
  return w;
}

std::vector<double> multiply(const Dense& a, const double* x) {
  std::vector<double> y(a.n, 0.0);
  for (int j = 0; j < a.n; ++j)
    for (int i = 0; i < a.n; ++i) y[i] += a(i, j) * x[j];
  return y;
}

DenseShiftInvert::DenseShiftInvert(const Dense& a, const Dense& b, double sigma)
    : lu_(a.n), b_(b), pivots_(a.n) {
  for (size_t k = 0; k < lu_.a.size(); ++k) lu_.a[k] = a.a[k] - sigma * b.a[k];
  int info = 0;
  const int n = a.n;
  dgetrf_(&n, &n, lu_.a.data(), &n, pivots_.data(), &info);
  ok_ = info == 0;
}

bool DenseShiftInvert::solveShifted(const double* x, double* y) {
  if (!ok_) return false;
  const int n = lu_.n, one = 1;
  std::copy(x, x + n, y);
  int info = 0;
  dgetrs_("N", &n, &one, lu_.a.data(), &n, pivots_.data(), y, &n, &info, 1);
  return info == 0;
}

void DenseShiftInvert::multiplyB(const double* x, double* y) {
  const std::vector<double> bx = multiply(b_, x);
  std::copy(bx.begin(), bx.end(), y);
}

}  // namespace fem_eigen_test
