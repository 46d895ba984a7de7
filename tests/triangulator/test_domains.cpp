#include "test_domains.h"

#include <cmath>

namespace mesher::testing {

int addPolygon(PlanarDomain& d, const std::vector<Point>& corners) {
  const int first = static_cast<int>(d.vertices.size());
  const int firstEdge = static_cast<int>(d.edges.size());
  const int n = static_cast<int>(corners.size());
  for (int k = 0; k < n; ++k)
    d.vertices.push_back({corners[static_cast<std::size_t>(k)], first + k + 1});
  for (int k = 0; k < n; ++k) {
    DomainEdge e;
    e.start = first + k;
    e.end = first + (k + 1) % n;
    e.id = static_cast<int>(d.edges.size()) + 1;
    d.edges.push_back(e);
  }
  return firstEdge;
}

RegionSeed area(double x, double y, double maxArea, const char* name) {
  RegionSeed s;
  s.at = {x, y};
  s.maxArea = maxArea;
  s.name = name;
  return s;
}

RegionSeed hole(double x, double y, const char* name) {
  RegionSeed s;
  s.at = {x, y};
  s.isHole = true;
  s.name = name;
  return s;
}

PlanarDomain unitSquare(double maxArea) {
  PlanarDomain d;
  addPolygon(d, {{0, 0}, {1, 0}, {1, 1}, {0, 1}});
  d.seeds.push_back(area(0.5, 0.5, maxArea));
  return d;
}

PlanarDomain squareWithHole(double maxArea) {
  PlanarDomain d;
  addPolygon(d, {{0, 0}, {4, 0}, {4, 4}, {0, 4}});
  addPolygon(d, {{1, 1}, {2, 1}, {2, 2}, {1, 2}});
  d.seeds.push_back(area(3, 3, maxArea));
  d.seeds.push_back(hole(1.5, 1.5));
  return d;
}

PlanarDomain twoAreas(double maxLeft, double maxRight, int* cutEdge) {
  PlanarDomain d;
  // Outline 1 (0,0) 2 (1,0) 3 (2,0) 4 (2,1) 5 (1,1) 6 (0,1).
  addPolygon(d, {{0, 0}, {1, 0}, {2, 0}, {2, 1}, {1, 1}, {0, 1}});
  DomainEdge cut;
  cut.start = 1;  // vertex 2
  cut.end = 4;    // vertex 5
  cut.id = static_cast<int>(d.edges.size()) + 1;
  d.edges.push_back(cut);
  if (cutEdge) *cutEdge = cut.id;
  addPolygon(d, {{1.25, 0.25}, {1.75, 0.25}, {1.75, 0.75}, {1.25, 0.75}});
  d.seeds.push_back(area(0.5, 0.5, maxLeft, "L"));
  d.seeds.push_back(hole(1.5, 0.5, "H"));
  d.seeds.push_back(area(1.1, 0.5, maxRight, "R"));
  return d;
}

BezierShape quarterArc(double r, double a0Degrees, int approxStep) {
  const double k = 4.0 / 3.0 * (std::sqrt(2.0) - 1.0);  // 0.5523
  const double a0 = a0Degrees * M_PI / 180.0;
  const double a1 = a0 + M_PI / 2;
  BezierShape s;
  s.c1 = {r * std::cos(a0) - k * r * std::sin(a0), r * std::sin(a0) + k * r * std::cos(a0)};
  s.c2 = {r * std::cos(a1) + k * r * std::sin(a1), r * std::sin(a1) - k * r * std::cos(a1)};
  s.approxStep = approxStep;
  return s;
}

PlanarDomain bezierDisc(double r, double maxArea, int approxStep) {
  PlanarDomain d;
  addPolygon(d, {{r, 0}, {0, r}, {-r, 0}, {0, -r}});
  for (int k = 0; k < 4; ++k) {
    d.edges[static_cast<std::size_t>(k)].isBezier = true;
    d.edges[static_cast<std::size_t>(k)].bezier = quarterArc(r, 90.0 * k, approxStep);
  }
  d.seeds.push_back(area(0, 0, maxArea));
  return d;
}

}  // namespace mesher::testing
