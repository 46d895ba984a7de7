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

/// Exit code reported while a program still runs, and when the wait is given
/// up because the application is closing (the program keeps running then).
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
};

/// Starts `file` with the blank-separated words of `parameters` as its
/// arguments (no shell is involved) in the working directory `directory`
/// ("" or "." = the current one) and waits for it. A bare name (no '/') is
/// looked for in `directory` first, then along PATH; a relative path is taken
/// relative to `directory`. Standard input of the program is /dev/null.
/// Returns the exit code (128 + signal number for a program killed by a
/// signal), kCannotStart when it cannot be started, kStillActive when
/// `hooks.isClosing` turned true during the wait.
int runAndWait(const std::string& file, const std::string& parameters, const std::string& directory,
               const WaitHooks& hooks);

}  // namespace platform
