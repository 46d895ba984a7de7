/*
 * Reads and writes the numbers of the model's text files. parseInteger and parseReal first check
 * the token's whole shape by hand and only then convert, so partial matches are rejected.
 * firstNumberOfLine cuts out the first word for parseReal, and formatReal23 writes the fixed-width
 * form back.
 */
#include "model/number_text.h"

#include <charconv>
#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <limits>

namespace model {
namespace {

bool isDigit(char c) {
  return c >= '0' && c <= '9';
}

std::size_t skipDigits(std::string_view s, std::size_t i) {
  while (i < s.size() && isDigit(s[i])) ++i;
  return i;
}

}  // namespace

std::optional<int> parseInteger(std::string_view text) {
  std::size_t i = 0;
  bool negative = false;
  if (i < text.size() && (text[i] == '+' || text[i] == '-')) negative = text[i++] == '-';
  // At least one character must follow the sign, and every character after it must be a digit;
  // leading zeros are accepted, so "007" gives 7.
  if (i == text.size() || skipDigits(text, i) != text.size()) return std::nullopt;
  long long value = 0;
  for (; i < text.size(); ++i) {
    value = value * 10 + (text[i] - '0');
    // The loop stops as soon as the value passes INT_MAX + 1, so long digit strings cannot
    // overflow long long. INT_MAX + 1 itself is let through so that "-2147483648" can pass, and
    // the check after negation then rejects "+2147483648".
    if (value > static_cast<long long>(std::numeric_limits<int>::max()) + 1) return std::nullopt;
  }
  if (negative) value = -value;
  if (value > std::numeric_limits<int>::max() || value < std::numeric_limits<int>::min())
    return std::nullopt;
  return static_cast<int>(value);
}

std::optional<double> parseReal(std::string_view text) {
  std::size_t i = 0;
  bool negative = false;
  if (i < text.size() && (text[i] == '+' || text[i] == '-')) negative = text[i++] == '-';
  const std::size_t mantissa = i;
  std::size_t j = skipDigits(text, i);
  std::size_t digits = j - i;
  if (j < text.size() && text[j] == '.') {
    const std::size_t k = skipDigits(text, j + 1);
    digits += k - (j + 1);
    j = k;
  }
  // "." and "+" are rejected here, while ".5" and "5." pass.
  if (digits == 0) return std::nullopt;
  if (j < text.size() && (text[j] == 'E' || text[j] == 'e')) {
    std::size_t k = j + 1;
    if (k < text.size() && (text[k] == '+' || text[k] == '-')) ++k;
    const std::size_t end = skipDigits(text, k);
    // An exponent marker needs at least one digit, so "1e" and "1e+" are rejected.
    if (end == k) return std::nullopt;
    j = end;
  }
  if (j != text.size()) return std::nullopt;
  // from_chars takes no leading '+' and is independent of the locale.
  double value = 0;
  const auto [ptr, ec] = std::from_chars(text.data() + mantissa, text.data() + text.size(), value);
  // An out-of-range value such as "1e400" makes from_chars report result_out_of_range, and the
  // token is rejected.
  if (ec != std::errc() || ptr != text.data() + text.size() || !std::isfinite(value))
    return std::nullopt;
  // The sign is applied after parsing, so "-0" gives -0.0.
  return negative ? -value : value;
}

bool isBlankLine(std::string_view line) {
  return line.find_first_not_of(" \t\r") == std::string_view::npos;
}

std::optional<double> firstNumberOfLine(std::string_view line) {
  const std::size_t begin = line.find_first_not_of(" \t\r");
  if (begin == std::string_view::npos) return std::nullopt;
  std::size_t end = line.find_first_of(" \t\r", begin);
  if (end == std::string_view::npos) end = line.size();
  // Only the first word is read: "1.5 2 3" gives 1.5, and "x 1" gives nothing.
  return parseReal(line.substr(begin, end - begin));
}

std::string formatReal23(long double value) {
  // -0.0 compares equal to 0 and becomes +0, so it is written with a space.
  if (!std::isfinite(value) || value == 0) value = 0;
  // %.14Le gives "d.dddddddddddddde+XX" with at least two exponent digits.
  char buffer[64];
  std::snprintf(buffer, sizeof buffer, "%.14Le", std::fabs(value));
  const std::string_view text(buffer);
  const std::size_t e = text.find('e');
  // The mantissa always takes 16 characters ("d." plus 14 digits), so e is 16. Long double
  // exponents stay within four digits. Example: -0.000123 gives "1.23000000000000e-04", which
  // becomes "-1.23000000000000E-0004".
  const int exponent = std::atoi(buffer + e + 1);
  char out[32];
  std::snprintf(out, sizeof out, "%c%.*sE%c%04d", value < 0 ? '-' : ' ', static_cast<int>(e),
                buffer, exponent < 0 ? '-' : '+', exponent < 0 ? -exponent : exponent);
  return out;
}

}  // namespace model
