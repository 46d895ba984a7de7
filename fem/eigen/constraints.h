#pragma once
// The boundary conditions of the eigenproblem: the conditions of the deck
// applied to the stiffness K and the mass M alike (a fixed equation loses its
// row and column in both, local frames rotate both, electrode members are
// tied to their master), and the role of every equation in the condensed
// problem. Prescribed values, loads and point forces do not enter the
// eigenproblem.
#include <vector>

#include "exchange/deck.h"
#include "fem/dof_numbering.h"
#include "fem/eigen/condensation.h"
#include "fem/eigen/mode_shapes.h"
#include "fem/envelope.h"
#include "fem/material_reduction.h"
#include "fem/sparse_matrix.h"

namespace fem {

struct ConstrainedPair {
  std::vector<EquationRole> roles;  ///< per equation
  ConstraintLayout layout;          ///< local frames and electrode members
};

/// Applies the conditions of `input` to K and M (same envelope index on
/// entry and on exit; the index may widen). A component of a local-frame
/// pair counts as fixed when the conditions cleared its row and column; the
/// master of an electrode group is the member that keeps the group's
/// couplings, the other members are tied to it.
ConstrainedPair applyEigenConditions(const exchange::SolverInput& input, const DofNumbering& dofs,
                                     const std::vector<int>& PERM, const std::vector<int>& INVP,
                                     Geometry geometry, EnvelopeMatrix& K, EnvelopeMatrix& M);
/// The same on sparse storage: K and M leave on one pattern (the union of
/// the entries the conditions added to either).
ConstrainedPair applyEigenConditions(const exchange::SolverInput& input, const DofNumbering& dofs,
                                     const std::vector<int>& PERM, const std::vector<int>& INVP,
                                     Geometry geometry, SparseSymmetricMatrix& K,
                                     SparseSymmetricMatrix& M);

}  // namespace fem
