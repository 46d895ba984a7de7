#pragma once
// Symmetric matrices in envelope (profile) storage.
//
// Row i (0-based) of the strict lower triangle holds the columns
// first(i) .. i-1 contiguously at ENV[XENV[i] .. XENV[i+1]-1]; entry (i, j)
// with first(i) <= j < i is ENV[XENV[i+1] - (i - j)]. The diagonal is kept
// apart in DIAG. XENV[0] = 0 and ENVSZE = XENV[NEQNS]. In the run log the
// index is reported 1-based: XENV(NEQNS+1) = ENVSZE + 1.
#include <vector>

#include "fem/mesh.h"

namespace fem {

struct EnvelopeMatrix {
  int NEQNS = 0;
  std::vector<long long> XENV;  ///< NEQNS+1 row starts
  std::vector<double> ENV;      ///< strict lower triangle, row by row
  std::vector<double> DIAG;

  long long ENVSZE() const { return XENV.empty() ? 0 : XENV[NEQNS]; }
  int width(int i) const { return static_cast<int>(XENV[i + 1] - XENV[i]); }
  int first(int i) const { return i - width(i); }
  /// Pointer to entry (i, first(i)); the row's entries follow contiguously.
  double* row(int i) { return ENV.data() + XENV[i]; }
  const double* row(int i) const { return ENV.data() + XENV[i]; }
  /// Entry (i, j), j < i, inside the envelope.
  double& at(int i, int j) { return ENV[XENV[i + 1] - (i - j)]; }
  double at(int i, int j) const { return ENV[XENV[i + 1] - (i - j)]; }
  /// Entry (i, j) of the full symmetric matrix (0 outside the envelope).
  double value(int i, int j) const;
};

/// Envelope index of a DOF adjacency under the order PERM/INVP: for new row
/// i the first column is the smallest new number among i and the neighbours
/// of PERM[i]. Also returns the largest row width (half-bandwidth).
std::vector<long long> envelopeIndex(const Adjacency& dofAdjacency, const std::vector<int>& PERM,
                                     const std::vector<int>& INVP, int* bandwidth = nullptr);

/// A matrix with the given index and zero entries.
EnvelopeMatrix zeroEnvelope(const std::vector<long long>& XENV);

/// Rebuilds `a` on the envelope whose row i starts at first[i] (never
/// narrower than its own); the entries keep their values.
void widenTo(EnvelopeMatrix& a, const std::vector<int>& first);

/// Matrices of one size on one envelope: the union of theirs.
void shareEnvelope(EnvelopeMatrix& K, EnvelopeMatrix& M);

}  // namespace fem
