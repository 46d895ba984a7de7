#include "fem/harmonic_run.h"

#include <algorithm>
#include <chrono>
#include <cmath>

#include "exchange/deck.h"
#include "exchange/fixed_reader.h"
#include "fem/assembly.h"
#include "fem/boundary_conditions.h"
#include "fem/dof_numbering.h"
#include "fem/envelope.h"
#include "fem/lower_entries.h"
#include "fem/memory_budget.h"
#include "fem/mesh_completion.h"
#include "fem/rcm.h"
#include "fem/result_files.h"
#include "fem/singular_system.h"
#include "fem/sparse_factorisation.h"
#include "platform/text_encoding.h"

namespace fem {

using exchange::InputError;
using exchange::readSolverInput;
using exchange::SolverInput;
using exchange::writeTextFile;

namespace {

const char* const kOutputs[] = {"DEFORM.TXT", "REZULT1.TXT", "DATA21.TXT",
                                "DATA22.TXT", "DATA23.TXT",  "DATA24.TXT",
                                "DATA25.TXT", "DATA26.TXT",  "CONST2.txt"};

class Stopwatch {
 public:
  double lap() {
    const auto now = std::chrono::steady_clock::now();
    const double s = std::chrono::duration<double>(now - last_).count();
    last_ = now;
    return s;
  }

 private:
  std::chrono::steady_clock::time_point last_ = std::chrono::steady_clock::now();
};

/// Refuses envelopes that cannot be held in the memory available (three
/// arrays of doubles: stiffness, mass and the widening buffer).
void checkEnvelopeFits(long long envsze) {
  checkMemoryFits(3.0 * 8.0 * static_cast<double>(envsze),
                  "для профиля матрицы из " + std::to_string(envsze) + " элементов");
}

/// Power of two that brings the largest entry of b near 1 (0 for b = 0).
int rhsShift(const std::vector<double>& b) {
  double largest = 0.0;
  for (double v : b) largest = std::max(largest, std::fabs(v));
  if (largest == 0.0 || !std::isfinite(largest)) return 0;
  return -std::ilogb(largest);
}

/// The equation structure of one run: DOFs, their order and the envelope.
struct Equations {
  DofNumbering dofs;
  std::vector<int> PERM, INVP;
  std::vector<long long> XENV;
};

/// DOF numbering, DOF adjacency, DOF order from the node order, envelope;
/// logs the three sizes.
Equations numberAndOrder(const Mesh& mesh, const SolverInput& input, const Adjacency& nodeAdj,
                         const std::vector<int>& nodePerm, RunLog& log) {
  Equations eq;
  eq.dofs = numberDofs(mesh, input.materials);
  log.dofNumbering(mesh.NFULL, eq.dofs.NEQNS + 1);
  const Adjacency dofAdj = dofAdjacency(nodeAdj, eq.dofs);
  log.dofAdjacency(eq.dofs.NEQNS, dofAdj.index.back() + 1);
  dofOrder(eq.dofs, nodePerm, eq.PERM, eq.INVP);
  eq.XENV = envelopeIndex(dofAdj, eq.PERM, eq.INVP);
  log.envelope(eq.dofs.NEQNS, eq.XENV.back() + 1, eq.XENV.back());
  return eq;
}

/// Assembled stiffness minus OMEGA^2 times the assembled mass.
EnvelopeMatrix dynamicMatrix(const SolverInput& input, const std::vector<ReducedMaterial>& reduced,
                             const Equations& eq, Geometry geometry) {
  EnvelopeMatrix A = zeroEnvelope(eq.XENV);
  EnvelopeMatrix M = zeroEnvelope(eq.XENV);
  assemble(input.mesh, input.materials, reduced, eq.dofs, eq.INVP, geometry, A, M);
  const double w2 = input.OMEGA * input.OMEGA;
  for (int i = 0; i < A.NEQNS; ++i) A.DIAG[i] -= w2 * M.DIAG[i];
  for (std::size_t k = 0; k < A.ENV.size(); ++k) A.ENV[k] -= w2 * M.ENV[k];
  return A;
}

/// Equations that are all zero, right-hand side included: a potential in a
/// material without dielectric or piezoelectric constants. They take no
/// part in the system; their zero pivot is no singularity of the body, and
/// the solution leaves them 0.
template <class Matrix>
std::vector<char> emptyEquations(const Matrix& A, const std::vector<double>& RHS) {
  std::vector<char> empty(A.NEQNS, 0);
  for (int i = 0; i < A.NEQNS; ++i) empty[i] = A.DIAG[i] == 0.0 && RHS[i] == 0.0;
  forEachLowerEntry(A, [&](int i, int j, double a) {
    if (a != 0.0) empty[i] = empty[j] = 0;
  });
  return empty;
}

/// Saves the diagonal, scales, factorises and solves (logging the four
/// IFLAGs) and unscales.
/// Returns the solution in equation order; times the two phases. A singular
/// system (a negligible pivot) logs the factorisation's IFLAG 1, fills
/// `singular` with its equations and returns nothing.
std::vector<double> solveSystem(EnvelopeMatrix& A, std::vector<double> RHS,
                                const std::vector<double>& SIGN, FactorisationKind kind,
                                RunLog& log, Stopwatch& clock, PhaseTimes& times,
                                std::vector<int>& singular) {
  const std::vector<char> empty = emptyEquations(A, RHS);
  const std::vector<double> unscale = scaleFactors(A.DIAG);
  scaleEnvelope(A, RHS);
  auto factorisation = makeFactorisation(kind, SIGN);
  SolveFlags flags;
  flags.factor = factorisation->factorise(A);
  times.factorisation = clock.lap();
  singular.clear();
  for (int q : factorisation->negligiblePivots(A, kSingularPivot))
    if (!empty[q]) singular.push_back(q);
  if (!singular.empty()) {
    log.iflag(1);
    return {};
  }
  // The solution steps treat |x| below about 1e-16 as zero. That is meant
  // against the unit diagonal of the scaled matrix, but the right-hand side
  // carries the units of the loads: a model with tiny loads in SI units
  // would lose them all. Solving for RHS * 2^k with its largest entry near
  // 1 (exact in binary) keeps the test relative to the loads.
  const int shift = rhsShift(RHS);
  for (double& b : RHS) b = std::ldexp(b, shift);
  factorisation->solve(A, RHS, flags);
  for (double& b : RHS) b = std::ldexp(b, -shift);
  log.iflag(flags.factor);
  log.iflag(flags.forward);
  log.iflag(flags.pivot);
  log.iflag(flags.back);
  for (std::size_t i = 0; i < RHS.size(); ++i) RHS[i] /= unscale[i];
  return RHS;
}

/// Nodal result lines (u, v, phi per node; 0 where the node has no such
/// DOF) into the log and the text of DEFORM.TXT.
std::string resultLines(const Mesh& mesh, const DofNumbering& dofs, const std::vector<double>& y,
                        RunLog& log) {
  log.solutionHeader();
  std::string deform;
  deform.reserve(static_cast<std::size_t>(mesh.NFULL) * 72);
  for (int n = 0; n < mesh.NFULL; ++n) {
    const int du = dofs.dof(n, 1), dv = dofs.dof(n, 2), dp = dofs.dof(n, 4);
    const double u = du >= 0 ? y[du] : 0.0, v = dv >= 0 ? y[dv] : 0.0, phi = dp >= 0 ? y[dp] : 0.0;
    log.node(n + 1, u, v, phi);
    deform += deformLine(n + 1, u, v, phi);
  }
  return deform;
}

/// What both solution paths take from the run.
struct PathInput {
  const std::filesystem::path& folder;
  const SolverInput& input;
  const Adjacency& nodeAdj;
  const std::vector<ReducedMaterial>& reduced;
  Geometry geometry;
  FactorisationKind factorisation;
  bool measure;
};

/// A singular system: the log keeps the flag, no result is written.
[[noreturn]] void refuseSingular(const PathInput& p, const std::vector<int>& singular,
                                 const std::vector<int>& PERM, const DofNumbering& dofs,
                                 RunLog& log) {
  writeTextFile(p.folder, "REZULT1.TXT", platform::utf8ToCp1251(log.text()));
  throw SingularSystem(singularMessage(singular, PERM, dofs, p.input.mesh, p.input.OMEGA));
}

/// Turns the local-frame pairs of a solution back to global axes.
void backToGlobalAxes(const BoundaryOutput& bout, std::vector<double>& x) {
  for (const RotatedSupport& r : bout.rotated) {
    const double a = x[r.q], b = x[r.q + 1];
    x[r.q] = r.c * a - r.s * b;
    x[r.q + 1] = r.s * a + r.c * b;
  }
}

/// The classic path: reverse Cuthill-McKee order, envelope storage, envelope
/// factorisation. Returns the solution in the initial DOF numbering.
std::vector<double> envelopePath(const PathInput& p, DofNumbering& dofs, RunLog& log,
                                 Stopwatch& clock, PhaseTimes& times) {
  const Mesh& mesh = p.input.mesh;
  // 3. Node order, DOF numbering, DOF order and envelope.
  const std::vector<int> nodePerm = reverseCuthillMcKee(p.nodeAdj);
  const Equations eq = numberAndOrder(mesh, p.input, p.nodeAdj, nodePerm, log);
  dofs = eq.dofs;
  const int neqns = eq.dofs.NEQNS;
  times.NEQNS = neqns;
  times.ENVSZE = eq.XENV.back();
  checkEnvelopeFits(times.ENVSZE);
  times.ordering = clock.lap();

  // 4. Fixed pivot signs, assembly of K - OMEGA^2 M.
  std::vector<double> SIGN(neqns, 1.0);
  for (int i = 0; i < neqns; ++i)
    if (eq.dofs.DOFKIND[eq.PERM[i]] == 4) SIGN[i] = -1.0;
  EnvelopeMatrix A = dynamicMatrix(p.input, p.reduced, eq, p.geometry);
  times.assembly = clock.lap();

  // 5. Boundary conditions.
  std::vector<double> RHS(neqns, 0.0);
  const long long capacity = (times.ENVSZE + 2) * static_cast<long long>(p.input.KENV);
  const BoundaryInput bin{mesh,     p.input.materials,  eq.dofs,
                          eq.INVP,  p.input.conditions, p.geometry,
                          capacity, p.input.KENV};
  const BoundaryOutput bout = applyBoundaryConditions(bin, A, RHS);
  log.afterBaund(neqns, A.ENVSZE() + 1);
  times.ENVSZE_BAUND = A.ENVSZE();
  if (p.measure) times.factorisationFlops = factorisationFlops(A);
  times.conditions = clock.lap();

  // 6. Scale, factorise, solve, back to global axes and the initial
  // numbering.
  std::vector<int> singular;
  std::vector<double> x =
      solveSystem(A, std::move(RHS), SIGN, p.factorisation, log, clock, times, singular);
  if (!singular.empty()) refuseSingular(p, singular, eq.PERM, eq.dofs, log);
  backToGlobalAxes(bout, x);
  std::vector<double> y(neqns);
  for (int i = 0; i < neqns; ++i) y[eq.PERM[i]] = x[i];
  times.solution = clock.lap();
  return y;
}

/// The sparse path: equations in the initial DOF numbering, sparse storage
/// on the DOF adjacency, the sparse LDLT factorisation with its own
/// fill-reducing order. The log reports the stored entries of the lower
/// triangle where the envelope path reports the envelope.
std::vector<double> sparsePath(const PathInput& p, DofNumbering& dofs, RunLog& log,
                               Stopwatch& clock, PhaseTimes& times) {
  const Mesh& mesh = p.input.mesh;
  dofs = numberDofs(mesh, p.input.materials);
  log.dofNumbering(mesh.NFULL, dofs.NEQNS + 1);
  const Adjacency dofAdj = dofAdjacency(p.nodeAdj, dofs);
  log.dofAdjacency(dofs.NEQNS, dofAdj.index.back() + 1);
  const int neqns = dofs.NEQNS;
  std::vector<int> identity(neqns);
  for (int i = 0; i < neqns; ++i) identity[i] = i;
  // Two matrices on the pattern (values and indices), the copy handed to
  // the library and the column index of the conditions.
  const double pattern = static_cast<double>(dofAdj.list.size()) / 2.0;
  checkMemoryFits(pattern * (2 * 12.0 + 16.0 + 12.0),
                  "для разреженных матриц из " + std::to_string(static_cast<long long>(pattern)) +
                      " элементов");
  times.NEQNS = neqns;
  times.ordering = clock.lap();

  SparseSymmetricMatrix A;
  {
    SparsePair km =
        assembleSparse(mesh, p.input.materials, p.reduced, dofs, dofAdj, identity, p.geometry);
    A = std::move(km.K);
    const double w2 = p.input.OMEGA * p.input.OMEGA;
    for (int i = 0; i < neqns; ++i) A.DIAG[i] -= w2 * km.M.DIAG[i];
    for (std::size_t k = 0; k < A.val.size(); ++k) A.val[k] -= w2 * km.M.val[k];
  }
  log.envelope(neqns, A.offDiagonal() + 1, A.offDiagonal());
  times.ENVSZE = A.offDiagonal();
  times.assembly = clock.lap();

  std::vector<double> RHS(neqns, 0.0);
  const BoundaryInput bin{mesh, p.input.materials, dofs, identity, p.input.conditions, p.geometry,
                          0,    p.input.KENV};
  const BoundaryOutput bout = applyBoundaryConditions(bin, A, RHS);
  A.dropColumns();
  log.afterBaund(neqns, A.offDiagonal() + 1);
  times.ENVSZE_BAUND = A.offDiagonal();
  times.conditions = clock.lap();

  const std::vector<char> empty = emptyEquations(A, RHS);
  const std::vector<double> unscale = scaleSparse(A, RHS);
  SparseLdlt factor;
  factor.setBlocks(nodeBlocks(dofs));
  std::vector<int> singular;
  for (int q : factor.factorise(A, kSingularPivot))
    if (!empty[q]) singular.push_back(q);
  times.factorisation = clock.lap();
  times.orderingName = factor.statistics().ordering;
  times.analysis = factor.statistics().analysisSeconds;
  times.factorisationFlops = factor.statistics().factorFlops;
  times.factorEntries = factor.statistics().factorEntries;
  if (!singular.empty()) {
    log.iflag(1);
    refuseSingular(p, singular, identity, dofs, log);
  }
  factor.solve(RHS);
  for (int k = 0; k < 4; ++k) log.iflag(0);
  for (int i = 0; i < neqns; ++i) RHS[i] /= unscale[i];
  backToGlobalAxes(bout, RHS);
  times.solution = clock.lap();
  return RHS;
}

/// The path of the run: the one chosen in DATA1.TXT, else by size.
/// (three equations a node: an estimate before the numbering).
bool useSparsePath(const HarmonicOptions& options, const SolverInput& input, const Mesh& mesh) {
  const int method = input.METHOD != 0 ? input.METHOD : static_cast<int>(options.method);
  return sparsePathFor(method, 3LL * mesh.NFULL);
}

void run(const std::filesystem::path& folder, const HarmonicOptions& options, bool measure,
         PhaseTimes& times) {
  Stopwatch clock;
  RunLog log;

  // 1. Read and check the whole deck.
  SolverInput input = readSolverInput(folder);
  Mesh& mesh = input.mesh;
  if (options.geometry == Geometry::Axisymmetric) checkAxisymmetricRadii(mesh);
  times.read = clock.lap();

  // 2. Midside nodes and node adjacency.
  completeMesh(mesh);
  const Adjacency nodeAdj = nodeAdjacency(mesh);
  log.adjacency(mesh.NFULL, nodeAdj.index.back() + 1);
  times.adjacency = clock.lap();

  log.omega(input.OMEGA);
  std::vector<ReducedMaterial> reduced;
  for (const auto& m : input.materials)
    reduced.push_back(reduceMaterial(m, options.geometry, input.KPLANE));
  const PathInput path{folder, input, nodeAdj, reduced, options.geometry, options.factorisation,
                       measure};
  DofNumbering dofs;
  const std::vector<double> y = useSparsePath(options, input, mesh)
                                    ? sparsePath(path, dofs, log, clock, times)
                                    : envelopePath(path, dofs, log, clock, times);

  // 7. Results and copies.
  const std::string deform = resultLines(mesh, dofs, y, log);
  writeTextFile(folder, "DATA21.TXT", coordinateCopy(mesh));
  writeTextFile(folder, "DATA22.TXT", edgeCopy(mesh));
  writeTextFile(folder, "DATA23.TXT", triangleCopy(mesh));
  writeTextFile(folder, "DATA24.TXT", kindCopy(input.materials));
  writeTextFile(folder, "DATA25.TXT", triangleMaterialCopy(mesh));
  writeTextFile(folder, "DATA26.TXT", angleCopy(input.materials));
  writeTextFile(folder, "CONST2.txt", reducedConstants(reduced));
  writeTextFile(folder, "REZULT1.TXT", platform::utf8ToCp1251(log.text()));
  writeTextFile(folder, "DEFORM.TXT", deform);
  times.write = clock.lap();
}

}  // namespace

int runHarmonic(const std::filesystem::path& folder, const HarmonicOptions& options,
                std::ostream& err, PhaseTimes* times) {
  bool keepLog = false;
  try {
    // Result files of an earlier run must not pass for this run's results.
    for (const char* name : kOutputs) writeTextFile(folder, name, std::string());
    PhaseTimes measured;
    run(folder, options, times != nullptr, measured);
    if (times) *times = measured;
    return 0;
  } catch (const InputError& e) {
    err << "Input error: " << e.what() << std::endl;
  } catch (const RunRefused& e) {
    err << e.what() << std::endl;
  } catch (const SingularSystem& e) {
    err << e.what() << std::endl;
    keepLog = true;
  } catch (const std::bad_alloc&) {
    err << "Not enough memory for this model" << std::endl;
  } catch (const std::exception& e) {
    err << "Error: " << e.what() << std::endl;
  }
  // Leave no half-written result behind (a singular system keeps its log
  // with the flag).
  for (const char* name : kOutputs) {
    if (keepLog && std::string(name) == "REZULT1.TXT") continue;
    try {
      writeTextFile(folder, name, std::string());
    } catch (...) {
    }
  }
  return 1;
}

}  // namespace fem
