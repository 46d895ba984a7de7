// Envelope factorisations on hand-checked systems.
#include <gtest/gtest.h>

#include <cmath>
#include <random>

#include "fem/envelope_factorisation.h"

namespace {

using Dense = std::vector<std::vector<double>>;

/// Envelope of a dense symmetric matrix: each row from its first non-zero.
fem::EnvelopeMatrix fromDense(const Dense& a) {
  const int n = static_cast<int>(a.size());
  fem::EnvelopeMatrix m;
  m.NEQNS = n;
  m.XENV.assign(n + 1, 0);
  for (int i = 0; i < n; ++i) {
    int f = i;
    for (int j = 0; j < i; ++j)
      if (a[i][j] != 0.0) {
        f = j;
        break;
      }
    m.XENV[i + 1] = m.XENV[i] + (i - f);
  }
  m.ENV.assign(m.XENV[n], 0.0);
  m.DIAG.resize(n);
  for (int i = 0; i < n; ++i) {
    m.DIAG[i] = a[i][i];
    for (int j = m.first(i); j < i; ++j) m.at(i, j) = a[i][j];
  }
  return m;
}

struct Solution {
  std::vector<double> x;
  fem::SolveFlags flags;
  std::vector<double> pivots;
};

/// Scale, factorise, solve, unscale, as the harmonic programs do.
Solution solveWith(fem::FactorisationKind kind, const Dense& a, std::vector<double> b,
                   std::vector<double> sign) {
  fem::EnvelopeMatrix m = fromDense(a);
  const auto s = fem::scaleFactors(m.DIAG);
  fem::scaleEnvelope(m, b);
  auto f = fem::makeFactorisation(kind, sign);
  Solution out;
  out.flags.factor = f->factorise(m);
  f->solve(m, b, out.flags);
  for (std::size_t i = 0; i < b.size(); ++i) b[i] /= s[i];
  out.x = b;
  out.pivots = f->pivots();
  return out;
}

TEST(Factorisation, DiagonalMatrixGivesRhsOverDiagonal) {
  const Dense a = {{2, 0, 0, 0}, {0, -3, 0, 0}, {0, 0, 4, 0}, {0, 0, 0, 0.5}};
  const std::vector<double> b = {1, 2, 3, 4};
  for (auto kind : {fem::FactorisationKind::SignedSqrt, fem::FactorisationKind::Ldlt}) {
    const Solution r = solveWith(kind, a, b, {1, -1, 1, 1});
    for (int i = 0; i < 4; ++i) EXPECT_DOUBLE_EQ(r.x[i], b[i] / a[i][i]);
    EXPECT_EQ(r.flags.factor + r.flags.forward + r.flags.pivot + r.flags.back, 0);
  }
}

TEST(Factorisation, ZeroRightHandSideGivesZero) {
  const Dense a = {{4, 1, 0}, {1, 3, 1}, {0, 1, -2}};
  for (auto kind : {fem::FactorisationKind::SignedSqrt, fem::FactorisationKind::Ldlt}) {
    const Solution r = solveWith(kind, a, {0, 0, 0}, {1, 1, -1});
    EXPECT_EQ(r.x, (std::vector<double>{0, 0, 0}));
    EXPECT_EQ(r.flags.forward + r.flags.pivot + r.flags.back, 0);
  }
}

TEST(Factorisation, IndefiniteTwoByTwo) {
  const Dense a = {{1, 2}, {2, 1}};
  const Solution ldlt = solveWith(fem::FactorisationKind::Ldlt, a, {3, 3}, {1, 1});
  EXPECT_DOUBLE_EQ(ldlt.pivots[0], 1.0);
  EXPECT_DOUBLE_EQ(ldlt.pivots[1], -3.0);
  EXPECT_NEAR(ldlt.x[0], 1.0, 1e-15);
  EXPECT_NEAR(ldlt.x[1], 1.0, 1e-15);
  // The signed factorisation with the wrong fixed sign takes sqrt|-3| and
  // returns a vector that does not solve the system, reporting nothing.
  const Solution sgn = solveWith(fem::FactorisationKind::SignedSqrt, a, {3, 3}, {1, 1});
  EXPECT_EQ(sgn.flags.factor + sgn.flags.forward + sgn.flags.pivot + sgn.flags.back, 0);
  EXPECT_GT(std::fabs(sgn.x[0] - 1.0) + std::fabs(sgn.x[1] - 1.0), 0.1);
}

TEST(Factorisation, SignedReportsANegativeFirstPivot) {
  const Dense a = {{-1, 0.5}, {0.5, 2}};
  const Solution r = solveWith(fem::FactorisationKind::SignedSqrt, a, {1, 1}, {1, 1});
  EXPECT_EQ(r.flags.factor, 1);
}

TEST(Factorisation, LdltReportsAZeroPivotInThePivotStep) {
  const Dense a = {{1, 1}, {1, 1}};
  const Solution r = solveWith(fem::FactorisationKind::Ldlt, a, {1, 2}, {1, 1});
  EXPECT_EQ(r.flags.factor, 0);
  EXPECT_EQ(r.flags.pivot, 1);
}

/// A piezoelectric-like block system [K C; C^T -E] with a variable profile:
/// the signed factorisation with signs (+, -) and LDLT both solve it.
TEST(Factorisation, BlockIndefiniteSystemWithProfileMatchesDenseSolution) {
  std::mt19937 rng(7);
  std::uniform_real_distribution<double> u(-1.0, 1.0);
  const int n = 40;
  Dense a(n, std::vector<double>(n, 0.0));
  std::vector<double> sign(n);
  for (int i = 0; i < n; ++i) {
    sign[i] = (i % 3 == 2) ? -1.0 : 1.0;
    const int reach = 1 + (i * 7) % 6;
    for (int j = std::max(0, i - reach); j < i; ++j) a[i][j] = a[j][i] = 0.3 * u(rng);
  }
  for (int i = 0; i < n; ++i) {
    double row = 0;
    for (int j = 0; j < n; ++j) row += j == i ? 0.0 : std::fabs(a[i][j]);
    a[i][i] = sign[i] * (row + 1.0 + std::fabs(u(rng)));
  }
  std::vector<double> b(n);
  for (auto& v : b) v = u(rng);
  for (auto kind : {fem::FactorisationKind::SignedSqrt, fem::FactorisationKind::Ldlt}) {
    const Solution r = solveWith(kind, a, b, sign);
    for (int i = 0; i < n; ++i) {
      double res = -b[i];
      for (int j = 0; j < n; ++j) res += a[i][j] * r.x[j];
      EXPECT_NEAR(res, 0.0, 1e-12) << "row " << i;
    }
  }
}

TEST(Factorisation, ScalingDividesEachEntryByTheRootsOfItsTwoDiagonals) {
  // Entry (r, c) becomes (a_rc / sqrt|a_cc|) / sqrt|a_rr| and b_r becomes
  // b_r / sqrt|a_rr|: divisions, as the scaling is defined, to the last bit
  // (multiplying by reciprocals rounds differently for many of these).
  const int n = 8;
  Dense a(n, std::vector<double>(n, 0.0));
  std::vector<double> b(n);
  for (int i = 0; i < n; ++i) {
    a[i][i] = (i % 3 == 2 ? -1.0 : 1.0) * (3.0 + 7.3 * i * i);
    b[i] = 0.1 * (i + 1) - 0.37;
    for (int j = 0; j < i; ++j) a[i][j] = a[j][i] = 1.0 / (1.7 + i + 2.9 * j);
  }
  fem::EnvelopeMatrix m = fromDense(a);
  fem::scaleEnvelope(m, b);
  for (int i = 0; i < n; ++i) {
    const double si = std::sqrt(std::fabs(a[i][i]));
    EXPECT_EQ(m.DIAG[i], a[i][i] > 0 ? 1.0 : -1.0);
    EXPECT_EQ(b[i], (0.1 * (i + 1) - 0.37) / si) << "row " << i;
    for (int j = 0; j < i; ++j)
      EXPECT_EQ(m.at(i, j), a[i][j] / std::sqrt(std::fabs(a[j][j])) / si)
          << "entry " << i << ", " << j;
  }
}

TEST(Factorisation, LdltPivotSubtractsThePivotTimesTheSquaredEntry) {
  // D2 = a22 - D1 * l^2 with l = a21 / D1, the square formed first.
  for (const auto& [d1, a21] : {std::pair{0.7, 0.23}, {1.3, 0.41}, {-0.45, 1.7}, {0.3, 1.7}}) {
    fem::EnvelopeMatrix m = fromDense({{d1, a21}, {a21, 1.0}});
    std::vector<double> pivots;
    EXPECT_EQ(fem::factorLdlt(m, pivots), 0);
    const double l = a21 / d1;
    EXPECT_EQ(pivots[0], d1);
    EXPECT_EQ(m.at(1, 0), l);
    EXPECT_EQ(pivots[1], 1.0 - d1 * (l * l)) << d1 << ", " << a21;
  }
}

TEST(Envelope, IndexFromTheDofAdjacency) {
  // DOFs 0-1-2-3 in a path plus 0-3: with the identity order row 3 reaches
  // column 0. Widths 0, 1, 1, 3: XENV = 0, 0, 1, 2, 5.
  fem::Adjacency adj;
  adj.index = {0, 2, 4, 6, 8};
  adj.list = {1, 3, 0, 2, 1, 3, 0, 2};
  const std::vector<int> perm = {0, 1, 2, 3};
  int band = 0;
  EXPECT_EQ(fem::envelopeIndex(adj, perm, perm, &band), (std::vector<long long>{0, 0, 1, 2, 5}));
  EXPECT_EQ(band, 3);
  // Reversed order: new row i holds old DOF 3-i; same widths mirrored.
  const std::vector<int> rev = {3, 2, 1, 0};
  EXPECT_EQ(fem::envelopeIndex(adj, rev, rev), (std::vector<long long>{0, 0, 1, 2, 5}));
  // Order 0, 2, 1, 3: row 1 (old 2) has no lower neighbour, row 2 (old 1)
  // reaches 0, row 3 (old 3) reaches 0.
  const std::vector<int> mixed = {0, 2, 1, 3};
  EXPECT_EQ(fem::envelopeIndex(adj, mixed, mixed), (std::vector<long long>{0, 0, 0, 2, 5}));
}

}  // namespace
