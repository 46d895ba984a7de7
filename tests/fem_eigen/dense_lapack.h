#pragma once
// Dense reference solutions for the eigen tests: LAPACK's generalised
// symmetric eigensolver, and a shift-invert operator over a dense LU
// factor, so that the Lanczos driver can be checked against dsygv.
#include <vector>

#include "fem/eigen/lanczos.h"

namespace fem_eigen_test {

/// Symmetric dense matrix, column-major, n × n.
struct Dense {
  int n = 0;
  std::vector<double> a;
  explicit Dense(int size = 0) : n(size), a(static_cast<size_t>(size) * size, 0.0) {}
  double& operator()(int i, int j) { return a[static_cast<size_t>(j) * n + i]; }
  double operator()(int i, int j) const { return a[static_cast<size_t>(j) * n + i]; }
};

/// All eigenvalues of A·x = λ·B·x (B positive definite), ascending; empty on failure.
std::vector<double> generalisedEigenvalues(const Dense& a, const Dense& b);

/// y = A·x for a dense matrix.
std::vector<double> multiply(const Dense& a, const double* x);

/// (A − σB)⁻¹ and B products over dense LU factors.
class DenseShiftInvert : public fem::ShiftInvertOperator {
 public:
  DenseShiftInvert(const Dense& a, const Dense& b, double sigma);
  int n() const override { return b_.n; }
  bool solveShifted(const double* x, double* y) override;
  void multiplyB(const double* x, double* y) override;
  bool factorised() const { return ok_; }

 private:
  Dense lu_;
  Dense b_;
  std::vector<int> pivots_;
  bool ok_ = false;
};

}  // namespace fem_eigen_test
