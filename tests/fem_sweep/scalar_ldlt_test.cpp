// The envelope LDL^T over complex scalars solves complex symmetric systems:
// checked by the residual of random banded systems (real and complex),
// including indefinite ones with a zero first diagonal that the scaling
// leaves alone.
#include "fem/sweep/scalar_ldlt.h"

#include <gtest/gtest.h>

#include <complex>
#include <random>

namespace {

using cd = std::complex<double>;

template <class T>
T randomValue(std::mt19937& g);
template <>
double randomValue<double>(std::mt19937& g) {
  return std::uniform_real_distribution<double>(-1.0, 1.0)(g);
}
template <>
cd randomValue<cd>(std::mt19937& g) {
  std::uniform_real_distribution<double> d(-1.0, 1.0);
  return {d(g), d(g)};
}

/// Dense symmetric matrix with a random profile, its envelope copy, and
/// the backward error of the solution.
template <class T>
double residualOfRandomSystem(int n, unsigned seed, double diagonalShift, double scaleSpread) {
  std::mt19937 g(seed);
  std::vector<std::vector<T>> a(n, std::vector<T>(n, T(0)));
  std::vector<int> first(n);
  for (int i = 0; i < n; ++i) {
    first[i] = std::max(0, i - 1 - static_cast<int>(g() % 6));
    for (int j = first[i]; j < i; ++j) a[i][j] = a[j][i] = randomValue<T>(g);
    a[i][i] = randomValue<T>(g) + T(diagonalShift);
  }
  // Rows and columns in very different units, as forces against charges.
  for (int i = 0; i < n; ++i) {
    const double s = (i % 3 == 2) ? scaleSpread : 1.0;
    for (int j = 0; j < n; ++j) {
      a[i][j] *= s;
      a[j][i] *= s;
    }
  }
  fem::ScalarLdlt<T> f;
  std::vector<long long> xenv(n + 1, 0);
  for (int i = 0; i < n; ++i) xenv[i + 1] = xenv[i] + (i - first[i]);
  f.reshape(xenv);
  for (int i = 0; i < n; ++i) {
    f.DIAG[i] = a[i][i];
    for (int j = first[i]; j < i; ++j) f.ENV[xenv[i] + (j - first[i])] = a[i][j];
  }
  std::vector<T> b(n), x(n);
  for (int i = 0; i < n; ++i) b[i] = x[i] = randomValue<T>(g);
  EXPECT_EQ(f.factorise(), 0);
  f.solve(x);
  // Componentwise backward error: each row's residual against the size of
  // the terms it sums (the rows differ by many orders of magnitude).
  double worst = 0.0;
  for (int i = 0; i < n; ++i) {
    T s = T(0);
    double size = std::abs(b[i]);
    for (int j = 0; j < n; ++j) {
      s += a[i][j] * x[j];
      size += std::abs(a[i][j]) * std::abs(x[j]);
    }
    worst = std::max(worst, std::abs(s - b[i]) / size);
  }
  return worst;
}

TEST(ScalarLdlt, SolvesRandomComplexSymmetricSystems) {
  struct Case {
    int n;
    double shift, spread;
  };
  for (const Case& c : {Case{1, 2.0, 1.0}, Case{7, 0.0, 1.0}, Case{40, 3.0, 1e-9},
                        Case{120, 0.5, 1e-10}, Case{200, 4.0, 1e6}}) {
    for (unsigned seed = 1; seed <= 3; ++seed) {
      EXPECT_LT(residualOfRandomSystem<cd>(c.n, seed, c.shift, c.spread), 1e-12)
          << "n=" << c.n << " seed=" << seed;
      EXPECT_LT(residualOfRandomSystem<double>(c.n, seed, c.shift, c.spread), 1e-12)
          << "n=" << c.n << " seed=" << seed;
    }
  }
}

TEST(ScalarLdlt, ComplexSymmetricIsNotHermitian) {
  // A = [[1, j], [j, 1]]: symmetric, not Hermitian; A^-1 = [[1, -j], [-j, 1]] / 2.
  fem::ScalarLdlt<cd> f;
  f.reshape({0, 0, 1});
  f.DIAG = {cd(1), cd(1)};
  f.ENV = {cd(0, 1)};
  ASSERT_EQ(f.factorise(), 0);
  std::vector<cd> x = {cd(1), cd(0)};
  f.solve(x);
  EXPECT_NEAR(std::abs(x[0] - cd(0.5)), 0.0, 1e-15);
  EXPECT_NEAR(std::abs(x[1] - cd(0, -0.5)), 0.0, 1e-15);
}

}  // namespace
