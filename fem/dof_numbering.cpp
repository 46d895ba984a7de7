#include "fem/dof_numbering.h"

#include <algorithm>

namespace fem {

int DofNumbering::dof(int node, int kind) const {
  for (int d = CHADJ[node]; d < CHADJ[node + 1]; ++d)
    if (DOFKIND[d] == kind) return d;
  return -1;
}

DofNumbering numberDofs(const Mesh& mesh, const std::vector<MaterialInput>& materials) {
  DofNumbering dofs;
  dofs.NFLAG.assign(mesh.NFULL, {});
  for (int t = 0; t < mesh.NELEM; ++t) {
    const auto& flags = materials[mesh.EMAT[t]].MFLAG;
    for (int k = 0; k < 3; ++k) {
      const auto& edge = mesh.EDGE[mesh.ELEM[t][k]];
      for (int j = 0; j < 3; ++j)
        for (int kind = 0; kind < 6; ++kind) dofs.NFLAG[edge[j]][kind] |= flags[kind];
    }
  }
  dofs.CHADJ.assign(mesh.NFULL + 1, 0);
  for (int n = 0; n < mesh.NFULL; ++n) {
    for (int kind = 0; kind < 6; ++kind)
      if (dofs.NFLAG[n][kind]) {
        dofs.DOFNODE.push_back(n);
        dofs.DOFKIND.push_back(kind + 1);
      }
    dofs.CHADJ[n + 1] = static_cast<int>(dofs.DOFNODE.size());
  }
  dofs.NEQNS = static_cast<int>(dofs.DOFNODE.size());
  return dofs;
}

std::vector<int> nodeBlocks(const DofNumbering& dofs) {
  std::vector<int> start{0};
  for (std::size_t n = 1; n < dofs.CHADJ.size(); ++n)
    if (dofs.CHADJ[n] > start.back()) start.push_back(dofs.CHADJ[n]);
  return start;
}

Adjacency dofAdjacency(const Adjacency& nodeAdj, const DofNumbering& dofs) {
  Adjacency adj;
  adj.index.assign(dofs.NEQNS + 1, 0);
  for (int d = 0; d < dofs.NEQNS; ++d) {
    const int n = dofs.DOFNODE[d];
    const std::size_t begin = adj.list.size();
    for (long long k = nodeAdj.index[n]; k < nodeAdj.index[n + 1]; ++k) {
      const int m = nodeAdj.list[k];
      for (int e = dofs.CHADJ[m]; e < dofs.CHADJ[m + 1]; ++e) adj.list.push_back(e);
    }
    for (int e = dofs.CHADJ[n]; e < dofs.CHADJ[n + 1]; ++e)
      if (e != d) adj.list.push_back(e);
    std::sort(adj.list.begin() + begin, adj.list.end());
    adj.index[d + 1] = static_cast<long long>(adj.list.size());
  }
  return adj;
}

void dofOrder(const DofNumbering& dofs, const std::vector<int>& nodePerm, std::vector<int>& PERM,
              std::vector<int>& INVP) {
  PERM.clear();
  PERM.reserve(dofs.NEQNS);
  for (int node : nodePerm)
    for (int d = dofs.CHADJ[node]; d < dofs.CHADJ[node + 1]; ++d) PERM.push_back(d);
  INVP.assign(dofs.NEQNS, 0);
  for (int i = 0; i < dofs.NEQNS; ++i) INVP[PERM[i]] = i;
}

}  // namespace fem
