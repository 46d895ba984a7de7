// The three mouse handlers of the geometry window.
#include <algorithm>
#include <cstdlib>

#include "frontend/editing/geometry_editor.h"
#include "frontend/viewport.h"

namespace frontend {

namespace {

// A square test, not a circle: with p at (100,100), a point drawn at (105,96) is near, one at
// (106,100) is not.
bool near(QPoint p, double x, double y, const ViewPort& view) {
  return std::abs(view.WorldToScreenX(x) - p.x()) <= kSnapPixels &&
         std::abs(view.WorldToScreenY(y) - p.y()) <= kSnapPixels;
}

}  // namespace

// ---------------------------------------------------------------- press

void GeometryEditor::mouseDown(const MouseEvent& e) {
  if (!view_.Model) return;
  // Without Shift the old vertex and edge picks are dropped first. The control point test comes
  // before the edge pick is dropped because it needs SelectedEdge, and a hit starts the control
  // point drag instead of any picking.
  if (!e.shift) {
    dropVertexPick();
    if (startControlPointDrag(e)) return;
    dropEdgePick();
  }
  const EditingState& st = state();
  // Add mode wins over the pick kind; otherwise the pick kind chooses between vertex and edge
  // picking.
  if (st.Action == eaAdd) {
    addPress(e);
  } else if (st.Pick == pkVertex) {
    pickVertex(e);
  } else {
    pickEdge(e);
  }
}

void GeometryEditor::dropVertexPick() {
  auto& vertices = view_.Model->Vertices;
  // Slot 0 counts as no selection, so it is never redrawn as unselected.
  if (auto* v = vertices.get(view_.SelectedVertex); v && view_.SelectedVertex > 0) {
    v->Selected = false;
    view_.DrawVertex(*v, view_.SelectedVertex, false);
  }
  view_.SelectedVertex = 0;
  // A press without Shift starts a new selection, also after a band.
  for (int i = 1; i < vertices.Count(); ++i)
    if (auto* v = vertices.get(i)) v->Selected = false;
}

bool GeometryEditor::startControlPointDrag(const MouseEvent& e) {
  // Reset on every press so that a press elsewhere starts no drag; control point 1 is tested first
  // and wins when both are within reach.
  ControlPointDrag = 0;
  const auto* edge = view_.Model->Edges.get(view_.SelectedEdge);
  if (view_.SelectedEdge <= 0 || !edge) return false;
  const QPoint p(e.x, e.y);
  if (near(p, edge->Props.Fx1, edge->Props.Fy1, view_))
    ControlPointDrag = 1;
  else if (near(p, edge->Props.Fx2, edge->Props.Fy2, view_))
    ControlPointDrag = 2;
  return ControlPointDrag != 0;
}

void GeometryEditor::dropEdgePick() {
  auto& edges = view_.Model->Edges;
  if (auto* edge = edges.get(view_.SelectedEdge); edge && view_.SelectedEdge > 0) {
    edge->Selected = false;
    view_.DrawEdge(*edge, view_.Model->Vertices);
  }
  view_.SelectedEdge = 0;
  for (int i = 1; i < edges.Count(); ++i)
    if (auto* edge = edges.get(i)) edge->Selected = false;
}

void GeometryEditor::pickVertex(const MouseEvent& e) {
  auto& vertices = view_.Model->Vertices;
  const int found = view_.FindVertexAt(e.x, e.y, kPickPixels);
  view_.SelectedVertex = found;
  // A press on empty space starts a selection band with both corners at the press; mouseMove
  // widens it and mouseUp selects the points inside.
  if (found < 1) {
    PointA = PointB = QPoint(e.x, e.y);
    RubberBand = true;
    return;
  }
  auto* v = vertices.get(found);
  // A press toggles the point: pressing a selected point deselects it and stops here, with no drag
  // and no property window.
  v->Selected = !v->Selected;
  view_.DrawVertex(*v, found, false);
  if (!v->Selected) {
    view_.SelectedVertex = 0;
    return;
  }
  // 1 marks a picked point; in move mode it becomes 11, the point is remembered for moveVertex and
  // the still part is painted once by beginMove.
  DragState = 1;
  if (state().Action == eaMove) {
    DragState = 11;
    movingVertex_ = found;
    beginMove();
    setCursor(2);
  }
  if (view_.Tools) {
    view_.Tools->hideEdge();
    // Point numbers run from 1, so Count() - 1 is the last one.
    view_.Tools->showVertex(found, vertices.Count() - 1, *v);
  }
}

void GeometryEditor::pickEdge(const MouseEvent& e) {
  auto& edges = view_.Model->Edges;
  const int found = view_.FindEdgeAt(e.x, e.y, kSnapPixels);
  view_.SelectedEdge = found;
  // Set before the hit test, so a tried pick that hits nothing still leaves DragState nonzero;
  // moveEdge waits for movingEdge_ as well.
  DragState = 2;
  auto* edge = edges.get(found);
  if (found < 1 || !edge) return;
  edge->Selected = !edge->Selected;
  view_.DrawEdge(*edge, view_.Model->Vertices);
  if (!edge->Selected) {
    view_.SelectedEdge = 0;
    return;
  }
  DragState = 12;
  const auto* s = view_.Model->Vertices.get(edge->Start);
  const auto* t = view_.Model->Vertices.get(edge->End);
  // Offsets that keep the grab point: press at (120,80) with the start drawn at (100,70) gives
  // PointA (20,10), and the end at (150,90) gives GrabEnd (30,10). moveEdge puts the start at the
  // pointer minus PointA and the end at the pointer plus GrabEnd, so the edge keeps its screen
  // length and angle.
  PointA = QPoint(e.x - view_.WorldToScreenX(static_cast<double>(s->X)),
                  e.y - view_.WorldToScreenY(static_cast<double>(s->Y)));
  GrabEnd = QPoint(view_.WorldToScreenX(static_cast<double>(t->X)) - e.x,
                   view_.WorldToScreenY(static_cast<double>(t->Y)) - e.y);
  if (state().Action == eaMove) {
    movingEdge_ = found;
    beginMove();
    setCursor(3);
  }
  if (view_.Tools) {
    view_.Tools->hideVertex();
    view_.Tools->showEdge(found, edges.Count() - 1, *edge);
  }
}

void GeometryEditor::addPress(const MouseEvent& e) {
  EditingState& st = state();
  ShowToolWindow();
  AddPressed = true;
  // A polyline keeps PointB as its last corner between presses, so only the other tools move it to
  // the press.
  if (st.Tool != dtPolyline) PointB = QPoint(e.x, e.y);
  switch (st.Tool) {
    case dtVertex:
      addVertexAt(e.x, e.y);
      break;
    case dtSegment:
    case dtBezier: {
      // The start is snapped now so the shape dialog shows where the edge will begin; finishAdding
      // snaps PointB again at the release.
      const auto* start = view_.Model->Vertices.get(snapPixel(e.x, e.y));
      if (view_.Tools && start)
        view_.Tools->setLineStart(static_cast<double>(start->X), static_cast<double>(start->Y));
      PointA = QPoint(e.x, e.y);
      break;
    }
    case dtPolyline:
      // A right press ends the polyline; a left press starts one only when none is active,
      // otherwise the chain goes on from PointB.
      if (e.button == MouseButton::Right) {
        st.PolylineActive = false;
      } else if (!st.PolylineActive) {
        PointA = PointB = QPoint(e.x, e.y);
        st.PolylineActive = true;
      }
      break;
    case dtRect:
    case dtCircle:
      PointA = PointB = QPoint(e.x, e.y);
      RubberBand = true;
      if (view_.Tools) {
        const double x = view_.ScreenToWorldX(e.x), y = view_.ScreenToWorldY(e.y);
        if (st.Tool == dtRect)
          view_.Tools->setRectangleStart(x, y);
        else
          view_.Tools->setEllipse(x, y, 0, 4);
      }
      break;
  }
}

// ---------------------------------------------------------------- move

void GeometryEditor::mouseMove(const MouseEvent& e) {
  if (!view_.Model) return;
  // A control point drag takes every move until the release, ahead of bands and moves.
  if (ControlPointDrag != 0) {
    dragControlPoint(e);
    return;
  }
  if (RubberBand) dragBand(e);
  const EditingState& st = state();
  // The polyline tool passes here without a press, so its rubber line follows the pointer between
  // clicks.
  if (DragState == 0 && !AddPressed && st.Tool != dtPolyline) return;
  if (st.Action == eaAdd) {
    dragAdding(e);
  } else if (st.Action == eaMove && DragState != 0) {
    if (st.Pick == pkVertex && movingVertex_ > 0) moveVertex(e);
    if (st.Pick == pkEdge && movingEdge_ > 0) moveEdge(e);
  }
}

void GeometryEditor::dragControlPoint(const MouseEvent& e) {
  auto* edge = view_.Model->Edges.get(view_.SelectedEdge);
  if (!edge) return;
  const double x = view_.ScreenToWorldX(e.x), y = view_.ScreenToWorldY(e.y);
  if (ControlPointDrag == 1) {
    edge->Props.Fx1 = x;
    edge->Props.Fy1 = y;
  } else {
    edge->Props.Fx2 = x;
    edge->Props.Fy2 = y;
  }
  view_.Redraw();
}

void GeometryEditor::dragBand(const MouseEvent& e) {
  // Bands are painted in not-xor mode, so painting the old band again erases it.
  if (bandShown_) drawBand();  // erases the band shown
  PointB = QPoint(e.x, e.y);
  drawBand();
  bandShown_ = true;
  if (!view_.Tools) return;
  view_.Tools->setRectangleEnd(view_.ScreenToWorldX(e.x), view_.ScreenToWorldY(e.y));
  // Example: PointA (100,100) and pointer (160,140) give w 60 and h 40, centre (130,120), a radius
  // of 30 pixels scaled by View.ScaleX and max(30,20)/3 = 10 steps.
  const int w = std::abs(PointA.x() - e.x), h = std::abs(PointA.y() - e.y);
  const int cx = std::min(PointA.x(), e.x) + w / 2, cy = std::min(PointA.y(), e.y) + h / 2;
  view_.Tools->setEllipse(view_.ScreenToWorldX(cx), view_.ScreenToWorldY(cy),
                          w / 2.0 * static_cast<double>(view_.View.ScaleX),
                          std::max(w / 2, h / 2) / 3);
}

void GeometryEditor::dragAdding(const MouseEvent& e) {
  const EditingState& st = state();
  const bool line = AddPressed && (st.Tool == dtSegment || st.Tool == dtBezier);
  const bool polyline = st.PolylineActive && st.Tool == dtPolyline;
  if (!line && !polyline) return;
  const int color = polyline ? 0x008000 : 0x000000;
  // PointA holds the last pointer position, so the old line from PointB is erased before the new
  // one is drawn.
  if (rubberLineShown_) drawRubberLine(PointB, PointA, color);
  drawRubberLine(PointB, QPoint(e.x, e.y), color);
  rubberLineShown_ = true;
  PointA = QPoint(e.x, e.y);
  if (!view_.Tools) return;
  view_.Tools->setLineEnd(view_.ScreenToWorldX(e.x), view_.ScreenToWorldY(e.y));
  // The polyline's start field follows PointB, which moves to each release.
  if (polyline) view_.Tools->setLineStart(view_.ScreenToWorldX(PointB.x()),
                                          view_.ScreenToWorldY(PointB.y()));
}

void GeometryEditor::moveVertex(const MouseEvent& e) {
  auto* v = view_.Model->Vertices.get(movingVertex_);
  if (!v) return;
  // Painting the group again erases it at the old place; the second call paints it at the new one.
  drawMovingGroup();
  v->X = view_.ScreenToWorldX(e.x);
  v->Y = view_.ScreenToWorldY(e.y);
  drawMovingGroup();
  if (view_.Tools)
    view_.Tools->setVertexPosition(static_cast<double>(v->X), static_cast<double>(v->Y));
}

void GeometryEditor::moveEdge(const MouseEvent& e) {
  auto* edge = view_.Model->Edges.get(movingEdge_);
  if (!edge) return;
  auto* s = view_.Model->Vertices.get(edge->Start);
  auto* t = view_.Model->Vertices.get(edge->End);
  if (!s || !t) return;
  drawMovingGroup();
  // The old start position gives the distance the control points must travel.
  const long double oldX = s->X, oldY = s->Y;
  s->X = view_.ScreenToWorldX(e.x - PointA.x());
  s->Y = view_.ScreenToWorldY(e.y - PointA.y());
  t->X = view_.ScreenToWorldX(e.x + GrabEnd.x());
  t->Y = view_.ScreenToWorldY(e.y + GrabEnd.y());
  // A curved edge keeps its shape: its control points travel with it.
  const double dx = static_cast<double>(s->X - oldX), dy = static_cast<double>(s->Y - oldY);
  edge->Props.Fx1 += dx;
  edge->Props.Fy1 += dy;
  edge->Props.Fx2 += dx;
  edge->Props.Fy2 += dy;
  drawMovingGroup();
}

// ---------------------------------------------------------------- release

void GeometryEditor::mouseUp(const MouseEvent& e) {
  if (!view_.Model) return;
  // A property window shows what a drag changed, so that its "Ok" does not
  // put the old position or control points back.
  if (DragState == 11 || DragState == 12 || ControlPointDrag != 0) reloadPropertyWindow();
  ControlPointDrag = 0;
  if (RubberBand) {
    RubberBand = false;
    // In add mode the band was a rectangle or ellipse outline for finishAdding, so only
    // pick-vertex mode selects with it.
    const EditAction action = state().Action;
    if (action != eaAdd && state().Pick == pkVertex) selectInBand(e);
  }
  // Runs while movingVertex_ and PointA still hold the drag's values.
  if (state().Action == eaAdd && AddPressed) finishAdding(e);
  // Cleared only after reloadPropertyWindow has used movingVertex_.
  movingVertex_ = movingEdge_ = 0;
  rubberLineShown_ = bandShown_ = false;
  // The full redraw replaces everything painted in not-xor mode during the drag.
  view_.Redraw();
  setCursor(1);
  DragState = 0;
  AddPressed = false;
  // AfterChange runs on every release, also after a click that only selected.
  changed();
}

void GeometryEditor::selectInBand(const MouseEvent& e) {
  // Sorted corners, so a band dragged in any direction selects the same points.
  const int left = std::min(PointA.x(), e.x), right = std::max(PointA.x(), e.x);
  const int top = std::min(PointA.y(), e.y), bottom = std::max(PointA.y(), e.y);
  auto& vertices = view_.Model->Vertices;
  for (int i = 1; i < vertices.Count(); ++i) {
    auto* v = vertices.get(i);
    if (!v) continue;
    const int x = view_.WorldToScreenX(static_cast<double>(v->X));
    const int y = view_.WorldToScreenY(static_cast<double>(v->Y));
    const bool inside = x >= left && x <= right && y >= top && y <= bottom;
    // Shift adds the points inside; without it a point outside loses its selection.
    if (inside)
      v->Selected = true;
    else if (!e.shift)
      v->Selected = false;
  }
}

void GeometryEditor::finishAdding(const MouseEvent& e) {
  EditingState& st = state();
  const QPoint release(e.x, e.y);
  switch (st.Tool) {
    case dtSegment:
    case dtBezier:
    case dtPolyline: {
      // A polyline ended by a right press adds no edge at the release.
      if (st.Tool == dtPolyline && !st.PolylineActive) break;
      // PointB is the press, or the polyline's previous corner; addEdge refuses an edge whose ends
      // snap to one point, so a click without a drag adds nothing.
      const int start = snapPixel(PointB.x(), PointB.y());
      const int end = snapPixel(e.x, e.y);
      if (const auto* v = view_.Model->Vertices.get(end); v && view_.Tools)
        view_.Tools->setLineEnd(static_cast<double>(v->X), static_cast<double>(v->Y));
      addEdge(start, end, st.Tool == dtBezier);
      // The next polyline segment starts at this release.
      if (st.Tool == dtPolyline) PointB = release;
      break;
    }
    case dtRect:
      addRectangle(view_.ScreenToWorldX(PointA.x()), view_.ScreenToWorldY(PointA.y()),
                   view_.ScreenToWorldX(e.x), view_.ScreenToWorldY(e.y));
      break;
    case dtCircle: {
      // Example: PointA (100,100) and release (161,140) give w 61 and h 40; under the default
      // rounding mode the centre x 130.5 and rx 30.5 round to 130 and 30, ry is 20 and the steps
      // 30.5/3 round to 10.
      const int w = std::abs(PointA.x() - e.x), h = std::abs(PointA.y() - e.y);
      const double cx = std::min(PointA.x(), e.x) + w / 2.0;
      const double cy = std::min(PointA.y(), e.y) + h / 2.0;
      addPixelEllipse(static_cast<int>(std::nearbyint(cx)), static_cast<int>(std::nearbyint(cy)),
                      static_cast<int>(std::nearbyint(w / 2.0)),
                      static_cast<int>(std::nearbyint(h / 2.0)),
                      static_cast<int>(std::nearbyint(std::max(w / 2.0, h / 2.0) / 3)));
      break;
    }
    case dtVertex:
      // A point was already added at the press.
      break;
  }
}

void GeometryEditor::reloadPropertyWindow() {
  if (!view_.Tools) return;
  const auto& m = *view_.Model;
  // The vertex window is reloaded only for a moved point; the edge window for the selected edge,
  // which also covers a control point drag.
  if (const auto* v = m.Vertices.get(movingVertex_); v && movingVertex_ > 0)
    view_.Tools->showVertex(movingVertex_, m.Vertices.Count() - 1, *v);
  if (const auto* edge = m.Edges.get(view_.SelectedEdge); edge && view_.SelectedEdge > 0)
    view_.Tools->showEdge(view_.SelectedEdge, m.Edges.Count() - 1, *edge);
}

EditingState& GeometryEditor::state() {
  // Without a program editing state the editor uses its own, so tools and modes still have values.
  return view_.State ? *view_.State : ownState_;
}

void GeometryEditor::setCursor(int n) {
  if (view_.CursorChanged) view_.CursorChanged(n);
}

void GeometryEditor::changed() {
  if (view_.AfterChange) view_.AfterChange();
}

}  // namespace frontend
