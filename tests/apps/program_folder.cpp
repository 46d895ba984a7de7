#include "program_folder.h"

#include <gtest/gtest.h>
#include <sys/wait.h>
#include <unistd.h>

#include <atomic>
#include <cstdlib>
#include <fstream>
#include <sstream>

namespace batch_test {

namespace fs = std::filesystem;

namespace {

std::string shellQuoted(const std::string& text) {
  std::string quoted = "'";
  for (char c : text) {
    if (c == '\'')
      quoted.append("'\\''");
    else
      quoted.push_back(c);
  }
  quoted.push_back('\'');
  return quoted;
}

}  // namespace

ProgramFolder::ProgramFolder(const fs::path& distFolder) {
  static std::atomic<int> serial{0};
  const auto* info = ::testing::UnitTest::GetInstance()->current_test_info();
  root_ =
      fs::temp_directory_path() / ("torvis_batch_" + std::to_string(::getpid()) + "_" +
                                   std::to_string(serial++) + "_" + (info ? info->name() : "x"));
  fs::remove_all(root_);
  fs::create_directories(root_);
  for (const char* item :
       {"torvis-batch", "torvis_tasks.ini", "Materials.mb", "lib", "solvers", "examples"}) {
    const fs::path source = distFolder / item;
    if (fs::exists(source))
      fs::copy(source, root_ / item, fs::copy_options::recursive | fs::copy_options::copy_symlinks);
  }
}

ProgramFolder::~ProgramFolder() {
  std::error_code ec;
  fs::remove_all(root_, ec);
}

ProgramFolder::Run ProgramFolder::batch(const std::vector<std::string>& arguments) const {
  std::string command = "cd " + shellQuoted(root_.string()) + " && ./torvis-batch";
  for (const std::string& a : arguments) command += " " + shellQuoted(a);
  command += " >" + shellQuoted((root_ / "batch.out").string()) + " 2>" +
             shellQuoted((root_ / "batch.err").string());
  Run run;
  const int status = std::system(command.c_str());
  run.exitCode = WIFEXITED(status) ? WEXITSTATUS(status) : -1;
  run.out = readText(root_ / "batch.out");
  run.err = readText(root_ / "batch.err");
  return run;
}

std::string readText(const fs::path& path) {
  std::ifstream in(path, std::ios::binary);
  std::ostringstream text;
  text << in.rdbuf();
  return text.str();
}

void writeText(const fs::path& path, const std::string& text) {
  std::ofstream(path, std::ios::binary) << text;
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
