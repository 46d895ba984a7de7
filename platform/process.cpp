#include "platform/process.h"

#include <fcntl.h>
#include <spawn.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cerrno>
#include <cstdlib>
#include <filesystem>
#include <sstream>
#include <thread>
#include <vector>

extern char** environ;

namespace platform {
namespace {

bool isExecutableFile(const std::filesystem::path& path) {
  struct stat st {};
  return ::stat(path.c_str(), &st) == 0 && S_ISREG(st.st_mode) && ::access(path.c_str(), X_OK) == 0;
}

std::vector<std::string> splitWords(const std::string& text) {
  std::vector<std::string> words;
  std::istringstream in(text);
  for (std::string word; in >> word;) words.push_back(word);
  return words;
}

/// The program a bare name stands for along PATH; empty when none.
std::string searchPath(const std::string& name) {
  const char* path = std::getenv("PATH");
  std::istringstream dirs(path ? path : "/usr/bin:/bin");
  for (std::string dir; std::getline(dirs, dir, ':');) {
    const std::filesystem::path candidate = std::filesystem::path(dir.empty() ? "." : dir) / name;
    if (isExecutableFile(candidate)) return candidate.string();
  }
  return {};
}

int exitCodeOf(int status) {
  if (WIFEXITED(status)) return WEXITSTATUS(status);
  if (WIFSIGNALED(status)) return 128 + WTERMSIG(status);
  return kCannotStart;
}

}  // namespace

int runAndWait(const std::string& file, const std::string& parameters, const std::string& directory,
               const WaitHooks& hooks) {
  if (file.empty()) return kCannotStart;
  std::error_code ec;
  const std::filesystem::path workDir =
      std::filesystem::absolute(directory.empty() ? "." : directory, ec);
  if (ec) return kCannotStart;

  // Resolve the program: the working directory first (the system's
  // programs name their helpers relative to it), then PATH for a bare name.
  // The search is done here rather than by the loader, so that a missing
  // program is known before anything is started.
  std::string program;
  const std::filesystem::path asGiven(file);
  if (asGiven.is_absolute()) {
    program = file;
  } else if (isExecutableFile(workDir / asGiven)) {
    program = (workDir / asGiven).string();
  } else if (file.find('/') == std::string::npos) {
    program = searchPath(file);
  }
  if (program.empty() || !isExecutableFile(program)) return kCannotStart;

  std::vector<std::string> words = splitWords(parameters);
  std::vector<char*> argv;
  argv.push_back(const_cast<char*>(file.c_str()));
  for (auto& w : words) argv.push_back(w.data());
  argv.push_back(nullptr);

  posix_spawn_file_actions_t actions;
  posix_spawn_file_actions_init(&actions);
  posix_spawn_file_actions_addopen(&actions, STDIN_FILENO, "/dev/null", O_RDONLY, 0);
  if (!hooks.errorOutput.empty())  // opened before the change of folder: relative to ours
    posix_spawn_file_actions_addopen(&actions, STDERR_FILENO, hooks.errorOutput.c_str(),
                                     O_WRONLY | O_CREAT | O_TRUNC, 0644);
  posix_spawn_file_actions_addchdir_np(&actions, workDir.c_str());
  pid_t pid = 0;
  const int rc = posix_spawn(&pid, program.c_str(), &actions, nullptr, argv.data(), environ);
  posix_spawn_file_actions_destroy(&actions);
  if (rc != 0) return kCannotStart;

  for (;;) {
    if (hooks.pumpEvents) hooks.pumpEvents();
    int status = 0;
    const pid_t done = ::waitpid(pid, &status, WNOHANG);
    if (done == pid) return exitCodeOf(status);
    if (done < 0 && errno != EINTR) return kCannotStart;  // the child can no longer be waited for
    if (hooks.isClosing && hooks.isClosing()) return kStillActive;
    std::this_thread::sleep_for(hooks.pollInterval);
  }
}

}  // namespace platform
