#include "fem/eigen/eigen_passes.h"

#include <algorithm>
#include <chrono>
#include <cmath>
#include <memory>
#include <string>

namespace fem {
namespace {

using Clock = std::chrono::steady_clock;

double secondsSince(Clock::time_point start) {
  return std::chrono::duration<double>(Clock::now() - start).count();
}

void printSummary(std::ostream& out, int n, int nev, const LanczosResult& r, SpectrumPart which,
                  double tol) {
  out << " _SDRV4 \n";
  out << " ====== \n";
  out << " Size of the matrix is " << n << "\n";
  out << " The number of Ritz values requested is " << nev << "\n";
  out << " The number of Arnoldi vectors generated (NCV) is " << r.ncv << "\n";
  out << " What portion of the spectrum: " << spectrumLetters(which) << "\n";
  out << " The number of converged Ritz values is " << r.converged << "\n";
  out << " The number of Implicit Arnoldi update"
      << " iterations taken is " << r.iterations << "\n";
  out << " The number of OP*x is " << r.opCount << "\n";
  out << " The convergence criterion is " << tol << "\n";
}

/// Prints the error texts of a pass that failed; false when it did not.
bool reportedFailure(std::ostream& console, const LanczosResult& r) {
  switch (r.status) {
    case LanczosResult::Status::SolveFailed:
      console << " Error with _gttrs in _SDRV4.\n";
      return true;
    case LanczosResult::Status::SaupdError:
      console << " Error with _saupd, info = " << r.info << "\n";
      console << " Check the documentation of _saupd \n";
      return true;
    case LanczosResult::Status::SeupdError:
      console << " Error with _seupd, info = " << r.seupdInfo << "\n";
      console << " Check the documentation of _seupd \n";
      return true;
    case LanczosResult::Status::Converged:
      break;
  }
  return false;
}

/// Runs one pass at frequency shift `shift`; false when it ended with an
/// error (the message is printed).
bool runPass(ShiftInvertSource& shifts, const CondensedSystem& s, const EigenRequest& request,
             const EigenScale& scale, float shift, std::ostream& console, PassResult& pass,
             PassStatistics& stats) {
  const double sigma = static_cast<double>(shift) * static_cast<double>(shift);
  stats.sigma = sigma;
  const auto t0 = Clock::now();
  const std::unique_ptr<ShiftInvertOperator> op = shifts.at(sigma);
  stats.factorSeconds = secondsSince(t0);

  LanczosRequest lr;
  lr.nev = request.nev;
  lr.ncv = EigenRequest::lanczosVectors(request.nev, s.nu());
  lr.tol = request.tol;
  lr.maxIterations = request.maxIterations;
  lr.which = request.which;
  lr.sigma = sigma;
  lr.wantVectors = request.wantVectors;
  lr.wantResiduals = false;  // no file holds them
  const auto t1 = Clock::now();
  const LanczosResult r = solveShiftInvert(*op, lr);
  stats.lanczosSeconds = secondsSince(t1);
  stats.opCount = r.opCount;
  stats.iterations = r.iterations;
  stats.converged = r.converged;

  if (reportedFailure(console, r)) return false;
  for (double lambda : r.lambda)
    pass.omega.push_back(std::sqrt(std::fabs(lambda * scale.s1 / scale.s2)));
  pass.vectors = r.vectors;
  if (r.info == 1) console << " Maximum number of iterations reached.\n";
  if (r.info == 3)
    console << " No shifts could be applied during implicit                        Arnoldi "
               "update, try increasing NCV.\n";
  printSummary(console, s.nu(), request.nev, r, request.which, request.tol);
  return true;
}

}  // namespace

EigenPhaseResult runEigenPhase(ShiftInvertSource& shifts, const CondensedSystem& s,
                               const EigenRequest& request, const EigenScale& scale,
                               std::ostream& console) {
  EigenPhaseResult result;
  // The limits of the request are tested by the caller before anything is
  // factorised; a problem that passed here is within them.
  if (!eigenLimitRefusal(request, s.nu()).empty()) return result;
  float shift = request.shift;
  for (;;) {
    PassResult pass;
    PassStatistics stats;
    const bool ok = runPass(shifts, s, request, scale, shift, console, pass, stats);
    result.statistics.push_back(stats);
    if (!ok) break;
    const bool found = !pass.omega.empty();
    const double highest = found ? *std::max_element(pass.omega.begin(), pass.omega.end()) : 0.0;
    result.passes.push_back(std::move(pass));
    if (!request.sweep() || highest >= request.sweepLimit) break;
    if (!found || !(highest > static_cast<double>(shift)) || static_cast<float>(highest) <= shift) {
      console << " No eigenvalue above the shift: the sweep ends.\n";
      break;
    }
    if (static_cast<int>(result.passes.size()) >= kMaxSweepPasses) {
      console << " The number of passes reached " << kMaxSweepPasses << ": the sweep ends.\n";
      break;
    }
    shift = static_cast<float>(highest);
  }
  result.passCount = static_cast<int>(result.passes.size());
  return result;
}

}  // namespace fem
