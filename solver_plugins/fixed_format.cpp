#include "solver_plugins/fixed_format.h"

#include <cctype>
#include <cerrno>
#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <stdexcept>

namespace solver_plugins {
namespace {

std::string trimmed(const std::string& s) {
  const auto first = s.find_first_not_of(" \t\r\n");
  if (first == std::string::npos) return {};
  return s.substr(first, s.find_last_not_of(" \t\r\n") - first + 1);
}

}  // namespace

std::string formatI5(long long value) {
  char buf[32];
  std::snprintf(buf, sizeof buf, "%5lld", value);
  return buf;
}

std::string formatWide(long long value) {
  char buf[32];
  std::snprintf(buf, sizeof buf, "%10lld", value);
  return buf;
}

std::string formatN(long long value) {
  return std::to_string(value);
}

std::string formatB5(bool value) {
  return value ? "    1" : "    0";
}

std::string formatL(int value) {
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

std::string shortestDecimal(double value) {
  if (value == 0) return "0";
  char buf[64];
  std::snprintf(buf, sizeof buf, "%.15G", value);
  std::string text = buf;
  const auto e = text.find('E');
  if (e == std::string::npos) return text;
  std::string mantissa = text.substr(0, e);
  const int exponent = std::atoi(text.c_str() + e + 1);
  if (exponent == -5) {  // plain notation down to 1E-5, as the windows always showed
    const bool negative = mantissa[0] == '-';
    std::string digits;
    for (char c : mantissa)
      if (std::isdigit(static_cast<unsigned char>(c))) digits += c;
    std::string out = negative ? "-0.0000" : "0.0000";
    out.append(digits);
    return out;
  }
  mantissa.append("E").append(std::to_string(exponent));
  return mantissa;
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

}  // namespace solver_plugins
