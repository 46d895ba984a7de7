#include "model/string_parser.h"

#include "model/number_text.h"
#include "platform/caseless_file.h"
#include "platform/io_error.h"
#include "platform/text_encoding.h"

namespace model {
namespace {

char upperAscii(char r) {
  return (r >= 'a' && r <= 'z') ? static_cast<char>(r - 'a' + 'A') : r;
}

std::string upperAscii(std::string text) {
  for (char& ch : text) ch = upperAscii(ch);
  return text;
}

bool endsWith(const std::string& text, std::string_view tail) {
  return text.size() >= tail.size() &&
         text.compare(text.size() - tail.size(), tail.size(), tail) == 0;
}

}  // namespace

// -------------------------------------------------------------- AbstractData

AbstractData AbstractData::fromText(const std::string& text) {
  AbstractData d;
  if (!text.empty() && text.front() == '\'') {
    d.Text = text.substr(1);
    return d;
  }
  d.Text = text;
  if (text.find('.') != std::string::npos) {
    if (auto real = parseReal(text)) {
      d.RealValue = *real;
      d.IsReal = true;
    }
  } else if (auto integer = parseInteger(text)) {
    d.IntValue = *integer;
    d.RealValue = *integer;
    d.IsInt = d.IsReal = true;
  }
  const std::string u = upperAscii(text);
  d.IsBool = u == "YES" || u == "NO" || u == "ON" || u == "OFF" || u == "TRUE" || u == "FALSE" ||
             u == "1" || u == "0" || u == "Y" || u == "N" || u == "T" || u == "F";
  if (d.IsBool)
    d.BoolValue = u == "YES" || u == "Y" || u == "TRUE" || u == "T" || u == "ON" || u == "1";
  return d;
}

// -------------------------------------------------------------- StringParser

void StringParser::open(const std::string& fileName, int quoteMode) {
  close();
  fileName_ = fileName;
  quoteMode_ = static_cast<unsigned char>(quoteMode);
  line_.clear();
  section_.clear();
  tokens_.clear();
  position_ = 0;
  commentState_ = 0;
  lineNumber_ = 0;
  failed_ = false;
  if (!fileName.empty()) {
    file_.open(platform::resolveCaseless(fileName), std::ios::binary);
    failed_ = !file_.is_open();
    if (!failed_) utf8_ = fileIsUtf8();
  }
}

bool StringParser::fileIsUtf8() {
  // One decision for the whole file: a Windows-1251 line can happen to be
  // valid UTF-8 on its own ("Р°" is the UTF-8 form of "а"), a whole
  // Windows-1251 file with Cyrillic text practically never is. UTF-8
  // sequences never span a line end, so the file is checked line by line.
  bool valid = true;
  std::string bytes;
  try {
    while (valid && file_.peek() != std::char_traits<char>::eof() && readRawLine(bytes))
      valid = platform::isValidUtf8(bytes);
  } catch (const std::ios_base::failure&) {
    // Read errors show when the lines are read for real.
  }
  file_.clear();
  file_.seekg(0);
  return valid;
}

bool StringParser::eof() {
  if (failed_ || !file_.is_open()) return true;
  if (file_.peek() == std::char_traits<char>::eof()) {
    failed_ = file_.bad();
    return true;
  }
  return false;
}

bool StringParser::readRawLine(std::string& bytes) {
  bytes.clear();
  std::streambuf* buffer = file_.rdbuf();
  for (;;) {
    const int ch = buffer->sbumpc();
    if (ch == std::char_traits<char>::eof() || ch == '\n') break;
    if (bytes.size() >= kMaxLineBytes) return false;
    bytes.push_back(static_cast<char>(ch));
  }
  if (!bytes.empty() && bytes.back() == '\r') bytes.pop_back();
  return true;
}

void StringParser::readLine() {
  line_.clear();
  if (eof()) {
    tokens_.clear();
    position_ = 0;
    return;
  }
  ++lineNumber_;
  std::string bytes;
  bool complete = false;
  try {
    complete = readRawLine(bytes);
  } catch (const std::ios_base::failure&) {  // the file buffer reports read errors this way
    failed_ = true;
    throw platform::IoError(fileName_, "ошибка чтения в строке " + std::to_string(lineNumber_));
  }
  if (!complete) {
    failed_ = true;
    throw platform::IoError(fileName_, "строка " + std::to_string(lineNumber_) + " длиннее " +
                                           std::to_string(kMaxLineBytes) + " байт");
  }
  // A byte-order mark in front of a UTF-8 file is not part of its text.
  if (lineNumber_ == 1 && bytes.starts_with("\xEF\xBB\xBF")) bytes.erase(0, 3);
  line_ = utf8_ ? bytes : platform::cp1251ToUtf8(bytes);
  tokenize(line_);
}

void StringParser::nextLine() {
  readLine();
  if (tokens_.empty()) return;
  const std::string& first = tokens_.front();
  if (first.size() >= 2 && first.front() == '[' && first.back() == ']')
    section_ = first.substr(1, first.size() - 2);
}

void StringParser::tokenize(const std::string& line) {
  tokens_.clear();
  position_ = 0;
  const char quote = quoteMode_ == Apostrophe ? '\'' : quoteMode_ == DoubleQuote ? '"' : '\0';
  const bool splitDigits = quoteMode_ == NoQuotes;
  std::string pending;
  bool quoted = false;
  bool lastWasDigit = false;
  auto endToken = [&](bool evenIfEmpty) {
    if (!pending.empty() || evenIfEmpty) tokens_.push_back(pending);
    pending.clear();
  };

  for (std::size_t i = 0; i < line.size(); ++i) {
    const char r = line[i];
    const char c = upperAscii(r);
    if (commentState_ == 2) {  // comment text never produces tokens
      if (c == '}') commentState_ = 0;
      continue;
    }
    if (quote != '\0' && r == quote) {
      endToken(quoted);  // a closing quote ends even an empty text
      if (i + 2 < line.size() && line[i + 1] == quote && line[i + 2] == quote) {
        i += 2;
        pending.assign(1, quote);
      }
      quoted = !quoted;
      continue;
    }
    if (quoted) {
      pending += r;
      continue;
    }
    if (endsWith(pending, "//")) {  // the rest of the line is a comment
      pending.resize(pending.size() - 2);
      endToken(false);
      return;
    }
    if (endsWith(pending, "{")) {  // a block comment opens; this character is dropped
      pending.pop_back();
      endToken(false);
      commentState_ = 2;
      continue;
    }
    const bool digit = c >= '0' && c <= '9';
    if (splitDigits && digit != lastWasDigit) endToken(false);
    lastWasDigit = digit;
    if (digit) {
      pending += c;
      continue;
    }
    if (c == ' ' || c == '=' || c == ',') {
      endToken(false);
      if (c != ' ') tokens_.emplace_back(1, c);
    } else {
      pending += c;
    }
  }
  endToken(false);
}

AbstractData StringParser::token(int i) const {
  if (i < 1 || i > tokenCount()) return AbstractData{};
  return AbstractData::fromText(tokens_[static_cast<std::size_t>(i - 1)]);
}

const std::string& StringParser::rawToken(int i) const {
  static const std::string empty;
  if (i < 1 || i > tokenCount()) return empty;
  return tokens_[static_cast<std::size_t>(i - 1)];
}

AbstractData StringParser::nextToken() {
  ++position_;
  return token(position_);
}

void StringParser::close() {
  if (file_.is_open()) file_.close();
  file_.clear();
}

}  // namespace model
