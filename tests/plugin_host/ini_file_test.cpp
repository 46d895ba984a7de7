/*
 * Checks the INI reader and writer. Parsing keeps sections in file order, while section and key
 * lookups ignore case, Cyrillic included. Integer reads fall back on text that is not a number.
 * Saving writes Windows-1251 with CRLF lines and a blank line after each section. Loading reads
 * that back, gives an empty INI for a missing file, skips a leading UTF-8 byte-order mark and
 * keeps bracketed section names whole.
 */
#include "platform/ini_file.h"

#include <gtest/gtest.h>

#include "platform/text_encoding.h"
#include "tests/support/test_folder.h"

using platform::IniFile;
using test_support::readFile;
using test_support::TestFolder;
using test_support::writeFile;

TEST(IniFile, KeepsSectionOrderAndComparesNamesWithoutCase) {
  const auto ini = IniFile::parse(
      "[B]\r\nSolver=b.slv\r\n\r\n[A]\r\nsolver = a.slv \r\nMultiValue=1\r\n[Плоская задача]\r\n"
      "TRIANGULATOR=Meshgen.SLV\r\n");
  EXPECT_EQ(ini.sections(), (std::vector<std::string>{"B", "A", "Плоская задача"}));
  EXPECT_EQ(ini.readString("b", "SOLVER", "?"), "b.slv");
  EXPECT_EQ(ini.readString("A", "Solver", "?"), "a.slv");  // blanks around the value dropped
  EXPECT_EQ(ini.readString("ПЛОСКАЯ ЗАДАЧА", "Triangulator", "?"),
            "Meshgen.SLV");  // value as written
  EXPECT_EQ(ini.readInteger("A", "MultiValue", 0), 1);
  // MultiValue exists only in section A, so section B returns the fallback 0.
  EXPECT_EQ(ini.readInteger("B", "MultiValue", 0), 0);
  EXPECT_EQ(ini.readString("C", "Solver", "none"), "none");
}

TEST(IniFile, IntegerThatIsNoNumberGivesTheFallback) {
  const auto ini = IniFile::parse("[T]\nMultiValue=yes\nEmpty=\nNegative=-2\n");
  EXPECT_EQ(ini.readInteger("T", "MultiValue", 5), 5);
  EXPECT_EQ(ini.readInteger("T", "Empty", 5), 5);
  // A leading minus sign still counts as a number, so -2 comes back rather than the fallback.
  EXPECT_EQ(ini.readInteger("T", "Negative", 5), -2);
}

TEST(IniFile, SavesWindows1251AndReadsItBack) {
  TestFolder dir;
  IniFile ini;
  ini.writeString("Плоская задача", "Solver", "planeharm.slv");
  ini.addSection("Пустая");
  ini.writeString("A", "Solver", "x");
  // Case-insensitive match: the first entry is overwritten in place, so the file holds the section
  // once, under its first spelling and at its first position.
  ini.writeString("плоская ЗАДАЧА", "solver", "planemodes.slv");  // same section and key
  ini.save(dir / "t.ini");
  const std::string bytes = readFile(dir / "t.ini");
  // Each header and key line ends in CRLF, and every section, even an empty one, is followed by a
  // blank line.
  EXPECT_EQ(bytes, platform::utf8ToCp1251("[Плоская задача]\r\nSolver=planemodes.slv\r\n\r\n"
                                          "[Пустая]\r\n\r\n[A]\r\nSolver=x\r\n\r\n"));
  const auto back = IniFile::load(dir / "t.ini");
  EXPECT_EQ(back.sections(), (std::vector<std::string>{"Плоская задача", "Пустая", "A"}));
  EXPECT_EQ(back.readString("Плоская задача", "Solver", ""), "planemodes.slv");
}

TEST(IniFile, EraseSectionAndMissingFile) {
  TestFolder dir;
  // A file that does not exist loads as an INI with no sections rather than failing.
  EXPECT_TRUE(IniFile::load(dir / "missing.ini").sections().empty());
  auto ini = IniFile::parse("[A]\nk=1\n[B]\nk=2\n");
  EXPECT_TRUE(ini.eraseSection("a"));
  EXPECT_FALSE(ini.eraseSection("a"));
  EXPECT_EQ(ini.sections(), std::vector<std::string>{"B"});
}

// Task type names are any text; one with brackets of its own comes back as
// it was saved.
TEST(IniFile, SectionNameWithBracketsSurvivesSaving) {
  TestFolder dir;
  IniFile ini;
  ini.writeString("Балка [вариант 2]", "Solver", "planeharm.slv");
  ini.writeString("a]b", "Solver", "axisharm.slv");
  ini.save(dir / "t.ini");
  const auto back = IniFile::load(dir / "t.ini");
  // Both names come back whole, so a header is not cut at its first ']'.
  EXPECT_EQ(back.sections(), (std::vector<std::string>{"Балка [вариант 2]", "a]b"}));
  EXPECT_EQ(back.readString("a]b", "Solver", ""), "axisharm.slv");
}

// The registry is edited outside the program ("Postprocessor"); an editor
// that saves UTF-8 with a byte-order mark must not hide the first task type.
TEST(IniFile, ByteOrderMarkBeforeTheFirstSection) {
  TestFolder dir;
  writeFile(dir / "t.ini", "\xEF\xBB\xBF[Плоская задача]\r\nPostprocessor=post\r\n[B]\r\n");
  const auto ini = IniFile::load(dir / "t.ini");
  // The three mark bytes before '[' do not hide the first section, and its Cyrillic name is read
  // as UTF-8.
  EXPECT_EQ(ini.sections(), (std::vector<std::string>{"Плоская задача", "B"}));
  EXPECT_EQ(ini.readString("Плоская задача", "Postprocessor", ""), "post");
}
