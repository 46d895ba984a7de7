/*
 * Tests the program and library launchers. RunAndWait starts a program in a given folder, looking
 * there before PATH. It passes its parameter text split at spaces with no shell, calls the pump
 * hook while waiting and returns the exit code. It returns -1 when nothing starts, or 259 once the
 * application closes and the program and what it started are ended. runProgram reports whether a
 * run exited, was signalled or could not start, and can send its output to files.
 * CallLibraryFunction loads a library and calls a named function, reporting each failure.
 */
#include "plugin_host/program_runner.h"

#include <gtest/gtest.h>
#include <signal.h>

#include <chrono>
#include <fstream>
#include <thread>

#include "test_plugins.h"
#include "tests/support/program_run.h"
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
  // pumpEvents runs during the wait, at least once even for a program that exits at once.
  EXPECT_EQ(plugin_host::RunAndWait("exit3", "", dir.path().string(), 3, hooks), 3);
  EXPECT_GE(pumps, 1);
  // A name found nowhere, and an empty name, both give -1 instead of an exit code.
  EXPECT_EQ(plugin_host::RunAndWait("torvis_no_such_program", "", dir.path().string(), 3, hooks),
            -1);
  EXPECT_EQ(plugin_host::RunAndWait("", "", dir.path().string(), 3, hooks), -1);
}

TEST(RunAndWait, WorkingDirectoryComesBeforePath) {
  TestFolder dir;
  // A program named like a system command: the one in the folder runs.
  writeScript(dir / "ls", "pwd > where.txt; exit 7");
  EXPECT_EQ(plugin_host::RunAndWait("ls", "", dir.path().string(), 3, {}), 7);
  // where.txt proves the folder was the working directory; it is compared in canonical form, which
  // is how pwd prints it.
  EXPECT_EQ(test_support::readFile(dir / "where.txt"),
            std::filesystem::canonical(dir.path()).string() + "\n");
  // A bare name not in the folder is found along PATH.
  EXPECT_EQ(plugin_host::RunAndWait("true", "", dir.path().string(), 3, {}), 0);
}

TEST(RunAndWait, ParametersAreWordsNotShellText) {
  TestFolder dir;
  writeScript(dir / "args", "printf '%s|' \"$@\" > args.txt");
  EXPECT_EQ(plugin_host::RunAndWait("args", "a;b $HOME", dir.path().string(), 3, {}), 0);
  // Splitting happens only at the space: the ';' stays inside the first word and $HOME is not
  // expanded.
  EXPECT_EQ(test_support::readFile(dir / "args.txt"), "a;b|$HOME|");
}

// Closing the application while a program runs ends the program and what
// it started (a stubborn one by SIGKILL), instead of leaving them running.
TEST(RunAndWait, ClosingTheApplicationEndsTheProgramAndReturns259) {
  TestFolder dir;
  writeScript(dir / "slow",
              "trap '' TERM; sleep 30 & echo $! > grandchild.pid; echo $$ > child.pid; sleep 30");
  platform::WaitHooks hooks;
  hooks.endGrace = std::chrono::milliseconds(300);
  // Closing starts only after child.pid exists, which the script writes after grandchild.pid, so
  // both ids are on disk.
  hooks.isClosing = [&] { return std::filesystem::exists(dir / "child.pid"); };
  EXPECT_EQ(plugin_host::RunAndWait("slow", "", dir.path().string(), 3, hooks), 259);
  int child = 0, grandchild = 0;
  std::ifstream(dir / "child.pid") >> child;
  std::ifstream(dir / "grandchild.pid") >> grandchild;
  ASSERT_GT(child, 0);
  ASSERT_GT(grandchild, 0);
  EXPECT_TRUE(test_support::processEnded(child));
  // The group's last members may take a moment to go once killed.
  for (int i = 0; i < 100 && !test_support::processEnded(grandchild); ++i)
    std::this_thread::sleep_for(std::chrono::milliseconds(10));
  EXPECT_TRUE(test_support::processEnded(grandchild));
}

TEST(RunProgram, TellsHowTheProgramEnded) {
  TestFolder dir;
  // The script kills itself with SIGSEGV, so the end is reported as that signal rather than an
  // exit code.
  writeScript(dir / "crash", "kill -SEGV $$");
  writeScript(dir / "talk", "echo to-output; echo to-error >&2; exit 4");
  const std::string folder = dir.path().string();
  using Kind = platform::ProgramEnd::Kind;
  const platform::ProgramEnd crash = platform::runProgram("crash", "", folder, {});
  EXPECT_EQ(crash.kind, Kind::Signalled);
  EXPECT_EQ(crash.signal, SIGSEGV);
  EXPECT_EQ(platform::runProgram("torvis_no_such_program", "", folder, {}).kind,
            Kind::CannotStart);
  platform::WaitHooks hooks;
  // Each hook names a file that receives one output stream, kept apart from the other.
  hooks.standardOutput = (dir / "out.txt").string();
  hooks.errorOutput = (dir / "err.txt").string();
  const platform::ProgramEnd talk = platform::runProgram("talk", "", folder, hooks);
  EXPECT_EQ(talk.kind, Kind::Exited);
  EXPECT_EQ(talk.code, 4);
  EXPECT_EQ(test_support::readFile(dir / "out.txt"), "to-output\n");
  EXPECT_EQ(test_support::readFile(dir / "err.txt"), "to-error\n");
}

// A bare library name is a file of the current folder (the "solvers"
// folder): a system library of that name is not loaded in its place.
TEST(CallLibraryFunction, BareNameIsNotLookedUpInTheSystemFolders) {
  TestFolder dir;
  const auto before = std::filesystem::current_path();
  std::filesystem::current_path(dir.path());
  RecordingMessages messages;
  // libc.so.6 is not in the empty current folder, so loading fails instead of finding the system
  // copy.
  const bool loaded = plugin_host::CallLibraryFunction("libc.so.6", "getpid", messages);
  std::filesystem::current_path(before);
  EXPECT_FALSE(loaded);
  ASSERT_EQ(messages.entries.size(), 1u);
  EXPECT_EQ(messages.entries[0].text, "Файл libc.so.6 не найден");
}

TEST(CallLibraryFunction, ReportsItsThreeMessages) {
  // A library that cannot be found returns false; one without the function, or whose function
  // throws, returns true with one message.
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
    // The library writes its files into the current folder, so a temporary folder is used and the
    // old one put back.
    std::filesystem::current_path(dir.path());
    ::setenv("TORVIS_TEST_POSTPROC_THROW", "1", 1);
    RecordingMessages messages;
    // The thrown exception is caught and reported in CRLF-separated text naming the function and
    // the library.
    EXPECT_TRUE(plugin_host::CallLibraryFunction(lib, "_POSTPROC@0", messages));
    ::unsetenv("TORVIS_TEST_POSTPROC_THROW");
    std::filesystem::current_path(before);
    ASSERT_EQ(messages.entries.size(), 1u);
    EXPECT_EQ(messages.entries[0].text, "Ошибка выполнения функции \r\n_POSTPROC@0\r\n в модуле " +
                                            lib + "\r\nПинайте автора модуля! :)");
  }
}

}  // namespace
