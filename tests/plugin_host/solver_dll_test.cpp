/*
 * Tests Torvis_Solver_DLL and callPluginEntry against the test plug-in libraries. The wrapper
 * reports what each identity entry answers, with -1 and 0.0 for entries a library lacks, and
 * unloads the library when destroyed. callPluginEntry loads a library and runs one entry with the
 * solvers folder as the current directory. It discards any exception, restores the directory and
 * unloads the library. It returns false for a library that is not valid.
 */
#include "plugin_host/solver_dll.h"

#include <gtest/gtest.h>

#include "model/object_2d.h"
#include "plugin_host/plugin_command.h"
#include "test_plugins.h"
#include "tests/support/loaded_library.h"
#include "tests/support/test_folder.h"

namespace {

// One row per test library: the identity the wrapper should report, with the version written as
// "major.minor".
struct IdentityCase {
  const char* file;
  bool valid;
  bool isSolver;
  bool isMeshGenerator;
  int taskType;
  int dimNum;
  const char* version;
  std::string description;
};

// gtest calls this to print a parameter, so a failing case is named by its library file.
void PrintTo(const IdentityCase& c, std::ostream* os) {
  *os << c.file;
}

class WrapperIdentity : public ::testing::TestWithParam<IdentityCase> {};

TEST_P(WrapperIdentity, QueriesTheEntriesAndUnloadsAfterwards) {
  const IdentityCase& c = GetParam();
  const std::string path = testPlugin(c.file);
  {
    Torvis_Solver_DLL dll(path);
    EXPECT_EQ(dll.FileName(), path);
    EXPECT_EQ(dll.Valid(), c.valid);
    EXPECT_EQ(dll.IsSolver(), c.isSolver);
    EXPECT_EQ(dll.IsMeshGenerator(), c.isMeshGenerator);
    EXPECT_EQ(dll.TaskTypeCode(), c.taskType);
    EXPECT_EQ(dll.DimNum(), c.dimNum);
    EXPECT_EQ(std::to_string(dll.VerMajor()) + "." + std::to_string(dll.VerMinor()), c.version);
    EXPECT_EQ(dll.Description(), c.description);
  }
  // Leaving the scope destroys the wrapper, and the library must then be unloaded.
  EXPECT_FALSE(test_support::isLibraryLoaded(path));
}

INSTANTIATE_TEST_SUITE_P(
    TestLibraries, WrapperIdentity,
    ::testing::Values(IdentityCase{"meshgen_only.slv", true, false, false, -1, -1, "0.0", ""},
                      IdentityCase{"no_contract.slv", false, false, false, -1, -1, "0.0", ""},
                      IdentityCase{"no_identity.slv", true, false, false, -1, -1, "0.0", ""},
                      IdentityCase{"full_identity.slv", true, true, true, 7, 2, "3.14",
                                   "Тестовый модуль: " + std::string(200, '*')},
                      // An exception during the queries leaves what was read so far, not valid.
                      IdentityCase{"throwing_identity.slv", false, true, false, -1, -1, "0.0", ""},
                      IdentityCase{"does_not_exist.slv", false, false, false, -1, -1, "0.0", ""}));

TEST(Wrapper, ExceptionsOfSolveAndMeshAreDiscardedAndTheDirectoryIsRestored) {
  test_support::TestFolder solvers;
  const auto before = std::filesystem::current_path();
  model::Object_2D model;
  model::Object_2D* ref = &model;
  for (auto entry : {plugin_host::PluginEntry::Solve2D, plugin_host::PluginEntry::BuildMesh2D}) {
    // Solve2D throws a std::runtime_error and BuildMesh2D an int; each call still returns true and
    // puts the directory back.
    EXPECT_TRUE(plugin_host::callPluginEntry(testPlugin("throwing_solver.slv"),
                                             solvers.path().string(), entry, &ref));
    EXPECT_EQ(std::filesystem::current_path(), before);
  }
  // The entries ran with the solvers folder as the current directory.
  EXPECT_TRUE(std::filesystem::exists(solvers / "solve_called.txt"));
  EXPECT_TRUE(std::filesystem::exists(solvers / "mesh_called.txt"));
  // The library is unloaded even though its entries threw.
  EXPECT_FALSE(test_support::isLibraryLoaded(testPlugin("throwing_solver.slv")));
}

TEST(Wrapper, MissingEntriesDoNothingAndTheLibraryIsUnloaded) {
  test_support::TestFolder solvers;
  model::Object_2D model;
  model::Object_2D* ref = &model;
  for (auto entry :
       {plugin_host::PluginEntry::Solve2D, plugin_host::PluginEntry::About,
        plugin_host::PluginEntry::SetOptions, plugin_host::PluginEntry::SetConfiguration}) {
    // meshgen_only has none of these entries, so each call does nothing, returns true and unloads.
    EXPECT_TRUE(plugin_host::callPluginEntry(testPlugin("meshgen_only.slv"),
                                             solvers.path().string(), entry, &ref));
    EXPECT_FALSE(test_support::isLibraryLoaded(testPlugin("meshgen_only.slv")));
  }
}

TEST(Wrapper, InvalidLibraryIsNeverCalled) {
  test_support::TestFolder solvers;
  const auto before = std::filesystem::current_path();
  // The model pointer is null; no entry may run for a library that is not valid.
  model::Object_2D* ref = nullptr;
  EXPECT_FALSE(plugin_host::callPluginEntry(testPlugin("no_contract.slv"), solvers.path().string(),
                                            plugin_host::PluginEntry::Solve2D, &ref));
  EXPECT_EQ(std::filesystem::current_path(), before);
}

TEST(Wrapper, ReplacedNodeRecordsCrossTheBoundary) {
  test_support::TestFolder solvers;
  model::Object_2D model;
  model.Nodes.add(0, 0, 0);  // placeholder
  model.Nodes.add(1, 2, 0);
  model.Nodes.add(3, 4, 0);
  model::Object_2D* ref = &model;
  // Solve2D replaces records 1 and 2 with copies holding 10*i, -i and 0.5 in Results 1 to 3; for
  // node 2 that gives 20 and -2.
  ASSERT_TRUE(plugin_host::callPluginEntry(testPlugin("full_identity.slv"), solvers.path().string(),
                                           plugin_host::PluginEntry::Solve2D, &ref));
  // The records were allocated inside the (now unloaded) library and are
  // read and later freed here.
  EXPECT_DOUBLE_EQ(model.Nodes.get(2)->Results[1], 20.0);
  EXPECT_DOUBLE_EQ(model.Nodes.get(2)->Results[2], -2.0);
  EXPECT_DOUBLE_EQ(model.Nodes.get(1)->Results[3], 0.5);
  // A replaced copy keeps the coordinates: node 2 was added at X = 3.
  EXPECT_EQ(model.Nodes.get(2)->X, 3.0L);
}

}  // namespace
