#include "fem/assembly.h"

#include <cassert>

#include "fem/mesh_completion.h"
#include "fem/tri6_element.h"

namespace fem {

int elementEquations(const Mesh& mesh, int t, const MaterialInput& material,
                     const DofNumbering& dofs, const std::vector<int>& INVP, int eq[18]) {
  const auto nodes = triangleNodes(mesh, t);
  int count = 0;
  for (int node : nodes)
    for (int d = dofs.CHADJ[node]; d < dofs.CHADJ[node + 1]; ++d)
      if (material.MFLAG[dofs.DOFKIND[d] - 1]) eq[count++] = INVP[d];
  return count;
}

namespace {

double& entry(EnvelopeMatrix& a, int i, int j) {
  return a.at(i, j);
}

double& entry(SparseSymmetricMatrix& a, int i, int j) {
  double* v = a.find(i, j);
  assert(v);
  return *v;
}

/// Adds k to K(i, j) and m to M(i, j), j < i. On one sparse pattern the
/// entry is searched once for both.
void addPair(EnvelopeMatrix& K, EnvelopeMatrix& M, bool, int i, int j, double k, double m) {
  K.at(i, j) += k;
  M.at(i, j) += m;
}

void addPair(SparseSymmetricMatrix& K, SparseSymmetricMatrix& M, bool samePattern, int i, int j,
             double k, double m) {
  double& kij = entry(K, i, j);
  kij += k;
  if (samePattern)
    M.val[&kij - K.val.data()] += m;
  else
    entry(M, i, j) += m;
}

bool onOnePattern(const EnvelopeMatrix&, const EnvelopeMatrix&) {
  return true;
}

bool onOnePattern(const SparseSymmetricMatrix& K, const SparseSymmetricMatrix& M) {
  return K.rowStart == M.rowStart && K.col == M.col;
}

/// Adds the triangles' stiffness into K and, unless M is null, their mass
/// into M.
template <class Matrix>
void assembleInto(const Mesh& mesh, const std::vector<MaterialInput>& materials,
                  const std::vector<ReducedMaterial>& reduced, const DofNumbering& dofs,
                  const std::vector<int>& INVP, Geometry geometry, Matrix& K, Matrix* M) {
  const bool samePattern = M && onOnePattern(K, *M);
  ElementMatrices em;
  int eq[18];
  for (int t = 0; t < mesh.NELEM; ++t) {
    const int m = mesh.EMAT[t];
    const int nkind = materialKinds(materials[m]).NKIND;
    const auto nodes = triangleNodes(mesh, t);
    double x[6], y[6];
    for (int k = 0; k < 6; ++k) {
      x[k] = mesh.x(nodes[k]);
      y[k] = mesh.y(nodes[k]);
    }
    tri6Matrices(x, y, reduced[m], nkind, geometry, em);
    const int n = elementEquations(mesh, t, materials[m], dofs, INVP, eq);
    assert(n == em.size);
    for (int a = 0; a < n; ++a) {
      const int I = eq[a];
      for (int b = 0; b < n; ++b) {
        const int J = eq[b];
        if (J == I) {
          K.DIAG[I] += em.K[a][b];
          if (M) M->DIAG[I] += em.M[a][b];
        } else if (J < I && M) {
          addPair(K, *M, samePattern, I, J, em.K[a][b], em.M[a][b]);
        } else if (J < I) {
          entry(K, I, J) += em.K[a][b];
        }
      }
    }
  }
}

}  // namespace

void assemble(const Mesh& mesh, const std::vector<MaterialInput>& materials,
              const std::vector<ReducedMaterial>& reduced, const DofNumbering& dofs,
              const std::vector<int>& INVP, Geometry geometry, EnvelopeMatrix& K,
              EnvelopeMatrix& M) {
  assembleInto(mesh, materials, reduced, dofs, INVP, geometry, K, &M);
}

void assemble(const Mesh& mesh, const std::vector<MaterialInput>& materials,
              const std::vector<ReducedMaterial>& reduced, const DofNumbering& dofs,
              const std::vector<int>& INVP, Geometry geometry, SparseSymmetricMatrix& K,
              SparseSymmetricMatrix& M) {
  assembleInto(mesh, materials, reduced, dofs, INVP, geometry, K, &M);
}

void assembleStiffness(const Mesh& mesh, const std::vector<MaterialInput>& materials,
                       const std::vector<ReducedMaterial>& reduced, const DofNumbering& dofs,
                       const std::vector<int>& INVP, Geometry geometry, EnvelopeMatrix& K) {
  assembleInto<EnvelopeMatrix>(mesh, materials, reduced, dofs, INVP, geometry, K, nullptr);
}

void assembleStiffness(const Mesh& mesh, const std::vector<MaterialInput>& materials,
                       const std::vector<ReducedMaterial>& reduced, const DofNumbering& dofs,
                       const std::vector<int>& INVP, Geometry geometry, SparseSymmetricMatrix& K) {
  assembleInto<SparseSymmetricMatrix>(mesh, materials, reduced, dofs, INVP, geometry, K, nullptr);
}

SparsePair assembleSparse(const Mesh& mesh, const std::vector<MaterialInput>& materials,
                          const std::vector<ReducedMaterial>& reduced, const DofNumbering& dofs,
                          const Adjacency& dofAdjacency, const std::vector<int>& INVP,
                          Geometry geometry) {
  SparsePair pair{zeroSparse(dofAdjacency, INVP), {}};
  pair.M = pair.K;
  assembleInto(mesh, materials, reduced, dofs, INVP, geometry, pair.K, &pair.M);
  return pair;
}

}  // namespace fem
