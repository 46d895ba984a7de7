// Frequency-response program: admittance and impedance of the body in the
// exchange files over the frequency range of SWEEP.TXT, with its resonances.
// Started without arguments in the working folder; the build chooses the
// geometry (TORVIS_SWEEP_AXISYMMETRIC).
#include <filesystem>
#include <iostream>

#include "fem/sweep/sweep_program.h"

// OpenBLAS, when it is the BLAS in use, would start worker threads of its
// own beside the sweep's threads (the sparse path, whose frequencies run one
// after another, hands it the cores itself).
extern "C" void openblas_set_num_threads(int) __attribute__((weak));

int main() {
  if (openblas_set_num_threads) openblas_set_num_threads(1);
  const fem::Geometry geometry =
      TORVIS_SWEEP_AXISYMMETRIC ? fem::Geometry::Axisymmetric : fem::Geometry::Plane;
  std::error_code ec;
  const std::filesystem::path folder = std::filesystem::current_path(ec);
  if (ec) {
    std::cerr << "the working folder cannot be determined\n";
    return 1;
  }
  return fem::runSweepProgram(folder, geometry, std::cerr);
}
