#include "triangulator/constraint_chains.h"

#include <algorithm>
#include <cmath>

#include "triangulator/bezier_curve.h"

namespace mesher::detail {
namespace {

bool touchesMeshedFace(const CDT& cdt, VH v, const Regions& regions) {
  auto faces = cdt.incident_faces(v);
  const auto done = faces;
  do {
    if (!cdt.is_infinite(faces) && regions.meshed(faces->info().region)) return true;
  } while (++faces != done);
  return false;
}

}  // namespace

/// The vertices along the constraint from a to b, a and b included.
/// Refinement splits a constraint at points on (or, for rounding, next to)
/// the segment, so at every step the next vertex is the constrained
/// neighbour that points most nearly towards b.
bool followConstraint(const CDT& cdt, VH a, VH b, std::vector<VH>& chain) {
  chain.assign(1, a);
  const P2& target = b->point();
  VH v = a;
  while (v != b) {
    if (chain.size() > cdt.number_of_vertices()) return false;
    const double dx = target.x() - v->point().x();
    const double dy = target.y() - v->point().y();
    const double length = std::hypot(dx, dy);
    VH best;
    double bestCos = 0.99;
    auto edges = cdt.incident_edges(v);
    const auto done = edges;
    do {
      if (cdt.is_infinite(*edges) || !cdt.is_constrained(*edges)) continue;
      FH f = edges->first;
      const int i = edges->second;
      VH w = f->vertex(f->cw(i));
      if (w == v) w = f->vertex(f->ccw(i));
      const double wx = w->point().x() - v->point().x();
      const double wy = w->point().y() - v->point().y();
      const double c = (wx * dx + wy * dy) / (std::hypot(wx, wy) * length);
      if (c > bestCos) {
        bestCos = c;
        best = w;
      }
    } while (++edges != done);
    if (best == VH()) return false;
    chain.push_back(best);
    v = best;
  }
  return true;
}

/// Refinement points that lie on the chord of a curve piece, with the curve
/// parameter that divides the piece in the same ratio.
std::optional<std::vector<CurvePoint>> chordPoints(const CDT& cdt, const PlanarDomain& domain,
                                                   const BoundaryPolyline& line,
                                                   const std::vector<VH>& handles,
                                                   const Regions& regions) {
  std::vector<CurvePoint> found;
  std::vector<VH> chain;
  for (const BoundaryPiece& piece : line.pieces) {
    if (!domain.edges[static_cast<std::size_t>(piece.edge)].isBezier) continue;
    VH a = handles[static_cast<std::size_t>(piece.a)];
    VH b = handles[static_cast<std::size_t>(piece.b)];
    if (a == b) continue;
    if (!followConstraint(cdt, a, b, chain)) return std::nullopt;
    const double ax = a->point().x(), ay = a->point().y();
    const double bx = b->point().x() - ax, by = b->point().y() - ay;
    const double length2 = bx * bx + by * by;
    for (std::size_t k = 1; k + 1 < chain.size(); ++k) {
      VH w = chain[k];
      if (w->info().point != -1 || !touchesMeshedFace(cdt, w, regions)) continue;
      const double s =
          std::clamp(((w->point().x() - ax) * bx + (w->point().y() - ay) * by) / length2, 0.0, 1.0);
      found.push_back({w, piece.edge, piece.t0 + s * (piece.t1 - piece.t0)});
    }
  }
  return found;
}

/// Moves a refinement point onto its curve unless a triangle around it
/// would turn over.
void snapToCurve(CDT& cdt, const PlanarDomain& domain, const CurvePoint& cp) {
  const DomainEdge& edge = domain.edges[static_cast<std::size_t>(cp.edge)];
  const Point p = bezierAt(domain.vertices[static_cast<std::size_t>(edge.start)].at, edge.bezier,
                           domain.vertices[static_cast<std::size_t>(edge.end)].at, cp.t);
  const P2 target = toCgal(p);
  auto faces = cdt.incident_faces(cp.vertex);
  const auto done = faces;
  do {
    if (cdt.is_infinite(faces) || !faces->is_in_domain()) continue;
    P2 corner[3];
    for (int i = 0; i < 3; ++i)
      corner[i] = faces->vertex(i) == cp.vertex ? target : faces->vertex(i)->point();
    if (CGAL::orientation(corner[0], corner[1], corner[2]) != CGAL::LEFT_TURN) return;
  } while (++faces != done);
  cp.vertex->set_point(target);
}

/// Boundary marks: the geometry edge id of every constrained triangulation
/// edge, keyed by the serial numbers of its end vertices.
std::optional<std::unordered_map<std::uint64_t, int>> boundaryMarks(
    CDT& cdt, const PlanarDomain& domain, const BoundaryPolyline& line,
    const std::vector<VH>& handles) {
  int serial = 0;
  for (auto v = cdt.finite_vertices_begin(); v != cdt.finite_vertices_end(); ++v)
    v->info().serial = serial++;
  std::unordered_map<std::uint64_t, int> marks;
  std::vector<VH> chain;
  for (const BoundaryPiece& piece : line.pieces) {
    VH a = handles[static_cast<std::size_t>(piece.a)];
    VH b = handles[static_cast<std::size_t>(piece.b)];
    if (a == b) continue;
    if (!followConstraint(cdt, a, b, chain)) return std::nullopt;
    const int id = domain.edges[static_cast<std::size_t>(piece.edge)].id;
    for (std::size_t k = 1; k < chain.size(); ++k)
      marks[pairKey(chain[k - 1]->info().serial, chain[k]->info().serial)] = id;
  }
  return marks;
}

}  // namespace mesher::detail
