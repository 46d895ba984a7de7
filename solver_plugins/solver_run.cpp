#include "solver_plugins/solver_run.h"

#include <cstdio>
#include <exception>
#include <fstream>
#include <filesystem>
#include <stdexcept>
#include <string>

#include "platform/caseless_file.h"
#include "solver_plugins/solver_input.h"
#include "solver_plugins/solver_results.h"

namespace solver_plugins {

namespace {

/// The solver program's standard error goes here, so that the reason it
/// gives for stopping (a bad input file, a node out of range, ...) reaches
/// the user with the failure message instead of a terminal nobody sees.
constexpr const char* kSolverErrorLog = "solver_errors.txt";

/// A solver program that ended with an error, with the reason it printed.
struct ProgramFailure : std::runtime_error {
  ProgramFailure(const std::string& what, std::string reason)
      : std::runtime_error(what), reason(std::move(reason)) {}
  std::string reason;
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

}  // namespace

void runSolver(model::Object_2D& model, SolverKind kind, const platform::WaitHooks& hooks,
               platform::UserMessages& messages) {
  const SolverTraits& traits = traitsOf(kind);
  try {
    if (!WriteSolverInput(model, kind, ".", messages)) return;
    if (traits.eigenfrequencies) {
      platform::removeCaseVariants("DEFORMF.TXT");
      platform::removeCaseVariants("DATA1000.TXT");
    } else {
      platform::removeCaseVariants("DEFORM.TXT");
    }
    platform::WaitHooks runHooks = hooks;
    runHooks.errorOutput = kSolverErrorLog;
    const int code = platform::runAndWait(traits.program, "", ".", runHooks);
    if (code == platform::kStillActive) return;  // the application is closing
    // A program that could not start, or that stopped on an input error,
    // leaves no result file or an empty one; read as results it would pass
    // off zeros (or nothing) as a solution.
    if (code == platform::kCannotStart)
      throw std::runtime_error(std::string(traits.program) + " cannot be started");
    if (code != 0)
      throw ProgramFailure(std::string(traits.program) + " ended with exit code " +
                               std::to_string(code),
                           lastErrorLine());
    ReadSolverResults(model, kind, ".");
  } catch (const ProgramFailure& e) {
    std::fprintf(stderr, "%s: %s\n", traits.pluginName, e.what());
    messages.show("TORVIS решатель",
                  e.reason.empty() ? "Ошибка выполнения" : "Ошибка выполнения\n" + e.reason);
  } catch (const std::exception& e) {
    std::fprintf(stderr, "%s: %s\n", traits.pluginName, e.what());
    messages.show("TORVIS решатель", "Ошибка выполнения");
  } catch (...) {
    messages.show("TORVIS решатель", "Ошибка выполнения");
  }
}

}  // namespace solver_plugins
