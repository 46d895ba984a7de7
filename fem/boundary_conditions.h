#pragma once
// Boundary conditions on the dynamic matrix (the step the run log calls
// BAUND), in this order:
//  1. edge conditions of every triangle with a boundary flag: prescribed
//     displacements (normal/tangential pair turned into u or v) and potential;
//     normal stress, tangential stress and surface charge integrated against
//     the element's shape functions with the six-point Gauss rule (weighted
//     by r in axisymmetric geometry);
//     (u and v of a node with a local-frame node condition are left to
//     that condition);
//  2. node conditions in file order: forces, prescribed u/v, or a support in
//     the local frame (c, s) of the normal, for which the node's two
//     equations are replaced by e_n = c*e_u + s*e_v, e_t = -s*e_u + c*e_v;
//  3. the accumulated edge loads onto every equation without a prescribed
//     value (rotated into the local frame where the node has one);
//  4. electrode groups: all potential equations of a group's edges share one
//     unknown potential; the master equation sums the members' equations.
// Fixing equation q to w clears its row and column, keeps a_qq, sets
// RHS(q) = a_qq*w and moves a_jq*w to the right-hand side of the other rows.
// Value pairs along an edge are interpolated by the position (fraction of
// arc length) along the geometry edge, from its start vertex.
// Local supports and electrodes widen the envelope; the widened envelope must
// fit in `capacity` entries or an InputError (memory scheme) is thrown.
#include <vector>

#include "exchange/deck_tables.h"
#include "fem/dof_numbering.h"
#include "fem/envelope.h"
#include "fem/material_reduction.h"
#include "fem/mesh.h"
#include "fem/sparse_matrix.h"

namespace fem {

/// A node solved in its local frame: equation q (u; q+1 is v), cos, sin.
struct RotatedSupport {
  int q = 0;
  double c = 1.0, s = 0.0;
};

struct BoundaryInput {
  const Mesh& mesh;
  const std::vector<MaterialInput>& materials;
  const DofNumbering& dofs;
  const std::vector<int>& INVP;
  const exchange::Conditions& conditions;
  Geometry geometry = Geometry::Plane;
  long long capacity = 0;  ///< largest envelope size allowed
  int KENV = 1;            ///< memory scheme, for the message when it is exceeded
};

struct BoundaryOutput {
  std::vector<RotatedSupport> rotated;
  std::vector<int> FIXED;  ///< 0 free, 1 prescribed, 111 rotated pair, g+1 electrode g
};

/// Applies all conditions to A (dynamic matrix, may be widened) and RHS.
BoundaryOutput applyBoundaryConditions(const BoundaryInput& in, EnvelopeMatrix& A,
                                       std::vector<double>& RHS);
/// The same on sparse storage (entries are added where a condition needs
/// them; `capacity` does not apply).
BoundaryOutput applyBoundaryConditions(const BoundaryInput& in, SparseSymmetricMatrix& A,
                                       std::vector<double>& RHS);

/// Position (0 at the geometry start vertex, 1 at its end) of node a and
/// node b of every mesh edge that carries a boundary record, by arc length
/// along the chain of mesh edges of the same record. Edges that cannot be
/// reached from the start vertex get 0 at a and 1 at b.
std::vector<std::array<double, 2>> edgePositions(const Mesh& mesh,
                                                 const exchange::Conditions& conditions);

}  // namespace fem
