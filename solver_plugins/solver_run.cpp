#include "solver_plugins/solver_run.h"

#include <cstdio>
#include <exception>
#include <filesystem>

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
    ReadSolverResults(model, kind, ".");
  } catch (const std::exception& e) {
    std::fprintf(stderr, "%s: %s\n", traits.pluginName, e.what());
    messages.show("TORVIS решатель", "Ошибка выполнения");
  } catch (...) {
    messages.show("TORVIS решатель", "Ошибка выполнения");
  }
}

}  // namespace solver_plugins
