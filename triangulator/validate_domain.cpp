/*
 * Runs checks on a domain in a fixed order and returns the first failure found, or nullopt when
 * every check passes. The order is: vertex coordinates, overall extent, edges (vertex indices,
 * loops, Bezier control points), coincident vertices, seed coordinates, and finally at least one
 * non-hole seed. Each failure is built through fail, which appends one closing sentence to every
 * message.
 */
#include "triangulator/validate_domain.h"

#include <algorithm>
#include <cmath>
#include <numeric>
#include <string>

namespace mesher {
namespace {

// The quality test multiplies squared lengths (fourth powers of
// coordinates); keep them far from overflow and underflow.
constexpr double kLargestCoordinate = 1e60;
// A domain with more than one vertex whose larger side of the bounding box is below this value is
// rejected.
constexpr double kSmallestExtent = 1e-60;

// Rejects NaN, infinities and magnitudes above the limit; exactly 1e60 still passes.
bool usable(double v) {
  return std::isfinite(v) && std::fabs(v) <= kLargestCoordinate;
}
bool usable(const Point& p) {
  return usable(p.x) && usable(p.y);
}

/// What is wrong with coordinates that are not usable, for messages.
std::string whyUnusable(const Point& p) {
  const bool finite = std::isfinite(p.x) && std::isfinite(p.y);
  // Only called for a point that already failed usable, so if both coordinates are finite, the
  // magnitude must be the cause.
  return finite ? " (по модулю больше 1e60)" : " (не число)";
}

MeshFailure fail(MeshFailure::Kind kind, std::string text) {
  return MeshFailure{kind, std::move(text) + " Разбиение не построено."};
}

}  // namespace

std::optional<MeshFailure> validateDomain(const PlanarDomain& domain) {
  using Kind = MeshFailure::Kind;
  const int vertexCount = static_cast<int>(domain.vertices.size());
  for (const DomainVertex& v : domain.vertices) {
    if (!usable(v.at))
      return fail(Kind::BadInput, "Вершина " + std::to_string(v.id) +
                                      " имеет недопустимые координаты" + whyUnusable(v.at) + ".");
  }
  // The i == 0 branches seed the bounds from the first vertex; the zero defaults remain only when
  // there are no vertices.
  double xmin = 0, xmax = 0, ymin = 0, ymax = 0;
  for (std::size_t i = 0; i < domain.vertices.size(); ++i) {
    const Point& p = domain.vertices[i].at;
    xmin = i == 0 ? p.x : std::min(xmin, p.x);
    xmax = i == 0 ? p.x : std::max(xmax, p.x);
    ymin = i == 0 ? p.y : std::min(ymin, p.y);
    ymax = i == 0 ? p.y : std::max(ymax, p.y);
  }
  // Uses the larger extent, so vertices that all lie on one long line still pass.
  if (domain.vertices.size() > 1 && std::max(xmax - xmin, ymax - ymin) < kSmallestExtent)
    return fail(Kind::BadInput, "Размеры области слишком малы для разбиения.");
  for (const DomainEdge& e : domain.edges) {
    // Both indices are range-checked before the loop test below, which indexes vertices to build
    // its message.
    for (int end : {e.start, e.end}) {
      if (end < 0 || end >= vertexCount)
        return fail(Kind::BadInput,
                    "Ребро " + std::to_string(e.id) + " ссылается на несуществующую вершину.");
    }
    if (e.start == e.end)
      return fail(Kind::BadInput,
                  "Ребро " + std::to_string(e.id) + " начинается и кончается в вершине " +
                      std::to_string(domain.vertices[static_cast<std::size_t>(e.start)].id) + ".");
    // The reason reported comes from c1 if it is unusable, otherwise from c2.
    if (e.isBezier && (!usable(e.bezier.c1) || !usable(e.bezier.c2)))
      return fail(Kind::BadInput, "Управляющие точки кривой ребра " + std::to_string(e.id) +
                                      " имеют недопустимые координаты" +
                                      whyUnusable(usable(e.bezier.c1) ? e.bezier.c2 : e.bezier.c1) +
                                      ".");
  }
  // Two vertices at one place: sort by coordinates, compare neighbours.
  std::vector<int> order(domain.vertices.size());
  std::iota(order.begin(), order.end(), 0);
  auto at = [&](int i) { return domain.vertices[static_cast<std::size_t>(i)].at; };
  // Lexicographic order on (x, y) makes equal points adjacent, so one pass over neighbours finds a
  // duplicate; e.g. (1,2),(0,5),(1,2) sorts to (0,5),(1,2),(1,2).
  std::sort(order.begin(), order.end(), [&](int a, int b) {
    return at(a).x < at(b).x || (at(a).x == at(b).x && at(a).y < at(b).y);
  });
  for (std::size_t k = 1; k < order.size(); ++k) {
    const Point p = at(order[k - 1]);
    const Point q = at(order[k]);
    if (p.x == q.x && p.y == q.y) {
      // The lower index is named first, so the message does not depend on how the sort placed the
      // pair.
      const int first = std::min(order[k - 1], order[k]);
      const int second = std::max(order[k - 1], order[k]);
      return fail(Kind::CoincidentVertices,
                  "Вершины " + std::to_string(domain.vertices[static_cast<std::size_t>(first)].id) +
                      " и " + std::to_string(domain.vertices[static_cast<std::size_t>(second)].id) +
                      " совпадают.");
    }
  }
  for (const RegionSeed& s : domain.seeds) {
    if (!usable(s.at))
      return fail(Kind::BadInput, "Точка области \"" + s.name + "\" имеет недопустимые координаты" +
                                      whyUnusable(s.at) + ".");
  }
  // An empty seed list, or one holding only holes, fails with NoArea.
  const bool anyArea = std::any_of(domain.seeds.begin(), domain.seeds.end(),
                                   [](const RegionSeed& s) { return !s.isHole; });
  if (!anyArea)
    return fail(Kind::NoArea, "Не задано ни одной области с материалом: разбивать нечего.");
  return std::nullopt;
}

}  // namespace mesher
