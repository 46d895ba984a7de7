#pragma once
// Rotation of a material about axis 2 and reduction to the in-plane problem.
//
// Rotation by alpha: R = [[c,0,s],[0,1,0],[-s,0,c]], M the 6x6 stress
// transformation of R (Voigt pairs 23, 31, 12); C' = M C M^T, e' = R e M^T,
// eps' = R eps R^T.
// Plane strain (KPLANE != 2): rows/columns 1, 3, 5 of C', rows 1, 3 and
// columns 1, 3, 5 of e', rows/columns 1, 3 of eps'.
// Plane stress (KPLANE == 2): sigma22 = sigma23 = sigma12 = 0 and D2 = 0 are
// imposed and strain22, gamma23, gamma12, E2 condensed out.
// Axisymmetric: strains (rr, tt, zz, rz) are Voigt 1, 2, 3, 5 and the radial
// field is row 1: Cr rows/columns 1, 2, 3, 5 of C', er rows 1, 3 with those
// columns of e', epsr rows/columns 1, 3 of eps'.
#include "fem/materials.h"

namespace fem {

enum class Geometry { Plane, Axisymmetric };

struct RotatedMaterial {
  double C[6][6];
  double e[3][6];
  double eps[3][3];
};

RotatedMaterial rotateMaterial(const MaterialInput& material);

ReducedMaterial reduceMaterial(const MaterialInput& material, Geometry geometry, int KPLANE);

}  // namespace fem
