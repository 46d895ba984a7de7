/*
 * Checks conversion between UTF-8 and Windows-1251 both ways, detection of file text as UTF-8 or
 * Windows-1251, replacement of characters Windows-1251 lacks, upper-casing, and cutting a string
 * to a count of characters.
 */
#include "platform/text_encoding.h"

#include <gtest/gtest.h>

using namespace platform;

TEST(TextEncoding, CyrillicRoundTripsThroughWindows1251) {
  const std::string text = "Материал не задан — Ёё №1";
  const std::string bytes = utf8ToCp1251(text);
  // One byte per character on disk.
  EXPECT_EQ(bytes.size(), utf8Length(text));
  EXPECT_EQ(static_cast<unsigned char>(bytes[0]), 0xCC);  // М
  EXPECT_EQ(static_cast<unsigned char>(bytes[1]), 0xE0);  // а
  EXPECT_EQ(cp1251ToUtf8(bytes), text);
}

TEST(TextEncoding, FileTextIsTakenAsUtf8OnlyWhenValid) {
  const std::string utf8 = "Область 1";
  EXPECT_EQ(decodeFileText(utf8), utf8);
  // The same words as Windows-1251 bytes are not valid UTF-8, so decodeFileText converts them back
  // to the UTF-8 form.
  EXPECT_EQ(decodeFileText(utf8ToCp1251(utf8)), utf8);
  EXPECT_EQ(decodeFileText("plain ascii"), "plain ascii");
}

TEST(TextEncoding, UnmappableCharacterBecomesQuestionMark) {
  EXPECT_EQ(utf8ToCp1251("a\u4e2db"), "a?b");
}

TEST(TextEncoding, UpperCaseCoversLatinAndCyrillic) {
  EXPECT_EQ(utf8Upper("pzt-4 керамика ё"), "PZT-4 КЕРАМИКА Ё");
}

TEST(TextEncoding, LeftCutsWholeCharacters) {
  EXPECT_EQ(utf8Left("Пьезо", 3), "Пье");
  EXPECT_EQ(utf8Left("abc", 10), "abc");
  EXPECT_EQ(utf8Left("abc", 0), "");
}
