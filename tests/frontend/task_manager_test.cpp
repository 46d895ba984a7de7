// The task manager window over a registry in a fresh folder.
#include "frontend/task_manager.h"

#include <gtest/gtest.h>

#include <QLabel>
#include <QListWidget>
#include <filesystem>
#include <fstream>

#include "platform/ini_file.h"
#include "qt_test_app.h"

namespace {

namespace fs = std::filesystem;

TEST(TaskManager, FileDateWithoutLeadingZeros) {
  EXPECT_EQ(frontend::fileDateText(2004, 3, 5, 9, 7), "5/3/2004 9:7");
  EXPECT_EQ(frontend::fileDateText(2021, 12, 31, 23, 59), "31/12/2021 23:59");
}

struct Folder {
  fs::path dir;
  explicit Folder(const std::string& registry) {
    dir = fs::temp_directory_path() / ("torvis_taskmanager_" + std::to_string(::getpid()));
    fs::remove_all(dir);
    fs::create_directories(dir / "solvers");
    std::ofstream(dir / "torvis_tasks.ini") << registry;
  }
  ~Folder() { fs::remove_all(dir); }
};

TEST(TaskManager, ListsTaskTypesInFileOrderAndManagesThem) {
  Folder f("[B]\nTriangulator=\nSolver=\n[A]\nSolver=x.slv\n");
  platform::RecordingMessages messages;
  frontend::TTaskManager tm(f.dir.string() + "/", messages);
  tm.reload();
  ASSERT_EQ(tm.TaskList->count(), 2);
  EXPECT_EQ(tm.TaskList->item(0)->text(), "B");
  EXPECT_EQ(tm.CurTaskName->text(), "B");

  tm.addTaskType("A");
  ASSERT_EQ(messages.entries.size(), 1u);
  EXPECT_EQ(messages.entries[0].text, "Задача типа \"A\" уже существует.");
  EXPECT_EQ(tm.TaskList->count(), 2);
  EXPECT_EQ(tm.CurTaskName->text(), "A");

  tm.addTaskType(QString::fromUtf8("Новая"));
  EXPECT_EQ(tm.TaskList->count(), 3);
  EXPECT_EQ(tm.CurTaskName->text(), QString::fromUtf8("Новая"));
  EXPECT_TRUE(platform::IniFile::load(f.dir / "torvis_tasks.ini").hasSection("Новая"));

  // Deleting the first leaves no selection.
  tm.TaskList->setCurrentRow(0);
  tm.taskClicked();
  messages.answers = {true};
  tm.deleteTaskType();
  EXPECT_EQ(tm.TaskList->count(), 2);
  EXPECT_EQ(tm.CurTaskName->text(), " ");
  EXPECT_FALSE(platform::IniFile::load(f.dir / "torvis_tasks.ini").hasSection("B"));
}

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
