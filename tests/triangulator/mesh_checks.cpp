/*
 * Independent checks that judge a mesher's PlainMesh against the PlanarDomain it was built from,
 * each reporting the first broken rule as text and "" when none is found. signedArea is the
 * orientation test that structuralFault applies to every triangle, and edgeUse supplies the
 * per-edge side counts behind its rim and interior rules. markFault indexes nodes and edges
 * without range checks, so it expects a mesh whose indices structuralFault has already accepted.
 * Neither check modifies the mesh or the domain.
 */
#include "mesh_checks.h"

#include <algorithm>
#include <cmath>
#include <set>
#include <utility>
#include <vector>

namespace mesher::testing {

// Half the cross product of AB and AC, positive when a, b, c run counter-clockwise: a=(0,0),
// b=(1,0), c=(0,1) gives 0.5*(1*1-0*0)=0.5, and swapping b and c gives -0.5.
double signedArea(const PlainMesh& m, const PlainMesh::Triangle& t) {
  const Point& a = m.nodes[static_cast<std::size_t>(t.v[0])];
  const Point& b = m.nodes[static_cast<std::size_t>(t.v[1])];
  const Point& c = m.nodes[static_cast<std::size_t>(t.v[2])];
  return 0.5 * ((b.x - a.x) * (c.y - a.y) - (c.x - a.x) * (b.y - a.y));
}

// Each coordinate is divided by 3 before it is added, rather than summing the three first and
// dividing once.
Point centroid(const PlainMesh& m, const PlainMesh::Triangle& t) {
  Point c;
  for (int i = 0; i < 3; ++i) {
    c.x += m.nodes[static_cast<std::size_t>(t.v[i])].x / 3;
    c.y += m.nodes[static_cast<std::size_t>(t.v[i])].y / 3;
  }
  return c;
}

// At each corner p, atan2(|cross|, dot) of the two sides leaving p gives the angle in [0, 180]
// degrees and stays accurate for very small angles; for p=(0,0), q=(1,0), r=(0,1) it is atan2(1,
// 0), which is 90.
double smallestAngleDeg(const PlainMesh& m, const PlainMesh::Triangle& t) {
  double smallest = 180;
  for (int i = 0; i < 3; ++i) {
    const Point& p = m.nodes[static_cast<std::size_t>(t.v[i])];
    const Point& q = m.nodes[static_cast<std::size_t>(t.v[(i + 1) % 3])];
    const Point& r = m.nodes[static_cast<std::size_t>(t.v[(i + 2) % 3])];
    const double ux = q.x - p.x, uy = q.y - p.y, wx = r.x - p.x, wy = r.y - p.y;
    const double angle = std::atan2(std::fabs(ux * wy - uy * wx), ux * wx + uy * wy);
    smallest = std::min(smallest, angle * 180 / M_PI);
  }
  return smallest;
}

// Edge indices outside the edge list are skipped here; structuralFault rejects them before it
// calls this.
std::vector<int> edgeUse(const PlainMesh& m) {
  std::vector<int> use(m.edges.size(), 0);
  for (const auto& t : m.triangles)
    for (int e : t.e)
      if (e >= 0 && e < static_cast<int>(use.size())) ++use[static_cast<std::size_t>(e)];
  return use;
}

namespace {

/// Whether p lies on the segment ab, within a relative tolerance.
bool onSegment(const Point& p, const Point& a, const Point& b) {
  const double dx = b.x - a.x, dy = b.y - a.y;
  const double len2 = dx * dx + dy * dy;
  // t is the projection of p onto ab, 0 at a and 1 at b; cross equals the distance from the line
  // times |ab|, so the test bounds that distance by tol*|ab|, relative to the edge's length: for
  // a=(0,0), b=(2,0), p=(1,1e-10), cross is -2e-10 against a limit of 4e-9.
  const double t = ((p.x - a.x) * dx + (p.y - a.y) * dy) / len2;
  const double cross = (p.x - a.x) * dy - (p.y - a.y) * dx;
  const double tol = 1e-9;
  return t >= -tol && t <= 1 + tol && std::fabs(cross) <= tol * len2;
}

}  // namespace

std::string markFault(const PlainMesh& m, const PlanarDomain& d) {
  // Only non-hole seeds number areas, so this count is the highest area number allowed.
  int areas = 0;
  for (const auto& s : d.seeds) areas += s.isHole ? 0 : 1;
  // Area number last seen on each edge; 0 means no triangle yet, because structuralFault requires
  // numbers of 1 or more: an edge met first from area 1 and then from area 2 must carry a non-zero
  // mark.
  std::vector<int> sideRegion(m.edges.size(), 0);
  for (std::size_t k = 0; k < m.triangles.size(); ++k) {
    const auto& t = m.triangles[k];
    if (t.region > areas) return "triangle " + std::to_string(k) + ": area number too large";
    for (int e : t.e) {
      int& r = sideRegion[static_cast<std::size_t>(e)];
      if (r != 0 && r != t.region && m.edges[static_cast<std::size_t>(e)].mark == 0)
        return "edge " + std::to_string(e) + " between two areas has mark 0";
      r = t.region;
    }
  }
  for (std::size_t i = 0; i < m.edges.size(); ++i) {
    const auto& e = m.edges[i];
    const Point& a = m.nodes[static_cast<std::size_t>(e.a)];
    const Point& b = m.nodes[static_cast<std::size_t>(e.b)];
    // Every mesh edge is tried against every straight domain edge; curved domain edges take no
    // part in this loop.
    for (const DomainEdge& g : d.edges) {
      if (g.isBezier) continue;
      const Point& p = d.vertices[static_cast<std::size_t>(g.start)].at;
      const Point& q = d.vertices[static_cast<std::size_t>(g.end)].at;
      const bool lies = onSegment(a, p, q) && onSegment(b, p, q);
      if (lies && e.mark != g.id)
        return "edge " + std::to_string(i) + " lies on domain edge " + std::to_string(g.id) +
               " but has mark " + std::to_string(e.mark);
      if (!lies && e.mark == g.id)
        return "edge " + std::to_string(i) + " has mark " + std::to_string(g.id) +
               " but is off that edge";
    }
  }
  return "";
}

std::string structuralFault(const PlainMesh& m, const PlanarDomain& d) {
  const int n = static_cast<int>(m.nodes.size());
  if (n < static_cast<int>(d.vertices.size())) return "fewer nodes than domain vertices";
  for (std::size_t i = 0; i < d.vertices.size(); ++i) {
    // Exact comparison, because each domain vertex must reach the mesh as its own coordinates, not
    // as a recomputed point.
    if (m.nodes[i].x != d.vertices[i].at.x || m.nodes[i].y != d.vertices[i].at.y)
      return "node " + std::to_string(i) + " is not domain vertex " + std::to_string(i);
  }
  // Only nodes past the domain vertices must be used, so a domain vertex outside every area is not
  // a fault.
  std::vector<bool> used(static_cast<std::size_t>(n), false);
  for (std::size_t k = 0; k < m.triangles.size(); ++k) {
    const auto& t = m.triangles[k];
    for (int i = 0; i < 3; ++i) {
      if (t.v[i] < 0 || t.v[i] >= n) return "triangle " + std::to_string(k) + ": node out of range";
      used[static_cast<std::size_t>(t.v[i])] = true;
    }
    // Written as !(area > 0) so that a NaN area is refused as well as a zero or negative one.
    if (!(signedArea(m, t) > 0))
      return "triangle " + std::to_string(k) + " is not counter-clockwise";
    if (t.region < 1) return "triangle " + std::to_string(k) + " has no area number";
    for (int i = 0; i < 3; ++i) {
      if (t.e[i] < 0 || t.e[i] >= static_cast<int>(m.edges.size()))
        return "triangle " + std::to_string(k) + ": edge out of range";
      const auto& e = m.edges[static_cast<std::size_t>(t.e[i])];
      // Side i joins corner i and corner (i+1) mod 3, so side 2 joins corners 2 and 0; the edge
      // may be stored in either direction.
      const int a = t.v[i], b = t.v[(i + 1) % 3];
      if (!((e.a == a && e.b == b) || (e.a == b && e.b == a)))
        return "triangle " + std::to_string(k) + ": side " + std::to_string(i) + " is not its edge";
    }
  }
  std::set<std::pair<int, int>> pairs;
  const std::vector<int> use = edgeUse(m);
  for (std::size_t e = 0; e < m.edges.size(); ++e) {
    const auto& edge = m.edges[e];
    // Sorted end pairs catch the same two nodes stored under two edge indices, whichever way round
    // each is written.
    if (!pairs.insert({std::min(edge.a, edge.b), std::max(edge.a, edge.b)}).second)
      return "edge " + std::to_string(e) + " appears twice";
    if (use[e] < 1 || use[e] > 2)
      return "edge " + std::to_string(e) + " used by " + std::to_string(use[e]);
    if (use[e] == 1 && edge.mark == 0) return "rim edge " + std::to_string(e) + " has mark 0";
  }
  for (int i = static_cast<int>(d.vertices.size()); i < n; ++i)
    if (!used[static_cast<std::size_t>(i)])
      return "node " + std::to_string(i) + " belongs to no triangle";
  return "";
}

}  // namespace mesher::testing
