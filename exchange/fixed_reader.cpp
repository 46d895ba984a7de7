#include "exchange/fixed_reader.h"

#include <cmath>
#include <cstdlib>
#include <limits>

#include "platform/caseless_file.h"

namespace exchange {
namespace {

constexpr std::size_t kMaxLineLength = 4096;

std::string describe(const std::string& file, int line, const std::string& what) {
  std::string text = file;
  if (line > 0) text += ", line " + std::to_string(line);
  return text + ": " + what;
}

std::string field(const std::string& line, std::size_t start, std::size_t width) {
  if (start >= line.size()) return std::string();
  return line.substr(start, width);
}

std::string trimmed(const std::string& text) {
  const auto first = text.find_first_not_of(" \t");
  if (first == std::string::npos) return std::string();
  const auto last = text.find_last_not_of(" \t");
  return text.substr(first, last - first + 1);
}

}  // namespace

InputError::InputError(const std::string& file, int line, const std::string& what)
    : std::runtime_error(describe(file, line, what)), file_(file), line_(line) {}

FixedReader::FixedReader(const std::filesystem::path& folder, const std::string& name)
    : name_(name) {
  auto found = platform::findCaseless(folder, name);
  if (!found) throw InputError(name, 0, "input file not found");
  in_.open(*found, std::ios::binary);
  if (!in_) throw InputError(name, 0, "input file cannot be opened");
}

bool FixedReader::atEnd() {
  return in_.peek() == std::char_traits<char>::eof();
}

const std::string& FixedReader::nextLine(const std::string& what) {
  current_.clear();
  if (atEnd()) {
    ++line_;
    fail("unexpected end of file; expected " + what);
  }
  ++line_;
  int c;
  while ((c = in_.get()) != std::char_traits<char>::eof() && c != '\n') {
    if (current_.size() >= kMaxLineLength) fail("line longer than 4096 characters");
    current_.push_back(static_cast<char>(c));
  }
  if (!current_.empty() && current_.back() == '\r') current_.pop_back();
  return current_;
}

void FixedReader::fail(const std::string& what) const {
  throw InputError(name_, line_, what);
}

std::vector<int> FixedReader::readIntegers(int count, const std::string& what, int width, int gap) {
  if (wide_ && width == 5) width = kWideField;
  const std::string& line = nextLine(what);
  std::vector<int> values(count, 0);
  for (int i = 0; i < count; ++i) {
    const std::string text = trimmed(field(line, i * (width + gap), width));
    if (text.empty()) continue;
    char* end = nullptr;
    const long value = std::strtol(text.c_str(), &end, 10);
    if (*end != '\0' || value > std::numeric_limits<int>::max() ||
        value < std::numeric_limits<int>::min())
      fail("\"" + text + "\" is not an integer; expected " + what);
    values[i] = static_cast<int>(value);
  }
  return values;
}

std::vector<double> FixedReader::readReals(int count, const std::string& what, int width, int gap) {
  const std::string& line = nextLine(what);
  std::vector<double> values(count, 0.0);
  for (int i = 0; i < count; ++i) {
    const std::string text = trimmed(field(line, i * (width + gap), width));
    if (text.empty()) continue;
    const auto value = fortranReal(text);
    if (!value || !std::isfinite(*value))
      fail("\"" + text + "\" is not a real number; expected " + what);
    values[i] = *value;
  }
  return values;
}

std::vector<bool> FixedReader::readLogicals(int count, const std::string& what) {
  const std::string& line = nextLine(what);
  std::vector<bool> values(count, false);
  for (int i = 0; i < count; ++i) {
    std::string text = trimmed(field(line, i * 2, 2));
    if (!text.empty() && text[0] == '.') text.erase(0, 1);
    if (text.empty()) continue;
    const char c = text[0];
    if (c == 'T' || c == 't')
      values[i] = true;
    else if (c != 'F' && c != 'f')
      fail("\"" + text + "\" is not a logical (T or F); expected " + what);
  }
  return values;
}

int FixedReader::readLineInteger(const std::string& what) {
  const int narrow = readIntegers(1, what)[0];
  if (current_.size() <= 5 || current_.find_first_not_of(" \t", 5) == std::string::npos)
    return narrow;
  const std::string text = trimmed(current_);
  char* end = nullptr;
  const long long value = std::strtoll(text.c_str(), &end, 10);
  if (*end != '\0' || value > std::numeric_limits<int>::max() ||
      value < std::numeric_limits<int>::min())
    fail("\"" + text + "\" is not an integer; expected " + what);
  return static_cast<int>(value);
}

int FixedReader::readCount(const std::string& what, int maximum) {
  const int value = readLineInteger(what);
  wide_ = current_.size() > 5 && current_.find_first_not_of(" \t", 5) != std::string::npos;
  if (wide_) maximum = std::numeric_limits<int>::max();
  if (value < 0 || value > maximum)
    fail(what + " " + std::to_string(value) + " is outside 0.." + std::to_string(maximum));
  return value;
}

void FixedReader::expectNoMoreRows(int count) {
  while (!atEnd()) {
    const std::string& line = nextLine("");
    if (line.find_first_not_of(" \t") != std::string::npos)
      fail("more rows than the count " + std::to_string(count) + " on line 1");
  }
}

void writeTextFile(const std::filesystem::path& folder, const std::string& name,
                   const std::string& text) {
  const auto path = folder / name;
  platform::removeCaseVariants(path);
  std::ofstream out(path, std::ios::binary | std::ios::trunc);
  out.write(text.data(), static_cast<std::streamsize>(text.size()));
  out.close();
  if (!out) throw std::runtime_error(name + ": cannot write the file");
}

}  // namespace exchange
