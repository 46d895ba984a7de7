/*
 * Builds the stiffness and mass matrices of a six-node quadratic triangle, plane or axisymmetric,
 * with or without the electric potential. At each of seven quadrature points tri6Matrices takes
 * the shape functions from tri6Shape, forms their Cartesian derivatives from the constant
 * gradients of the area coordinates, and builds the strain matrix B. It accumulates separate Kuu,
 * Kup, Kpp and Muu blocks and then scatters them into out in node-by-node DOF order. Material data
 * come from ReducedMaterial's Cr, er and epsr and, through densityAt, its density.
 */
#include "fem/tri6_element.h"

#include <cmath>
#include <cstring>

namespace fem {
namespace {

// Seven-point rule with the constants as the element has always used them.
constexpr double kPoints[7][4] = {
    {0.3333333333333, 0.3333333333333, 0.3333333333333, 0.225},
    {0.05971587, 0.47014206, 0.47014206, 0.13239415},
    {0.47014206, 0.05971587, 0.47014206, 0.13239415},
    {0.47014206, 0.47014206, 0.05971587, 0.13239415},
    {0.79742699, 0.10128651, 0.10128651, 0.12593918},
    {0.10128651, 0.79742699, 0.10128651, 0.12593918},
    {0.10128651, 0.10128651, 0.79742699, 0.12593918},
};

}  // namespace

// The point coordinates are ignored, so the density is uniform over the element.
double densityAt(const ReducedMaterial& material, double, double) {
  return material.density;
}

// Each corner function is 1 at its corner and 0 at the other nodes: at node 1, (1,0,0) gives N =
// {1,0,0,0,0,0}, and at the 1-2 midside, (0.5,0.5,0) gives N[3] = 1 with all corner values 0.
void tri6Shape(double l1, double l2, double l3, double N[6]) {
  N[0] = l1 * (2 * l1 - 1);
  N[1] = l2 * (2 * l2 - 1);
  N[2] = l3 * (2 * l3 - 1);
  N[3] = 4 * l1 * l2;
  N[4] = 4 * l2 * l3;
  N[5] = 4 * l3 * l1;
}

void tri6Matrices(const double x[6], const double y[6], const ReducedMaterial& mat, int NKIND,
                  Geometry geometry, ElementMatrices& out) {
  const bool axis = geometry == Geometry::Axisymmetric;
  // Strain rows: 4 about the axis (radial, hoop, axial, shear) and 3 in the plane (x, y, shear).
  const int ns = axis ? 4 : 3;
  out.size = 6 * NKIND;
  // Both 18x18 arrays are cleared whatever size is, so the potential rows and columns of M stay
  // zero.
  std::memset(out.K, 0, sizeof out.K);
  std::memset(out.M, 0, sizeof out.M);
  double Kuu[12][12] = {}, Kup[12][6] = {}, Kpp[6][6] = {}, Muu[12][12] = {};

  // a2 is twice the signed area, positive for counter-clockwise corners. The gradients divide by
  // the signed value, so they are right for either orientation, while area uses the magnitude.
  // Only the corners enter, and they must not be collinear.
  const double a2 = (x[0] - x[2]) * (y[1] - y[2]) + (x[1] - x[2]) * (y[2] - y[0]);
  const double area = std::fabs(a2) * 0.5;
  const double dl1x = (y[1] - y[2]) / a2, dl2x = (y[2] - y[0]) / a2;
  const double dl1y = (x[2] - x[1]) / a2, dl2y = (x[0] - x[2]) / a2;
  // L3 = 1 - L1 - L2, so its gradient is minus the sum of the other two.
  const double dl3x = -dl1x - dl2x, dl3y = -dl1y - dl2y;

  for (const auto& p : kPoints) {
    const double l1 = p[0], l2 = p[1], l3 = p[2];
    // xp is the radius in the axisymmetric case. The quadrature points lie inside the triangle, so
    // the hoop term N/xp stays finite even when a side lies on the axis.
    const double xp = l1 * x[0] + l2 * x[1] + (1.0 - l1 - l2) * x[2];
    const double yp = l1 * y[0] + l2 * y[1] + (1.0 - l1 - l2) * y[2];
    // Integration factor |A| w, or |A| r w about the axis, in that order.
    const double f = axis ? area * xp * p[3] : area * p[3];
    double N[6];
    tri6Shape(l1, l2, l3, N);
    // Chain rule through the area coordinates. For corner 1, N = L1(2L1-1) gives dN/dL1 = 4L1-1,
    // which is then multiplied by dL1/dx.
    const double dx[6] = {(4 * l1 - 1) * dl1x,         (4 * l2 - 1) * dl2x,
                          (4 * l3 - 1) * dl3x,         4 * (l2 * dl1x + l1 * dl2x),
                          4 * (l3 * dl2x + l2 * dl3x), 4 * (l1 * dl3x + l3 * dl1x)};
    const double dy[6] = {(4 * l1 - 1) * dl1y,         (4 * l2 - 1) * dl2y,
                          (4 * l3 - 1) * dl3y,         4 * (l2 * dl1y + l1 * dl2y),
                          4 * (l3 * dl2y + l2 * dl3y), 4 * (l1 * dl3y + l3 * dl1y)};
    // Columns are the u and v of each node at 2i and 2i+1; rows not used by the geometry stay
    // zero.
    double B[4][12] = {};
    for (int i = 0; i < 6; ++i) {
      const int u = 2 * i, v = 2 * i + 1;
      if (axis) {
        B[0][u] = dx[i];
        B[1][u] = N[i] / xp;
        B[2][v] = dy[i];
        B[3][u] = dy[i];
        B[3][v] = dx[i];
      } else {
        B[0][u] = dx[i];
        B[1][v] = dy[i];
        B[2][u] = dy[i];
        B[2][v] = dx[i];
      }
    }
    // CB = Cr * B, EB = er * B (2 x 12)
    double CB[4][12] = {}, EB[2][12] = {};
    // Only the first ns rows and columns of Cr and the first ns columns of er are read.
    for (int r = 0; r < ns; ++r)
      for (int c = 0; c < 12; ++c) {
        double s = 0.0;
        for (int k = 0; k < ns; ++k) s += mat.Cr[r][k] * B[k][c];
        CB[r][c] = s;
      }
    for (int r = 0; r < 2; ++r)
      for (int c = 0; c < 12; ++c) {
        double s = 0.0;
        for (int k = 0; k < ns; ++k) s += mat.er[r][k] * B[k][c];
        EB[r][c] = s;
      }
    for (int i = 0; i < 12; ++i)
      for (int j = 0; j < 12; ++j) {
        double s = 0.0;
        for (int k = 0; k < ns; ++k) s += B[k][i] * CB[k][j];
        Kuu[i][j] += f * s;
      }
    const double rho = densityAt(mat, xp, yp);
    // The same scalar mass goes on the u-u and v-v entries, with no u-v coupling.
    for (int i = 0; i < 6; ++i)
      for (int j = 0; j < 6; ++j) {
        const double m = f * rho * N[i] * N[j];
        Muu[2 * i][2 * j] += m;
        Muu[2 * i + 1][2 * j + 1] += m;
      }
    // With NKIND 2 the potential blocks are left zero and never scattered.
    if (NKIND == 3) {
      const double* gp[2] = {dx, dy};
      for (int i = 0; i < 12; ++i)
        for (int j = 0; j < 6; ++j) Kup[i][j] += f * (EB[0][i] * dx[j] + EB[1][i] * dy[j]);
      for (int i = 0; i < 6; ++i)
        for (int j = 0; j < 6; ++j) {
          double s = 0.0;
          for (int k = 0; k < 2; ++k)
            for (int l = 0; l < 2; ++l) s += gp[k][i] * mat.epsr[k][l] * gp[l][j];
          Kpp[i][j] += f * s;
        }
    }
  }

  // Scatter into node-by-node order.
  const int nk = NKIND;
  for (int i = 0; i < 6; ++i)
    for (int j = 0; j < 6; ++j) {
      for (int a = 0; a < 2; ++a)
        for (int b = 0; b < 2; ++b) {
          // For NKIND 3, node 1 maps u, v and phi to DOFs 3, 4 and 5; for NKIND 2, u and v go to 2
          // and 3.
          out.K[nk * i + a][nk * j + b] = Kuu[2 * i + a][2 * j + b];
          out.M[nk * i + a][nk * j + b] = Muu[2 * i + a][2 * j + b];
        }
      if (nk == 3) {
        for (int a = 0; a < 2; ++a) {
          out.K[3 * i + a][3 * j + 2] = Kup[2 * i + a][j];
          // Kup is written to both off-diagonal blocks, so K stays symmetric; Kpp goes in with a
          // negative sign.
          out.K[3 * j + 2][3 * i + a] = Kup[2 * i + a][j];
        }
        out.K[3 * i + 2][3 * j + 2] = -Kpp[i][j];
      }
    }
}

}  // namespace fem
