#pragma once
// Implicitly restarted Lanczos in shift-invert mode for the symmetric
// generalised problem A·x = λ·B·x (A symmetric, B symmetric positive
// semi-definite on the search space), through the library's
// reverse-communication routines dsaupd/dseupd.
//
// The driver knows nothing about where A and B come from: it talks to a
// ShiftInvertOperator that solves (A − σ·B)·y = x and multiplies by B. The
// Ritz values ν of OP = (A − σ·B)⁻¹·B are turned back into λ = σ + 1/ν by the
// library; the Ritz vectors are B-orthonormal.
//
// Failures are returned, never thrown: a failed solve (a zero pivot), a
// library error code, or fewer converged values than requested.
#include <memory>
#include <string>
#include <vector>

namespace fem {

/// The two operations the Lanczos iteration needs on vectors of length n().
class ShiftInvertOperator {
 public:
  virtual ~ShiftInvertOperator() = default;
  virtual int n() const = 0;
  /// y := (A − σ·B)⁻¹·x. False when the solve cannot be done (zero pivot).
  virtual bool solveShifted(const double* x, double* y) = 0;
  /// y := B·x.
  virtual void multiplyB(const double* x, double* y) = 0;
};

/// The operators of one problem at any shift: each pass of the eigen phase
/// asks for the operator at its σ (one factorisation each).
class ShiftInvertSource {
 public:
  virtual ~ShiftInvertSource() = default;
  virtual std::unique_ptr<ShiftInvertOperator> at(double sigma) = 0;
  /// Entries of the factor of the last operator, below the diagonal.
  virtual long long factorEntries() const = 0;
};

/// Part of the spectrum of OP that is wanted (numbering of the parameter
/// file: 1 "LA", 2 "SA", 3 "LM", 4 "SM", 5 "BE").
enum class SpectrumPart { LA = 1, SA = 2, LM = 3, SM = 4, BE = 5 };

/// The two letters the library expects for `part`.
const char* spectrumLetters(SpectrumPart part);

struct LanczosRequest {
  int nev = 3;              ///< eigenvalues wanted
  int ncv = 10;             ///< Lanczos vectors (nev < ncv <= n)
  double tol = 0.0;         ///< relative accuracy of the Ritz values; 0 = machine precision
  int maxIterations = 300;  ///< restart iterations allowed
  SpectrumPart which = SpectrumPart::LM;
  double sigma = 0.0;  ///< shift σ, in the units of λ
  bool wantVectors = true;
  /// The residual of each Ritz pair (one more solve each); the programs do
  /// without them.
  bool wantResiduals = true;
};

struct LanczosResult {
  enum class Status {
    Converged,    ///< dsaupd ended with info 0, 1 or 3 and dseupd succeeded
    SolveFailed,  ///< an OP solve reported failure; nothing usable
    SaupdError,   ///< dsaupd returned info < 0 (in `info`)
    SeupdError,   ///< dseupd returned a non-zero code (in `seupdInfo`)
  };
  Status status = Status::Converged;
  int info = 0;                ///< last info of dsaupd (1: iteration limit, 3: no shifts applied)
  int seupdInfo = 0;           ///< info of dseupd
  int ncv = 0;                 ///< Lanczos vectors used
  int iterations = 0;          ///< restart iterations taken
  int opCount = 0;             ///< number of OP·x products
  int converged = 0;           ///< converged Ritz values
  std::vector<double> lambda;  ///< converged eigenvalues λ, in the library's order
  /// Ritz vectors, column j (n values) for lambda[j]; empty unless wanted.
  std::vector<double> vectors;
  /// ‖OP·B·x − ν·x‖ / |ν| of each pair (ν = 1/(λ − σ)); empty unless vectors.
  std::vector<double> residuals;
};

/// Runs dsaupd in mode 3 (shift-invert, bmat "G", exact shifts, random
/// starting vector) and dseupd with howmny "A".
LanczosResult solveShiftInvert(ShiftInvertOperator& op, const LanczosRequest& request);

}  // namespace fem
