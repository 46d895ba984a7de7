#include "fem/eigen/constraints.h"

#include <algorithm>

#include "fem/boundary_conditions.h"
#include "fem/lower_entries.h"
#include "fem/envelope.h"

namespace fem {

using exchange::SolverInput;

namespace {

/// For every equation, whether its row or column holds a non-zero entry off
/// the diagonal, and the off-diagonal neighbours of the electrode equations.
struct Couplings {
  std::vector<char> any;
  std::vector<std::vector<int>> ofElectrode;
};

template <class Matrix>
Couplings couplings(const Matrix& K, const std::vector<int>& FIXED) {
  const int n = K.NEQNS;
  Couplings c;
  c.any.assign(n, 0);
  c.ofElectrode.resize(n);
  auto electrode = [&](int q) { return FIXED[q] >= 2 && FIXED[q] != 111; };
  forEachLowerEntry(K, [&](int i, int j, double v) {
    if (v == 0.0) return;
    c.any[i] = c.any[j] = 1;
    if (electrode(i)) c.ofElectrode[i].push_back(j);
    if (electrode(j)) c.ofElectrode[j].push_back(i);
  });
  return c;
}

/// The master of each electrode group: the member whose equation couples to
/// equations outside the group (the members keep only their tie to it).
void electrodeRoles(const std::vector<int>& FIXED, const Couplings& c,
                    std::vector<EquationRole>& roles, ConstraintLayout& layout) {
  const int n = static_cast<int>(FIXED.size());
  std::vector<std::vector<int>> groups;
  for (int q = 0; q < n; ++q) {
    if (FIXED[q] < 2 || FIXED[q] == 111) continue;
    const size_t g = FIXED[q] - 2;
    if (groups.size() <= g) groups.resize(g + 1);
    groups[g].push_back(q);
  }
  for (const std::vector<int>& members : groups) {
    if (members.empty()) continue;
    const int code = FIXED[members.front()];
    int master = -1;
    for (int q : members) {
      for (int j : c.ofElectrode[q])
        if (FIXED[j] != code) {
          master = q;
          break;
        }
      if (master >= 0) break;
    }
    if (master < 0) {
      // No coupling outside: the member tied to every other one.
      for (int q : members)
        if (c.ofElectrode[q].size() + 1 >= members.size()) {
          master = q;
          break;
        }
    }
    if (master < 0) master = members.front();
    for (int q : members) {
      roles[q] = q == master ? EquationRole::Potential : EquationRole::Dropped;
      if (q != master) layout.electrodeMembers.emplace_back(q, master);
    }
  }
}

}  // namespace

namespace {

/// The roles of the equations after the conditions.
template <class Matrix>
ConstrainedPair constrainedPair(const BoundaryOutput& out, const Matrix& K,
                                const DofNumbering& dofs, const std::vector<int>& PERM) {
  const int n = K.NEQNS;
  ConstrainedPair result;
  for (const RotatedSupport& r : out.rotated) result.layout.rotated.push_back({r.q, r.c, r.s});
  const Couplings c = couplings(K, out.FIXED);
  result.roles.assign(n, EquationRole::Dropped);
  for (int i = 0; i < n; ++i) {
    const bool potential = dofs.DOFKIND[PERM[i]] == 4;
    const int code = out.FIXED[i];
    if (code == 0)
      result.roles[i] = potential ? EquationRole::Potential : EquationRole::Displacement;
    else if (code == 111)  // component of a local-frame pair: free unless it was fixed
      result.roles[i] = c.any[i] ? EquationRole::Displacement : EquationRole::Dropped;
  }
  electrodeRoles(out.FIXED, c, result.roles, result.layout);
  return result;
}

}  // namespace

ConstrainedPair applyEigenConditions(const SolverInput& input, const DofNumbering& dofs,
                                     const std::vector<int>& PERM, const std::vector<int>& INVP,
                                     Geometry geometry, EnvelopeMatrix& K, EnvelopeMatrix& M) {
  const long long n = K.NEQNS;
  BoundaryInput bin{input.mesh, input.materials,     dofs,      INVP, input.conditions,
                    geometry,   n * (n - 1) / 2 + 1, input.KENV};
  std::vector<double> rhs(n, 0.0);
  const BoundaryOutput out = applyBoundaryConditions(bin, K, rhs);
  std::fill(rhs.begin(), rhs.end(), 0.0);
  applyBoundaryConditions(bin, M, rhs);
  shareEnvelope(K, M);
  return constrainedPair(out, K, dofs, PERM);
}

ConstrainedPair applyEigenConditions(const SolverInput& input, const DofNumbering& dofs,
                                     const std::vector<int>& PERM, const std::vector<int>& INVP,
                                     Geometry geometry, SparseSymmetricMatrix& K,
                                     SparseSymmetricMatrix& M) {
  BoundaryInput bin{input.mesh,       input.materials, dofs, INVP,
                    input.conditions, geometry,        0,    input.KENV};
  std::vector<double> rhs(K.NEQNS, 0.0);
  const BoundaryOutput out = applyBoundaryConditions(bin, K, rhs);
  K.dropColumns();
  std::fill(rhs.begin(), rhs.end(), 0.0);
  applyBoundaryConditions(bin, M, rhs);
  M.dropColumns();
  sharePattern(K, M);
  return constrainedPair(out, K, dofs, PERM);
}

}  // namespace fem
