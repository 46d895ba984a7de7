// New geometry: snapping, points with the collision question, edges,
// rectangles and ellipses, from the mouse and from the shape dialogs.
#include <cmath>
#include <numbers>

#include "frontend/editing/geometry_editor.h"
#include "frontend/viewport.h"

namespace frontend {

int GeometryEditor::snapModel(double x, double y) {
  const int near =
      view_.FindVertexAt(view_.WorldToScreenX(x), view_.WorldToScreenY(y), kSnapPixels);
  if (near > 0) return near;
  return view_.Model->Vertices.find(x, y, 0, true);
}

int GeometryEditor::snapPixel(int px, int py) {
  const int near = view_.FindVertexAt(px, py, kSnapPixels);
  if (near > 0) return near;
  return view_.Model->Vertices.find(view_.ScreenToWorldX(px), view_.ScreenToWorldY(py), 0, true);
}

int GeometryEditor::addEdge(int start, int end, bool bezier) {
  const auto& vertices = view_.Model->Vertices;
  const auto* s = vertices.get(start);
  const auto* t = vertices.get(end);
  // An edge of no length cannot be meshed.
  if (start < 1 || end < 1 || !s || !t || start == end || (s->X == t->X && s->Y == t->Y))
    return -1;
  model::EdgeProps props;
  if (bezier) {
    // The control points start on the chord, at a third and two thirds: the
    // new curve is straight where it was drawn until its points are dragged.
    props.IsBezier = true;
    props.ApproxStep = 20;
    const double dx = static_cast<double>(t->X - s->X), dy = static_cast<double>(t->Y - s->Y);
    props.Fx1 = static_cast<double>(s->X) + dx / 3;
    props.Fy1 = static_cast<double>(s->Y) + dy / 3;
    props.Fx2 = static_cast<double>(s->X) + 2 * dx / 3;
    props.Fy2 = static_cast<double>(s->Y) + 2 * dy / 3;
  }
  return view_.Model->Edges.add(start, end, props);
}

void GeometryEditor::addRectangle(double ax, double ay, double bx, double by) {
  const int lowLeft = snapModel(ax, by);
  const int a = snapModel(ax, ay);
  addEdge(a, lowLeft);
  const int upRight = snapModel(bx, ay);
  addEdge(a, upRight);
  const int b = snapModel(bx, by);
  addEdge(upRight, b);
  addEdge(b, lowLeft);
}

void GeometryEditor::addClosedPolygon(const std::vector<std::pair<double, double>>& points) {
  auto& vertices = view_.Model->Vertices;
  int first = 0, previous = 0;
  for (const auto& [x, y] : points) {
    const auto* last = vertices.get(previous);
    if (previous > 0 && last && last->X == x && last->Y == y) continue;
    const int slot = vertices.add(x, y, 0);
    if (previous > 0)
      addEdge(previous, slot);
    else
      first = slot;
    previous = slot;
  }
  if (first > 0 && previous != first) addEdge(previous, first);
}

void GeometryEditor::addPixelEllipse(int cx, int cy, int rx, int ry, int steps) {
  std::vector<std::pair<double, double>> points;
  for (int i = 0; i < steps; ++i) {
    const double angle = 2 * std::numbers::pi * i / steps;
    const int px = static_cast<int>(std::nearbyint(cx + rx * std::cos(angle)));
    const int py = static_cast<int>(std::nearbyint(cy + ry * std::sin(angle)));
    points.emplace_back(view_.ScreenToWorldX(px), view_.ScreenToWorldY(py));
  }
  addClosedPolygon(points);
}

void GeometryEditor::addVertexAt(int x, int y) {
  auto& vertices = view_.Model->Vertices;
  int v = view_.FindVertexAt(x, y, kSnapPixels);
  if (v < 1) v = vertices.add(view_.ScreenToWorldX(x), view_.ScreenToWorldY(y), 0);
  view_.DrawVertex(*vertices.get(v), v, false);
  // The edges of the point itself always pass by it; they are no collision.
  const int edge = view_.FindEdgeAt(x, y, kSnapPixels, v);
  if (edge > 0) resolveCollision(v, edge);
}

void GeometryEditor::resolveCollision(int vertex, int edge) {
  const int answer = view_.Tools ? view_.Tools->askCollision() : 0;
  auto* e = view_.Model->Edges.get(edge);
  if (!e) return;
  if (answer == 1) {
    // The old edge keeps its conditions on both halves; a curve cannot be
    // cut into two curves here, so the new half is straight.
    const int oldStart = e->Start;
    model::EdgeProps props = e->Props;
    props.IsBezier = false;
    e->Start = vertex;
    view_.Model->Edges.add(oldStart, vertex, props);
    view_.Redraw();
  } else if (answer == 2) {
    auto* v = view_.Model->Vertices.get(vertex);
    v->NormalEdge = edge;
    v->Props.NormalSide = 1;
    view_.Model->Vertices.setNormalFromEdge(vertex, 1, *e);
  }
}

// ---------------------------------------------------------------- dialogs

void GeometryEditor::AddSegment(double startX, double startY, double endX, double endY,
                                bool bezier) {
  if (!view_.Model) return;
  const int start = snapModel(startX, startY);
  const int end = snapModel(endX, endY);
  addEdge(end, start, bezier);
  if (state().Tool == dtPolyline && state().Action == eaAdd && view_.Tools) {
    view_.Tools->setLineStart(endX, endY);
    view_.Tools->setLineEnd(0, 0);
  }
  view_.Redraw();
  changed();
}

void GeometryEditor::AddRectangle(double startX, double startY, double endX, double endY) {
  if (!view_.Model) return;
  addRectangle(startX, startY, endX, endY);
  view_.Redraw();
  changed();
}

void GeometryEditor::AddEllipse(double centreX, double centreY, double radius, int steps) {
  if (!view_.Model) return;
  std::vector<std::pair<double, double>> points;
  for (int i = 0; i < steps; ++i) {
    // Clockwise on the screen from the rightmost point, as a dragged ellipse.
    const double angle = 2 * std::numbers::pi * i / steps;
    points.emplace_back(centreX + radius * std::cos(angle), centreY - radius * std::sin(angle));
  }
  addClosedPolygon(points);
  view_.Redraw();
  changed();
}

}  // namespace frontend
