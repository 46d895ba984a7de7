#pragma once
// Starting a program and waiting for it while the caller's user interface
// stays alive. The waiting loop polls the child's exit status, runs the
// caller's event pump between polls and sleeps briefly, so that it neither
// freezes the windows nor takes a processor away from the program it waits
// for. Plain C++: the caller supplies the event pump and the "application is
// closing" test.
#include <chrono>
#include <functional>
#include <string>

namespace platform {

/// Exit code reported when the wait is given up because the application is
/// closing or was told to end by a signal; the program has been ended then.
inline constexpr int kStillActive = 259;
/// Result when the program cannot be started.
inline constexpr int kCannotStart = -1;

struct WaitHooks {
  std::function<void()> pumpEvents;  ///< dispatches pending window events; may be empty
  std::function<bool()> isClosing;   ///< true once the application is closing; may be empty
  std::chrono::milliseconds pollInterval{20};
  /// When not empty: the file (relative to the caller's current directory)
  /// that receives the program's standard error, replaced on every start.
  /// Otherwise the program shares the caller's standard error.
  std::string errorOutput;
  /// The same for the program's standard output (its console messages).
  std::string standardOutput;
  /// How long a program told to end (SIGTERM) has before it is killed.
  std::chrono::milliseconds endGrace{2000};
};

/// Starts `file` with the blank-separated words of `parameters` as its
/// arguments (no shell is involved) in the working directory `directory`
/// ("" or "." = the current one) and waits for it. A bare name (no '/') is
/// looked for in `directory` first, then along PATH; a relative path is taken
/// relative to `directory`. Standard input of the program is /dev/null.
/// The program runs in a process group of its own. Returns the exit code
/// (128 + signal number for a program killed by a signal), kCannotStart when
/// it cannot be started, kStillActive when `hooks.isClosing` turned true or a
/// termination signal came (see termination.h) during the wait: the program
/// and everything it started are then ended (SIGTERM, SIGKILL after
/// `hooks.endGrace`) and waited for before the call returns.
int runAndWait(const std::string& file, const std::string& parameters, const std::string& directory,
               const WaitHooks& hooks);

/// How a program run by runProgram ended.
struct ProgramEnd {
  enum class Kind {
    Exited,       ///< ended by itself; `code` is its exit code
    Signalled,    ///< killed by signal `signal`
    CannotStart,  ///< not found, not executable, or the start failed
    GivenUp,      ///< the wait was given up (closing or terminated); the program was ended
  };
  Kind kind = Kind::CannotStart;
  int code = 0;
  int signal = 0;
};

/// runAndWait with the way the program ended told apart.
ProgramEnd runProgram(const std::string& file, const std::string& parameters,
                      const std::string& directory, const WaitHooks& hooks);

}  // namespace platform
