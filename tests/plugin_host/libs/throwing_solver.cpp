// Test plug-in: a solver whose Solve2D and BuildMesh2D throw after leaving a
// mark file in the current directory (so a test sees where it ran).
#include <fstream>
#include <stdexcept>

#include "plugin_host/plugin_contract.h"

TORVIS_PLUGIN_EXPORT bool ISSOLVER() {
  return true;
}

TORVIS_PLUGIN_EXPORT void Solve2D(model::Object_2D**) {
  std::ofstream("solve_called.txt") << "Solve2D\n";
  throw std::runtime_error("failure inside Solve2D");
}

TORVIS_PLUGIN_EXPORT void BuildMesh2D(model::Object_2D**) {
  std::ofstream("mesh_called.txt") << "BuildMesh2D\n";
  throw 42;
}
