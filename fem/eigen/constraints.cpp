#include "fem/eigen/constraints.h"

namespace fem {

ConstrainedPair applyEigenConditions(const SolverInput& input, const DofNumbering& dofs,
                                     const std::vector<int>& PERM, const std::vector<int>& INVP,
                                     EnvelopeMatrix& K, EnvelopeMatrix& M) {
  ConstrainedPair result;
  result.roles.assign(dofs.NEQNS, EquationRole::Displacement);
  for (int i = 0; i < dofs.NEQNS; ++i)
    if (dofs.DOFKIND[PERM[i]] == 4) result.roles[i] = EquationRole::Potential;
  return result;
}

}  // namespace fem
