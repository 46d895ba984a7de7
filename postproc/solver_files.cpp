#include "postproc/solver_files.h"

#include "fem/sweep/sweep_tables.h"
#include "platform/caseless_file.h"

namespace postproc {

void removeOldResults(const std::string& solversFolder) {
  for (const char* name : {"DEFORM.TXT", "DEFORMF.TXT", "DATA1000.TXT", "REZULT1.TXT",
                           fem::kImpedanceFile, fem::kResonanceFile})
    platform::removeCaseVariants(solversFolder + name);
}

}  // namespace postproc
