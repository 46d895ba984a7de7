#pragma once
// Mouse editing of the geometry window: picking and selecting points and
// edges (Shift keeps the earlier selection), the selection band, moving a
// point or an edge, dragging a Bezier control point, and adding points,
// segments, polylines, Bezier edges, rectangles and ellipses. What a press
// does follows the program's editing state (edit mode, object tool, object
// kind). It also serves the tool windows: loading and applying the property
// windows' records and adding the shapes typed into the shape dialogs.
//
// New geometry snaps to an existing point within 5 pixels; otherwise a point
// with the exact model coordinates is reused or created. An edge whose two
// ends snap to the same point is not added.
//
// While a point or an edge moves, the still part of the drawing is painted
// once and the moving group is painted in not-xor mode, so that painting it a
// second time erases it; the full redraw comes at the release. Rubber lines
// and bands work the same way.
//
// Every finished edit (at the release, or after a window service) runs the
// viewport's AfterChange.
#include <QPoint>
#include <utility>
#include <vector>

#include "frontend/editing_state.h"
#include "frontend/picture.h"
#include "model/records.h"

namespace frontend {

class ViewPort;

/// Snapping distance of new geometry and the edge picking tolerance, pixels.
inline constexpr int kSnapPixels = 5;
/// Point picking tolerance when selecting or moving, pixels.
inline constexpr int kPickPixels = 3;

class GeometryEditor : public MouseHandler {
 public:
  explicit GeometryEditor(ViewPort& view) : view_(view) {}

  void mouseDown(const MouseEvent& event) override;
  void mouseMove(const MouseEvent& event) override;
  void mouseUp(const MouseEvent& event) override;

  /// Shows the shape dialog of the object tool (on every press in add mode).
  void ShowToolWindow();

  // Services of the property windows.
  /// Copy of vertex n, which becomes the only selected vertex; an empty
  /// record when n is out of range.
  model::VertexRecord PickVertexFromWindow(int n);
  /// Stores the record in vertex n; its conditions go to every selected vertex.
  void ApplyVertexRecord(int n, const model::VertexRecord& record);
  /// Copy of edge n, which becomes the only selected edge; false when n is
  /// out of range (the record is then left as it was).
  bool PickEdgeFromWindow(int n, model::EdgeRecord& record);
  /// Stores the record in edge n; its conditions go to every selected edge.
  void ApplyEdgeRecord(int n, const model::EdgeRecord& record);
  /// Makes vertex n the only selected vertex (-1: none).
  void HighlightVertex(int n);

  // Services of the shape dialogs, in model coordinates.
  /// The edge runs from the end point to the start point; `bezier` makes it
  /// a curve (straight at first) as the "Ребро" dialog's line type asks.
  void AddSegment(double startX, double startY, double endX, double endY, bool bezier = false);
  void AddRectangle(double startX, double startY, double endX, double endY);
  void AddEllipse(double centreX, double centreY, double radius, int steps);

  // Drag state (pixels), as the handlers leave it between events.
  QPoint PointA, PointB, GrabEnd;
  int DragState = 0;  ///< 0 idle, 1 point picked, 11 point moves, 2 edge tried, 12 edge picked/moves
  int ControlPointDrag = 0;  ///< 0, or the Bezier control point (1, 2) following the pointer
  bool AddPressed = false;
  bool RubberBand = false;

 private:
  // Presses.
  void dropVertexPick();
  bool startControlPointDrag(const MouseEvent& e);
  void dropEdgePick();
  void pickVertex(const MouseEvent& e);
  void pickEdge(const MouseEvent& e);
  void addPress(const MouseEvent& e);
  void addVertexAt(int x, int y);
  void resolveCollision(int vertex, int edge);
  // Moves.
  void dragControlPoint(const MouseEvent& e);
  void dragBand(const MouseEvent& e);
  void dragAdding(const MouseEvent& e);
  void moveVertex(const MouseEvent& e);
  void moveEdge(const MouseEvent& e);
  // Releases.
  void selectInBand(const MouseEvent& e);
  void reloadPropertyWindow();
  void finishAdding(const MouseEvent& e);

  // Shapes.
  /// Existing point within 5 pixels of the model point, else the point with
  /// exactly these coordinates (created when missing).
  int snapModel(double x, double y);
  int snapPixel(int px, int py);
  /// Adds the edge unless both ends are the same point; returns its slot or -1.
  int addEdge(int start, int end, bool bezier = false);
  void addRectangle(double ax, double ay, double bx, double by);
  void addPixelEllipse(int cx, int cy, int rx, int ry, int steps);
  /// Appends the points (no snapping) and the closed chain of edges through
  /// them; a point equal to the one before it is left out.
  void addClosedPolygon(const std::vector<std::pair<double, double>>& points);

  // Drawing of moves and bands.
  void beginMove();
  void drawMovingGroup();
  void drawRubberLine(QPoint from, QPoint to, int color);
  void drawBand();
  void setCursor(int n);
  void changed();
  /// The program's editing state, or this editor's own when it has none.
  EditingState& state();

  ViewPort& view_;
  int movingVertex_ = 0;  ///< point being moved, or 0
  int movingEdge_ = 0;    ///< edge being moved, or 0
  bool rubberLineShown_ = false;
  bool bandShown_ = false;
  EditingState ownState_;
};

}  // namespace frontend
