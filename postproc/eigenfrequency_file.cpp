#include "postproc/eigenfrequency_file.h"

#include <algorithm>
#include <cctype>
#include <charconv>
#include <cstdio>
#include <fstream>
#include <sstream>

#include "platform/caseless_file.h"

namespace postproc {
namespace {

std::ifstream openCaseless(const std::string& path) {
  return std::ifstream(platform::resolveCaseless(path));
}

// Longest line read; a result line is some tens of bytes, so a longer one
// marks a damaged file and is not held in memory.
constexpr std::size_t kMaxLineBytes = std::size_t{1} << 20;

// std::getline with a bound: false at the end of the file and for a line
// longer than kMaxLineBytes (the caller takes either as the end of the data).
bool readLine(std::istream& in, std::string& line) {
  line.clear();
  for (int c = in.get(); c != std::char_traits<char>::eof(); c = in.get()) {
    if (c == '\n') return true;
    if (line.size() >= kMaxLineBytes) return false;
    line.push_back(static_cast<char>(c));
  }
  return !line.empty();
}

bool isBlank(char c) {
  return c == ' ' || c == '\t' || c == '\r';
}

// Reads a real in the form "[blanks][sign]digits[.digits][E[sign]digits]"
// followed by blanks only; false for any other text and for a value beyond
// the double range. Independent of the C library's locale.
bool parseReal(const std::string& text, double& value) {
  const char* p = text.data();
  const char* const end = p + text.size();
  while (p < end && isBlank(*p)) ++p;
  bool negative = false;
  if (p < end && (*p == '+' || *p == '-')) negative = *p++ == '-';
  if (p == end || !(std::isdigit(static_cast<unsigned char>(*p)) || *p == '.')) return false;
  const auto [rest, error] = std::from_chars(p, end, value, std::chars_format::general);
  if (error != std::errc()) return false;
  for (const char* q = rest; q < end; ++q)
    if (!isBlank(*q)) return false;
  if (negative) value = -value;
  return true;
}

}  // namespace

std::string formatEigenvalue(double value) {
  char buffer[64];
  std::snprintf(buffer, sizeof buffer, "%.4E", value);
  std::string text = buffer;
  const auto e = text.find('E');
  if (e == std::string::npos || e + 2 > text.size()) return text;
  const std::string sign = text.substr(e + 1, 1);
  std::string digits = text.substr(e + 2);
  while (digits.size() < 3) digits.insert(digits.begin(), '0');
  return text.substr(0, e + 1) + sign + digits;
}

std::vector<std::string> ReadEigenfrequencies(const std::string& path) {
  std::vector<std::string> items;
  std::ifstream in = openCaseless(path);
  if (!in) return items;
  std::string line;
  int n = 0;
  while (readLine(in, line)) {
    std::transform(line.begin(), line.end(), line.begin(),
                   [](unsigned char c) { return static_cast<char>(std::toupper(c)); });
    if (const auto d = line.find('D'); d != std::string::npos) line[d] = 'E';
    double value = 0;
    if (!parseReal(line, value)) break;
    ++n;
    items.push_back(std::to_string(n) + ") " + formatEigenvalue(value));
  }
  return items;
}

bool ReadModeShape(const std::string& path, int k, model::Object_2D& model) {
  if (k < 1) return false;
  std::ifstream in = openCaseless(path);
  if (!in) return false;
  std::string line;
  auto readCount = [&](long& n) {
    if (!readLine(in, line)) return false;
    std::istringstream fields(line);
    return static_cast<bool>(fields >> n) && n >= 0;
  };
  for (int block = 1; block < k; ++block) {
    long n = 0;
    if (!readCount(n)) return false;
    for (long j = 0; j < n; ++j)
      if (!readLine(in, line)) return false;
  }
  long n = 0;
  if (!readCount(n)) return false;
  for (long j = 1; j <= n; ++j) {
    if (!readLine(in, line)) return false;
    std::istringstream fields(line);
    long number = 0;
    double a = 0, b = 0, c = 0;
    if (!(fields >> number >> a >> b >> c)) return false;
    if (j < model.Nodes.Count()) {
      if (auto* node = model.Nodes.get(static_cast<int>(j))) {
        node->Results[1] = a;
        node->Results[2] = b;
        node->Results[3] = c;
      }
    }
  }
  return true;
}

}  // namespace postproc
