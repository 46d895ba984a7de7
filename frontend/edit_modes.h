#pragma once
// The viewport's own mouse handling, installed on the picture while the
// window shows the geometry or the areas (ViewPort::SaveView(true)).
//
// Every move reports the pointer's model position (coordinate panel). In the
// areas window an armed left click places a new area point and then hands the
// press on to the window's own handler, which selects the new area. Drawing
// and editing the cross-section with the mouse is the viewport's
// GeometryEditor.

#include "frontend/picture.h"

namespace frontend {

class ViewPort;

class ViewPortMouse : public MouseHandler {
 public:
  explicit ViewPortMouse(ViewPort& view) : view_(view) {}
  void mouseDown(const MouseEvent& event) override;
  void mouseMove(const MouseEvent& event) override;
  void mouseUp(const MouseEvent& event) override;

 private:
  ViewPort& view_;
};


}  // namespace frontend
