#pragma once
// The command line of torvis-batch:
//   torvis-batch MODEL.sdo --task NAME [--out DIR] [--materials FILE] [--postprocess]
//       [settings] [--workdir DIR | --shared-solvers]
//   torvis-batch --study STUDY.csv [--out DIR] [--jobs N] [--row K | --gather]
//   torvis-batch --summary MODEL.sdo
//   torvis-batch --help
#include <optional>
#include <string>
#include <vector>

#include "run_settings.h"

namespace batch {

struct BatchArguments {
  enum class Mode { Run, Summary, Help, Study };
  Mode mode = Mode::Run;
  std::string modelFile;
  std::string taskType;
  std::string outFolder;      ///< empty: "<model name>_results" in the current folder
  std::string materialsFile;  ///< empty: Materials.mb in the program folder
  bool postprocess = false;   ///< run the task type's post-processor after the solve
  RunSettings settings;
  /// The run's private folder; empty: a fresh one inside the results
  /// folder, removed after the run.
  std::string workFolder;
  /// Work in the program folder's solvers folder, as the window program
  /// does (one run at a time there, settings options refused).
  bool sharedSolvers = false;

  // A parameter study (--study).
  std::string studyFile;
  int jobs = 0;      ///< --jobs: runs at once; 0 = the number of cores
  int row = 0;       ///< --row K: only row K (1-based); 0 = every row
  bool gather = false;  ///< --gather: only merge the rows' results
};

/// Parses the arguments after the program name; on error returns nothing
/// and sets `error` to a one-line reason.
std::optional<BatchArguments> parseArguments(const std::vector<std::string>& args,
                                             std::string& error);

/// The text printed by --help.
std::string helpText();

}  // namespace batch
