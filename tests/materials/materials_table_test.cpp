// The reader of the readable materials table.
#include "materials/materials_table.h"

#include <gtest/gtest.h>

#include <sstream>

#include "platform/io_error.h"

using materials::MaterialRecord;

namespace {
// The name passed here appears only in error reports, which the malformed-table test checks.
std::vector<MaterialRecord> readText(const std::string& text) {
  std::istringstream in(text);
  return materials::readMaterialsTable(in, "table.txt");
}
}  // namespace

// Each [name] section starts a record; text after # is dropped; cIJ and epsIJ also fill the
// mirrored entry.
TEST(MaterialsTable, ReadsNamesTypesAndSymmetricEntries) {
  const auto records = readText(
      "# comment\n"
      "[Кварц] # trailing comment\n"
      "source = somebody (1900)\n"
      "type = 1\n"
      "density = 2650\n"
      "c14 = -1.8e10\n"
      "e21 = 0.5\n"
      "epsr11 = 4.5\n"
      "eps23 = 1e-12\n"
      "\n"
      "[Empty]\n"
      "source = none\n"
      "type = 4\n");
  ASSERT_EQ(records.size(), 2u);
  const MaterialRecord& q = records[0];
  EXPECT_EQ(q.Name, "Кварц");
  EXPECT_EQ(q.MaterialType, 1);
  EXPECT_EQ(q.Density, 2650);
  EXPECT_EQ(q.c(0, 3), -1.8e10);
  EXPECT_EQ(q.c(3, 0), -1.8e10);
  EXPECT_EQ(q.C[6 * 3 + 0], -1.8e10);  // row 0, column 3 at position 6c + r
  EXPECT_EQ(q.e(1, 0), 0.5);
  EXPECT_EQ(q.E[3 * 0 + 1], 0.5);
  // epsr entries are relative and are multiplied by 8.854187817e-12, while eps entries are stored
  // as given.
  EXPECT_DOUBLE_EQ(q.eps(0, 0), 4.5 * 8.854187817e-12);
  EXPECT_EQ(q.eps(1, 1), 0.0);  // eps given: the blank identity is gone
  EXPECT_EQ(q.eps(1, 2), 1e-12);
  EXPECT_EQ(q.eps(2, 1), 1e-12);
  // No eps entries: the blank record's identity stays.
  EXPECT_EQ(records[1].eps(2, 2), 1.0);
}

TEST(MaterialsTable, IsotropicModuliFromYoungAndPoisson) {
  const auto records = readText("[M]\nsource = x\ntype = 0\nyoung = 1\npoisson = 0.25\n");
  ASSERT_EQ(records.size(), 1u);
  const MaterialRecord& m = records[0];
  // E = 1e10, nu = 1/4: a = E / (1.25 * 0.5) = 1.6e10.
  EXPECT_DOUBLE_EQ(m.c(0, 0), 1.2e10);
  EXPECT_DOUBLE_EQ(m.c(2, 2), 1.2e10);
  EXPECT_DOUBLE_EQ(m.c(0, 1), 0.4e10);
  EXPECT_DOUBLE_EQ(m.c(2, 1), 0.4e10);
  EXPECT_DOUBLE_EQ(m.c(3, 3), 0.4e10);
  EXPECT_DOUBLE_EQ(m.c(5, 5), 0.4e10);
  EXPECT_EQ(m.c(0, 3), 0.0);
  // young is kept in units of 1e10, so young = 1 stores 1.0.
  EXPECT_EQ(m.YoungModulus, 1.0);
  EXPECT_EQ(m.Poisson, 0.25);
}

TEST(MaterialsTable, MalformedTablesNameTheLine) {
  struct Case {
    const char* text;
    const char* message;
  };
  // eps12 and eps21 name the same symmetric entry, so giving both counts as twice; poisson 0.5
  // would zero 1 - 2nu; 1e999 overflows a double.
  const Case cases[] = {
      {"type = 0\n", "line 1"},
      {"[A]\nsource = x\ntype = 0\ndensity = seven\n", "line 4"},
      {"[A]\nsource = x\ntype = 9\n", "type 0..4"},
      {"[A]\nsource = x\ntype = 1\nc71 = 1\n", "1..6"},
      {"[A]\nsource = x\ntype = 1\nc21 = 1\n", "I <= J"},
      {"[A]\nsource = x\ntype = 1\ne41 = 1\n", "1..3"},
      {"[A]\nsource = x\ntype = 1\neps12 = 1\neps21 = 1\n", "twice"},
      {"[A]\nsource = x\ntype = 1\ndensity = 1\ndensity = 2\n", "twice"},
      {"[A]\nsource = x\ntype = 1\nhardness = 1\n", "unknown key"},
      {"[A]\nsource = x\ntype = 1\nc11 1\n", "key = value"},
      {"[A]\ntype = 1\n", "source"},
      {"[A]\nsource = x\n", "no type"},
      {"[A]\nsource = x\ntype = 0\nyoung = 1\n", "together"},
      {"[A]\nsource = x\ntype = 0\nyoung = 1\npoisson = 0.5\n", "Poisson"},
      {"[A]\nsource = x\ntype = 0\n[A]\n", "second material"},
      {"[A\n", "[material name]"},
      {"[A]\nsource = x\ntype = 1\nc11 = 1e999\n", "number"},
  };
  for (const Case& c : cases) {
    try {
      readText(c.text);
      // Reached only when nothing was thrown; an exception of another type escapes and fails the
      // test.
      ADD_FAILURE() << "accepted: " << c.text;
    } catch (const platform::IoError& e) {
      EXPECT_EQ(e.fileName(), "table.txt");
      EXPECT_NE(std::string(e.what()).find(c.message), std::string::npos)
          << e.what() << " -- expected " << c.message;
    }
  }
}
