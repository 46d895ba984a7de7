#pragma once
// Degrees of freedom of the quadratic mesh and their order.
//
// A node carries DOF kind k (1 u, 2 v, 4 phi; 3, 5, 6 unused by the element
// code) when a triangle containing it has a material with that kind. The
// initial numbering runs node by node, kinds ascending. The DOF order walks
// the nodes in their reverse Cuthill-McKee order, so all DOFs of a node are
// consecutive equations (u, v, phi). Indices are 0-based.
#include <array>
#include <vector>

#include "fem/materials.h"
#include "fem/mesh.h"

namespace fem {

struct DofNumbering {
  int NEQNS = 0;
  std::vector<std::array<bool, 6>> NFLAG;  ///< kinds present at each node
  std::vector<int> CHADJ;                  ///< NFULL+1: first DOF of node n
  std::vector<int> DOFNODE;                ///< node of each DOF
  std::vector<int> DOFKIND;                ///< kind (1..6) of each DOF
  /// DOF of kind k (1..6) at node n, or -1.
  int dof(int node, int kind) const;
};

/// NFLAG from the triangles' materials, then the node-by-node numbering.
DofNumbering numberDofs(const Mesh& mesh, const std::vector<MaterialInput>& materials);

/// The DOFs of each node with any, as blocks of consecutive equations of the
/// initial numbering: block b is equations start[b] .. start[b+1]-1 (the
/// last entry is NEQNS). The DOFs of one node couple with the same
/// equations, so the sparse factorisation may order the nodes instead.
std::vector<int> nodeBlocks(const DofNumbering& dofs);

/// DOF adjacency: all DOFs of the neighbour nodes and the other DOFs of the
/// same node, ascending.
Adjacency dofAdjacency(const Adjacency& nodeAdjacency, const DofNumbering& dofs);

/// DOF order from the node order: PERM[equation] = DOF, INVP[DOF] = equation.
void dofOrder(const DofNumbering& dofs, const std::vector<int>& nodePerm, std::vector<int>& PERM,
              std::vector<int>& INVP);

}  // namespace fem
