#pragma once
// One run of the harmonic (and static) solver in a working folder:
// read the deck, complete and order the mesh, number the DOFs, assemble
// K and M, form K - OMEGA^2*M, apply the boundary conditions, factorise,
// solve once, transform back to global axes and the initial numbering, and
// write DEFORM.TXT, the run log and the copies.
//
// Input errors leave every result file empty (they are emptied at start and
// written only after a complete solution) and are reported on `err` naming
// the file; numerical trouble is only logged as IFLAG values.
#include <filesystem>
#include <ostream>

#include "fem/envelope_factorisation.h"
#include "fem/material_reduction.h"
#include "fem/solver_method.h"

namespace fem {

struct HarmonicOptions {
  Geometry geometry = Geometry::Plane;
  FactorisationKind factorisation = FactorisationKind::Ldlt;
  /// The factorisation path when DATA1.TXT leaves it to size: the classic
  /// envelope one, or the sparse one (sparse storage, sparse LDLT with a
  /// fill-reducing order). Line 4 of DATA1.TXT, when present, chooses.
  SolverMethod method = SolverMethod::Automatic;
};

/// Seconds per phase and sizes, for benchmarks.
struct PhaseTimes {
  double read = 0, adjacency = 0, ordering = 0, assembly = 0, conditions = 0, factorisation = 0,
         solution = 0, write = 0;
  int NEQNS = 0;
  long long ENVSZE = 0;        ///< envelope after ordering
  long long ENVSZE_BAUND = 0;  ///< working envelope after the conditions
  double factorisationFlops = 0;
  double analysis = 0;  ///< sparse path: of `factorisation`, the analysis (ordering)
  const char* orderingName = "RCM";  ///< fill-reducing order of the sparse path
  long long factorEntries = 0;       ///< entries of the sparse factor
};

/// Returns the exit status: 0 after a complete run, 1 after an input error.
int runHarmonic(const std::filesystem::path& folder, const HarmonicOptions& options,
                std::ostream& err, PhaseTimes* times = nullptr);

}  // namespace fem
