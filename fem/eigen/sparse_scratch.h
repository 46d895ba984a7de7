#pragma once
// The scratch files DATA100..DATA115 on the sparse path, written only when
// the request asks for them. The files hold envelopes (fem/eigen/
// eigen_files.h): the envelopes of K and M on the envelope of their common
// pattern, and the envelope split of them, are built for the writing only
// and freed when the files are written. The pass itself never uses them.
#include <filesystem>
#include <vector>

#include "fem/eigen/constraints.h"
#include "fem/eigen/eigen_files.h"
#include "fem/envelope.h"
#include "fem/sparse_matrix.h"

namespace fem {

/// `a` in envelope storage: row i starts at its first stored column.
EnvelopeMatrix envelopeOf(const SparseSymmetricMatrix& a);

/// Writes the scratch files of the constrained system `k`, `m` (one
/// pattern) split as `constrained` says.
void writeScratchFilesFromSparse(const std::filesystem::path& folder,
                                 const SparseSymmetricMatrix& k, const SparseSymmetricMatrix& m,
                                 const std::vector<double>& sign,
                                 const ConstrainedPair& constrained, const EigenScale& scale);

}  // namespace fem
