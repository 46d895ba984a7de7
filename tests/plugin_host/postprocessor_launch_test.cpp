/*
 * Tests RunPostprocessor, which takes a post-processor entry (a library, a program or an empty
 * name) and a solvers folder. It deletes old quantity files there, writes the MASKAE and MASKAU
 * selection files, runs the post-processor with that folder as the current directory, then loads
 * each UZ_<name>.txt into node result slots from 4 upward and returns the slot names after U, V
 * and Phi. Failures go to the message sink and leave only the three solver names. The current
 * directory is restored afterwards.
 */
#include "plugin_host/postprocessor_launch.h"

#include <gtest/gtest.h>

#include "test_plugins.h"
#include "tests/support/test_folder.h"

using platform::RecordingMessages;
using test_support::readFile;
using test_support::TestFolder;
using test_support::writeFile;

namespace {

/// A model with three mesh nodes after the placeholder.
void addNodes(model::Object_2D& m) {
  // Index 0 is the placeholder, so the first value of a three-line quantity file lands on node 1.
  for (int i = 0; i <= 3; ++i) m.Nodes.add(i, 0, 0);
}

TEST(Postprocessor, QuantityNamesAndProgramRule) {
  // The quantity name is the part of the file name between "UZ_" and ".txt".
  EXPECT_EQ(plugin_host::quantityNameOf("UZ_khomv.txt"), "khomv");
  EXPECT_EQ(plugin_host::quantityNameOf("UZ_Sxx.txt"), "Sxx");
  EXPECT_TRUE(plugin_host::isPostprocessorProgram("post.exe"));
  EXPECT_TRUE(plugin_host::isPostprocessorProgram("POST.EXE"));
  // Names ending in .exe in any case, or with no extension, count as programs; .dll and .so names
  // and the empty name do not.
  EXPECT_TRUE(plugin_host::isPostprocessorProgram("post"));
  EXPECT_FALSE(plugin_host::isPostprocessorProgram("post.dll"));
  EXPECT_FALSE(plugin_host::isPostprocessorProgram("post.so"));
  EXPECT_FALSE(plugin_host::isPostprocessorProgram(""));
}

// A task type whose "Postprocessor" entry is still empty: the user is told
// that there is no such file, and the list keeps only the solver's slots.
TEST(Postprocessor, EmptyEntryIsReportedAsAMissingFile) {
  TestFolder solvers;
  writeFile(solvers / "UZ_old.txt", "9\n9\n9\n");
  model::Object_2D m;
  addNodes(m);
  RecordingMessages messages;
  const auto list =
      plugin_host::RunPostprocessor("", solvers.path().string() + "/", m, {}, messages, nullptr);
  EXPECT_EQ(list, (std::vector<std::string>{"U", "V", "Phi"}));
  ASSERT_EQ(messages.entries.size(), 1u);
  EXPECT_EQ(messages.entries[0].caption, "TORVIS DLL Manager");
  // The file name goes between two spaces, so an empty name leaves a double space.
  EXPECT_EQ(messages.entries[0].text, "Файл  не найден");
  // Old quantity files are removed even though no post-processor ran.
  EXPECT_FALSE(std::filesystem::exists(solvers / "UZ_old.txt"));
}

TEST(Postprocessor, LibraryRunWritesSelectionsDeletesOldFilesAndLoadsSlots) {
  TestFolder solvers;
  writeFile(solvers / "UZ_old.txt", "9\n9\n9\n");
  writeFile(solvers / "el_old.TXT", "9\n");
  writeFile(solvers / "keep.txt", "9\n");
  const auto before = std::filesystem::current_path();
  model::Object_2D m;
  addNodes(m);
  RecordingMessages messages;
  int advanced = 0;
  const auto list = plugin_host::RunPostprocessor(testPlugin("postproc_library.so"),
                                                  solvers.path().string() + "/", m, {}, messages,
                                                  [&] { ++advanced; });
  EXPECT_EQ(std::filesystem::current_path(), before);
  EXPECT_EQ(advanced, 1);
  EXPECT_TRUE(messages.entries.empty());
  // Each mask file holds the count 6 and then the indices 0 to 5, each right-aligned in five
  // characters with CRLF line ends.
  const std::string six = "    6\r\n    0\r\n    1\r\n    2\r\n    3\r\n    4\r\n    5\r\n";
  EXPECT_EQ(readFile(solvers / "MASKAE.TXT"), six);
  EXPECT_EQ(readFile(solvers / "MASKAU.TXT"), six);
  EXPECT_FALSE(std::filesystem::exists(solvers / "UZ_old.txt"));
  EXPECT_FALSE(std::filesystem::exists(solvers / "el_old.TXT"));
  // UZ_old.txt and el_old.TXT go while keep.txt stays, so removal follows the name pattern, not
  // every .txt file.
  EXPECT_TRUE(std::filesystem::exists(solvers / "keep.txt"));
  // Files are taken in name order: UZ_Sxx before UZ_khomv.
  EXPECT_EQ(list, (std::vector<std::string>{"U", "V", "Phi", "Sxx", "khomv"}));
  // UZ_Sxx.txt fills slot 4 and UZ_khomv.txt slot 5, one line per node starting at node 1.
  EXPECT_DOUBLE_EQ(m.Nodes.get(1)->Results[4], 1.5);
  EXPECT_DOUBLE_EQ(m.Nodes.get(3)->Results[4], 3.5);
  EXPECT_DOUBLE_EQ(m.Nodes.get(2)->Results[5], -2.0);
}

TEST(Postprocessor, ProgramRunFillsAtMostSlots4To35) {
  TestFolder solvers;
  // The program writes 40 quantity files; only 32 fit the slots.
  test_support::writeScript(
      solvers / "post", "for i in $(seq 10 49); do printf '%s\\n1\\n2\\n' $i > UZ_q$i.txt; done");
  model::Object_2D m;
  addNodes(m);
  RecordingMessages messages;
  const auto list = plugin_host::RunPostprocessor("post.exe", solvers.path().string() + "/", m, {},
                                                  messages, nullptr);
  // The three solver names plus 32 quantities, q10 through q41, for slots 4 to 35.
  ASSERT_EQ(list.size(), 3u + 32u);
  EXPECT_EQ(list[3], "q10");
  EXPECT_EQ(list.back(), "q41");
  EXPECT_DOUBLE_EQ(m.Nodes.get(1)->Results[4], 10.0);
  EXPECT_DOUBLE_EQ(m.Nodes.get(1)->Results[35], 41.0);
  // Slot 36 stays zero because q42 to q49 are not loaded.
  EXPECT_DOUBLE_EQ(m.Nodes.get(1)->Results[36], 0.0);
}

TEST(Postprocessor, FailingLibraryIsReportedAndTheDirectoryRestored) {
  TestFolder solvers;
  model::Object_2D m;
  addNodes(m);
  RecordingMessages messages;
  const auto before = std::filesystem::current_path();
  ::setenv("TORVIS_TEST_POSTPROC_THROW", "1", 1);
  const auto list = plugin_host::RunPostprocessor(
      testPlugin("postproc_library.so"), solvers.path().string() + "/", m, {}, messages, nullptr);
  ::unsetenv("TORVIS_TEST_POSTPROC_THROW");
  EXPECT_EQ(std::filesystem::current_path(), before);
  EXPECT_EQ(list, (std::vector<std::string>{"U", "V", "Phi"}));
  ASSERT_EQ(messages.entries.size(), 1u);
  // rfind with position 0 checks that the text starts with the execution-error wording.
  EXPECT_EQ(messages.entries[0].text.rfind("Ошибка выполнения функции", 0), 0u);
}

TEST(Postprocessor, MissingLibraryIsReportedAndTheListHasTheThreeSolverSlots) {
  TestFolder solvers;
  writeFile(solvers / "UZ_old.txt", "9\n9\n9\n");
  model::Object_2D m;
  addNodes(m);
  RecordingMessages messages;
  const auto list = plugin_host::RunPostprocessor("post.dll", solvers.path().string() + "/", m, {},
                                                  messages, nullptr);
  EXPECT_EQ(list, (std::vector<std::string>{"U", "V", "Phi"}));
  ASSERT_EQ(messages.entries.size(), 1u);
  EXPECT_EQ(messages.entries[0].text, "Файл post.dll не найден");
  // Slot 4 stays zero when the library file cannot be found.
  EXPECT_DOUBLE_EQ(m.Nodes.get(1)->Results[4], 0.0);
}

}  // namespace
