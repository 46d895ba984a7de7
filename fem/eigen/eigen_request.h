#pragma once
// The eigenvalue request of one run, read from DATA19.TXT (one value a line,
// integers "(I5)", reals "(D21.14)"):
//   1 mode: 1 = sweep of passes up to a frequency limit, else one pass
//   2 largest condensed size N accepted      3 largest NEV accepted
//     (0 on line 2 or 3: no limit; the machine's memory decides)
//   4 restart iterations allowed             5 convergence tolerance
//   6 initial shift (a frequency, rad/s)     7 NEV, eigenvalues per pass
//   8 1 = compute mode shapes                9 spectrum part 1..5 (one pass)
//  10 sweep only: start shift               11 sweep only: upper limit
//  12 (optional) factorisation path: 0 by size, 1 envelope, 2 sparse
//  13 (optional) 1 = write the scratch files DATA100..DATA115 on the sparse
//     path too (the envelope path always writes them)
// Shifts are frequencies; the eigenproblem is shifted by their square. The
// shift is kept in single precision, as the request form stores it.
#include <filesystem>
#include <string>

#include "fem/eigen/lanczos.h"

namespace fem {

struct EigenRequest {
  int mode = 0;
  int maxEquations = 0;    ///< MAXN: largest condensed size N; 0 = no limit
  int maxEigenvalues = 0;  ///< MAXNEV: largest NEV; 0 = no limit
  int maxIterations = 300;
  double tol = 0.0;
  float shift = 0.0f;  ///< starting shift as a frequency
  int nev = 3;
  bool wantVectors = true;
  SpectrumPart which = SpectrumPart::LA;
  double sweepLimit = 0.0;  ///< upper frequency of a sweep (0 in one-pass mode)
  int method = 0;            ///< factorisation path (SolverMethod)
  bool scratchFiles = false; ///< scratch files on the sparse path too

  bool sweep() const { return mode == 1; }
  /// Lanczos vectors for `nev` eigenvalues of a problem of size n:
  /// max(10, 2·nev + 1), at most n.
  static int lanczosVectors(int nev, int n);
};

/// Why a condensed problem of size `n` exceeds the limits of the request
/// (in the user's words, naming the value and its limit); empty when it
/// does not.
std::string eigenLimitRefusal(const EigenRequest& request, int n);

/// Reads DATA19.TXT in `folder`; throws InputError (file, line, what is
/// wrong) when it is missing, short or holds values outside their range.
EigenRequest readEigenRequest(const std::filesystem::path& folder);

}  // namespace fem
