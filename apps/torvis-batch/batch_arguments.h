#pragma once
// The command line of torvis-batch:
//   torvis-batch MODEL.sdo --task NAME [--out DIR] [--materials FILE] [--postprocess]
//   torvis-batch --summary MODEL.sdo
//   torvis-batch --help
#include <optional>
#include <string>
#include <vector>

namespace batch {

struct BatchArguments {
  enum class Mode { Run, Summary, Help };
  Mode mode = Mode::Run;
  std::string modelFile;
  std::string taskType;
  std::string outFolder;      ///< empty: "<model name>_results" in the current folder
  std::string materialsFile;  ///< empty: Materials.mb in the program folder
  bool postprocess = false;   ///< run the task type's post-processor after the solve
};

/// Parses the arguments after the program name; on error returns nothing
/// and sets `error` to a one-line reason.
std::optional<BatchArguments> parseArguments(const std::vector<std::string>& args,
                                             std::string& error);

/// The text printed by --help.
std::string helpText();

}  // namespace batch
