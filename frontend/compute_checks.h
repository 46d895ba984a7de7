#pragma once
// The checks the compute command makes before any plug-in is touched: the
// region must be meshed, and every area that is not a hole must have a
// material.
#include <optional>
#include <string>

#include "model/object_2d.h"

namespace frontend {

/// The message that stops the compute command, or nothing when it may run.
std::optional<std::string> computeBlocker(const model::Object_2D& model);

}  // namespace frontend
