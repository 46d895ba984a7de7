#pragma once
// The triangulator's settings file "meshgen.ini" in the solvers folder
// (the current folder while the plug-in runs):
//   [Triangulator]
//   DefaultMaxArea=0      element area where an area gives none (<= 0: automatic)
//   MinAngle=20.7         smallest element angle, degrees
// A missing file gives the defaults; a value that is not a number, or out of
// range, is reported and replaced by its default.
#include <string>

#include "triangulator/planar_domain.h"

namespace mesher {

inline constexpr const char* kOptionsFileName = "meshgen.ini";
inline constexpr double kMinAngleLowest = 1.0;
inline constexpr double kMinAngleHighest = 33.0;

struct OptionsRead {
  MeshOptions options;
  std::string problem;  ///< empty when the file was missing or fully valid
};

OptionsRead readMeshOptions(const std::string& path);

/// Writes the settings; throws platform::IoError when the file cannot be written.
void writeMeshOptions(const std::string& path, const MeshOptions& options);

}  // namespace mesher
