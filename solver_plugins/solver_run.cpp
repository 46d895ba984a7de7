#include "solver_plugins/solver_run.h"

#include <exception>
#include <fstream>
#include <filesystem>
#include <stdexcept>
#include <string>

#include "fem/sweep/sweep_tables.h"
#include "platform/caseless_file.h"
#include "platform/exe_folder.h"
#include "solver_plugins/program_failure.h"
#include "solver_plugins/solver_input.h"
#include "solver_plugins/solver_results.h"

namespace solver_plugins {

namespace {

namespace fs = std::filesystem;

/// The solver program's standard error goes here, so that the reason it
/// gives for stopping (a bad input file, a node out of range, ...) reaches
/// the user with the failure message instead of a terminal nobody sees.
constexpr const char* kSolverErrorLog = "solver_errors.txt";
/// Its console output (progress, summaries, "Stop - Program terminated.")
/// is the run's log.
constexpr const char* kSolverConsoleLog = "solver_output.txt";

constexpr const char* kCaption = "TORVIS решатель";

/// A run that ended in a failure already put into words.
struct RunFailure : std::runtime_error {
  using std::runtime_error::runtime_error;
};

/// The last non-empty line the program wrote to its error log (at most 300
/// characters, the rest of a longer line is dropped); empty when none.
std::string lastErrorLine() {
  std::ifstream in(kSolverErrorLog, std::ios::binary);
  std::string line, last;
  while (std::getline(in, line)) {
    while (!line.empty() && (line.back() == '\r' || line.back() == ' ')) line.pop_back();
    if (!line.empty()) last = line.substr(0, 300);
  }
  return last;
}

void removeOldResults(const SolverTraits& traits) {
  // The log too: a run that stops before the program starts must not show
  // an earlier run's last lines as its own.
  platform::removeCaseVariants(kSolverConsoleLog);
  platform::removeCaseVariants(kSolverErrorLog);
  if (traits.frequencyResponse) {
    platform::removeCaseVariants(fem::kImpedanceFile);
    platform::removeCaseVariants(fem::kResonanceFile);
    platform::removeCaseVariants("DEFORM.TXT");
  } else if (traits.eigenfrequencies) {
    platform::removeCaseVariants("DEFORMF.TXT");
    platform::removeCaseVariants("DATA1000.TXT");
  } else {
    platform::removeCaseVariants("DEFORM.TXT");
  }
}

/// The solver program: one in the current folder (the solvers folder, when
/// the plug-in works there), else the one installed beside the plug-in (a
/// run in a private folder of its own).
std::string programPath(const SolverTraits& traits) {
  std::error_code ec;
  if (fs::is_regular_file(traits.program, ec)) return traits.program;
  const std::string besidePlugin =
      platform::moduleFolderOf(reinterpret_cast<const void*>(&runSolver));
  if (!besidePlugin.empty() && fs::is_regular_file(besidePlugin + traits.program, ec))
    return besidePlugin + traits.program;
  return traits.program;
}

/// Starts the program and waits; false when the wait was given up (the
/// application is closing or was told to end), throws RunFailure when the
/// program failed.
bool runProgram(const SolverTraits& traits, const platform::WaitHooks& hooks) {
  platform::WaitHooks runHooks = hooks;
  runHooks.errorOutput = kSolverErrorLog;
  runHooks.standardOutput = kSolverConsoleLog;
  const platform::ProgramEnd end = platform::runProgram(programPath(traits), "", ".", runHooks);
  using Kind = platform::ProgramEnd::Kind;
  if (end.kind == Kind::GivenUp) return false;
  if (end.kind == Kind::Exited && end.code == 0) return true;
  // A program that could not start, or that stopped on an input error,
  // leaves no result file or an empty one; read as results it would pass
  // off zeros (or nothing) as a solution.
  FailedRun failed{traits.program, end, {}, false};
  if (end.kind != Kind::CannotStart) {
    failed.reason = lastErrorLine();
    failed.diskFull = freeDiskBytes(".") < kLowDiskSpace;
  }
  throw RunFailure(describeFailure(failed));
}

}  // namespace

void runSolver(model::Object_2D& model, SolverKind kind, const platform::WaitHooks& hooks,
               platform::UserMessages& messages) {
  const SolverTraits& traits = traitsOf(kind);
  try {
    removeOldResults(traits);
    if (!WriteSolverInput(model, kind, ".", messages)) return;
    if (!runProgram(traits, hooks)) return;
    try {
      ReadSolverResults(model, kind, ".");
    } catch (const std::exception& e) {
      throw RunFailure("Ошибка выполнения: программа расчёта " + std::string(traits.program) +
                       " не оставила годных результатов.\n" + e.what());
    }
  } catch (const RunFailure& e) {
    messages.show(kCaption, e.what());
  } catch (const std::exception& e) {
    messages.show(kCaption, std::string("Ошибка выполнения: ") + e.what());
  } catch (...) {
    messages.show(kCaption, "Ошибка выполнения");
  }
}

}  // namespace solver_plugins
