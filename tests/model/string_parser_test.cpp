// The keyword parser: tokenizing in the three quote modes, comments,
// sections, token readings and reading files in either encoding.
#include "model/string_parser.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "platform/io_error.h"
#include "temp_folder.h"

namespace model {
namespace {

using Tokens = std::vector<std::string>;

// Collects each token's Text as the parser reads it, with indices running from 1 to tokenCount()
// inclusive, so it shows case folding and quote stripping as callers see them.
Tokens tokensOf(StringParser& p) {
  Tokens out;
  for (int i = 1; i <= p.tokenCount(); ++i) out.push_back(p.token(i).Text);
  return out;
}

// Opening with an empty name only sets the quote mode for a fresh parser. The helper then
// tokenizes one line and collects rawToken strings rather than token().Text.
Tokens tokenize(const std::string& line, int mode) {
  StringParser p;
  p.open("", mode);
  p.tokenize(line);
  Tokens out;
  for (int i = 1; i <= p.tokenCount(); ++i) out.push_back(p.rawToken(i));
  return out;
}

// The name becomes the gtest case name through the lambda that closes the instantiation, so it
// must be unique and a valid identifier.
struct TokenCase {
  const char* name;
  int mode;
  std::string line;
  Tokens expected;
};

class Tokenizing : public ::testing::TestWithParam<TokenCase> {};

// Streams the input line into the failure message so that a mismatch shows which line was split.
TEST_P(Tokenizing, SplitsAsDescribed) {
  const TokenCase& c = GetParam();
  EXPECT_EQ(tokenize(c.line, c.mode), c.expected) << "line: [" << c.line << "]";
}

// Short names for the three quote modes, which keep the rows of the table compact.
const int kNone = StringParser::NoQuotes;
const int kApos = StringParser::Apostrophe;
const int kDq = StringParser::DoubleQuote;

// Example: "a=\"x y\",b" in double-quote mode gives A, =, "x y", the comma and B. Bare words are
// upper-cased, while quoted text keeps its case and spaces. "//" is a comment only when text
// follows it, "{" opens a comment unless it ends the line, and "{}" does not close it. With no
// quotes, digits split from letters and "-2.5" becomes four tokens.
INSTANTIATE_TEST_SUITE_P(
    Table, Tokenizing,
    ::testing::Values(
        TokenCase{"QuotedTextBetweenDelimiters", kDq, "a=\"x y\",b", {"A", "=", "x y", ",", "B"}},
        TokenCase{"OnlySpaces", kDq, "     ", {}}, TokenCase{"EmptyLine", kDq, "", {}},
        TokenCase{"SlashesAtEndOfLineAreAToken", kDq, "abc //", {"ABC", "//"}},
        TokenCase{"SlashesFollowedByTextAreAComment", kDq, "abc // rest 1 2", {"ABC"}},
        TokenCase{"CommentRightAfterAWord", kDq, "a//b", {"A"}},
        TokenCase{"EmptyBracesDoNotCloseTheComment", kDq, "x {} y }z", {"X", "Z"}},
        TokenCase{"BraceAtEndOfLineIsAToken", kDq, "x {", {"X", "{"}},
        TokenCase{"EmptyQuotedTextIsAnEmptyToken", kDq, "\"\" a", {"", "A"}},
        TokenCase{"TripleQuoteStartsWithALiteralQuote", kDq, "\"\"\"q\" r", {"\"q", "R"}},
        TokenCase{"DoubledQuoteInsideSplitsTheText", kDq, "\"a\"\"b\"", {"a", "b"}},
        TokenCase{"UnclosedQuoteEndsAtEndOfLine", kDq, "\"Abc d", {"Abc d"}},
        TokenCase{"ApostropheIsOrdinaryInDoubleQuoteMode", kDq, "it's", {"IT'S"}},
        TokenCase{"RealStaysOneTokenInQuoteModes",
                  kDq,
                  "1  1.50000000000000E+0000 -2.5E-0003",
                  {"1", "1.50000000000000E+0000", "-2.5E-0003"}},
        TokenCase{"TabIsAnOrdinaryCharacter", kDq, "a\tb c", {"A\tB", "C"}},
        TokenCase{"EqualsAndCommasAreTokens", kDq, "a,,b = c", {"A", ",", ",", "B", "=", "C"}},
        TokenCase{"OnlyLatinLettersAreUpperCased", kDq, "сталь Steel", {"сталь", "STEEL"}},
        TokenCase{"QuotedCyrillicKeepsItsCase", kDq, "\"Сталь 45\"", {"Сталь 45"}},
        TokenCase{"ApostropheQuotes", kApos, "'it''s' x", {"it", "s", "X"}},
        TokenCase{"DoubleQuoteIsOrdinaryInApostropheMode", kApos, "\"a b\"", {"\"A", "B\""}},
        TokenCase{"NoQuotesSplitsDigitsFromLetters", kNone, "ab12cd", {"AB", "12", "CD"}},
        TokenCase{"NoQuotesSplitsARealNumber", kNone, "x=-2.5", {"X", "=", "-", "2", ".", "5"}},
        TokenCase{"NoQuotesTakesQuotesLiterally", kNone, "\"a\"", {"\"A\""}}),
    [](const ::testing::TestParamInfo<TokenCase>& info) { return info.param.name; });

// Block-comment state survives between tokenize calls on one parser. After "{", the middle line
// yields zero tokens, only "d" after "}" remains, and the fourth line is read normally.
TEST(StringParser, BlockCommentSpansLines) {
  StringParser p;
  p.open("", kDq);
  p.tokenize("a { b");
  EXPECT_EQ(tokensOf(p), (Tokens{"A"}));
  p.tokenize("swallowed 1 2 3");
  EXPECT_EQ(p.tokenCount(), 0);
  p.tokenize("c } d");
  EXPECT_EQ(tokensOf(p), (Tokens{"D"}));
  p.tokenize("e");
  EXPECT_EQ(tokensOf(p), (Tokens{"E"}));
}

// Row i yields "T" plus i, so index 257 holds "T256" and checks storage beyond 256 tokens. Index
// 5001, one past the count, returns an empty Text instead of failing.
TEST(StringParser, LineWithThousandsOfTokensKeepsThemAll) {
  std::string line;
  for (int i = 0; i < 5000; ++i) {
    line += 't';
    line += std::to_string(i);
    line += ' ';
  }
  StringParser p;
  p.open("", kDq);
  p.tokenize(line);
  ASSERT_EQ(p.tokenCount(), 5000);
  EXPECT_EQ(p.token(257).Text, "T256");
  EXPECT_EQ(p.token(5000).Text, "T4999");
  EXPECT_EQ(p.token(5001).Text, "");
}

// nextToken keeps its own cursor: the first call reads "7" as the int 7. Calls past the last token
// return a reading with every flag false and every value zero.
TEST(StringParser, NextTokenWalksTheLineThenGivesEmptyTokens) {
  StringParser p;
  p.open("", kDq);
  p.tokenize("7 x");
  EXPECT_EQ(p.nextToken().IntValue, 7);
  EXPECT_EQ(p.nextToken().Text, "X");
  const AbstractData past = p.nextToken();
  EXPECT_EQ(past.Text, "");
  EXPECT_FALSE(past.IsInt || past.IsReal || past.IsBool || past.BoolValue);
  EXPECT_EQ(past.RealValue, 0.0);
}

// text is the input to fromText, and the other fields are the expected AbstractData fields of the
// same names.
struct ReadingCase {
  std::string text;
  std::string Text;
  int IntValue;
  double RealValue;
  bool BoolValue, IsInt, IsReal, IsBool;
};

// The rows show that "1" and "0" are int, real and bool at once, while "YES", "off" and "T" are
// bool only. A leading apostrophe is dropped from Text and turns off every reading, even for "1".
// Ints are 32-bit: -2147483648 is read, but 2147483648 is rejected entirely, even as a real. An
// exponent needs a decimal point ("1E5" is invalid), and out-of-range or hex forms read as 0.
TEST(AbstractData, Readings) {
  const std::vector<ReadingCase> table = {
      {"1.5", "1.5", 0, 1.5, false, false, true, false},
      {"7", "7", 7, 7.0, false, true, true, false},
      {"YES", "YES", 0, 0.0, true, false, false, true},
      {"1", "1", 1, 1.0, true, true, true, true},
      {"0", "0", 0, 0.0, false, true, true, true},
      {"off", "off", 0, 0.0, false, false, false, true},
      {"T", "T", 0, 0.0, true, false, false, true},
      {"'quoted", "quoted", 0, 0.0, false, false, false, false},
      {"'1", "1", 0, 0.0, false, false, false, false},
      {"-2.5E-0003", "-2.5E-0003", 0, -0.0025, false, false, true, false},
      {"1.50000000000000E+0000", "1.50000000000000E+0000", 0, 1.5, false, false, true, false},
      {".5", ".5", 0, 0.5, false, false, true, false},
      {"-2147483648", "-2147483648", -2147483647 - 1, -2147483648.0, false, true, true, false},
      // Malformed numbers: invalid and read as 0.
      {"1.2.3", "1.2.3", 0, 0.0, false, false, false, false},
      {"2147483648", "2147483648", 0, 0.0, false, false, false, false},
      {"1E5", "1E5", 0, 0.0, false, false, false, false},
      {"1.E999", "1.E999", 0, 0.0, false, false, false, false},
      {"0x1.8p1", "0x1.8p1", 0, 0.0, false, false, false, false},
      {"12AB", "12AB", 0, 0.0, false, false, false, false},
      {"", "", 0, 0.0, false, false, false, false},
  };
  // RealValue is compared exactly, so parsing must produce the same double as the literal in the
  // table, for example -0.0025.
  for (const ReadingCase& c : table) {
    const AbstractData d = AbstractData::fromText(c.text);
    SCOPED_TRACE("token [" + c.text + "]");
    EXPECT_EQ(d.Text, c.Text);
    EXPECT_EQ(d.IntValue, c.IntValue);
    EXPECT_EQ(d.RealValue, c.RealValue);
    EXPECT_EQ(d.BoolValue, c.BoolValue);
    EXPECT_EQ(d.IsInt, c.IsInt);
    EXPECT_EQ(d.IsReal, c.IsReal);
    EXPECT_EQ(d.IsBool, c.IsBool);
  }
}

// The file mixes a CRLF line, an LF line and a last line without an end. eof is false right after
// open, and currentLine comes back without the CR and decoded to UTF-8.
TEST(StringParser, ReadsFilesInEitherEncodingWithEitherLineEnd) {
  model_test::TempFolder dir;
  // "Сталь" in Windows-1251, a CRLF line, an LF line, a last line without end.
  const std::string cp1251 = "\xD1\xF2\xE0\xEB\xFC";
  const std::string name = dir.write("a.txt", "\"" + cp1251 + "\" x\r\n[Main] k=1\nlast");
  StringParser p;
  p.open(name, kDq);
  ASSERT_FALSE(p.eof());
  p.nextLine();
  EXPECT_EQ(p.currentLine(), "\"Сталь\" x");
  EXPECT_EQ(tokensOf(p), (Tokens{"Сталь", "X"}));
  EXPECT_EQ(p.section(), "");
  p.nextLine();
  // A line that starts with a bracketed token sets section() to its upper-cased inner text.
  // nextToken's cursor does not affect token(i), so tokensOf still lists all four tokens.
  EXPECT_EQ(p.section(), "MAIN");
  EXPECT_EQ(p.nextToken().Text, "[MAIN]");  // the bracketed token is still handed out
  EXPECT_EQ(tokensOf(p), (Tokens{"[MAIN]", "K", "=", "1"}));
  EXPECT_EQ(p.lineNumber(), 2);
  EXPECT_FALSE(p.eof());
  // eof turns true as soon as the last line is read, not on the following call.
  p.readLine();
  EXPECT_EQ(p.currentLine(), "last");
  EXPECT_TRUE(p.eof());
  p.readLine();  // past the end: an empty line
  EXPECT_EQ(p.tokenCount(), 0);
  EXPECT_EQ(p.currentLine(), "");

  // Reopening the same parser switches to the new file. A leading UTF-8 byte-order mark is
  // dropped, and the text stays UTF-8.
  const std::string utf8 = dir.write("b.txt", "\xEF\xBB\xBF\"Сталь\"\r\n");
  p.open(utf8, kDq);
  p.readLine();
  EXPECT_EQ(p.currentLine(), "\"Сталь\"");
  EXPECT_EQ(p.token(1).Text, "Сталь");
}

// The first line alone would pass as UTF-8, but the second does not. The whole file is therefore
// decoded as Windows-1251, so the decision needs the file's later lines before the first line is
// returned.
TEST(StringParser, EncodingIsDecidedForTheWholeFile) {
  model_test::TempFolder dir;
  // "Р°" in Windows-1251 is the bytes D0 B0, valid UTF-8 for "а" on its own;
  // the next line, "Сталь" in Windows-1251, settles the file's encoding.
  const std::string name = dir.write("mixed.txt", "\"\xD0\xB0\"\r\n\"\xD1\xF2\xE0\xEB\xFC\"\r\n");
  StringParser p;
  p.open(name, kDq);
  p.readLine();
  EXPECT_EQ(p.token(1).Text, "Р°");
  p.readLine();
  EXPECT_EQ(p.token(1).Text, "Сталь");
}

// A missing file, a folder and an empty file all report eof immediately after open, with one
// parser reused for all three.
TEST(StringParser, MissingFileOrFolderIsEndOfFileAtOnce) {
  model_test::TempFolder dir;
  StringParser p;
  p.open(dir.file("missing.txt"), kDq);
  EXPECT_TRUE(p.eof());
  p.open(dir.path().string(), kDq);
  EXPECT_TRUE(p.eof());
  p.open(dir.write("empty.txt", ""), kDq);
  EXPECT_TRUE(p.eof());
}

// open finds DATA.TXT when given data.txt, so file lookup ignores the case of the name.
TEST(StringParser, FindsTheFileWhateverTheCaseOfItsName) {
  model_test::TempFolder dir;
  dir.write("DATA.TXT", "x\n");
  StringParser p;
  p.open(dir.file("data.txt"), kDq);
  ASSERT_FALSE(p.eof());
  p.readLine();
  EXPECT_EQ(p.token(1).Text, "X");
}

// The first line is read normally, so the overlong second line is the one that throws
// platform::IoError. The error carries the file name, its message contains the line-number text,
// and afterwards the parser reports eof.
TEST(StringParser, OverlongLineIsAnInputErrorNamingTheFile) {
  model_test::TempFolder dir;
  const std::string name =
      dir.write("long.txt", "first\n" + std::string(StringParser::kMaxLineBytes + 10, 'x'));
  StringParser p;
  p.open(name, kDq);
  p.readLine();
  try {
    p.readLine();
    FAIL() << "no error";
  } catch (const platform::IoError& e) {
    EXPECT_EQ(e.fileName(), name);
    EXPECT_NE(std::string(e.what()).find("строка 2"), std::string::npos) << e.what();
  }
  EXPECT_TRUE(p.eof());
}

}  // namespace
}  // namespace model
