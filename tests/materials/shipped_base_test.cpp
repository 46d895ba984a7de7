// The shipped materials base: the committed file matches its readable
// table, and the constants agree with independently known figures and with
// the symmetry of each material.
#include <gtest/gtest.h>

#include <array>
#include <cmath>
#include <fstream>
#include <iterator>
#include <map>

#include "materials/material_object.h"
#include "materials/materials_table.h"

using materials::MaterialRecord;

namespace {

const std::string kSourceDir = TORVIS_SOURCE_DIR;

std::vector<MaterialRecord> shippedTable() {
  const std::string name = kSourceDir + "/data/materials.txt";
  std::ifstream in(name);
  EXPECT_TRUE(in) << name;
  return materials::readMaterialsTable(in, name);
}

std::map<std::string, MaterialRecord> shippedByName() {
  std::map<std::string, MaterialRecord> byName;
  for (const MaterialRecord& r : shippedTable()) byName[r.Name] = r;
  return byName;
}

using Mat6 = std::array<std::array<double, 6>, 6>;

Mat6 elasticMatrix(const MaterialRecord& r) {
  Mat6 c{};
  for (int i = 0; i < 6; ++i)
    for (int j = 0; j < 6; ++j) c[i][j] = r.c(i, j);
  return c;
}

Mat6 multiply(const Mat6& a, const Mat6& b) {
  Mat6 p{};
  for (int i = 0; i < 6; ++i)
    for (int j = 0; j < 6; ++j)
      for (int k = 0; k < 6; ++k) p[i][j] += a[i][k] * b[k][j];
  return p;
}

/// Cholesky succeeds exactly for a symmetric positive definite matrix.
template <std::size_t N>
bool positiveDefinite(std::array<std::array<double, N>, N> a) {
  for (std::size_t j = 0; j < N; ++j) {
    for (std::size_t k = 0; k < j; ++k) a[j][j] -= a[j][k] * a[j][k];
    if (!(a[j][j] > 0)) return false;
    a[j][j] = std::sqrt(a[j][j]);
    for (std::size_t i = j + 1; i < N; ++i) {
      for (std::size_t k = 0; k < j; ++k) a[i][j] -= a[i][k] * a[j][k];
      a[i][j] /= a[j][j];
    }
  }
  return true;
}

// Tensor forms of the Voigt matrices, for rotating them.
constexpr int kVoigt[3][3] = {{0, 5, 4}, {5, 1, 3}, {4, 3, 2}};
using Rot = std::array<std::array<double, 3>, 3>;

/// The record's constants seen in axes rotated by R (x'_i = R_ij x_j).
MaterialRecord rotated(const MaterialRecord& r, const Rot& R) {
  MaterialRecord out = r;
  for (int i = 0; i < 3; ++i)
    for (int j = 0; j < 3; ++j)
      for (int k = 0; k < 3; ++k)
        for (int l = 0; l < 3; ++l) {
          double sum = 0;
          for (int p = 0; p < 3; ++p)
            for (int q = 0; q < 3; ++q)
              for (int s = 0; s < 3; ++s)
                for (int t = 0; t < 3; ++t)
                  sum += R[i][p] * R[j][q] * R[k][s] * R[l][t] * r.c(kVoigt[p][q], kVoigt[s][t]);
          out.c(kVoigt[i][j], kVoigt[k][l]) = sum;
        }
  for (int i = 0; i < 3; ++i)
    for (int k = 0; k < 3; ++k)
      for (int l = 0; l < 3; ++l) {
        double sum = 0;
        for (int p = 0; p < 3; ++p)
          for (int s = 0; s < 3; ++s)
            for (int t = 0; t < 3; ++t) sum += R[i][p] * R[k][s] * R[l][t] * r.e(p, kVoigt[s][t]);
        out.e(i, kVoigt[k][l]) = sum;
      }
  for (int i = 0; i < 3; ++i)
    for (int j = 0; j < 3; ++j) {
      double sum = 0;
      for (int p = 0; p < 3; ++p)
        for (int q = 0; q < 3; ++q) sum += R[i][p] * R[j][q] * r.eps(p, q);
      out.eps(i, j) = sum;
    }
  return out;
}

Rot aboutAxis3(double angle) {
  double c = std::cos(angle), s = std::sin(angle);
  return Rot{{{c, s, 0}, {-s, c, 0}, {0, 0, 1}}};
}

void expectSameConstants(const MaterialRecord& a, const MaterialRecord& b,
                         const std::string& what) {
  double cMax = 0, eMax = 0, epsMax = 0;
  for (double v : a.C) cMax = std::max(cMax, std::abs(v));
  for (double v : a.E) eMax = std::max(eMax, std::abs(v));
  for (double v : a.Eps) epsMax = std::max(epsMax, std::abs(v));
  for (int i = 0; i < 36; ++i) EXPECT_NEAR(a.C[i], b.C[i], 1e-12 * cMax) << what << " C " << i;
  for (int i = 0; i < 18; ++i) EXPECT_NEAR(a.E[i], b.E[i], 1e-12 * eMax) << what << " E " << i;
  for (int i = 0; i < 9; ++i)
    EXPECT_NEAR(a.Eps[i], b.Eps[i], 1e-12 * epsMax) << what << " Eps " << i;
}

}  // namespace

TEST(ShippedBase, CommittedFileMatchesTheTable) {
  std::ifstream in(kSourceDir + "/data/Materials.mb", std::ios::binary);
  ASSERT_TRUE(in);
  const std::string committed(std::istreambuf_iterator<char>(in), {});
  EXPECT_TRUE(committed == materials::encodeMaterialsBase(shippedTable()))
      << "data/Materials.mb is out of step with data/materials.txt; rebuild the base "
         "(target materials_base) and copy it over";
}

TEST(ShippedBase, HoldsTheExpectedMaterials) {
  const auto byName = shippedByName();
  const std::pair<const char*, int> expected[] = {
      {"Сталь", 0},  {"Алюминий", 0}, {"Латунь", 0},       {"PZT-4", 3},
      {"PZT-5A", 3}, {"PZT-5H", 3},   {"Ниобат лития", 2},
  };
  for (auto [name, type] : expected) {
    auto it = byName.find(name);
    ASSERT_NE(it, byName.end()) << name;
    const MaterialRecord& r = it->second;
    EXPECT_EQ(r.MaterialType, type) << name;
    EXPECT_FALSE(r.Deleted) << name;
    EXPECT_GT(r.Density, 1000.0) << name;
    EXPECT_FALSE(materials::isBlank(r)) << name;
    Mat6 c = elasticMatrix(r);
    for (int i = 0; i < 6; ++i)
      for (int j = 0; j < 6; ++j) EXPECT_EQ(c[i][j], c[j][i]) << name;
    EXPECT_TRUE(positiveDefinite(c)) << name << ": C is not positive definite";
    std::array<std::array<double, 3>, 3> eps{};
    for (int i = 0; i < 3; ++i)
      for (int j = 0; j < 3; ++j) eps[i][j] = r.eps(i, j);
    EXPECT_TRUE(positiveDefinite(eps)) << name << ": Eps is not positive definite";
  }
}

// Isotropic metals: the compliance S = C^-1 must be that of Hooke's law,
// S11 = 1/E, S12 = -nu/E, S44 = 2(1 + nu)/E, with E and nu as stored.
TEST(ShippedBase, IsotropicMetalsObeyHookesLaw) {
  const auto byName = shippedByName();
  for (const char* name : {"Сталь", "Алюминий", "Латунь"}) {
    const MaterialRecord& r = byName.at(name);
    const double E = r.YoungModulus * 1e10, nu = r.Poisson;
    Mat6 s{};
    for (int i = 0; i < 3; ++i)
      for (int j = 0; j < 3; ++j) s[i][j] = (i == j ? 1.0 : -nu) / E;
    for (int i = 3; i < 6; ++i) s[i][i] = 2 * (1 + nu) / E;
    Mat6 cs = multiply(elasticMatrix(r), s);
    for (int i = 0; i < 6; ++i)
      for (int j = 0; j < 6; ++j) EXPECT_NEAR(cs[i][j], i == j ? 1.0 : 0.0, 1e-12) << name;
  }
  EXPECT_EQ(byName.at("Сталь").YoungModulus, 21.0);  // 210 GPa
  EXPECT_EQ(byName.at("Сталь").Poisson, 0.3);
}

// Piezoceramics against the strain-charge data (s^E, d, eps^T) of Berlincourt,
// Curran and Jaffe: c^E s^E = I, e = d c^E and eps^S = eps^T - d c^E d^T.
TEST(ShippedBase, CeramicsAgreeWithTheirStrainChargeData) {
  struct Data {
    const char* name;
    double s11, s12, s13, s33, s44;  // 1e-12 m^2/N
    double d31, d33, d15;            // 1e-12 C/N
    double eps11T, eps33T;           // relative
  };
  const Data data[] = {
      {"PZT-4", 12.3, -4.05, -5.31, 15.5, 39.0, -123, 289, 496, 1475, 1300},
      {"PZT-5A", 16.4, -5.74, -7.22, 18.8, 47.5, -171, 374, 584, 1730, 1700},
      {"PZT-5H", 16.5, -4.78, -8.45, 20.7, 43.5, -274, 593, 741, 3130, 3400},
  };
  const auto byName = shippedByName();
  for (const Data& m : data) {
    const MaterialRecord& r = byName.at(m.name);
    Mat6 s{};
    s[0][0] = s[1][1] = m.s11;
    s[0][1] = s[1][0] = m.s12;
    s[0][2] = s[2][0] = s[1][2] = s[2][1] = m.s13;
    s[2][2] = m.s33;
    s[3][3] = s[4][4] = m.s44;
    s[5][5] = 2 * (m.s11 - m.s12);
    for (auto& row : s)
      for (double& v : row) v *= 1e-12;
    const Mat6 c = elasticMatrix(r);
    Mat6 cs = multiply(c, s);
    for (int i = 0; i < 6; ++i)
      for (int j = 0; j < 6; ++j)
        EXPECT_NEAR(cs[i][j], i == j ? 1.0 : 0.0, 2e-3) << m.name << " (c s)" << i << j;

    double d[3][6] = {};
    d[0][4] = d[1][3] = m.d15 * 1e-12;
    d[2][0] = d[2][1] = m.d31 * 1e-12;
    d[2][2] = m.d33 * 1e-12;
    double dc[3][6] = {};
    for (int i = 0; i < 3; ++i)
      for (int j = 0; j < 6; ++j)
        for (int k = 0; k < 6; ++k) dc[i][j] += d[i][k] * c[k][j];
    for (int i = 0; i < 3; ++i)
      for (int j = 0; j < 6; ++j)
        EXPECT_NEAR(r.e(i, j), dc[i][j], 2e-3 * 15.0) << m.name << " e" << i + 1 << j + 1;

    const double epsT[3] = {m.eps11T, m.eps11T, m.eps33T};
    for (int i = 0; i < 3; ++i)
      for (int j = 0; j < 3; ++j) {
        double dcd = 0;
        for (int k = 0; k < 6; ++k) dcd += dc[i][k] * d[j][k];
        double expected = (i == j ? epsT[i] * materials::kEpsilon0 : 0.0) - dcd;
        EXPECT_NEAR(r.eps(i, j), expected, 3e-3 * std::abs(r.eps(2, 2)))
            << m.name << " eps" << i + 1 << j + 1;
      }
  }
}

// Poled ceramics are transversely isotropic about axis 3: any rotation about
// it leaves C, e and eps unchanged (this checks c66 = (c11 - c12)/2 and the
// positions of e15, e24).
TEST(ShippedBase, CeramicsAreTransverselyIsotropic) {
  const auto byName = shippedByName();
  for (const char* name : {"PZT-4", "PZT-5A", "PZT-5H"}) {
    const MaterialRecord& r = byName.at(name);
    for (double angle : {0.3, 1.0, 2.5}) {
      MaterialRecord turned = rotated(r, aboutAxis3(angle));
      // c66 = (c11 - c12)/2 holds to the 4 digits of the table only.
      for (int i = 0; i < 36; ++i) EXPECT_NEAR(turned.C[i], r.C[i], 2e-4 * r.c(0, 0)) << name;
      for (int i = 0; i < 18; ++i) EXPECT_NEAR(turned.E[i], r.E[i], 1e-12 * 30) << name;
      for (int i = 0; i < 9; ++i) EXPECT_NEAR(turned.Eps[i], r.Eps[i], 1e-21) << name;
    }
  }
}

// Lithium niobate, class 3m: invariant under 120 degree turns about the
// optic axis x3 and under the mirror x1 -> -x1; a turn by 60 degrees is not a
// symmetry (it flips the signs of c14 and e22).
TEST(ShippedBase, LithiumNiobateHasTrigonalSymmetry) {
  const MaterialRecord r = shippedByName().at("Ниобат лития");
  const double third = 2.0 * std::acos(-1.0) / 3.0;
  expectSameConstants(r, rotated(r, aboutAxis3(third)), "120 degrees");
  expectSameConstants(r, rotated(r, aboutAxis3(2 * third)), "240 degrees");
  const Rot mirror{{{-1, 0, 0}, {0, 1, 0}, {0, 0, 1}}};
  expectSameConstants(r, rotated(r, mirror), "mirror normal to x1");

  MaterialRecord sixty = rotated(r, aboutAxis3(third / 2));
  EXPECT_NEAR(sixty.c(0, 3), -r.c(0, 3), 1e-6 * r.c(0, 0));
  EXPECT_NEAR(sixty.e(1, 1), -r.e(1, 1), 1e-9);
  // Warner, Onoe and Coquin's independent constants where they belong.
  EXPECT_EQ(r.c(0, 3), 0.09e11);
  EXPECT_EQ(r.e(1, 1), 2.5);
  EXPECT_EQ(r.e(0, 4), 3.7);
  EXPECT_EQ(r.e(2, 0), 0.2);
  EXPECT_EQ(r.e(2, 2), 1.3);
  EXPECT_NEAR(r.eps(0, 0) / materials::kEpsilon0, 44, 1e-12);
  EXPECT_NEAR(r.eps(2, 2) / materials::kEpsilon0, 29, 1e-12);
}
