// Condensation of the potentials and the shift-invert operator through the
// whole system, checked against dense LAPACK on random coupled systems.
#include "fem/eigen/condensation.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <random>

#include "dense_lapack.h"
#include "fem/eigen/shifted_operator.h"

namespace {

using fem::EnvelopeMatrix;
using fem::EquationRole;
using fem_eigen_test::Dense;

extern "C" void dposv_(const char* uplo, const int* n, const int* nrhs, double* a, const int* lda,
                       double* b, const int* ldb, int* info, size_t);

/// A coupled system [Kuu C; Cᵀ −Kφφ] with mass on the displacements only,
/// stored densely and as envelopes of a given band width. Dropped equations
/// keep only their diagonal, as after the boundary conditions.
struct CoupledSystem {
  Dense k, m;
  std::vector<EquationRole> roles;
  EnvelopeMatrix envK, envM;
};

CoupledSystem makeSystem(int n, int band, unsigned seed) {
  std::mt19937 gen(seed);
  std::uniform_real_distribution<double> u(-1.0, 1.0);
  CoupledSystem s{Dense(n), Dense(n), {}, {}, {}};
  for (int i = 0; i < n; ++i) {
    const int kind = i % 7;
    s.roles.push_back(kind == 2 || kind == 5 ? EquationRole::Potential
                      : kind == 6            ? EquationRole::Dropped
                                             : EquationRole::Displacement);
  }
  for (int i = 0; i < n; ++i)
    for (int j = std::max(0, i - band); j < i; ++j) {
      if (s.roles[i] == EquationRole::Dropped || s.roles[j] == EquationRole::Dropped) continue;
      const double v = u(gen);
      s.k(i, j) = s.k(j, i) = v;
      if (s.roles[i] == EquationRole::Displacement && s.roles[j] == EquationRole::Displacement)
        s.m(i, j) = s.m(j, i) = 0.1 * v;
    }
  for (int i = 0; i < n; ++i) {
    const bool pot = s.roles[i] == EquationRole::Potential;
    s.k(i, i) = pot ? -(4.0 + band) : 4.0 + 2.0 * band;  // dominant: Kuu, Kφφ positive
    s.m(i, i) = s.roles[i] == EquationRole::Displacement ? 1.0 + 0.2 * band : 0.0;
    if (pot)  // potential-potential entries enter negated
      for (int j = 0; j < i; ++j)
        if (s.roles[j] == EquationRole::Potential) s.k(i, j) = s.k(j, i) = -std::fabs(s.k(i, j));
  }
  std::vector<int> widths(n);
  for (int i = 0; i < n; ++i) widths[i] = std::min(i, band);
  s.envK = fem::envelopeWithWidths(widths);
  s.envM = fem::envelopeWithWidths(widths);
  for (int i = 0; i < n; ++i) {
    s.envK.DIAG[i] = s.k(i, i);
    s.envM.DIAG[i] = s.m(i, i);
    for (int j = i - widths[i]; j < i; ++j) {
      s.envK.at(i, j) = s.k(i, j);
      s.envM.at(i, j) = s.m(i, j);
    }
  }
  return s;
}

/// Dense K* = Kuu + C·Kφφ⁻¹·Cᵀ and Muu over the roles.
std::pair<Dense, Dense> denseCondensed(const CoupledSystem& s) {
  std::vector<int> us, ps;
  for (int i = 0; i < static_cast<int>(s.roles.size()); ++i) {
    if (s.roles[i] == EquationRole::Displacement) us.push_back(i);
    if (s.roles[i] == EquationRole::Potential) ps.push_back(i);
  }
  const int nu = us.size(), np = ps.size();
  Dense kpp(np), kstar(nu), muu(nu);
  for (int a = 0; a < np; ++a)
    for (int b = 0; b < np; ++b) kpp(a, b) = -s.k(ps[a], ps[b]);
  std::vector<double> ct(static_cast<size_t>(np) * nu);  // Cᵀ, column-major np × nu
  for (int b = 0; b < nu; ++b)
    for (int a = 0; a < np; ++a) ct[b * np + a] = s.k(ps[a], us[b]);
  std::vector<double> x = ct;
  int info = 0;
  if (np > 0) dposv_("L", &np, &nu, kpp.a.data(), &np, x.data(), &np, &info, 1);
  EXPECT_EQ(info, 0);
  for (int a = 0; a < nu; ++a)
    for (int b = 0; b < nu; ++b) {
      double v = s.k(us[a], us[b]);
      for (int p = 0; p < np; ++p) v += ct[a * np + p] * x[b * np + p];
      kstar(a, b) = v;
      muu(a, b) = s.m(us[a], us[b]);
    }
  return {kstar, muu};
}

struct SystemCase {
  int n;
  int band;
  int nev;
  int below;  ///< eigenvalues below the shift (σ midway between two of them)
};

class CondensationAgainstDense : public ::testing::TestWithParam<SystemCase> {};

TEST_P(CondensationAgainstDense, CondensedOperatorAndEigenvaluesMatchLapack) {
  const SystemCase c = GetParam();
  const CoupledSystem s = makeSystem(c.n, c.band, 5u + c.n);
  const fem::CondensedSystem cs = fem::condense(s.envK, s.envM, s.roles);
  EXPECT_EQ(cs.choleskyFlag, 0);
  const auto [kstar, muu] = denseCondensed(s);
  ASSERT_EQ(cs.nu(), kstar.n);

  // The condensed stiffness applied to unit vectors reproduces K*.
  for (int b = 0; b < cs.nu(); ++b) {
    std::vector<double> e(cs.nu(), 0.0);
    e[b] = 1.0;
    const std::vector<double> col = fem::condensedStiffnessTimes(cs, e.data());
    for (int a = 0; a < cs.nu(); ++a) EXPECT_NEAR(col[a], kstar(a, b), 1e-11 * kstar(b, b));
  }

  const std::vector<double> all = fem_eigen_test::generalisedEigenvalues(kstar, muu);
  ASSERT_FALSE(all.empty());
  const double sigma = c.below == 0 ? 0.0 : 0.5 * (all[c.below - 1] + all[c.below]);
  fem::CondensedShiftInvert op(s.envK, s.envM, sigma, cs.displacementEquations, cs.muu);
  fem::LanczosRequest request;
  request.nev = c.nev;
  request.ncv = std::min(cs.nu(), std::max(10, 2 * c.nev + 1));
  request.which = fem::SpectrumPart::LA;
  request.sigma = sigma;
  const fem::LanczosResult r = fem::solveShiftInvert(op, request);
  ASSERT_EQ(r.status, fem::LanczosResult::Status::Converged);
  ASSERT_EQ(r.converged, c.nev);
  std::vector<double> got = r.lambda;
  std::sort(got.begin(), got.end());
  std::vector<double> expected;
  for (double l : all)
    if (l > sigma) expected.push_back(l);
  ASSERT_GE(static_cast<int>(expected.size()), c.nev);
  for (int j = 0; j < c.nev; ++j) EXPECT_NEAR(got[j], expected[j], 1e-10 * expected[j]);

  // Each pair with its rebuilt potentials solves the whole coupled system:
  // K·x = λ·M·x in every row that is not dropped.
  for (int j = 0; j < r.converged; ++j) {
    const double* u = r.vectors.data() + static_cast<size_t>(j) * cs.nu();
    const std::vector<double> phi = fem::potentialsFor(cs, u);
    std::vector<double> x(c.n, 0.0);
    for (int k = 0; k < cs.nu(); ++k) x[cs.displacementEquations[k]] = u[k];
    for (int k = 0; k < cs.nphi(); ++k) x[cs.potentialEquations[k]] = phi[k];
    const std::vector<double> kx = fem_eigen_test::multiply(s.k, x.data());
    const std::vector<double> mx = fem_eigen_test::multiply(s.m, x.data());
    double scale = 0.0;
    for (double v : kx) scale = std::max(scale, std::fabs(v));
    for (int i = 0; i < c.n; ++i)
      if (s.roles[i] != EquationRole::Dropped) {
        EXPECT_NEAR(kx[i], r.lambda[j] * mx[i], 1e-9 * scale) << "pair " << j << " row " << i;
      }
  }
}

INSTANTIATE_TEST_SUITE_P(Systems, CondensationAgainstDense,
                         ::testing::Values(SystemCase{30, 4, 3, 0}, SystemCase{70, 9, 6, 5},
                                           SystemCase{120, 15, 4, 40}));

TEST(Cholesky, FlagsNonPositivePivotAndSolvesPositiveBlock) {
  // [4 2; 2 5] = L·Lᵀ with L = [2 0; 1 2]; solve for b = (8, 9) gives (1.375, 1.25).
  EnvelopeMatrix a = fem::envelopeWithWidths({0, 1});
  a.DIAG = {4.0, 5.0};
  a.ENV = {2.0};
  EXPECT_EQ(fem::choleskyInPlace(a), 0);
  EXPECT_DOUBLE_EQ(a.DIAG[0], 2.0);
  EXPECT_DOUBLE_EQ(a.DIAG[1], 2.0);
  std::vector<double> b{8.0, 9.0};
  fem::choleskySolve(a, b.data());
  EXPECT_NEAR(b[0], 1.375, 1e-15);
  EXPECT_NEAR(b[1], 1.25, 1e-15);

  EnvelopeMatrix indefinite = fem::envelopeWithWidths({0, 1});
  indefinite.DIAG = {1.0, 1.0};
  indefinite.ENV = {2.0};
  EXPECT_EQ(fem::choleskyInPlace(indefinite), 1);
}

TEST(Cholesky, SmallUnitsAreNotTreatedAsZero) {
  // Dielectric blocks in SI units are of order 1e-11: an exact zero test
  // keeps them, so the solve scales with the matrix.
  EnvelopeMatrix a = fem::envelopeWithWidths({0, 1});
  a.DIAG = {4e-17, 5e-17};
  a.ENV = {2e-17};
  EXPECT_EQ(fem::choleskyInPlace(a), 0);
  std::vector<double> b{8e-17, 9e-17};
  fem::choleskySolve(a, b.data());
  EXPECT_NEAR(b[0], 1.375, 1e-14);
  EXPECT_NEAR(b[1], 1.25, 1e-14);
}

}  // namespace
