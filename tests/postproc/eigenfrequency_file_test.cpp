// The eigenfrequency list and mode-shape files read by the program itself.
#include "postproc/eigenfrequency_file.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>

#include "tests/support/test_folder.h"

namespace {

namespace fs = std::filesystem;

// Owns a temporary folder for one test and writes named files into it, returning the full path of
// each.
struct TempDir {
  test_support::TestFolder folder;
  fs::path dir;
  explicit TempDir(const std::string& name) : folder("postproc_" + name), dir(folder.path()) {}
  std::string write(const std::string& name, const std::string& text) const {
    std::ofstream(dir / name) << text;
    return (dir / name).string();
  }
};

// Five significant digits and a signed three-digit exponent: 12345.678901234 rounds to
// 1.2346E+004.
TEST(Eigenvalues, FormattedWithFiveDigitsAndThreeDigitExponent) {
  const struct {
    double value;
    const char* text;
  } cases[] = {{12345.678901234, "1.2346E+004"},
               {0.5, "5.0000E-001"},
               {1.0e120, "1.0000E+120"},
               {-2.5e-7, "-2.5000E-007"}};
  for (const auto& c : cases) EXPECT_EQ(postproc::formatEigenvalue(c.value), c.text);
}

TEST(Eigenvalues, FortranDExponentInEitherCase) {
  TempDir t("freq");
  const std::string path =
      t.write("DATA1000.TXT", "  0.12345678901234D+05\n  0.22000000000000d+06\n 0.5E+01\n");
  // The file is written as DATA1000.TXT and opened as data1000.txt, so the name is matched without
  // regard to case.
  const auto items = postproc::ReadEigenfrequencies((t.dir / "data1000.txt").string());
  ASSERT_EQ(items.size(), 3u);
  // Each item is the 1-based position, ") " and the formatted value; D and d exponents are read
  // like E.
  EXPECT_EQ(items[0], "1) 1.2346E+004");
  EXPECT_EQ(items[1], "2) 2.2000E+005");
  EXPECT_EQ(items[2], "3) 5.0000E+000");
}

TEST(Eigenvalues, MissingFileOrNonNumberEndsTheList) {
  TempDir t("freq2");
  EXPECT_TRUE(postproc::ReadEigenfrequencies((t.dir / "none.txt").string()).empty());
  const std::string path = t.write("data1000.txt", " 0.1D+01\n garbage\n 0.2D+01\n");
  // Reading stops at the first line that is not a number, so the value after "garbage" is lost.
  EXPECT_EQ(postproc::ReadEigenfrequencies(path).size(), 1u);
}

TEST(Eigenvalues, OnlyDecimalNumbersAreRead) {
  // Texts the C library would also take for numbers end the list here.
  TempDir t("freq3");
  // Infinity, NaN, hexadecimal, out-of-range, two numbers on one line, a blank line and an empty
  // line each end the list after the first value.
  for (const char* second : {" inf", " nan", " 0x1p3", " 1.0E+999", " 1.0 2.0", " ", ""}) {
    const std::string path =
        t.write("data1000.txt", std::string(" 0.1D+01\n") + second + "\n 0.2D+01\n");
    const auto items = postproc::ReadEigenfrequencies(path);
    ASSERT_EQ(items.size(), 1u) << '"' << second << '"';
    EXPECT_EQ(items[0], "1) 1.0000E+000");
  }
  // A sign, a missing integer part and a missing fraction part are all accepted.
  const std::string path = t.write("data1000.txt", "+.5D+01\n-2.\n");
  const auto items = postproc::ReadEigenfrequencies(path);
  ASSERT_EQ(items.size(), 2u);
  EXPECT_EQ(items[0], "1) 5.0000E+000");
  EXPECT_EQ(items[1], "2) -2.0000E+000");
}

TEST(Eigenvalues, AnEndlessLineEndsTheListWithoutBeingHeld) {
  TempDir t("freq4");
  const std::string path =
      t.write("data1000.txt", " 0.1D+01\n" + std::string(3u << 20, '7') + "\n 0.2D+01\n");
  const auto items = postproc::ReadEigenfrequencies(path);
  ASSERT_EQ(items.size(), 1u);
  EXPECT_EQ(items[0], "1) 1.0000E+000");
}

TEST(ModeShape, AnEndlessLineIsAReadError) {
  TempDir t("modes2");
  const std::string path = t.write(
      "deformF.txt", "2\n    1 1.0 2.0 3.0\n    2 4.0 5.0 6.0" + std::string(3u << 20, ' ') + "\n");
  model::Object_2D m;
  // Record 0 is the placeholder; records 1 and 2 take the mode-shape rows.
  for (int i = 0; i < 3; ++i) m.Nodes.append(std::make_unique<model::VertexRecord>());
  // The second node's line carries 3 MiB of trailing spaces, so the read fails after node 1 was
  // stored.
  EXPECT_FALSE(postproc::ReadModeShape(path, 1, m));
  EXPECT_DOUBLE_EQ(m.Nodes.get(1)->Results[2], 2.0) << "values stored before the error stay";
  EXPECT_DOUBLE_EQ(m.Nodes.get(2)->Results[1], 0.0);
}

TEST(ModeShape, PicksTheBlockAndDropsExtraNodes) {
  TempDir t("modes");
  // Each block is a node count followed by that many rows of node number and three values; blocks
  // are counted from 1.
  const std::string path = t.write("DEFORMF.TXT",
                                   "2\n    1 1.0 2.0 3.0\n    2 4.0 5.0 6.0\n"
                                   "3\n    1 0.1 0.2 0.3\n    2 0.4 0.5 0.6\n    3 9.0 9.0 9.0\n"
                                   "1\n    1 7.0 8.0 9.0\n");
  model::Object_2D m;
  for (int i = 0; i < 3; ++i)
    m.Nodes.append(std::make_unique<model::VertexRecord>());  // slots 0..2
  // Block 2 has three rows but the model only two nodes, so row 3 is dropped.
  ASSERT_TRUE(postproc::ReadModeShape((t.dir / "deformF.txt").string(), 2, m));
  EXPECT_DOUBLE_EQ(m.Nodes.get(1)->Results[1], 0.1);
  EXPECT_DOUBLE_EQ(m.Nodes.get(2)->Results[3], 0.6);
  EXPECT_DOUBLE_EQ(m.Nodes.get(0)->Results[1], 0.0) << "the placeholder is not a node";
  ASSERT_TRUE(postproc::ReadModeShape(path, 3, m));
  EXPECT_DOUBLE_EQ(m.Nodes.get(1)->Results[2], 8.0);
  // Position 4 is past the last block, so the call fails and the values from block 3 remain.
  EXPECT_FALSE(postproc::ReadModeShape(path, 4, m)) << "fewer blocks than the position";
  EXPECT_DOUBLE_EQ(m.Nodes.get(1)->Results[2], 8.0);
}

}  // namespace
