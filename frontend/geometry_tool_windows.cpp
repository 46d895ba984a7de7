/*
 * Creates the geometry window's dialogs once, wires their callbacks to a GeometryEditor, and shows
 * them beside the geometry window. connectTo fills the callbacks with lambdas that hold the
 * editor's raw address, so the editor has to outlive any use of these windows. present keeps at
 * most one of the five shape and property windows visible. The single show and hide overrides let
 * the editor open, fill or close one window at a time. A window is positioned only when it is not
 * already visible, so a window the user moved stays where it is.
 */
#include "frontend/geometry_tool_windows.h"

#include <QGuiApplication>
#include <QScreen>
#include <QWidget>

#include "frontend/collision_dialog.h"
#include "frontend/edge_properties.h"
#include "frontend/editing/geometry_editor.h"
#include "frontend/ellipse_dialog.h"
#include "frontend/line_dialog.h"
#include "frontend/rectangle_dialog.h"
#include "frontend/vertex_properties.h"

namespace frontend {

// Each dialog gets `owner` as its parent widget.
TGeometryToolWindows::TGeometryToolWindows(QWidget* owner)
    : line_(new TLineDialog(owner)),
      rectangle_(new TRectangleDialog(owner)),
      collision_(new TCollisionDialog(owner)),
      edge_(new TEdgeProperties(owner)),
      vertex_(new TVertexProperties(owner)),
      ellipse_(new TEllipseDialog(owner)) {}

// The windows are children of the owner, which deletes them.
TGeometryToolWindows::~TGeometryToolWindows() = default;

void TGeometryToolWindows::connectTo(GeometryEditor& editor) {
  GeometryEditor* e = &editor;
  vertex_->request = [e](int n) { return e->PickVertexFromWindow(n); };
  vertex_->apply = [e](int n, const model::VertexRecord& r) { e->ApplyVertexRecord(n, r); };
  edge_->request = [e](int n, model::EdgeRecord& r) { return e->PickEdgeFromWindow(n, r); };
  edge_->apply = [e](int n, const model::EdgeRecord& r) { e->ApplyEdgeRecord(n, r); };
  edge_->highlight = [e](int n) { e->HighlightVertex(n); };
  line_->add = [e](double sx, double sy, double ex, double ey, bool bezier) {
    e->AddSegment(sx, sy, ex, ey, bezier);
  };
  rectangle_->add = [e](double sx, double sy, double ex, double ey) {
    e->AddRectangle(sx, sy, ex, ey);
  };
  ellipse_->add = [e](double cx, double cy, double r, int steps) {
    e->AddEllipse(cx, cy, r, steps);
  };
}

// Nothing moves when `anchor` is unset or returns an invalid rectangle. The size used is the
// larger of the size hint and the current size. For example, with the frame's right edge at 800, a
// window 300 wide and the screen's free area ending at 1000, the first try is x = 804. Since 804 +
// 300 > 1000, x becomes the larger of the frame's left edge and 800 - 300 - 4 = 496.
void TGeometryToolWindows::place(QWidget* window) const {
  if (!anchor) return;
  const QRect frame = anchor();
  if (!frame.isValid()) return;
  const QSize size = window->sizeHint().expandedTo(window->size());
  QPoint at(frame.right() + 4, frame.top());
  // Beside the window when the screen has room, else inside its right edge.
  if (const QScreen* screen = QGuiApplication::primaryScreen();
      screen && at.x() + size.width() > screen->availableGeometry().right())
    at.setX(std::max(frame.left(), frame.right() - size.width() - 4));
  window->move(at);
}

// Passing nullptr hides all five windows and shows none. The collision dialog is not in the list
// and is never hidden here.
void TGeometryToolWindows::present(QWidget* window) {
  for (QWidget* w : std::initializer_list<QWidget*>{vertex_, edge_, line_, rectangle_, ellipse_})
    if (w != window) w->hide();
  if (!window) return;
  if (!window->isVisible()) place(window);
  window->show();
}

void TGeometryToolWindows::showFor(DrawTool tool) {
  switch (tool) {
    case dtVertex:
      present(vertex_);
      break;
    case dtSegment:
    case dtBezier:
      line_->setLineType(tool == dtBezier ? 1 : 0);
      present(line_);
      break;
    // The polyline is drawn with straight pieces, so the line type is forced to 0.
    case dtPolyline:
      line_->setLineType(0);
      present(line_);
      break;
    case dtRect:
      present(rectangle_);
      break;
    case dtCircle:
      present(ellipse_);
      break;
  }
}

void TGeometryToolWindows::setUnitLabel(const std::string& label) {
  const QString text = QString::fromStdString(label);
  vertex_->setUnitLabel(text);
  line_->setUnitLabel(text);
  rectangle_->setUnitLabel(text);
  ellipse_->setUnitLabel(text);
}

// The slot and record are loaded before the window is shown.
void TGeometryToolWindows::showVertex(int slot, int last, const model::VertexRecord& record) {
  vertex_->setLast(last);
  vertex_->load(slot, record);
  if (!vertex_->isVisible()) place(vertex_);
  vertex_->show();
}

void TGeometryToolWindows::showEdge(int slot, int last, const model::EdgeRecord& record) {
  edge_->setLast(last);
  if (!edge_->isVisible()) place(edge_);
  edge_->show();
  edge_->load(slot, record);
}

// Each window drops its loaded record before it is hidden.
void TGeometryToolWindows::forgetRecords() {
  vertex_->forget();
  edge_->forget();
  vertex_->hide();
  edge_->hide();
}

void TGeometryToolWindows::hideVertex() {
  vertex_->hide();
}

void TGeometryToolWindows::hideEdge() {
  edge_->hide();
}

void TGeometryToolWindows::setVertexPosition(double x, double y) {
  vertex_->setPosition(x, y);
}

// Only the rectangle dialog is hidden here. A negative `lineType` keeps the line type already set
// in the dialog.
void TGeometryToolWindows::showLineDialog(int lineType) {
  rectangle_->hide();
  if (lineType >= 0) line_->setLineType(lineType);
  if (!line_->isVisible()) place(line_);
  line_->show();
}

void TGeometryToolWindows::showRectangleDialog() {
  line_->hide();
  if (!rectangle_->isVisible()) place(rectangle_);
  rectangle_->show();
}

void TGeometryToolWindows::setLineStart(double x, double y) {
  line_->setStart(x, y);
}
void TGeometryToolWindows::setLineEnd(double x, double y) {
  line_->setEnd(x, y);
}
void TGeometryToolWindows::setRectangleStart(double x, double y) {
  rectangle_->setStart(x, y);
}
void TGeometryToolWindows::setRectangleEnd(double x, double y) {
  rectangle_->setEnd(x, y);
}
void TGeometryToolWindows::setEllipse(double cx, double cy, double radius, int steps) {
  // Counts below 4 are raised to 4, the spin box's own minimum.
  ellipse_->setShape(cx, cy, radius, std::max(4, steps));
}

// The answer is passed through as is: in resolveCollision, 1 splits the edge at the point, 2 sets
// the point's normal from the edge, and any other value changes nothing.
int TGeometryToolWindows::askCollision() {
  return collision_->askCollision();
}

}  // namespace frontend
