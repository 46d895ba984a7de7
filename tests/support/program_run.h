#pragma once
// Runs a program with a folder as its current directory, its standard output
// and error sent to files in that folder, and reads them back. Header-only.
#include <sys/wait.h>

#include <cstdlib>
#include <fstream>
#include <filesystem>
#include <string>
#include <vector>

#include "tests/support/test_folder.h"

namespace test_support {

/// The text in single quotes for /bin/sh, embedded quotes escaped.
inline std::string shellQuoted(const std::string& text) {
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

struct ProgramOutput {
  int exitCode = -1;  ///< -1 when the program did not end normally
  std::string out;    ///< standard output
  std::string err;    ///< standard error
};

/// Runs `program` (a path, or relative to `folder`) with `arguments` in
/// `folder`; standard output and error go to the files `outName` and
/// `errName` inside `folder`, which are read back.
inline ProgramOutput runInFolder(const std::filesystem::path& folder,
                                 const std::filesystem::path& program,
                                 const std::vector<std::string>& arguments,
                                 const std::string& outName, const std::string& errName) {
  std::string command = "cd ";
  command += shellQuoted(folder.string());
  command += " && ";
  command += shellQuoted(program);
  for (const std::string& a : arguments) command.append(" ").append(shellQuoted(a));
  command.append(" >").append(shellQuoted(outName));
  command.append(" 2>").append(shellQuoted(errName));
  ProgramOutput run;
  const int status = std::system(command.c_str());
  run.exitCode = WIFEXITED(status) ? WEXITSTATUS(status) : -1;
  run.out = readFile(folder / outName);
  run.err = readFile(folder / errName);
  return run;
}

/// Whether process `pid` has ended: gone, or a zombie nobody reaped yet.
inline bool processEnded(int pid) {
  std::ifstream stat("/proc/" + std::to_string(pid) + "/stat");
  std::string line;
  if (!std::getline(stat, line)) return true;
  const auto close = line.rfind(')');
  return close != std::string::npos && close + 2 < line.size() && line[close + 2] == 'Z';
}

}  // namespace test_support
