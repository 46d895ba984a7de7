// The deck's line layouts against hand-written lines.
#include "exchange/deck_lines.h"

#include <gtest/gtest.h>

#include <stdexcept>

using namespace exchange;

TEST(DeckLines, MeshFilesTakeTheWideFormPastFiveColumns) {
  EXPECT_FALSE(isWideMesh(99999, 99999, 99999));
  EXPECT_TRUE(isWideMesh(100000, 5, 5));
  EXPECT_TRUE(isWideMesh(5, 100000, 5));
  EXPECT_TRUE(isWideMesh(5, 5, 100000));

  EXPECT_EQ(countLine(42, false), "42");
  EXPECT_EQ(countLine(42, false, true), "   42");
  EXPECT_EQ(countLine(42, true), "        42");
  EXPECT_EQ(countLine(123456, true), "    123456");

  EXPECT_EQ(meshFieldsLine({1, 2, 0, 3}, false), "    1    2    0    3");
  EXPECT_EQ(meshFieldsLine({99999, 1, 0, 0}, false), "99999    1    0    0");
  EXPECT_EQ(meshFieldsLine({123456, 7, 0, 1}, true), "    123456         7         0         1");
}

TEST(DeckLines, RealLines) {
  EXPECT_EQ(coordinateLine(0.5L, -2.0L),
            " 5.00000000000000E-01 -2.00000000000000E+00  0.00000000000000E+00");
  const long double row[] = {1.0L, 0.0L, -1e-9L};
  EXPECT_EQ(matrixRowLine(row, 3),
            " 1.00000000000000E+00  0.00000000000000E+00 -1.00000000000000E-09 ");
  EXPECT_EQ(nodeValuesLine({1, 0, 0, 0, 1, 0}),
            " 1.00000000000000E+00  0.00000000000000E+00  0.00000000000000E+00"
            "  0.00000000000000E+00  1.00000000000000E+00  0.00000000000000E+00");
  const std::string zero = " 0.00000000000000E+00";
  std::string expected;
  for (int k = 0; k < 11; ++k) expected += zero + " ";
  expected.replace(0, 21, " 2.50000000000000E+00");
  expected += "-1.00000000000000E+00" + zero + " " + zero;
  EXPECT_EQ(edgeValuesLine({2.5L, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, -1.0L}), expected);
  EXPECT_THROW(coordinateLine(1e100L, 0), std::range_error);
}

TEST(DeckLines, IntegerAndFlagLines) {
  EXPECT_EQ(dofKindsLine({true, true, false, true, false, false}), " T T F T F F");
  EXPECT_EQ(nodeConditionLine(12, {1, 0, 2, 0}), "   12     1     0     2     0");
  EXPECT_EQ(edgeConditionLine({1, 2, 1, 0, 0, 2, 0, 0, 0}),
            "    1    2    1    0    0    2    0    0    0");
  EXPECT_EQ(edgeConditionLine({123456, 2, 0, 1, 1, 0, 1, 1, 1}),
            "123456    2    0    1    1    0    1    1    1");
}

TEST(DeckLines, ConditionFilesTakeTheWideFormPastFiveColumns) {
  EXPECT_FALSE(needsWideForm(99999));
  EXPECT_TRUE(needsWideForm(100000));
  EXPECT_FALSE(isWideMesh(5, 5, 5, 99999));
  EXPECT_TRUE(isWideMesh(5, 5, 5, 100000));  // a mesh edge names geometry edge 100,000

  EXPECT_EQ(integerField(7, false), "    7");
  EXPECT_EQ(integerField(7, true), "         7");
  EXPECT_EQ(nodeConditionLine(100000, {1, 0, 2, 0}, true),
            "    100000          1          0          2          0");
  EXPECT_EQ(edgeConditionLine({99999, 100000, 3, 1, 0, 2, 0, 1, 0}, true),
            "     99999    100000         3         1         0         2         0         1"
            "         0");
}
