// Post-processor program. Started without arguments in the "solvers" folder
// after a computation there; writes the derived nodal quantities as
// "UZ_<name>.txt" files (see postproc/postproc_run.h).
#include <filesystem>
#include <iostream>

#include "postproc/postproc_run.h"

int main() {
  return postproc::runPostprocessor(std::filesystem::current_path(), std::cerr);
}
