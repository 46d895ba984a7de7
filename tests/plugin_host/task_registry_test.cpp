/*
 * Tests the task registry kept in torvis_tasks.ini and the commands built on it. TaskRegistry
 * lists task types in file order and erases them. It adds a type with empty Triangulator, Solver
 * and Postprocessor entries, refusing an existing or empty name. ResolvePlugin and IsMultiValue
 * read the file again at each call, and ResolvePlugin reports empty entries. runTaskCommand
 * reports a plug-in file that is not there. ReloadTaskTypes and ReloadKeepingSelection build the
 * choice list, offering the task manager while no type exists.
 */
#include "plugin_host/task_registry.h"

#include <gtest/gtest.h>

#include "model/object_2d.h"
#include "platform/text_encoding.h"
#include "plugin_host/plugin_command.h"
#include "tests/support/test_folder.h"

using platform::RecordingMessages;
using test_support::TestFolder;
using test_support::writeFile;

namespace {

std::string registryIn(const TestFolder& dir) {
  return (dir / "torvis_tasks.ini").string();
}

TEST(TaskRegistry, SectionsInFileOrderBThenA) {
  TestFolder dir;
  writeFile(dir / "torvis_tasks.ini", "[B]\r\nSolver=b.slv\r\n[A]\r\nSolver=a.slv\r\n");
  plugin_host::TaskRegistry registry(registryIn(dir));
  EXPECT_EQ(registry.taskTypes(), (std::vector<std::string>{"B", "A"}));
  RecordingMessages messages;
  const auto choice = plugin_host::ReloadTaskTypes(registryIn(dir), messages, nullptr);
  ASSERT_TRUE(choice);
  EXPECT_EQ(choice->names, (std::vector<std::string>{"B", "A"}));
  // A fresh reload selects the first task type in file order.
  EXPECT_EQ(choice->selected, 0);
  EXPECT_TRUE(messages.entries.empty());
}

TEST(TaskRegistry, AddingAnExistingNameIsRefusedAndNothingIsWritten) {
  TestFolder dir;
  writeFile(dir / "torvis_tasks.ini",
            platform::utf8ToCp1251("[Плоская задача]\r\nSolver=planeharm.slv\r\n"));
  const std::string before = test_support::readFile(dir / "torvis_tasks.ini");
  plugin_host::TaskRegistry registry(registryIn(dir));
  RecordingMessages messages;
  // The registry is in Windows-1251, so the existing name is matched after decoding.
  EXPECT_FALSE(registry.addTaskType("Плоская задача", messages));
  ASSERT_EQ(messages.entries.size(), 1u);
  EXPECT_EQ(messages.entries[0].text, "Задача типа \"Плоская задача\" уже существует.");
  // The refused add leaves the file unchanged byte for byte.
  EXPECT_EQ(test_support::readFile(dir / "torvis_tasks.ini"), before);
  EXPECT_FALSE(registry.addTaskType("", messages));  // an empty name does nothing
  // The empty name is refused without adding a message.
  EXPECT_EQ(messages.entries.size(), 1u);
}

TEST(TaskRegistry, NewTaskTypeStartsWithThreeEmptyEntries) {
  TestFolder dir;
  plugin_host::TaskRegistry registry(registryIn(dir));
  RecordingMessages messages;
  EXPECT_TRUE(registry.addTaskType("Новая", messages));
  EXPECT_EQ(
      test_support::readFile(dir / "torvis_tasks.ini"),
      platform::utf8ToCp1251("[Новая]\r\nTriangulator=\r\nSolver=\r\nPostprocessor=\r\n\r\n"));
  registry.setValue("Новая", "Solver", "axisharm.slv");
  registry.eraseTaskType("Новая");
  // A freshly opened registry sees no task type, so the erase reached the file.
  EXPECT_TRUE(plugin_host::TaskRegistry(registryIn(dir)).taskTypes().empty());
}

TEST(TaskRegistry, KeysAreReadAtTheMomentOfTheCommand) {
  TestFolder dir;
  writeFile(dir / "torvis_tasks.ini", "[T]\r\nSolver=first.slv\r\nMultiValue=0\r\n");
  RecordingMessages messages;
  auto path = plugin_host::ResolvePlugin(registryIn(dir), "T", "Solver", "/s/", messages);
  // The result is the solvers-folder prefix joined to the registered file name.
  EXPECT_EQ(path.value_or(""), "/s/first.slv");
  EXPECT_FALSE(plugin_host::IsMultiValue(registryIn(dir), "T"));
  // Rewriting the file between calls changes both answers, so nothing from the first reading is
  // kept.
  writeFile(dir / "torvis_tasks.ini", "[T]\r\nSolver=second.slv\r\nMultiValue=1\r\n");
  path = plugin_host::ResolvePlugin(registryIn(dir), "T", "Solver", "/s/", messages);
  EXPECT_EQ(path.value_or(""), "/s/second.slv");
  EXPECT_TRUE(plugin_host::IsMultiValue(registryIn(dir), "T"));
  EXPECT_TRUE(messages.entries.empty());
}

TEST(TaskRegistry, EmptyEntriesAreReportedUnderTheTaskTypeName) {
  TestFolder dir;
  // Triangulator is present but empty and Solver is absent; both count as a wrong configuration.
  writeFile(dir / "torvis_tasks.ini", "[T]\r\nTriangulator=\r\n");
  struct Case {
    const char* key;
    const char* text;
  };
  for (const Case& c : {Case{"Triangulator", "Неправильная конфигурация триангулятора"},
                        Case{"Solver", "Неправильная конфигурация решателя"}}) {
    RecordingMessages messages;
    EXPECT_FALSE(plugin_host::ResolvePlugin(registryIn(dir), "T", c.key, "/s/", messages));
    ASSERT_EQ(messages.entries.size(), 1u);
    // The caption is the task type name.
    EXPECT_EQ(messages.entries[0].caption, "T");
    EXPECT_EQ(messages.entries[0].text, c.text);
  }
}

TEST(TaskRegistry, MissingPluginIsReportedUnderItsRegisteredName) {
  TestFolder exe;
  std::filesystem::create_directory(exe / "solvers");
  writeFile(exe / "torvis_tasks.ini", "[T]\r\nTriangulator=meshgen.slv\r\nSolver=nothing.slv\r\n");
  // The folder holds the registry and an empty solvers subfolder, so neither registered plug-in
  // file exists.
  const std::string folder = exe.path().string() + "/";
  model::Object_2D model;
  model::Object_2D* ref = &model;
  struct Case {
    const char* key;
    plugin_host::PluginEntry entry;
    const char* caption;
    const char* text;
  };
  for (const Case& c :
       {Case{"Solver", plugin_host::PluginEntry::Solve2D, "nothing.slv", "Решатель не найден"},
        Case{"Triangulator", plugin_host::PluginEntry::BuildMesh2D, "meshgen.slv",
             "Триангулятор не найден"}}) {
    RecordingMessages messages;
    EXPECT_FALSE(plugin_host::runTaskCommand(folder, "T", c.key, c.entry, &ref, messages));
    ASSERT_EQ(messages.entries.size(), 1u);
    // The caption is the registered file name and the text names the role of the plug-in.
    EXPECT_EQ(messages.entries[0].caption, c.caption);
    EXPECT_EQ(messages.entries[0].text, c.text);
  }
}

TEST(ReloadTaskTypes, NoTaskTypeAsksAndNoEndsTheProgram) {
  TestFolder dir;
  RecordingMessages messages;  // answers No
  int managerShown = 0;
  // The No answer ends the reload with no list and without showing the task manager.
  EXPECT_FALSE(plugin_host::ReloadTaskTypes(registryIn(dir), messages, [&] { ++managerShown; }));
  EXPECT_EQ(managerShown, 0);
  ASSERT_EQ(messages.entries.size(), 1u);
  EXPECT_TRUE(messages.entries[0].question);
  EXPECT_EQ(messages.entries[0].caption, "TORVIS 7");
  EXPECT_EQ(messages.entries[0].text,
            "В системе отсутсвуют описания задач. Перейти к конфигурированию решателей?");
}

TEST(ReloadTaskTypes, YesOpensTheTaskManagerUntilATaskTypeExists) {
  TestFolder dir;
  RecordingMessages messages;
  messages.answers = {true, true};
  int managerShown = 0;
  const auto choice = plugin_host::ReloadTaskTypes(registryIn(dir), messages, [&] {
    // Each Yes shows the manager once; sections appear only on the second showing, so the question
    // is asked twice before a list is returned.
    if (++managerShown == 2) writeFile(dir / "torvis_tasks.ini", "[X]\r\n[Y]\r\n");
  });
  ASSERT_TRUE(choice);
  EXPECT_EQ(managerShown, 2);
  EXPECT_EQ(choice->selectedName(), "X");
  EXPECT_EQ(messages.entries.size(), 2u);
}

TEST(ReloadTaskTypes, SelectionIsKeptByNameOrDropped) {
  TestFolder dir;
  writeFile(dir / "torvis_tasks.ini", "[B]\r\n[A]\r\n");
  RecordingMessages messages;
  auto choice = plugin_host::ReloadKeepingSelection(registryIn(dir), "A", messages, nullptr);
  ASSERT_TRUE(choice);
  // "A" is second in the file, so its index 1 is kept.
  EXPECT_EQ(choice->selected, 1);
  choice = plugin_host::ReloadKeepingSelection(registryIn(dir), "Gone", messages, nullptr);
  ASSERT_TRUE(choice);
  // A name no longer in the registry leaves nothing selected, shown as -1.
  EXPECT_EQ(choice->selected, -1);
}

}  // namespace
