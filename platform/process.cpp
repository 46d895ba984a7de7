#include "platform/process.h"

#include <fcntl.h>
#include <spawn.h>
#include <sys/stat.h>
#include <signal.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cerrno>
#include <chrono>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <sstream>
#include <thread>
#include <vector>

#include "platform/termination.h"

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

/// Whether a process of group `group` is still alive (not a zombie).
bool groupHasLiveMember(pid_t group) {
  std::error_code ec;
  for (const auto& entry : std::filesystem::directory_iterator("/proc", ec)) {
    const std::string name = entry.path().filename().string();
    if (name.find_first_not_of("0123456789") != std::string::npos) continue;
    std::ifstream stat(entry.path() / "stat");
    std::string line;
    if (!std::getline(stat, line)) continue;
    const auto close = line.rfind(')');
    if (close == std::string::npos) continue;
    std::istringstream fields(line.substr(close + 2));
    char state = 0;
    long parent = 0, processGroup = 0;
    if (fields >> state >> parent >> processGroup && processGroup == group && state != 'Z')
      return true;
  }
  return false;
}

/// Ends the process group `pid` leads: SIGTERM, then SIGKILL if the leader
/// has not ended within `grace`; waits for the leader and kills what it left.
void endProgramGroup(pid_t pid, std::chrono::milliseconds grace) {
  ::kill(-pid, SIGTERM);
  const auto deadline = std::chrono::steady_clock::now() + grace;
  int status = 0;
  for (;;) {
    const pid_t done = ::waitpid(pid, &status, WNOHANG);
    if (done == pid || (done < 0 && errno != EINTR)) break;
    if (std::chrono::steady_clock::now() >= deadline) {
      ::kill(-pid, SIGKILL);
      while (::waitpid(pid, &status, 0) < 0 && errno == EINTR) {
      }
      break;
    }
    std::this_thread::sleep_for(std::chrono::milliseconds(10));
  }
  // Anything the program started and left running; then a moment for the
  // killed to go (members that are only unreaped zombies end the wait).
  ::kill(-pid, SIGKILL);
  const auto gone = std::chrono::steady_clock::now() + std::chrono::seconds(2);
  while (::kill(-pid, 0) == 0 && groupHasLiveMember(pid) &&
         std::chrono::steady_clock::now() < gone)
    std::this_thread::sleep_for(std::chrono::milliseconds(5));
}

bool waitGivenUp(const WaitHooks& hooks) {
  return terminationSignal() != 0 || (hooks.isClosing && hooks.isClosing());
}

ProgramEnd endOf(int status) {
  if (WIFEXITED(status)) return {ProgramEnd::Kind::Exited, WEXITSTATUS(status), 0};
  if (WIFSIGNALED(status)) return {ProgramEnd::Kind::Signalled, 0, WTERMSIG(status)};
  return {};
}

}  // namespace

ProgramEnd runProgram(const std::string& file, const std::string& parameters,
                      const std::string& directory, const WaitHooks& hooks) {
  const ProgramEnd cannotStart;
  if (file.empty()) return cannotStart;
  std::error_code ec;
  const std::filesystem::path workDir =
      std::filesystem::absolute(directory.empty() ? "." : directory, ec);
  if (ec) return cannotStart;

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
  if (program.empty() || !isExecutableFile(program)) return cannotStart;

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
  if (!hooks.standardOutput.empty())
    posix_spawn_file_actions_addopen(&actions, STDOUT_FILENO, hooks.standardOutput.c_str(),
                                     O_WRONLY | O_CREAT | O_TRUNC, 0644);
  posix_spawn_file_actions_addchdir_np(&actions, workDir.c_str());
  // A group of its own, so that the program and whatever it starts can be
  // ended together.
  posix_spawnattr_t attributes;
  posix_spawnattr_init(&attributes);
  posix_spawnattr_setflags(&attributes, POSIX_SPAWN_SETPGROUP);
  posix_spawnattr_setpgroup(&attributes, 0);
  const ChildWaitScope waiting;  // before the start: a signal from here on is only recorded
  pid_t pid = 0;
  const int rc = posix_spawn(&pid, program.c_str(), &actions, &attributes, argv.data(), environ);
  posix_spawn_file_actions_destroy(&actions);
  posix_spawnattr_destroy(&attributes);
  if (rc != 0) return cannotStart;

  for (;;) {
    if (hooks.pumpEvents) hooks.pumpEvents();
    int status = 0;
    const pid_t done = ::waitpid(pid, &status, WNOHANG);
    if (done == pid) return endOf(status);
    if (done < 0 && errno != EINTR) return cannotStart;  // the child can no longer be waited for
    if (waitGivenUp(hooks)) {
      endProgramGroup(pid, hooks.endGrace);
      return {ProgramEnd::Kind::GivenUp, 0, 0};
    }
    std::this_thread::sleep_for(hooks.pollInterval);
  }
}

int runAndWait(const std::string& file, const std::string& parameters, const std::string& directory,
               const WaitHooks& hooks) {
  const ProgramEnd end = runProgram(file, parameters, directory, hooks);
  switch (end.kind) {
    case ProgramEnd::Kind::Exited:
      return end.code;
    case ProgramEnd::Kind::Signalled:
      return 128 + end.signal;
    case ProgramEnd::Kind::GivenUp:
      return kStillActive;
    case ProgramEnd::Kind::CannotStart:
      break;
  }
  return kCannotStart;
}

}  // namespace platform
