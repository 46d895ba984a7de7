#pragma once
// The fixed-column number forms of the exchange files between the solver
// plug-ins and the solver programs.
//
//   I5  integer right-aligned in 5 characters (wider numbers take more)
//   N   integer without leading blanks
//   B5  0 or 1 right-aligned in 5 characters
//   L   " T" (value >= 1) or " F"
//   R   real in exactly 21 characters: sign position (blank for zero and
//       positive values), one digit, a point, 14 digits, E, exponent sign and
//       two exponent digits: 1.0E-8 is " 1.00000000000000E-08"
#include <string>

namespace solver_plugins {

std::string formatI5(long long value);
/// Right-aligned in ten columns: the count lines and integer fields of the
/// mesh files of a model past 99,999 nodes, mesh edges or elements (the
/// wide form the solver programs recognise by a count line wider than five
/// columns).
std::string formatWide(long long value);
std::string formatN(long long value);
std::string formatB5(bool value);
std::string formatL(int value);
/// The R form. Magnitudes below 1E-99 are written as 0 (they would need a
/// three-digit exponent); a magnitude at or beyond 1E+100, an infinity or a
/// NaN has no R form and throws std::range_error.
std::string formatR(long double value);
/// A real in scientific form with 14 decimals and a four-digit exponent
/// (" 1.00000000000000E+0000"), used by the results echo "Debug2.txt".
std::string formatEcho(double value);
/// The shortest decimal text of a real as the windows show it: plain
/// notation for 1E-5 <= |x| < 1E15, otherwise mantissa, "E" and the exponent
/// without plus sign or leading zeros (1E-8, 2.5E20); 0 is "0".
std::string shortestDecimal(double value);

/// Parses a whole text (blanks around it allowed) as a decimal integer.
bool parseInteger(const std::string& text, long long& value);
/// Parses a whole text as a real; "," is taken as the decimal point and a
/// Fortran "D" exponent as "E".
bool parseReal(const std::string& text, double& value);

}  // namespace solver_plugins
