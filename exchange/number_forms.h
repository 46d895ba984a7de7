#pragma once
// The fixed-column number forms of the exchange files, written and read by
// the solver plug-ins, the solver programs, the post-processor and the batch
// driver. Every file of the exchange formats its numbers here.
//
// Library plan (exchange/, static library torvis_exchange, no Qt, no model
// container):
//   number_forms   the forms below, written and parsed;
//   deck_tables    the deck's tables (mesh, materials, conditions);
//   deck           reading the whole deck with every check, and the one
//                  deck writer (the plug-ins fill its tables from the model);
//   deck_lines     the line layouts of every deck file (DATA11..DATA16.TXT,
//                  CC.TXT, GR*.TXT, GRF/GRVF.TXT);
//   line_file      a deck file written line by line, failures naming it;
//   fixed_reader   the fixed-column field reader the deck is read with, and
//                  whole-file writing;
//   result_files   readers of DEFORM.TXT, DEFORMF.TXT, DATA1000.TXT, the
//                  run log REZULT1.TXT and line 3 of DATA1.TXT.
//
// Forms:
//   Iw     Fortran Iw: right-aligned in w columns, w asterisks when the
//          number does not fit (what the programs write).
//   I5     right-aligned in five columns; a wider number takes the columns
//          it needs (what the plug-ins write, and what the readers accept).
//   wide   right-aligned in ten columns: count lines and integer fields of
//          the deck files whose numbers do not fit five columns.
//   N      integer without leading blanks.
//   B5     0 or 1 right-aligned in five columns.
//   L      " T" (value >= 1) or " F".
//   R      a real in exactly 21 columns: sign position (blank for zero and
//          positive values), one digit, a point, 14 digits, E, exponent sign,
//          two exponent digits: 1.0E-8 is " 1.00000000000000E-08".
//   Ew.d / Dw.d  Fortran output 0.ddd...E+xx (or D+xx) in w columns.
//   echo   14 decimals and a four-digit exponent (" 1.00000000000000E+0000").
// Reals are read with a Fortran "D" exponent taken as "E".
#include <cstdint>
#include <optional>
#include <string>

namespace exchange {

/// Width of the integer fields of a mesh file in the wide form.
inline constexpr int kWideField = 10;

/// Fortran Iw: right-aligned in `width` columns; a number that does not fit
/// is `width` asterisks, as the Fortran run time prints it.
std::string formatI(std::int64_t value, int width);
/// Right-aligned in `width` columns, wider when the number needs more.
std::string formatIWide(std::int64_t value, int width);
/// The I5 form: formatIWide(value, 5).
std::string formatI5(long long value);
/// The wide form: formatIWide(value, kWideField).
std::string formatWide(long long value);
/// The N form: the integer without leading blanks.
std::string formatN(long long value);
/// The B5 form: "    1" or "    0".
std::string formatB5(bool value);
/// The L form: " T" for a value of at least 1, otherwise " F".
std::string formatL(long long value);
/// The R form. Magnitudes below 1E-99 are written as 0 (they would need a
/// three-digit exponent); a magnitude at or beyond 1E+100, an infinity or a
/// NaN has no R form and throws std::range_error.
std::string formatR(long double value);
/// Fortran Ew.d or Dw.d (`expLetter` 'E' or 'D'): 0.ddd...E+xx with d
/// digits; three-digit exponents drop the letter (0.1-100), larger ones and
/// a text wider than `width` give `width` asterisks; NaN and infinities are
/// written as "NaN", "Infinity", "-Infinity".
std::string formatE(double value, int width, int digits, char expLetter = 'E');
/// The echo form: scientific, 14 decimals, four-digit exponent.
std::string formatEcho(double value);

/// Parses a whole text (blanks around it allowed) as a decimal integer.
bool parseInteger(const std::string& text, long long& value);
/// Parses a whole text as a decimal real; "," is taken as the decimal point
/// and a Fortran "D" exponent as "E". No hexadecimal, infinities or NaNs.
bool parseReal(const std::string& text, double& value);
/// One real as the programs write it ("0.12D+05", "1.5E-3", either letter
/// case), blanks before it and blanks or CR after it allowed; nothing for
/// other text. Infinities and NaNs are read as such (callers that need a
/// finite number check it).
std::optional<double> fortranReal(std::string text);
/// A real as the solver programs write it in their result files: the forms
/// parseReal takes, and the Fortran form of a three-digit exponent, which
/// drops the exponent letter ("0.10000000000000-119" is 1E-120).
bool parseResultReal(const std::string& word, double& value);

}  // namespace exchange
