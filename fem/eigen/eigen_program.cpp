#include "fem/eigen/eigen_program.h"

#include <algorithm>
#include <chrono>
#include <exception>
#include <memory>

#include "exchange/deck.h"
#include "exchange/fixed_reader.h"
#include "fem/assembly.h"
#include "fem/dof_numbering.h"
#include "fem/eigen/constraints.h"
#include "fem/eigen/eigen_files.h"
#include "fem/eigen/eigen_passes.h"
#include "fem/eigen/eigen_request.h"
#include "fem/eigen/mode_shapes.h"
#include "fem/eigen/shifted_operator.h"
#include "fem/eigen/sparse_condensation.h"
#include "fem/eigen/sparse_scratch.h"
#include "fem/eigen/sparse_shifted_operator.h"
#include "fem/envelope.h"
#include "fem/memory_budget.h"
#include "fem/mesh_completion.h"
#include "fem/rcm.h"
#include "fem/result_files.h"
#include "fem/solver_method.h"

namespace fem {

using exchange::InputError;
using exchange::readSolverInput;
using exchange::SolverInput;
using exchange::writeTextFile;

namespace {

using Clock = std::chrono::steady_clock;

/// Adds the seconds since `start` to `slot` and restarts the clock.
void lap(Clock::time_point& start, double& slot) {
  const auto now = Clock::now();
  slot += std::chrono::duration<double>(now - start).count();
  start = now;
}

/// Everything the formation phase builds and the later steps read. The
/// constrained K and M are held in the storage of the run's path.
struct Formation {
  SolverInput input;
  DofNumbering dofs;
  std::vector<int> PERM;
  std::vector<ReducedMaterial> reduced;
  bool sparse = false;
  EnvelopeMatrix K, M;                     ///< envelope path: constrained stiffness and mass
  SparseSymmetricMatrix sparseK, sparseM;  ///< sparse path: the same on one pattern
  ConstrainedPair constrained;
  CondensedSystem condensed;
};

/// Refuses a model whose envelope arrays cannot be held: K and M, their
/// shifted copy for the factorisation, the condensed Kuu and Muu (at most
/// as large again), and the Lanczos basis.
void checkEnvelopeMemory(long long envsze, int neqns, const EigenRequest& request) {
  const int ncv = EigenRequest::lanczosVectors(request.nev, neqns);
  const double bytes =
      8.0 * (5.0 * static_cast<double>(envsze) + static_cast<double>(neqns) * (ncv + 12.0));
  checkMemoryFits(bytes, "для профилей матриц из " + std::to_string(envsze) + " элементов");
}

/// Refuses a model whose sparse arrays cannot be held: K and M on the
/// pattern (8-byte value, 4-byte column), the column index of the
/// conditions, K − σ·M and its copy handed to the factorisation (16 bytes
/// an entry), Kuu and Muu (at most as large as K and M), and the Lanczos
/// basis. The factor itself is checked by the factorisation against the
/// library's own estimate before it is allocated.
void checkSparseMemory(long long entries, int neqns, const EigenRequest& request) {
  const int ncv = EigenRequest::lanczosVectors(request.nev, neqns);
  const double bytes =
      static_cast<double>(entries + neqns) * (2 * 12.0 + 12.0 + 12.0 + 16.0 + 2 * 12.0) +
      8.0 * static_cast<double>(neqns) * (ncv + 12.0);
  checkMemoryFits(bytes, "для разреженных матриц из " + std::to_string(entries) + " элементов");
}

/// Refuses a condensed problem larger than the limits of the request, before
/// anything is factorised or written; the console keeps its classic line.
void checkLimits(const EigenRequest& request, const std::vector<EquationRole>& roles,
                 std::ostream& console) {
  const int n =
      static_cast<int>(std::count(roles.begin(), roles.end(), EquationRole::Displacement));
  const std::string refusal = eigenLimitRefusal(request, n);
  if (refusal.empty()) return;
  console << (request.maxEquations > 0 && n > request.maxEquations
                  ? " ERROR with _SDRV4: N is greater than MAXN \n"
                  : " ERROR with _SDRV4: NEV is greater than MAXNEV \n");
  throw RunRefused(refusal);
}

void formSystem(Geometry geometry, const EigenRequest& request, Formation& f, std::ostream& console,
                EigenRunReport& report);

/// 1. Reading, numbering, ordering, assembly, conditions and the split.
void formationPhase(const std::filesystem::path& folder, Geometry geometry,
                    const EigenRequest& request, Formation& f, std::ostream& console,
                    EigenRunReport& report) {
  auto clock = Clock::now();
  f.input = readSolverInput(folder);
  lap(clock, report.readSeconds);
  formSystem(geometry, request, f, console, report);
}

/// The equations of the deck: numbering, adjacency and the order of the
/// equations (reverse Cuthill-McKee by nodes, on both paths).
struct Ordering {
  Adjacency dofAdj;
  std::vector<int> INVP;
};

/// Assembly, conditions and split in envelope storage.
void formEnvelope(Geometry geometry, const EigenRequest& request, const Ordering& order,
                  Formation& f, std::ostream& console, EigenRunReport& report,
                  Clock::time_point& clock) {
  const std::vector<long long> XENV = envelopeIndex(order.dofAdj, f.PERM, order.INVP);
  checkEnvelopeMemory(XENV.back(), f.dofs.NEQNS, request);
  lap(clock, report.orderSeconds);

  f.K = zeroEnvelope(XENV);
  f.M = zeroEnvelope(XENV);
  assemble(f.input.mesh, f.input.materials, f.reduced, f.dofs, order.INVP, geometry, f.K, f.M);
  lap(clock, report.assemblySeconds);

  f.constrained = applyEigenConditions(f.input, f.dofs, f.PERM, order.INVP, geometry, f.K, f.M);
  lap(clock, report.conditionSeconds);
  checkLimits(request, f.constrained.roles, console);

  f.condensed = condense(f.K, f.M, f.constrained.roles, f.constrained.layout.electrodeMembers);
  lap(clock, report.condensationSeconds);
  report.envelopeSize = f.K.ENVSZE();
}

/// Assembly, conditions and split in sparse storage: no envelope.
void formSparse(Geometry geometry, const EigenRequest& request, const Ordering& order, Formation& f,
                std::ostream& console, EigenRunReport& report, Clock::time_point& clock) {
  checkSparseMemory(static_cast<long long>(order.dofAdj.list.size() / 2), f.dofs.NEQNS, request);
  lap(clock, report.orderSeconds);

  SparsePair km = assembleSparse(f.input.mesh, f.input.materials, f.reduced, f.dofs, order.dofAdj,
                                 order.INVP, geometry);
  f.sparseK = std::move(km.K);
  f.sparseM = std::move(km.M);
  lap(clock, report.assemblySeconds);

  f.constrained =
      applyEigenConditions(f.input, f.dofs, f.PERM, order.INVP, geometry, f.sparseK, f.sparseM);
  lap(clock, report.conditionSeconds);
  checkLimits(request, f.constrained.roles, console);

  f.condensed = condenseSparse(f.sparseK, f.sparseM, f.constrained.roles,
                               f.constrained.layout.electrodeMembers);
  lap(clock, report.condensationSeconds);
  report.sparseEntries = f.sparseK.offDiagonal();
}

/// The deck in `f.input` to the condensed constrained system, on the path
/// the request chooses.
void formSystem(Geometry geometry, const EigenRequest& request, Formation& f, std::ostream& console,
                EigenRunReport& report) {
  auto clock = Clock::now();
  Mesh& mesh = f.input.mesh;
  completeMesh(mesh);
  const Adjacency nodeAdj = nodeAdjacency(mesh);
  const std::vector<int> nodePerm = reverseCuthillMcKee(nodeAdj);
  f.dofs = numberDofs(mesh, f.input.materials);
  Ordering order;
  order.dofAdj = dofAdjacency(nodeAdj, f.dofs);
  dofOrder(f.dofs, nodePerm, f.PERM, order.INVP);
  for (const MaterialInput& m : f.input.materials)
    f.reduced.push_back(reduceMaterial(m, geometry, f.input.KPLANE));
  f.sparse = sparsePathFor(request.method, f.dofs.NEQNS, kSparseEigenFromEquations);
  if (f.sparse)
    formSparse(geometry, request, order, f, console, report, clock);
  else
    formEnvelope(geometry, request, order, f, console, report, clock);
}

/// The operators of the passes on the path of the formation.
std::unique_ptr<ShiftInvertSource> shiftsOf(const Formation& f) {
  if (f.sparse) return std::make_unique<SparseShifts>(f.sparseK, f.sparseM, f.condensed);
  return std::make_unique<EnvelopeShifts>(f.K, f.M, f.condensed);
}

/// 2. The scratch files of the condensed problem.
void writeScratch(const std::filesystem::path& folder, const Formation& f,
                  const EigenScale& scale) {
  std::vector<double> sign(f.dofs.NEQNS, 1.0);
  for (int i = 0; i < f.dofs.NEQNS; ++i)
    if (f.dofs.DOFKIND[f.PERM[i]] == 4) sign[i] = -1.0;
  if (f.sparse)
    writeScratchFilesFromSparse(folder, f.sparseK, f.sparseM, sign, f.constrained, scale);
  else
    writeScratchFiles(folder, f.K, f.M, sign, f.condensed, scale);
}

/// 3. Frequencies, raw vectors, pass count, mode shapes, run log, copies.
int writeResults(const std::filesystem::path& folder, const Formation& f,
                 const EigenPhaseResult& phase, const EigenScale& scale) {
  const int nu = f.condensed.nu();
  writeFrequencies(folder, phase.passes);
  writeRawVectors(folder, phase.passes, nu);
  writePassCount(folder, phase.passCount);
  std::vector<ModeShape> modes;
  for (const PassResult& pass : phase.passes)
    for (size_t j = 0; nu > 0 && j * nu < pass.vectors.size(); ++j)
      modes.push_back(rebuildModeShape(f.condensed, pass.vectors.data() + j * nu,
                                       f.constrained.layout, f.dofs, f.PERM));
  writeModeShapes(folder, modes);
  writeTextFile(folder, "REZULT1.TXT",
                runLogText(f.input.OMEGA, scale, f.condensed.choleskyFlag, modes));
  const Mesh& mesh = f.input.mesh;
  writeTextFile(folder, "DATA21.TXT", coordinateCopy(mesh));
  writeTextFile(folder, "DATA22.TXT", edgeCopy(mesh));
  writeTextFile(folder, "DATA23.TXT", triangleCopy(mesh));
  writeTextFile(folder, "DATA24.TXT", kindCopy(f.input.materials));
  writeTextFile(folder, "DATA25.TXT", triangleMaterialCopy(mesh));
  writeTextFile(folder, "DATA26.TXT", angleCopy(f.input.materials));
  writeTextFile(folder, "CONST2.txt", reducedConstants(f.reduced));
  return static_cast<int>(modes.size());
}

int run(const std::filesystem::path& folder, Geometry geometry, std::ostream& console,
        EigenRunReport& report) {
  clearResultFiles(folder);
  const EigenRequest request = readEigenRequest(folder);
  Formation f;
  formationPhase(folder, geometry, request, f, console, report);
  const EigenScale scale;
  auto clock = Clock::now();
  // The scratch files are dumps of the envelope matrices; the sparse path
  // hands its matrices over in memory and writes them only when asked to.
  if (!f.sparse || request.scratchFiles) writeScratch(folder, f, scale);
  lap(clock, report.scratchSeconds);

  const std::unique_ptr<ShiftInvertSource> shifts = shiftsOf(f);
  const EigenPhaseResult phase = runEigenPhase(*shifts, f.condensed, request, scale, console);
  report.factorEntries = shifts->factorEntries();
  for (const PassStatistics& p : phase.statistics) {
    report.factorSeconds += p.factorSeconds;
    report.lanczosSeconds += p.lanczosSeconds;
    report.opCount += p.opCount;
  }
  clock = Clock::now();
  report.modes = writeResults(folder, f, phase, scale);
  lap(clock, report.resultSeconds);

  report.nfull = f.input.mesh.NFULL;
  report.neqns = f.dofs.NEQNS;
  report.nu = f.condensed.nu();
  report.nphi = f.condensed.nphi();
  report.nc = f.condensed.nc();
  report.passes = phase.passCount;
  return 0;
}

}  // namespace

std::vector<std::vector<double>> eigenFrequencies(SolverInput input, Geometry geometry,
                                                  const EigenRequest& request,
                                                  const std::vector<float>& shifts,
                                                  std::ostream& console) {
  Formation f;
  f.input = std::move(input);
  EigenRunReport report;
  formSystem(geometry, request, f, console, report);
  std::vector<std::vector<double>> found;
  const std::unique_ptr<ShiftInvertSource> operators = shiftsOf(f);
  for (float shift : shifts) {
    EigenRequest one = request;
    one.shift = shift;
    const EigenPhaseResult phase =
        runEigenPhase(*operators, f.condensed, one, EigenScale(), console);
    std::vector<double> omega;
    for (const PassResult& pass : phase.passes)
      omega.insert(omega.end(), pass.omega.begin(), pass.omega.end());
    found.push_back(std::move(omega));
  }
  return found;
}

int runEigenProgram(const std::filesystem::path& folder, Geometry geometry, std::ostream& console,
                    std::ostream& errors, EigenRunReport* report) {
  EigenRunReport local;
  try {
    return run(folder, geometry, console, report ? *report : local);
  } catch (const InputError& e) {
    errors << e.what() << "\n";
  } catch (const RunRefused& e) {
    errors << e.what() << "\n";
  } catch (const std::bad_alloc&) {
    errors << "not enough memory for the model\n";
  } catch (const std::exception& e) {
    errors << e.what() << "\n";
  }
  // Leave no half-written results behind.
  try {
    clearResultFiles(folder);
  } catch (const std::exception&) {
  }
  return 1;
}

}  // namespace fem
