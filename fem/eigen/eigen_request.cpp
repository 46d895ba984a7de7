#include "fem/eigen/eigen_request.h"

#include <algorithm>
#include <cmath>
#include <string>

#include "fem/fortran_io.h"

namespace fem {
namespace {

int readInteger(FixedReader& in, const std::string& what, int lowest, int highest) {
  const int v = in.readIntegers(1, what)[0];
  if (v < lowest || v > highest)
    in.fail(what + " " + std::to_string(v) + " is outside " + std::to_string(lowest) + ".." +
            std::to_string(highest));
  return v;
}

double readReal(FixedReader& in, const std::string& what) {
  return in.readReals(1, what, 21, 0)[0];
}

}  // namespace

int EigenRequest::lanczosVectors(int nev, int n) {
  return std::min(n, std::max(10, 2 * nev + 1));
}

EigenRequest readEigenRequest(const std::filesystem::path& folder) {
  FixedReader in(folder, "DATA19.TXT");
  EigenRequest r;
  r.mode = in.readIntegers(1, "the search mode (I5)")[0];
  // A limit of 0 is a request the eigen phase refuses with its own message.
  r.maxEquations = readInteger(in, "the largest number of equations", 0, 99999999);
  r.maxEigenvalues = readInteger(in, "the largest number of eigenvalues", 0, 99999);
  // 0 iterations or 0 eigenvalues (the options window allows them) are
  // requests the library refuses with its own error code.
  r.maxIterations = readInteger(in, "the number of iterations", 0, 99999);
  r.tol = readReal(in, "the convergence tolerance (D21.14)");
  if (r.tol < 0.0) in.fail("the convergence tolerance must not be negative");
  const double shift = readReal(in, "the shift (D21.14)");
  r.nev = readInteger(in, "the number of eigenvalues", 0, 99999);
  r.wantVectors = in.readIntegers(1, "the mode-shape switch (I5)")[0] == 1;
  const int part = in.readIntegers(1, "the spectrum part (I5)")[0];
  if (r.sweep()) {
    r.which = SpectrumPart::LA;
    const double start = readReal(in, "the start frequency of the sweep (D21.14)");
    r.sweepLimit = readReal(in, "the upper frequency of the sweep (D21.14)");
    r.shift = static_cast<float>(start);
  } else {
    if (part < 1 || part > 5) in.fail("spectrum part " + std::to_string(part) + " is outside 1..5");
    r.which = static_cast<SpectrumPart>(part);
    r.shift = static_cast<float>(shift);
  }
  if (!std::isfinite(r.shift)) in.fail("the shift does not fit a single-precision number");
  return r;
}

}  // namespace fem
