/*
 * Finds the first pair of boundary pieces that cross or overlap and turns it into a mesher
 * refusal. findCrossing builds a bounding box for each piece and sweeps the boxes in order of
 * their left sides. Each pair whose boxes meet goes to classify, which decides with CGAL's exact
 * orientation predicates. A contact found there goes to describe, which takes the approximate
 * point from crossingPoint and writes the message, and the search stops at that first contact.
 */
#include "triangulator/crossing_check.h"

#include <CGAL/Exact_predicates_inexact_constructions_kernel.h>

#include <algorithm>
#include <cstdio>
#include <numeric>
#include <string>

namespace mesher {
namespace {

using K = CGAL::Exact_predicates_inexact_constructions_kernel;
using P2 = K::Point_2;

enum class Contact { None, Cross, Overlap };

P2 toCgal(const Point& p) {
  return P2(p.x, p.y);
}

/// Lexicographic order is monotone along any line, so it orders collinear
/// points along their line.
bool lexLess(const P2& a, const P2& b) {
  return CGAL::compare_xy(a, b) == CGAL::SMALLER;
}

Contact classify(const P2& p, const P2& q, const P2& r, const P2& s) {
  const int o1 = CGAL::orientation(p, q, r);
  const int o2 = CGAL::orientation(p, q, s);
  // Both ends of r-s lie on the line of p-q, so the pieces are collinear. Each piece is ordered
  // lexicographically into a start and an end, and the shared stretch runs from the later start lo
  // to the earlier end hi. For p=(0,0), q=(2,0), r=(1,0), s=(3,0) the stretch is (1,0)-(2,0), an
  // overlap. With r=(2,0), lo equals hi, which is only a touch, so the result is None.
  if (o1 == 0 && o2 == 0) {
    const P2& a1 = lexLess(p, q) ? p : q;
    const P2& b1 = lexLess(p, q) ? q : p;
    const P2& a2 = lexLess(r, s) ? r : s;
    const P2& b2 = lexLess(r, s) ? s : r;
    const P2& lo = lexLess(a1, a2) ? a2 : a1;
    const P2& hi = lexLess(b1, b2) ? b1 : b2;
    return lexLess(lo, hi) ? Contact::Overlap : Contact::None;
  }
  const int o3 = CGAL::orientation(r, s, p);
  const int o4 = CGAL::orientation(r, s, q);
  // The ends of each piece must lie strictly on opposite sides of the other's line. A zero product
  // means an end lies on the other piece, which is allowed.
  if (o1 * o2 < 0 && o3 * o4 < 0) return Contact::Cross;
  return Contact::None;
}

Point crossingPoint(const Point& p, const Point& q, const Point& r, const Point& s) {
  const double d = (q.x - p.x) * (s.y - r.y) - (q.y - p.y) * (s.x - r.x);
  // Parallel or collinear pieces have no single crossing, so they are given the midpoint of p-q.
  if (d == 0) return {(p.x + q.x) / 2, (p.y + q.y) / 2};
  // The parameter along p-q comes from Cramer's rule: p=(0,0), q=(2,2), r=(0,2), s=(2,0) give
  // d=-8, t=0.5 and the point (1,1).
  const double t = ((r.x - p.x) * (s.y - r.y) - (r.y - p.y) * (s.x - r.x)) / d;
  return {p.x + t * (q.x - p.x), p.y + t * (q.y - p.y)};
}

std::string formatPoint(const Point& p) {
  char buffer[96];
  std::snprintf(buffer, sizeof buffer, "(%.6g; %.6g)", p.x, p.y);
  return buffer;
}

MeshFailure describe(const PlanarDomain& domain, const BoundaryPolyline& line,
                     const BoundaryPiece& a, const BoundaryPiece& b, Contact contact) {
  const int idA = domain.edges[static_cast<std::size_t>(a.edge)].id;
  const int idB = domain.edges[static_cast<std::size_t>(b.edge)].id;
  const auto& pts = line.points;
  // This point is computed for every contact but is written into the text only for a crossing.
  const Point at =
      crossingPoint(pts[static_cast<std::size_t>(a.a)], pts[static_cast<std::size_t>(a.b)],
                    pts[static_cast<std::size_t>(b.a)], pts[static_cast<std::size_t>(b.b)]);
  MeshFailure failure;
  if (contact == Contact::Overlap) {
    failure.kind = MeshFailure::Kind::OverlappingEdges;
    failure.text = a.edge == b.edge
                       ? "Ребро " + std::to_string(idA) + " проходит само по себе дважды."
                       : "Рёбра " + std::to_string(idA) + " и " + std::to_string(idB) +
                             " накладываются друг на друга.";
  } else {
    failure.kind = MeshFailure::Kind::CrossingEdges;
    failure.text = a.edge == b.edge ? "Ребро " + std::to_string(idA) + " пересекает само себя"
                                    : "Рёбра " + std::to_string(idA) + " и " + std::to_string(idB) +
                                          " пересекаются";
    failure.text += " в точке " + formatPoint(at) + ".";
  }
  failure.text += " Разбиение не построено.";
  return failure;
}

}  // namespace

std::optional<MeshFailure> findCrossing(const PlanarDomain& domain, const BoundaryPolyline& line) {
  const auto& pieces = line.pieces;
  const auto& pts = line.points;
  struct Box {
    double xmin, xmax, ymin, ymax;
  };
  std::vector<Box> boxes(pieces.size());
  for (std::size_t i = 0; i < pieces.size(); ++i) {
    const Point& a = pts[static_cast<std::size_t>(pieces[i].a)];
    const Point& b = pts[static_cast<std::size_t>(pieces[i].b)];
    boxes[i] = {std::min(a.x, b.x), std::max(a.x, b.x), std::min(a.y, b.y), std::max(a.y, b.y)};
  }
  // Sweep along x: only pieces whose x ranges overlap can touch.
  std::vector<std::size_t> order(pieces.size());
  std::iota(order.begin(), order.end(), std::size_t{0});
  std::sort(order.begin(), order.end(),
            [&](std::size_t i, std::size_t j) { return boxes[i].xmin < boxes[j].xmin; });
  for (std::size_t oi = 0; oi < order.size(); ++oi) {
    const std::size_t i = order[oi];
    for (std::size_t oj = oi + 1; oj < order.size(); ++oj) {
      const std::size_t j = order[oj];
      // Boxes are sorted by xmin, so once one starts to the right of i's xmax, no later box can
      // meet i.
      if (boxes[j].xmin > boxes[i].xmax) break;
      if (boxes[j].ymin > boxes[i].ymax || boxes[j].ymax < boxes[i].ymin) continue;
      const BoundaryPiece& a = pieces[i];
      const BoundaryPiece& b = pieces[j];
      const Contact contact = classify(
          toCgal(pts[static_cast<std::size_t>(a.a)]), toCgal(pts[static_cast<std::size_t>(a.b)]),
          toCgal(pts[static_cast<std::size_t>(b.a)]), toCgal(pts[static_cast<std::size_t>(b.b)]));
      if (contact != Contact::None) {
        // The piece of the lower edge index is named first, or within one edge the piece of
        // smaller parameter, so the message does not depend on the sweep order.
        const bool aFirst = a.edge < b.edge || (a.edge == b.edge && a.t0 < b.t0);
        return aFirst ? describe(domain, line, a, b, contact)
                      : describe(domain, line, b, a, contact);
      }
    }
  }
  return std::nullopt;
}

}  // namespace mesher
