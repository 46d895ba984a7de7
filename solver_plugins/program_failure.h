#pragma once
// The words a failed solver program run is reported with: each way of
// failing has its own message, so that the user learns whether to mend the
// model, free disk space, or look at the installation.
#include <cstdint>
#include <string>

#include "platform/process.h"

namespace solver_plugins {

/// Below this many free bytes in the solvers folder a failed run is put down
/// to the full disk: the programs write their scratch files there.
inline constexpr std::uint64_t kLowDiskSpace = 4u << 20;

/// What a failed run is known by: how the program ended, the last line it
/// wrote to its standard error, and whether the disk it writes to is full.
struct FailedRun {
  std::string program;
  platform::ProgramEnd end;
  std::string reason;
  bool diskFull = false;
};

/// The message text (caption "TORVIS решатель"), starting "Ошибка выполнения: ".
std::string describeFailure(const FailedRun& run);

/// The signal's meaning in words ("нарушение доступа к памяти"); "" when unknown.
std::string signalMeaning(int signal);

/// Free bytes for an ordinary user in the file system of `folder`; the
/// largest value when it cannot be told.
std::uint64_t freeDiskBytes(const std::string& folder);

}  // namespace solver_plugins
