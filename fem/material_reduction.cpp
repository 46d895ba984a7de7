#include "fem/material_reduction.h"

#include <cmath>
#include <utility>

namespace fem {

MaterialKinds materialKinds(const MaterialInput& material) {
  MaterialKinds kinds;
  for (int k = 0; k < 6; ++k)
    if (material.MFLAG[k]) kinds.MKIND[kinds.NKIND++] = k + 1;
  return kinds;
}

RotatedMaterial rotateMaterial(const MaterialInput& m) {
  const double c = std::cos(m.angle), s = std::sin(m.angle);
  const double R[3][3] = {{c, 0, s}, {0, 1, 0}, {-s, 0, c}};
  const int pair[3][2] = {{1, 2}, {2, 0}, {0, 1}};  // Voigt 4, 5, 6
  double M[6][6];
  for (int i = 0; i < 3; ++i)
    for (int j = 0; j < 3; ++j) {
      const int i1 = pair[i][0], i2 = pair[i][1], j1 = pair[j][0], j2 = pair[j][1];
      M[i][j] = R[i][j] * R[i][j];
      M[i][j + 3] = 2.0 * R[i][j1] * R[i][j2];
      M[i + 3][j] = R[i1][j] * R[i2][j];
      M[i + 3][j + 3] = R[i1][j1] * R[i2][j2] + R[i1][j2] * R[i2][j1];
    }
  RotatedMaterial r{};
  double MC[6][6] = {};
  for (int i = 0; i < 6; ++i)
    for (int j = 0; j < 6; ++j)
      for (int k = 0; k < 6; ++k) MC[i][j] += M[i][k] * m.C[k][j];
  for (int i = 0; i < 6; ++i)
    for (int j = 0; j < 6; ++j)
      for (int k = 0; k < 6; ++k) r.C[i][j] += MC[i][k] * M[j][k];
  double Re[3][6] = {};
  for (int i = 0; i < 3; ++i)
    for (int j = 0; j < 6; ++j)
      for (int k = 0; k < 3; ++k) Re[i][j] += R[i][k] * m.e[k][j];
  for (int i = 0; i < 3; ++i)
    for (int j = 0; j < 6; ++j)
      for (int k = 0; k < 6; ++k) r.e[i][j] += Re[i][k] * M[j][k];
  double Reps[3][3] = {};
  for (int i = 0; i < 3; ++i)
    for (int j = 0; j < 3; ++j)
      for (int k = 0; k < 3; ++k) Reps[i][j] += R[i][k] * m.eps[k][j];
  for (int i = 0; i < 3; ++i)
    for (int j = 0; j < 3; ++j)
      for (int k = 0; k < 3; ++k) r.eps[i][j] += Reps[i][k] * R[j][k];
  return r;
}

namespace {

/// Inverts the n x n matrix a in place by Gauss-Jordan elimination with
/// partial pivoting. Returns false for a singular matrix.
bool invert(double a[4][4], int n) {
  double inv[4][4] = {};
  for (int i = 0; i < n; ++i) inv[i][i] = 1.0;
  for (int col = 0; col < n; ++col) {
    int p = col;
    for (int r = col + 1; r < n; ++r)
      if (std::fabs(a[r][col]) > std::fabs(a[p][col])) p = r;
    if (a[p][col] == 0.0) return false;
    for (int k = 0; k < n; ++k) {
      std::swap(a[p][k], a[col][k]);
      std::swap(inv[p][k], inv[col][k]);
    }
    const double d = a[col][col];
    for (int k = 0; k < n; ++k) {
      a[col][k] /= d;
      inv[col][k] /= d;
    }
    for (int r = 0; r < n; ++r) {
      if (r == col) continue;
      const double f = a[r][col];
      for (int k = 0; k < n; ++k) {
        a[r][k] -= f * a[col][k];
        inv[r][k] -= f * inv[col][k];
      }
    }
  }
  for (int i = 0; i < n; ++i)
    for (int j = 0; j < n; ++j) a[i][j] = inv[i][j];
  return true;
}

/// Plane stress: generalised symmetric matrix H over (strain 1..6, E 1..3),
/// H = [[C, -e^T], [-e, -eps]], so that H*(strain, E) = (sigma, -D).
/// Condensing the out-of-plane set b = (strain 2, 4, 6, E2) under H_b* = 0
/// gives H* = H_aa - H_ab H_bb^-1 H_ba over a = (strain 1, 3, 5, E1, E3).
ReducedMaterial planeStress(const RotatedMaterial& r) {
  double H[9][9] = {};
  for (int i = 0; i < 6; ++i)
    for (int j = 0; j < 6; ++j) H[i][j] = r.C[i][j];
  for (int k = 0; k < 3; ++k)
    for (int j = 0; j < 6; ++j) {
      H[6 + k][j] = -r.e[k][j];
      H[j][6 + k] = -r.e[k][j];
    }
  for (int k = 0; k < 3; ++k)
    for (int l = 0; l < 3; ++l) H[6 + k][6 + l] = -r.eps[k][l];
  const int a[5] = {0, 2, 4, 6, 8};
  // An elastic material (no coupling, no permittivity) has nothing to
  // condense in the field: only the three stresses are imposed then.
  int b[4] = {1, 3, 5, 7};
  int nb = 4;
  bool fieldDecoupled = true;
  for (int j = 0; j < 9; ++j) fieldDecoupled = fieldDecoupled && H[7][j] == 0.0;
  if (fieldDecoupled) nb = 3;
  double Hbb[4][4] = {};
  for (int i = 0; i < nb; ++i)
    for (int j = 0; j < nb; ++j) Hbb[i][j] = H[b[i]][b[j]];
  double Hs[5][5];
  if (!invert(Hbb, nb)) {
    for (int i = 0; i < 5; ++i)
      for (int j = 0; j < 5; ++j) Hs[i][j] = H[a[i]][a[j]];
  } else {
    for (int i = 0; i < 5; ++i)
      for (int j = 0; j < 5; ++j) {
        double sum = 0.0;
        for (int k = 0; k < nb; ++k)
          for (int l = 0; l < nb; ++l) sum += H[a[i]][b[k]] * Hbb[k][l] * H[b[l]][a[j]];
        Hs[i][j] = H[a[i]][a[j]] - sum;
      }
  }
  ReducedMaterial red;
  red.nstrain = 3;
  for (int i = 0; i < 3; ++i)
    for (int j = 0; j < 3; ++j) red.Cr[i][j] = Hs[i][j];
  for (int k = 0; k < 2; ++k)
    for (int j = 0; j < 3; ++j) red.er[k][j] = -Hs[3 + k][j];
  for (int k = 0; k < 2; ++k)
    for (int l = 0; l < 2; ++l) red.epsr[k][l] = -Hs[3 + k][3 + l];
  return red;
}

}  // namespace

ReducedMaterial reduceMaterial(const MaterialInput& material, Geometry geometry, int KPLANE) {
  const RotatedMaterial r = rotateMaterial(material);
  ReducedMaterial red;
  if (geometry == Geometry::Plane && KPLANE == 2) {
    red = planeStress(r);
  } else {
    const bool axis = geometry == Geometry::Axisymmetric;
    const int plane[3] = {0, 2, 4};
    const int axisym[4] = {0, 1, 2, 4};
    const int* cols = axis ? axisym : plane;
    red.nstrain = axis ? 4 : 3;
    const int fields[2] = {0, 2};
    for (int i = 0; i < red.nstrain; ++i)
      for (int j = 0; j < red.nstrain; ++j) red.Cr[i][j] = r.C[cols[i]][cols[j]];
    for (int k = 0; k < 2; ++k)
      for (int j = 0; j < red.nstrain; ++j) red.er[k][j] = r.e[fields[k]][cols[j]];
    for (int k = 0; k < 2; ++k)
      for (int l = 0; l < 2; ++l) red.epsr[k][l] = r.eps[fields[k]][fields[l]];
  }
  red.density = material.density;
  return red;
}

}  // namespace fem
