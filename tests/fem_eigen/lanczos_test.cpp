// The shift-invert Lanczos driver checked against LAPACK's dense
// generalised eigensolver on small random symmetric pencils.
#include "fem/eigen/lanczos.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <random>

#include "dense_lapack.h"

namespace {

using fem::LanczosRequest;
using fem::LanczosResult;
using fem::SpectrumPart;
using fem_eigen_test::Dense;

/// A random symmetric positive definite matrix with a spread spectrum.
Dense randomSpd(int n, unsigned seed, double diagonal) {
  std::mt19937 gen(seed);
  std::uniform_real_distribution<double> u(-1.0, 1.0);
  Dense g(n);
  for (double& v : g.a) v = u(gen);
  Dense a(n);
  for (int i = 0; i < n; ++i)
    for (int j = 0; j < n; ++j) {
      double s = 0.0;
      for (int k = 0; k < n; ++k) s += g(k, i) * g(k, j);
      a(i, j) = s + (i == j ? diagonal * (1 + i) : 0.0);
    }
  return a;
}

struct PencilCase {
  int n;
  int nev;
  SpectrumPart which;
  int below;  ///< eigenvalues below the shift: σ lies midway between two of them
};

class LanczosAgainstDsygv : public ::testing::TestWithParam<PencilCase> {};

TEST_P(LanczosAgainstDsygv, RitzPairsMatchDenseEigenvaluesAndSolvePencil) {
  const PencilCase c = GetParam();
  const Dense a = randomSpd(c.n, 11u + c.n, 5.0);
  const Dense b = randomSpd(c.n, 97u + c.n, 1.0);
  const std::vector<double> all = fem_eigen_test::generalisedEigenvalues(a, b);
  ASSERT_EQ(static_cast<int>(all.size()), c.n);

  const double sigma = c.below == 0 ? 0.0 : 0.5 * (all[c.below - 1] + all[c.below]);
  fem_eigen_test::DenseShiftInvert op(a, b, sigma);
  ASSERT_TRUE(op.factorised());
  LanczosRequest request;
  request.nev = c.nev;
  request.ncv = std::min(c.n, std::max(10, 2 * c.nev + 1));
  request.tol = 0.0;
  request.which = c.which;
  request.sigma = sigma;
  const LanczosResult r = fem::solveShiftInvert(op, request);
  ASSERT_EQ(r.status, LanczosResult::Status::Converged);
  ASSERT_EQ(r.converged, c.nev);

  // The wanted set from the dense spectrum: nearest to σ ("LM" of OP) or
  // nearest above σ ("LA" of OP, largest 1/(λ − σ)).
  std::vector<double> expected;
  if (c.which == SpectrumPart::LA) {
    for (double l : all)
      if (l > sigma) expected.push_back(l);
  } else {
    expected = all;
    std::sort(expected.begin(), expected.end(),
              [&](double x, double y) { return std::fabs(x - sigma) < std::fabs(y - sigma); });
  }
  expected.resize(c.nev);
  std::sort(expected.begin(), expected.end());
  std::vector<double> got = r.lambda;
  std::sort(got.begin(), got.end());
  for (int j = 0; j < c.nev; ++j) EXPECT_NEAR(got[j], expected[j], 1e-10 * std::fabs(expected[j]));

  // Defining property of each pair: A·x − λ·B·x ≈ 0, and xᵀ·B·x = 1.
  for (int j = 0; j < r.converged; ++j) {
    const double* x = r.vectors.data() + static_cast<size_t>(j) * c.n;
    const std::vector<double> ax = fem_eigen_test::multiply(a, x);
    const std::vector<double> bx = fem_eigen_test::multiply(b, x);
    double res = 0.0, scale = 0.0, xbx = 0.0;
    for (int i = 0; i < c.n; ++i) {
      res = std::max(res, std::fabs(ax[i] - r.lambda[j] * bx[i]));
      scale = std::max(scale, std::fabs(ax[i]));
      xbx += x[i] * bx[i];
    }
    EXPECT_LT(res, 1e-9 * scale) << "pair " << j;
    EXPECT_NEAR(xbx, 1.0, 1e-10);
    EXPECT_LT(r.residuals[j], 1e-9);
  }
  EXPECT_GT(r.opCount, 0);
}

INSTANTIATE_TEST_SUITE_P(Pencils, LanczosAgainstDsygv,
                         ::testing::Values(PencilCase{12, 3, SpectrumPart::LM, 0},
                                           PencilCase{30, 3, SpectrumPart::LA, 0},
                                           PencilCase{40, 6, SpectrumPart::LA, 7},
                                           PencilCase{40, 6, SpectrumPart::LM, 20},
                                           PencilCase{60, 12, SpectrumPart::LA, 30}));

/// An operator whose solve always fails, as after a zero pivot.
class FailingSolve : public fem::ShiftInvertOperator {
 public:
  int n() const override { return 20; }
  bool solveShifted(const double*, double*) override { return false; }
  void multiplyB(const double* x, double* y) override { std::copy(x, x + 20, y); }
};

TEST(LanczosFailures, ReportedAsStatusNotThrown) {
  FailingSolve failing;
  LanczosRequest request;
  EXPECT_EQ(fem::solveShiftInvert(failing, request).status, LanczosResult::Status::SolveFailed);

  const Dense a = randomSpd(8, 3, 5.0), b = randomSpd(8, 4, 1.0);
  fem_eigen_test::DenseShiftInvert op(a, b, 0.0);
  struct Bad {
    int nev, ncv;
  };
  // NEV must be below NCV, and NCV at most n: the library rejects both.
  for (Bad bad : {Bad{10, 10}, Bad{3, 10}}) {
    request.nev = bad.nev;
    request.ncv = bad.ncv;
    const LanczosResult r = fem::solveShiftInvert(op, request);
    EXPECT_EQ(r.status, LanczosResult::Status::SaupdError) << bad.nev << " " << bad.ncv;
    EXPECT_LT(r.info, 0);
  }
}

/// An identity pencil of `size` unknowns that must never be applied.
class UntouchedOperator : public fem::ShiftInvertOperator {
 public:
  explicit UntouchedOperator(int size) : size_(size) {}
  int n() const override { return size_; }
  bool solveShifted(const double*, double*) override {
    ADD_FAILURE() << "solve requested";
    return false;
  }
  void multiplyB(const double*, double*) override { ADD_FAILURE() << "product requested"; }

 private:
  int size_;
};

// More values than unknowns on a large model (NEV 300,000, NCV = N =
// 200,000): the library refuses the request (info -3) before any work, and
// no basis of N × NCV values (320 GB here) is allocated for it.
TEST(LanczosFailures, RefusedRequestAllocatesNoBasis) {
  UntouchedOperator op(200000);
  LanczosRequest request;
  request.nev = 300000;
  request.ncv = 200000;
  LanczosResult r;
  ASSERT_NO_THROW(r = fem::solveShiftInvert(op, request));
  EXPECT_EQ(r.status, LanczosResult::Status::SaupdError);
  EXPECT_EQ(r.info, -3);
}

}  // namespace
