#include "triangulator/region_mesher.h"

#include <CGAL/Delaunay_mesher_2.h>
#include <CGAL/Spatial_sort_traits_adapter_2.h>
#include <CGAL/property_map.h>
#include <CGAL/spatial_sort.h>

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <exception>
#include <limits>
#include <memory>
#include <numeric>
#include <string>
#include <vector>

#include "triangulator/boundary_polyline.h"
#include "triangulator/constraint_chains.h"
#include "triangulator/crossing_check.h"
#include "triangulator/feature_size_check.h"
#include "triangulator/mesh_cdt.h"
#include "triangulator/mesh_extraction.h"
#include "triangulator/mesh_regions.h"
#include "triangulator/region_size_criteria.h"
#include "triangulator/validate_domain.h"

namespace mesher {
namespace {

using namespace detail;

constexpr int kMaxMeshPasses = 4;

// ---- size lookup during refinement ---------------------------------------

/// Answers "largest element area at this point" from a copy of the
/// triangulation labelled before refinement (regions never change during
/// refinement, only get more points). With one size everywhere no copy is
/// needed.
class SizeLookup {
 public:
  SizeLookup(const CDT& cdt, const Regions& regions) : regions_(regions) {
    double first = 0;
    bool same = true;
    for (double a : regions.maxArea) {
      if (a <= 0) continue;
      if (first == 0) first = a;
      same = same && a == first;
    }
    uniform_ = first;
    if (!same) labelled_ = std::make_unique<CDT>(cdt);
  }
  double maxAreaAt(const P2& p) const {
    if (!labelled_) return uniform_;
    hint_ = labelled_->locate(p, hint_);
    if (labelled_->is_infinite(hint_)) return uniform_;
    const double a = regions_.maxArea[static_cast<std::size_t>(hint_->info().region)];
    return a > 0 ? a : uniform_;
  }

 private:
  const Regions& regions_;
  std::unique_ptr<CDT> labelled_;
  double uniform_ = 1;
  mutable FH hint_;
};

using Criteria = RegionSizeCriteria<CDT, SizeLookup>;

// ---- building and refining ------------------------------------------------

/// Boundaries of at least this many points are inserted in a spatial order.
/// In chain order, long chains that run side by side (a thin strip of many
/// short edges) make every new point flip edges to all points of the other
/// chain, a cost that grows with the square of the count; smaller boundaries
/// keep the chain order and with it the meshes they have always had.
constexpr std::size_t kSpatialOrderFrom = 10000;

/// The order in which the boundary points are inserted.
std::vector<std::size_t> insertionOrder(const BoundaryPolyline& line) {
  std::vector<std::size_t> order(line.points.size());
  std::iota(order.begin(), order.end(), std::size_t{0});
  if (order.size() < kSpatialOrderFrom) return order;
  std::vector<std::pair<P2, std::size_t>> points;
  points.reserve(order.size());
  for (std::size_t i : order) points.emplace_back(toCgal(line.points[i]), i);
  using Traits = CGAL::Spatial_sort_traits_adapter_2<
      K, CGAL::First_of_pair_property_map<std::pair<P2, std::size_t>>>;
  CGAL::spatial_sort(points.begin(), points.end(), Traits());
  for (std::size_t k = 0; k < points.size(); ++k) order[k] = points[k].second;
  return order;
}

std::vector<VH> insertPolyline(CDT& cdt, const BoundaryPolyline& line) {
  std::vector<VH> handles(line.points.size());
  FH hint;
  for (std::size_t i : insertionOrder(line)) {
    VH v = cdt.insert(toCgal(line.points[i]), hint);
    // A point given twice belongs to its first place in the chain.
    const int point = static_cast<int>(i);
    if (v->info().point == -1 || point < v->info().point) v->info().point = point;
    handles[i] = v;
    hint = v->face();
  }
  for (const BoundaryPiece& piece : line.pieces) {
    VH a = handles[static_cast<std::size_t>(piece.a)];
    VH b = handles[static_cast<std::size_t>(piece.b)];
    if (a != b) cdt.insert_constraint(a, b);
  }
  return handles;
}

/// The area whose size bound asks for the most nodes, for messages; its
/// bound came from the options when the area gave none.
struct Busiest {
  std::string name;
  bool usesDefault = false;
};

/// Nodes the size bounds ask for: about (region area / bound) each.
double expectedNodes(const CDT& cdt, const Regions& regions, const PlanarDomain& domain,
                     Busiest& busiest) {
  double nodes = 0;
  std::vector<double> perComponent(regions.maxArea.size(), 0.0);
  for (auto f = cdt.finite_faces_begin(); f != cdt.finite_faces_end(); ++f) {
    const int c = f->info().region;
    if (!regions.meshed(c)) continue;
    perComponent[static_cast<std::size_t>(c)] +=
        std::fabs(CGAL::area(f->vertex(0)->point(), f->vertex(1)->point(), f->vertex(2)->point())) /
        regions.maxArea[static_cast<std::size_t>(c)];
  }
  double most = -1;
  for (std::size_t c = 0; c < perComponent.size(); ++c) {
    nodes += perComponent[c];
    if (perComponent[c] > most && regions.seedOf[c] >= 0) {
      most = perComponent[c];
      const RegionSeed& seed = domain.seeds[static_cast<std::size_t>(regions.seedOf[c])];
      busiest = {seed.name, !(std::isfinite(seed.maxArea) && seed.maxArea > 0)};
    }
  }
  return nodes;
}

/// `duringRefinement`: the size bounds alone would have allowed the mesh, so
/// the angle bound (or tiny features of the geometry) made it grow.
MeshFailure tooFine(int maxNodes, const Busiest& busiest, bool duringRefinement) {
  std::string text = "Разбиение получилось бы слишком мелким (более " + std::to_string(maxNodes) +
                     " узлов). Увеличьте ";
  text += busiest.usesDefault
              ? "площадь элемента по умолчанию в параметрах триангулятора (её берёт область \"" +
                    busiest.name + "\")"
              : "наибольшую площадь элемента области \"" + busiest.name + "\"";
  text += duringRefinement ? " или уменьшите наименьший угол в параметрах триангулятора; столько "
                             "узлов может требовать и очень узкое место геометрии."
                           : ".";
  return refusal(MeshFailure::Kind::TooFine, text);
}

/// Refinement inserts about one point a step. Steps far beyond the points
/// present mean it keeps meeting points it cannot place (a detail at the
/// limit of double precision), where it would go on for ever at flat memory.
std::size_t refinementStepBound(std::size_t vertices) {
  return 8 * vertices + 200000;
}

MeshFailure stalled() {
  return refusal(MeshFailure::Kind::TooSmallFeature,
                 "Разбиение не удаётся построить: уточнение не сходится у детали геометрии, "
                 "слишком мелкой по сравнению с размерами модели. Проверьте координаты вершин "
                 "и управляющих точек кривых.");
}

/// Marks the faces to mesh and runs Delaunay refinement.
std::optional<MeshFailure> refine(CDT& cdt, const Regions& regions, const PlanarDomain& domain,
                                  const MeshOptions& options) {
  for (auto f = cdt.all_faces_begin(); f != cdt.all_faces_end(); ++f)
    f->set_in_domain(!cdt.is_infinite(f) && regions.meshed(f->info().region));

  Busiest busiest;
  if (expectedNodes(cdt, regions, domain, busiest) > options.maxNodes)
    return tooFine(options.maxNodes, busiest, false);

  const double angle = std::clamp(options.minAngleDeg, 0.0, 34.0) * M_PI / 180.0;
  SizeLookup lookup(cdt, regions);
  CGAL::Delaunay_mesher_2<CDT, Criteria> mesher(
      cdt, Criteria(std::sin(angle) * std::sin(angle), &lookup));
  mesher.init(true);
  std::size_t steps = 0;
  while (mesher.step_by_step_refine_mesh()) {
    if ((++steps & 1023u) != 0) continue;
    if (cdt.number_of_vertices() > static_cast<std::size_t>(options.maxNodes))
      return tooFine(options.maxNodes, busiest, true);
    if (steps > refinementStepBound(cdt.number_of_vertices())) return stalled();
  }
  return std::nullopt;
}

MeshFailure internalFailure(const std::string& what) {
  return refusal(MeshFailure::Kind::Internal, "Внутренняя ошибка триангулятора: " + what + ".");
}

/// A triangle whose area, computed from the coordinates handed on, is not
/// positive: the solver programs would reject the mesh, so it is refused here.
std::optional<MeshFailure> degenerateTriangle(const PlainMesh& mesh) {
  for (const PlainMesh::Triangle& t : mesh.triangles) {
    const Point& a = mesh.nodes[static_cast<std::size_t>(t.v[0])];
    const Point& b = mesh.nodes[static_cast<std::size_t>(t.v[1])];
    const Point& c = mesh.nodes[static_cast<std::size_t>(t.v[2])];
    const double twiceArea = (b.x - a.x) * (c.y - a.y) - (b.y - a.y) * (c.x - a.x);
    if (twiceArea > 0) continue;
    char at[96];
    std::snprintf(at, sizeof at, "(%.6g; %.6g)", a.x, a.y);
    return refusal(MeshFailure::Kind::TooSmallFeature,
                   std::string("Разбиение содержит треугольник нулевой площади у точки ") + at +
                       ": деталь геометрии там слишком мелка по сравнению с размерами модели. "
                       "Проверьте координаты.");
  }
  return std::nullopt;
}

void mergeParameters(std::vector<double>& params, std::vector<double> added) {
  params.insert(params.end(), added.begin(), added.end());
  std::sort(params.begin(), params.end());
  params.erase(std::unique(params.begin(), params.end()), params.end());
  params.erase(
      std::remove_if(params.begin(), params.end(), [](double t) { return t <= 0 || t >= 1; }),
      params.end());
}

/// Whether the points refinement put on curve chords are worth another
/// pass: always after the first (its curve pieces are coarse, the chords far
/// from the curve), later only while they are more than a few percent of
/// the points on curves. The rest lie on short pieces, a small fraction of
/// an element size from the curve, and are moved onto it.
bool remeshForCurves(std::size_t chordPoints, const std::vector<std::vector<double>>& params,
                     int pass) {
  if (chordPoints == 0 || pass >= kMaxMeshPasses) return false;
  if (pass == 1) return true;
  std::size_t onCurves = 0;
  for (const auto& p : params) onCurves += p.size();
  return chordPoints * 20 > onCurves;
}

MeshOutcome meshChecked(const PlanarDomain& domain, const MeshOptions& options) {
  const double defaultArea = defaultElementArea(domain, options);
  std::vector<std::vector<double>> params = initialCurveParameters(domain);
  MeshOutcome outcome;
  for (int pass = 1; pass <= kMaxMeshPasses; ++pass) {
    outcome.curvePasses = pass;
    const BoundaryPolyline line = buildPolyline(domain, params);
    if (auto f = findCrossing(domain, line)) return {f, {}, pass};
    if (auto f = findUnresolvableFeature(domain, line)) return {f, {}, pass};

    CDT cdt;
    const std::vector<VH> handles = insertPolyline(cdt, line);
    Regions regions;
    if (auto f = findRegions(cdt, domain, defaultArea, regions)) return {f, {}, pass};
    if (auto f = refine(cdt, regions, domain, options)) return {f, {}, pass};
    // Refinement keeps every region; only the labels of new faces are missing.
    if (auto f = findRegions(cdt, domain, defaultArea, regions))
      return {internalFailure(f->text), {}, pass};

    auto onChords = chordPoints(cdt, domain, line, handles, regions);
    if (!onChords) return {internalFailure("ребро разбиения потеряно"), {}, pass};
    if (remeshForCurves(onChords->size(), params, pass)) {
      std::vector<std::vector<double>> added(domain.edges.size());
      for (const CurvePoint& cp : *onChords)
        added[static_cast<std::size_t>(cp.edge)].push_back(cp.t);
      for (std::size_t e = 0; e < added.size(); ++e)
        if (!added[e].empty()) mergeParameters(params[e], std::move(added[e]));
      continue;
    }
    for (const CurvePoint& cp : *onChords) snapToCurve(cdt, domain, cp);
    auto marks = boundaryMarks(cdt, domain, line, handles);
    if (!marks) return {internalFailure("ребро разбиения потеряно"), {}, pass};
    outcome.mesh = extractMesh(cdt, domain, regions, *marks);
    if (auto f = degenerateTriangle(outcome.mesh)) return {f, {}, pass};
    return outcome;
  }
  return outcome;
}

}  // namespace

double defaultElementArea(const PlanarDomain& domain, const MeshOptions& options) {
  if (std::isfinite(options.defaultMaxArea) && options.defaultMaxArea > 0)
    return options.defaultMaxArea;
  double xmin = std::numeric_limits<double>::infinity(), xmax = -xmin, ymin = xmin, ymax = -xmin;
  for (const DomainVertex& v : domain.vertices) {
    xmin = std::min(xmin, v.at.x);
    xmax = std::max(xmax, v.at.x);
    ymin = std::min(ymin, v.at.y);
    ymax = std::max(ymax, v.at.y);
  }
  const double area = (xmax - xmin) * (ymax - ymin);
  return std::isfinite(area) && area > 0 ? area / 400.0 : 1.0;
}

MeshOutcome meshDomain(const PlanarDomain& domain, const MeshOptions& options) {
  if (auto f = validateDomain(domain)) return {f, {}, 0};
  try {
    return meshChecked(domain, options);
  } catch (const std::bad_alloc&) {
    return {refusal(MeshFailure::Kind::TooFine, "Не хватает памяти для разбиения."), {}, 0};
  } catch (const std::exception& e) {
    return {internalFailure(e.what()), {}, 0};
  }
}

}  // namespace mesher