#pragma once
// Assembly of the global stiffness and mass matrices in envelope or sparse
// storage.
//
// For each triangle in file order the six nodes are taken counter-clockwise
// (triangleNodes), the element's equations are the node's DOFs of the kinds
// its material has (node by node, kinds ascending), and the lower triangle
// of the element matrices is added to the global envelope.
#include <vector>

#include "fem/dof_numbering.h"
#include "fem/envelope.h"
#include "fem/material_reduction.h"
#include "fem/mesh.h"
#include "fem/sparse_matrix.h"

namespace fem {

/// Equations (reordered numbers) of triangle t's element DOFs; returns the
/// count (6 * NKIND).
int elementEquations(const Mesh& mesh, int t, const MaterialInput& material,
                     const DofNumbering& dofs, const std::vector<int>& INVP, int eq[18]);

/// Adds every triangle's stiffness into K and mass into M (both with the
/// same envelope index, zero on entry).
void assemble(const Mesh& mesh, const std::vector<MaterialInput>& materials,
              const std::vector<ReducedMaterial>& reduced, const DofNumbering& dofs,
              const std::vector<int>& INVP, Geometry geometry, EnvelopeMatrix& K,
              EnvelopeMatrix& M);
/// The same into sparse storage (the pattern of the DOF adjacency).
void assemble(const Mesh& mesh, const std::vector<MaterialInput>& materials,
              const std::vector<ReducedMaterial>& reduced, const DofNumbering& dofs,
              const std::vector<int>& INVP, Geometry geometry, SparseSymmetricMatrix& K,
              SparseSymmetricMatrix& M);

/// The stiffness alone (the loss part of a frequency-response sweep, whose
/// "materials" carry loss constants and no density), into K of either
/// storage.
void assembleStiffness(const Mesh& mesh, const std::vector<MaterialInput>& materials,
                       const std::vector<ReducedMaterial>& reduced, const DofNumbering& dofs,
                       const std::vector<int>& INVP, Geometry geometry, EnvelopeMatrix& K);
void assembleStiffness(const Mesh& mesh, const std::vector<MaterialInput>& materials,
                       const std::vector<ReducedMaterial>& reduced, const DofNumbering& dofs,
                       const std::vector<int>& INVP, Geometry geometry, SparseSymmetricMatrix& K);

/// Stiffness and mass in sparse storage.
struct SparsePair {
  SparseSymmetricMatrix K, M;
};
/// K and M on the pattern of `dofAdjacency` with the equations in the order
/// INVP, assembled.
SparsePair assembleSparse(const Mesh& mesh, const std::vector<MaterialInput>& materials,
                          const std::vector<ReducedMaterial>& reduced, const DofNumbering& dofs,
                          const Adjacency& dofAdjacency, const std::vector<int>& INVP,
                          Geometry geometry);

}  // namespace fem
