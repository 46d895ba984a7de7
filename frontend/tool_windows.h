#pragma once
// The tool windows of the geometry window (point and edge properties, the
// "Ребро", "Прямоугольник" and "Эллипс" dialogs and the collision question)
// as the viewport and the main window see them. The main window shows the
// ones that belong to the chosen object tool, the unit selector relabels
// their coordinate fields, and the mouse editing loads the property windows
// and fills the shape dialogs while the user drags. Every call but the two
// first does nothing unless the windows implement it, so a viewport without
// windows (or a test with a partial fake) works the same way.
#include <string>

#include "frontend/editing_state.h"
#include "model/records.h"

namespace frontend {

class ToolWindows {
 public:
  virtual ~ToolWindows() = default;
  /// Shows the windows of `tool` beside the geometry window, hides the others.
  virtual void showFor(DrawTool tool) = 0;
  /// Writes "(мм)", "(см)" or "(м)" into every coordinate unit label.
  virtual void setUnitLabel(const std::string& label) = 0;

  // Property windows.
  /// Shows the point window loaded with vertex `slot` (numbers 1..`last`).
  virtual void showVertex(int /*slot*/, int /*last*/, const model::VertexRecord&) {}
  /// Shows the edge window loaded with edge `slot` (numbers 1..`last`).
  virtual void showEdge(int /*slot*/, int /*last*/, const model::EdgeRecord&) {}
  virtual void hideVertex() {}
  virtual void hideEdge() {}
  /// The point window's coordinate fields follow a point being moved.
  virtual void setVertexPosition(double /*x*/, double /*y*/) {}

  // Shape dialogs.
  /// Shows "Ребро" (hiding "Прямоугольник") with line type 0 straight or
  /// 1 Bezier; -1 keeps the type shown.
  virtual void showLineDialog(int /*lineType*/) {}
  /// Shows "Прямоугольник" (hiding "Ребро").
  virtual void showRectangleDialog() {}
  virtual void setLineStart(double /*x*/, double /*y*/) {}
  virtual void setLineEnd(double /*x*/, double /*y*/) {}
  virtual void setRectangleStart(double /*x*/, double /*y*/) {}
  virtual void setRectangleEnd(double /*x*/, double /*y*/) {}
  virtual void setEllipse(double /*cx*/, double /*cy*/, double /*radius*/, int /*steps*/) {}

  /// Asks what to do with a point dropped on an edge: 1 split the edge,
  /// 2 link the point to it, 0 cancelled.
  virtual int askCollision() { return 0; }
};

}  // namespace frontend
