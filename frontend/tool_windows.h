#pragma once
// The tool windows of a viewport (point and edge properties, segment,
// rectangle and ellipse dialogs) as the rest of the front end sees them: the
// main window shows the ones that belong to the chosen object tool, and the
// unit selector relabels their coordinate fields. The windows themselves
// implement this interface; a viewport without them simply has none.
#include <string>

#include "frontend/editing_state.h"

namespace frontend {

class ToolWindows {
 public:
  virtual ~ToolWindows() = default;
  /// Shows the windows of `tool` beside the geometry window, hides the others.
  virtual void showFor(DrawTool tool) = 0;
  /// Writes "(мм)", "(см)" or "(м)" into every coordinate unit label.
  virtual void setUnitLabel(const std::string& label) = 0;
};

}  // namespace frontend
