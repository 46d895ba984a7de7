// Meshing speed on three domains of about 100,000 triangles each: a plain
// square (one size bound), two areas with different bounds (the size lookup
// by point location), and a disc bounded by Bezier arcs with a hole (curve
// passes); and, when the model library is built, the plain square again
// through the mesh command on the model lists (what the plug-in does).
// Prints the counts and the wall-clock time of each.
#include <chrono>
#include <cmath>
#include <cstdio>
#include <string>

#include "triangulator/region_mesher.h"
#ifdef TORVIS_BENCH_MODEL
#include "model/object_2d.h"
#include "platform/user_messages.h"
#include "triangulator/model_mesh.h"
#endif

namespace {

using namespace mesher;

void addPolygon(PlanarDomain& d, std::initializer_list<Point> corners) {
  const int first = static_cast<int>(d.vertices.size());
  const int n = static_cast<int>(corners.size());
  for (const Point& p : corners) d.vertices.push_back({p, static_cast<int>(d.vertices.size()) + 1});
  for (int k = 0; k < n; ++k)
    d.edges.push_back(
        {first + k, first + (k + 1) % n, static_cast<int>(d.edges.size()) + 1, false, {}});
}

RegionSeed seed(double x, double y, double maxArea, bool isHole = false) {
  RegionSeed s;
  s.at = {x, y};
  s.maxArea = maxArea;
  s.isHole = isHole;
  s.name = "bench";
  return s;
}

PlanarDomain square() {
  PlanarDomain d;
  addPolygon(d, {{0, 0}, {1, 0}, {1, 1}, {0, 1}});
  d.seeds.push_back(seed(0.5, 0.5, 1.0 / 66000));
  return d;
}

PlanarDomain twoAreas() {
  PlanarDomain d;
  addPolygon(d, {{0, 0}, {1, 0}, {2, 0}, {2, 1}, {1, 1}, {0, 1}});
  d.edges.push_back({1, 4, 7, false, {}});
  d.seeds.push_back(seed(0.5, 0.5, 1.0 / 55000));
  d.seeds.push_back(seed(1.5, 0.5, 1.0 / 11000));
  return d;
}

PlanarDomain curvedDiscWithHole() {
  PlanarDomain d;
  const double k = 4.0 / 3.0 * (std::sqrt(2.0) - 1.0);
  auto circle = [&](double r) {
    const int first = static_cast<int>(d.vertices.size());
    addPolygon(d, {{r, 0}, {0, r}, {-r, 0}, {0, -r}});
    for (int q = 0; q < 4; ++q) {
      const double a0 = q * M_PI / 2, a1 = a0 + M_PI / 2;
      DomainEdge& e = d.edges[static_cast<std::size_t>(first + q)];
      e.isBezier = true;
      e.bezier = {
          {r * std::cos(a0) - k * r * std::sin(a0), r * std::sin(a0) + k * r * std::cos(a0)},
          {r * std::cos(a1) + k * r * std::sin(a1), r * std::sin(a1) - k * r * std::cos(a1)},
          10};
    }
  };
  circle(1.0);
  circle(0.3);
  d.seeds.push_back(seed(0.6, 0, M_PI * (1 - 0.09) / 66000));
  d.seeds.push_back(seed(0, 0, 0, true));
  return d;
}

void run(const std::string& name, const PlanarDomain& domain) {
  const auto start = std::chrono::steady_clock::now();
  const MeshOutcome out = meshDomain(domain, {});
  const double seconds =
      std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count();
  if (out.failure) {
    std::printf("%-28s failed: %s\n", name.c_str(), out.failure->text.c_str());
    return;
  }
  std::printf("%-28s %8zu triangles %8zu nodes %8zu edges  %d pass(es)  %.3f s\n", name.c_str(),
              out.mesh.triangles.size(), out.mesh.nodes.size(), out.mesh.edges.size(),
              out.curvePasses, seconds);
}

#ifdef TORVIS_BENCH_MODEL
void runOnModel() {
  model::Object_2D m;
  m.Vertices.add(0, 0, 0);
  m.Vertices.add(1, 0, 0);
  m.Vertices.add(1, 1, 0);
  m.Vertices.add(0, 1, 0);
  for (int k = 1; k <= 4; ++k) m.Edges.add(k, k % 4 + 1);
  m.Areas.addPoint(false, "bench", 0.5, 0.5);
  m.Areas.get(1)->MaxArea = 1.0L / 66000;
  platform::RecordingMessages messages;  // the solver-limit warning is expected here
  const auto start = std::chrono::steady_clock::now();
  const ModelMeshResult r = buildModelMesh(m, {}, messages);
  const double seconds =
      std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count();
  std::printf("%-28s %8d triangles %8d nodes %8d edges  model lists  %.3f s\n",
              "square, into the model", r.elements, r.nodes, r.edges, seconds);
}
#endif

}  // namespace

int main() {
  run("square, one size", square());
  run("two areas, two sizes", twoAreas());
  run("curved disc with a hole", curvedDiscWithHole());
#ifdef TORVIS_BENCH_MODEL
  runOnModel();
#endif
  return 0;
}
