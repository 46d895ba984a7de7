#pragma once
// The private folder a batch run works in: the run's copies of the
// parameter files of the solvers folder (the *.ini files and DATA19.TXT),
// then the exchange files the plug-ins and solver programs write, and the
// programs' log (solver_output.txt, solver_errors.txt). The plug-ins and
// programs stay in the solvers folder. Runs of one installation in folders
// of their own never read each other's files, so they may run side by side.
#include <string>

namespace batch {

class RunFolder {
 public:
  /// Makes `path` (and missing parents) and copies the parameter files of
  /// `solversFolder` into it. A folder that is not `kept` is removed with
  /// everything in it when the object goes, and so are the parents it made
  /// when they are empty then. Throws platform::IoError when the folder
  /// cannot be made or a file cannot be copied.
  RunFolder(const std::string& path, const std::string& solversFolder, bool kept);
  ~RunFolder();
  RunFolder(const RunFolder&) = delete;
  RunFolder& operator=(const RunFolder&) = delete;

  /// The folder, ending with '/'.
  const std::string& path() const { return path_; }

 private:
  std::string path_;
  std::string firstMade_;  ///< the outermost folder made here; empty when none
  bool kept_;
};

/// Whether `name` is a parameter file a run takes from the solvers folder.
bool isParameterFile(const std::string& name);

/// The last `count` non-empty lines of a text file (fewer when it is
/// shorter, none when it cannot be read).
std::string lastLines(const std::string& path, int count);

}  // namespace batch
