// The plug-in file as the host uses it: identity entries, and BuildMesh2D
// run with a folder as the current directory whose settings file it reads.
#include <gtest/gtest.h>

#include <cmath>
#include <filesystem>
#include <fstream>
#include <string>

#include "model/object_2d.h"
#include "platform/user_messages.h"
#include "plugin_host/plugin_command.h"
#include "plugin_host/solver_dll.h"
#include "tests/support/test_folder.h"

namespace {

namespace fs = std::filesystem;

// The plug-in is loaded from the built distribution folder given at compile time.
const std::string kPlugin = std::string(TORVIS_DIST_DIR) + "/solvers/meshgen.slv";

class MeshgenPlugin : public ::testing::Test {
 protected:
  // Tests skip when the plug-in is not built; messages go to messages_ until TearDown resets the
  // sink, so no message reaches a fixture that has been destroyed.
  void SetUp() override {
    if (!fs::exists(kPlugin)) GTEST_SKIP() << "plug-in not built: " << kPlugin;
    platform::setMessageSink(&messages_);
  }
  void TearDown() override { platform::setMessageSink(nullptr); }
  test_support::TestFolder scratch_;
  fs::path folder_ = scratch_.path();
  platform::RecordingMessages messages_;
};

void addSquare(model::Object_2D& m) {
  m.Vertices.add(0, 0, 0);
  m.Vertices.add(1, 0, 0);
  m.Vertices.add(1, 1, 0);
  m.Vertices.add(0, 1, 0);
  // Vertices are numbered from 1, and k % 4 + 1 closes the square, so edge 4 runs from vertex 4
  // back to vertex 1.
  for (int k = 1; k <= 4; ++k) m.Edges.add(k, k % 4 + 1);
}

TEST_F(MeshgenPlugin, AnswersAsAMeshGenerator) {
  Torvis_Solver_DLL dll(kPlugin);
  ASSERT_TRUE(dll.Valid());
  EXPECT_TRUE(dll.IsMeshGenerator());
  EXPECT_FALSE(dll.IsSolver());
  EXPECT_EQ(dll.DimNum(), 2);
  EXPECT_FALSE(dll.Description().empty());
  // The plug-in's version is compared with the expected one as a "major.minor" string.
  EXPECT_EQ(std::to_string(dll.VerMajor()) + "." + std::to_string(dll.VerMinor()),
            std::string(TORVIS_TEST_VERSION_MAJOR_MINOR));
}

TEST_F(MeshgenPlugin, BuildMesh2DUsesTheSettingsFileOfTheCurrentFolder) {
  std::ofstream(folder_ / "meshgen.ini")
      << "[Triangulator]\r\nDefaultMaxArea=0.01\r\nMinAngle=30\r\n";
  model::Object_2D model;
  addSquare(model);
  model.Areas.addPoint(false, "A", 0.5, 0.5);
  // A size of 0 makes the mesher take DefaultMaxArea=0.01 from the settings file in folder_.
  model.Areas.get(1)->MaxArea = 0;  // as after an import: take the default size
  model::Object_2D* variable = &model;
  const fs::path before = fs::current_path();
  ASSERT_TRUE(plugin_host::callPluginEntry(kPlugin, folder_.string(),
                                           plugin_host::PluginEntry::BuildMesh2D, &variable));
  // The call must put the current directory back after running in folder_.
  EXPECT_EQ(fs::current_path(), before);
  EXPECT_TRUE(messages_.entries.empty());
  ASSERT_GT(model.Elements.Count(), 1);
  double sum = 0;
  for (int i = 1; i < model.Elements.Count(); ++i) {
    const model::ElementRecord& e = *model.Elements.get(i);
    const model::VertexRecord* p[3] = {model.Nodes.get(e.V1), model.Nodes.get(e.V2),
                                       model.Nodes.get(e.V3)};
    // Coordinates are cast to double before the area, which must stay at most 0.01 apart from a
    // rounding tolerance of 1e-12.
    const double area = 0.5 * static_cast<double>((p[1]->X - p[0]->X) * (p[2]->Y - p[0]->Y) -
                                                  (p[2]->X - p[0]->X) * (p[1]->Y - p[0]->Y));
    sum += area;
    EXPECT_LE(area, 0.01 + 1e-12);
    for (int k = 0; k < 3; ++k) {
      const auto* a = p[k];
      const auto* b = p[(k + 1) % 3];
      const auto* c = p[(k + 2) % 3];
      const double ux = static_cast<double>(b->X - a->X), uy = static_cast<double>(b->Y - a->Y);
      const double wx = static_cast<double>(c->X - a->X), wy = static_cast<double>(c->Y - a->Y);
      // The same atan2 angle as smallestAngleDeg, held to the MinAngle=30 from the settings file.
      EXPECT_GE(std::atan2(std::fabs(ux * wy - uy * wx), ux * wx + uy * wy) * 180 / M_PI,
                30 - 1e-6);
    }
  }
  // A total area of 1 shows that the elements cover the unit square.
  EXPECT_NEAR(sum, 1.0, 1e-12);
}

// A model with no area point is refused, yet the call still returns true; the refusal arrives as
// one captioned message, and the model is left with no nodes.
TEST_F(MeshgenPlugin, UnmeshableModelIsReportedThroughTheMessageSink) {
  model::Object_2D model;
  addSquare(model);
  model::Object_2D* variable = &model;
  ASSERT_TRUE(plugin_host::callPluginEntry(kPlugin, folder_.string(),
                                           plugin_host::PluginEntry::BuildMesh2D, &variable));
  ASSERT_EQ(messages_.entries.size(), 1u);
  EXPECT_EQ(messages_.entries[0].caption, "TORVIS триангулятор");
  EXPECT_NE(messages_.entries[0].text.find("ни одной области"), std::string::npos);
  EXPECT_EQ(model.Nodes.Count(), 0);
}

}  // namespace
