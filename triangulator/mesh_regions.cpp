#include "triangulator/mesh_regions.h"

#include <algorithm>
#include <cmath>
#include <string>

namespace mesher::detail {
namespace {

std::string quoted(const RegionSeed& s) {
  return (s.isHole ? "отверстия \"" : "области \"") + s.name + "\"";
}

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
    if (cdt.dimension() < 2) return refusal(Kind::SeedOutside, outside);
    CDT::Locate_type lt;
    int li = 0;
    FH f = cdt.locate(toCgal(s.at), lt, li);
    if (lt == CDT::OUTSIDE_CONVEX_HULL || lt == CDT::OUTSIDE_AFFINE_HULL || cdt.is_infinite(f))
      return refusal(Kind::SeedOutside, outside);
    const bool onConstraint =
        (lt == CDT::EDGE && f->is_constrained(li)) ||
        (lt == CDT::VERTEX && cdt.are_there_incident_constraints(f->vertex(li)));
    if (onConstraint)
      return refusal(
          Kind::SeedOnBoundary,
          "Точка " + quoted(s) + " лежит на ребре или в вершине; поставьте её внутрь контура.");
    const int c = f->info().region;
    if (c <= 0) return refusal(Kind::SeedOutside, outside);
    int& owner = seedOf[static_cast<std::size_t>(c)];
    if (owner != -1)
      return refusal(Kind::TwoSeedsInRegion,
                     "Точки " + quoted(domain.seeds[static_cast<std::size_t>(owner)]) + " и " +
                         quoted(s) + " лежат внутри одного и того же замкнутого контура.");
    owner = static_cast<int>(si);
  }
  return std::nullopt;
}

}  // namespace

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

}  // namespace mesher::detail
