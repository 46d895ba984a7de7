#pragma once
// Material constants as read from the exchange files and their reduction to
// the two-dimensional problem.
//
// Stress-charge form, SI units, Voigt order 11, 22, 33, 23, 13, 12:
//   sigma = C*strain - e^T*E,   D = e*strain + eps*E.
// In-plane axes are crystal axes 1 (x or r) and 3 (y or z); axis 2 points
// out of the model plane (circumferential in axisymmetric geometry).
#include <array>
#include <vector>

#include "exchange/deck_tables.h"

namespace fem {

using exchange::MaterialInput;

/// Constants reduced to the in-plane problem.
/// Plane: strains (e11, e33, g13), fields (E1, E3): Cr 3x3, er 2x3, epsr 2x2.
/// Axisymmetric: strains (e_rr, e_tt, e_zz, g_rz), fields (E_r, E_z):
/// Cr 4x4, er 2x4, epsr 2x2.
struct ReducedMaterial {
  int nstrain = 3;
  double density = 0.0;
  double Cr[4][4] = {};
  double er[2][4] = {};
  double epsr[2][2] = {};
};

/// Kinds present in a material, ascending (MKIND), and their count (NKIND).
struct MaterialKinds {
  std::array<int, 6> MKIND{};
  int NKIND = 0;
};

MaterialKinds materialKinds(const MaterialInput& material);

}  // namespace fem
