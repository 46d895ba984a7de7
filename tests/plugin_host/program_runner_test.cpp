#include "plugin_host/program_runner.h"

#include <gtest/gtest.h>

#include "test_plugins.h"
#include "tests/support/test_folder.h"

using platform::RecordingMessages;
using test_support::TestFolder;
using test_support::writeScript;

namespace {

TEST(RunAndWait, ReturnsTheExitCodeOrMinusOne) {
  TestFolder dir;
  writeScript(dir / "exit3", "exit 3");
  int pumps = 0;
  platform::WaitHooks hooks;
  hooks.pumpEvents = [&] { ++pumps; };
  EXPECT_EQ(plugin_host::RunAndWait("exit3", "", dir.path().string(), 3, hooks), 3);
  EXPECT_GE(pumps, 1);
  EXPECT_EQ(plugin_host::RunAndWait("torvis_no_such_program", "", dir.path().string(), 3, hooks),
            -1);
  EXPECT_EQ(plugin_host::RunAndWait("", "", dir.path().string(), 3, hooks), -1);
}

TEST(RunAndWait, WorkingDirectoryComesBeforePath) {
  TestFolder dir;
  // A program named like a system command: the one in the folder runs.
  writeScript(dir / "ls", "pwd > where.txt; exit 7");
  EXPECT_EQ(plugin_host::RunAndWait("ls", "", dir.path().string(), 3, {}), 7);
  EXPECT_EQ(test_support::readFile(dir / "where.txt"),
            std::filesystem::canonical(dir.path()).string() + "\n");
  // A bare name not in the folder is found along PATH.
  EXPECT_EQ(plugin_host::RunAndWait("true", "", dir.path().string(), 3, {}), 0);
}

TEST(RunAndWait, ParametersAreWordsNotShellText) {
  TestFolder dir;
  writeScript(dir / "args", "printf '%s|' \"$@\" > args.txt");
  EXPECT_EQ(plugin_host::RunAndWait("args", "a;b $HOME", dir.path().string(), 3, {}), 0);
  EXPECT_EQ(test_support::readFile(dir / "args.txt"), "a;b|$HOME|");
}

TEST(RunAndWait, ClosingTheApplicationGivesUpTheWaitWith259) {
  TestFolder dir;
  writeScript(dir / "slow", "sleep 2; { echo done > done.txt; } 2>/dev/null");
  platform::WaitHooks hooks;
  int polls = 0;
  hooks.isClosing = [&] { return ++polls >= 2; };
  EXPECT_EQ(plugin_host::RunAndWait("slow", "", dir.path().string(), 3, hooks), 259);
  EXPECT_FALSE(std::filesystem::exists(dir / "done.txt"));  // still running, not stopped
}

// A bare library name is a file of the current folder (the "solvers"
// folder): a system library of that name is not loaded in its place.
TEST(CallLibraryFunction, BareNameIsNotLookedUpInTheSystemFolders) {
  TestFolder dir;
  const auto before = std::filesystem::current_path();
  std::filesystem::current_path(dir.path());
  RecordingMessages messages;
  const bool loaded = plugin_host::CallLibraryFunction("libc.so.6", "getpid", messages);
  std::filesystem::current_path(before);
  EXPECT_FALSE(loaded);
  ASSERT_EQ(messages.entries.size(), 1u);
  EXPECT_EQ(messages.entries[0].text, "Файл libc.so.6 не найден");
}

TEST(CallLibraryFunction, ReportsItsThreeMessages) {
  const std::string lib = testPlugin("postproc_library.so");
  const std::string plain = testPlugin("no_contract.slv");
  const std::string missing = testPlugin("missing.so");
  {
    RecordingMessages messages;
    EXPECT_FALSE(plugin_host::CallLibraryFunction(missing, "_POSTPROC@0", messages));
    ASSERT_EQ(messages.entries.size(), 1u);
    EXPECT_EQ(messages.entries[0].caption, "TORVIS DLL Manager");
    EXPECT_EQ(messages.entries[0].text, "Файл " + missing + " не найден");
  }
  {
    RecordingMessages messages;
    EXPECT_TRUE(plugin_host::CallLibraryFunction(plain, "_POSTPROC@0", messages));
    ASSERT_EQ(messages.entries.size(), 1u);
    EXPECT_EQ(messages.entries[0].caption, "TORVIS DLL Manager");
    EXPECT_EQ(messages.entries[0].text, "Не найдена функция \"_POSTPROC@0\" в модуле " + plain);
  }
  {
    TestFolder dir;
    const auto before = std::filesystem::current_path();
    std::filesystem::current_path(dir.path());
    ::setenv("TORVIS_TEST_POSTPROC_THROW", "1", 1);
    RecordingMessages messages;
    EXPECT_TRUE(plugin_host::CallLibraryFunction(lib, "_POSTPROC@0", messages));
    ::unsetenv("TORVIS_TEST_POSTPROC_THROW");
    std::filesystem::current_path(before);
    ASSERT_EQ(messages.entries.size(), 1u);
    EXPECT_EQ(messages.entries[0].text, "Ошибка выполнения функции \r\n_POSTPROC@0\r\n в модуле " +
                                            lib + "\r\nПинайте автора модуля! :)");
  }
}

}  // namespace
