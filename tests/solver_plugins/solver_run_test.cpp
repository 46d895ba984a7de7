#include "solver_plugins/solver_run.h"

#include <gtest/gtest.h>

#include "exchange_model.h"
#include "tests/support/test_folder.h"

using platform::RecordingMessages;
using solver_plugins::SolverKind;
using test_support::TestFolder;
using test_support::writeFile;
using test_support::writeScript;

namespace {

/// Runs `body` with `dir` as the current directory (as the host does
/// around Solve2D).
template <class F>
void inFolder(const TestFolder& dir, F body) {
  const auto before = std::filesystem::current_path();
  std::filesystem::current_path(dir.path());
  body();
  std::filesystem::current_path(before);
}

// A stand-in solver program: one DEFORM.TXT line per node of data11.txt
// with U = i, V = -i, Phi = 100 i.
const char* kStandInSolver =
    "n=$(head -n 1 data11.txt | tr -d ' \\r')\n"
    "i=1; while [ $i -le $n ]; do printf '%5d %s -%s %s\\n' $i ${i}.0E+00 ${i}.0E+00 ${i}.0E+02;"
    " i=$((i+1)); done > DEFORM.TXT";

TEST(RunSolver, WritesRunsAndReadsBack) {
  TestFolder dir;
  writeScript(dir / "planeharm", kStandInSolver);
  model::Object_2D m;
  test_support::buildExchangeModel(m, true);
  RecordingMessages messages;
  inFolder(dir, [&] { solver_plugins::runSolver(m, SolverKind::PlaneHarm, {}, messages); });
  EXPECT_TRUE(messages.entries.empty());
  for (int i = 1; i < m.Nodes.Count(); ++i) {
    EXPECT_DOUBLE_EQ(m.Nodes.get(i)->Results[1], i);
    EXPECT_DOUBLE_EQ(m.Nodes.get(i)->Results[2], -i);
    EXPECT_DOUBLE_EQ(m.Nodes.get(i)->Results[3], 100.0 * i);
  }
}

TEST(RunSolver, OldResultsAreNeverReadAsNew) {
  TestFolder dir;
  // No program: the result of an earlier run must not come back.
  writeFile(dir / "DEFORM.TXT", "    1 5 5 5\n    2 5 5 5\n");
  model::Object_2D m;
  test_support::buildExchangeModel(m, false);
  RecordingMessages messages;
  inFolder(dir, [&] { solver_plugins::runSolver(m, SolverKind::AxisHarm, {}, messages); });
  ASSERT_EQ(messages.entries.size(), 1u);
  EXPECT_EQ(messages.entries[0].caption, "TORVIS решатель");
  EXPECT_EQ(messages.entries[0].text, "Ошибка выполнения");
  EXPECT_DOUBLE_EQ(m.Nodes.get(1)->Results[1], 0.0);
}

// A solver program that stops on an input error exits with 1 and leaves its
// result file empty. Read as results, that file would set every node to 0
// (or change nothing) without a word; the run is reported as failed instead.
TEST(RunSolver, ProgramEndingWithAnErrorIsReportedAndNoNodeChanges) {
  struct Case {
    SolverKind kind;
    const char* program;
    const char* resultFile;
  };
  for (const Case& c : {Case{SolverKind::PlaneHarm, "planeharm", "DEFORM.TXT"},
                        Case{SolverKind::AxisModes, "modes_axis", "DEFORMF.TXT"}}) {
    TestFolder dir;
    writeScript(dir / c.program, std::string(": > ") + c.resultFile + "; exit 1");
    model::Object_2D m;
    test_support::buildExchangeModel(m, false);
    model::VertexRecord first = *m.Nodes.get(1);
    first.Results[1] = 7;
    m.Nodes.replace(1, first);
    RecordingMessages messages;
    inFolder(dir, [&] { solver_plugins::runSolver(m, c.kind, {}, messages); });
    ASSERT_EQ(messages.entries.size(), 1u) << c.program;
    EXPECT_EQ(messages.entries[0].caption, "TORVIS решатель");
    EXPECT_EQ(messages.entries[0].text, "Ошибка выполнения");
    EXPECT_TRUE(std::filesystem::exists(dir / c.resultFile)) << c.program;
    EXPECT_DOUBLE_EQ(m.Nodes.get(1)->Results[1], 7.0) << c.program;
  }
}

// The reason a solver program gives on its standard error for stopping is
// shown under the failure message, so that the user learns what to mend.
TEST(RunSolver, ReasonTheProgramGivesIsShownUnderTheMessage) {
  TestFolder dir;
  writeScript(dir / "planeharm",
              ": > DEFORM.TXT; echo 'reading' >&2;"
              " echo 'Input error: GRVF.TXT line 2: the normal of node 7 is zero' >&2; exit 1");
  model::Object_2D m;
  test_support::buildExchangeModel(m, false);
  RecordingMessages messages;
  inFolder(dir, [&] { solver_plugins::runSolver(m, SolverKind::PlaneHarm, {}, messages); });
  ASSERT_EQ(messages.entries.size(), 1u);
  EXPECT_EQ(messages.entries[0].caption, "TORVIS решатель");
  EXPECT_EQ(messages.entries[0].text,
            "Ошибка выполнения\nInput error: GRVF.TXT line 2: the normal of node 7 is zero");
}

TEST(RunSolver, InputThatCannotBeWrittenDoesNotStartTheProgram) {
  TestFolder dir;
  writeScript(dir / "static_axis", "echo ran > ran.txt");
  std::filesystem::create_directory(dir / "CC.TXT");
  model::Object_2D m;
  test_support::buildExchangeModel(m, false);
  RecordingMessages messages;
  inFolder(dir, [&] { solver_plugins::runSolver(m, SolverKind::AxisStatic, {}, messages); });
  ASSERT_EQ(messages.entries.size(), 1u);
  EXPECT_EQ(messages.entries[0].text, "Не могу провести запись на диск.");
  EXPECT_FALSE(std::filesystem::exists(dir / "ran.txt"));
}

}  // namespace
