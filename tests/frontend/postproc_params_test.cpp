// The post-processor parameters dialog and the selection files it writes.
#include "frontend/postproc_params.h"

#include <gtest/gtest.h>

#include <QListWidget>
#include <filesystem>
#include <fstream>
#include <sstream>

#include "qt_test_app.h"
#include "tests/support/test_folder.h"

namespace {

namespace fs = std::filesystem;

// Reads the whole file through its stream buffer; a file that cannot be opened yields an empty
// string, so the comparison simply fails.
std::string readFile(const fs::path& path) {
  std::ifstream in(path);
  std::stringstream s;
  s << in.rdbuf();
  return s.str();
}

struct Folder {
  test_support::TestFolder scratch{"ppparams"};
  fs::path dir = scratch.path();
  Folder() { fs::create_directories(dir / "solvers"); }
};

// Each number right-aligned in 5 characters, one per line.
std::string lines(std::initializer_list<int> numbers) {
  std::string text;
  for (int n : numbers) {
    std::string field = std::to_string(n);
    // Pads on the left to width 5, so 12 becomes "   12\n".
    text += std::string(5 - field.size(), ' ') + field + "\n";
  }
  return text;
}

// Drops carriage returns so that files written with CRLF line ends compare equal to the LF text
// built by lines().
std::string normalised(std::string text) {
  std::erase(text, '\r');
  return text;
}

// Each file holds a count followed by the codes: the unchanged dialog writes nodal {0} and element
// {0, 1, 2}.
TEST(PostProcParams, OkWithoutChangesWritesTheFixedGroups) {
  Folder f;
  frontend::TPostProcParams dialog(f.dir.string() + "/");
  ASSERT_EQ(dialog.NodeOptions->count(), 8);
  ASSERT_EQ(dialog.ElemOptions->count(), 6);
  dialog.writeFiles();
  EXPECT_EQ(normalised(readFile(f.dir / "solvers" / "MASKAU.TXT")), lines({1, 0}));
  EXPECT_EQ(normalised(readFile(f.dir / "solvers" / "MASKAE.TXT")), lines({3, 0, 1, 2}));
}

// Nodal item 3 adds code 1, giving count 2; element item 5 adds code 5, giving count 4.
TEST(PostProcParams, TickingTheFourthNodalItemAddsCodeOne) {
  Folder f;
  frontend::TPostProcParams dialog(f.dir.string() + "/");
  dialog.NodeOptions->item(3)->setCheckState(Qt::Checked);
  dialog.ElemOptions->item(5)->setCheckState(Qt::Checked);
  dialog.writeFiles();
  EXPECT_EQ(normalised(readFile(f.dir / "solvers" / "MASKAU.TXT")), lines({2, 0, 1}));
  EXPECT_EQ(normalised(readFile(f.dir / "solvers" / "MASKAE.TXT")), lines({4, 0, 1, 2, 5}));
}

// Nodal flags set at indices 0, 1, 2, 5 and 7 give codes 0, 3 and 5, while element flags at 0 to 3
// give codes 0 to 3.
TEST(PostProcParams, CodesFromTheIncludedItems) {
  EXPECT_EQ(frontend::nodalSelectionCodes({true, true, true, false, false, true, false, true}),
            (std::vector<int>{0, 3, 5}));
  EXPECT_EQ(frontend::elementSelectionCodes({true, true, true, true, false, false}),
            (std::vector<int>{0, 1, 2, 3}));
}

}  // namespace
