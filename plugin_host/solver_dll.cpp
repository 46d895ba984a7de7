#include "plugin_host/solver_dll.h"

#include <utility>

namespace ex = plugin_exports;

Torvis_Solver_DLL::Torvis_Solver_DLL(std::string fileName)
    : fileName_(std::move(fileName)), library_(fileName_) {
  if (!library_.isLoaded()) return;
  try {
    query();
  } catch (...) {
    valid_ = false;
  }
}

void Torvis_Solver_DLL::query() {
  const auto isSolver = library_.function<IsSolverFn>(ex::kIsSolver);
  const auto isMeshGenerator = library_.function<IsMeshGeneratorFn>(ex::kIsMeshGenerator);
  // Valid depends only on the presence of the two role entries.
  const bool hasRole = isSolver != nullptr || isMeshGenerator != nullptr;
  if (isSolver) isSolver_ = isSolver();
  if (isMeshGenerator) isMeshGenerator_ = isMeshGenerator();
  if (auto f = library_.function<GetTaskTypeFn>(ex::kGetTaskType)) taskTypeCode_ = f();
  if (auto f = library_.function<GetDimNumFn>(ex::kGetDimNum)) dimNum_ = f();
  if (auto f = library_.function<GetVerMinorFn>(ex::kGetVerMinor)) verMinor_ = f();
  if (auto f = library_.function<GetVerMajorFn>(ex::kGetVerMajor)) verMajor_ = f();
  if (auto f = library_.function<GetDescriptionFn>(ex::kGetDescription)) f(&description_);
  valid_ = hasRole;
}

void Torvis_Solver_DLL::ABOUT() {
  if (auto f = library_.function<AboutFn>(ex::kAbout)) f();
}

void Torvis_Solver_DLL::SetConfiguration() {
  if (auto f = library_.function<SetConfigurationFn>(ex::kSetConfiguration)) f();
}

void Torvis_Solver_DLL::SetOptions() {
  if (auto f = library_.function<SetOptionsFn>(ex::kSetOptions)) f();
}

void Torvis_Solver_DLL::Solve2D(TorvisModelRef model) {
  if (auto f = library_.function<Solve2DFn>(ex::kSolve2D)) {
    try {
      f(model);
    } catch (...) {
      // Discarded: the shipped plug-ins report their own failures.
    }
  }
}

void Torvis_Solver_DLL::BuildMesh2D(TorvisModelRef model) {
  if (auto f = library_.function<BuildMesh2DFn>(ex::kBuildMesh2D)) {
    try {
      f(model);
    } catch (...) {
    }
  }
}
