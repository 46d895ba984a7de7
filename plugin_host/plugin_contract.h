#pragma once
// The entry points a plug-in library (solvers/*.slv) exports, with C linkage
// so that the host finds them by these exact names with dlsym().
//
// Host and plug-ins link the same shared model library and the same C++
// runtime, so they share one heap: a mesh-node record a plug-in allocates is
// freed by the host, and the description string assigned by GETDESCRIPTION
// is owned by the host's variable afterwards.
//
// Solve2D and BuildMesh2D receive the address of the host's variable that
// holds the model container; the plug-in dereferences it once.
#include <string>

#include "model/object_2d.h"

/// Marks a plug-in export: C linkage, visible although plug-ins hide
/// everything else.
#define TORVIS_PLUGIN_EXPORT extern "C" __attribute__((visibility("default")))

using TorvisModelRef = model::Object_2D**;

// Signatures of the twelve exports, for the host's lookups.
using IsSolverFn = bool (*)();
using IsMeshGeneratorFn = bool (*)();
using GetTaskTypeFn = int (*)();
using GetDimNumFn = int (*)();
using AboutFn = void (*)();
using SetConfigurationFn = void (*)();
using SetOptionsFn = void (*)();
using GetDescriptionFn = void (*)(std::string* description);
using Solve2DFn = void (*)(TorvisModelRef model);
using BuildMesh2DFn = void (*)(TorvisModelRef model);
using GetVerMajorFn = int (*)();
using GetVerMinorFn = int (*)();

// Export names (the host binds by name only).
namespace plugin_exports {
inline constexpr const char* kIsSolver = "ISSOLVER";
inline constexpr const char* kIsMeshGenerator = "ISMESHGENERATOR";
inline constexpr const char* kGetTaskType = "GETTASKTYPE";
inline constexpr const char* kGetDimNum = "GETDIMNUM";
inline constexpr const char* kAbout = "ABOUT";
inline constexpr const char* kSetConfiguration = "SetConfiguration";
inline constexpr const char* kSetOptions = "SetOptions";
inline constexpr const char* kGetDescription = "GETDESCRIPTION";
inline constexpr const char* kSolve2D = "Solve2D";
inline constexpr const char* kBuildMesh2D = "BuildMesh2D";
inline constexpr const char* kGetVerMajor = "GetVerMajor";
inline constexpr const char* kGetVerMinor = "GetVerMinor";
}  // namespace plugin_exports

// What a plug-in defines (each with TORVIS_PLUGIN_EXPORT):
//   bool ISSOLVER();  bool ISMESHGENERATOR();  int GETTASKTYPE();  int GETDIMNUM();
//   void ABOUT();  void SetConfiguration();  void SetOptions();
//   void GETDESCRIPTION(std::string* description);
//   void Solve2D(model::Object_2D** model);  void BuildMesh2D(model::Object_2D** model);
//   int GetVerMajor();  int GetVerMinor();

/// Dynamic property of the host's QCoreApplication that the host sets to
/// true when its main window closes. A plug-in waiting for its solver
/// program gives up the wait when it sees it (the program keeps running).
inline constexpr const char* kHostClosingProperty = "torvisClosing";
