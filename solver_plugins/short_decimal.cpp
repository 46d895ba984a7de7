#include "solver_plugins/short_decimal.h"

#include <cctype>
#include <cstdio>
#include <cstdlib>

namespace solver_plugins {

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

}  // namespace solver_plugins
