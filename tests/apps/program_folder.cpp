#include "program_folder.h"

#include <fcntl.h>
#include <spawn.h>
#include <unistd.h>

#include <cstdlib>
#include <fstream>
#include <sstream>

#include "tests/support/program_run.h"

extern char** environ;

namespace batch_test {

namespace fs = std::filesystem;

ProgramFolder::ProgramFolder(const fs::path& distFolder) {
  // The batch speaks Russian unless the locale names another language; the
  // tests read its Russian messages whatever the developer's locale is.
  ::setenv("LC_ALL", "C.UTF-8", 1);
  for (const char* item : {"torvis-batch", "torvis_tasks.ini", "Materials.mb", "lib", "examples"}) {
    const fs::path source = distFolder / item;
    if (fs::exists(source))
      fs::copy(source, root_ / item, fs::copy_options::recursive | fs::copy_options::copy_symlinks);
  }
  // The solvers folder as installed: its plug-ins and programs, not the
  // parameter and exchange files that running the window program (or the
  // screenshot tool) on the build's folder leaves there.
  fs::create_directories(root_ / "solvers");
  std::error_code ec;
  for (const auto& entry : fs::directory_iterator(distFolder / "solvers", ec)) {
    const fs::perms perms = entry.status().permissions();
    const bool program = (perms & fs::perms::owner_exec) != fs::perms::none;
    if (entry.is_regular_file() && (program || entry.path().extension() == ".slv"))
      fs::copy(entry.path(), root_ / "solvers" / entry.path().filename());
  }
}

ProgramFolder::Run ProgramFolder::batch(const std::vector<std::string>& arguments) const {
  const test_support::ProgramOutput run =
      test_support::runInFolder(root_, "./torvis-batch", arguments, "batch.out", "batch.err");
  return {run.exitCode, run.out, run.err};
}

int ProgramFolder::start(const std::vector<std::string>& arguments,
                         const std::string& errorLog) const {
  std::vector<std::string> words = {"./torvis-batch"};
  words.insert(words.end(), arguments.begin(), arguments.end());
  std::vector<char*> argv;
  for (auto& w : words) argv.push_back(w.data());
  argv.push_back(nullptr);
  posix_spawn_file_actions_t actions;
  posix_spawn_file_actions_init(&actions);
  posix_spawn_file_actions_addchdir_np(&actions, path().c_str());
  posix_spawn_file_actions_addopen(&actions, STDERR_FILENO, errorLog.c_str(),
                                   O_WRONLY | O_CREAT | O_TRUNC, 0644);
  pid_t pid = 0;
  const int rc = posix_spawn(&pid, (path() / "torvis-batch").c_str(), &actions, nullptr,
                             argv.data(), environ);
  posix_spawn_file_actions_destroy(&actions);
  return rc == 0 ? pid : 0;
}

std::string lastLine(const std::string& text) {
  std::string t = text;
  while (!t.empty() && (t.back() == '\n' || t.back() == '\r')) t.pop_back();
  const auto cut = t.rfind('\n');
  return cut == std::string::npos ? t : t.substr(cut + 1);
}

void pinStaticParameters(const ProgramFolder& folder) {
  writeText(folder.solvers() / "Plane_param.ini", "1\r\n3\r\n");
  writeText(folder.solvers() / "solver.ini", "0\r\n0\r\n0\r\n");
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
