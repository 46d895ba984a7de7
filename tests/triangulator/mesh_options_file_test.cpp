// The settings file: defaults, a round trip, and values that are refused.
#include "triangulator/mesh_options_file.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <string>

#include "tests/support/test_folder.h"

namespace mesher {
namespace {

namespace fs = std::filesystem;

// Each test gets its own scratch folder; folder_ is declared after scratch_ so that it is set from
// a folder that already exists.
class OptionsFile : public ::testing::Test {
 protected:
  std::string path() const { return (folder_ / kOptionsFileName).string(); }
  // Binary mode writes the "\r\n" line ends byte for byte instead of letting the stream translate
  // them.
  void write(const std::string& text) const { std::ofstream(path(), std::ios::binary) << text; }
  test_support::TestFolder scratch_;
  fs::path folder_ = scratch_.path();
};

TEST_F(OptionsFile, MissingFileGivesTheDefaults) {
  const OptionsRead read = readMeshOptions(path());
  EXPECT_TRUE(read.problem.empty());
  EXPECT_EQ(read.options.defaultMaxArea, 0);
  EXPECT_EQ(read.options.minAngleDeg, 20.7);
}

TEST_F(OptionsFile, WrittenValuesReadBack) {
  MeshOptions options;
  options.defaultMaxArea = 0.125;
  options.minAngleDeg = 28.5;
  writeMeshOptions(path(), options);
  const OptionsRead read = readMeshOptions(path());
  EXPECT_TRUE(read.problem.empty()) << read.problem;
  EXPECT_EQ(read.options.defaultMaxArea, 0.125);
  EXPECT_EQ(read.options.minAngleDeg, 28.5);
}

// Each refusal must quote the offending key=value line and the file's path, and defaultMaxArea
// must stay 0 even when only MinAngle is bad; "20,5" is refused because the decimal separator is a
// comma.
TEST_F(OptionsFile, BadValuesAreReportedAndReplacedByDefaults) {
  struct Case {
    const char* text;
    const char* key;
  } cases[] = {
      {"[Triangulator]\r\nDefaultMaxArea=abc\r\nMinAngle=25\r\n", "DefaultMaxArea=abc"},
      {"[Triangulator]\r\nMinAngle=60\r\n", "MinAngle=60"},
      {"[Triangulator]\r\nMinAngle=nan\r\n", "MinAngle=nan"},
      {"[Triangulator]\r\nMinAngle=20,5\r\n", "MinAngle=20,5"},
  };
  for (const Case& c : cases) {
    write(c.text);
    const OptionsRead read = readMeshOptions(path());
    EXPECT_NE(read.problem.find(c.key), std::string::npos) << read.problem;
    EXPECT_NE(read.problem.find(path()), std::string::npos) << read.problem;
    EXPECT_EQ(read.options.defaultMaxArea, 0) << c.text;
  }
  // A refused MinAngle falls back to the default angle and not to the refused value.
  write("[Triangulator]\r\nMinAngle=60\r\n");
  EXPECT_EQ(readMeshOptions(path()).options.minAngleDeg, 20.7);
}

}  // namespace
}  // namespace mesher
