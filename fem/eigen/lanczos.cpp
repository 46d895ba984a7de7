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

LanczosResult solveShiftInvert(ShiftInvertOperator& op, const LanczosRequest& request) {
  LanczosResult result;
  const int n = op.n();
  const int nev = request.nev;
  result.ncv = request.ncv;
  // The library validates n, nev and ncv itself and answers with info < 0;
  // the work arrays are sized so that its check can run safely. A request
  // with ncv ≤ nev is refused (info = -3) whatever ncv is, so it is made
  // with one vector instead of an n × ncv basis that would never be used.
  const int ncv = request.ncv <= nev ? std::min(request.ncv, 1) : request.ncv;
  const int ldv = std::max(n, 1);
  const int safeNcv = std::max(ncv, 1);
  const int lworkl = safeNcv * (safeNcv + 8);
  std::vector<double> resid(ldv, 0.0), v(static_cast<size_t>(ldv) * safeNcv, 0.0);
  std::vector<double> workd(3 * static_cast<size_t>(ldv), 0.0), workl(lworkl, 0.0);
  int iparam[11] = {0};
  int ipntr[11] = {0};
  iparam[0] = 1;  // exact shifts
  iparam[2] = request.maxIterations;
  iparam[6] = 3;  // shift-invert mode
  const char* which = spectrumLetters(request.which);
  int ido = 0;
  int info = 0;  // random starting vector
  std::vector<double> temp(ldv, 0.0);

  for (;;) {
    dsaupd_c(&ido, "G", n, which, nev, request.tol, resid.data(), ncv, v.data(), ldv, iparam, ipntr,
             workd.data(), workl.data(), lworkl, &info);
    double* x = workd.data() + (ipntr[0] - 1);
    double* y = workd.data() + (ipntr[1] - 1);
    if (ido == -1) {
      // y = OP·x = (A − σB)⁻¹·B·x
      op.multiplyB(x, temp.data());
      ++result.opCount;
      if (!op.solveShifted(temp.data(), y)) {
        result.status = LanczosResult::Status::SolveFailed;
        return result;
      }
    } else if (ido == 1) {
      // B·x is already at ipntr(3)
      copyVector(n, workd.data() + (ipntr[2] - 1), temp.data());
      ++result.opCount;
      if (!op.solveShifted(temp.data(), y)) {
        result.status = LanczosResult::Status::SolveFailed;
        return result;
      }
    } else if (ido == 2) {
      op.multiplyB(x, y);
    } else {
      break;
    }
  }
  result.info = info;
  result.iterations = iparam[2];
  if (info < 0) {
    result.status = LanczosResult::Status::SaupdError;
    return result;
  }

  const int rvec = request.wantVectors ? 1 : 0;
  std::vector<int> select(safeNcv, 0);
  std::vector<double> d(safeNcv, 0.0);
  int seupdInfo = 0;
  dseupd_c(rvec, "A", select.data(), d.data(), v.data(), ldv, request.sigma, "G", n, which, nev,
           request.tol, resid.data(), ncv, v.data(), ldv, iparam, ipntr, workd.data(), workl.data(),
           lworkl, &seupdInfo);
  result.seupdInfo = seupdInfo;
  if (seupdInfo != 0) {
    result.status = LanczosResult::Status::SeupdError;
    return result;
  }
  result.converged = std::clamp(iparam[4], 0, nev);
  result.lambda.assign(d.begin(), d.begin() + result.converged);
  if (request.wantVectors) {
    result.vectors.assign(v.begin(), v.begin() + static_cast<size_t>(ldv) * result.converged);
    std::vector<double> bx(ldv), opx(ldv);
    for (int j = 0; j < result.converged; ++j) {
      result.residuals.push_back(shiftInvertResidual(op, result.vectors.data() + size_t(j) * ldv,
                                                     result.lambda[j], request.sigma, bx, opx));
    }
  }
  return result;
}

}  // namespace fem
