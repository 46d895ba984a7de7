#include "fem/eigen/eigen_program.h"

#include <chrono>
#include <exception>

#include "fem/assembly.h"
#include "fem/dof_numbering.h"
#include "fem/eigen/constraints.h"
#include "fem/eigen/eigen_files.h"
#include "fem/eigen/eigen_passes.h"
#include "fem/eigen/eigen_request.h"
#include "fem/eigen/mode_shapes.h"
#include "fem/envelope.h"
#include "fem/exchange_files.h"
#include "fem/fortran_io.h"
#include "fem/mesh_completion.h"
#include "fem/rcm.h"
#include "fem/result_files.h"

namespace fem {
namespace {

using Clock = std::chrono::steady_clock;

/// Adds the seconds since `start` to `slot` and restarts the clock.
void lap(Clock::time_point& start, double& slot) {
  const auto now = Clock::now();
  slot += std::chrono::duration<double>(now - start).count();
  start = now;
}

int run(const std::filesystem::path& folder, Geometry geometry, std::ostream& console,
        EigenRunReport& report) {
  auto clock = Clock::now();
  clearResultFiles(folder);
  const EigenRequest request = readEigenRequest(folder);
  SolverInput input = readSolverInput(folder);
  lap(clock, report.readSeconds);

  // Numbering, ordering and envelope.
  Mesh& mesh = input.mesh;
  completeMesh(mesh);
  const Adjacency nodeAdj = nodeAdjacency(mesh);
  const std::vector<int> nodePerm = reverseCuthillMcKee(nodeAdj);
  const DofNumbering dofs = numberDofs(mesh, input.materials);
  const Adjacency dofAdj = dofAdjacency(nodeAdj, dofs);
  std::vector<int> PERM, INVP;
  dofOrder(dofs, nodePerm, PERM, INVP);
  const std::vector<long long> XENV = envelopeIndex(dofAdj, PERM, INVP);
  lap(clock, report.orderSeconds);

  // Stiffness and mass apart.
  std::vector<ReducedMaterial> reduced;
  for (const MaterialInput& m : input.materials)
    reduced.push_back(reduceMaterial(m, geometry, input.KPLANE));
  EnvelopeMatrix K = zeroEnvelope(XENV);
  EnvelopeMatrix M = zeroEnvelope(XENV);
  assemble(mesh, input.materials, reduced, dofs, INVP, geometry, K, M);
  lap(clock, report.assemblySeconds);

  // Conditions on both matrices, and the roles of the equations.
  const ConstrainedPair constrained = applyEigenConditions(input, dofs, PERM, INVP, geometry, K, M);
  lap(clock, report.conditionSeconds);

  const CondensedSystem condensed =
      condense(K, M, constrained.roles, constrained.layout.electrodeMembers);
  lap(clock, report.condensationSeconds);
  const EigenScale scale;
  std::vector<double> sign(dofs.NEQNS, 1.0);
  for (int i = 0; i < dofs.NEQNS; ++i)
    if (dofs.DOFKIND[PERM[i]] == 4) sign[i] = -1.0;
  writeScratchFiles(folder, K, M, sign, condensed, scale);
  lap(clock, report.scratchSeconds);

  const EigenPhaseResult phase = runEigenPhase(K, M, condensed, request, scale, console);
  for (const PassStatistics& p : phase.statistics) {
    report.factorSeconds += p.factorSeconds;
    report.lanczosSeconds += p.lanczosSeconds;
    report.opCount += p.opCount;
  }
  clock = Clock::now();

  writeFrequencies(folder, phase.passes);
  writeRawVectors(folder, phase.passes, condensed.nu());
  writePassCount(folder, phase.passCount);
  std::vector<ModeShape> modes;
  for (const PassResult& pass : phase.passes)
    for (size_t j = 0; j * condensed.nu() < pass.vectors.size() && condensed.nu() > 0; ++j)
      modes.push_back(rebuildModeShape(condensed, pass.vectors.data() + j * condensed.nu(),
                                       constrained.layout, dofs, PERM));
  writeModeShapes(folder, modes);
  writeTextFile(folder, "REZULT1.TXT",
                runLogText(input.OMEGA, scale, condensed.choleskyFlag, modes));
  // Copies of the completed tables and the reduced constants.
  writeTextFile(folder, "DATA21.TXT", coordinateCopy(mesh));
  writeTextFile(folder, "DATA22.TXT", edgeCopy(mesh));
  writeTextFile(folder, "DATA23.TXT", triangleCopy(mesh));
  writeTextFile(folder, "DATA24.TXT", kindCopy(input.materials));
  writeTextFile(folder, "DATA25.TXT", triangleMaterialCopy(mesh));
  writeTextFile(folder, "DATA26.TXT", angleCopy(input.materials));
  writeTextFile(folder, "CONST2.txt", reducedConstants(reduced));
  lap(clock, report.resultSeconds);

  report.nfull = mesh.NFULL;
  report.neqns = dofs.NEQNS;
  report.nu = condensed.nu();
  report.nphi = condensed.nphi();
  report.nc = condensed.nc();
  report.envelopeSize = K.ENVSZE();
  report.passes = phase.passCount;
  report.modes = static_cast<int>(modes.size());
  return 0;
}

}  // namespace

int runEigenProgram(const std::filesystem::path& folder, Geometry geometry, std::ostream& console,
                    std::ostream& errors, EigenRunReport* report) {
  EigenRunReport local;
  try {
    return run(folder, geometry, console, report ? *report : local);
  } catch (const InputError& e) {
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
