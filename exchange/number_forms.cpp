#include "exchange/number_forms.h"

#include <cctype>
#include <cerrno>
#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <stdexcept>

namespace exchange {
namespace {

std::string trimmed(const std::string& s) {
  const auto first = s.find_first_not_of(" \t\r\n");
  if (first == std::string::npos) return {};
  return s.substr(first, s.find_last_not_of(" \t\r\n") - first + 1);
}

/// The exponent part of the Ew.d form; empty when it has no form.
std::string exponentText(int exponent, char expLetter) {
  const int absExp = std::abs(exponent);
  char buffer[8];
  if (absExp <= 99)
    std::snprintf(buffer, sizeof buffer, "%c%c%02d", expLetter, exponent < 0 ? '-' : '+', absExp);
  else if (absExp <= 999)
    std::snprintf(buffer, sizeof buffer, "%c%03d", exponent < 0 ? '-' : '+', absExp);
  else
    return {};
  return buffer;
}

}  // namespace

std::string formatI(std::int64_t value, int width) {
  std::string text = std::to_string(value);
  if (static_cast<int>(text.size()) > width) return std::string(width, '*');
  return std::string(width - text.size(), ' ') + text;
}

std::string formatIWide(std::int64_t value, int width) {
  std::string text = std::to_string(value);
  if (static_cast<int>(text.size()) >= width) return text;
  return std::string(width - text.size(), ' ') + text;
}

std::string formatI5(long long value) {
  return formatIWide(value, 5);
}

std::string formatWide(long long value) {
  return formatIWide(value, kWideField);
}

std::string formatN(long long value) {
  return std::to_string(value);
}

std::string formatB5(bool value) {
  return value ? "    1" : "    0";
}

std::string formatL(long long value) {
  return value >= 1 ? " T" : " F";
}

std::string formatR(long double value) {
  if (!std::isfinite(value)) throw std::range_error("not a finite number");
  if (std::fabs(value) < 1e-99L) value = 0;  // also turns -0 into 0
  char buf[64];
  std::snprintf(buf, sizeof buf, "% .14LE", value);
  std::string text = buf;
  if (text.size() != 21) throw std::range_error("magnitude of " + text + " too large");
  return text;
}

std::string formatE(double value, int width, int digits, char expLetter) {
  std::string body;
  if (std::isnan(value)) {
    body = "NaN";
  } else if (std::isinf(value)) {
    body = value < 0 ? "-Infinity" : "Infinity";
  } else {
    std::string mantissa(digits, '0');
    int exponent = 0;
    if (value != 0.0) {
      char buffer[64];
      std::snprintf(buffer, sizeof buffer, "%.*e", digits - 1, std::fabs(value));
      // buffer: d.ddddde+XX
      std::string text(buffer);
      const auto ePos = text.find('e');
      mantissa = text.substr(0, 1) + text.substr(2, ePos - 2);
      exponent = std::atoi(text.c_str() + ePos + 1) + 1;
    }
    const std::string expText = exponentText(exponent, expLetter);
    if (expText.empty()) return std::string(width, '*');
    body = std::string(value < 0 ? "-" : "") + "0." + mantissa + expText;
  }
  if (static_cast<int>(body.size()) > width) return std::string(width, '*');
  return std::string(width - body.size(), ' ') + body;
}

std::string formatEcho(double value) {
  char buf[64];
  std::snprintf(buf, sizeof buf, "% .14E", value);
  const char* e = std::strchr(buf, 'E');
  const int exponent = std::atoi(e + 1);
  char out[64];
  std::snprintf(out, sizeof out, "%.*sE%c%04d", static_cast<int>(e - buf), buf,
                exponent < 0 ? '-' : '+', exponent < 0 ? -exponent : exponent);
  return out;
}

bool parseInteger(const std::string& text, long long& value) {
  const std::string t = trimmed(text);
  if (t.empty()) return false;
  errno = 0;
  char* end = nullptr;
  const long long v = std::strtoll(t.c_str(), &end, 10);
  if (errno != 0 || *end != '\0') return false;
  value = v;
  return true;
}

bool parseReal(const std::string& text, double& value) {
  std::string t = trimmed(text);
  if (t.empty()) return false;
  for (char& c : t) {
    if (c == ',') c = '.';
    if (c == 'D' || c == 'd') c = 'E';
  }
  // Only decimal forms: no hexadecimal, infinities or NaNs.
  for (char c : t)
    if (!(std::isdigit(static_cast<unsigned char>(c)) || c == '.' || c == 'E' || c == 'e' ||
          c == '+' || c == '-'))
      return false;
  errno = 0;
  char* end = nullptr;
  const double v = std::strtod(t.c_str(), &end);
  if ((errno == ERANGE && std::fabs(v) > 1) || *end != '\0' || !std::isfinite(v)) return false;
  value = v;
  return true;
}

std::optional<double> fortranReal(std::string text) {
  for (char& c : text) {
    c = static_cast<char>(std::toupper(static_cast<unsigned char>(c)));
    if (c == 'D') c = 'E';
  }
  const char* begin = text.c_str();
  char* end = nullptr;
  const double value = std::strtod(begin, &end);
  if (end == begin) return std::nullopt;
  while (*end == ' ' || *end == '\t' || *end == '\r') ++end;
  if (*end != '\0') return std::nullopt;
  return value;
}

bool parseResultReal(const std::string& word, double& value) {
  if (parseReal(word, value)) return true;
  const auto sign = word.find_last_of("+-");
  if (sign == std::string::npos || sign == 0 || word.find_first_of("EeDd") != std::string::npos ||
      !std::isdigit(static_cast<unsigned char>(word[sign - 1])))
    return false;
  return parseReal(word.substr(0, sign) + "E" + word.substr(sign), value);
}

}  // namespace exchange
