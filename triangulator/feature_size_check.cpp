/*
 * Rejects boundaries whose points come closer to each other, or to a piece they do not end, than
 * kSmallestRelativeFeature times the model scale. findUnresolvableFeature computes the scale and
 * the tolerance and sorts the point indices by x once. It then runs closePoints and after it
 * pointsNearPieces over that order, and each returns the first case it meets. PointNames turns
 * point indices into the vertex or curve-edge wording of the message.
 */
#include "triangulator/feature_size_check.h"

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <numeric>
#include <string>
#include <vector>

namespace mesher {
namespace {

std::string number(double v) {
  char buffer[48];
  std::snprintf(buffer, sizeof buffer, "%.3g", v);
  return buffer;
}

/// What a polyline point is to the user: a vertex by its number, or a point
/// of a curved edge.
class PointNames {
 public:
  // Each polyline point past the domain vertices is marked with the edge of a piece that ends at
  // it, while domain vertices stay at -1.
  PointNames(const PlanarDomain& domain, const BoundaryPolyline& line)
      : domain_(domain), curveEdge_(line.points.size(), -1) {
    for (const BoundaryPiece& p : line.pieces)
      for (int end : {p.a, p.b})
        if (end >= static_cast<int>(domain.vertices.size()))
          curveEdge_[static_cast<std::size_t>(end)] = p.edge;
  }
  // An index below the vertex count names the domain vertex by its id, and any other index names
  // its curve edge by id. sentenceStart picks the capitalised form.
  std::string operator()(int point, bool sentenceStart = false) const {
    if (point < static_cast<int>(domain_.vertices.size()))
      return (sentenceStart ? "Вершина " : "вершина ") +
             std::to_string(domain_.vertices[static_cast<std::size_t>(point)].id);
    return (sentenceStart ? "Точка кривой ребра " : "точка кривой ребра ") +
           std::to_string(edgeId(curveEdge_[static_cast<std::size_t>(point)]));
  }
  int edgeId(int edge) const {
    // An edge of -1, meaning a point that no piece ends at, gives 0.
    return edge >= 0 ? domain_.edges[static_cast<std::size_t>(edge)].id : 0;
  }

 private:
  const PlanarDomain& domain_;
  std::vector<int> curveEdge_;
};

MeshFailure tooSmall(const std::string& what, double distance, double scale) {
  return MeshFailure{MeshFailure::Kind::TooSmallFeature,
                     what + " (расстояние " + number(distance) + " при размере модели " +
                         number(scale) +
                         "): такую деталь нельзя разбить с точностью вычислений. Проверьте "
                         "координаты. Разбиение не построено."};
}

/// Distance from p to the segment a-b.
double distanceToSegment(const Point& p, const Point& a, const Point& b) {
  const double dx = b.x - a.x, dy = b.y - a.y;
  const double len2 = dx * dx + dy * dy;
  // A zero-length segment leaves t at 0, so the result is the distance to a. For p=(1,1), a=(0,0),
  // b=(2,0), t is 0.5 and the distance is 1. For a point past an end, the clamp measures to that
  // end.
  double t = len2 > 0 ? ((p.x - a.x) * dx + (p.y - a.y) * dy) / len2 : 0;
  t = std::clamp(t, 0.0, 1.0);
  return std::hypot(p.x - (a.x + t * dx), p.y - (a.y + t * dy));
}

std::vector<int> indicesByX(const BoundaryPolyline& line) {
  std::vector<int> byX(line.points.size());
  std::iota(byX.begin(), byX.end(), 0);
  std::sort(byX.begin(), byX.end(), [&](int i, int j) {
    return line.points[static_cast<std::size_t>(i)].x < line.points[static_cast<std::size_t>(j)].x;
  });
  return byX;
}

std::optional<MeshFailure> closePoints(const BoundaryPolyline& line, const std::vector<int>& byX,
                                       double tol, double scale, const PointNames& name) {
  const auto& pts = line.points;
  for (std::size_t i = 0; i < byX.size(); ++i) {
    const Point& p = pts[static_cast<std::size_t>(byX[i])];
    for (std::size_t j = i + 1; j < byX.size(); ++j) {
      const Point& q = pts[static_cast<std::size_t>(byX[j])];
      // The distance is never less than the x gap, and later points only widen that gap, so the
      // scan for p can stop here.
      if (q.x - p.x >= tol) break;
      const double d = std::hypot(q.x - p.x, q.y - p.y);
      if (d < tol) {
        // The lower index is named first so that the message does not depend on the sort order
        // among points of equal x.
        const int first = std::min(byX[i], byX[j]), second = std::max(byX[i], byX[j]);
        return tooSmall(name(first, true) + " и " + name(second) + " лежат слишком близко", d,
                        scale);
      }
    }
  }
  return std::nullopt;
}

/// A point closer than `tol` to a piece it is not an end of. Points on a
/// piece (to its own rounding) were made ends of it when the polyline was
/// cut, so what is found here is a real, unresolvably thin detail: a sliver,
/// a slit or a spike.
std::optional<MeshFailure> pointsNearPieces(const BoundaryPolyline& line,
                                            const std::vector<int>& byX, double tol, double scale,
                                            const PointNames& name) {
  const auto& pts = line.points;
  auto xOf = [&](int i) { return pts[static_cast<std::size_t>(i)].x; };
  for (const BoundaryPiece& piece : line.pieces) {
    const Point& a = pts[static_cast<std::size_t>(piece.a)];
    const Point& b = pts[static_cast<std::size_t>(piece.b)];
    const double ylo = std::min(a.y, b.y) - tol, yhi = std::max(a.y, b.y) + tol;
    // Candidates are the points inside the piece's bounding box widened by tol: x is bounded by
    // binary search in byX, and y by the check below.
    auto it = std::lower_bound(byX.begin(), byX.end(), std::min(a.x, b.x) - tol,
                               [&](int i, double x) { return xOf(i) < x; });
    for (; it != byX.end() && xOf(*it) <= std::max(a.x, b.x) + tol; ++it) {
      // A piece's own ends lie on it at distance zero and are not details.
      if (*it == piece.a || *it == piece.b) continue;
      const Point& p = pts[static_cast<std::size_t>(*it)];
      if (p.y < ylo || p.y > yhi) continue;
      const double d = distanceToSegment(p, a, b);
      if (d < tol)
        return tooSmall(name(*it, true) + " лежит слишком близко к ребру " +
                            std::to_string(name.edgeId(piece.edge)),
                        d, scale);
    }
  }
  return std::nullopt;
}

}  // namespace

double modelScale(const BoundaryPolyline& line) {
  // With no points the scale is 0, so the tolerance is 0 and neither check can report anything.
  if (line.points.empty()) return 0;
  double xmin = line.points[0].x, xmax = xmin, ymin = line.points[0].y, ymax = ymin, far = 0;
  for (const Point& p : line.points) {
    xmin = std::min(xmin, p.x);
    xmax = std::max(xmax, p.x);
    ymin = std::min(ymin, p.y);
    ymax = std::max(ymax, p.y);
    far = std::max({far, std::fabs(p.x), std::fabs(p.y)});
  }
  // Absolute coordinates count because the spacing of doubles grows with magnitude. Points
  // (1000,1000) and (1001,1000) have an extent of 1 but a scale of 1001, giving a tolerance of
  // about 1.0e-6.
  return std::max({xmax - xmin, ymax - ymin, far});
}

std::optional<MeshFailure> findUnresolvableFeature(const PlanarDomain& domain,
                                                   const BoundaryPolyline& line) {
  const double scale = modelScale(line);
  const double tol = kSmallestRelativeFeature * scale;
  const std::vector<int> byX = indicesByX(line);
  const PointNames names(domain, line);
  // Close point pairs are reported before points near pieces.
  if (auto f = closePoints(line, byX, tol, scale, names)) return f;
  return pointsNearPieces(line, byX, tol, scale, names);
}

}  // namespace mesher
