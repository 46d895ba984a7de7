#include "fem/sparse_factorisation.h"

#include <dmumps_c.h>
#include <zmumps_c.h>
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


/// The library's codes of the orderings used (ICNTL(7)).
constexpr MUMPS_INT kAmf = 2, kPord = 4;

/// Graphs smaller than this are ordered by the minimum fill even when
/// nested dissection is asked for: PORD cannot split a graph that is one
/// clique (a handful of elements) and then ends the process instead of
/// reporting it; on small graphs the two orderings cost the same.
constexpr int kNestedDissectionFromNodes = 2000;

/// The ordering for a graph of `nodes` nodes. Both are deterministic, so
/// that a model solved twice gives the same digits: SCOTCH, the library's
/// other nested dissection, draws random numbers and splits its work
/// between threads as they come, and orders one pattern differently from
/// run to run (factors of 33.6 to 34.0 million entries for one plate).
MUMPS_INT orderingCode(SparseOrdering ordering, int nodes) {
  if (ordering == SparseOrdering::MinimumFill || nodes < kNestedDissectionFromNodes) return kAmf;
  return kPord;
}

/// The library's two arithmetics: real (d) and complex (z).
struct RealArithmetic {
  using Struct = DMUMPS_STRUC_C;
  using Value = double;
  static void call(Struct* m) { dmumps_c(m); }
};
struct ComplexArithmetic {
  using Struct = ZMUMPS_STRUC_C;
  using Value = ZMUMPS_COMPLEX;
  static void call(Struct* m) { zmumps_c(m); }
};

/// One instance of the library: the matrix in coordinates (1-based, lower
/// triangle with the diagonal), analysis, factorisation, solutions.
template <class Arithmetic>
class MumpsSession {
 public:
  using Value = typename Arithmetic::Value;
  std::vector<MUMPS_INT> irn, jcn;
  std::vector<MUMPS_INT> blocks;  ///< first equation of each block (1-based) and n+1
  std::vector<Value> values;

  MumpsSession() {
    m_.sym = 2;  // symmetric (complex: A = Aᵀ), generally indefinite
    m_.par = 1;
    m_.comm_fortran = kUseCommWorld;
    call(kJobInit);
    set(1, -1);  // no messages
    set(2, -1);
    set(3, -1);
    set(4, 0);
  }
  ~MumpsSession() { call(kJobEnd); }
  MumpsSession(const MumpsSession&) = delete;
  MumpsSession& operator=(const MumpsSession&) = delete;

  /// Orders and factorises the matrix of order n held in irn, jcn, values;
  /// returns the equations with a pivot below `nullPivot` (none tested
  /// when it is 0).
  std::vector<int> factorise(int n, double nullPivot, SparseFactorStatistics& stats,
                             SparseOrdering ordering = SparseOrdering::NestedDissection) {
    analyse(n, stats, ordering);
    return factoriseValues(values.data(), nullPivot, stats);
  }

  /// Orders the pattern of order n held in irn, jcn and estimates the
  /// factor (the analysis); checks the estimate against the memory
  /// available.
  void analyse(int n, SparseFactorStatistics& stats,
               SparseOrdering ordering = SparseOrdering::NestedDissection) {
    m_.n = n;
    m_.nnz = static_cast<MUMPS_INT8>(irn.size());
    m_.irn = irn.data();
    m_.jcn = jcn.data();
    set(7, orderingCode(ordering, blocks.empty() ? n : static_cast<int>(blocks.size()) - 1));
    set(6, 0);    // no matching on the values: the analysis sees only the pattern
    set(12, 1);   // the usual ordering of the pattern (no compression needing values)
    set(8, 0);    // the matrix comes scaled
    set(14, 40);  // workspace margin over the analysis estimate, per cent
    if (!blocks.empty()) {  // the graph of the blocks, of consecutive equations
      m_.nblk = static_cast<MUMPS_INT>(blocks.size()) - 1;
      m_.blkptr = blocks.data();
      m_.blkvar = nullptr;
      set(15, 1);
    } else {
      set(15, 0);
    }
    const auto clock = std::chrono::steady_clock::now();
    call(kJobAnalyse);
    if (info(1) < 0 && m_.icntl[6] == kPord) {  // PORD not built in: the minimum fill
      set(7, kAmf);
      call(kJobAnalyse);
    }
    check("анализ");
    stats.analysisSeconds = secondsSince(clock);
    stats.ordering = orderingName(info(7));
    stats.estimatedMegabytes = info(17);
    checkMemoryFits(static_cast<double>(info(17)) * 1e6,
                    "для разложения разреженной матрицы (" + std::to_string(n) + " уравнений)");
    analysed_ = true;
  }

  bool analysed() const { return analysed_; }

  /// Factorises the values `a` (in the order of irn, jcn) on the analysed
  /// pattern; returns the equations with a pivot below `nullPivot`.
  std::vector<int> factoriseValues(const Value* a, double nullPivot,
                                   SparseFactorStatistics& stats) {
    m_.a = const_cast<Value*>(a);  // read only by the library
    set(24, nullPivot > 0.0 ? 1 : 0);  // detect null pivots
    m_.cntl[2] = -nullPivot;  // CNTL(3) < 0: an absolute threshold on the pivots
    const auto clock = std::chrono::steady_clock::now();
    for (int attempt = 0;; ++attempt) {
      call(kJobFactorise);
      if ((info(1) == -8 || info(1) == -9) && attempt < 4) {
        m_.icntl[13] *= 2;  // workspace too small after delayed pivots
        continue;
      }
      break;
    }
    check("разложение");
    stats.factorSeconds = secondsSince(clock);
    stats.factorFlops = m_.rinfog[2];  // RINFOG(3): operations of the elimination
    const long long entries = info(29);
    stats.factorEntries = entries < 0 ? -entries * 1000000LL : entries;
    stats.negativePivots = info(12);

    std::vector<int> singular;
    if (nullPivot > 0.0)
      for (int i = 0; i < info(28); ++i) singular.push_back(m_.pivnul_list[i] - 1);
    return singular;
  }

  void solve(Value* rhs, int count, SparseFactorStatistics& stats) {
    const auto clock = std::chrono::steady_clock::now();
    m_.rhs = rhs;
    m_.nrhs = count;
    m_.lrhs = m_.n;
    set(20, 0);  // dense right-hand sides
    set(21, 0);  // solution in place
    call(kJobSolve);
    check("решение");
    stats.solveSeconds += secondsSince(clock);
  }

 private:
  void call(int job) {
    m_.job = job;
    Arithmetic::call(&m_);
  }
  /// ICNTL(i) and INFOG(i) are 1-based in the library's documentation.
  void set(int i, MUMPS_INT value) { m_.icntl[i - 1] = value; }
  MUMPS_INT info(int i) const { return m_.infog[i - 1]; }
  void check(const char* step) const {
    if (info(1) >= 0) return;
    if (info(1) == -13 || info(1) == -19)
      throw RunRefused("не хватило памяти для разложения разреженной матрицы (" +
                       std::string(step) + ")");
    throw std::runtime_error(std::string("sparse factorisation, ") + step + ": error " +
                             std::to_string(info(1)) + " (" + std::to_string(info(2)) + ")");
  }

  typename Arithmetic::Struct m_{};
  bool analysed_ = false;
};

}  // namespace

struct SparseLdlt::State : MumpsSession<RealArithmetic> {};

SparseLdlt::SparseLdlt() : state_(std::make_unique<State>()) {}

SparseLdlt::~SparseLdlt() = default;

namespace {

/// The pattern of `a` into the session's coordinates: row by row, the
/// diagonal first, then the row's stored columns (1-based).
template <class Session>
void setPattern(Session& s, const SparseSymmetricMatrix& a) {
  const long long nnz = a.NEQNS + a.offDiagonal();
  s.irn.resize(nnz);
  s.jcn.resize(nnz);
  long long k = 0;
  for (int i = 0; i < a.NEQNS; ++i) {
    s.irn[k] = s.jcn[k] = i + 1;
    ++k;
    for (long long e = a.rowStart[i]; e < a.rowStart[i + 1]; ++e) {
      s.irn[k] = i + 1;
      s.jcn[k++] = a.col[e] + 1;
    }
  }
}

/// The session's block pointers (1-based) from 0-based block starts.
template <class Session>
void setBlockPointers(Session& s, const std::vector<int>& blockStart) {
  s.blocks.assign(blockStart.begin(), blockStart.end());
  for (MUMPS_INT& b : s.blocks) ++b;
}

}  // namespace

std::vector<int> SparseLdlt::factorise(const SparseSymmetricMatrix& a, double nullPivot) {
  State& s = *state_;
  setPattern(s, a);
  s.values.resize(s.irn.size());
  long long k = 0;
  for (int i = 0; i < a.NEQNS; ++i) {
    s.values[k++] = a.DIAG[i];
    for (long long e = a.rowStart[i]; e < a.rowStart[i + 1]; ++e) s.values[k++] = a.val[e];
  }
  return s.factorise(a.NEQNS, nullPivot, stats_, ordering_);
}

void SparseLdlt::setBlocks(const std::vector<int>& blockStart) {
  setBlockPointers(*state_, blockStart);
}

void SparseLdlt::analyse(const SparseSymmetricMatrix& pattern) {
  setPattern(*state_, pattern);
  state_->analyse(pattern.NEQNS, stats_, ordering_);
}

std::vector<int> SparseLdlt::factoriseValues(const double* values, double nullPivot) {
  if (!state_->analysed()) throw std::logic_error("sparse factorisation before its analysis");
  return state_->factoriseValues(values, nullPivot, stats_);
}

void SparseLdlt::solve(double* rhs, int count) {
  state_->solve(rhs, count, stats_);
}

void SparseLdlt::solve(std::vector<double>& rhs) {
  solve(rhs.data(), 1);
}

struct ComplexSparseLdlt::State : MumpsSession<ComplexArithmetic> {};

ComplexSparseLdlt::ComplexSparseLdlt() : state_(std::make_unique<State>()) {}

ComplexSparseLdlt::~ComplexSparseLdlt() = default;

std::vector<int> ComplexSparseLdlt::factorise(int n, const std::vector<int>& rows,
                                              const std::vector<int>& columns,
                                              const std::vector<std::complex<double>>& values,
                                              double nullPivot) {
  State& s = *state_;
  s.irn.resize(rows.size());
  s.jcn.resize(rows.size());
  s.values.resize(rows.size());
  for (std::size_t k = 0; k < rows.size(); ++k) {
    s.irn[k] = rows[k] + 1;
    s.jcn[k] = columns[k] + 1;
    s.values[k] = {values[k].real(), values[k].imag()};
  }
  return s.factorise(n, nullPivot, stats_);
}

void ComplexSparseLdlt::setBlocks(const std::vector<int>& blockStart) {
  setBlockPointers(*state_, blockStart);
}

void ComplexSparseLdlt::analyse(const SparseSymmetricMatrix& pattern) {
  setPattern(*state_, pattern);
  state_->analyse(pattern.NEQNS, stats_);
}

std::vector<int> ComplexSparseLdlt::factoriseValues(const std::complex<double>* values,
                                                    double nullPivot) {
  if (!state_->analysed()) throw std::logic_error("sparse factorisation before its analysis");
  // std::complex<double> is laid out as the library's (re, im) pair.
  return state_->factoriseValues(reinterpret_cast<const ZMUMPS_COMPLEX*>(values), nullPivot,
                                 stats_);
}

void ComplexSparseLdlt::solve(std::complex<double>* rhs, int count) {
  state_->solve(reinterpret_cast<ZMUMPS_COMPLEX*>(rhs), count, stats_);
}

void ComplexSparseLdlt::solve(std::vector<std::complex<double>>& rhs) {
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

void applyOneSolverThread() {
  if (openblas_set_num_threads) openblas_set_num_threads(1);
}

}  // namespace fem
