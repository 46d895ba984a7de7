// Harmonic and static solver program. Started without arguments in the
// folder that holds the exchange files; the build chooses the geometry
// (TORVIS_AXISYMMETRIC) and the factorisation (TORVIS_LDLT).
#include <filesystem>
#include <iostream>

#include "fem/harmonic_run.h"
#include "fem/sparse_factorisation.h"

int main() {
  // The factorisation may use every core (TORVIS_THREADS sets the number).
  fem::applySolverThreads();
  fem::HarmonicOptions options;
#ifdef TORVIS_AXISYMMETRIC
  options.geometry = fem::Geometry::Axisymmetric;
#else
  options.geometry = fem::Geometry::Plane;
#endif
#ifdef TORVIS_LDLT
  options.factorisation = fem::FactorisationKind::Ldlt;
#else
  options.factorisation = fem::FactorisationKind::SignedSqrt;
#endif
  const int status = fem::runHarmonic(std::filesystem::current_path(), options, std::cerr);
  if (status == 0) std::cout << "Stop - Program terminated." << std::endl;
  return status;
}
