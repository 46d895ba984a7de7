// The outcome of a computation judged from its files, the mode shown, and
// the post-processor run with its refusals and its mode and selection files.
#include "postproc/run_results.h"

#include <gtest/gtest.h>

#include <cmath>

#include "tests/support/test_folder.h"

namespace {

using platform::RecordingMessages;
using postproc::RunResults;
using test_support::readFile;
using test_support::TestFolder;
using test_support::writeFile;

/// A model with three mesh nodes after the placeholder.
void addNodes(model::Object_2D& m) {
  for (int i = 0; i <= 3; ++i) m.Nodes.add(i, 0, 0);
}

const char* const kThreeNodes =
    "    1  0.10000000000000E+01  0.00000000000000E+00  0.00000000000000E+00\r\n"
    "    2  0.20000000000000E+01  0.00000000000000E+00  0.00000000000000E+00\r\n"
    "    3  0.30000000000000E+01  0.00000000000000E+00  0.00000000000000E+00\r\n";

std::string folderOf(const TestFolder& f) {
  return f.path().string() + "/";
}

TEST(RunResults, AComputationIsJudgedByItsFiles) {
  TestFolder solvers;
  model::Object_2D m;
  addNodes(m);
  RunResults results(folderOf(solvers));
  auto status = results.judgeComputation(m, false);
  EXPECT_FALSE(status.ok);
  EXPECT_NE(status.message.find("DEFORM.TXT 0 строк вместо 3"), std::string::npos)
      << status.message;

  writeFile(solvers / "DEFORM.TXT", kThreeNodes);
  EXPECT_TRUE(results.judgeComputation(m, false).ok);

  writeFile(solvers / "rezult1.txt", "OMEGA= 0\r\nIFLAG 0\r\nIFLAG 1\r\n");
  status = results.judgeComputation(m, false);
  EXPECT_FALSE(status.ok);
  EXPECT_NE(status.message.find("IFLAG 1"), std::string::npos) << status.message;

  writeFile(solvers / "rezult1.txt", "IFLAG 0\r\n");
  m.Nodes.get(2)->Results[1] = std::nan("");
  status = results.judgeComputation(m, false);
  EXPECT_FALSE(status.ok);
  EXPECT_NE(status.message.find("нечисловые"), std::string::npos) << status.message;
}

TEST(RunResults, AnEigenfrequencyRunShowsModeOneAndPicksOthers) {
  TestFolder solvers;
  model::Object_2D m;
  addNodes(m);
  RunResults results(folderOf(solvers));
  auto status = results.judgeComputation(m, true);
  EXPECT_FALSE(status.ok);
  EXPECT_NE(status.message.find("не записан"), std::string::npos) << status.message;

  writeFile(solvers / "DATA1000.TXT", "  0.10000000000000D+05\r\n  0.20000000000000D+05\r\n");
  writeFile(solvers / "DEFORMf.TXT", std::string("    3\r\n") + kThreeNodes + "    3\r\n" +
                                         "    1 -1.0 0.0 0.0\r\n    2 -2.0 0.0 0.0\r\n"
                                         "    3 -3.0 0.0 0.0\r\n");
  m.Nodes.get(2)->Results[4] = 7.0;  // derived from an earlier solution
  status = results.judgeComputation(m, true);
  EXPECT_TRUE(status.ok) << status.message;
  EXPECT_EQ(results.currentMode(), 1);
  EXPECT_EQ(m.Nodes.get(2)->Results[4], 0.0) << "no longer the solution's";
  EXPECT_EQ(m.Nodes.get(2)->Results[1], 2.0);
  EXPECT_EQ(results.eigenfrequencyItems(),
            (std::vector<std::string>{"1) 1.0000E+004", "2) 2.0000E+004"}));
  m.Nodes.get(2)->Results[35] = 7.0;  // derived from mode 1
  ASSERT_TRUE(results.loadMode(1, m));
  EXPECT_EQ(m.Nodes.get(2)->Results[35], 7.0) << "the same mode keeps its quantities";
  ASSERT_TRUE(results.loadMode(2, m));
  EXPECT_EQ(results.currentMode(), 2);
  EXPECT_EQ(m.Nodes.get(2)->Results[1], -2.0);
  EXPECT_EQ(m.Nodes.get(2)->Results[35], 0.0) << "mode 1's quantities are gone";
  EXPECT_FALSE(results.loadMode(3, m));
  EXPECT_EQ(results.currentMode(), 2);
}

TEST(RunResults, ATaskTypeWithoutPostprocessorSaysSoAndRunsNothing) {
  TestFolder solvers;
  writeFile(solvers / "UZ_Sxx.txt", "1\n2\n3\n");
  model::Object_2D m;
  addNodes(m);
  RecordingMessages messages;
  RunResults results(folderOf(solvers));
  const auto run = results.runPostprocessor("", "Плоская задача", m, {}, messages, true, nullptr);
  EXPECT_FALSE(run.status.ok);
  EXPECT_TRUE(run.quantities.empty()) << "the quantity list stays";
  ASSERT_EQ(messages.entries.size(), 1u);
  EXPECT_EQ(messages.entries[0].text, "Для типа задачи \"Плоская задача\" постпроцессор не задан.");
  EXPECT_TRUE(std::filesystem::exists(solvers / "UZ_Sxx.txt"));
}

TEST(RunResults, AMissingProgramIsNamedWithItsFolder) {
  TestFolder solvers;
  model::Object_2D m;
  addNodes(m);
  RecordingMessages messages;
  RunResults results(folderOf(solvers));
  const auto run = results.runPostprocessor("nothere", "T", m, {}, messages, true, nullptr);
  EXPECT_FALSE(run.status.ok);
  ASSERT_EQ(messages.entries.size(), 1u);
  EXPECT_EQ(messages.entries[0].text, "Файл " + folderOf(solvers) + "nothere не найден");
  EXPECT_EQ(run.quantities, (std::vector<std::string>{"U", "V", "Phi"}));
}

TEST(RunResults, ThePostprocessorGetsTheModeShownAndKeepsAConfirmedSelection) {
  TestFolder solvers;
  writeFile(solvers / "DEFORMf.TXT",
            std::string("    3\r\n") + kThreeNodes + "    3\r\n" + kThreeNodes);
  // The program copies the mode file into a quantity file.
  test_support::writeScript(solvers / "post",
                            "cat POSTMODE.TXT POSTMODE.TXT POSTMODE.TXT > UZ_m.txt");
  writeFile(solvers / "MASKAU.TXT", "    2\r\n    0\r\n    3\r\n");
  model::Object_2D m;
  addNodes(m);
  RecordingMessages messages;
  RunResults results(folderOf(solvers));
  ASSERT_TRUE(results.loadMode(2, m));
  const auto run = results.runPostprocessor("post", "T", m, {}, messages, false, nullptr);
  EXPECT_TRUE(run.status.ok) << run.status.message;
  EXPECT_EQ(run.quantities, (std::vector<std::string>{"U", "V", "Phi", "m"}));
  EXPECT_EQ(readFile(solvers / "POSTMODE.TXT"), "    2\r\n");
  EXPECT_EQ(m.Nodes.get(3)->Results[4], 2.0);
  EXPECT_EQ(readFile(solvers / "MASKAU.TXT"), "    2\r\n    0\r\n    3\r\n") << "the user's choice";
  results.runPostprocessor("post", "T", m, {}, messages, true, nullptr);
  EXPECT_EQ(readFile(solvers / "MASKAU.TXT"),
            "    6\r\n    0\r\n    1\r\n    2\r\n    3\r\n    4\r\n    5\r\n");
  EXPECT_TRUE(messages.entries.empty());
}

TEST(RunResults, APostprocessorErrorIsReportedWithItsReason) {
  TestFolder solvers;
  test_support::writeScript(
      solvers / "post", "echo 'postproc: CONST2.txt: the file is missing' > POSTERR.TXT; exit 1");
  model::Object_2D m;
  addNodes(m);
  RecordingMessages messages;
  RunResults results(folderOf(solvers));
  const auto run = results.runPostprocessor("post", "T", m, {}, messages, true, nullptr);
  EXPECT_FALSE(run.status.ok);
  ASSERT_EQ(messages.entries.size(), 1u);
  EXPECT_EQ(messages.entries[0].text,
            "Постпроцессор завершился с ошибкой: postproc: CONST2.txt: the file is missing");
}

}  // namespace
