#include "fem/eigen/sparse_scratch.h"

#include "fem/eigen/condensation.h"

namespace fem {

EnvelopeMatrix envelopeOf(const SparseSymmetricMatrix& a) {
  std::vector<long long> xenv(a.NEQNS + 1, 0);
  for (int i = 0; i < a.NEQNS; ++i) {
    const int first = a.rowStart[i] < a.rowStart[i + 1] ? a.col[a.rowStart[i]] : i;
    xenv[i + 1] = xenv[i] + (i - first);
  }
  EnvelopeMatrix e = zeroEnvelope(xenv);
  e.DIAG = a.DIAG;
  for (int i = 0; i < a.NEQNS; ++i)
    for (long long k = a.rowStart[i]; k < a.rowStart[i + 1]; ++k) e.at(i, a.col[k]) = a.val[k];
  return e;
}

void writeScratchFilesFromSparse(const std::filesystem::path& folder,
                                 const SparseSymmetricMatrix& k, const SparseSymmetricMatrix& m,
                                 const std::vector<double>& sign,
                                 const ConstrainedPair& constrained, const EigenScale& scale) {
  const EnvelopeMatrix envK = envelopeOf(k);
  const EnvelopeMatrix envM = envelopeOf(m);
  const CondensedSystem split =
      condense(envK, envM, constrained.roles, constrained.layout.electrodeMembers);
  writeScratchFiles(folder, envK, envM, sign, split, scale);
}

}  // namespace fem
