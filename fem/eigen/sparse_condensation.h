#pragma once
// The condensation of the potentials (fem/eigen/condensation.h) on the
// sparse path: the same split of the constrained system, with Kuu and Muu
// kept in sparse storage and the dielectric block Kφφ (positive definite,
// entered negated in the whole system) factorised by the sparse LDLᵀ after
// scaling to unit diagonal. No envelope is formed.
//
// The flag of the factorisation (CondensedSystem::choleskyFlag) is 1 when
// Kφφ is not positive definite: a negative pivot, or a pivot negligible
// against its diagonal (a potential fixed nowhere, as in a body with no
// grounded electrode). Such pivots are replaced by the library, so that the
// potentials of the mode shapes can still be formed, as on the envelope
// path.
#include <utility>
#include <vector>

#include "fem/eigen/condensation.h"
#include "fem/sparse_factorisation.h"
#include "fem/sparse_matrix.h"

namespace fem {

struct SparseBlocks {
  SparseSymmetricMatrix kuu;     ///< Kuu
  SparseSymmetricMatrix muu;     ///< Muu
  SparseLdlt phiFactor;          ///< LDLᵀ of Kφφ scaled to unit diagonal
  std::vector<double> phiScale;  ///< √|Kφφ_ii| (1 for a zero diagonal)
};

/// The split of the constrained stiffness `k` and mass `m` (one pattern) by
/// `roles`, electrode ties eliminated as in condense().
CondensedSystem condenseSparse(const SparseSymmetricMatrix& k, const SparseSymmetricMatrix& m,
                               const std::vector<EquationRole>& roles,
                               const std::vector<std::pair<int, int>>& ties = {});

/// phi := Kφφ⁻¹·phi (Nφ values) with the factor of `b`.
void solveDielectric(SparseBlocks& b, double* phi);

}  // namespace fem
