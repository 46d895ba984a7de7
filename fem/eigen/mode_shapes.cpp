#include "fem/eigen/mode_shapes.h"

namespace fem {

ModeShape rebuildModeShape(const CondensedSystem& s, const double* u,
                           const ConstraintLayout& layout, const DofNumbering& dofs,
                           const std::vector<int>& PERM) {
  const int neqns = dofs.NEQNS;
  std::vector<double> x(neqns, 0.0);
  for (int j = 0; j < s.nu(); ++j) x[s.displacementEquations[j]] = u[j];
  const std::vector<double> phi = potentialsFor(s, u);
  for (int j = 0; j < s.nphi(); ++j) x[s.potentialEquations[j]] = phi[j];
  for (const RotatedPair& r : layout.rotated) {
    const double a = x[r.q], b = x[r.q + 1];
    x[r.q] = r.c * a - r.s * b;
    x[r.q + 1] = r.s * a + r.c * b;
  }
  for (const auto& [member, master] : layout.electrodeMembers) x[member] = x[master];

  std::vector<double> initial(neqns, 0.0);
  for (int i = 0; i < neqns; ++i) initial[PERM[i]] = x[i];
  const int nfull = static_cast<int>(dofs.NFLAG.size());
  ModeShape mode;
  mode.u.assign(nfull, 0.0);
  mode.v.assign(nfull, 0.0);
  mode.phi.assign(nfull, 0.0);
  for (int n = 0; n < nfull; ++n) {
    const int du = dofs.dof(n, 1), dv = dofs.dof(n, 2), dp = dofs.dof(n, 4);
    if (du >= 0) mode.u[n] = initial[du];
    if (dv >= 0) mode.v[n] = initial[dv];
    if (dp >= 0) mode.phi[n] = initial[dp];
  }
  return mode;
}

}  // namespace fem
