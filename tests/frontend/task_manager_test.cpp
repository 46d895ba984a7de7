// The task manager window over a registry in a fresh folder.
#include "frontend/task_manager.h"

#include <gtest/gtest.h>

#include <QLabel>
#include <QListWidget>
#include <QPushButton>
#include <QTableWidget>
#include <filesystem>
#include <fstream>

#include "platform/ini_file.h"
#include "qt_test_app.h"
#include "tests/support/test_folder.h"

namespace {

namespace fs = std::filesystem;

// The arguments are year, month, day, hour and minute, and the output is day/month/year
// hour:minute with no zero padding.
TEST(TaskManager, FileDateWithoutLeadingZeros) {
  EXPECT_EQ(frontend::fileDateText(2004, 3, 5, 9, 7), "5/3/2004 9:7");
  EXPECT_EQ(frontend::fileDateText(2021, 12, 31, 23, 59), "31/12/2021 23:59");
}

// Writes the given registry text as torvis_tasks.ini next to an empty "solvers" folder.
struct Folder {
  test_support::TestFolder scratch{"taskmanager"};
  fs::path dir = scratch.path();
  explicit Folder(const std::string& registry) {
    fs::create_directories(dir / "solvers");
    std::ofstream(dir / "torvis_tasks.ini") << registry;
  }
};

TEST(TaskManager, ListsTaskTypesInFileOrderAndManagesThem) {
  // Section B precedes A, so a list that shows B first keeps file order rather than sorting.
  Folder f("[B]\nTriangulator=\nSolver=\n[A]\nSolver=x.slv\n");
  platform::RecordingMessages messages;
  frontend::TTaskManager tm(f.dir.string() + "/", messages);
  tm.reload();
  ASSERT_EQ(tm.TaskList->count(), 2);
  EXPECT_EQ(tm.TaskList->item(0)->text(), "B");
  EXPECT_EQ(tm.CurTaskName->text(), "B");

  // A name that already exists only produces a message and selects the existing entry.
  tm.addTaskType("A");
  ASSERT_EQ(messages.entries.size(), 1u);
  EXPECT_EQ(messages.entries[0].text, "Задача типа \"A\" уже существует.");
  EXPECT_EQ(tm.TaskList->count(), 2);
  EXPECT_EQ(tm.CurTaskName->text(), "A");

  // A new name is appended to the list and saved as a section of the ini file.
  tm.addTaskType(QString::fromUtf8("Новая"));
  EXPECT_EQ(tm.TaskList->count(), 3);
  EXPECT_EQ(tm.CurTaskName->text(), QString::fromUtf8("Новая"));
  EXPECT_TRUE(platform::IniFile::load(f.dir / "torvis_tasks.ini").hasSection("Новая"));

  // Deleting the first leaves no selection.
  tm.TaskList->setCurrentRow(0);
  // taskClicked makes the clicked row the current task, which deleteTaskType then removes after
  // one yes.
  tm.taskClicked();
  messages.answers = {true};
  tm.deleteTaskType();
  EXPECT_EQ(tm.TaskList->count(), 2);
  EXPECT_EQ(tm.CurTaskName->text(), " ");
  EXPECT_FALSE(platform::IniFile::load(f.dir / "torvis_tasks.ini").hasSection("B"));
}

TEST(TaskManager, RoleButtonsMarkTheChosenPlugin) {
  const fs::path dist = TORVIS_DIST_DIR;
  // Skips unless both plug-ins are built in the dist folder.
  for (const char* needed : {"meshgen.slv", "planeharm.slv"})
    if (!fs::exists(dist / "solvers" / needed)) GTEST_SKIP() << "not built: " << needed;
  Folder f("[T]\nTriangulator=\nSolver=\nPostprocessor=\n");
  for (const char* file : {"meshgen.slv", "planeharm.slv"})
    fs::copy_file(dist / "solvers" / file, f.dir / "solvers" / file);
  std::ofstream(f.dir / "solvers" / "junk.slv") << "not a library";
  // The "lib" folder of the dist folder is linked into the scratch folder next to the copied
  // plug-ins.
  fs::create_directory_symlink(dist / "lib", f.dir / "lib");
  platform::RecordingMessages messages;
  frontend::TTaskManager tm(f.dir.string() + "/", messages);
  tm.reload();
  ASSERT_EQ(tm.DLLList->rowCount(), 2) << "a file that is no plug-in is not listed";
  int mesher = -1, solver = -1;
  for (int r = 0; r < 2; ++r)
    (tm.DLLList->item(r, 0)->text() == "meshgen.slv" ? mesher : solver) = r;
  ASSERT_GE(mesher, 0);
  ASSERT_GE(solver, 0);
  // Column 5 marks a triangulator and column 4 a solver: "+" means the plug-in can fill that role,
  // and "+ V" means it is chosen for the current task.
  EXPECT_EQ(tm.DLLList->item(mesher, 5)->text(), "+");
  EXPECT_EQ(tm.DLLList->item(mesher, 4)->text(), "-");
  EXPECT_EQ(tm.DLLList->item(solver, 4)->text(), "+");
  EXPECT_EQ(tm.DLLList->item(solver, 2)->text().count('/'), 2) << "day/month/year hour:minute";

  tm.DLLList->selectRow(mesher);
  // The mesher is not a solver, so the registry's Solver entry stays empty.
  tm.SetSolver->click();  // the mesher is no solver: nothing happens
  EXPECT_EQ(platform::IniFile::load(f.dir / "torvis_tasks.ini").value("T", "Solver"), "");
  tm.SetMeshBuilder->click();
  EXPECT_EQ(platform::IniFile::load(f.dir / "torvis_tasks.ini").value("T", "Triangulator"),
            "meshgen.slv");
  EXPECT_EQ(tm.DLLList->item(mesher, 5)->text(), "+ V");
  EXPECT_EQ(tm.DLLList->item(solver, 5)->text(), "-");
  tm.DLLList->selectRow(solver);
  tm.SetSolver->click();
  EXPECT_EQ(tm.DLLList->item(solver, 4)->text(), "+ V");
  EXPECT_EQ(platform::IniFile::load(f.dir / "torvis_tasks.ini").value("T", "Solver"),
            "planeharm.slv");
}

// Deleting the only task type asks twice; a no at the second question keeps it.
TEST(TaskManager, LastTaskTypeNeedsASecondYes) {
  Folder f("[Only]\n");
  platform::RecordingMessages messages;
  frontend::TTaskManager tm(f.dir.string() + "/", messages);
  tm.reload();
  messages.answers = {true, false};
  tm.deleteTaskType();
  ASSERT_EQ(messages.entries.size(), 2u);
  EXPECT_EQ(messages.entries[1].text,
            "Внимание! В системе не останется ни одного типа задачи! Вы действительно хотите "
            "удалить задачу \"Only\" ?");
  EXPECT_EQ(tm.TaskList->count(), 1);
  messages.answers = {true, true};
  tm.deleteTaskType();
  EXPECT_EQ(tm.TaskList->count(), 0);
}

}  // namespace
