#include "fem/eigen/lanczos.h"

#include <arpack/arpack.h>

#include <algorithm>
#include <cassert>
#include <cmath>

extern "C" {
void dcopy_(const int* n, const double* x, const int* incx, double* y, const int* incy);
void daxpy_(const int* n, const double* a, const double* x, const int* incx, double* y,
            const int* incy);
double dnrm2_(const int* n, const double* x, const int* incx);
}

namespace fem {
namespace {

void copyVector(int n, const double* x, double* y) {
  const int one = 1;
  dcopy_(&n, x, &one, y, &one);
}

/// ‖OP·B·x − ν·x‖ / |ν| for one Ritz pair, with ν = 1/(λ − σ).
double shiftInvertResidual(ShiftInvertOperator& op, const double* x, double lambda, double sigma,
                           std::vector<double>& bx, std::vector<double>& opx) {
  const int n = op.n();
  const int one = 1;
  op.multiplyB(x, bx.data());
  if (!op.solveShifted(bx.data(), opx.data())) return HUGE_VAL;
  const double gap = lambda - sigma;
  if (gap == 0.0) return HUGE_VAL;
  const double nu = 1.0 / gap;
  const double minusNu = -nu;
  daxpy_(&n, &minusNu, x, &one, opx.data(), &one);
  return dnrm2_(&n, opx.data(), &one) / std::fabs(nu);
}

}  // namespace

const char* spectrumLetters(SpectrumPart part) {
  switch (part) {
    case SpectrumPart::LA:
      return "LA";
    case SpectrumPart::SA:
      return "SA";
    case SpectrumPart::LM:
      return "LM";
    case SpectrumPart::SM:
      return "SM";
    case SpectrumPart::BE:
      return "BE";
  }
  return "LM";
}

namespace {

/// The library's state of one run: work arrays and parameter vectors.
struct ReverseCommunication {
  int n = 0, nev = 0, ncv = 0, ldv = 1, lworkl = 0;
  const char* which = "LM";
  std::vector<double> resid, v, workd, workl;
  int iparam[11] = {0};
  int ipntr[11] = {0};
};

ReverseCommunication prepare(int n, const LanczosRequest& request) {
  ReverseCommunication rc;
  rc.n = n;
  rc.nev = request.nev;
  // The library validates n, nev and ncv itself and answers with info < 0;
  // the work arrays are sized so that its check can run safely. A request
  // with ncv ≤ nev is refused (info = -3) whatever ncv is, so it is made
  // with one vector instead of an n × ncv basis that would never be used.
  rc.ncv = request.ncv <= rc.nev ? std::min(request.ncv, 1) : request.ncv;
  rc.ldv = std::max(n, 1);
  const int columns = std::max(rc.ncv, 1);
  rc.lworkl = columns * (columns + 8);
  rc.resid.assign(rc.ldv, 0.0);
  rc.v.assign(static_cast<size_t>(rc.ldv) * columns, 0.0);
  rc.workd.assign(3 * static_cast<size_t>(rc.ldv), 0.0);
  rc.workl.assign(rc.lworkl, 0.0);
  rc.iparam[0] = 1;  // exact shifts
  rc.iparam[2] = request.maxIterations;
  rc.iparam[6] = 3;  // shift-invert mode
  rc.which = spectrumLetters(request.which);
  return rc;
}

/// Runs dsaupd to its end, answering its requests with `op`. Sets the
/// status, info, iteration and OP·x counts of `result`; false when the run
/// ended with an error.
bool iterate(ShiftInvertOperator& op, const LanczosRequest& request, ReverseCommunication& rc,
             LanczosResult& result) {
  int ido = 0;
  int info = 0;  // random starting vector
  std::vector<double> temp(rc.ldv, 0.0);
  for (;;) {
    dsaupd_c(&ido, "G", rc.n, rc.which, rc.nev, request.tol, rc.resid.data(), rc.ncv, rc.v.data(),
             rc.ldv, rc.iparam, rc.ipntr, rc.workd.data(), rc.workl.data(), rc.lworkl, &info);
    const double* x = rc.workd.data() + (rc.ipntr[0] - 1);
    double* y = rc.workd.data() + (rc.ipntr[1] - 1);
    if (ido == -1) {
      op.multiplyB(x, temp.data());  // y = OP·x = (A − σB)⁻¹·B·x
    } else if (ido == 1) {
      copyVector(rc.n, rc.workd.data() + (rc.ipntr[2] - 1), temp.data());  // B·x given
    } else if (ido == 2) {
      op.multiplyB(x, y);
      continue;
    } else {
      break;
    }
    ++result.opCount;
    if (!op.solveShifted(temp.data(), y)) {
      result.status = LanczosResult::Status::SolveFailed;
      return false;
    }
  }
  result.info = info;
  result.iterations = rc.iparam[2];
  if (info < 0) result.status = LanczosResult::Status::SaupdError;
  return info >= 0;
}

/// dseupd with howmny "A": the converged values and, when wanted, the Ritz
/// vectors with their residuals.
void extract(ShiftInvertOperator& op, const LanczosRequest& request, ReverseCommunication& rc,
             LanczosResult& result) {
  const int columns = std::max(rc.ncv, 1);
  std::vector<int> select(columns, 0);
  std::vector<double> d(columns, 0.0);
  int seupdInfo = 0;
  dseupd_c(request.wantVectors ? 1 : 0, "A", select.data(), d.data(), rc.v.data(), rc.ldv,
           request.sigma, "G", rc.n, rc.which, rc.nev, request.tol, rc.resid.data(), rc.ncv,
           rc.v.data(), rc.ldv, rc.iparam, rc.ipntr, rc.workd.data(), rc.workl.data(), rc.lworkl,
           &seupdInfo);
  result.seupdInfo = seupdInfo;
  if (seupdInfo != 0) {
    result.status = LanczosResult::Status::SeupdError;
    return;
  }
  result.converged = std::clamp(rc.iparam[4], 0, rc.nev);
  result.lambda.assign(d.begin(), d.begin() + result.converged);
  if (!request.wantVectors) return;
  result.vectors.assign(rc.v.begin(),
                        rc.v.begin() + static_cast<size_t>(rc.ldv) * result.converged);
  if (!request.wantResiduals) return;
  std::vector<double> bx(rc.ldv), opx(rc.ldv);
  for (int j = 0; j < result.converged; ++j)
    result.residuals.push_back(shiftInvertResidual(op, result.vectors.data() + size_t(j) * rc.ldv,
                                                   result.lambda[j], request.sigma, bx, opx));
}

}  // namespace

LanczosResult solveShiftInvert(ShiftInvertOperator& op, const LanczosRequest& request) {
  LanczosResult result;
  result.ncv = request.ncv;
  ReverseCommunication rc = prepare(op.n(), request);
  if (iterate(op, request, rc, result)) extract(op, request, rc, result);
  return result;
}

}  // namespace fem
