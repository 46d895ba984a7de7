/*
 * Dispatches the viewport's mouse events by display mode. In the geometry window every press, move
 * and release goes on to the viewport's GeometryEditor, and every move first reports the pointer's
 * model position in either mode.
 */
#include "frontend/edit_modes.h"

#include "frontend/editing/geometry_editor.h"
#include "frontend/viewport.h"

namespace frontend {

void ViewPortMouse::mouseDown(const MouseEvent& event) {
  if (view_.DisplayMode == dmAreas) {
    if (!view_.AddAreaArmed) return;
    // Disarmed before the button is checked, so a right click or a missing model still uses up the
    // armed placement.
    view_.AddAreaArmed = false;
    if (event.button == MouseButton::Left && view_.Model) {
      view_.Model->addNewArea(view_.ScreenToWorldX(event.x), view_.ScreenToWorldY(event.y));
    }
    if (MouseHandler* own = view_.savedHandler()) own->mouseDown(event);
    return;
  }
  if (view_.DisplayMode == dmGeometry) view_.Editor().mouseDown(event);
}

void ViewPortMouse::mouseMove(const MouseEvent& event) {
  if (view_.PointerMoved)
    view_.PointerMoved(view_.ScreenToWorldX(event.x), view_.ScreenToWorldY(event.y));
  if (view_.DisplayMode == dmGeometry) view_.Editor().mouseMove(event);
}

void ViewPortMouse::mouseUp(const MouseEvent& event) {
  if (view_.DisplayMode == dmGeometry) view_.Editor().mouseUp(event);
}

}  // namespace frontend
