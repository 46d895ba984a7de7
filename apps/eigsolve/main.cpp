// Eigenfrequency program: natural frequencies and mode shapes of the body
// described by the exchange files in the working folder. No arguments.
// The axisymmetric build is started as modes_axis, the plane build (plane
// strain or plane stress from line 1 of the parameter file) as modes_plane.
#include <filesystem>
#include <iostream>

#include "fem/eigen/eigen_program.h"

// OpenBLAS, when it is the BLAS in use, would start worker threads for the
// Lanczos basis updates; the vectors are too short for them to pay, and the
// solver programs run single-threaded.
extern "C" void openblas_set_num_threads(int) __attribute__((weak));

int main() {
  if (openblas_set_num_threads) openblas_set_num_threads(1);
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
