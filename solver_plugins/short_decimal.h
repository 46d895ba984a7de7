#pragma once
// The short decimal text in which the plug-ins' windows show a real.
#include <string>

namespace solver_plugins {

/// The shortest decimal text of a real as the windows show it: plain
/// notation for 1E-5 <= |x| < 1E15, otherwise mantissa, "E" and the exponent
/// without plus sign or leading zeros (1E-8, 2.5E20); 0 is "0".
std::string shortestDecimal(double value);

}  // namespace solver_plugins
