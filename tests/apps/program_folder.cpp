#include "program_folder.h"

#include <cstdlib>
#include <fstream>
#include <sstream>

#include "tests/support/program_run.h"

namespace batch_test {

namespace fs = std::filesystem;

ProgramFolder::ProgramFolder(const fs::path& distFolder) {
  for (const char* item :
       {"torvis-batch", "torvis_tasks.ini", "Materials.mb", "lib", "solvers", "examples"}) {
    const fs::path source = distFolder / item;
    if (fs::exists(source))
      fs::copy(source, root_ / item, fs::copy_options::recursive | fs::copy_options::copy_symlinks);
  }
}

ProgramFolder::Run ProgramFolder::batch(const std::vector<std::string>& arguments) const {
  const test_support::ProgramOutput run =
      test_support::runInFolder(root_, "./torvis-batch", arguments, "batch.out", "batch.err");
  return {run.exitCode, run.out, run.err};
}

std::vector<std::vector<double>> readCsv(const fs::path& path) {
  std::ifstream in(path);
  std::string line;
  std::getline(in, line);  // header
  std::vector<std::vector<double>> rows;
  while (std::getline(in, line)) {
    std::vector<double> row;
    std::istringstream fields(line);
    std::string field;
    while (std::getline(fields, field, ',')) row.push_back(std::strtod(field.c_str(), nullptr));
    rows.push_back(row);
  }
  return rows;
}

}  // namespace batch_test
