#pragma once
// Six-node (quadratic) piezoelectric triangle.
//
// Nodes: corners 1, 2, 3 counter-clockwise, then midsides of 1-2, 2-3, 3-1;
// sides straight. Shape functions in area coordinates: Ni = Li(2Li-1) at
// the corners, 4L1L2, 4L2L3, 4L3L1 at the midsides. Seven-point rule; the
// integration factor is |A|*w (plane) or |A|*r*w (axisymmetric, per radian).
//   Kuu = sum f B^T Cr B,  Kup = sum f B^T er^T Bphi,
//   Kpp = sum f Bphi^T epsr Bphi,  Muu = sum f rho N^T N.
// Output DOF order is node by node: (u, v) for NKIND 2, (u, v, phi) for
// NKIND 3; the stiffness holds -Kpp in the potential block and the mass has
// zero potential rows and columns.
#include "fem/material_reduction.h"

namespace fem {

struct ElementMatrices {
  int size = 0;  ///< 6 * NKIND
  double K[18][18];
  double M[18][18];
};

/// Density at a point (homogeneous materials: the material's density).
double densityAt(const ReducedMaterial& material, double x, double y);

/// Shape functions of the six nodes at area coordinates (l1, l2, l3).
void tri6Shape(double l1, double l2, double l3, double N[6]);

void tri6Matrices(const double x[6], const double y[6], const ReducedMaterial& material, int NKIND,
                  Geometry geometry, ElementMatrices& out);

}  // namespace fem
