#include "solver_plugins/solver_run.h"

#include <gtest/gtest.h>

#include <cstdlib>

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
  EXPECT_EQ(messages.entries[0].text,
            "Ошибка выполнения: не удаётся запустить программу расчёта axisharm (её нет в папке "
            "решателей или её нельзя запускать).");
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
    EXPECT_EQ(messages.entries[0].text, std::string("Ошибка выполнения: программа расчёта ") +
                                            c.program + " завершилась с кодом 1, не сообщив причины.");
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
            "Ошибка выполнения: программа расчёта planeharm отказалась считать задачу:\n"
            "Input error: GRVF.TXT line 2: the normal of node 7 is zero");
}

// Each way a program can fail has its own words: the user must learn
// whether to mend the model, free disk space or repair the installation.
TEST(RunSolver, EachKindOfFailureHasItsOwnMessage) {
  struct Case {
    const char* name;
    const char* script;  ///< nullptr: a file that cannot be run
    const char* expected;
  };
  const Case cases[] = {
      {"crash", "echo 'assembling' >&2; kill -SEGV $$",
       "Ошибка выполнения: программа расчёта planeharm аварийно остановлена сигналом 11 "
       "(нарушение доступа к памяти).\nassembling"},
      {"killed", "kill -KILL $$",
       "Ошибка выполнения: программа расчёта planeharm аварийно остановлена сигналом 9 "
       "(принудительное завершение; так система поступает и при нехватке памяти)."},
      {"exit code", "exit 3",
       "Ошибка выполнения: программа расчёта planeharm завершилась с кодом 3, не сообщив "
       "причины."},
      {"no results", "echo garbage > DEFORM.TXT",
       "Ошибка выполнения: программа расчёта planeharm не оставила годных результатов.\n"
       "DEFORM.TXT: line 1: expected an integer, found \"garbage\""},
      {"not executable", nullptr,
       "Ошибка выполнения: не удаётся запустить программу расчёта planeharm (её нет в папке "
       "решателей или её нельзя запускать)."},
  };
  for (const Case& c : cases) {
    TestFolder dir;
    if (c.script)
      writeScript(dir / "planeharm", c.script);
    else
      writeFile(dir / "planeharm", "#!/bin/sh\n");  // not marked executable
    model::Object_2D m;
    test_support::buildExchangeModel(m, false);
    RecordingMessages messages;
    inFolder(dir, [&] { solver_plugins::runSolver(m, SolverKind::PlaneHarm, {}, messages); });
    ASSERT_EQ(messages.entries.size(), 1u) << c.name;
    EXPECT_EQ(messages.entries[0].text, c.expected) << c.name;
  }
}

// The programs' console output is the run's log, not the user's terminal.
TEST(RunSolver, ConsoleOutputGoesToTheRunLog) {
  TestFolder dir;
  writeScript(dir / "planeharm",
              std::string(kStandInSolver) + "; echo 'Stop - Program terminated.'");
  model::Object_2D m;
  test_support::buildExchangeModel(m, true);
  RecordingMessages messages;
  testing::internal::CaptureStdout();
  inFolder(dir, [&] { solver_plugins::runSolver(m, SolverKind::PlaneHarm, {}, messages); });
  EXPECT_EQ(testing::internal::GetCapturedStdout(), "");
  EXPECT_TRUE(messages.entries.empty());
  EXPECT_EQ(test_support::readFile(dir / "solver_output.txt"), "Stop - Program terminated.\n");
}

// On a full disk the message says so, whatever the program made of it.
TEST(RunSolver, FullDiskIsNamedAsTheCause) {
  TestFolder dir;
  const std::string mountCommand =
      "mount -t tmpfs -o size=1m torvis_test " + dir.path().string() + " 2>/dev/null";
  if (std::system(mountCommand.c_str()) != 0)
    GTEST_SKIP() << "a small file system cannot be mounted here";
  // Its reason would go to a file on the same full disk.
  writeScript(dir / "planeharm", "head -c 4000000 /dev/zero > DATA100.TXT || exit 1");
  model::Object_2D m;
  test_support::buildExchangeModel(m, false);
  RecordingMessages messages;
  inFolder(dir, [&] { solver_plugins::runSolver(m, SolverKind::PlaneHarm, {}, messages); });
  std::system(("umount " + dir.path().string()).c_str());
  ASSERT_EQ(messages.entries.size(), 1u);
  EXPECT_EQ(messages.entries[0].text,
            "Ошибка выполнения: в папке решателей не осталось места на диске; программа "
            "расчёта planeharm не смогла записать свои файлы.");
}

// A run that stops before its program starts leaves no log of an earlier
// run to be shown as its own.
TEST(RunSolver, EarlierRunsLogIsGoneBeforeTheInputIsWritten) {
  TestFolder dir;
  writeScript(dir / "static_axis", "echo ran > ran.txt");
  writeFile(dir / "solver_output.txt", "Stop - Program terminated.\n");
  writeFile(dir / "solver_errors.txt", "Input error: an earlier run\n");
  std::filesystem::create_directory(dir / "CC.TXT");
  model::Object_2D m;
  test_support::buildExchangeModel(m, false);
  RecordingMessages messages;
  inFolder(dir, [&] { solver_plugins::runSolver(m, SolverKind::AxisStatic, {}, messages); });
  EXPECT_FALSE(std::filesystem::exists(dir / "solver_output.txt"));
  EXPECT_FALSE(std::filesystem::exists(dir / "solver_errors.txt"));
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
