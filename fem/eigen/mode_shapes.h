#pragma once
// Mode shapes of the whole body from the condensed eigenvectors.
//
// For a condensed displacement vector u the potentials follow from
// φ = Kφφ⁻¹·Cᵀ·u; both are placed at their equations (every other equation
// 0), local-frame pairs are rotated back to global axes
// (u = c·a − s·b, v = s·a + c·b for the pair (a, b) of equations q, q+1),
// members of an electrode group take the potential of the group's master,
// and the values are returned to the initial DOF numbering and read node by
// node: u, v and φ (0 at a node without potential).
#include <vector>

#include "fem/dof_numbering.h"
#include "fem/eigen/condensation.h"
#include "fem/eigen/eigen_files.h"

namespace fem {

/// A node condition given in a local frame: equations q (normal) and q+1
/// (tangential) hold the rotated components.
struct RotatedPair {
  int q = 0;
  double c = 1.0;
  double s = 0.0;
};

/// What the constrained system adds to the numbering for the rebuild.
struct ConstraintLayout {
  std::vector<RotatedPair> rotated;
  /// (member equation, master equation) of every electrode member that is
  /// not its group's master.
  std::vector<std::pair<int, int>> electrodeMembers;
};

/// The mode shape of condensed vector `u` (s.nu() values). PERM maps
/// equations to initial DOFs.
ModeShape rebuildModeShape(const CondensedSystem& s, const double* u,
                           const ConstraintLayout& layout, const DofNumbering& dofs,
                           const std::vector<int>& PERM);

}  // namespace fem
