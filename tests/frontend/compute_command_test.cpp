// The mesh and compute commands of the main window through the real mesh
// generator and solver plug-ins and the real solver program, run in a copy
// of the program folder's "solvers" folder so that nothing is shared with
// other tests. Skipped when the build has not made those deliverables.
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <filesystem>
#include <fstream>

#include "frontend/main_window.h"
#include "qt_test_app.h"

namespace {

namespace fs = std::filesystem;

TEST(ComputeCommand, MeshThenSolveTheDiscThroughThePlugins) {
  const fs::path dist = TORVIS_DIST_DIR;
  for (const char* needed : {"solvers/meshgen.slv", "solvers/planeharm.slv", "solvers/planeharm"})
    if (!fs::exists(dist / needed)) GTEST_SKIP() << "not built: " << needed;

  const fs::path folder =
      fs::temp_directory_path() / ("torvis_compute_" + std::to_string(::getpid()));
  fs::remove_all(folder);
  fs::create_directories(folder / "solvers");
  for (const char* file : {"meshgen.slv", "planeharm.slv", "planeharm"})
    fs::copy_file(dist / "solvers" / file, folder / "solvers" / file);
  // The plug-ins and programs find the shared libraries beside the folder.
  fs::create_directory_symlink(dist / "lib", folder / "lib");
  fs::copy_file(fs::path(TORVIS_SOURCE_DIR) / "data" / "Materials.mb", folder / "Materials.mb");
  std::ofstream(folder / "torvis_tasks.ini")
      << "[Plane]\nTriangulator=meshgen.slv\nSolver=planeharm.slv\nPostprocessor=\nMultiValue=0\n";

  model::Object_2D model;
  frontend::EditingState state;
  platform::RecordingMessages messages(true);
  materials::MaterialObject base;
  base.openBase((folder / "Materials.mb").string());
  frontend::ProgramContext c;
  c.model = &model;
  c.state = &state;
  c.messages = &messages;
  c.exeFolder = folder.string() + "/";
  c.askForTaskTypes = false;
  {
    frontend::TMainWindow window(c);
    window.setMaterials(&base, [] {});
    window.createViewPorts();
    const fs::path before = fs::current_path();
    ASSERT_TRUE(window.loadFile(
        QString::fromStdString((fs::path(TORVIS_SOURCE_DIR) / "examples" / "disc.sdo").string())));
    ASSERT_GE(model.Areas.Count(), 2);

    window.action(QString::fromUtf8("Генерация разбиения"))->trigger();
    EXPECT_EQ(fs::current_path(), before);
    ASSERT_GT(model.Nodes.Count(), model.Vertices.Count()) << "the mesh has inner nodes";
    EXPECT_GT(model.Elements.Count(), 2);
    for (int k = 1; k < model.Vertices.Count(); ++k) {
      EXPECT_EQ(model.Nodes.get(k)->X, model.Vertices.get(k)->X) << "mesh node k is vertex k";
      EXPECT_EQ(model.Nodes.get(k)->Y, model.Vertices.get(k)->Y);
    }

    window.action(QString::fromUtf8("Вычислить"))->trigger();
    EXPECT_EQ(fs::current_path(), before);
    double largest = 0;
    bool finite = true;
    for (int i = 1; i < model.Nodes.Count(); ++i) {
      const auto* n = model.Nodes.get(i);
      finite = finite && std::isfinite(n->Results[1]) && std::isfinite(n->Results[2]);
      largest = std::max({largest, std::abs(n->Results[1]), std::abs(n->Results[2])});
    }
    EXPECT_TRUE(finite);
    EXPECT_GT(largest, 0.0) << "the electrode load moves the disc";
    for (const auto& m : messages.entries) ADD_FAILURE() << m.caption << ": " << m.text;
  }
  fs::remove_all(folder);
}

}  // namespace
