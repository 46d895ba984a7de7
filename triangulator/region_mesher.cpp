#include "triangulator/region_mesher.h"

#include <CGAL/Constrained_Delaunay_triangulation_2.h>
#include <CGAL/Delaunay_mesh_face_base_2.h>
#include <CGAL/Delaunay_mesh_vertex_base_2.h>
#include <CGAL/Delaunay_mesher_2.h>
#include <CGAL/Exact_predicates_inexact_constructions_kernel.h>
#include <CGAL/Triangulation_face_base_with_info_2.h>
#include <CGAL/Triangulation_vertex_base_with_info_2.h>

#include <algorithm>
#include <cmath>
#include <cstdint>
#include <exception>
#include <limits>
#include <string>
#include <unordered_map>
#include <vector>

#include "triangulator/bezier_curve.h"
#include "triangulator/boundary_polyline.h"
#include "triangulator/crossing_check.h"
#include "triangulator/region_size_criteria.h"
#include "triangulator/validate_domain.h"

namespace mesher {
namespace {

using K = CGAL::Exact_predicates_inexact_constructions_kernel;
using P2 = K::Point_2;

struct VertexInfo {
  int point = -1;   ///< index into BoundaryPolyline::points; -1 for refinement points
  int node = -1;    ///< output node index, set during extraction
  int serial = -1;  ///< running number, for edge keys
};
struct FaceInfo {
  int region = -1;  ///< connected component between constraints; 0 = the unbounded one
};

using Vb = CGAL::Triangulation_vertex_base_with_info_2<VertexInfo, K,
                                                       CGAL::Delaunay_mesh_vertex_base_2<K>>;
using Fb =
    CGAL::Triangulation_face_base_with_info_2<FaceInfo, K, CGAL::Delaunay_mesh_face_base_2<K>>;
using Tds = CGAL::Triangulation_data_structure_2<Vb, Fb>;
using CDT = CGAL::Constrained_Delaunay_triangulation_2<K, Tds>;
using VH = CDT::Vertex_handle;
using FH = CDT::Face_handle;

constexpr int kMaxMeshPasses = 4;

P2 toCgal(const Point& p) {
  return P2(p.x, p.y);
}

MeshFailure failure(MeshFailure::Kind kind, std::string text) {
  return MeshFailure{kind, std::move(text) + " Разбиение не построено."};
}

std::string quoted(const RegionSeed& s) {
  return (s.isHole ? "отверстия \"" : "области \"") + s.name + "\"";
}

// ---- regions ------------------------------------------------------------

/// Labels every face with its connected component across unconstrained
/// edges; the component of the infinite faces is 0. Returns the count.
int labelComponents(CDT& cdt) {
  for (auto f = cdt.all_faces_begin(); f != cdt.all_faces_end(); ++f) f->info().region = -1;
  auto flood = [](FH start, int label) {
    std::vector<FH> stack{start};
    start->info().region = label;
    while (!stack.empty()) {
      FH f = stack.back();
      stack.pop_back();
      for (int i = 0; i < 3; ++i) {
        if (f->is_constrained(i)) continue;
        FH n = f->neighbor(i);
        if (n->info().region != -1) continue;
        n->info().region = label;
        stack.push_back(n);
      }
    }
  };
  int count = 0;
  flood(cdt.infinite_face(), count++);
  for (auto f = cdt.finite_faces_begin(); f != cdt.finite_faces_end(); ++f) {
    if (f->info().region == -1) flood(f, count++);
  }
  return count;
}

/// For each component the index of the seed inside it (-1: none). Fails for
/// a seed outside every closed region, on an edge, or sharing a region.
std::optional<MeshFailure> assignSeeds(const CDT& cdt, const PlanarDomain& domain, int components,
                                       std::vector<int>& seedOf) {
  using Kind = MeshFailure::Kind;
  seedOf.assign(static_cast<std::size_t>(std::max(components, 1)), -1);
  for (std::size_t si = 0; si < domain.seeds.size(); ++si) {
    const RegionSeed& s = domain.seeds[si];
    const std::string outside = "Точка " + quoted(s) + " лежит вне всех замкнутых контуров.";
    if (cdt.dimension() < 2) return failure(Kind::SeedOutside, outside);
    CDT::Locate_type lt;
    int li = 0;
    FH f = cdt.locate(toCgal(s.at), lt, li);
    if (lt == CDT::OUTSIDE_CONVEX_HULL || lt == CDT::OUTSIDE_AFFINE_HULL || cdt.is_infinite(f))
      return failure(Kind::SeedOutside, outside);
    const bool onConstraint =
        (lt == CDT::EDGE && f->is_constrained(li)) ||
        (lt == CDT::VERTEX && cdt.are_there_incident_constraints(f->vertex(li)));
    if (onConstraint)
      return failure(
          Kind::SeedOnBoundary,
          "Точка " + quoted(s) + " лежит на ребре или в вершине; поставьте её внутрь контура.");
    const int c = f->info().region;
    if (c <= 0) return failure(Kind::SeedOutside, outside);
    int& owner = seedOf[static_cast<std::size_t>(c)];
    if (owner != -1)
      return failure(Kind::TwoSeedsInRegion,
                     "Точки " + quoted(domain.seeds[static_cast<std::size_t>(owner)]) + " и " +
                         quoted(s) + " лежат внутри одного и того же замкнутого контура.");
    owner = static_cast<int>(si);
  }
  return std::nullopt;
}

/// The region set-up of one triangulation: component labels on the faces
/// and, per component, the seed, whether it is meshed and its size bound.
struct Regions {
  std::vector<int> seedOf;
  std::vector<double> maxArea;  ///< per component; 0 for components not meshed
  bool meshed(int component) const { return maxArea[static_cast<std::size_t>(component)] > 0; }
};

std::optional<MeshFailure> findRegions(CDT& cdt, const PlanarDomain& domain, double defaultArea,
                                       Regions& regions) {
  const int components = cdt.dimension() == 2 ? labelComponents(cdt) : 0;
  if (auto f = assignSeeds(cdt, domain, components, regions.seedOf)) return f;
  regions.maxArea.assign(regions.seedOf.size(), 0.0);
  for (std::size_t c = 0; c < regions.seedOf.size(); ++c) {
    const int s = regions.seedOf[c];
    if (s < 0) continue;
    const RegionSeed& seed = domain.seeds[static_cast<std::size_t>(s)];
    if (seed.isHole) continue;
    regions.maxArea[c] =
        std::isfinite(seed.maxArea) && seed.maxArea > 0 ? seed.maxArea : defaultArea;
  }
  return std::nullopt;
}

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

std::vector<VH> insertPolyline(CDT& cdt, const BoundaryPolyline& line) {
  std::vector<VH> handles(line.points.size());
  FH hint;
  for (std::size_t i = 0; i < line.points.size(); ++i) {
    VH v = cdt.insert(toCgal(line.points[i]), hint);
    if (v->info().point == -1) v->info().point = static_cast<int>(i);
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
  text += duringRefinement ? " или уменьшите наименьший угол в параметрах триангулятора." : ".";
  return failure(MeshFailure::Kind::TooFine, text);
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
    if ((++steps & 1023u) == 0 &&
        cdt.number_of_vertices() > static_cast<std::size_t>(options.maxNodes))
      return tooFine(options.maxNodes, busiest, true);
  }
  return std::nullopt;
}

// ---- following the constraints after refinement ---------------------------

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

bool touchesMeshedFace(const CDT& cdt, VH v, const Regions& regions) {
  auto faces = cdt.incident_faces(v);
  const auto done = faces;
  do {
    if (!cdt.is_infinite(faces) && regions.meshed(faces->info().region)) return true;
  } while (++faces != done);
  return false;
}

struct CurvePoint {
  VH vertex;
  int edge = 0;
  double t = 0;
};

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

// ---- extraction -------------------------------------------------------------

std::uint64_t edgeKey(int a, int b) {
  if (a > b) std::swap(a, b);
  return (static_cast<std::uint64_t>(static_cast<std::uint32_t>(a)) << 32) |
         static_cast<std::uint32_t>(b);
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
      marks[edgeKey(chain[k - 1]->info().serial, chain[k]->info().serial)] = id;
  }
  return marks;
}

PlainMesh extractMesh(CDT& cdt, const PlanarDomain& domain, const Regions& regions,
                      const std::unordered_map<std::uint64_t, int>& marks) {
  // Area numbers: the k-th seed that is not a hole is area k.
  std::vector<int> areaNumber(domain.seeds.size(), 0);
  int next = 0;
  for (std::size_t s = 0; s < domain.seeds.size(); ++s)
    if (!domain.seeds[s].isHole) areaNumber[s] = ++next;

  PlainMesh mesh;
  const int vertexCount = static_cast<int>(domain.vertices.size());
  for (const DomainVertex& v : domain.vertices) mesh.nodes.push_back(v.at);
  for (auto v = cdt.finite_vertices_begin(); v != cdt.finite_vertices_end(); ++v) {
    const int p = v->info().point;
    v->info().node = (p >= 0 && p < vertexCount) ? p : -1;
  }
  std::unordered_map<std::uint64_t, int> edgeIndex;
  for (auto f = cdt.finite_faces_begin(); f != cdt.finite_faces_end(); ++f) {
    const int c = f->info().region;
    if (!regions.meshed(c)) continue;
    PlainMesh::Triangle tri;
    for (int i = 0; i < 3; ++i) {
      VH v = f->vertex(i);
      if (v->info().node == -1) {
        v->info().node = static_cast<int>(mesh.nodes.size());
        mesh.nodes.push_back({v->point().x(), v->point().y()});
      }
      tri.v[i] = v->info().node;
    }
    for (int i = 0; i < 3; ++i) {
      const int a = tri.v[i];
      const int b = tri.v[(i + 1) % 3];
      auto [it, added] = edgeIndex.try_emplace(edgeKey(a, b), static_cast<int>(mesh.edges.size()));
      if (added) {
        // The side from corner i to corner i+1 is opposite corner i+2.
        VH va = f->vertex(i);
        VH vb = f->vertex((i + 1) % 3);
        int mark = 0;
        if (f->is_constrained((i + 2) % 3)) {
          auto m = marks.find(edgeKey(va->info().serial, vb->info().serial));
          if (m != marks.end()) mark = m->second;
        }
        mesh.edges.push_back({a, b, mark});
      }
      tri.e[i] = it->second;
    }
    tri.region = areaNumber[static_cast<std::size_t>(regions.seedOf[static_cast<std::size_t>(c)])];
    mesh.triangles.push_back(tri);
  }
  return mesh;
}

MeshFailure internalFailure(const std::string& what) {
  return failure(MeshFailure::Kind::Internal, "Внутренняя ошибка триангулятора: " + what + ".");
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
    return {failure(MeshFailure::Kind::TooFine, "Не хватает памяти для разбиения."), {}, 0};
  } catch (const std::exception& e) {
    return {internalFailure(e.what()), {}, 0};
  }
}

}  // namespace mesher
