#include "frontend/edit_modes.h"

#include "frontend/viewport.h"

namespace frontend {

void ViewPortMouse::mouseDown(const MouseEvent& event) {
  if (view_.DisplayMode == dmAreas) {
    if (!view_.AddAreaArmed) return;
    view_.AddAreaArmed = false;
    if (event.button == MouseButton::Left && view_.Model) {
      const int slot = view_.Model->Areas.addPoint(
          false, kNewAreaName, view_.ScreenToWorldX(event.x), view_.ScreenToWorldY(event.y));
      if (auto* area = view_.Model->Areas.get(slot)) {
        area->MaterialName = model::kNoMaterialName;
        area->Color = kNewAreaColor;
      }
    }
    if (MouseHandler* own = view_.savedHandler()) own->mouseDown(event);
    return;
  }
  if (view_.DisplayMode == dmGeometry && geometryMode) geometryMode->mouseDown(event);
}

void ViewPortMouse::mouseMove(const MouseEvent& event) {
  if (view_.PointerMoved)
    view_.PointerMoved(view_.ScreenToWorldX(event.x), view_.ScreenToWorldY(event.y));
  if (view_.DisplayMode == dmGeometry && geometryMode) geometryMode->mouseMove(event);
}

void ViewPortMouse::mouseUp(const MouseEvent& event) {
  if (view_.DisplayMode == dmGeometry && geometryMode) geometryMode->mouseUp(event);
}

}  // namespace frontend
