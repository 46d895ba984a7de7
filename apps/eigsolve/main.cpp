// Eigenfrequency program: natural frequencies and mode shapes of the body
// described by the exchange files in the working folder. No arguments.
// The axisymmetric build is started as modes_axis, the plane build (plane
// strain or plane stress from line 1 of the parameter file) as modes_plane.
#include <filesystem>
#include <iostream>

#include "fem/eigen/eigen_program.h"
#include "fem/sparse_factorisation.h"

int main() {
  // The sparse factorisation may use every core (TORVIS_THREADS sets the
  // number).
  fem::applySolverThreads();
  const fem::Geometry geometry =
      TORVIS_EIGEN_AXISYMMETRIC ? fem::Geometry::Axisymmetric : fem::Geometry::Plane;
  std::error_code ec;
  const std::filesystem::path folder = std::filesystem::current_path(ec);
  if (ec) {
    std::cerr << "the working folder cannot be determined\n";
    return 1;
  }
  return fem::runEigenProgram(folder, geometry, std::cout, std::cerr);
}
