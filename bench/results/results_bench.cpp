// Speed of the result window's drawing and of the post-processor on a mesh
// of about 100,000 triangles (a 224 x 224 grid of cells, two triangles each):
//  1. the colour field rendered into a 1400 x 900 picture (RenderField);
//  2. the deformed mesh drawn into the same picture (DrawDeformedMesh);
//  3. the post-processor: the derivation of every quantity on the same
//     100,000 triangles, and the program's whole run in a folder (deck,
//     DEFORM.TXT and CONST2.txt read, every quantity derived and written) on
//     the largest grid whose deck the exchange files can hold (counts of at
//     most 99,999: 182 x 182 cells, 66,248 triangles, 99,736 edges).
// Prints the counts and the best wall-clock time of three runs of each.
#include <QGuiApplication>
#include <chrono>
#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <ctime>
#include <filesystem>
#include <fstream>
#include <functional>
#include <memory>
#include <sstream>

#include "exchange/fixed_reader.h"
#include "fem/material_reduction.h"
#include "fem/mesh_completion.h"
#include "fem/rectangle_deck.h"
#include "fem/result_files.h"
#include "frontend/result_rendering.h"
#include "postproc/postproc_run.h"

namespace {

constexpr int kCells = 224;

/// Best of three runs: wall-clock seconds and processor seconds of this
/// process (the machine may be shared; the processor time shows the work).
struct Timing {
  double wall = 1e300, cpu = 1e300;
};

Timing bestOfThree(const std::function<void()>& work) {
  Timing best;
  for (int run = 0; run < 3; ++run) {
    const auto start = std::chrono::steady_clock::now();
    const std::clock_t cpuStart = std::clock();
    work();
    best.cpu = std::min(best.cpu, static_cast<double>(std::clock() - cpuStart) / CLOCKS_PER_SEC);
    best.wall = std::min(
        best.wall, std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count());
  }
  return best;
}

void report(const char* what, const Timing& t, const char* note = "") {
  std::printf("%-46s %.3f s wall, %.3f s processor%s\n", what, t.wall, t.cpu, note);
}

/// The grid as model lists: nodes with a smooth field in slot 4 and a
/// bending displacement, mesh edges and triangles.
void gridModel(model::Object_2D& m) {
  const int n = kCells + 1;
  m.Vertices.add(0, 0, 0);
  m.Vertices.add(0, 0, 0);
  m.Vertices.add(1, 1, 0);
  m.Nodes.add(0, 0, 0);
  m.MeshEdges.add(0, 0);
  m.Elements.add({});
  for (int j = 0; j < n; ++j)
    for (int i = 0; i < n; ++i) {
      const double x = static_cast<double>(i) / kCells, y = static_cast<double>(j) / kCells;
      const int k = m.Nodes.add(x, y, 0);
      auto* node = m.Nodes.get(k);
      node->Results[1] = 1e-6 * y * y;
      node->Results[2] = -1e-6 * x * y;
      node->Results[4] = std::sin(3 * x) * std::cos(2 * y);
    }
  const auto at = [n](int i, int j) { return 1 + j * n + i; };
  for (int j = 0; j < kCells; ++j)
    for (int i = 0; i < kCells; ++i) {
      const int a = at(i, j), b = at(i + 1, j), c = at(i + 1, j + 1), d = at(i, j + 1);
      for (const auto& t : {std::array<int, 3>{a, b, c}, std::array<int, 3>{a, c, d}}) {
        model::ElementRecord e;
        e.V1 = t[0];
        e.V2 = t[1];
        e.V3 = t[2];
        m.Elements.add(e);
      }
      // Appended directly: add() looks for an equal edge first.
      for (const auto& [s, t] : {std::pair{a, b}, std::pair{a, d}, std::pair{a, c}}) {
        auto edge = std::make_unique<model::EdgeRecord>();
        edge->Start = s;
        edge->End = t;
        m.MeshEdges.append(std::move(edge));
      }
    }
}

void renderingFigures() {
  model::Object_2D m;
  gridModel(m);
  frontend::Picture picture;
  picture.resize(1400, 900);
  frontend::ViewPort view(picture);
  view.Model = &m;
  view.DisplayMode = frontend::dmResults;
  view.FitView();
  frontend::ResultRenderer renderer;
  renderer.ScaleSize = QSize(98, 900);
  std::printf("model: %d nodes, %d mesh edges, %d triangles; picture 1400 x 900\n",
              m.Nodes.Count() - 1, m.MeshEdges.Count() - 1, m.Elements.Count() - 1);
  report("colour field (RenderField):", bestOfThree([&] { renderer.RenderField(view, 4, false); }));
  report("colour field on the deformed shape:",
         bestOfThree([&] { renderer.RenderField(view, 4, true); }));
  report("deformed mesh (DrawDeformedMesh):",
         bestOfThree([&] { renderer.DrawDeformedMesh(view, true); }));
}

/// The grid deck with a smooth solution at every node, midside ones included.
struct Solved {
  exchange::SolverInput deck;
  fem::Mesh mesh;
  std::vector<std::array<double, 3>> solution;
};

Solved solvedGrid(int cells) {
  Solved s;
  s.deck = fem::rectangleDeck({0.0, 0.0, 0.01, 0.01, cells, cells}, fem::pzt4());
  s.mesh = s.deck.mesh;
  fem::completeMesh(s.mesh);
  for (int k = 0; k < s.mesh.NFULL; ++k) {
    const double x = s.mesh.x(k), y = s.mesh.y(k);
    s.solution.push_back({1e-9 * x * y, -1e-9 * x * x, 100 * y * y});
  }
  return s;
}

void derivationFigures() {
  const Solved s = solvedGrid(kCells);
  const postproc::RunKind kind;
  std::printf("post-processor: %d triangles, %d nodes with midside ones\n", s.mesh.NELEM,
              s.mesh.NFULL);
  report("derivation of every quantity:",
         bestOfThree([&] { postproc::deriveQuantities(s.deck, kind, s.solution); }));
}

void programFigures(const std::filesystem::path& folder) {
  const Solved s = solvedGrid(182);
  exchange::writeSolverInput(folder, s.deck);
  std::string text;
  for (int k = 0; k < s.mesh.NFULL; ++k)
    text += fem::deformLine(k + 1, s.solution[k][0], s.solution[k][1], s.solution[k][2]);
  exchange::writeTextFile(folder, "DEFORM.TXT", text);
  exchange::writeTextFile(
      folder, "CONST2.txt",
      fem::reducedConstants({fem::reduceMaterial(s.deck.materials[0], fem::Geometry::Plane, 0)}));
  std::ostringstream err;
  int status = 0;
  std::printf("post-processor program run: %d triangles, %d edges (the largest deck)\n",
              s.mesh.NELEM, s.mesh.NEDGE);
  report("read, derive, write 27 files:",
         bestOfThree([&] { status = postproc::runPostprocessor(folder, err); }),
         status == 0 ? "" : " FAILED");
  if (status != 0) std::printf("%s", err.str().c_str());
}

}  // namespace

int main(int argc, char** argv) {
  std::setvbuf(stdout, nullptr, _IOLBF, 0);
  if (!std::getenv("QT_QPA_PLATFORM")) setenv("QT_QPA_PLATFORM", "offscreen", 1);
  QGuiApplication app(argc, argv);
  renderingFigures();
  const std::filesystem::path folder =
      std::filesystem::temp_directory_path() / ("torvis_results_bench_" + std::to_string(getpid()));
  std::filesystem::create_directories(folder);
  derivationFigures();
  programFigures(folder);
  // TORVIS_BENCH_KEEP keeps the post-processor's folder for a closer look.
  if (std::getenv("TORVIS_BENCH_KEEP"))
    std::printf("folder kept: %s\n", folder.c_str());
  else
    std::filesystem::remove_all(folder);
  return 0;
}
