#pragma once
// Numbers as text in the model's files: the strict readings of a token
// (a whole token must be a number; no hexadecimal, no "inf"/"nan", no
// surrounding blanks) and the 23-character real form the shape file writes.
#include <optional>
#include <string>
#include <string_view>

namespace model {

/// A whole token read as a 32-bit integer: optional sign and decimal digits,
/// within range. Empty when the token is not such a number.
std::optional<int> parseInteger(std::string_view text);

/// A whole token read as a finite double: optional sign, digits with an
/// optional point (at least one digit), optional exponent "E"/"e" with an
/// optional sign. Empty when malformed or out of the double range.
std::optional<double> parseReal(std::string_view text);

/// The first blank-separated word of a line read as a real (see parseReal);
/// empty when the line is blank or the word is not a number.
std::optional<double> firstNumberOfLine(std::string_view line);

/// True when the line holds nothing but spaces, tabs and a carriage return.
bool isBlankLine(std::string_view line);

/// The 23-character scientific form: a space (or '-' for a negative value),
/// one digit, a point, 14 digits, 'E', the exponent's sign and four exponent
/// digits, e.g. " 1.50000000000000E+0000". Zero, and a value that is not
/// finite, are written as zero.
std::string formatReal23(long double value);

}  // namespace model
