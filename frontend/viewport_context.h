#pragma once
// What every viewport window (and its area panel) shares with the program.
#include <QColor>
#include <functional>
#include <optional>

#include "frontend/editing_state.h"
#include "materials/material_object.h"
#include "model/object_2d.h"
#include "platform/user_messages.h"

namespace frontend {

struct ViewPortContext {
  model::Object_2D* model = nullptr;           ///< the one model container
  EditingState* state = nullptr;               ///< the program's editing state
  materials::MaterialObject* base = nullptr;   ///< the materials base (may be null)
  platform::UserMessages* messages = nullptr;  ///< questions of the area panel
  /// Colour choice; defaults to the colour dialog (tests replace it).
  std::function<std::optional<QColor>(QColor initial)> chooseColor;
};

}  // namespace frontend
