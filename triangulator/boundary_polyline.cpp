#include "triangulator/boundary_polyline.h"

#include <algorithm>
#include <cassert>
#include <cmath>
#include <numeric>
#include <utility>

#include "triangulator/bezier_curve.h"

namespace mesher {
namespace {

/// Relative distance (to the piece's length) within which a point counts as
/// lying on a piece.
constexpr double kOnPiece = 1e-9;

/// The points of `line` on the inside of `piece` (within kOnPiece of it,
/// not at its ends) as (position along the piece 0..1, point index), in
/// order. `byX` lists the point indices sorted by x.
std::vector<std::pair<double, int>> pointsOnPiece(const BoundaryPolyline& line,
                                                  const BoundaryPiece& piece,
                                                  const std::vector<int>& byX) {
  std::vector<std::pair<double, int>> on;
  const Point& a = line.points[static_cast<std::size_t>(piece.a)];
  const Point& b = line.points[static_cast<std::size_t>(piece.b)];
  const double dx = b.x - a.x, dy = b.y - a.y;
  const double length = std::hypot(dx, dy);
  if (!(length > 0)) return on;
  const double tol = kOnPiece * length;
  auto xOf = [&](int i) { return line.points[static_cast<std::size_t>(i)].x; };
  auto first = std::lower_bound(byX.begin(), byX.end(), std::min(a.x, b.x) - tol,
                                [&](int i, double x) { return xOf(i) < x; });
  for (auto it = first; it != byX.end() && xOf(*it) <= std::max(a.x, b.x) + tol; ++it) {
    if (*it == piece.a || *it == piece.b) continue;
    const Point& p = line.points[static_cast<std::size_t>(*it)];
    const double along = ((p.x - a.x) * dx + (p.y - a.y) * dy) / (length * length);
    const double off = std::fabs((p.x - a.x) * dy - (p.y - a.y) * dx) / length;
    if (off <= tol && along > kOnPiece && along < 1 - kOnPiece) on.push_back({along, *it});
  }
  std::sort(on.begin(), on.end());
  return on;
}

/// Cuts every piece at the points lying on it. A point exactly on a piece
/// would split its constraint anyway; one a rounding error off it (a vertex
/// typed in at the middle of a slanted edge) would leave the refinement a
/// constraint whose midpoint is that very point, which it cannot handle.
void cutAtPointsOnPieces(BoundaryPolyline& line) {
  std::vector<int> byX(line.points.size());
  std::iota(byX.begin(), byX.end(), 0);
  std::sort(byX.begin(), byX.end(), [&](int i, int j) {
    return line.points[static_cast<std::size_t>(i)].x < line.points[static_cast<std::size_t>(j)].x;
  });
  std::vector<BoundaryPiece> cut;
  cut.reserve(line.pieces.size());
  for (const BoundaryPiece& piece : line.pieces) {
    int previous = piece.a;
    double previousT = piece.t0;
    for (const auto& [along, index] : pointsOnPiece(line, piece, byX)) {
      const double t = piece.t0 + along * (piece.t1 - piece.t0);
      cut.push_back({previous, index, piece.edge, previousT, t});
      previous = index;
      previousT = t;
    }
    cut.push_back({previous, piece.b, piece.edge, previousT, piece.t1});
  }
  line.pieces = std::move(cut);
}

}  // namespace

BoundaryPolyline buildPolyline(const PlanarDomain& domain,
                               const std::vector<std::vector<double>>& interior) {
  assert(interior.size() == domain.edges.size());
  BoundaryPolyline line;
  line.points.reserve(domain.vertices.size());
  for (const DomainVertex& v : domain.vertices) line.points.push_back(v.at);

  for (std::size_t e = 0; e < domain.edges.size(); ++e) {
    const DomainEdge& edge = domain.edges[e];
    const int edgeIndex = static_cast<int>(e);
    if (!edge.isBezier || interior[e].empty()) {
      line.pieces.push_back({edge.start, edge.end, edgeIndex, 0.0, 1.0});
      continue;
    }
    const Point& p0 = domain.vertices[static_cast<std::size_t>(edge.start)].at;
    const Point& p3 = domain.vertices[static_cast<std::size_t>(edge.end)].at;
    int previous = edge.start;
    double previousT = 0.0;
    for (double t : interior[e]) {
      const int index = static_cast<int>(line.points.size());
      line.points.push_back(bezierAt(p0, edge.bezier, p3, t));
      line.pieces.push_back({previous, index, edgeIndex, previousT, t});
      previous = index;
      previousT = t;
    }
    line.pieces.push_back({previous, edge.end, edgeIndex, previousT, 1.0});
  }
  cutAtPointsOnPieces(line);
  return line;
}

std::vector<std::vector<double>> initialCurveParameters(const PlanarDomain& domain) {
  std::vector<std::vector<double>> params(domain.edges.size());
  for (std::size_t e = 0; e < domain.edges.size(); ++e) {
    const DomainEdge& edge = domain.edges[e];
    if (!edge.isBezier) continue;
    const int pieces = initialBezierPieces(edge.bezier);
    for (int k = 1; k < pieces; ++k) params[e].push_back(static_cast<double>(k) / pieces);
  }
  return params;
}

}  // namespace mesher
