#pragma once
// A private copy of the built program folder for one test: the batch driver
// finds torvis_tasks.ini, Materials.mb and the solvers folder beside itself
// and the solvers exchange files there, so two tests never share a folder.
#include <filesystem>
#include <string>
#include <vector>

#include "tests/support/test_folder.h"

namespace batch_test {

class ProgramFolder {
 public:
  /// Copies the program folder built at `distFolder` into a fresh temporary
  /// folder (removed again by the destructor).
  explicit ProgramFolder(const std::filesystem::path& distFolder);
  ProgramFolder(const ProgramFolder&) = delete;
  ProgramFolder& operator=(const ProgramFolder&) = delete;

  const std::filesystem::path& path() const { return root_.path(); }
  std::filesystem::path solvers() const { return root_ / "solvers"; }

  struct Run {
    int exitCode = -1;
    std::string out;  ///< standard output
    std::string err;  ///< standard error
  };
  /// Runs the copied torvis-batch with these arguments, the folder itself as
  /// the current directory.
  Run batch(const std::vector<std::string>& arguments) const;
  /// Starts the copied torvis-batch with these arguments in the folder
  /// without waiting; its standard error goes to `errorLog` there. Returns
  /// the process id, 0 when it cannot be started.
  int start(const std::vector<std::string>& arguments, const std::string& errorLog) const;

 private:
  test_support::TestFolder root_{"batch"};
};

inline std::string readText(const std::filesystem::path& path) {
  return test_support::readFile(path);
}
inline void writeText(const std::filesystem::path& path, const std::string& text) {
  test_support::writeFile(path, text);
}

inline const std::filesystem::path kDist = TORVIS_DIST_DIR;
inline const std::string kStaticAxis = "Осесимметричная статическая задача";
inline const std::string kModesAxis = "Осесимметричная задача на собственные частоты";
inline const std::string kHarmPlane = "Плоская гармоническая задача";

/// Skips the test unless every named file of the program folder exists.
#define REQUIRE_BUILT(...)                 \
  for (const char* needed : {__VA_ARGS__}) \
    if (!std::filesystem::exists(kDist / needed)) GTEST_SKIP() << "not built: " << needed

/// The last line of a program's output, without its line end.
std::string lastLine(const std::string& text);

/// The axisymmetric static plug-in takes the task variant and memory
/// scheme from "Plane_param.ini" and the frequency from "solver.ini": pin a
/// static run whatever an earlier run left there.
void pinStaticParameters(const ProgramFolder& folder);

/// Rows of a CSV file after its header line, as numbers.
std::vector<std::vector<double>> readCsv(const std::filesystem::path& path);

}  // namespace batch_test
