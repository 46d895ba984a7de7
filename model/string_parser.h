#pragma once
// The keyword file parser: reads a text file line by line and splits each
// line into tokens; AbstractData gives one token's text, integer, real and
// boolean readings. The parser knows separators, quotes, comments and
// bracketed section lines; it never interprets keywords.
//
// Tokenizing, per character of a line (c upper-cased for a..z only):
//  - inside a block comment everything up to and including the first '}' is
//    dropped (a block comment may span lines);
//  - the quote character of the quote mode toggles quoting; a quoted text is
//    one token with its own case and spaces, an empty quoted text is an
//    empty token, and a quote followed by two more quotes starts the text
//    with one literal quote character;
//  - unquoted, a pending text that ends with "//" ends the line there, one
//    that ends with "{" opens a block comment (an opener is recognised only
//    when another character follows it, so "//" last on a line is a token
//    and "{}" does not close itself);
//  - ' ' separates tokens; '=' and ',' separate and are tokens of their own;
//    a tab is an ordinary character;
//  - in quote mode 0 every change between digits and other characters also
//    splits tokens ("A1" -> "A", "1").
// A line keeps all its tokens, however many. Files are read as bytes; each
// line ends at LF with a trailing CR dropped. A file that is valid UTF-8 as
// a whole is read as UTF-8, any other as Windows-1251.
#include <fstream>
#include <string>
#include <vector>

namespace model {

/// The readings of one token.
struct AbstractData {
  std::string Text;
  int IntValue = 0;
  double RealValue = 0;
  bool BoolValue = false;
  bool IsInt = false;
  bool IsReal = false;
  bool IsBool = false;

  /// Readings of a token text: a leading apostrophe is dropped and nothing
  /// else is read; a text with a point is read as a real, one without as an
  /// integer (and the same real); the boolean words are YES/NO, ON/OFF,
  /// TRUE/FALSE, 1/0, Y/N, T/F in any case. An invalid number reads as 0
  /// with its validity flag false.
  static AbstractData fromText(const std::string& text);
};

class StringParser {
 public:
  enum QuoteMode : unsigned char { NoQuotes = 0, Apostrophe = 1, DoubleQuote = 2 };

  /// Longest line accepted, in bytes; a longer one is an input error. A
  /// shape-file line is a few hundred bytes; the bound keeps the tokens of
  /// one hostile line (up to half a million) within a few megabytes.
  static constexpr std::size_t kMaxLineBytes = std::size_t{1} << 20;

  /// Resets the state and opens the file for reading when the name is not
  /// empty. A failure to open is not raised: it shows through eof().
  void open(const std::string& fileName, int quoteMode);
  /// True at the end of the file or when the last input operation failed.
  bool eof();
  /// Reads and tokenizes the next line (an empty line at eof); position := 0.
  /// Throws platform::IoError on a read error or an overlong line.
  void readLine();
  /// readLine(), then a bracketed first token "[name]" sets the section.
  void nextLine();
  /// Tokenizes text as if it were the next line of the file (the block
  /// comment state carries over as it does between lines).
  void tokenize(const std::string& line);

  int tokenCount() const { return static_cast<int>(tokens_.size()); }
  /// Token i (1 to tokenCount()); an empty token outside that range.
  AbstractData token(int i) const;
  /// The text of token i exactly as split off (a quoted text keeps a leading
  /// apostrophe that AbstractData would drop); empty outside the range.
  const std::string& rawToken(int i) const;
  /// The token after the last one handed out; empty past the last token.
  AbstractData nextToken();
  const std::string& currentLine() const { return line_; }
  const std::string& section() const { return section_; }
  const std::string& fileName() const { return fileName_; }
  /// Number of lines read so far (the current line's number, from 1).
  int lineNumber() const { return lineNumber_; }
  void close();

 private:
  bool readRawLine(std::string& bytes);
  bool fileIsUtf8();

  std::vector<std::string> tokens_;
  std::string line_;
  std::string fileName_;
  std::ifstream file_;
  bool failed_ = false;
  bool utf8_ = true;  ///< the whole file is valid UTF-8; else it is Windows-1251
  std::string section_;
  int position_ = 0;
  unsigned char quoteMode_ = NoQuotes;
  int commentState_ = 0;  ///< 0 none, 2 inside a block comment
  int lineNumber_ = 0;
};

}  // namespace model
