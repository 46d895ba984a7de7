#pragma once
// The eigen phase: one or more shift-invert Lanczos passes on the condensed
// problem. A pass factorises K − σ·M once (σ = shift²), runs the iteration
// and turns each converged λ into the frequency ω = √|λ·s1/s2|.
//
// One-pass mode runs one pass with the requested spectrum part. A sweep
// (spectrum part "LA": the values just above the shift) starts the next pass
// at the highest frequency found, until it reaches the upper limit. A pass
// that ends with a library error, or finds no frequency above its shift,
// ends the sweep; so does the bound on the number of passes.
//
// Console output per pass: the library's error texts and the summary block.
#include <ostream>
#include <vector>

#include "fem/eigen/condensation.h"
#include "fem/eigen/eigen_files.h"
#include "fem/eigen/eigen_request.h"

namespace fem {

/// Most passes one sweep may make.
inline constexpr int kMaxSweepPasses = 200;

struct PassStatistics {
  double sigma = 0.0;
  double factorSeconds = 0.0;   ///< forming and factorising K − σ·M
  double lanczosSeconds = 0.0;  ///< the iteration and the Ritz vectors
  int opCount = 0;
  int iterations = 0;
  int converged = 0;
};

struct EigenPhaseResult {
  std::vector<PassResult> passes;  ///< passes that produced values, in order
  std::vector<PassStatistics> statistics;
  int passCount = 0;  ///< passes that wrote a block (DATA300.TXT, DATA116.TXT)
};

/// Runs the passes with the operators of `shifts` (the constrained whole
/// system on either path) and its condensed split `s`, printing to
/// `console`.
EigenPhaseResult runEigenPhase(ShiftInvertSource& shifts, const CondensedSystem& s,
                               const EigenRequest& request, const EigenScale& scale,
                               std::ostream& console);

}  // namespace fem
