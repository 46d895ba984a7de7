// torvis-batch under faults: told to end while a solver program runs, and
// a results disk that fills up. Whatever happens, no solver program is left
// running, the solvers folder is released, and the results folder holds
// one complete set of results.
#include <fcntl.h>
#include <gtest/gtest.h>
#include <signal.h>
#include <spawn.h>
#include <sys/file.h>
#include <sys/wait.h>
#include <unistd.h>

#include <algorithm>
#include <chrono>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <string>
#include <thread>
#include <vector>

#include "program_folder.h"
#include "tests/support/program_run.h"

namespace batch_test {
namespace {

namespace fs = std::filesystem;
using namespace std::chrono_literals;
using test_support::processEnded;

/// Waits up to `limit` for `path` to hold a number; 0 when it never does.
pid_t waitForPid(const fs::path& path, std::chrono::seconds limit) {
  const auto deadline = std::chrono::steady_clock::now() + limit;
  while (std::chrono::steady_clock::now() < deadline) {
    std::ifstream in(path);
    pid_t pid = 0;
    if (in >> pid && pid > 0) return pid;
    std::this_thread::sleep_for(20ms);
  }
  return 0;
}


bool lockIsFree(const ProgramFolder& folder) {
  const int fd = ::open((folder.solvers() / "torvis-batch.lock").c_str(), O_RDWR | O_CREAT, 0644);
  const bool free = fd >= 0 && ::flock(fd, LOCK_EX | LOCK_NB) == 0;
  if (fd >= 0) ::close(fd);
  return free;
}

struct TerminationCase {
  const char* name;
  bool shared;  ///< in the shared solvers folder (locked) or a private run folder
};

class BatchTermination : public ::testing::TestWithParam<TerminationCase> {};

TEST_P(BatchTermination, SigtermEndsTheSolverProgramAndReleasesTheFolder) {
  REQUIRE_BUILT("torvis-batch", "solvers/meshgen.slv", "solvers/axisstatic.slv",
                "solvers/static_axis", "examples/disc.sdo");
  const bool shared = GetParam().shared;
  const ProgramFolder folder(kDist);
  pinStaticParameters(folder);
  // A stand-in solver that ignores SIGTERM (so must be killed) and starts a
  // program of its own, as a long solve would run for minutes.
  const fs::path program = folder.solvers() / "static_axis";
  fs::rename(program, folder.path() / "static_axis.real");
  writeText(program,
            "#!/bin/sh\ntrap '' TERM\nsleep 300 &\necho $! > grandchild.pid\n"
            "echo $$ > child.pid\nsleep 300\n");
  fs::permissions(program, fs::perms::owner_all);

  std::vector<std::string> arguments = {"examples/disc.sdo", "--task", kStaticAxis};
  if (shared)
    arguments.push_back("--shared-solvers");
  else
    arguments.insert(arguments.end(), {"--workdir", "work"});
  const fs::path work = shared ? folder.solvers() : folder.path() / "work";
  const pid_t batch = folder.start(arguments, "batch.err");
  ASSERT_GT(batch, 0);
  const pid_t child = waitForPid(work / "child.pid", 120s);
  const pid_t grandchild = waitForPid(work / "grandchild.pid", 10s);
  ASSERT_GT(child, 0) << readText(folder.path() / "batch.err");
  ASSERT_GT(grandchild, 0);
  if (shared) { EXPECT_FALSE(lockIsFree(folder)) << "the run holds the solvers folder"; }

  ASSERT_EQ(::kill(batch, SIGTERM), 0);
  int status = 0;
  ASSERT_EQ(::waitpid(batch, &status, 0), batch);
  EXPECT_TRUE(WIFSIGNALED(status) && WTERMSIG(status) == SIGTERM) << status;
  EXPECT_TRUE(processEnded(child)) << "the solver program is left running";
  EXPECT_TRUE(processEnded(grandchild)) << "what the solver program started is left running";
  EXPECT_TRUE(lockIsFree(folder));
  EXPECT_NE(readText(folder.path() / "batch.err").find("прервано сигналом 15"), std::string::npos);

  // The folder serves the next run at once.
  fs::remove(program);
  fs::rename(folder.path() / "static_axis.real", program);
  arguments.insert(arguments.end(), {"--out", "res"});
  const auto again = folder.batch(arguments);
  EXPECT_EQ(again.exitCode, 0) << again.err;
}

INSTANTIATE_TEST_SUITE_P(Folders, BatchTermination,
                         ::testing::Values(TerminationCase{"shared", true},
                                           TerminationCase{"private", false}),
                         [](const auto& info) { return std::string(info.param.name); });

TEST(BatchTermination, SigtermToAStudyEndsItsRowsAndTheirSolverPrograms) {
  REQUIRE_BUILT("torvis-batch", "solvers/meshgen.slv", "solvers/axisstatic.slv",
                "solvers/static_axis", "examples/disc.sdo");
  const ProgramFolder folder(kDist);
  pinStaticParameters(folder);
  const fs::path pids = folder.path() / "solver.pids";
  const fs::path program = folder.solvers() / "static_axis";
  fs::remove(program);
  writeText(program, "#!/bin/sh\necho $$ >> '" + pids.string() + "'\nsleep 300\n");
  fs::permissions(program, fs::perms::owner_all);
  writeText(folder.path() / "two.csv", "model,task\nexamples/disc.sdo," + kStaticAxis +
                                           "\nexamples/disc.sdo," + kStaticAxis + "\n");

  const pid_t study = folder.start({"--study", "two.csv", "--jobs", "2"}, "study.err");
  ASSERT_GT(study, 0);
  // Both rows' solver programs run.
  std::vector<pid_t> solvers;
  for (int wait = 0; wait < 6000 && solvers.size() < 2; ++wait) {
    std::this_thread::sleep_for(20ms);
    solvers.clear();
    std::ifstream in(pids);
    for (pid_t pid = 0; in >> pid;) solvers.push_back(pid);
  }
  ASSERT_EQ(solvers.size(), 2u) << readText(folder.path() / "study.err");

  ASSERT_EQ(::kill(study, SIGTERM), 0);
  int status = 0;
  ASSERT_EQ(::waitpid(study, &status, 0), study);
  EXPECT_TRUE(WIFSIGNALED(status) && WTERMSIG(status) == SIGTERM) << status;
  for (pid_t pid : solvers) EXPECT_TRUE(processEnded(pid)) << "a row's solver program is left";
  EXPECT_NE(readText(folder.path() / "study.err").find("прервано сигналом 15"), std::string::npos);
}

/// A file system of `size` mounted at `where` for the test's lifetime.
class SmallDisk {
 public:
  SmallDisk(const fs::path& where, const std::string& size) : where_(where) {
    fs::create_directories(where);
    const std::string command =
        "mount -t tmpfs -o size=" + size + " torvis_test " + where.string() + " 2>/dev/null";
    mounted_ = std::system(command.c_str()) == 0;
  }
  ~SmallDisk() {
    if (mounted_) std::system(("umount " + where_.string()).c_str());
  }
  bool mounted() const { return mounted_; }

 private:
  fs::path where_;
  bool mounted_ = false;
};

/// Fills the file system of `folder` up to `leave` free bytes or fewer.
void fillUp(const fs::path& folder, std::size_t leave) {
  std::ofstream filler(folder / "filler", std::ios::binary);
  const std::string block(4096, 'x');
  while (filler.write(block.data(), static_cast<std::streamsize>(block.size())) && filler.flush()) {
  }
  filler.close();
  fs::resize_file(folder / "filler", fs::file_size(folder / "filler") - leave);
}

TEST(BatchResults, FullDiskKeepsTheEarlierSetWhole) {
  REQUIRE_BUILT("torvis-batch", "solvers/meshgen.slv", "solvers/axisstatic.slv",
                "solvers/static_axis", "examples/disc.sdo");
  const ProgramFolder folder(kDist);
  pinStaticParameters(folder);
  const fs::path res = folder.path() / "res";
  const SmallDisk disk(res, "8m");
  if (!disk.mounted()) GTEST_SKIP() << "a small file system cannot be mounted here";

  // The run works elsewhere: only the results meet the full disk.
  const std::vector<std::string> arguments = {"examples/disc.sdo", "--task", kStaticAxis,
                                              "--out",            "res",    "--workdir",
                                              "work"};
  const auto first = folder.batch(arguments);
  ASSERT_EQ(first.exitCode, 0) << first.err;
  const std::string vtk = readText(res / "disc.vtk");
  const std::string csv = readText(res / "disc.csv");
  ASSERT_FALSE(vtk.empty());

  fillUp(res, 16 * 1024);  // room for a part of the new set, not all of it
  const auto second = folder.batch(arguments);
  EXPECT_EQ(second.exitCode, 1);
  EXPECT_NE(lastLine(second.err).find("на диске не осталось места"), std::string::npos)
      << second.err;
  EXPECT_EQ(readText(res / "disc.vtk"), vtk) << "the earlier result is lost or truncated";
  EXPECT_EQ(readText(res / "disc.csv"), csv);
  std::vector<std::string> names;
  for (const auto& entry : fs::directory_iterator(res)) names.push_back(entry.path().filename());
  std::sort(names.begin(), names.end());
  EXPECT_EQ(names, (std::vector<std::string>{"disc.csv", "disc.vtk", "filler"}))
      << "no partial file is left behind";
}

TEST(BatchResults, UnwritableResultsFolderIsRefusedBeforeSolving) {
  REQUIRE_BUILT("torvis-batch", "solvers/meshgen.slv", "examples/disc.sdo");
  const ProgramFolder folder(kDist);
  writeText(folder.path() / "plain_file", "not a folder\n");
  const auto run =
      folder.batch({"examples/disc.sdo", "--task", kStaticAxis, "--out", "plain_file/res"});
  EXPECT_EQ(run.exitCode, 1);
  EXPECT_NE(lastLine(run.err).find("plain_file/res"), std::string::npos) << run.err;
  EXPECT_EQ(run.err.find("построение разбиения"), std::string::npos)
      << "the model was meshed before the folder was checked";
}

}  // namespace
}  // namespace batch_test
