#pragma once
// Files between the window program (or the batch driver) and the
// post-processor program in the "solvers" folder, besides the selection files
// and the "UZ" quantity files:
//   POSTMODE.TXT  written before a run: the mode to work on, one integer
//                 right-aligned in 5 columns (mode 1 when the file is absent);
//   POSTERR.TXT   left by a run that ended with an error: its reason.
#include <filesystem>
#include <fstream>

#include "exchange/number_forms.h"
#include "platform/caseless_file.h"

namespace postproc {

inline constexpr const char* kModeSelectionFile = "POSTMODE.TXT";
inline constexpr const char* kNodalSelectionFile = "MASKAU.TXT";
inline constexpr const char* kPostprocessorErrorFile = "POSTERR.TXT";

/// Writes the mode file; false when it cannot be written.
inline bool writeModeSelection(const std::filesystem::path& folder, int mode) {
  const std::filesystem::path path = folder / kModeSelectionFile;
  platform::removeCaseVariants(path);
  std::ofstream out(path, std::ios::binary);
  out << exchange::formatI5(mode) << "\r\n";
  return static_cast<bool>(out.flush());
}

}  // namespace postproc
