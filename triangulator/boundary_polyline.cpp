#include "triangulator/boundary_polyline.h"

#include <cassert>

#include "triangulator/bezier_curve.h"

namespace mesher {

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
