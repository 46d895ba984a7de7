/*
 * Tests the case-insensitive file helpers: findCaseless returns the name as it is stored on disk,
 * or a false result when nothing matches. removeCaseVariants deletes every spelling including the
 * exact one, while removeOtherCaseVariants keeps the exact one.
 */
#include "platform/caseless_file.h"

#include <gtest/gtest.h>

#include <fstream>

#include "tests/support/test_folder.h"

namespace fs = std::filesystem;

// dir is declared after folder_ so that folder_ is constructed before its path is copied, and
// touch writes one byte into that folder.
class CaselessFile : public ::testing::Test {
 protected:
  void touch(const std::string& name) { std::ofstream(dir / name) << "x"; }
  test_support::TestFolder folder_;
  fs::path dir = folder_.path();
};

TEST_F(CaselessFile, FindsFileWhateverItsCase) {
  touch("DATA19.TXT");
  auto found = platform::findCaseless(dir, "data19.txt");
  ASSERT_TRUE(found);
  EXPECT_EQ(found->filename(), "DATA19.TXT");
  EXPECT_FALSE(platform::findCaseless(dir, "data20.txt"));
}

TEST_F(CaselessFile, WriterRemovesEveryCaseVariant) {
  touch("Deform.txt");
  touch("DEFORM.TXT");
  touch("other.txt");
  platform::removeCaseVariants(dir / "deform.txt");
  EXPECT_FALSE(fs::exists(dir / "Deform.txt"));
  EXPECT_FALSE(fs::exists(dir / "DEFORM.TXT"));
  EXPECT_TRUE(fs::exists(dir / "other.txt"));
}

TEST_F(CaselessFile, WriterBeforeAMoveKeepsTheExactName) {
  touch("Deform.txt");
  touch("DEFORM.TXT");
  touch("deform.txt");
  platform::removeOtherCaseVariants(dir / "deform.txt");
  EXPECT_FALSE(fs::exists(dir / "Deform.txt"));
  EXPECT_FALSE(fs::exists(dir / "DEFORM.TXT"));
  EXPECT_TRUE(fs::exists(dir / "deform.txt"));
}
