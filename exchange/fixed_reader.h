#pragma once
// Fixed-column reading of the exchange files, as the solver programs read
// their deck, and writing a file as a whole.
//
// Reading: a file is read line by line (CR LF or LF); a line is cut into
// fields of fixed width as a formatted Fortran READ does: I5 integers, E21.14
// reals (separated by one column where the layout says so) and L2 logicals.
// A field that lies wholly or partly past the end of a line reads as blanks,
// and a blank field is 0 (or false). Anything else that is not a number is an
// input error naming the file, the line and what was expected.
#include <cstdint>
#include <filesystem>
#include <fstream>
#include <stdexcept>
#include <string>
#include <vector>

#include "exchange/number_forms.h"

namespace exchange {

/// Bad or missing input: carries the file name and, where known, the line.
class InputError : public std::runtime_error {
 public:
  InputError(const std::string& file, int line, const std::string& what);
  const std::string& fileName() const { return file_; }
  int lineNumber() const { return line_; }

 private:
  std::string file_;
  int line_;
};

/// Sequential reader of one input file opened by its name in `folder`,
/// whatever the letter case of the name on disk.
class FixedReader {
 public:
  /// Opens the file; throws InputError when no file of that name exists.
  FixedReader(const std::filesystem::path& folder, const std::string& name);

  /// Next line without its line end; throws InputError at the end of the
  /// file, saying that `what` was expected.
  const std::string& nextLine(const std::string& what);
  bool atEnd();

  /// Number (1-based) of the line last returned by nextLine.
  int lineNumber() const { return line_; }
  const std::string& name() const { return name_; }
  [[noreturn]] void fail(const std::string& what) const;

  /// Next line read as `count` integers of `width` columns, each field
  /// preceded by `gap` blank columns except the first.
  std::vector<int> readIntegers(int count, const std::string& what, int width = 5, int gap = 0);
  /// Next line read as `count` reals of `width` columns separated by `gap`.
  std::vector<double> readReals(int count, const std::string& what, int width = 21, int gap = 1);
  /// Next line read as `count` logicals of two columns (" T" / " F").
  std::vector<bool> readLogicals(int count, const std::string& what);
  /// One integer on the next line: the I5 field, or the whole line when it
  /// holds characters past column 5 (a number written wider than its field
  /// is read whole, never cut to its first five columns).
  int readLineInteger(const std::string& what);
  /// Count line: one I5 integer that must lie in [0, maximum]. A count line
  /// with characters past column 5 is the wide form of a file whose numbers
  /// do not fit five columns: the count is the whole line (no 99,999 limit)
  /// and the file's integer fields are ten columns wide instead of five
  /// (readIntegers with width 5 then reads 10).
  int readCount(const std::string& what, int maximum = 99999);
  /// Whether the count line was in the wide form.
  bool wide() const { return wide_; }
  /// Fails when a non-blank line follows: the file holds more rows than
  /// the count on its first line says.
  void expectNoMoreRows(int count);

 private:
  std::ifstream in_;
  std::string name_;
  std::string current_;
  int line_ = 0;
  bool wide_ = false;
};

/// Writes `text` to `folder`/`name` as a whole, first removing other letter
/// case variants of the name. Throws InputError-free std::runtime_error on
/// failure to write.
void writeTextFile(const std::filesystem::path& folder, const std::string& name,
                   const std::string& text);

/// Line end used by every file the solver programs write.
inline constexpr const char* kLineEnd = "\r\n";

}  // namespace exchange
