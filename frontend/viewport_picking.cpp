// Edge picking of the viewport: the pixel tests of the Bezier utilities
// applied to each geometry edge at its pixel position.
#include <exception>

#include "frontend/viewport.h"
#include "model/bezier_utils.h"

namespace frontend {

// Returns the number of the first edge, in index order, that passes within tolerance pixels of
// (px, py), or -1. Entry 0 is never tested, and edges that are missing or lack an end vertex are
// skipped. With a non-zero skipVertex, every edge that starts or ends at that vertex is left out.
// Straight edges use the segment test. Bezier edges also map their two control points to pixels
// and are tested with the edge's ApproxStep. An exception thrown during the scan ends it with -1.
int ViewPort::FindEdgeAt(int px, int py, int tolerance, int skipVertex) const {
  if (!Model) return -1;
  try {
    for (int i = 1; i < Model->Edges.Count(); ++i) {
      const auto* e = Model->Edges.get(i);
      if (!e) continue;
      if (skipVertex != 0 && (e->Start == skipVertex || e->End == skipVertex)) continue;
      const auto* s = Model->Vertices.get(e->Start);
      const auto* t = Model->Vertices.get(e->End);
      if (!s || !t) continue;
      const model::ScreenPoint a{WorldToScreenX(static_cast<double>(s->X)),
                                 WorldToScreenY(static_cast<double>(s->Y))};
      const model::ScreenPoint b{WorldToScreenX(static_cast<double>(t->X)),
                                 WorldToScreenY(static_cast<double>(t->Y))};
      bool near = false;
      if (!e->Props.IsBezier) {
        near = model::nearSegment(px, py, tolerance, a, b);
      } else {
        const model::ScreenPoint c1{WorldToScreenX(e->Props.Fx1), WorldToScreenY(e->Props.Fy1)};
        const model::ScreenPoint c2{WorldToScreenX(e->Props.Fx2), WorldToScreenY(e->Props.Fy2)};
        near = model::nearBezier(model::ScreenPoint{px, py}, a, b, c1, c2, e->Props.ApproxStep,
                                 tolerance);
      }
      if (near) return i;
    }
  } catch (const std::exception&) {
    return -1;
  }
  return -1;
}

}  // namespace frontend
