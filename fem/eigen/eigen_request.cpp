#include "fem/eigen/eigen_request.h"

#include <algorithm>
#include <cmath>
#include <limits>
#include <string>

#include "exchange/fixed_reader.h"

namespace fem {

using exchange::FixedReader;

namespace {

constexpr int kNoLargerInteger = std::numeric_limits<int>::max();

int readInteger(FixedReader& in, const std::string& what, int lowest, int highest) {
  const int v = in.readLineInteger(what);
  if (v < lowest || v > highest)
    in.fail(what + " " + std::to_string(v) + " is outside " + std::to_string(lowest) + ".." +
            std::to_string(highest));
  return v;
}

double readReal(FixedReader& in, const std::string& what) {
  return in.readReals(1, what, 21, 0)[0];
}

}  // namespace

std::string eigenLimitRefusal(const EigenRequest& r, int n) {
  if (r.maxEquations > 0 && n > r.maxEquations)
    return "число уравнений задачи на собственные значения N = " + std::to_string(n) +
           " больше допустимого MAXN = " + std::to_string(r.maxEquations) +
           " («Максимальное число уравнений» в параметрах решателя; 0 снимает ограничение)";
  if (r.maxEigenvalues > 0 && r.nev > r.maxEigenvalues)
    return "число вычисляемых собственных чисел NEV = " + std::to_string(r.nev) +
           " больше допустимого MAXNEV = " + std::to_string(r.maxEigenvalues) +
           " («Максимальное число собственных чисел» в параметрах решателя; 0 снимает "
           "ограничение)";
  return std::string();
}

int EigenRequest::lanczosVectors(int nev, int n) {
  return std::min(n, std::max(10, 2 * nev + 1));
}

EigenRequest readEigenRequest(const std::filesystem::path& folder) {
  FixedReader in(folder, "DATA19.TXT");
  EigenRequest r;
  r.mode = in.readLineInteger("the search mode (I5)");
  // A limit of 0 sets no limit: the machine's memory decides.
  r.maxEquations = readInteger(in, "the largest number of equations", 0, kNoLargerInteger);
  r.maxEigenvalues = readInteger(in, "the largest number of eigenvalues", 0, kNoLargerInteger);
  // 0 iterations or 0 eigenvalues (the options window allows them) are
  // requests the library refuses with its own error code.
  r.maxIterations = readInteger(in, "the number of iterations", 0, 99999);
  r.tol = readReal(in, "the convergence tolerance (D21.14)");
  if (r.tol < 0.0) in.fail("the convergence tolerance must not be negative");
  const double shift = readReal(in, "the shift (D21.14)");
  r.nev = readInteger(in, "the number of eigenvalues", 0, kNoLargerInteger);
  r.wantVectors = in.readLineInteger("the mode-shape switch (I5)") == 1;
  const int part = in.readLineInteger("the spectrum part (I5)");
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
  if (!r.sweep()) {
    // Lines 10 and 11 are there in every file the options window writes.
    if (in.atEnd()) return r;
    in.nextLine("the start frequency of the sweep");
    if (in.atEnd()) return r;
    in.nextLine("the upper frequency of the sweep");
  }
  if (in.atEnd()) return r;
  r.method = readInteger(in, "the factorisation path (0 by size, 1 envelope, 2 sparse)", 0, 2);
  if (in.atEnd()) return r;
  r.scratchFiles = readInteger(in, "the scratch-file switch", 0, 1) == 1;
  return r;
}

}  // namespace fem
