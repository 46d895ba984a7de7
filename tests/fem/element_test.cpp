// Material reduction and six-node triangle matrices: properties that hold
// independently of the implementation.
#include <gtest/gtest.h>

#include <cmath>
#include <numbers>
#include <random>

#include "fem/rectangle_deck.h"
#include "fem/tri6_element.h"

namespace {

using fem::Geometry;

struct Triangle {
  double x[6], y[6];
};

Triangle triangle(double x1, double y1, double x2, double y2, double x3, double y3) {
  Triangle t{{x1, x2, x3, (x1 + x2) / 2, (x2 + x3) / 2, (x3 + x1) / 2},
             {y1, y2, y3, (y1 + y2) / 2, (y2 + y3) / 2, (y3 + y1) / 2}};
  return t;
}

fem::MaterialInput rotatedPzt(double angle) {
  fem::MaterialInput m = fem::pzt4();
  m.angle = angle;
  return m;
}

struct ElementCase {
  const char* name;
  Geometry geometry;
  int KPLANE;
  double angle;
  bool piezo;
};

class Element : public ::testing::TestWithParam<ElementCase> {
 protected:
  fem::ElementMatrices compute(const Triangle& t) {
    const auto& p = GetParam();
    const fem::MaterialInput m =
        p.piezo ? rotatedPzt(p.angle) : fem::isotropicElastic(2e11, 0.3, 7800);
    const auto red = fem::reduceMaterial(m, p.geometry, p.KPLANE);
    fem::ElementMatrices em;
    fem::tri6Matrices(t.x, t.y, red, p.piezo ? 3 : 2, p.geometry, em);
    return em;
  }
  int nk() const { return GetParam().piezo ? 3 : 2; }
};

const Triangle kTriangle = triangle(0.2, 0.1, 1.3, 0.4, 0.5, 1.2);

TEST_P(Element, StiffnessAndMassAreSymmetric) {
  const auto em = compute(kTriangle);
  EXPECT_EQ(em.size, 6 * nk());
  double scale = 0;
  for (int i = 0; i < em.size; ++i) scale = std::max(scale, std::fabs(em.K[i][i]));
  for (int i = 0; i < em.size; ++i)
    for (int j = 0; j < em.size; ++j) {
      EXPECT_NEAR(em.K[i][j], em.K[j][i], 1e-12 * scale);
      EXPECT_NEAR(em.M[i][j], em.M[j][i], 1e-14 * std::fabs(em.M[i][i] + em.M[j][j]) + 1e-300);
    }
}

TEST_P(Element, RigidMotionsAndPotentialShiftGiveNoForces) {
  const auto em = compute(kTriangle);
  std::vector<std::vector<double>> modes;
  const int n = nk();
  auto mode = [&](auto f) {
    std::vector<double> d(em.size, 0.0);
    for (int i = 0; i < 6; ++i) f(i, &d[n * i]);
    modes.push_back(d);
  };
  mode([](int, double* d) { d[1] = 1.0; });  // axial translation
  if (GetParam().geometry == Geometry::Plane) {
    mode([](int, double* d) { d[0] = 1.0; });
    mode([&](int i, double* d) { d[0] = -kTriangle.y[i], d[1] = kTriangle.x[i]; });
  }
  if (n == 3) mode([](int, double* d) { d[2] = 1.0; });
  double scale = 0;
  for (int i = 0; i < em.size; ++i) scale = std::max(scale, std::fabs(em.K[i][i]));
  for (const auto& d : modes)
    for (int i = 0; i < em.size; ++i) {
      double f = 0;
      for (int j = 0; j < em.size; ++j) f += em.K[i][j] * d[j];
      EXPECT_NEAR(f, 0.0, 1e-12 * scale);
    }
}

TEST_P(Element, PotentialBlockIsNegativeSemiDefinite) {
  if (!GetParam().piezo) GTEST_SKIP();
  const auto em = compute(kTriangle);
  std::mt19937 rng(3);
  std::uniform_real_distribution<double> u(-1, 1);
  for (int trial = 0; trial < 20; ++trial) {
    double phi[6], q = 0;
    for (double& p : phi) p = u(rng);
    for (int i = 0; i < 6; ++i)
      for (int j = 0; j < 6; ++j) q += phi[i] * em.K[3 * i + 2][3 * j + 2] * phi[j];
    EXPECT_LE(q, 1e-20);
  }
}

TEST_P(Element, MassSumsToDensityTimesAreaOrVolumePerRadian) {
  const auto em = compute(kTriangle);
  const double rho = GetParam().piezo ? 7500.0 : 7800.0;
  const double area = 0.5 * std::fabs((1.3 - 0.2) * (1.2 - 0.1) - (0.5 - 0.2) * (0.4 - 0.1));
  const double rc = (0.2 + 1.3 + 0.5) / 3;
  const double expected = rho * area * (GetParam().geometry == Geometry::Plane ? 1.0 : rc);
  double sumU = 0, sumPhi = 0;
  for (int i = 0; i < 6; ++i)
    for (int j = 0; j < 6; ++j) {
      sumU += em.M[nk() * i][nk() * j];
      if (nk() == 3)
        sumPhi += std::fabs(em.M[3 * i + 2][3 * j]) + std::fabs(em.M[3 * i][3 * j + 2]);
    }
  // The weights of the seven-point rule sum to 0.99999999.
  EXPECT_NEAR(sumU, expected, 2e-8 * expected);
  EXPECT_EQ(sumPhi, 0.0);
}

INSTANTIATE_TEST_SUITE_P(
    Kinds, Element,
    ::testing::Values(ElementCase{"PlaneElastic", Geometry::Plane, 0, 0.0, false},
                      ElementCase{"PlaneStressElastic", Geometry::Plane, 2, 0.0, false},
                      ElementCase{"PlanePiezo", Geometry::Plane, 0, 0.0, true},
                      ElementCase{"PlanePiezoRotated", Geometry::Plane, 0, 0.7, true},
                      ElementCase{"PlaneStressPiezoRotated", Geometry::Plane, 2, 0.4, true},
                      ElementCase{"AxisElastic", Geometry::Axisymmetric, 0, 0.0, false},
                      ElementCase{"AxisPiezoRotated", Geometry::Axisymmetric, 0, 1.1, true}),
    [](const auto& info) { return std::string(info.param.name); });

// Matrices of the right triangle (0,0), (1,0), (0,1), and of the same
// triangle moved and scaled by 2, against the integrals of the quadratic
// shape functions derived by hand (exact monomial integrals over the
// triangle): with C11 = c as the only elastic constant Kuu holds
// c * int(dNi/dx dNj/dx) in the u rows and nothing else, an isotropic
// permittivity eps gives -eps * int(grad Ni . grad Nj), e31 alone couples
// u to phi by e31 * int(dNi/dx dNj/dy), and the mass is
// rho * int(Ni Nj) = rho * A/180 * [6 -1 -1 0 -4 0; ...] (A = 1/2 here).
TEST(OneTriangle, MatchesTheHandDerivedIntegrals) {
  const double kx6[6][6] = {{3, 1, 0, -4, 0, 0},  {1, 3, 0, -4, 0, 0}, {0, 0, 0, 0, 0, 0},
                            {-4, -4, 0, 8, 0, 0}, {0, 0, 0, 0, 8, -8}, {0, 0, 0, 0, -8, 8}};
  const double lap6[6][6] = {{6, 1, 1, -4, 0, -4},   {1, 3, 0, -4, 0, 0},   {1, 0, 3, 0, 0, -4},
                             {-4, -4, 0, 16, -8, 0}, {0, 0, 0, -8, 16, -8}, {-4, 0, -4, 0, -8, 16}};
  const double m360[6][6] = {{6, -1, -1, 0, -4, 0},  {-1, 6, -1, 0, 0, -4},
                             {-1, -1, 6, -4, 0, 0},  {0, 0, -4, 32, 16, 16},
                             {-4, 0, 0, 16, 32, 16}, {0, -4, 0, 16, 16, 32}};
  // int(dNi/dx dNj/dy) * 6: the coupling of e31 (field 3, strain 11).
  const double kxy6[6][6] = {{3, 0, 1, 0, 0, -4},  {1, 0, -1, -4, 4, 0}, {0, 0, 0, 0, 0, 0},
                             {-4, 0, 0, 4, -4, 4}, {0, 0, 4, -4, 4, -4}, {0, 0, -4, 4, -4, 4}};
  fem::MaterialInput m;
  m.MFLAG = {true, true, false, true, false, false};
  m.density = 7500.0;
  m.C[0][0] = 1.5e11;
  m.e[2][0] = -5.2;
  for (int k = 0; k < 3; ++k) m.eps[k][k] = 8e-9;
  const auto red = fem::reduceMaterial(m, Geometry::Plane, 0);
  for (const double scale : {1.0, 2.0}) {
    const Triangle t = triangle(3.0, -1.0, 3.0 + scale, -1.0, 3.0, -1.0 + scale);
    fem::ElementMatrices em;
    fem::tri6Matrices(t.x, t.y, red, 3, Geometry::Plane, em);
    ASSERT_EQ(em.size, 18);
    const double area = 0.5 * scale * scale;
    for (int i = 0; i < 6; ++i)
      for (int j = 0; j < 6; ++j) {
        const double kuu = 1.5e11 * kx6[i][j] / 6, kpp = -8e-9 * lap6[i][j] / 6;
        const double mass = 7500.0 * area * m360[i][j] / 180;
        // The truncated seven-point constants are good to about 3e-8.
        EXPECT_NEAR(em.K[3 * i][3 * j], kuu, 1e-7 * 1.5e11) << i << ", " << j;
        EXPECT_NEAR(em.K[3 * i + 1][3 * j + 1], 0.0, 1e-7 * 1.5e11);
        EXPECT_NEAR(em.K[3 * i][3 * j + 1], 0.0, 1e-7 * 1.5e11);
        EXPECT_NEAR(em.K[3 * i + 2][3 * j + 2], kpp, 1e-7 * 8e-9) << i << ", " << j;
        EXPECT_NEAR(em.K[3 * i][3 * j + 2], -5.2 * kxy6[i][j] / 6, 1e-7 * 5.2) << i << ", " << j;
        EXPECT_EQ(em.K[3 * j + 2][3 * i], em.K[3 * i][3 * j + 2]);
        EXPECT_EQ(em.K[3 * i + 1][3 * j + 2], 0.0);
        EXPECT_NEAR(em.M[3 * i][3 * j], mass, 1e-7 * 7500.0 * area);
        EXPECT_NEAR(em.M[3 * i + 1][3 * j + 1], mass, 1e-7 * 7500.0 * area);
        EXPECT_EQ(em.M[3 * i][3 * j + 1], 0.0);
      }
  }
}

TEST(MaterialReduction, ZeroAngleKeepsTheConstants) {
  const fem::MaterialInput m = fem::pzt4();
  const auto r = fem::rotateMaterial(m);
  for (int i = 0; i < 6; ++i)
    for (int j = 0; j < 6; ++j) EXPECT_EQ(r.C[i][j], m.C[i][j]);
  for (int i = 0; i < 3; ++i)
    for (int j = 0; j < 6; ++j) EXPECT_EQ(r.e[i][j], m.e[i][j]);
}

TEST(MaterialReduction, IsotropicStiffnessIsUnchangedByRotation) {
  fem::MaterialInput m = fem::isotropicElastic(1e11, 0.25, 1000);
  m.angle = 0.83;
  const auto r = fem::rotateMaterial(m);
  for (int i = 0; i < 6; ++i)
    for (int j = 0; j < 6; ++j) EXPECT_NEAR(r.C[i][j], m.C[i][j], 1e-4);
}

TEST(MaterialReduction, QuarterTurnMovesThePolingAxisToAxis1) {
  // Poling along r: the radial field row must carry e33 at the radial strain
  // and e31 at the hoop and axial strains.
  const fem::MaterialInput m = rotatedPzt(std::numbers::pi / 2);
  const auto red = fem::reduceMaterial(m, Geometry::Axisymmetric, 0);
  EXPECT_NEAR(std::fabs(red.er[0][0]), 15.080, 1e-9);
  EXPECT_NEAR(std::fabs(red.er[0][1]), 5.203, 1e-9);
  EXPECT_NEAR(std::fabs(red.er[0][2]), 5.203, 1e-9);
  EXPECT_NEAR(std::fabs(red.er[1][3]), 12.718, 1e-9);  // shear rz with the axial field
  EXPECT_NEAR(red.Cr[0][0], 115.41e9, 1e-3);
  EXPECT_NEAR(red.Cr[3][3], 25.64e9, 1e-3);
  EXPECT_NEAR(red.epsr[0][0], 5.872e-9, 1e-21);
}

TEST(MaterialReduction, PlaneStressOfAnIsotropicSolid) {
  const double E = 2e11, nu = 0.3;
  const auto red = fem::reduceMaterial(fem::isotropicElastic(E, nu, 1), Geometry::Plane, 2);
  const double f = E / (1 - nu * nu);
  EXPECT_NEAR(red.Cr[0][0], f, 1e-6 * f);
  EXPECT_NEAR(red.Cr[0][1], nu * f, 1e-6 * f);
  EXPECT_NEAR(red.Cr[1][1], f, 1e-6 * f);
  EXPECT_NEAR(red.Cr[2][2], E / (2 * (1 + nu)), 1e-6 * f);
  EXPECT_NEAR(red.Cr[0][2], 0.0, 1e-6 * f);
}

TEST(MaterialReduction, PlaneStressOfPztCondensesTheOutOfPlaneStress) {
  // At zero angle only sigma22 = 0 couples: Cr_ij = C_ij - C_i2 C_2j / C22,
  // er_3j = e3j - e32 C2j / C22, epsr_33 = eps33 + e32^2 / C22.
  const fem::MaterialInput m = fem::pzt4();
  const auto red = fem::reduceMaterial(m, Geometry::Plane, 2);
  const double c22 = m.C[1][1];
  const int idx[2] = {0, 2};
  for (int a = 0; a < 2; ++a)
    for (int b = 0; b < 2; ++b) {
      const double exp = m.C[idx[a]][idx[b]] - m.C[idx[a]][1] * m.C[1][idx[b]] / c22;
      EXPECT_NEAR(red.Cr[a][b], exp, 1e-9 * c22);
    }
  EXPECT_NEAR(red.er[1][0], m.e[2][0] - m.e[2][1] * m.C[1][0] / c22, 1e-12);
  EXPECT_NEAR(red.er[1][1], m.e[2][2] - m.e[2][1] * m.C[1][2] / c22, 1e-12);
  EXPECT_NEAR(red.epsr[1][1], m.eps[2][2] + m.e[2][1] * m.e[2][1] / c22, 1e-20);
  EXPECT_NEAR(red.Cr[2][2], m.C[4][4], 1e-3);
}

}  // namespace
