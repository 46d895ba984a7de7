#pragma once
// Static condensation of the electric potentials for the eigenproblem.
//
// The constrained system of a piezoelectric body has the block form
//     [ Kuu   C  ] [u]       [ Muu 0 ] [u]
//     [ Cᵀ  −Kφφ ] [φ]  = λ · [ 0   0 ] [φ]
// with Kφφ positive definite (the dielectric block enters the assembled
// matrix negated). The potentials carry no mass, so φ = Kφφ⁻¹·Cᵀ·u and the
// problem for the free displacements is (Kuu + C·Kφφ⁻¹·Cᵀ)·u = λ·Muu·u.
//
// The split is made on the whole constrained system (all matrices indexed by
// equation, 0-based): every equation gets a role; the displacement part and
// the potential part keep the order of the equations. On the envelope path
// Kuu, Muu and the Cholesky factor of Kφφ are stored as envelopes of their
// own; on the sparse path Kuu and Muu are kept in sparse storage and Kφφ is
// factorised by the sparse LDLᵀ (fem/eigen/sparse_condensation.h). The
// coupling Cᵀ is kept as a list of entries (potential row, displacement
// column), the same list from either storage.
//
// Zero tests here are exact (x == 0): the block values scale with the length
// unit, and a test against 1 would drop legitimate entries in SI units.
#include <memory>
#include <vector>

#include "fem/eigen/envelope_kernels.h"
#include "fem/sparse_matrix.h"

namespace fem {

/// What an equation of the constrained system becomes in the eigenproblem.
enum class EquationRole {
  Displacement,  ///< free displacement: an unknown of the condensed problem
  Potential,     ///< free potential or electrode master: condensed out
  Dropped,       ///< fixed equation, prescribed potential, electrode member
};

struct SparseBlocks;

struct CondensedSystem {
  std::vector<int> displacementEquations;  ///< equation of each condensed unknown (Nu)
  std::vector<int> potentialEquations;     ///< equation of each potential unknown (Nφ)
  EnvelopeMatrix kuu;                      ///< Kuu (envelope path)
  EnvelopeMatrix muu;                      ///< Muu (envelope path)
  EnvelopeMatrix phiFactor;                ///< Kφφ, then its Cholesky factor L (Kφφ = L·Lᵀ)
  /// Kuu, Muu and the factor of Kφφ on the sparse path; null on the
  /// envelope path. (A solve with the factor changes the library's
  /// workspace, never the blocks.)
  std::shared_ptr<SparseBlocks> sparse;
  std::vector<int> couplingRow;       ///< potential index of each entry of Cᵀ
  std::vector<int> couplingColumn;    ///< displacement index of each entry of Cᵀ
  std::vector<double> couplingValue;  ///< value of each entry of Cᵀ
  int choleskyFlag = 0;               ///< 1 when a pivot of Kφφ was not positive

  int nu() const { return static_cast<int>(displacementEquations.size()); }
  int nphi() const { return static_cast<int>(potentialEquations.size()); }
  int nc() const { return static_cast<int>(couplingValue.size()); }
};

/// Splits the constrained stiffness `k` and mass `m` (same envelope
/// structure) by `roles` and factorises the positive dielectric block.
///
/// `ties` lists (member, master) pairs of electrode groups: a member's
/// equation in the constrained system is a_qq·(φ_q − φ_master) = 0 and the
/// master's row carries −a_qq in the member's column, so that the whole
/// system holds the group's summed equation. With the members left out, the
/// tie is eliminated exactly (φ_q = φ_master): each tie entry is added to the
/// master's diagonal, and the condensed problem equals the whole system's.
CondensedSystem condense(const EnvelopeMatrix& k, const EnvelopeMatrix& m,
                         const std::vector<EquationRole>& roles,
                         const std::vector<std::pair<int, int>>& ties = {});

/// The part of a constrained system common to both storages: the equations
/// of the displacement and potential parts go to `s`; returns every
/// equation's position in its part (-1 for a dropped equation).
std::vector<int> splitByRole(const std::vector<EquationRole>& roles, CondensedSystem& s);

/// Cᵀ into `s`: the non-zero entries of `k` between a displacement and a
/// potential equation, row by row.
void collectCoupling(const EnvelopeMatrix& k, const std::vector<EquationRole>& roles,
                     const std::vector<int>& index, CondensedSystem& s);
void collectCoupling(const SparseSymmetricMatrix& k, const std::vector<EquationRole>& roles,
                     const std::vector<int>& index, CondensedSystem& s);

/// y = Muu·x.
void massTimes(const CondensedSystem& s, const double* x, double* y);

/// φ = Kφφ⁻¹·Cᵀ·u for a condensed displacement vector u (Nu values).
std::vector<double> potentialsFor(const CondensedSystem& s, const double* u);

/// y = (Kuu + C·Kφφ⁻¹·Cᵀ)·u, the condensed stiffness applied to u.
std::vector<double> condensedStiffnessTimes(const CondensedSystem& s, const double* u);

}  // namespace fem
