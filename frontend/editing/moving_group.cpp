// Live feedback of the mouse editing: a moving point or edge, rubber lines
// and bands, all drawn in not-xor mode so that drawing twice erases.
#include <QPainter>

#include "frontend/colors.h"
#include "frontend/editing/geometry_editor.h"
#include "frontend/viewport.h"

namespace frontend {

namespace {

constexpr int kBandColor = 0x008000;  // green

bool sharesEnd(const model::EdgeRecord& a, const model::EdgeRecord& b) {
  return a.Start == b.Start || a.Start == b.End || a.End == b.Start || a.End == b.End;
}

}  // namespace

namespace {

/// True for the edges that move with the point or edge being moved.
bool inMovingGroup(const model::Object_2D& m, int edge, int movingVertex, int movingEdge) {
  const auto* e = m.Edges.get(edge);
  if (!e) return false;
  if (movingVertex > 0) return e->Start == movingVertex || e->End == movingVertex;
  const auto* moving = m.Edges.get(movingEdge);
  return moving && sharesEnd(*e, *moving);
}

/// True for the points that stay still (the moved point and the moved
/// edge's ends are drawn only at the release).
bool stillPoint(const model::Object_2D& m, int vertex, int movingVertex, int movingEdge) {
  if (movingVertex > 0) return vertex != movingVertex;
  const auto* moving = m.Edges.get(movingEdge);
  return !moving || (vertex != moving->Start && vertex != moving->End);
}

}  // namespace

void GeometryEditor::beginMove() {
  const auto& m = *view_.Model;
  view_.ClearView(true);
  for (int i = 1; i < m.Edges.Count(); ++i)
    if (const auto* e = m.Edges.get(i); e && !inMovingGroup(m, i, movingVertex_, movingEdge_))
      view_.DrawEdge(*e, m.Vertices);
  drawMovingGroup();
}

void GeometryEditor::drawMovingGroup() {
  const auto& m = *view_.Model;
  view_.NotXorMode = true;
  for (int i = 1; i < m.Edges.Count(); ++i)
    if (const auto* e = m.Edges.get(i); e && inMovingGroup(m, i, movingVertex_, movingEdge_))
      view_.DrawEdge(*e, m.Vertices);
  view_.NotXorMode = false;
  // The still points stay on top of the moving lines.
  for (int i = 1; i < m.Vertices.Count(); ++i)
    if (const auto* v = m.Vertices.get(i); v && stillPoint(m, i, movingVertex_, movingEdge_))
      view_.DrawVertex(*v, i, view_.ShowNumbers);
}

void GeometryEditor::drawRubberLine(QPoint from, QPoint to, int color) {
  if (view_.image().isNull()) return;
  QPainter p(&view_.image());
  p.setCompositionMode(QPainter::RasterOp_NotSourceXorDestination);
  p.setPen(QPen(toQColor(color)));
  p.drawLine(from, to);
}

void GeometryEditor::drawBand() {
  if (view_.image().isNull()) return;
  QPainter p(&view_.image());
  p.setCompositionMode(QPainter::RasterOp_NotSourceXorDestination);
  QPen pen(toQColor(kBandColor));
  pen.setStyle(state().Action == eaAdd ? Qt::SolidLine : Qt::DotLine);
  p.setPen(pen);
  p.setBrush(Qt::NoBrush);
  const QRect box = QRect(PointA, PointB).normalized();
  if (state().Tool == dtCircle && state().Action == eaAdd)
    p.drawEllipse(box);
  else
    p.drawRect(box);
}

}  // namespace frontend
