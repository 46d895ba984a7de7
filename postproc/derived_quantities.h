#pragma once
// Strains, stresses, fields and energies derived from the nodal solution of
// a computation (the post-processor's arithmetic).
//
// The solution is the solver's: u, v and the potential phi at every node of
// the quadratic mesh (corners and midside nodes). In every triangle the
// gradients are taken at the three corners from the six-node shape
// functions; a corner node's value is the average over the triangles that
// share it. Where triangles of several areas meet at a node, only the
// triangles of the area with the smallest number count: every value at a
// node then obeys one material law (an average across an interface would give
// a stress that neither material carries).
//
// Constitutive relations in stress-charge form with each area's constants
// rotated by its angle (the same rotation the solver applies):
//   T = c S - e^T E,   D = e S + eps E   (Voigt 11, 22, 33, 23, 13, 12).
// Axis 2 is out of the plane (circumferential in axisymmetric runs).
//   plane strain:  S22 = S23 = S12 = 0, E2 = 0;
//   plane stress:  T22 = T23 = T12 = 0 and D2 = 0 fix S22, S23, S12, E2;
//   axisymmetric:  S22 = u / r (du/dr on the axis), S23 = S12 = 0, E2 = 0.
// Areas without the potential degree of freedom carry no field: E = D = 0.
//
// Energy densities (J/m^3; peak values when the solution holds amplitudes):
//   elastic W_e = 1/2 S.c.S,  dielectric W_d = 1/2 E.eps.E,  mutual W_m = 1/2 E.e.S,
//   electric enthalpy H = W_e - 2 W_m - W_d, whose integral over the body is
//   1/2 x^T K x of the solver's stiffness (K holds -Kpp in its potential block);
//   local coupling factor k with k^2 = K^2 / (1 + K^2), K^2 = W_m^2 / (W_e W_d).
// For a body free of stress k^2 = 1 - eps^S / eps^T; for a laterally clamped
// plate it is the thickness coupling factor.
#include <array>
#include <string>
#include <vector>

#include "exchange/deck.h"
#include "fem/material_reduction.h"

namespace postproc {

/// The strain, field, stress and displacement of one point in full 3-D form.
struct PointState {
  std::array<double, 6> S{};  ///< strains (engineering shears)
  std::array<double, 3> E{};  ///< electric field
  std::array<double, 6> T{};  ///< stresses
  std::array<double, 3> D{};  ///< electric displacement
};

/// How the run reduced the material to the plane.
struct RunKind {
  fem::Geometry geometry = fem::Geometry::Plane;
  int KPLANE = 0;  ///< 2 = plane stress (plane runs)
};

/// Completes the state from the in-plane strains (S11, S33, S13; and S22 in
/// axisymmetric runs) and in-plane fields (E1, E3) as the run's reduction
/// requires, then the stresses and electric displacement.
PointState completeState(const fem::RotatedMaterial& material, bool piezoelectric,
                         const RunKind& kind, const std::array<double, 6>& inPlaneS,
                         const std::array<double, 3>& inPlaneE);

/// A derived nodal quantity: the file name part after "UZ_", its group code
/// in the selection files, definition and unit (the table of the manual).
struct QuantityInfo {
  const char* name;
  int group;
  const char* definition;
  const char* unit;
};

/// The quantities, in file order; the hoop components "Stt" and "Ttt" only
/// in axisymmetric runs.
std::vector<QuantityInfo> quantityTable(fem::Geometry geometry);

/// Values of every quantity of quantityTable(geometry) at one point of one
/// material. `areaIntegrals` are the area's integrals of W_e, W_d and W_m.
std::vector<double> quantitiesAt(const PointState& state, const fem::RotatedMaterial& material,
                                 fem::Geometry geometry,
                                 const std::array<double, 3>& areaIntegrals);

/// Nodal values of a whole mesh: values[q][n] for quantity q of
/// quantityTable and corner node n (0-based).
struct DerivedField {
  std::vector<QuantityInfo> table;
  std::vector<std::vector<double>> values;
  /// Per material (area): integrals of W_e, W_d, W_m over it (per unit depth
  /// in plane runs, over the whole ring in axisymmetric runs).
  std::vector<std::array<double, 3>> areaEnergy;
};

/// Derives every quantity at the corner nodes of the completed mesh of
/// `input` from the nodal solution (u, v, phi per node, NFULL nodes).
DerivedField deriveQuantities(const exchange::SolverInput& input, const RunKind& kind,
                              const std::vector<std::array<double, 3>>& solution);

}  // namespace postproc
