/*
 * Turns presses of the tool and mode buttons into changes of the shared EditingState, keeping the
 * add-only tools in add mode.
 */
#include "frontend/editing_state.h"

namespace frontend {

// Pick changes only for point, segment and Bezier. The polyline also clears PolylineActive, so a
// new press never continues an earlier chain.
void pressDrawTool(EditingState& state, DrawTool tool) {
  state.Tool = tool;
  switch (tool) {
    case dtVertex:
      state.Pick = pkVertex;
      break;
    case dtSegment:
    case dtBezier:
      state.Pick = pkEdge;
      break;
    case dtPolyline:
      state.PolylineActive = false;
      state.Action = eaAdd;
      break;
    case dtRect:
    case dtCircle:
      state.Action = eaAdd;
      break;
  }
}

EditAction pressEditAction(EditingState& state, EditAction action) {
  const bool pointLike =
      state.Tool == dtVertex || state.Tool == dtSegment || state.Tool == dtBezier;
  if (action == eaAdd || pointLike)
    state.Action = action;
  else
    state.Action = eaAdd;
  return state.Action;
}

}  // namespace frontend
