#pragma once
// A system that the factorisation finds singular: a body that is not held
// (it can move or turn as a whole), a potential that is fixed nowhere, or a
// forcing frequency on an eigenfrequency. The run then stores no result and
// says why, naming the degrees of freedom whose pivot vanished.
//
// Test: a pivot counts as negligible when its magnitude is below
// kSingularPivot times its row's diagonal before the factorisation. The
// envelope path factorises the matrix scaled to unit diagonal magnitudes, so
// there the test is |pivot| < kSingularPivot. The pivots of a body held
// nowhere come out near 1e-14 (a few hundred equations) to 1e-10 (a quarter
// of a million); those of a held body stay near 0.1 or above, and a forcing
// frequency a millionth away from an eigenfrequency still gives about 1e-6.
#include <stdexcept>
#include <string>
#include <vector>

#include "fem/dof_numbering.h"
#include "fem/mesh.h"

namespace fem {

inline constexpr double kSingularPivot = 1e-8;

/// The system of the run is singular; what() is the user's message (UTF-8).
class SingularSystem : public std::runtime_error {
 public:
  using std::runtime_error::runtime_error;
};

/// The message for the singular equations `equations` (in equation order;
/// PERM maps an equation to its DOF): which motion or potential is free, at
/// which nodes (at most three are named). `omega` is the angular frequency
/// of the run (0 for a static run).
std::string singularMessage(const std::vector<int>& equations, const std::vector<int>& PERM,
                            const DofNumbering& dofs, const Mesh& mesh, double omega);

}  // namespace fem
