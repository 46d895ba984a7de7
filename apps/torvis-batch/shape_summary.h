#pragma once
// A short description of a loaded model for the console: how many vertices,
// edges, holes and areas it has, and each area's name and material.
#include <ostream>
#include <string>

#include "model/object_2d.h"

namespace batch {

/// Writes the counts and one line per area (name and material name).
void writeShapeSummary(const model::Object_2D& model, const std::string& fileName,
                       std::ostream& out);

}  // namespace batch
