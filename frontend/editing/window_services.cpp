// What the geometry window's tool windows ask of the viewport: which shape
// dialog to show, and loading and storing the property windows' records.
#include "frontend/editing/geometry_editor.h"
#include "frontend/viewport.h"

namespace frontend {

// Both property windows are hidden first. Segment and Bezier open the line dialog with line type 0
// or 1; the polyline passes -1, which in TGeometryToolWindows::showLineDialog leaves the dialog's
// current type alone. The rectangle opens its own dialog, and every other tool opens none.
void GeometryEditor::ShowToolWindow() {
  ToolWindows* tools = view_.Tools;
  if (!tools) return;
  tools->hideVertex();
  tools->hideEdge();
  switch (state().Tool) {
    case dtSegment:
      tools->showLineDialog(0);
      break;
    case dtBezier:
      tools->showLineDialog(1);
      break;
    case dtPolyline:
      tools->showLineDialog(-1);
      break;
    case dtRect:
      tools->showRectangleDialog();
      break;
    default:
      break;
  }
}

// Unlike the other window services, this accepts slot 0. A bad or empty slot returns a default
// record and leaves the selection as it was. Otherwise every selected vertex is cleared and
// redrawn, only `n` is selected, and a copy of its record goes back to the window.
model::VertexRecord GeometryEditor::PickVertexFromWindow(int n) {
  if (!view_.Model) return {};
  auto& vertices = view_.Model->Vertices;
  if (n < 0 || n >= vertices.Count() || !vertices.get(n)) return {};
  for (int i = 0; i < vertices.Count(); ++i)
    if (auto* v = vertices.get(i); v && v->Selected) {
      v->Selected = false;
      view_.DrawVertex(*v, i, view_.ShowNumbers);
    }
  auto* v = vertices.get(n);
  v->Selected = true;
  // The viewport's own record of the selected point follows the window's choice.
  view_.SelectedVertex = n;
  view_.DrawVertex(*v, n, view_.ShowNumbers);
  return *v;
}

// Slot `n` takes the whole record. Every other selected vertex takes the same conditions through
// setProps but keeps its own NormalSide, NormalX and NormalY. Slot 0 and empty slots are refused.
void GeometryEditor::ApplyVertexRecord(int n, const model::VertexRecord& record) {
  if (!view_.Model) return;
  auto& vertices = view_.Model->Vertices;
  if (n < 1 || n >= vertices.Count() || !vertices.get(n)) return;
  // Slot `n` is written before the loop, and the loop skips `i == n`, so it is not rewritten with
  // the normal kept.
  vertices.replace(n, record);
  for (int i = 1; i < vertices.Count(); ++i) {
    auto* v = vertices.get(i);
    if (!v || !v->Selected || i == n) continue;
    // The others take the conditions; each keeps the normal of its own edge.
    model::VertexRecord conditions = record;
    conditions.Props.NormalSide = v->Props.NormalSide;
    conditions.Props.NormalX = v->Props.NormalX;
    conditions.Props.NormalY = v->Props.NormalY;
    vertices.setProps(i, conditions);
  }
  // The full redraw runs before changed(), so the view already shows every edited point.
  view_.Redraw();
  changed();
}

// On false, `record` is untouched and the selection is unchanged. On true, only edge `n` stays
// selected and its record is copied out.
bool GeometryEditor::PickEdgeFromWindow(int n, model::EdgeRecord& record) {
  if (!view_.Model) return false;
  auto& edges = view_.Model->Edges;
  if (n < 1 || n >= edges.Count() || !edges.get(n)) return false;
  for (int i = 1; i < edges.Count(); ++i)
    if (auto* e = edges.get(i); e && e->Selected) {
      e->Selected = false;
      view_.DrawEdge(*e, view_.Model->Vertices);
    }
  auto* e = edges.get(n);
  e->Selected = true;
  view_.SelectedEdge = n;
  view_.DrawEdge(*e, view_.Model->Vertices);
  record = *e;
  return true;
}

// `target` is the stored edge itself, so the assignment below replaces it in place.
void GeometryEditor::ApplyEdgeRecord(int n, const model::EdgeRecord& record) {
  if (!view_.Model) return;
  auto& edges = view_.Model->Edges;
  auto* target = edges.get(n);
  if (n < 1 || !target) return;
  // The ends stay: a stale record may not re-route the edge.
  model::EdgeRecord stored = record;
  stored.Start = target->Start;
  stored.End = target->End;
  *target = stored;
  for (int i = 1; i < edges.Count(); ++i)
    if (const auto* e = edges.get(i); e && e->Selected && i != n) {
      // The other selected edges take the conditions, not the shape.
      model::EdgeRecord conditions = *e;
      const model::EdgeProps shape = e->Props;
      conditions.Props = stored.Props;
      conditions.Props.IsBezier = shape.IsBezier;
      conditions.Props.Fx1 = shape.Fx1;
      conditions.Props.Fy1 = shape.Fy1;
      conditions.Props.Fx2 = shape.Fx2;
      conditions.Props.Fy2 = shape.Fy2;
      conditions.Props.ApproxStep = shape.ApproxStep;
      conditions.Props.BoundaryMark = shape.BoundaryMark;
      edges.setProps(i, conditions);
    }
  view_.Redraw();
  changed();
}

// This clears every selected vertex and then selects only `n` when `n` is a filled slot of 1 or
// more. It does not set SelectedVertex, and an invalid `n` just leaves nothing selected.
void GeometryEditor::HighlightVertex(int n) {
  if (!view_.Model) return;
  auto& vertices = view_.Model->Vertices;
  for (int i = 1; i < vertices.Count(); ++i)
    if (auto* v = vertices.get(i); v && v->Selected) {
      v->Selected = false;
      view_.DrawVertex(*v, i, view_.ShowNumbers);
    }
  if (auto* v = vertices.get(n); v && n >= 1) {
    v->Selected = true;
    view_.DrawVertex(*v, n, view_.ShowNumbers);
  }
}

}  // namespace frontend
