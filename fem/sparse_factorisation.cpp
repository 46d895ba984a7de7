#include "fem/sparse_factorisation.h"

#include <dmumps_c.h>
#include <sys/resource.h>
#include <unistd.h>

#include <chrono>
#include <cmath>
#include <cstdlib>
#include <stdexcept>
#include <string>

#include "fem/memory_budget.h"

extern "C" void openblas_set_num_threads(int) __attribute__((weak));

namespace fem {
namespace {

constexpr int kJobInit = -1, kJobEnd = -2, kJobAnalyse = 1, kJobFactorise = 2, kJobSolve = 3;
constexpr int kUseCommWorld = -987654;

/// ICNTL(i) and friends are 1-based in the library's documentation.
MUMPS_INT& icntl(DMUMPS_STRUC_C& m, int i) { return m.icntl[i - 1]; }
MUMPS_INT infog(const DMUMPS_STRUC_C& m, int i) { return m.infog[i - 1]; }

double secondsSince(std::chrono::steady_clock::time_point start) {
  return std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count();
}

const char* orderingName(int code) {
  switch (code) {
    case 0: return "AMD";
    case 2: return "AMF";
    case 3: return "SCOTCH";
    case 4: return "PORD";
    case 5: return "METIS";
    case 6: return "QAMD";
  }
  return "?";
}

}  // namespace

struct SparseLdlt::State {
  DMUMPS_STRUC_C m{};
  std::vector<MUMPS_INT> irn, jcn;
  std::vector<double> values;
  bool initialised = false;

  void call(int job) {
    m.job = job;
    dmumps_c(&m);
  }
  void check(const char* step) {
    if (infog(m, 1) >= 0) return;
    const int code = infog(m, 1), detail = infog(m, 2);
    if (code == -13 || code == -19)
      throw RunRefused("не хватило памяти для разложения разреженной матрицы (" +
                       std::string(step) + ")");
    throw std::runtime_error(std::string("sparse factorisation, ") + step + ": error " +
                             std::to_string(code) + " (" + std::to_string(detail) + ")");
  }
};

SparseLdlt::SparseLdlt() : state_(std::make_unique<State>()) {
  DMUMPS_STRUC_C& m = state_->m;
  m.sym = 2;  // symmetric, generally indefinite
  m.par = 1;
  m.comm_fortran = kUseCommWorld;
  state_->call(kJobInit);
  state_->initialised = true;
  icntl(m, 1) = -1;  // no messages
  icntl(m, 2) = -1;
  icntl(m, 3) = -1;
  icntl(m, 4) = 0;
}

SparseLdlt::~SparseLdlt() {
  if (state_ && state_->initialised) state_->call(kJobEnd);
}

std::vector<int> SparseLdlt::factorise(const SparseSymmetricMatrix& a, double nullPivot) {
  State& s = *state_;
  DMUMPS_STRUC_C& m = s.m;
  const long long nnz = a.NEQNS + a.offDiagonal();
  s.irn.resize(nnz);
  s.jcn.resize(nnz);
  s.values.resize(nnz);
  long long k = 0;
  for (int i = 0; i < a.NEQNS; ++i) {
    s.irn[k] = s.jcn[k] = i + 1;
    s.values[k++] = a.DIAG[i];
    for (long long e = a.rowStart[i]; e < a.rowStart[i + 1]; ++e) {
      s.irn[k] = i + 1;
      s.jcn[k] = a.col[e] + 1;
      s.values[k++] = a.val[e];
    }
  }
  m.n = a.NEQNS;
  m.nnz = nnz;
  m.irn = s.irn.data();
  m.jcn = s.jcn.data();
  m.a = s.values.data();
  icntl(m, 7) = 3;    // nested dissection (SCOTCH; the Debian build has no METIS)
  icntl(m, 8) = 0;    // the matrix comes scaled
  icntl(m, 14) = 40;  // workspace margin over the analysis estimate, per cent
  icntl(m, 24) = nullPivot > 0.0 ? 1 : 0;  // detect null pivots
  m.cntl[2] = -nullPivot;  // CNTL(3) < 0: an absolute threshold on the pivots

  auto clock = std::chrono::steady_clock::now();
  s.call(kJobAnalyse);
  if (infog(m, 1) < 0 && icntl(m, 7) == 3) {  // ordering unavailable: the library chooses
    icntl(m, 7) = 7;
    s.call(kJobAnalyse);
  }
  s.check("анализ");
  stats_.analysisSeconds = secondsSince(clock);
  stats_.ordering = orderingName(infog(m, 7));
  stats_.estimatedMegabytes = infog(m, 17);
  checkMemoryFits(static_cast<double>(infog(m, 17)) * 1e6,
                  "для разложения разреженной матрицы (" + std::to_string(a.NEQNS) +
                      " уравнений)");

  clock = std::chrono::steady_clock::now();
  for (int attempt = 0;; ++attempt) {
    s.call(kJobFactorise);
    const int code = infog(m, 1);
    if ((code == -8 || code == -9) && attempt < 4) {
      icntl(m, 14) *= 2;  // workspace too small after delayed pivots
      continue;
    }
    break;
  }
  s.check("разложение");
  stats_.factorSeconds = secondsSince(clock);
  const long long entries = infog(m, 29);
  stats_.factorEntries = entries < 0 ? -entries * 1000000LL : entries;

  std::vector<int> singular;
  if (nullPivot > 0.0)
    for (int i = 0; i < infog(m, 28); ++i) singular.push_back(m.pivnul_list[i] - 1);
  return singular;
}

void SparseLdlt::solve(double* rhs, int count) {
  State& s = *state_;
  const auto clock = std::chrono::steady_clock::now();
  s.m.rhs = rhs;
  s.m.nrhs = count;
  s.m.lrhs = s.m.n;
  icntl(s.m, 20) = 0;  // dense right-hand sides
  icntl(s.m, 21) = 0;  // solution in place
  s.call(kJobSolve);
  s.check("решение");
  stats_.solveSeconds += secondsSince(clock);
}

void SparseLdlt::solve(std::vector<double>& rhs) {
  solve(rhs.data(), 1);
}

std::vector<double> scaleSparse(SparseSymmetricMatrix& a, std::vector<double>& rhs) {
  std::vector<double> s(a.NEQNS);
  for (int i = 0; i < a.NEQNS; ++i) {
    s[i] = std::sqrt(std::fabs(a.DIAG[i]));
    if (s[i] == 0.0) s[i] = 1.0;
  }
  for (int i = 0; i < a.NEQNS; ++i) {
    for (long long k = a.rowStart[i]; k < a.rowStart[i + 1]; ++k)
      a.val[k] = a.val[k] / s[a.col[k]] / s[i];
    if (a.DIAG[i] != 0.0) a.DIAG[i] = a.DIAG[i] > 0 ? 1.0 : -1.0;
    if (i < static_cast<int>(rhs.size())) rhs[i] /= s[i];
  }
  return s;
}

int solverThreads() {
  if (const char* text = std::getenv("TORVIS_THREADS")) {
    char* end = nullptr;
    const long n = std::strtol(text, &end, 10);
    if (end != text && *end == '\0' && n > 0 && n <= 1024) return static_cast<int>(n);
  }
  const long cores = sysconf(_SC_NPROCESSORS_ONLN);
  return cores > 0 ? static_cast<int>(cores) : 1;
}

void applySolverThreads() {
  // Under an address-space limit a BLAS worker thread that cannot get its
  // buffer retries for ever and holds up the program's exit: one thread.
  rlimit limit{};
  const bool limited = getrlimit(RLIMIT_AS, &limit) == 0 && limit.rlim_cur != RLIM_INFINITY;
  if (openblas_set_num_threads) openblas_set_num_threads(limited ? 1 : solverThreads());
}

}  // namespace fem
