#pragma once
// The choice between the two factorisation paths, read from the parameter
// files (line 4 of DATA1.TXT, line 12 of DATA19.TXT): 0 by size, 1 the
// classic envelope path, 2 the sparse path.
namespace fem {

enum class SolverMethod { Automatic = 0, Envelope = 1, Sparse = 2 };

/// Systems of at least this many equations go the sparse path when the
/// choice is left to size: below it the envelope path is as fast (bench/
/// harmonic, plate 4:1: envelope/sparse 0.9-1.7 at 19,000-24,000
/// equations, 1.2-1.4 at 30,000, 1.1-1.3 at 40,000, 1.5 at 63,000). The
/// frequency-response sweep takes the same limit (bench/sweep, both paths
/// on every core: the envelope faster at 21,000 equations, the sparse one
/// at 49,000).
inline constexpr long long kSparseFromEquations = 30000;

/// The same for the eigenfrequency programs, whose sparse path forms no
/// envelope at all: from this size it is faster on the thin disc of
/// bench/eigen (below it on the plate already).
inline constexpr long long kSparseEigenFromEquations = 15000;

/// Whether `method` (0, 1 or 2) means the sparse path for a system of
/// `equations` equations, left to size from `from` equations.
inline bool sparsePathFor(int method, long long equations,
                          long long from = kSparseFromEquations) {
  if (method == static_cast<int>(SolverMethod::Envelope)) return false;
  if (method == static_cast<int>(SolverMethod::Sparse)) return true;
  return equations >= from;
}

}  // namespace fem
