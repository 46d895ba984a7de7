#include "solver_plugins/solver_run.h"

#include <cstdio>
#include <exception>
#include <filesystem>
#include <stdexcept>
#include <string>

#include "platform/caseless_file.h"
#include "solver_plugins/solver_input.h"
#include "solver_plugins/solver_results.h"

namespace solver_plugins {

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
    const int code = platform::runAndWait(traits.program, "", ".", hooks);
    if (code == platform::kStillActive) return;  // the application is closing
    // A program that could not start, or that stopped on an input error,
    // leaves no result file or an empty one; read as results it would pass
    // off zeros (or nothing) as a solution.
    if (code != 0)
      throw std::runtime_error(std::string(traits.program) +
                               (code == platform::kCannotStart
                                    ? " cannot be started"
                                    : " ended with exit code " + std::to_string(code)));
    ReadSolverResults(model, kind, ".");
  } catch (const std::exception& e) {
    std::fprintf(stderr, "%s: %s\n", traits.pluginName, e.what());
    messages.show("TORVIS решатель", "Ошибка выполнения");
  } catch (...) {
    messages.show("TORVIS решатель", "Ошибка выполнения");
  }
}

}  // namespace solver_plugins
