#pragma once
// Readers of the files the solver programs leave in the solvers folder:
// the nodal results DEFORM.TXT (harmonic and static runs: one line per node;
// eigenfrequency runs: every mode's block one after another) and DEFORMF.TXT
// (a count line, then the lines of the first mode), the eigenfrequency list
// DATA1000.TXT, the run log REZULT1.TXT and line 3 of DATA1.TXT. A nodal
// line is a node number and three reals (u, v, phi), blank-separated; words
// after the fourth are ignored. Names are matched whatever their letter case.
#include <array>
#include <filesystem>
#include <fstream>
#include <optional>
#include <string>
#include <vector>

namespace exchange {

/// Longest line a reader holds: a result line is some tens of bytes, so a
/// longer one marks a damaged file.
inline constexpr std::size_t kMaxResultLineBytes = std::size_t{1} << 20;

/// std::getline with a bound: false at the end of the file and for a line
/// longer than kMaxResultLineBytes (callers take either as the end of the
/// data).
bool readBoundedLine(std::istream& in, std::string& line);

/// One line of a nodal result file.
struct NodalLine {
  long long node = 0;
  std::array<double, 3> values{};  ///< u, v, phi
};

/// A line that begins with a node number and three reals; nothing otherwise.
std::optional<NodalLine> parseNodalLine(const std::string& line);

/// The blank-separated words of a result file, with the line they stand on:
/// the plug-ins read the nodal files this way (past the end of the file
/// every number is 0). Throws platform::IoError naming the file, the line
/// and the word that is not a number.
class ResultWords {
 public:
  /// Opens `name` in `folder`; throws platform::IoError when it is missing
  /// or cannot be opened.
  ResultWords(const std::filesystem::path& folder, const std::string& name);
  bool atEnd();
  long long integer();
  double real();
  /// A node number and three reals, then the rest of the line skipped.
  NodalLine nodalLine();
  /// Skips the rest of the current line.
  void nextLine();

 private:
  void skipBlanks();
  bool next(std::string& word);
  [[noreturn]] void fail(const char* expected, const std::string& word) const;

  std::ifstream in_;
  std::string name_;
  int line_ = 1;
};

/// Nodal lines at the start of a nodal result file (DEFORM.TXT), up to the
/// first line that is not one; 0 when the file cannot be opened.
int countNodalResultLines(const std::string& path);

/// The "IFLAG n" values of the run log REZULT1.TXT that are not 0.
std::vector<int> failedSolutionSteps(const std::string& path);

/// Angular frequencies of the eigenfrequency file DATA1000.TXT (one per
/// line, "D" or "E" before the exponent), until the end, an endless line or
/// the first line that is no decimal number (infinities, NaNs, hexadecimal
/// forms and values beyond the double range end the list too). Nothing when
/// the file cannot be opened.
std::optional<std::vector<double>> readAngularFrequencies(const std::string& path);

/// The angular frequency of a run: the first number on line 3 of the
/// solver programs' parameter file DATA1.TXT (rad/s, 0 for a static run).
/// Nothing when the file cannot be opened or that line holds no number.
std::optional<double> readRunAngularFrequency(const std::string& path);

}  // namespace exchange
